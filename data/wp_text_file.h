// The "WP+" text files of waypoints and track points: comma-separated lines "WP,..."
// and "TP,..." with positions in WGS 84 as decimal degrees, degrees and minutes,
// degrees, minutes and seconds, or UTM, and the commands that read them into the
// waypoint table and track 1 and write them out.
#pragma once

#include <string>

namespace data {

struct WayPoints;
struct TTrackPointRec;

inline constexpr const char* kWpTextHeader = "Datum,WGS84,WGS84,0,0,0,0,0";

// "ddd.mmMMM" (minutes: two digits, then their decimals) and "ddd.mmssSSS" to degrees;
// a minus sign in the degrees makes the value negative.
double ParseDegMinText(const std::string& text);
double ParseDegMinSecText(const std::string& text);

// One waypoint line as read (position in WGS 84; -1 display: the slot's default).
struct WpTextWaypoint {
    std::string Name;  // empty: the reader invents one
    double Lat = 0, Lon = 0;
    double Date = 0;
    std::string Comment;
    int Symbol = 0;
    int Display = -1;
};
// False for a line that is not a waypoint record. now: for invalid dates and times.
bool ParseWpTextWaypoint(const std::string& line, double now, WpTextWaypoint& w);

struct WpTextTrackPoint {
    double Lat = 0, Lon = 0;
    double Date = 0;
    int NewSegment = 0;
};
bool ParseWpTextTrackPoint(const std::string& line, double now, WpTextTrackPoint& p);

// The lines as written (the position already in WGS 84).
std::string FormatWpTextWaypoint(const WayPoints& w, double lat, double lon);
std::string FormatWpTextTrackPoint(const TTrackPointRec& p, double lat, double lon, bool first);

// The menu commands of "Text File Support".
void ImportWaypointTextFile();
void WriteWaypointTextFile(bool ask);
void ImportTrackTextFile();
void WriteTrackTextFile(bool ask);

}  // namespace data
