// Military Grid Reference System on this module's UTM/UPS, on the ellipsoid of the datum
// passed: grid zone designation, 100 km square letters and metre digits (truncated, as
// MGRS references are). Ellipsoids with the codes CC, CD, BR and BN use the older
// row-lettering scheme; all others the standard one.
#pragma once

#include <string>

namespace geodesy {

// zone: the zone number (two digits) with band and square letters ("32UMU"), or the polar
// band and square letters ("ZAH"); easting and northing in metres within the square.
// Invalid input gives an empty zone, 0, 0 and false.
bool LatLonToMgrs(std::string& zone, double& easting, double& northing, double lat, double lon,
                  int datum);
// Inverse; easting and northing are rounded to whole metres. A reference that names no
// valid square or lies outside its band gives 0, 0 and false.
bool MgrsToLatLon(const std::string& zone, double& lat, double& lon, double easting,
                  double northing, int datum);

}  // namespace geodesy
