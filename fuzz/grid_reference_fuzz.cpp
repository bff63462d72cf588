// Fuzz target: the six-figure grid references typed into the map-book windows (the track
// drawing and the map finder). The input is one reference: no candidate for a text that is
// not six digits, else 432 in the order tried, each with the easting and northing its
// figures give and a position in the southern zone tried. The drawing then adds every
// candidate to a track as it does for a map that holds them all.
#include "data/duz_track.h"
#include "data/track_store.h"
#include "fuzz/idle_store_hooks.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* what, const std::string& reference)
{
    std::fprintf(stderr, "grid_reference_fuzz: %s (reference of %zu bytes)\n", what, reference.size());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool started = [] {
        FillIdleStoreHooks();
        return true;
    }();
    (void)started;
    const std::string reference(reinterpret_cast<const char*>(data), size);
    const bool sixDigits = reference.size() == 6 &&
                           std::all_of(reference.begin(), reference.end(), [](char c) { return c >= '0' && c <= '9'; });
    const std::vector<data::DuzCandidate> candidates = data::DuzCandidates(reference);
    if (candidates.size() != (sixDigits ? 432u : 0u)) Fail("candidates for a text that is no reference", reference);
    const auto figures = [&reference](std::size_t at) { return std::stoi(reference.substr(at, 3)) * 100.0; };
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const data::DuzCandidate& c = candidates[i];
        const int zone = 52 + int(i / 144), digit = int(i % 144 / 16), prefix = 56 + int(i % 16);
        if (c.Zone != zone || c.Easting != digit * 100000.0 + figures(0) || c.Northing != prefix * 100000.0 + figures(3))
            Fail("a candidate out of order or off its figures", reference);
        // Zone 52 begins at 126 E, zone 54 ends at 144 E, and eastings of 0 to 900 km reach
        // past the zone's edges by less than 7 degrees; northings of 5600 to 7200 km lie
        // between about 40 and 25 degrees south.
        if (!(c.Lat > -41 && c.Lat < -24 && c.Lon > 119 && c.Lon < 151)) Fail("a candidate off its zone", reference);
    }
    const int added = data::AddDuzTrackPoints(1, reference, [](double, double) { return true; });
    if (added != static_cast<int>(candidates.size()) || data::TrackTable[1].PointCount != added)
        Fail("the track holds another count than the candidates", reference);
    data::ClearTrack(1, false);
    return 0;
}
