// The map-book reference finder (see the header).
#include "mapmaking/qmb_find.h"

#include "core/string_helpers.h"
#include "geodesy/datums.h"
#include "geodesy/transverse_mercator.h"

#include <algorithm>
#include <cctype>

namespace mapmaking {

std::vector<QmbCandidate> QmbCandidates(const std::string& reference)
{
    const std::string text = core::Truncated(reference, 20);
    std::vector<QmbCandidate> out;
    if (text.size() != 6 || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return out;
    const int eastDigits = std::stoi(text.substr(0, 3)), northDigits = std::stoi(text.substr(3, 3));
    const int datum = geodesy::FindDatumIndex("Australian Geodetic 1966");
    for (int zone = 52; zone <= 54; ++zone)
        for (int digit = 0; digit <= 8; ++digit)
            for (int prefix = 56; prefix <= 71; ++prefix) {
                QmbCandidate c;
                c.zone = zone;
                c.easting = digit * 100000.0 + eastDigits * 100.0;
                c.northing = prefix * 100000.0 + northDigits * 100.0;
                geodesy::UtmToLatLon(std::to_string(zone), "S", c.lat, c.easting, c.northing, c.lon, datum);
                out.push_back(c);
            }
    return out;
}

bool FindQmbPosition(const std::string& reference, const std::function<bool(const QmbCandidate&)>& accept,
                     QmbCandidate& found)
{
    for (const QmbCandidate& c : QmbCandidates(reference))
        if (accept(c)) {
            found = c;
            return true;
        }
    return false;
}

}  // namespace mapmaking
