// Forward and inverse of the map projections computed by GCTP and PROJ.
// Angles in degrees, x/y in metres from the natural origin (no false easting or
// northing), the ellipsoid taken from a datum index; no datum conversion is done.
//
// Every conversion returns true on success. A parameter that must be set and holds
// exactly 777 ("unset"), or any failure of the library, returns false with the
// outputs set to the fixed failure values (normally 0, 0; the PROJ-based inverses
// of Sinusoidal, Polyconic and Bonne give latitude 0 and the central meridian).
// Not re-entrant: call from one thread (the libraries keep global state).
#pragma once

#include <array>

namespace geodesy {

// The positions every forward conversion takes: latitude within ±90, longitude within two
// turns of Greenwich (unreduced longitudes of maps across the 180th meridian stay inside);
// anything else, NaN included, fails like any failed conversion. Inverses likewise refuse
// non-finite coordinates and those outside the projection's plane.
bool PositionInProjectionRange(double lat, double lon);

// a (metres), b (metres) and first eccentricity squared of the datum's ellipsoid.
void GetDatumEllipsoid(int datum, double& a, double& b, double& e2);

// The parameters of a projection, in the order its comment below names them; those it
// does not name are not read.
using ProjectionArgs = std::array<double, 4>;

enum class Projection {
    // "Latitude/Longitude": x = longitude, y = latitude, unchanged; no parameters; never fails.
    LatLon,
    // Mercator on the ellipsoid, central meridian 0, true scale on the equator; no parameters.
    Mercator,
    // Lambert conformal conic (GCTP): standard parallels 1 and 2, central meridian, origin
    // latitude; the origin latitude may be unset.
    LambertConformalConic,
    // Lambert azimuthal equal area on the sphere of radius a (GCTP): centre latitude, centre
    // longitude.
    LambertAzimuthal,
    // Equidistant conic, one-standard-parallel form (GCTP): standard parallels 1 and 2,
    // central meridian, origin latitude; stdParallel2 must be set but is not used, the origin
    // latitude may be unset.
    EquidistantConic,
    // Sinusoidal on the ellipsoid (PROJ): central meridian; longitude difference not reduced.
    Sinusoidal,
    // Polyconic (American): central meridian; forward by GCTP, inverse by PROJ.
    Polyconic,
    // Albers conical equal area (GCTP): origin latitude, standard parallels 1 and 2, central
    // meridian; every parameter must be set.
    Albers,
    // Van der Grinten on the sphere of radius a (GCTP): central meridian.
    VanDerGrinten,
    // General vertical near-side perspective on the sphere of radius a (GCTP): height in
    // metres, centre latitude, centre longitude.
    NearSidePerspective,
    // Wagner IV on the sphere of radius a (GCTP): central meridian.
    WagnerIV,
    // Bonne (PROJ): standard parallel, central meridian; standard parallel 0 is exactly the
    // Sinusoidal.
    Bonne,
    // Robinson on the sphere of radius a (GCTP): central meridian.
    Robinson,
    // Space oblique Mercator, Landsat form (GCTP): satellite and path, whole numbers within
    // the range of a 32-bit integer (anything else fails); 777 = unset.
    SpaceObliqueMercator,
};

// Latitude/longitude in degrees -> x/y in metres, and back.
bool ProjectForward(Projection projection, int datum, const ProjectionArgs& args, double lat, double lon, double& x,
                    double& y);
bool ProjectInverse(Projection projection, int datum, const ProjectionArgs& args, double x, double y, double& lat,
                    double& lon);

}  // namespace geodesy
