// The 360° band of longitudes a calibrated map is fitted on. Cylindrical projections
// (latitude/longitude, Mercator) do not reduce longitudes, so a chart across the meridian
// opposite its central meridian (the 180th for most) must see 179.8 and -179.8 as 0.4°
// apart, not 359.6°: its points are taken to the east side of that meridian, and every
// later position is brought into the same band before it is projected.
#pragma once

#include <span>

namespace geodesy {

// The band [west, west + 360] of one map.
struct LongitudeWindow {
    double west = -180.0;
};

// The band of a map with the central meridian cm whose calibration points lie at lons
// (degrees): cm ± 180, or cm .. cm + 360 when the points lie within half the world across
// the meridian opposite cm (points on cm + 180 itself decide nothing).
LongitudeWindow FitLongitudeWindow(std::span<const double> lons, double cm);

// lon moved by whole turns into the band; a longitude inside it (either edge included) is
// returned unchanged. A non-finite lon is returned as it is.
double IntoWindow(double lon, LongitudeWindow window);

}  // namespace geodesy
