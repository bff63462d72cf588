// The point file (".pnt"): one point set as text, a five-line header (identification,
// datum, two fixed lines, the set's attributes and name) and one line per point; and the
// conversions between point sets and the waypoint and track files. Writers go through a temporary file; a read that is
// cancelled or cannot open its file leaves the set as it was.
#pragma once

#include <string>
#include <vector>

namespace data {

struct PointRecord;

inline constexpr const char* PointFileHeader = "Trovimapper Point File Version 1.0";

// Writes the set; an empty name asks with the save dialog. False when cancelled or failed.
bool WritePointFile(int set, const std::string& fileName);
// The points of set 1 that have an on-map control, after the save dialog.
bool WriteActivePointsFile();
// The given points of a set in their order, after the save dialog: the header and one line
// of seven fields each (no value field). The set's saved state stays.
bool WriteSelectedPointsFile(int set, const std::vector<const PointRecord*>& points);
// Loads a file into the set (an empty name asks with the open dialog).
bool ReadPointFile(int set, const std::string& fileName, bool redraw);
// Loads every picked file into sets 1, 2, ... (at most 75).
void LoadPointFiles();
// Loads a file named by the map data file into map point set (1..50); no dialog.
bool ReadMapPointFile(int mapSet, const std::string& fileName);
// Loads a track file picked in the track open dialog as a point set, points named "1", "2" ...
bool ReadTrackFileAsPoints(int set);
// Loads a waypoint file as a point set: names, descriptions as comments, altitudes as values.
// An empty name asks with the waypoint open dialog.
bool ReadWaypointFileAsPoints(int set, const std::string& fileName, bool redraw);
// Saves the used waypoints as a point file (position, code 0 and name) with set 1's
// attributes, after the save dialog.
bool WriteWaypointsAsPointFile();
// Saves the set as a waypoint file whose lines take the first free slots when read; an
// empty name asks with the waypoint save dialog. The set's file name and saved state stay.
bool WritePointSetAsWaypointFile(int set, const std::string& fileName);

}  // namespace data
