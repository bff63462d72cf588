#include "geodesy/longitude_window.h"

#include <algorithm>
#include <cmath>

namespace geodesy {

LongitudeWindow FitLongitudeWindow(std::span<const double> lons, double cm)
{
    const LongitudeWindow centred{cm - 180.0};
    // The points west of cm and east of it, by their offsets from cm within ±180.
    double nearestWest = 0, nearestEast = 0;  // the offsets closest to cm on each side
    bool west = false, east = false;
    for (const double lon : lons) {
        const double d = IntoWindow(lon, centred) - cm;
        if (d == 0.0) return centred;  // a point on cm: the map spans cm itself
        if (d <= -180.0 || d >= 180.0) continue;
        if (d < 0) {
            nearestWest = west ? std::max(nearestWest, d) : d;
            west = true;
        } else {
            nearestEast = east ? std::min(nearestEast, d) : d;
            east = true;
        }
    }
    // Taken 360° east, the western points must end within half a turn of the eastern ones.
    if (west && east && nearestWest + 360.0 - nearestEast < 180.0) return {cm};
    return centred;
}

double IntoWindow(double lon, LongitudeWindow window)
{
    if (!std::isfinite(lon)) return lon;
    if (lon >= window.west && lon <= window.west + 360.0) return lon;
    return window.west + std::fmod(std::fmod(lon - window.west, 360.0) + 360.0, 360.0);
}

}  // namespace geodesy
