// PCX5 waypoint (".wpt") and track (".trk") files: fixed-column text lines led by a
// record letter, positions in the receiver's datum as latitude/longitude or UTM.
#pragma once

#include "core/unknown_values.h"
#include "data/position_check.h"
#include "data/track_load.h"

#include <string>
#include <string_view>
#include <vector>

namespace data {

struct Pcx5Waypoint {
    std::string Name;  // the six name columns, trailing blanks dropped
    double Lat = 0.0, Lon = 0.0;  // receiver datum
    double Date = 0.0;
    float Altitude = core::NoAltitude;  // feet
    std::string Description;
};

struct Pcx5Parse {
    std::vector<Pcx5Waypoint> Waypoints;  // W lines, at most the waypoint table's size
    std::vector<ParsedTrackPoint> Points;  // T lines; the first after any other line starts a segment
    bool NoPositionFormat = false;  // a W or T line came before a "U LAT" or "U UTM" line
    bool TableFull = false;         // W lines beyond the waypoint table were left unread
    OffEarthLines OffEarth;         // W or T lines skipped for their position
};

// Degrees of a coordinate item: an optional leading N, S, E, W, "+" or "-" (S, W and "-"
// negative), then decimal degrees, DDMM.mmm or DDMMSS.s by where the point stands.
double ParsePcx5Coordinate(const std::string& item);

// Reads W lines (waypoints) or T lines (track points); UTM positions are converted on
// `gpsDatum`. Reading stops at the first W or T line without a known position format.
Pcx5Parse ParsePcx5File(std::string_view bytes, bool track, int gpsDatum, double now);

// The nine header lines both files start with.
std::string Pcx5Header();
inline constexpr const char* Pcx5WaypointColumns =
    "H  IDNT   LATITUDE      LONGITUDE      DATE      TIME     ALT   DESCRIPTION                              "
    "PROXIMITY     SYMBOL ;waypts";
inline constexpr const char* Pcx5TrackColumns = "H  LATITUDE      LONGITUDE      DATE      TIME     ALT";
// One W line (position already in the receiver's datum) and one T line.
std::string FormatPcx5WaypointLine(const std::string& name, double lat, double lon, double date, float altitudeFeet,
                                   const std::string& description, int symbol);
std::string FormatPcx5TrackLine(double lat, double lon, double date, float altitudeFeet);

// The menu commands: waypoints replace the table, the track replaces track 1.
bool ReadPcx5WaypointFile();
bool ReadPcx5TrackFile();
bool WritePcx5WaypointFile();
bool WritePcx5TrackFile();

}  // namespace data
