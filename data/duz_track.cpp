// DUZ track candidates.
#include "data/duz_track.h"
#include "core/unknown_values.h"

#include "core/globals.h"
#include "data/track_store.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/datums.h"
#include "geodesy/transverse_mercator.h"
#include "platform/clock.h"

namespace data {

int DuzDatum() { return geodesy::FindDatumIndex("Australian Geodetic 1966"); }

std::vector<DuzCandidate> DuzCandidates(const std::string& reference)
{
    std::vector<DuzCandidate> out;
    if (reference.size() != 6) return out;
    const std::string east = reference.substr(0, 3), north = reference.substr(3, 3);
    const int datum = DuzDatum();
    for (int zone = 52; zone <= 54; ++zone)
        for (int j = 0; j <= 8; ++j)
            for (int k = 56; k <= 71; ++k) {
                // Numbers made from the texts, as the references are typed (they begin with a
                // digit, so the reading never fails).
                std::string e(1, char('0' + j)), n = std::to_string(k);
                e.append(east).append("00");
                n.append(north).append("00");
                const double easting = std::stod(e), northing = std::stod(n);
                DuzCandidate c{};
                geodesy::UtmToLatLon(std::to_string(zone), "S", c.Lat, easting, northing, c.Lon, datum);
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
        geodesy::ConvertDatum(DuzDatum(), core::TheMapSession().SourceDatumIndex, c.Lat, c.Lon);
        if (AddTrackPoint(track, 0, now, core::NoAltitude, c.Lon, c.Lat)) {
            ++TrackTable[std::size_t(track)].PointCount;
            ++added;
        }
    }
    return added;
}

}  // namespace data
