// Small shared routines: the questions offering to save unsaved data, unit, speed and
// time conversions, grid-interval readers, month abbreviations, the line through two
// points, the map's north angle and the text scrambler.
#pragma once

#include <functional>
#include <string>

namespace app {

// Save prompts: each asks (warning box, Yes/No) only when its data has unsaved changes.
void ConfirmSaveMapFile();
void ConfirmReplaceTrack(int track);
void ConfirmSavePointFile();
void ConfirmSaveWaypointFile();
void ConfirmSaveEventFile();
void ConfirmSaveRouteFile();
// Writer of point set files (set number, file name; empty = ask), installed by the point store.
void SetWritePointFileHook(std::function<void(int set, const std::string& fileName)> hook);

// Unit names are the resource texts "Meters", "Kilometers", "Miles", "Feet", "Yards",
// "Nautical Miles", "KPH", "MPH", "Knots", compared exactly; others pass the value through.
double UnitToMeters(const std::string& unit, double value);
double MetersToUnit(const std::string& unit, double meters);
double FeetToMetersIfMetric(const std::string& altitudeUnit, double feet);
double KphToSpeedUnit(const std::string& speedUnit, double kph);

// Date-times in days; the UTC offset is the clock's at the moment of the call.
double LocalTimeToUtc(double localTime);
double UtcToLocalTime(double utc);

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
void LineThroughPoints(double& slope, double& intercept, double x1, double y1, double x2,
                       double y2);
// Direction of "map up" at an image pixel, degrees true in (-180, 180].
double MapNorthAngle(int x, int y);
// XOR with a fixed 8-byte table; applying it twice gives the text back.
std::string ScrambleText(const std::string& text);
// The default map cursor number.
inline int DefaultMapCursor() { return 0; }

}  // namespace app
