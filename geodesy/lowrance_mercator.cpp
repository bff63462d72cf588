// Lowrance Mercator metres and epoch seconds.
#include "geodesy/lowrance_mercator.h"

#include <algorithm>
#include <cmath>

namespace geodesy {

namespace {

// Converts degrees to whole metres and day numbers to whole seconds, and back, with no shared
// state. Two sets of Mercator formulas share one radius but differ in their constants, which
// shifts an easting at 180 degrees by about 0.6 m, so a value is best inverted by the set that
// produced it. Rounded results pass through one saturating helper.
constexpr double UsrDegToRad = 0.017453292;
constexpr double UsrPi = 3.141592654;
constexpr double SecondsPerDay = 86400.0;

std::int32_t RoundToInt32(double v)
{
    // Clamping comes before the cast because converting an out-of-range double to int32 is
    // undefined; NaN would pass through, so the Mercator callers reject it first.
    v = std::clamp(std::round(v), -2147483648.0, 2147483647.0);
    return static_cast<std::int32_t>(v);
}

}  // namespace

std::int32_t LatitudeToMercatorNorthing(double latitude)
{
    if (!std::isfinite(latitude)) return 0;
    // At -90 the tangent would reach about zero and its logarithm would diverge.
    latitude = std::clamp(latitude, -89.9999, 89.9999);
    return RoundToInt32(std::log(std::tan((latitude * UsrDegToRad + UsrPi * 0.5) * 0.5)) * LowranceEarthRadius);
}

std::int32_t LongitudeToMercatorEasting(double longitude)
{
    if (!std::isfinite(longitude)) return 0;
    return RoundToInt32(longitude * LowranceEarthRadius * UsrDegToRad);
}

double MercatorNorthingToLatitude(std::int32_t northing)
{
    return (2.0 * std::atan(std::exp(northing / LowranceEarthRadius)) - UsrPi * 0.5) / UsrDegToRad;
}

double MercatorEastingToLongitude(std::int32_t easting)
{
    return easting / (UsrDegToRad * LowranceEarthRadius);
}

std::int32_t DateTimeToLowranceTime(double date, double now)
{
    const double seconds = (date - LowranceEpochDay) * SecondsPerDay;
    // The limit is tested in seconds, about 68 years either side of the epoch; day 33605.5 passes
    // and gives 129600.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 2147483647.0) date = now;
    return RoundToInt32((date - LowranceEpochDay) * SecondsPerDay);
}

double LowranceTimeToDateTime(std::int32_t seconds) { return seconds / SecondsPerDay + LowranceEpochDay; }

}  // namespace geodesy

namespace geodesy {

namespace {
constexpr double Pi = 3.14159265358979323846;
constexpr double LowranceMercatorDegToRad = Pi / 180.0;
constexpr double LowestReceiverLatitude = -89.9;
}  // namespace

std::int32_t LatToLowranceMercator(double latitude)
{
    if (!std::isfinite(latitude) || latitude >= 89.9) return 0;
    latitude = std::max(latitude, LowestReceiverLatitude);
    // A plain cast suffices: within these limits the northing stays below about 44.8 million
    // metres.
    return static_cast<std::int32_t>(std::trunc(LowranceMercatorNorthing(latitude)));
}

std::int32_t LonToLowranceMercator(double longitude)
{
    if (!std::isfinite(longitude)) return 0;
    // nearbyint settles halves first, to even in the default rounding mode, leaving the helper
    // only the clamping.
    return RoundToInt32(std::nearbyint(LowranceMercatorEasting(longitude)));
}

double LowranceMercatorNorthing(double latitude)
{
    return LowranceEarthRadius * std::log(std::tan(Pi / 4.0 + latitude * LowranceMercatorDegToRad / 2.0));
}

double LowranceMercatorEasting(double longitude) { return LowranceEarthRadius * longitude * LowranceMercatorDegToRad; }

double LowranceMercatorToLat(double northing)
{
    return (2.0 * std::atan(std::exp(northing / LowranceEarthRadius)) - Pi / 2.0) / LowranceMercatorDegToRad;
}

double LowranceMercatorToLon(double easting) { return easting / LowranceEarthRadius / LowranceMercatorDegToRad; }

// 12.3456789 scales to 1234567.89, rounds to 1234568 and returns 12.34568.
double RoundToFiveDecimals(double degrees) { return std::nearbyint(degrees * 100000.0) / 100000.0; }

}  // namespace geodesy
