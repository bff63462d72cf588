// Zoom ranges, scale and placement of the simulated receiver screens.
#include "gps/sim_gps_screen.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "geodesy/lowrance_mercator.h"

#include <algorithm>
#include <cmath>

namespace gps {

// Turns positions into pixels of the simulated receiver screens. Create picks a 1-based entry of a
// zoom table, UpdateScale turns that entry and the unit into Mercator units per pixel, and Place
// divides the offset from the centre by that scale. Zoom changes only the index, so UpdateScale
// must run again before Place follows the new range.
std::vector<std::string> LoadGarminZoomRanges()
{
    return {"0.5", "1.0", "2.0", "5.0", "10", "20", "40", "75", "150", "300", "450", "600"};
}

std::vector<std::string> LoadLowranceZoomRanges()
{
    return {"0.1", "0.15", "0.2", "0.3", "0.4", "0.6", "0.8", "1",    "1.5",  "2",   "3",
            "4",   "5",    "6",   "8",   "10",  "15",  "20",  "30",   "40",   "60",  "80",
            "100", "150",  "200", "300", "400", "600", "800", "1000", "1500", "2000"};
}

int SimMercatorX(double lon)
{
    const int x = geodesy::LonToLowranceMercator(lon);
    return x < 0 ? x + kMercatorWrap : x;
}

int SimMercatorY(double lat) { return geodesy::LatToLowranceMercator(lat); }

SimScreen SimScreen::Create(SimScreenKind kind, std::vector<std::string> ranges, const std::string& initialRange)
{
    SimScreen s;
    s.kind = kind;
    s.ranges = std::move(ranges);
    const auto at = std::find(s.ranges.begin(), s.ranges.end(), initialRange);
    // The + 1 makes the table offset 1-based. With the tables above, the fallback entries are "10"
    // for Lowrance and "150" for Garmin.
    s.zoomIndex =
        at != s.ranges.end() ? static_cast<int>(at - s.ranges.begin()) + 1 : (kind == SimScreenKind::Lowrance ? 16 : 9);
    // An empty table gives the bounds 1 and 1; std::clamp needs a lower bound that is not above
    // the upper one.
    s.zoomIndex = std::clamp(s.zoomIndex, 1, std::max(1, static_cast<int>(s.ranges.size())));
    return s;
}

void SimScreen::UpdateScale(const std::string& units)
{
    unitFactor = 1.0;
    if (core::IsUnit(units, "Miles")) unitFactor = 0.621371192237334;
    if (core::IsUnit(units, "Nautical Miles")) unitFactor = 0.539956803455723;
    const double span = kind == SimScreenKind::Lowrance ? 65.0 : 90.0;
    // Lowrance range "10" gives 10 * 1000 / 65 = 153.8 per pixel with factor 1, and 247.6 in
    // miles.
    scaleX = core::TextToFloat(RangeText()) * 1000.0 / span / unitFactor;
    if (scaleX == 0) scaleX = 1.0;  // an empty table: keep a usable scale
    // Negative because pixel rows count downwards while northings grow upwards.
    scaleY = -scaleX;
}

std::string SimScreen::RangeText() const
{
    if (zoomIndex < 1 || zoomIndex > static_cast<int>(ranges.size())) return {};
    return ranges[static_cast<std::size_t>(zoomIndex - 1)];
}

bool SimScreen::Zoom(int step)
{
    const int next = zoomIndex + step;
    if (next < 1 || next > static_cast<int>(ranges.size())) return false;
    zoomIndex = next;
    return true;
}

bool SimScreen::Place(double lat, double lon, int& x, int& y) const
{
    // The position 0,0 counts as not set; x and y stay untouched here, but are written for a pixel
    // outside the limits.
    if (lat == 0 && lon == 0) return false;
    x = static_cast<int>(std::nearbyint((SimMercatorX(lon) - static_cast<double>(centreX)) / scaleX)) + kPlotCentreX;
    y = static_cast<int>(std::nearbyint((SimMercatorY(lat) - static_cast<double>(centreY)) / scaleY)) + kPlotCentreY;
    return x >= -3 && x <= 68 && y >= -3 && y <= 103;
}

}  // namespace gps
