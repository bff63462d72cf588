// Projection wrappers computed by GCTP, the pass-through, and the ellipsoid lookup
// shared by every wrapper. The PROJ-based wrappers live in projection_binding_proj.cpp.
#include "geodesy/projection_binding.h"

#include <array>
#include <cmath>
#include <numbers>

#include "geodesy/datums.h"

extern "C" {
#include <gctp/proj.h>
}

namespace geodesy {
namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;

bool IsUnset(double v) { return v == kProjUnset; }

// GCTP's Robinson on the sphere of radius a: x at the equator 180° from the central meridian
// (its pole line lies at y = pi / 2).
constexpr double kRobinsonHalfWidth = 3.0969821;

// GCTP keeps each projection's forward and inverse set-up in its own global state.
// A set-up is kept while the next call uses the same inputs, so a run of calls on
// one map does not repeat it; a failed set-up is never reused.
struct GctpSetup {
    std::array<double, 8> key{};
    bool valid = false;

    template <class Init>
    bool Prepare(const std::array<double, 8>& wanted, Init init)
    {
        if (valid && key == wanted) return true;
        valid = false;
        if (init() != 0) return false;
        key = wanted;
        valid = true;
        return true;
    }
};

// Runs a GCTP forward transform on degrees; (0, 0) on failure.
template <class Fn>
bool GctpForward(Fn fn, double lat, double lon, double& x, double& y)
{
    double px = 0, py = 0;
    if (!PositionInProjectionRange(lat, lon) || fn(lon * kDegToRad, lat * kDegToRad, &px, &py) != 0 || !std::isfinite(px) ||
        !std::isfinite(py)) {
        x = y = 0;
        return false;
    }
    x = px;
    y = py;
    return true;
}

// The plane a GCTP inverse accepts: |x| <= halfWidth, |y| <= halfHeight, in units of the
// ellipsoid's a. A world projection's outline (Robinson reads its table past the pole line
// and crashes); far beyond any projected earth for the others.
struct PlaneRange {
    double halfWidth = 1000.0, halfHeight = 1000.0;
};

// Runs a GCTP inverse transform, giving degrees; (0, 0) on failure.
template <class Fn>
bool GctpInverse(Fn fn, double a, PlaneRange range, double x, double y, double& lat, double& lon)
{
    double plon = 0, plat = 0;
    // The negated test refuses NaN too.
    if (!(std::fabs(x) <= range.halfWidth * a && std::fabs(y) <= range.halfHeight * a) || fn(x, y, &plon, &plat) != 0 ||
        !std::isfinite(plon) || !std::isfinite(plat) || std::fabs(plat) > std::numbers::pi / 2) {
        lat = lon = 0;
        return false;
    }
    lat = plat * kRadToDeg;
    lon = plon * kRadToDeg;
    return true;
}

bool Fail(double& a, double& b)
{
    a = b = 0;
    return false;
}

}  // namespace

// GCTP indexes tables and reduces longitudes in loops: nothing else may reach it.
bool PositionInProjectionRange(double lat, double lon)
{
    return std::fabs(lat) <= 90.0 && std::fabs(lon) <= 720.0;  // false for NaN too
}

void GetDatumEllipsoid(int datum, double& a, double& b, double& e2)
{
    GetDatumEllipsoidAE(datum, a, e2);
    b = a * std::sqrt(1.0 - e2);
}

bool LatLonProjForward(double& x, double& y, int, double lat, double lon)
{
    x = lon;
    y = lat;
    return true;
}

bool LatLonProjInverse(double& lat, double& lon, int, double x, double y)
{
    lat = y;
    lon = x;
    return true;
}

bool LatLonToLamcc(double& x, double& y, int datum, double sp1, double sp2, double cm, double originLat, double lat,
                   double lon)
{
    static GctpSetup setup;
    if (IsUnset(sp1) || IsUnset(sp2) || IsUnset(cm)) return Fail(x, y);
    double a, b, e2;
    GetDatumEllipsoid(datum, a, b, e2);
    if (!setup.Prepare({a, b, sp1, sp2, cm, originLat}, [&] {
            return lamccforint(a, b, sp1 * kDegToRad, sp2 * kDegToRad, cm * kDegToRad, originLat * kDegToRad, 0, 0);
        }))
        return Fail(x, y);
    return GctpForward(lamccfor, lat, lon, x, y);
}

bool LamccToLatLon(double& lat, double& lon, int datum, double sp1, double sp2, double cm, double originLat, double x,
                   double y)
{
    static GctpSetup setup;
    if (IsUnset(sp1) || IsUnset(sp2) || IsUnset(cm)) return Fail(lat, lon);
    double a, b, e2;
    GetDatumEllipsoid(datum, a, b, e2);
    if (!setup.Prepare({a, b, sp1, sp2, cm, originLat}, [&] {
            return lamccinvint(a, b, sp1 * kDegToRad, sp2 * kDegToRad, cm * kDegToRad, originLat * kDegToRad, 0, 0);
        }))
        return Fail(lat, lon);
    return GctpInverse(lamccinv, a, {}, x, y, lat, lon);
}

bool LatLonToLaea(double& x, double& y, int datum, double centreLat, double centreLon, double lat, double lon)
{
    static GctpSetup setup;
    if (IsUnset(centreLat) || IsUnset(centreLon)) return Fail(x, y);
    double a, b, e2;
    GetDatumEllipsoid(datum, a, b, e2);
    if (!setup.Prepare({a, centreLat, centreLon},
                       [&] { return lamazforint(a, centreLon * kDegToRad, centreLat * kDegToRad, 0, 0); }))
        return Fail(x, y);
    return GctpForward(lamazfor, lat, lon, x, y);
}

bool LaeaToLatLon(double& lat, double& lon, int datum, double centreLat, double centreLon, double x, double y)
{
    static GctpSetup setup;
    if (IsUnset(centreLat) || IsUnset(centreLon)) return Fail(lat, lon);
    double a, b, e2;
    GetDatumEllipsoid(datum, a, b, e2);
    if (!setup.Prepare({a, centreLat, centreLon},
                       [&] { return lamazinvint(a, centreLon * kDegToRad, centreLat * kDegToRad, 0, 0); }))
        return Fail(lat, lon);
    return GctpInverse(lamazinv, a, {}, x, y, lat, lon);
}

// GCTP's equidistant conic in mode 0 is the one-parallel form: only the first
// standard parallel shapes the cone.
bool LatLonToEquidistantConic(double& x, double& y, int datum, double sp1, double sp2, double cm, double originLat,
                              double lat, double lon)
{
    static GctpSetup setup;
    if (IsUnset(sp1) || IsUnset(sp2) || IsUnset(cm)) return Fail(x, y);
    double a, b, e2;
    GetDatumEllipsoid(datum, a, b, e2);
    if (!setup.Prepare({a, b, sp1, cm, originLat}, [&] {
            return eqconforint(a, b, sp1 * kDegToRad, sp1 * kDegToRad, cm * kDegToRad, originLat * kDegToRad, 0, 0, 0);
        }))
        return Fail(x, y);
    return GctpForward(eqconfor, lat, lon, x, y);
}

bool EquidistantConicToLatLon(double& lat, double& lon, int datum, double sp1, double sp2, double cm, double originLat,
                              double x, double y)
{
    static GctpSetup setup;
    if (IsUnset(sp1) || IsUnset(sp2) || IsUnset(cm)) return Fail(lat, lon);
    double a, b, e2;
    GetDatumEllipsoid(datum, a, b, e2);
    if (!setup.Prepare({a, b, sp1, cm, originLat}, [&] {
            return eqconinvint(a, b, sp1 * kDegToRad, sp1 * kDegToRad, cm * kDegToRad, originLat * kDegToRad, 0, 0, 0);
        }))
        return Fail(lat, lon);
    return GctpInverse(eqconinv, a, {}, x, y, lat, lon);
}

bool LatLonToPolyconic(double& x, double& y, int datum, double cm, double lat, double lon)
{
    static GctpSetup setup;
    if (IsUnset(cm)) return Fail(x, y);
    double a, b, e2;
    GetDatumEllipsoid(datum, a, b, e2);
    if (!setup.Prepare({a, b, cm}, [&] { return polyforint(a, b, cm * kDegToRad, 0, 0, 0); })) return Fail(x, y);
    return GctpForward(polyfor, lat, lon, x, y);
}

// An unset origin latitude is refused: it would otherwise be used as the angle 777°.
bool LatLonToAlbers(double& x, double& y, int datum, double originLat, double sp1, double sp2, double cm, double lat,
                    double lon)
{
    static GctpSetup setup;
    if (IsUnset(originLat) || IsUnset(sp1) || IsUnset(sp2) || IsUnset(cm)) return Fail(x, y);
    double a, b, e2;
    GetDatumEllipsoid(datum, a, b, e2);
    if (!setup.Prepare({a, b, originLat, sp1, sp2, cm}, [&] {
            return alberforint(a, b, sp1 * kDegToRad, sp2 * kDegToRad, cm * kDegToRad, originLat * kDegToRad, 0, 0);
        }))
        return Fail(x, y);
    return GctpForward(alberfor, lat, lon, x, y);
}

bool AlbersToLatLon(double& lat, double& lon, int datum, double originLat, double sp1, double sp2, double cm, double x,
                    double y)
{
    static GctpSetup setup;
    if (IsUnset(originLat) || IsUnset(sp1) || IsUnset(sp2) || IsUnset(cm)) return Fail(lat, lon);
    double a, b, e2;
    GetDatumEllipsoid(datum, a, b, e2);
    if (!setup.Prepare({a, b, originLat, sp1, sp2, cm}, [&] {
            return alberinvint(a, b, sp1 * kDegToRad, sp2 * kDegToRad, cm * kDegToRad, originLat * kDegToRad, 0, 0);
        }))
        return Fail(lat, lon);
    return GctpInverse(alberinv, a, {}, x, y, lat, lon);
}

bool LatLonToVanDerGrinten(double& x, double& y, int datum, double cm, double lat, double lon)
{
    static GctpSetup setup;
    if (IsUnset(cm)) return Fail(x, y);
    double a, b, e2;
    GetDatumEllipsoid(datum, a, b, e2);
    if (!setup.Prepare({a, cm}, [&] { return vandgforint(a, cm * kDegToRad, 0, 0); })) return Fail(x, y);
    return GctpForward(vandgfor, lat, lon, x, y);
}

bool VanDerGrintenToLatLon(double& lat, double& lon, int datum, double cm, double x, double y)
{
    static GctpSetup setup;
    if (IsUnset(cm)) return Fail(lat, lon);
    double a, b, e2;
    GetDatumEllipsoid(datum, a, b, e2);
    if (!setup.Prepare({a, cm}, [&] { return vandginvint(a, cm * kDegToRad, 0, 0); })) return Fail(lat, lon);
    return GctpInverse(vandginv, a, {}, x, y, lat, lon);
}

bool LatLonToVnsp(double& x, double& y, int datum, double height, double centreLat, double centreLon, double lat,
                  double lon)
{
    static GctpSetup setup;
    if (IsUnset(height) || IsUnset(centreLat) || IsUnset(centreLon)) return Fail(x, y);
    double a, b, e2;
    GetDatumEllipsoid(datum, a, b, e2);
    if (!setup.Prepare({a, height, centreLat, centreLon},
                       [&] { return gvnspforint(a, height, centreLon * kDegToRad, centreLat * kDegToRad, 0, 0); }))
        return Fail(x, y);
    return GctpForward(gvnspfor, lat, lon, x, y);
}

bool VnspToLatLon(double& lat, double& lon, int datum, double height, double centreLat, double centreLon, double x,
                  double y)
{
    static GctpSetup setup;
    if (IsUnset(height) || IsUnset(centreLat) || IsUnset(centreLon)) return Fail(lat, lon);
    double a, b, e2;
    GetDatumEllipsoid(datum, a, b, e2);
    if (!setup.Prepare({a, height, centreLat, centreLon},
                       [&] { return gvnspinvint(a, height, centreLon * kDegToRad, centreLat * kDegToRad, 0, 0); }))
        return Fail(lat, lon);
    return GctpInverse(gvnspinv, a, {}, x, y, lat, lon);
}

bool LatLonToWagnerIV(double& x, double& y, int datum, double cm, double lat, double lon)
{
    static GctpSetup setup;
    if (IsUnset(cm)) return Fail(x, y);
    double a, b, e2;
    GetDatumEllipsoid(datum, a, b, e2);
    if (!setup.Prepare({a, cm}, [&] { return wivforint(a, cm * kDegToRad, 0, 0); })) return Fail(x, y);
    return GctpForward(wivfor, lat, lon, x, y);
}

bool WagnerIVToLatLon(double& lat, double& lon, int datum, double cm, double x, double y)
{
    static GctpSetup setup;
    if (IsUnset(cm)) return Fail(lat, lon);
    double a, b, e2;
    GetDatumEllipsoid(datum, a, b, e2);
    if (!setup.Prepare({a, cm}, [&] { return wivinvint(a, cm * kDegToRad, 0, 0); })) return Fail(lat, lon);
    return GctpInverse(wivinv, a, {}, x, y, lat, lon);
}

bool LatLonToRobinson(double& x, double& y, int datum, double cm, double lat, double lon)
{
    static GctpSetup setup;
    if (IsUnset(cm)) return Fail(x, y);
    double a, b, e2;
    GetDatumEllipsoid(datum, a, b, e2);
    if (!setup.Prepare({a, cm}, [&] { return robforint(a, cm * kDegToRad, 0, 0); })) return Fail(x, y);
    return GctpForward(robfor, lat, lon, x, y);
}

bool RobinsonToLatLon(double& lat, double& lon, int datum, double cm, double x, double y)
{
    static GctpSetup setup;
    if (IsUnset(cm)) return Fail(lat, lon);
    double a, b, e2;
    GetDatumEllipsoid(datum, a, b, e2);
    if (!setup.Prepare({a, cm}, [&] { return robinvint(a, cm * kDegToRad, 0, 0); })) return Fail(lat, lon);
    return GctpInverse(robinv, a, {kRobinsonHalfWidth, std::numbers::pi / 2}, x, y, lat, lon);
}

// Landsat form: satellite and path select the orbit; every other orbit input is 0.
bool LatLonToSom(double& x, double& y, int datum, std::int32_t satellite, std::int32_t path, double lat, double lon)
{
    static GctpSetup setup;
    if (IsUnset(satellite) || IsUnset(path)) return Fail(x, y);
    double a, b, e2;
    GetDatumEllipsoid(datum, a, b, e2);
    if (!setup.Prepare({a, b, double(satellite), double(path)},
                       [&] { return somforint(a, b, satellite, path, 0, 0, 0, 0, 0, 0, 0); }))
        return Fail(x, y);
    return GctpForward(somfor, lat, lon, x, y);
}

bool SomToLatLon(double& lat, double& lon, int datum, std::int32_t satellite, std::int32_t path, double x, double y)
{
    static GctpSetup setup;
    if (IsUnset(satellite) || IsUnset(path)) return Fail(lat, lon);
    double a, b, e2;
    GetDatumEllipsoid(datum, a, b, e2);
    if (!setup.Prepare({a, b, double(satellite), double(path)},
                       [&] { return sominvint(a, b, satellite, path, 0, 0, 0, 0, 0, 0, 0); }))
        return Fail(lat, lon);
    return GctpInverse(sominv, a, {}, x, y, lat, lon);
}

}  // namespace geodesy
