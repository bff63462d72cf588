// Three-parameter datum shift through WGS 84 on earth-centred coordinates of the surface
// point, and the arc-second shift of the user datum.
#include "geodesy/datum_conversion.h"

#include <cmath>

#include "app/core/globals.h"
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

// Leaves lat/lon unchanged for the cases every conversion skips.
bool Skipped(int source, int target, double lat, double lon) {
    return (lat == 0.0 && lon == 0.0) || source == NoDatum || target == NoDatum ||
           source == target || !InTable(source) || !InTable(target);
}

}  // namespace

void ShiftDatumGeocentric(bool toWgs84, double& lat, double& lon, int datum) {
    if (datum == Wgs84DatumIndex || !InTable(datum)) return;
    const TDatumRec& row = DatumTable[datum];
    const TEllipsoidRec& own = DatumEllipsoid(datum);
    const TEllipsoidRec& wgs84 = EllipsoidTable[Wgs84EllipsoidIndex];
    const TEllipsoidRec& from = toWgs84 ? own : wgs84;
    const TEllipsoidRec& to = toWgs84 ? wgs84 : own;
    const double sign = toWgs84 ? -1.0 : 1.0;
    const double dx = sign * row.DX, dy = sign * row.DY, dz = sign * row.DZ;

    const double a = from.SemiMajorAxis;
    const double ff = 1.0 / from.InverseFlattening;
    const double b = (1.0 - ff) * a;
    const double e2From = 2.0 * ff - ff * ff;
    const double ft = 1.0 / to.InverseFlattening;
    const double e2To = 2.0 * ft - ft * ft;

    // Surface point from the geocentric latitude; the sine/cosine form is exact at the poles.
    const double phi = lat * DegToRad;
    const double psi = std::atan2((1.0 - e2From) * std::sin(phi), std::cos(phi));
    const double sinPsi = std::sin(psi), cosPsi = std::cos(psi);
    const double scale = a * b / std::sqrt(a * a * sinPsi * sinPsi + b * b * cosPsi * cosPsi);
    const double p = scale * cosPsi;
    double x, y;
    if (lon == 90.0 || lon == -90.0) {
        x = 0.0;
        y = lon > 0 ? p : -p;
    } else {
        const double lambda = lon * DegToRad;
        x = p * std::cos(lambda);
        y = p * std::sin(lambda);
    }
    const double z = scale * sinPsi;

    const double xs = x - dx, ys = y - dy, zs = z - dz;
    // The shifted point is taken as lying on the target surface: no height, no iteration.
    lat = std::atan2(zs, (1.0 - e2To) * std::sqrt(xs * xs + ys * ys)) * RadToDeg;
    if (xs != 0.0) lon = std::atan2(ys, xs) * RadToDeg;
}

void ConvertDatum(int source, int target, double& lat, double& lon) {
    if (Skipped(source, target, lat, lon)) return;
    // The polar cut stays; every longitude converts, the antimeridian included.
    if (lat > PolarCutDegrees || lat < -PolarCutDegrees) return;
    if (source == UserDatumIndex) {
        lat += app::AutoShiftLatSeconds / 3600.0;
        lon += app::AutoShiftLonSeconds / 3600.0;
    } else if (!IdenticalToWgs84(source)) {
        ShiftDatumGeocentric(true, lat, lon, source);
    }
    if (target == UserDatumIndex) {
        lat -= app::AutoShiftLatSeconds / 3600.0;
        lon -= app::AutoShiftLonSeconds / 3600.0;
    } else if (!IdenticalToWgs84(target)) {
        ShiftDatumGeocentric(false, lat, lon, target);
    }
}

void ConvertDatumWithShift(int source, int target, double& lat, double sourceLatSeconds,
                           double sourceLonSeconds, double targetLatSeconds,
                           double targetLonSeconds, double& lon) {
    if (Skipped(source, target, lat, lon)) return;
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
