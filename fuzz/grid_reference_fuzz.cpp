// Fuzz target: the six-figure grid references typed into the map-book windows. The input is
// one reference. The track drawing and the map finder read it each their own way and must
// agree: no candidate for a text that is not six digits, else the same 432 positions in the
// same order, each in the southern zone tried. The drawing then adds every candidate to a
// track as it does for a map that holds them all.
#include "data/duz_track.h"
#include "data/track_store.h"
#include "fuzz/idle_store_hooks.h"
#include "mapmaking/qmb_find.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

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
    const std::vector<data::DuzCandidate> drawn = data::DuzCandidates(reference);
    const std::vector<mapmaking::QmbCandidate> found = mapmaking::QmbCandidates(reference);
    const std::size_t expected = sixDigits ? 432 : 0;
    if (drawn.size() != expected || found.size() != expected) Fail("candidates for a text that is no reference", reference);
    for (std::size_t i = 0; i < expected; ++i) {
        const data::DuzCandidate& d = drawn[i];
        const mapmaking::QmbCandidate& q = found[i];
        if (std::fabs(d.Lat - q.lat) > 1e-9 || std::fabs(d.Lon - q.lon) > 1e-9) Fail("the two readings differ", reference);
        // Zone 52 begins at 126 E, zone 54 ends at 144 E, and eastings of 0 to 900 km reach
        // past the zone's edges by less than 7 degrees; northings of 5600 to 7200 km lie
        // between about 40 and 25 degrees south.
        if (!(d.Lat > -41 && d.Lat < -24 && d.Lon > 119 && d.Lon < 151)) Fail("a candidate off its zone", reference);
    }
    const int added = data::AddDuzTrackPoints(1, reference, [](double, double) { return true; });
    if (added != static_cast<int>(expected) || data::TrackTable[1].PointCount != added)
        Fail("the track holds another count than the candidates", reference);
    data::ClearTrack(1, false);
    return 0;
}
