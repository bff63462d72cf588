// Distance and bearing formulas shared by every list, display and navigation computation,
// and the true/magnetic bearing conversions.
#include "geodesy/distance_bearing.h"

#include <algorithm>
#include <cmath>

#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "geodesy/datums.h"
#include "geodesy/magnetic_variation.h"

namespace geodesy {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.295779513082322;
constexpr double kKmPerNm = 1.852;
constexpr double kMilesPerKm = 0.621371192237334;

// After Prepare the phi fields hold geocentric latitudes, or plain geodetic ones when spherical
// distances are set; the lam fields are the longitudes, unchanged in both cases.
struct Radians {
    double phi1, lam1, phi2, lam2;
};

// The shared start: false when the positions coincide or are all zero.
bool Prepare(double lat1, double lon1, double lat2, double lon2, Radians& r)
{
    // The comparison is exact. It must come first because a bearing between equal points would
    // divide by the sine of a zero angle.
    if ((lat1 == 0 && lon1 == 0 && lat2 == 0 && lon2 == 0) || (lat1 == lat2 && lon1 == lon2)) return false;
    r = {lat1 * kDegToRad, lon1 * kDegToRad, lat2 * kDegToRad, lon2 * kDegToRad};
    if (!core::TheMapSession().SphericalDistances) {
        const double f = geodesy::EllipsoidFlattening(core::TheMapSession().SourceDatumIndex);
        // The tangent of the geocentric latitude is (1 - f)^2 times that of the geodetic one: with
        // f = 1/298.257, k is 0.99331 and latitude 45 becomes about 44.81.
        const double k = (1 - f) * (1 - f);
        r.phi1 = std::atan(k * std::tan(r.phi1));
        r.phi2 = std::atan(k * std::tan(r.phi2));
    }
    return true;
}

double CentralAngle(const Radians& r)
{
    const double s1 = std::sin((r.phi1 - r.phi2) / 2), s2 = std::sin((r.lam1 - r.lam2) / 2);
    const double a = s1 * s1 + std::cos(r.phi1) * std::cos(r.phi2) * s2 * s2;
    // Rounding can lift a slightly above 1 for nearly opposite points, and asin would then answer
    // NaN.
    return 2 * std::asin(std::sqrt(std::min(a, 1.0)));
}

// One nautical mile in a display unit.
double UnitsPerNm(const std::string& unit)
{
    if (core::IsUnit(unit, "Miles")) return kMilesPerKm * kKmPerNm;
    if (core::IsUnit(unit, "Nautical Miles")) return 1;
    return kKmPerNm;
}

// Nautical miles into the display unit.
double NmToDisplayUnit(double nm) { return nm * UnitsPerNm(core::TheSettings().DistanceUnit); }

double MercatorLatitudeDifference(const Radians& r)
{
    return std::log(std::tan(r.phi2 / 2 + kPi / 4) / std::tan(r.phi1 / 2 + kPi / 4));
}

double ReduceBearing(double b)
{
    // Each test moves the value by one turn only, enough for inputs from -360 up to but not
    // including 720. The second test also catches a tiny negative that rounds to exactly 360.
    if (b < 0) b += 360;
    if (b >= 360) b -= 360;
    return b;
}

}  // namespace

double FloatMod(double y, double x)
{
    // Unlike std::fmod, a negative y gives a positive result: -90 with x = 360 gives -90 + 360 *
    // (0 + 1) = 270.
    if (y >= 0) return y - x * std::trunc(y / x);
    return y + x * (std::trunc(-y / x) + 1);
}

double ConvertDisplayDistance(double distance, const std::string& from, const std::string& to)
{
    return distance / UnitsPerNm(from) * UnitsPerNm(to);
}

double DistanceInUnit(const std::string& unit, double lat1, double lon1, double lat2, double lon2)
{
    Radians r;
    if (!Prepare(lat1, lon1, lat2, lon2, r)) return 0;
    const double nm = CentralAngle(r) * 180 * 60 / kPi;
    // Only this exact text overrides the setting; with any other unit the result follows
    // DistanceUnit, not the argument.
    if (unit == "meters") return nm * 1000 * kKmPerNm;
    return NmToDisplayUnit(nm);
}

double BearingDegrees(double lat1, double lon1, double lat2, double lon2)
{
    Radians r;
    if (!Prepare(lat1, lon1, lat2, lon2, r)) return 0;
    const double c = CentralAngle(r);
    double d = (std::sin(r.phi2) - std::sin(r.phi1) * std::cos(c)) / (std::sin(c) * std::cos(r.phi1));
    // 0/0 arises when the angle between two very close points rounds to zero. The test precedes
    // the clamp, which would let NaN through.
    if (std::isnan(d)) return 0;
    d = std::clamp(d, -1.0, 1.0);
    // acos covers only 0 to 180 degrees, so a destination to the west is mirrored: from 0,0 to
    // 0,-90 d is 0, acos gives 90 and the result is 270.
    const double b = std::sin(r.lam1 - r.lam2) > 0 ? 2 * kPi - std::acos(d) : std::acos(d);
    return b * kRadToDeg;
}

double RhumbLineDistance(double lat1, double lon1, double lat2, double lon2)
{
    Radians r;
    if (!Prepare(lat1, lon1, lat2, lon2, r)) return 0;
    // One difference is measured eastward, the other westward. From 179 to -179 they are 2 and 358
    // degrees, and the smaller one is used.
    const double dLonA = FloatMod(r.lam2 - r.lam1, 2 * kPi);
    const double dLonB = FloatMod(r.lam1 - r.lam2, 2 * kPi);
    const double dPhi = MercatorLatitudeDifference(r);
    // Along a parallel the quotient becomes 0/0, so its limit, the cosine of the latitude,
    // replaces it below about 3.2e-8 radians, some 0.2 m.
    const double q = std::fabs(r.phi2 - r.phi1) < std::sqrt(1e-15) ? std::cos(r.phi1) : (r.phi2 - r.phi1) / dPhi;
    const double dLon = dLonA < dLonB ? dLonA : dLonB;
    const double d = std::sqrt(q * q * dLon * dLon + (r.phi2 - r.phi1) * (r.phi2 - r.phi1));
    return NmToDisplayUnit(d * 180 * 60 / kPi);
}

double RhumbLineBearing(double lat1, double lon1, double lat2, double lon2)
{
    Radians r;
    if (!Prepare(lat1, lon1, lat2, lon2, r)) return 0;
    const double dLonW = FloatMod(r.lam1 - r.lam2, 2 * kPi);
    const double dLonE = FloatMod(r.lam2 - r.lam1, 2 * kPi);
    const double dPhi = MercatorLatitudeDifference(r);
    // With east as the first argument and north as the second, atan2 counts clockwise from north.
    // A westward course is negative, due west -90, and FloatMod turns it into 270.
    const double b =
        dLonW < dLonE ? FloatMod(std::atan2(-dLonW, dPhi), 2 * kPi) : FloatMod(std::atan2(dLonE, dPhi), 2 * kPi);
    return b * kRadToDeg;
}

double MagneticVariationAt(double lat, double lon, double mapVariation)
{
    return mapVariation != geodesy::kNoMagneticVariation ? mapVariation : geodesy::GetMagneticVariation(lat, lon);
}

double TrueToMagneticBearing(double variation, double trueBearing, double lat, double lon, double mapVariation)
{
    if (std::fabs(variation) == geodesy::kNoMagneticVariation) variation = MagneticVariationAt(lat, lon, mapVariation);
    if (variation == geodesy::kNoMagneticVariation) return -geodesy::kNoMagneticVariation;
    // East variation is positive and is subtracted here, added in MagneticToTrueBearing: true 5
    // with variation 10 gives -5, reduced to 355.
    return ReduceBearing(trueBearing - variation);
}

double MagneticToTrueBearing(double magneticBearing, double lat, double lon, double mapVariation)
{
    const double variation = MagneticVariationAt(lat, lon, mapVariation);
    if (variation == geodesy::kNoMagneticVariation) return -geodesy::kNoMagneticVariation;
    return ReduceBearing(magneticBearing + variation);
}

}  // namespace geodesy
