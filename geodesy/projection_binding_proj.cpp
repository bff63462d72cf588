// The projections computed by PROJ (Sinusoidal, Mercator inverse, Polyconic inverse, Bonne),
// and the Mercator forward in closed form.
// PROJ works here with central meridian 0 and longitude reduction off: each row
// removes the central meridian itself and never wraps the longitude difference.
#include <proj.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "geodesy/datums.h"
#include "core/string_helpers.h"
#include "core/unknown_values.h"
#include "geodesy/projection_binding.h"
#include "geodesy/projection_binding_proj.h"

namespace geodesy {
namespace {

using detail::ProjKind;

constexpr double kProjectionBindingProjDegToRad = std::numbers::pi / 180.0;
constexpr double kProjectionBindingProjRadToDeg = 180.0 / std::numbers::pi;
constexpr double kPoleTolerance = 1e-10;  // radians

bool ProjectionBindingProjIsUnset(double v) { return v == core::ParamUnset; }

// Transformation objects made once per (kind, ellipsoid, parameter) and kept for
// the life of the program; a silent context of our own keeps PROJ from logging.
class ProjCache {
public:
    ProjCache() : ctx_(proj_context_create()) { proj_log_level(ctx_, PJ_LOG_NONE); }
    ~ProjCache()
    {
        for (auto& e : entries_) proj_destroy(e.pj);
        proj_context_destroy(ctx_);
    }
    ProjCache(const ProjCache&) = delete;
    ProjCache& operator=(const ProjCache&) = delete;

    // nullptr when PROJ refuses the parameters.
    PJ* Get(ProjKind kind, double a, double e2, double param)
    {
        for (auto& e : entries_)
            if (e.kind == kind && e.a == a && e.e2 == e2 && e.param == param) return e.pj;
        const char* base = "";
        switch (kind) {
            case ProjKind::Sinusoidal:
                base = "+proj=sinu";
                break;
            case ProjKind::Mercator:
                base = "+proj=merc +k_0=1";
                break;
            case ProjKind::Polyconic:
                base = "+proj=poly +lat_0=0";
                break;
            case ProjKind::Bonne:
                base = "+proj=bonne";
                break;
        }
        // PROJ reads its numbers with a point only: a comma would end the value unnoticed.
        std::string def = base;
        if (kind == ProjKind::Bonne) def += " +lat_1=" + core::PointGeneral(param, 17);
        def += " +a=" + core::PointGeneral(a, 17) + " +es=" + core::PointGeneral(e2, 17);
        def += " +lon_0=0 +x_0=0 +y_0=0 +over";
        PJ* pj = proj_create(ctx_, def.c_str());
        // A refused definition is remembered too, so it is not tried again on every call.
        entries_.push_back({kind, a, e2, param, pj});
        return pj;
    }

private:
    struct Entry {
        ProjKind kind;
        double a, e2, param;
        PJ* pj;
    };
    PJ_CONTEXT* ctx_;
    std::vector<Entry> entries_;
};

ProjCache& Cache()
{
    // No reset: projection objects: a cache
    static ProjCache cache;
    return cache;
}

// Metres an inverse takes: far beyond any projected earth, and never NaN.
bool PlaneInRange(double x, double y, double a)
{
    constexpr double kMaxRadii = 1000.0;
    return std::fabs(x) <= kMaxRadii * a && std::fabs(y) <= kMaxRadii * a;
}

// Radians in, metres out (or the reverse); false when PROJ reports an error or an inverse
// gives a latitude beyond the pole.
bool Transform(PJ* pj, PJ_DIRECTION dir, double in1, double in2, double& out1, double& out2)
{
    if (!pj) return false;
    PJ_COORD c = proj_coord(in1, in2, 0, 0);
    proj_errno_reset(pj);
    PJ_COORD r = proj_trans(pj, dir, c);
    if (proj_errno(pj) != 0 || !std::isfinite(r.v[0]) || !std::isfinite(r.v[1]) || r.v[0] == HUGE_VAL ||
        (dir == PJ_INV && std::fabs(r.v[1]) > std::numbers::pi / 2)) {
        proj_errno_reset(pj);
        return false;
    }
    out1 = r.v[0];
    out2 = r.v[1];
    return true;
}

// A failed inverse gives latitude 0 on the central meridian.
bool InverseWithMeridian(ProjKind kind, double param, int datum, double cm, double x, double y, double& lat,
                         double& lon)
{
    double a, b, e2;
    GetDatumEllipsoid(datum, a, b, e2);
    PJ* pj = Cache().Get(kind, a, e2, param);
    double lam = 0, phi = 0;
    if (!PlaneInRange(x, y, a) || !Transform(pj, PJ_INV, x, y, lam, phi)) {
        lat = 0;
        lon = cm;
        return false;
    }
    lat = phi * kProjectionBindingProjRadToDeg;
    lon = cm + lam * kProjectionBindingProjRadToDeg;
    return true;
}

// The central meridian and PROJ's own parameter (Bonne's standard parallel, else 0) of a
// call, the parameters in the order the projection names them: central meridian, or for
// Bonne standard parallel and central meridian. Bonne on the equator is computed as the
// Sinusoidal it is. False when one of them is unset.
bool MeridianInputs(ProjKind& kind, const ProjectionArgs& args, double& cm, double& param)
{
    const bool bonne = kind == ProjKind::Bonne;
    param = bonne ? args[0] : 0;
    cm = bonne ? args[1] : args[0];
    if (ProjectionBindingProjIsUnset(param) || ProjectionBindingProjIsUnset(cm)) return false;
    if (bonne && std::fabs(param * kProjectionBindingProjDegToRad) < kPoleTolerance)
        kind = ProjKind::Sinusoidal, param = 0;
    return true;
}

}  // namespace

namespace detail {

template <ProjKind Kind>
bool ProjMeridianForward(int datum, const ProjectionArgs& args, double lat, double lon, double& x, double& y)
{
    ProjKind kind = Kind;
    double cm, param, a, b, e2;
    if (MeridianInputs(kind, args, cm, param)) {
        GetDatumEllipsoid(datum, a, b, e2);
        PJ* pj = Cache().Get(kind, a, e2, param);
        if (PositionInProjectionRange(lat, lon) && Transform(pj, PJ_FWD, (lon - cm) * kProjectionBindingProjDegToRad,
                                                             lat * kProjectionBindingProjDegToRad, x, y))
            return true;
    }
    x = y = 0;
    return false;
}

template <ProjKind Kind>
bool ProjMeridianInverse(int datum, const ProjectionArgs& args, double x, double y, double& lat, double& lon)
{
    ProjKind kind = Kind;
    double cm, param;
    if (!MeridianInputs(kind, args, cm, param)) {
        lat = lon = 0;
        return false;
    }
#if PROJ_VERSION_MAJOR < 9 || (PROJ_VERSION_MAJOR == 9 && PROJ_VERSION_MINOR < 3)
    // Before 9.3 PROJ's Bonne inverse fails for a southern standard parallel; the projection
    // is symmetric about the equator, so the mirrored northern case gives the answer.
    if (kind == ProjKind::Bonne && param < 0) {
        const bool ok = InverseWithMeridian(kind, -param, datum, cm, x, -y, lat, lon);
        lat = -lat;
        return ok;
    }
#endif
    return InverseWithMeridian(kind, param, datum, cm, x, y, lat, lon);
}

template bool ProjMeridianForward<ProjKind::Sinusoidal>(int, const ProjectionArgs&, double, double, double&, double&);
template bool ProjMeridianInverse<ProjKind::Sinusoidal>(int, const ProjectionArgs&, double, double, double&, double&);
template bool ProjMeridianInverse<ProjKind::Polyconic>(int, const ProjectionArgs&, double, double, double&, double&);
template bool ProjMeridianForward<ProjKind::Bonne>(int, const ProjectionArgs&, double, double, double&, double&);
template bool ProjMeridianInverse<ProjKind::Bonne>(int, const ProjectionArgs&, double, double, double&, double&);

bool ProjMercatorForward(int datum, const ProjectionArgs&, double lat, double lon, double& x, double& y)
{
    // The map pixel of every drawn point comes through here: the ellipsoidal Mercator in
    // closed form, y = a (atanh(sin phi) - e atanh(e sin phi)) (the same isometric latitude
    // as PROJ's asinh(tan phi) form), without PROJ's per-call set-up.
    double a, e2;
    GetDatumEllipsoidAE(datum, a, e2);
    // No reset: the last ellipsoid's eccentricity: a cache
    static double lastE2 = 0, lastE = 0;
    if (e2 != lastE2) lastE2 = e2, lastE = std::sqrt(e2);
    const double phi = lat * kProjectionBindingProjDegToRad;
    if (!PositionInProjectionRange(lat, lon) || !(std::fabs(std::fabs(phi) - std::numbers::pi / 2) > kPoleTolerance) || std::fabs(phi) > std::numbers::pi / 2) {
        x = y = 0;
        return false;
    }
    const double s = std::sin(phi);
    x = a * lon * kProjectionBindingProjDegToRad;  // unreduced, however far the longitude runs
    y = a * (std::atanh(s) - lastE * std::atanh(lastE * s));
    if (!std::isfinite(x) || !std::isfinite(y)) {
        x = y = 0;
        return false;
    }
    return true;
}

bool ProjMercatorInverse(int datum, const ProjectionArgs&, double x, double y, double& lat, double& lon)
{
    double a, b, e2;
    GetDatumEllipsoid(datum, a, b, e2);
    double lam = 0, phi = 0;
    if (!PlaneInRange(x, y, a) || !Transform(Cache().Get(ProjKind::Mercator, a, e2, 0), PJ_INV, 0, y, lam, phi)) {
        lat = lon = 0;
        return false;
    }
    lat = phi * kProjectionBindingProjRadToDeg;
    lon = x / a * kProjectionBindingProjRadToDeg;
    return true;
}

}  // namespace detail
}  // namespace geodesy
