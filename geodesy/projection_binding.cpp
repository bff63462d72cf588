// Projection wrappers computed by GCTP, the pass-through, and the ellipsoid lookup
// shared by every wrapper. The PROJ-based wrappers live in projection_binding_proj.cpp.
#include "geodesy/projection_binding.h"
#include "core/unknown_values.h"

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

bool IsUnset(double v) { return v == core::ParamUnset; }

// GCTP's Robinson on the sphere of radius a: x at the equator 180 degrees from the central
// meridian (its pole line lies at y = pi / 2).
constexpr double kRobinsonHalfWidth = 3.0969821;

// The inputs of a set-up: the ellipsoid's axes and the projection's parameters in the
// order of its row (degrees, metres, or the Landsat numbers).
struct SetupInputs {
    double a, b;
    std::array<double, 4> p;
    bool operator==(const SetupInputs&) const = default;
};

// GCTP keeps each projection's forward and inverse set-up in its own global state.
// A set-up is kept while the next call uses the same inputs, so a run of calls on
// one map does not repeat it; a failed set-up is never reused.
struct GctpSetup {
    SetupInputs key{};
    bool valid = false;

    bool Prepare(const SetupInputs& wanted, long (*init)(const SetupInputs&))
    {
        if (valid && key == wanted) return true;
        valid = false;
        if (init(wanted) != 0) return false;
        key = wanted;
        valid = true;
        return true;
    }
};

using GctpTransform = long (*)(double, double, double*, double*);

// Runs a GCTP forward transform on degrees; (0, 0) on failure.
bool GctpForward(GctpTransform fn, double lat, double lon, double& x, double& y)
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
bool GctpInverse(GctpTransform fn, double a, PlaneRange range, double x, double y, double& lat, double& lon)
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

// One projection computed by GCTP: its set-up and transform each way, how many of its
// parameters (the first ones of its row) must be set, and the plane its inverse accepts.
struct GctpRow {
    long (*forwardInit)(const SetupInputs&);
    GctpTransform forward;
    long (*inverseInit)(const SetupInputs&);  // null: the inverse is computed by PROJ
    GctpTransform inverse;
    int required;
    PlaneRange range;
    GctpSetup forwardSetup{}, inverseSetup{};
};

constexpr double D = kDegToRad;

// Parameters: standard parallels 1 and 2, central meridian, origin latitude.
GctpRow lambertConformalConic{
    [](const SetupInputs& s) { return lamccforint(s.a, s.b, s.p[0] * D, s.p[1] * D, s.p[2] * D, s.p[3] * D, 0, 0); },
    lamccfor,
    [](const SetupInputs& s) { return lamccinvint(s.a, s.b, s.p[0] * D, s.p[1] * D, s.p[2] * D, s.p[3] * D, 0, 0); },
    lamccinv, 3, {}};
// Centre latitude, centre longitude.
GctpRow lambertAzimuthal{[](const SetupInputs& s) { return lamazforint(s.a, s.p[1] * D, s.p[0] * D, 0, 0); }, lamazfor,
                         [](const SetupInputs& s) { return lamazinvint(s.a, s.p[1] * D, s.p[0] * D, 0, 0); }, lamazinv,
                         2, {}};
// Standard parallels 1 and 2, central meridian, origin latitude. GCTP's mode 0 is the
// one-parallel form: only the first standard parallel shapes the cone.
GctpRow equidistantConic{
    [](const SetupInputs& s) {
        return eqconforint(s.a, s.b, s.p[0] * D, s.p[0] * D, s.p[2] * D, s.p[3] * D, 0, 0, 0);
    },
    eqconfor,
    [](const SetupInputs& s) {
        return eqconinvint(s.a, s.b, s.p[0] * D, s.p[0] * D, s.p[2] * D, s.p[3] * D, 0, 0, 0);
    },
    eqconinv, 3, {}};
// Central meridian.
GctpRow polyconic{[](const SetupInputs& s) { return polyforint(s.a, s.b, s.p[0] * D, 0, 0, 0); }, polyfor, nullptr,
                  nullptr, 1, {}};
// Origin latitude, standard parallels 1 and 2, central meridian; an unset origin latitude
// is refused: it would otherwise be used as the angle 777 degrees.
GctpRow albers{
    [](const SetupInputs& s) { return alberforint(s.a, s.b, s.p[1] * D, s.p[2] * D, s.p[3] * D, s.p[0] * D, 0, 0); },
    alberfor,
    [](const SetupInputs& s) { return alberinvint(s.a, s.b, s.p[1] * D, s.p[2] * D, s.p[3] * D, s.p[0] * D, 0, 0); },
    alberinv, 4, {}};
// Central meridian.
GctpRow vanDerGrinten{[](const SetupInputs& s) { return vandgforint(s.a, s.p[0] * D, 0, 0); }, vandgfor,
                      [](const SetupInputs& s) { return vandginvint(s.a, s.p[0] * D, 0, 0); }, vandginv, 1, {}};
// Height (metres), centre latitude, centre longitude.
GctpRow nearSidePerspective{
    [](const SetupInputs& s) { return gvnspforint(s.a, s.p[0], s.p[2] * D, s.p[1] * D, 0, 0); }, gvnspfor,
    [](const SetupInputs& s) { return gvnspinvint(s.a, s.p[0], s.p[2] * D, s.p[1] * D, 0, 0); }, gvnspinv, 3, {}};
// Central meridian.
GctpRow wagnerIV{[](const SetupInputs& s) { return wivforint(s.a, s.p[0] * D, 0, 0); }, wivfor,
                 [](const SetupInputs& s) { return wivinvint(s.a, s.p[0] * D, 0, 0); }, wivinv, 1, {}};
// Central meridian.
GctpRow robinson{[](const SetupInputs& s) { return robforint(s.a, s.p[0] * D, 0, 0); }, robfor,
                 [](const SetupInputs& s) { return robinvint(s.a, s.p[0] * D, 0, 0); }, robinv, 1,
                 {kRobinsonHalfWidth, std::numbers::pi / 2}};
// Landsat satellite and path; every other orbit input is 0.
GctpRow spaceObliqueMercator{
    [](const SetupInputs& s) {
        return somforint(s.a, s.b, long(s.p[0]), long(s.p[1]), 0, 0, 0, 0, 0, 0, 0);
    },
    somfor,
    [](const SetupInputs& s) {
        return sominvint(s.a, s.b, long(s.p[0]), long(s.p[1]), 0, 0, 0, 0, 0, 0, 0);
    },
    sominv, 2, {}};

// The set-up inputs of a call; false when a required parameter is unset.
bool InputsOf(const GctpRow& row, int datum, const std::array<double, 4>& params, SetupInputs& inputs)
{
    for (int i = 0; i < row.required; ++i)
        if (IsUnset(params[std::size_t(i)])) return false;
    double e2;
    GetDatumEllipsoid(datum, inputs.a, inputs.b, e2);
    inputs.p = params;
    return true;
}

bool Forward(GctpRow& row, int datum, const std::array<double, 4>& params, double lat, double lon, double& x,
             double& y)
{
    SetupInputs inputs;
    if (!InputsOf(row, datum, params, inputs) || !row.forwardSetup.Prepare(inputs, row.forwardInit)) return Fail(x, y);
    return GctpForward(row.forward, lat, lon, x, y);
}

bool Inverse(GctpRow& row, int datum, const std::array<double, 4>& params, double x, double y, double& lat,
             double& lon)
{
    SetupInputs inputs;
    if (!InputsOf(row, datum, params, inputs) || !row.inverseSetup.Prepare(inputs, row.inverseInit))
        return Fail(lat, lon);
    return GctpInverse(row.inverse, inputs.a, row.range, x, y, lat, lon);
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
    return Forward(lambertConformalConic, datum, {sp1, sp2, cm, originLat}, lat, lon, x, y);
}

bool LamccToLatLon(double& lat, double& lon, int datum, double sp1, double sp2, double cm, double originLat, double x,
                   double y)
{
    return Inverse(lambertConformalConic, datum, {sp1, sp2, cm, originLat}, x, y, lat, lon);
}

bool LatLonToLaea(double& x, double& y, int datum, double centreLat, double centreLon, double lat, double lon)
{
    return Forward(lambertAzimuthal, datum, {centreLat, centreLon}, lat, lon, x, y);
}

bool LaeaToLatLon(double& lat, double& lon, int datum, double centreLat, double centreLon, double x, double y)
{
    return Inverse(lambertAzimuthal, datum, {centreLat, centreLon}, x, y, lat, lon);
}

bool LatLonToEquidistantConic(double& x, double& y, int datum, double sp1, double sp2, double cm, double originLat,
                              double lat, double lon)
{
    return Forward(equidistantConic, datum, {sp1, sp2, cm, originLat}, lat, lon, x, y);
}

bool EquidistantConicToLatLon(double& lat, double& lon, int datum, double sp1, double sp2, double cm, double originLat,
                              double x, double y)
{
    return Inverse(equidistantConic, datum, {sp1, sp2, cm, originLat}, x, y, lat, lon);
}

bool LatLonToPolyconic(double& x, double& y, int datum, double cm, double lat, double lon)
{
    return Forward(polyconic, datum, {cm}, lat, lon, x, y);
}

bool LatLonToAlbers(double& x, double& y, int datum, double originLat, double sp1, double sp2, double cm, double lat,
                    double lon)
{
    return Forward(albers, datum, {originLat, sp1, sp2, cm}, lat, lon, x, y);
}

bool AlbersToLatLon(double& lat, double& lon, int datum, double originLat, double sp1, double sp2, double cm, double x,
                    double y)
{
    return Inverse(albers, datum, {originLat, sp1, sp2, cm}, x, y, lat, lon);
}

bool LatLonToVanDerGrinten(double& x, double& y, int datum, double cm, double lat, double lon)
{
    return Forward(vanDerGrinten, datum, {cm}, lat, lon, x, y);
}

bool VanDerGrintenToLatLon(double& lat, double& lon, int datum, double cm, double x, double y)
{
    return Inverse(vanDerGrinten, datum, {cm}, x, y, lat, lon);
}

bool LatLonToVnsp(double& x, double& y, int datum, double height, double centreLat, double centreLon, double lat,
                  double lon)
{
    return Forward(nearSidePerspective, datum, {height, centreLat, centreLon}, lat, lon, x, y);
}

bool VnspToLatLon(double& lat, double& lon, int datum, double height, double centreLat, double centreLon, double x,
                  double y)
{
    return Inverse(nearSidePerspective, datum, {height, centreLat, centreLon}, x, y, lat, lon);
}

bool LatLonToWagnerIV(double& x, double& y, int datum, double cm, double lat, double lon)
{
    return Forward(wagnerIV, datum, {cm}, lat, lon, x, y);
}

bool WagnerIVToLatLon(double& lat, double& lon, int datum, double cm, double x, double y)
{
    return Inverse(wagnerIV, datum, {cm}, x, y, lat, lon);
}

bool LatLonToRobinson(double& x, double& y, int datum, double cm, double lat, double lon)
{
    return Forward(robinson, datum, {cm}, lat, lon, x, y);
}

bool RobinsonToLatLon(double& lat, double& lon, int datum, double cm, double x, double y)
{
    return Inverse(robinson, datum, {cm}, x, y, lat, lon);
}

bool LatLonToSom(double& x, double& y, int datum, std::int32_t satellite, std::int32_t path, double lat, double lon)
{
    return Forward(spaceObliqueMercator, datum, {double(satellite), double(path)}, lat, lon, x, y);
}

bool SomToLatLon(double& lat, double& lon, int datum, std::int32_t satellite, std::int32_t path, double x, double y)
{
    return Inverse(spaceObliqueMercator, datum, {double(satellite), double(path)}, x, y, lat, lon);
}

}  // namespace geodesy
