// Positions and times of the Lowrance receivers and their exchange files: whole metres of a
// spherical Mercator projection on the WGS 84 polar radius, and whole seconds since
// 1 January 1992 00:00.
#pragma once

#include <cstdint>

namespace geodesy {

inline constexpr double LowranceEarthRadius = 6356752.3142;  // metres, the WGS 84 polar radius
inline constexpr double LowranceEpochDay = 33604.0;          // 1992-01-01 00:00 as a day number

// The USR file's forms, with the constants 0.017453292 and 3.141592654 that the files
// were written with (not full-precision pi): 45 degrees gives northing 5602673, 1 degree
// easting 110946. Rounded to the nearest metre; latitudes of +-90 or beyond give the
// northing of +-89.9999 so that the result stays a finite int32.
std::int32_t LatitudeToMercatorNorthing(double latitude);
std::int32_t LongitudeToMercatorEasting(double longitude);
double MercatorNorthingToLatitude(std::int32_t northing);
double MercatorEastingToLongitude(std::int32_t easting);

// Seconds since the epoch, rounded; `now` (a day number) is converted instead when the date
// lies outside what an int32 holds or is not a number.
std::int32_t DateTimeToLowranceTime(double date, double now);
double LowranceTimeToDateTime(std::int32_t seconds);

}  // namespace geodesy

namespace geodesy {

// The receiver protocol's forms, in full precision: the northing is truncated toward zero
// (0 for latitudes of 89.9 or more; -89.9 and below convert as -89.9, where the formula
// still has a value), the easting rounded to the nearest metre.
std::int32_t LatToLowranceMercator(double latitude);
std::int32_t LonToLowranceMercator(double longitude);
// The unrounded metres, for geometry on the projection (no value at the poles).
double LowranceMercatorNorthing(double latitude);
double LowranceMercatorEasting(double longitude);
// The inverses, exact to floating-point rounding.
double LowranceMercatorToLat(double northing);
double LowranceMercatorToLon(double easting);
// Degrees rounded to 5 decimals (halves to even), as positions read from a receiver are.
double RoundToFiveDecimals(double degrees);

}  // namespace geodesy
