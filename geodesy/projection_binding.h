// Forward and inverse wrappers of the map projections computed by GCTP and PROJ.
// Angles in degrees, x/y in metres from the natural origin (no false easting or
// northing), the ellipsoid taken from a datum index; no datum conversion is done.
//
// Every wrapper returns true on success. A parameter that must be set and holds
// exactly 777 ("unset"), or any failure of the library, returns false with the
// outputs set to the fixed failure values (normally 0, 0; the PROJ-based inverses
// of Sinusoidal, Polyconic and Bonne give latitude 0 and the central meridian).
// Not re-entrant: call from one thread (the libraries keep global state).
#pragma once

#include <cstdint>

namespace geodesy {

// The positions every forward wrapper takes: latitude within ±90, longitude within two
// turns of Greenwich (unreduced longitudes of maps across the 180th meridian stay inside);
// anything else, NaN included, fails like any failed conversion. Inverses likewise refuse
// non-finite coordinates and those outside the projection's plane.
bool PositionInProjectionRange(double lat, double lon);

// a (metres), b (metres) and first eccentricity squared of the datum's ellipsoid.
void GetDatumEllipsoid(int datum, double& a, double& b, double& e2);

// "Latitude/Longitude": x = longitude, y = latitude, unchanged; never fails.
bool LatLonProjForward(double& x, double& y, int datum, double lat, double lon);
bool LatLonProjInverse(double& lat, double& lon, int datum, double x, double y);

// Mercator on the ellipsoid, central meridian 0, true scale on the equator.
bool LatLonToMercator(double& x, double& y, int datum, double lat, double lon);
bool MercatorToLatLon(double& lat, double& lon, int datum, double x, double y);

// Lambert conformal conic (GCTP).
bool LatLonToLamcc(double& x, double& y, int datum, double stdParallel1, double stdParallel2, double centralMeridian,
                   double originLat, double lat, double lon);
bool LamccToLatLon(double& lat, double& lon, int datum, double stdParallel1, double stdParallel2,
                   double centralMeridian, double originLat, double x, double y);

// Lambert azimuthal equal area on the sphere of radius a (GCTP).
bool LatLonToLaea(double& x, double& y, int datum, double centreLat, double centreLon, double lat, double lon);
bool LaeaToLatLon(double& lat, double& lon, int datum, double centreLat, double centreLon, double x, double y);

// Equidistant conic, one-standard-parallel form: stdParallel2 must be set but is not used (GCTP).
bool LatLonToEquidistantConic(double& x, double& y, int datum, double stdParallel1, double stdParallel2,
                              double centralMeridian, double originLat, double lat, double lon);
bool EquidistantConicToLatLon(double& lat, double& lon, int datum, double stdParallel1, double stdParallel2,
                              double centralMeridian, double originLat, double x, double y);

// Sinusoidal on the ellipsoid (PROJ); longitude difference not reduced.
bool LatLonToSinusoidal(double& x, double& y, int datum, double centralMeridian, double lat, double lon);
bool SinusoidalToLatLon(double& lat, double& lon, int datum, double centralMeridian, double x, double y);

// Polyconic (American): forward by GCTP, inverse by PROJ.
bool LatLonToPolyconic(double& x, double& y, int datum, double centralMeridian, double lat, double lon);
bool PolyconicToLatLon(double& lat, double& lon, int datum, double centralMeridian, double x, double y);

// Albers conical equal area (GCTP); every parameter must be set.
bool LatLonToAlbers(double& x, double& y, int datum, double originLat, double stdParallel1, double stdParallel2,
                    double centralMeridian, double lat, double lon);
bool AlbersToLatLon(double& lat, double& lon, int datum, double originLat, double stdParallel1, double stdParallel2,
                    double centralMeridian, double x, double y);

// Van der Grinten on the sphere of radius a (GCTP).
bool LatLonToVanDerGrinten(double& x, double& y, int datum, double centralMeridian, double lat, double lon);
bool VanDerGrintenToLatLon(double& lat, double& lon, int datum, double centralMeridian, double x, double y);

// General vertical near-side perspective on the sphere of radius a (GCTP); height in metres.
bool LatLonToVnsp(double& x, double& y, int datum, double height, double centreLat, double centreLon, double lat,
                  double lon);
bool VnspToLatLon(double& lat, double& lon, int datum, double height, double centreLat, double centreLon, double x,
                  double y);

// Wagner IV on the sphere of radius a (GCTP).
bool LatLonToWagnerIV(double& x, double& y, int datum, double centralMeridian, double lat, double lon);
bool WagnerIVToLatLon(double& lat, double& lon, int datum, double centralMeridian, double x, double y);

// Bonne (PROJ); standard parallel 0 is exactly the Sinusoidal.
bool LatLonToBonne(double& x, double& y, int datum, double stdParallel, double centralMeridian, double lat, double lon);
bool BonneToLatLon(double& lat, double& lon, int datum, double stdParallel, double centralMeridian, double x, double y);

// Robinson on the sphere of radius a (GCTP).
bool LatLonToRobinson(double& x, double& y, int datum, double centralMeridian, double lat, double lon);
bool RobinsonToLatLon(double& lat, double& lon, int datum, double centralMeridian, double x, double y);

// Space oblique Mercator, Landsat form (GCTP); satellite and path 777 = unset.
bool LatLonToSom(double& x, double& y, int datum, std::int32_t satellite, std::int32_t path, double lat, double lon);
bool SomToLatLon(double& lat, double& lon, int datum, std::int32_t satellite, std::int32_t path, double x, double y);

}  // namespace geodesy
