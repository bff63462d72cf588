// Great-circle and rhumb-line distance and bearing between two positions (degrees),
// and bearing conversion between true and magnetic north.
// Distances use one minute of arc = one nautical mile (1852 m) on the sphere; unless
// spherical distances are set, latitudes are first made geocentric on the source
// datum's ellipsoid. Coincident or all-zero positions give 0.
#pragma once

#include <string>

namespace geodesy {

// Great-circle (haversine) distance: metres for unit "meters", otherwise in the
// display unit DistanceUnit ("Miles", "Nautical Miles", else kilometres).
double DistanceInUnit(const std::string& unit, double lat1, double lon1, double lat2, double lon2);
// A distance in the display unit `from` in the display unit `to` (units as DistanceUnit), by
// the nautical mile that the distances above are reckoned in: exact to rounding.
double ConvertDisplayDistance(double distance, const std::string& from, const std::string& to);
// Initial great-circle bearing, degrees clockwise from true north, in [0, 360].
double BearingDegrees(double lat1, double lon1, double lat2, double lon2);
// Loxodrome distance in the display unit, the shorter way round in longitude.
double RhumbLineDistance(double lat1, double lon1, double lat2, double lon2);
// Constant true bearing of the loxodrome, degrees in [0, 360].
double RhumbLineBearing(double lat1, double lon1, double lat2, double lon2);
// y - x*trunc(y/x) for y >= 0; y + x*(trunc(-y/x) + 1) for y < 0 (so -x gives x).
double FloatMod(double y, double x);

// mapVariation below is the variation the loaded map supplies (entered by hand with
// it, east positive), or 777 when it has none; the model for today's date fills in.

// The map's variation, else the model's at the position (777 = unknown).
double MagneticVariationAt(double lat, double lon, double mapVariation);
// Magnetic bearing in [0, 360) from a true one; a variation of +-777 means "find it".
// -777 when no variation is known.
double TrueToMagneticBearing(double variation, double trueBearing, double lat, double lon, double mapVariation);
// True bearing in [0, 360) from a magnetic one; -777 when no variation is known.
double MagneticToTrueBearing(double magneticBearing, double lat, double lon, double mapVariation);

}  // namespace geodesy
