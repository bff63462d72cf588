// Fuzz target: a waypoint file loaded as Load Waypoint File loads it, under the program's
// guard of a command. A load that does not get through leaves the waypoints, their file and
// their saved state as they were: never a part of the file marked as the file.
#include "app/program_state.h"
#include "core/exception_handler.h"
#include "core/globals.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "data/waypoint_file.h"
#include "fuzz/answering_dialogs.h"
#include "fuzz/data_fuzz_input.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int UsedWaypointSlots()
{
    int used = 0;
    for (int n = 1; n <= data::WaypointSlots; ++n) used += data::IsUsedSlot(data::WaypointTable[std::size_t(n)]);
    return used;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static AnsweringDialogs dialogs;
    static const bool initialised = [] {
        app::ResetAllState();
        return true;
    }();
    (void)initialised;
    const std::string path = FuzzDataFile(data, size, ".wpt");
    if (path.empty()) return 0;
    // The waypoints loaded before: one of another file, changed since.
    data::ClearWaypoints(false);
    data::WaypointTable[1].Name = "Before";
    data::WaypointTable[1].Lat = 1.0;
    data::WaypointTable[1].Lon = 2.0;
    core::TheMapSession().WaypointFileName = "before.wpt";
    core::TheMapSession().WaypointsSaved = false;
    bool loaded = false;
    core::RunShowingFailure([&] { loaded = data::ReadWaypointFile(path); });
    if (loaded) {
        if (core::TheMapSession().WaypointFileName != path || !core::TheMapSession().WaypointsSaved) {
            std::fprintf(stderr, "a loaded file is not the waypoint file, marked saved\n");
            std::abort();
        }
    } else if (core::TheMapSession().WaypointFileName != "before.wpt" || core::TheMapSession().WaypointsSaved ||
               UsedWaypointSlots() != 1 || data::WaypointTable[1].Name != "Before") {
        std::fprintf(stderr, "a load that failed changed the waypoints, their file or their saved state\n");
        std::abort();
    }
    return 0;
}
