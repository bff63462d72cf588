// Maidenhead locator: each character takes the whole number of its step from what is left
// of the longitude or latitude in seconds of arc.
#include "geodesy/maidenhead.h"

#include <algorithm>
#include <cmath>

#include "core/string_helpers.h"

namespace geodesy {

namespace {

struct LocatorCharacter {
    bool longitude;  // from the longitude (else the latitude)
    double step;     // seconds of arc
    char first;      // 'A' or '0'
    int count;       // values the character may take
};

// The twelve characters in order; the written locator has a blank after the sixth. The
// latitude field reaches 'S' so that 90 N itself has a locator.
constexpr LocatorCharacter Characters[12] = {
    {true, 72000, 'A', 18},  {false, 36000, 'A', 19}, {true, 7200, '0', 10},
    {false, 3600, '0', 10},  {true, 300, 'A', 24},    {false, 150, 'A', 24},
    {true, 30, '0', 10},     {false, 15, '0', 10},    {true, 1.25, 'A', 24},
    {false, 0.625, 'A', 24}, {true, 0.125, '0', 10},  {false, 0.0625, '0', 10},
};

}  // namespace

bool LatLonToMaidenhead(std::string& zone, double& easting, double& northing, double lat,
                        double lon, int) {
    easting = northing = 0;
    zone.clear();
    if (!(lat >= -90.0 && lat <= 90.0) || !std::isfinite(lon)) return false;
    double south = (lat + 90.0) * 3600.0;
    double west = std::fmod(lon + 180.0, 360.0);
    if (west < 0) west += 360.0;
    west *= 3600.0;
    std::string text;
    for (int i = 0; i < 12; ++i) {
        const LocatorCharacter& c = Characters[i];
        double& left = c.longitude ? west : south;
        // Rounding may put a remainder a hair above its range; the last value holds it.
        const int n = std::clamp(static_cast<int>(std::floor(left / c.step)), 0, c.count - 1);
        left -= n * c.step;
        text.push_back(static_cast<char>(c.first + n));
        if (i == 5) text.push_back(' ');
    }
    zone = text;
    return true;
}

bool MaidenheadToLatLon(const std::string& zone, double& lat, double& lon, double, double, int) {
    lat = lon = 0;
    std::string text;
    for (char ch : core::UpperCaseText(zone))
        if (ch != ' ') text.push_back(ch);
    if (text.empty()) text = "AA";
    if (text.size() == 1) text += "A";
    double south = 0, west = 0;
    for (std::size_t i = 0; i < text.size() && i < 12; ++i) {
        const LocatorCharacter& c = Characters[i];
        const int n = text[i] - c.first;
        if (n < 0 || n >= c.count) return false;
        (c.longitude ? west : south) += n * c.step;
    }
    if (south > 180.0 * 3600.0) return false;
    lat = south / 3600.0 - 90.0;
    lon = west / 3600.0 - 180.0;
    return true;
}

}  // namespace geodesy
