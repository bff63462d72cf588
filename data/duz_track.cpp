// DUZ track candidates.
#include "data/duz_track.h"
#include "core/unknown_values.h"

#include "core/globals.h"
#include "data/track_store.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/datums.h"
#include "geodesy/transverse_mercator.h"
#include "platform/clock.h"

#include <algorithm>

namespace data {

// Expands a six-digit reference into full UTM positions in three southern zones and stores those
// the caller's map test accepts as track points. DuzCandidates builds and converts the candidates
// on the datum found here; AddDuzTrackPoints filters them before changing their datum, since the
// test expects positions on this one.
int DuzDatum() { return geodesy::FindDatumIndex("Australian Geodetic 1966"); }

std::vector<DuzCandidate> DuzCandidates(const std::string& reference)
{
    std::vector<DuzCandidate> out;
    // Six figures or nothing: a text that is no grid reference ("E23456", "12.456") has no
    // position, and reading it as a number could yield any (or none).
    if (reference.size() != 6 ||
        !std::all_of(reference.begin(), reference.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return out;
    const auto figures = [&reference](std::size_t at) {
        // Three digits count hundreds of metres inside a 100 km square: "123" gives 123 * 100 =
        // 12300.
        return ((reference[at] - '0') * 100 + (reference[at + 1] - '0') * 10 + (reference[at + 2] - '0')) * 100.0;
    };
    const double east = figures(0), north = figures(3);
    const int datum = DuzDatum();
    for (int zone = 52; zone <= 54; ++zone)
        for (int j = 0; j <= 8; ++j)
            for (int k = 56; k <= 71; ++k) {
                // With "123456", j = 2 and k = 60 give easting 212300 and northing 6045600.
                DuzCandidate c{zone, j * 100000.0 + east, k * 100000.0 + north, 0, 0};
                geodesy::UtmToLatLon(std::to_string(zone), "S", c.Lat, c.Easting, c.Northing, c.Lon, datum);
                out.push_back(c);
            }
    return out;
}

int AddDuzTrackPoints(int track, const std::string& reference, const MapContainsTest& onMap)
{
    if (track < 1 || track > TrackCount) return 0;
    const double now = platform::GetClock().UtcNow();
    int added = 0;
    for (DuzCandidate c : DuzCandidates(reference)) {
        if (!onMap(c.Lat, c.Lon)) continue;
        // Must follow onMap, which takes positions on DuzDatum; c is a copy, so it can be
        // converted in place.
        geodesy::ConvertDatum(DuzDatum(), core::TheMapSession().SourceDatumIndex, c.Lat, c.Lon);
        if (AddTrackPoint(track, 0, now, core::NoAltitude, c.Lon, c.Lat)) {
            ++TrackTable[std::size_t(track)].PointCount;
            ++added;
        }
    }
    return added;
}

}  // namespace data
