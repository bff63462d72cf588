// Transverse Mercator on the ellipsoid of a datum (Snyder's series: within 1 mm of the
// exact projection out to about 3 degrees from the central meridian, a few centimetres at
// 6 degrees), UTM with its zone and band letters and the Norway/Svalbard exceptions, and
// the Universal Polar Stereographic projection used beyond 84 N and 80 S.
#pragma once

#include <string>

namespace geodesy {

// Meridian distance from the equator to latitude phi (radians), metres.
double MeridianArc(double e2, double a, double phi);

// Plane coordinates from the natural origin: no false easting or northing.
void LatLonToTm(double& x, double& y, int datum, double lat, double lon, double originLat,
                double centralMeridian, double scaleFactor);
void TmToLatLon(double& lat, double& lon, int datum, double x, double y, double originLat,
                double centralMeridian, double scaleFactor);

// Latitude band letter C..X (no I, O); X covers 72 to 84 N.
char UtmBandLetter(double lat);

// UTM in the zone the position falls in ("32U"; "  Z" etc. for UPS). Longitudes are
// taken modulo 360, so 180 E is 180 W (zone 1).
void LatLonToUtm(std::string& zone, double& easting, double& northing, double lat, double lon,
                 int datum);
// UTM in the zone whose number zoneIn holds (digits up to the first capital letter); the
// natural zone when it holds none or 0. No Norway/Svalbard exception.
void LatLonToUtmInZone(const std::string& zoneIn, std::string& zone, double& easting, double lat,
                       double lon, double& northing, int datum);
// Inverse of both, UPS included (a zone without a number). A hemisphere letter, the fixed
// "N" or "S" (or the language's, from a setting kept before), overrides the band letter's
// hemisphere. Results are rounded to 5 decimals (about 1 m).
void UtmToLatLon(const std::string& zone, const std::string& hemisphere, double& lat,
                 double easting, double northing, double& lon, int datum);

void LatLonToUps(double& easting, double& northing, double lat, double lon, int datum);
void UpsToLatLon(bool south, double& lat, double& lon, double easting, double northing,
                 int datum);

}  // namespace geodesy
