// Small shared routines: unit, speed and time conversions, grid-interval readers, month
// abbreviations, the line through two points, the text scrambler, and rounding.
#pragma once

#include <string>

namespace core {

// Whether a unit text (a setting, a list's choice) names the unit: by its built-in name
// or by the language's text for it, whole or cut as a setting keeps it (IsKeptKeyword). The
// settings file keeps the text the lists showed, so every form is met.
bool IsUnit(const std::string& text, const char* name);
// Unit names are the resource texts "Meters", "Kilometers", "Miles", "Feet", "Yards",
// "Nautical Miles", "KPH", "MPH", "Knots" (or the language's texts for them, IsUnit);
// others pass the value through.
double UnitToMeters(const std::string& unit, double value);
// The built-in name of the distance unit ("Meters" .. "Nautical Miles") that a text names in
// either form, for a file read under any language; any other text unchanged.
std::string DistanceUnitKeyword(const std::string& unit);
double MetersToUnit(const std::string& unit, double meters);
double KphToSpeedUnit(const std::string& speedUnit, double kph);
// Whether bearings are shown true rather than magnetic: the bearing unit setting names
// "True", or is empty (its default).
bool TrueBearings();

// Date-times in days, by the one offset taken at start (TimeZoneOffset): a time shown and
// edited while the clock changes to summer time converts back to the stored one, and the
// lists, which show stored times by the same offset, agree with what is edited.
double LocalTimeToUtc(double localTime);
double UtcToLocalTime(double utc);
// The current time in that local time (UTC now by the offset taken at start): a "now" that
// names or stamps data agrees with the stored times beside it and converts back to UTC now,
// where the clock's own local time is an hour off once it changed to summer time.
double LocalTimeNow();

// Grid interval texts ("10 Min", "1 KM", "No Grid"): degrees or metres; with adjust set
// and a zoom other than 100 the value is scaled by 100 / zoom and raised to the next
// entry of the interval table (unchanged when no entry is large enough).
double ParseLatLonGridInterval(const std::string& text, bool adjust);
double ParseLatLonLabelInterval(const std::string& text, bool adjust);
double ParseGridInterval(const std::string& text, bool adjust);
double ParseGridLabelInterval(const std::string& text, bool adjust);

// "JAN".."DEC" (exact, upper case) to 1..12; 1 for anything else.
int MonthNumber(const std::string& month);
// Slope and intercept; a vertical line gives slope 777777 and intercept 0.
void LineThroughPoints(double& slope, double& intercept, double x1, double y1, double x2, double y2);
// Nearest integer, halves to the even neighbour (as the run-time library's Round).
// Both conversions saturate at the int range and give 0 for NaN: a number read from a
// file or typed, however large, becomes a count, a distance or a pixel without overflow.
int RoundHalfEven(double value);
// The value truncated toward zero.
int TruncToInt(double value);
// The default map cursor number.
inline int DefaultMapCursor() { return 0; }

}  // namespace core
