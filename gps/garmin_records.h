// Garmin packet records and the program's values: positions in semicircles, times in
// seconds since the end of 1989, altitudes in metres, the waypoint types D100 to D155,
// route header and link records, track point and header records, and the almanac and
// position-velocity-time layouts as far as the program reads them.
#pragma once

#include "core/unknown_values.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace gps {
inline constexpr double kFeetPerMetre = 3.2808398950131233596;

// round(degrees x 2^31 / 180), held to the 32-bit range.
std::int32_t DegreesToSemicircles(double degrees);
double SemicirclesToDegrees(std::int32_t semicircles);  // 1 semicircle ~ 8.38e-8 degrees
// Seconds since 31 Dec 1989 00:00 to a day number; 0 and 0xFFFFFFFF give 0 (no date).
double GarminTimeToDateTime(std::uint32_t seconds);
// A day number to seconds since 31 Dec 1989; 0 or a time outside 32 bits gives 0.
std::uint32_t DateTimeToGarminTime(double dayNumber);
// -777 for the receiver's "unknown" (1.0e25, 9.9e24) and values outside -10000..100000 m.
float GarminAltitudeToFeet(float metres);
float GarminShortAltitudeToFeet(std::int16_t metres);

// The settings the record layouts read.
struct GarminRecordSettings {
    int NameLength = 6;         // [GPS] "Waypoint Name Length"
    bool Cs2 = false;           // the receiver model's character set is "cs2"
    std::string SymbolSet;      // the configured symbol set
    double Now = 0;             // the moment of reception, and the date of a blank comment
};
GarminRecordSettings CurrentGarminRecordSettings();

// The program's side of a waypoint record.
struct GarminWaypointValues {
    std::string Name;
    std::string Comment;
    double Lat = 0, Lon = 0;
    float Altitude = core::NoAltitude;  // feet
    int Symbol = -1;                     // in the program's symbol set; -1 none
    int Display = -1;                    // 0 name, 1 none, 2 comment; -1 none
    double Date = 0;
    int Number = 0;  // upload: invents a name for a blank one
};

// ---- field routines
std::string ReadGarminText(std::string_view field, std::size_t width);  // up to the first zero, trimmed
std::string GarminNthString(std::string_view area, int n, std::size_t maximum);
std::string GarminVarString(const std::string& text, std::size_t maximum);
std::string PutGarminIdent(const std::string& name);
std::string PutGarminComment(const std::string& comment, double date);
std::string GarminWaypointIdent(const std::string& name, int number, bool cs2);
std::string GarminRouteIdent(const std::string& name, int routeNumber, bool cs2);

// The data of a waypoint record of the given type; false after "GPS is not supported
// for Waypoint ..." for an unknown type. A record shorter than its type's layout gives
// false without a message.
bool GarminDecodeWaypoint(const std::string& type, std::string_view data, const GarminRecordSettings& settings,
                          GarminWaypointValues& values);
bool GarminEncodeWaypoint(const std::string& type, const GarminWaypointValues& values,
                          const GarminRecordSettings& settings, std::string& data);

// ---- route records
bool GarminEncodeRouteHeader(const std::string& type, int routeNumber, const std::string& name, bool cs2,
                             std::string& data);
// number -1 for D202 (no number); false for an unknown type or a short record.
bool GarminDecodeRouteHeader(const std::string& type, std::string_view data, int& number, std::string& name);
std::string GarminRouteLinkD210();

// ---- track records
struct GarminTrackPointValues {
    double Lat = 0, Lon = 0;
    double Date = 0;
    float Altitude = core::NoAltitude;  // feet
    int NewSegment = 0;
};
bool GarminEncodeTrackPoint(const std::string& type, const GarminTrackPointValues& point, std::string& data);
bool GarminDecodeTrackPoint(const std::string& type, std::string_view data, GarminTrackPointValues& point);
std::string GarminEncodeTrackHeader(const std::string& name);
// False when the record is shorter than its layout (the name without its end).
bool GarminDecodeTrackHeader(std::string_view data, std::string& name);

// ---- almanac (packet 31) and position-velocity-time D800 (packet 51)
struct GarminAlmanac {
    int Week = 0;
    // Time of applicability, af0, af1, eccentricity, sqrt(A), mean anomaly, argument of
    // perigee, right ascension, rate of right ascension, inclination.
    float Values[10] = {};
};
inline constexpr std::size_t kGarminAlmanacSize = 42;
bool GarminDecodeAlmanac(std::string_view data, GarminAlmanac& almanac);

struct GarminPvt {
    float AltitudeAboveEllipsoid = 0;
    int FixType = 0;
    double LatRadians = 0, LonRadians = 0;
    float East = 0, North = 0, Up = 0;
    float MslHeight = 0;  // height of mean sea level above the ellipsoid
};
inline constexpr std::size_t kGarminPvtSize = 64;
bool GarminDecodePvt(std::string_view data, GarminPvt& pvt);

}  // namespace gps
