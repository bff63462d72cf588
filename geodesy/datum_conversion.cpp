// Three-parameter datum shift through WGS 84 on earth-centred coordinates of the surface
// point, and the arc-second shift of the user datum.
#include "geodesy/datum_conversion.h"

#include <cmath>

#include "core/globals.h"
#include "geodesy/datums.h"

namespace geodesy {

namespace {

constexpr double DegToRad = 3.141592653589793 / 180.0;
constexpr double RadToDeg = 180.0 / 3.141592653589793;
constexpr double PolarCutDegrees = 85.0;

bool InTable(int datum) { return datum >= 0 && datum <= MaxDatumIndex; }

// A datum on an ellipsoid with WGS 84's semi-major axis and no shift is taken as WGS 84.
bool IdenticalToWgs84(int datum) {
    const TDatumRec& row = DatumTable[datum];
    return DatumEllipsoid(datum).SemiMajorAxis == 6378137.0 && row.DX == 0 && row.DY == 0 &&
           row.DZ == 0;
}

// Leaves lat/lon unchanged for the cases every conversion skips (source == target aside).
bool Unconvertible(int source, int target, double lat, double lon) {
    return (lat == 0.0 && lon == 0.0) || source == NoDatum || target == NoDatum || !InTable(source) ||
           !InTable(target);
}

}  // namespace

void ShiftDatumGeocentric(bool toWgs84, double& lat, double& lon, int datum) {
    if (datum == Wgs84DatumIndex || !InTable(datum)) return;
    const TDatumRec& row = DatumTable[datum];
    ShiftGeocentric(toWgs84, lat, lon, DatumEllipsoid(datum), row.DX, row.DY, row.DZ);
}

void ShiftGeocentric(bool toWgs84, double& lat, double& lon, const TEllipsoidRec& own, double shiftX,
                     double shiftY, double shiftZ) {
    const TEllipsoidRec& wgs84 = EllipsoidTable[Wgs84EllipsoidIndex];
    const TEllipsoidRec& from = toWgs84 ? own : wgs84;
    const TEllipsoidRec& to = toWgs84 ? wgs84 : own;
    const double sign = toWgs84 ? -1.0 : 1.0;
    const double dx = sign * shiftX, dy = sign * shiftY, dz = sign * shiftZ;

    const double a = from.SemiMajorAxis;
    const double ff = 1.0 / from.InverseFlattening;
    const double b = (1.0 - ff) * a;
    const double e2From = 2.0 * ff - ff * ff;
    const double ft = 1.0 / to.InverseFlattening;
    const double e2To = 2.0 * ft - ft * ft;

    // Surface point from the geocentric latitude psi, tan psi = (1 - e2) tan phi, taken as
    // sine and cosine straight from phi's (exact at the poles, no further trigonometry).
    const double phi = lat * DegToRad;
    const double u = (1.0 - e2From) * std::sin(phi), v = std::cos(phi);
    const double norm = std::sqrt(u * u + v * v);
    const double sinPsi = u / norm, cosPsi = v / norm;
    const double scale = a * b / std::sqrt(a * a * sinPsi * sinPsi + b * b * cosPsi * cosPsi);
    const double p = scale * cosPsi;  // distance from the polar axis
    const double z = scale * sinPsi;

    // The shifted point in a frame turned to the input meridian: xr along it, yr east.
    // Its longitude is the input's plus a small angle, its latitude taken as if it lay on
    // the target surface (no height, no iteration).
    const double lambda = lon * DegToRad;
    const double sinLambda = std::sin(lambda), cosLambda = std::cos(lambda);
    const double xr = p - (dx * cosLambda + dy * sinLambda);
    const double yr = dx * sinLambda - dy * cosLambda;
    const double zs = z - dz;
    lat = std::atan(zs / ((1.0 - e2To) * std::sqrt(xr * xr + yr * yr))) * RadToDeg;
    double shifted;
    if (xr > 0.0) {
        shifted = lon + std::atan(yr / xr) * RadToDeg;
    } else {
        // Only a point within a shift's length of the axis gets here.
        const double xs = p * cosLambda - dx, ys = p * sinLambda - dy;
        if (xs == 0.0) return;
        shifted = std::atan2(ys, xs) * RadToDeg;
    }
    if (shifted > 180.0 || shifted < -180.0) shifted = std::remainder(shifted, 360.0);
    if (std::isfinite(shifted)) lon = shifted;
}

void ConvertDatum(int source, int target, double& lat, double& lon) {
    if (source == target || Unconvertible(source, target, lat, lon)) return;
    // The polar cut stays; every longitude converts, the antimeridian included.
    if (lat > PolarCutDegrees || lat < -PolarCutDegrees) return;
    if (source == UserDatumIndex) {
        lat += core::TheMapSession().AutoShiftLatSeconds / 3600.0;
        lon += core::TheMapSession().AutoShiftLonSeconds / 3600.0;
    } else if (!IdenticalToWgs84(source)) {
        ShiftDatumGeocentric(true, lat, lon, source);
    }
    if (target == UserDatumIndex) {
        lat -= core::TheMapSession().AutoShiftLatSeconds / 3600.0;
        lon -= core::TheMapSession().AutoShiftLonSeconds / 3600.0;
    } else if (!IdenticalToWgs84(target)) {
        ShiftDatumGeocentric(false, lat, lon, target);
    }
}

void ConvertDatumWithShift(int source, int target, double& lat, double sourceLatSeconds,
                           double sourceLonSeconds, double targetLatSeconds,
                           double targetLonSeconds, double& lon) {
    if (Unconvertible(source, target, lat, lon)) return;
    // The user datum on both sides still moves when its shift changed (two charts whose
    // datum text names no table entry, each with a shift of its own).
    const bool shiftChanged = sourceLatSeconds != targetLatSeconds || sourceLonSeconds != targetLonSeconds;
    if (source == target && !(source == UserDatumIndex && shiftChanged)) return;
    if (source == UserDatumIndex) {
        lat += sourceLatSeconds / 3600.0;
        lon += sourceLonSeconds / 3600.0;
    } else {
        ShiftDatumGeocentric(true, lat, lon, source);
    }
    if (target == UserDatumIndex) {
        lat -= targetLatSeconds / 3600.0;
        lon -= targetLonSeconds / 3600.0;
    } else {
        ShiftDatumGeocentric(false, lat, lon, target);
    }
}

}  // namespace geodesy
