// The table of projections, one row each: those computed by GCTP and the pass-through
// here, the PROJ-based ones from projection_binding_proj.cpp; and the ellipsoid lookup
// they share.
#include "geodesy/projection_binding.h"
#include "core/unknown_values.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "geodesy/datums.h"
#include "geodesy/projection_binding_proj.h"

extern "C" {
#include <gctp/proj.h>
}

namespace geodesy {
namespace {

constexpr double kProjectionBindingDegToRad = std::numbers::pi / 180.0;
constexpr double kProjectionBindingRadToDeg = 180.0 / std::numbers::pi;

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
    if (!PositionInProjectionRange(lat, lon) ||
        fn(lon * kProjectionBindingDegToRad, lat * kProjectionBindingDegToRad, &px, &py) != 0 || !std::isfinite(px) ||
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
    lat = plat * kProjectionBindingRadToDeg;
    lon = plon * kProjectionBindingRadToDeg;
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

constexpr double D = kProjectionBindingDegToRad;

// Parameters: standard parallels 1 and 2, central meridian, origin latitude.
// No reset: the set-up the projection routine last had, redone when its inputs change
GctpRow lambertConformalConic{
    [](const SetupInputs& s) { return lamccforint(s.a, s.b, s.p[0] * D, s.p[1] * D, s.p[2] * D, s.p[3] * D, 0, 0); },
    lamccfor,
    [](const SetupInputs& s) { return lamccinvint(s.a, s.b, s.p[0] * D, s.p[1] * D, s.p[2] * D, s.p[3] * D, 0, 0); },
    lamccinv, 3, {}};
// Centre latitude, centre longitude.
// No reset: the set-up the projection routine last had, redone when its inputs change
GctpRow lambertAzimuthal{[](const SetupInputs& s) { return lamazforint(s.a, s.p[1] * D, s.p[0] * D, 0, 0); }, lamazfor,
                         [](const SetupInputs& s) { return lamazinvint(s.a, s.p[1] * D, s.p[0] * D, 0, 0); }, lamazinv,
                         2, {}};
// Standard parallels 1 and 2, central meridian, origin latitude. GCTP's mode 0 is the
// one-parallel form: only the first standard parallel shapes the cone.
// No reset: the set-up the projection routine last had, redone when its inputs change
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
// No reset: the set-up the projection routine last had, redone when its inputs change
GctpRow polyconic{[](const SetupInputs& s) { return polyforint(s.a, s.b, s.p[0] * D, 0, 0, 0); }, polyfor, nullptr,
                  nullptr, 1, {}};
// Origin latitude, standard parallels 1 and 2, central meridian; an unset origin latitude
// is refused: it would otherwise be used as the angle 777 degrees.
// No reset: the set-up the projection routine last had, redone when its inputs change
GctpRow albers{
    [](const SetupInputs& s) { return alberforint(s.a, s.b, s.p[1] * D, s.p[2] * D, s.p[3] * D, s.p[0] * D, 0, 0); },
    alberfor,
    [](const SetupInputs& s) { return alberinvint(s.a, s.b, s.p[1] * D, s.p[2] * D, s.p[3] * D, s.p[0] * D, 0, 0); },
    alberinv, 4, {}};
// Central meridian.
// No reset: the set-up the projection routine last had, redone when its inputs change
GctpRow vanDerGrinten{[](const SetupInputs& s) { return vandgforint(s.a, s.p[0] * D, 0, 0); }, vandgfor,
                      [](const SetupInputs& s) { return vandginvint(s.a, s.p[0] * D, 0, 0); }, vandginv, 1, {}};
// Height (metres), centre latitude, centre longitude.
// No reset: the set-up the projection routine last had, redone when its inputs change
GctpRow nearSidePerspective{
    [](const SetupInputs& s) { return gvnspforint(s.a, s.p[0], s.p[2] * D, s.p[1] * D, 0, 0); }, gvnspfor,
    [](const SetupInputs& s) { return gvnspinvint(s.a, s.p[0], s.p[2] * D, s.p[1] * D, 0, 0); }, gvnspinv, 3, {}};
// Central meridian.
// No reset: the set-up the projection routine last had, redone when its inputs change
GctpRow wagnerIV{[](const SetupInputs& s) { return wivforint(s.a, s.p[0] * D, 0, 0); }, wivfor,
                 [](const SetupInputs& s) { return wivinvint(s.a, s.p[0] * D, 0, 0); }, wivinv, 1, {}};
// Central meridian.
// No reset: the set-up the projection routine last had, redone when its inputs change
GctpRow robinson{[](const SetupInputs& s) { return robforint(s.a, s.p[0] * D, 0, 0); }, robfor,
                 [](const SetupInputs& s) { return robinvint(s.a, s.p[0] * D, 0, 0); }, robinv, 1,
                 {kRobinsonHalfWidth, std::numbers::pi / 2}};
// The Landsat numbers are whole numbers of 32 bits (as the map settings hold them);
// anything else would not convert to GCTP's integers.
bool LandsatNumbersValid(const SetupInputs& s)
{
    for (const double v : {s.p[0], s.p[1]})
        if (!(v == std::trunc(v) && v >= std::numeric_limits<std::int32_t>::min() &&
              v <= std::numeric_limits<std::int32_t>::max()))
            return false;
    return true;
}
// Landsat satellite and path; every other orbit input is 0.
// No reset: the set-up the projection routine last had, redone when its inputs change
GctpRow spaceObliqueMercator{
    [](const SetupInputs& s) {
        if (!LandsatNumbersValid(s)) return -1L;
        return somforint(s.a, s.b, long(s.p[0]), long(s.p[1]), 0, 0, 0, 0, 0, 0, 0);
    },
    somfor,
    [](const SetupInputs& s) {
        if (!LandsatNumbersValid(s)) return -1L;
        return sominvint(s.a, s.b, long(s.p[0]), long(s.p[1]), 0, 0, 0, 0, 0, 0, 0);
    },
    sominv, 2, {}};

// The set-up inputs of a call; false when a required parameter is unset.
bool InputsOf(const GctpRow& row, int datum, const ProjectionArgs& params, SetupInputs& inputs)
{
    for (int i = 0; i < row.required; ++i)
        if (IsUnset(params[std::size_t(i)])) return false;
    double e2;
    GetDatumEllipsoid(datum, inputs.a, inputs.b, e2);
    inputs.p = params;
    return true;
}

template <GctpRow& row>
bool GctpRowForward(int datum, const ProjectionArgs& params, double lat, double lon, double& x, double& y)
{
    SetupInputs inputs;
    if (!InputsOf(row, datum, params, inputs) || !row.forwardSetup.Prepare(inputs, row.forwardInit)) return Fail(x, y);
    return GctpForward(row.forward, lat, lon, x, y);
}

template <GctpRow& row>
bool GctpRowInverse(int datum, const ProjectionArgs& params, double x, double y, double& lat, double& lon)
{
    SetupInputs inputs;
    if (!InputsOf(row, datum, params, inputs) || !row.inverseSetup.Prepare(inputs, row.inverseInit))
        return Fail(lat, lon);
    return GctpInverse(row.inverse, inputs.a, row.range, x, y, lat, lon);
}

bool PassThroughForward(int, const ProjectionArgs&, double lat, double lon, double& x, double& y)
{
    x = lon;
    y = lat;
    return true;
}

bool PassThroughInverse(int, const ProjectionArgs&, double x, double y, double& lat, double& lon)
{
    lat = y;
    lon = x;
    return true;
}

// One row per projection, in the order of the enumeration.
struct ProjectionRow {
    Projection projection;
    detail::ProjectionForwardFn forward;
    detail::ProjectionInverseFn inverse;
};

constexpr ProjectionRow projectionRows[] = {
    {Projection::LatLon, PassThroughForward, PassThroughInverse},
    {Projection::Mercator, detail::ProjMercatorForward, detail::ProjMercatorInverse},
    {Projection::LambertConformalConic, GctpRowForward<lambertConformalConic>,
     GctpRowInverse<lambertConformalConic>},
    {Projection::LambertAzimuthal, GctpRowForward<lambertAzimuthal>, GctpRowInverse<lambertAzimuthal>},
    {Projection::EquidistantConic, GctpRowForward<equidistantConic>, GctpRowInverse<equidistantConic>},
    {Projection::Sinusoidal, detail::ProjMeridianForward<detail::ProjKind::Sinusoidal>,
     detail::ProjMeridianInverse<detail::ProjKind::Sinusoidal>},
    {Projection::Polyconic, GctpRowForward<polyconic>, detail::ProjMeridianInverse<detail::ProjKind::Polyconic>},
    {Projection::Albers, GctpRowForward<albers>, GctpRowInverse<albers>},
    {Projection::VanDerGrinten, GctpRowForward<vanDerGrinten>, GctpRowInverse<vanDerGrinten>},
    {Projection::NearSidePerspective, GctpRowForward<nearSidePerspective>, GctpRowInverse<nearSidePerspective>},
    {Projection::WagnerIV, GctpRowForward<wagnerIV>, GctpRowInverse<wagnerIV>},
    {Projection::Bonne, detail::ProjMeridianForward<detail::ProjKind::Bonne>,
     detail::ProjMeridianInverse<detail::ProjKind::Bonne>},
    {Projection::Robinson, GctpRowForward<robinson>, GctpRowInverse<robinson>},
    {Projection::SpaceObliqueMercator, GctpRowForward<spaceObliqueMercator>, GctpRowInverse<spaceObliqueMercator>},
};

constexpr bool RowsInEnumerationOrder()
{
    for (std::size_t i = 0; i < std::size(projectionRows); ++i)
        if (projectionRows[i].projection != Projection(i)) return false;
    return std::size(projectionRows) == std::size_t(Projection::SpaceObliqueMercator) + 1;
}
static_assert(RowsInEnumerationOrder(), "a projection row is missing or out of place");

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

bool ProjectForward(Projection projection, int datum, const ProjectionArgs& args, double lat, double lon, double& x,
                    double& y)
{
    const auto index = std::size_t(projection);
    if (index >= std::size(projectionRows)) return Fail(x, y);
    return projectionRows[index].forward(datum, args, lat, lon, x, y);
}

bool ProjectInverse(Projection projection, int datum, const ProjectionArgs& args, double x, double y, double& lat,
                    double& lon)
{
    const auto index = std::size_t(projection);
    if (index >= std::size(projectionRows)) return Fail(lat, lon);
    return projectionRows[index].inverse(datum, args, x, y, lat, lon);
}

}  // namespace geodesy
