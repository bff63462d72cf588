// Fuzz target: the track filter set-up file reader on arbitrary bytes, and the filter run
// on the texts it reads; the run writes a track, so the track store's hooks are filled.
#include "app/program_state.h"
#include "data/track_store.h"
#include "elevation/track_filter_setup.h"
#include "fuzz/idle_store_hooks.h"
#include "fuzz/scratch_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool initialised = [] {
        app::ResetAllState();
        FillIdleStoreHooks();
        data::InitTrackLists();
        for (int i = 0; i < 50; ++i) {
            data::AddTrackPoint(1, i == 0, 45000 + i / 1440.0, -777, 6 + i * 0.001, 49 + (i % 7) * 0.0003);
            ++data::TrackTable[1].PointCount;
        }
        return true;
    }();
    (void)initialised;
    const std::string file = FuzzScratchFile(data, size, ".flt");
    elevation::TrackFilterSetup setup;
    if (!file.empty() && elevation::ReadTrackFilterSetup(file, setup)) elevation::RunTrackFilter(1, 2, setup);
    return 0;
}
