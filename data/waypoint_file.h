// The waypoint file (".wpt"): four header lines, then one comma-separated line of 24
// fields per waypoint. Saving the table (all or the selected waypoints), replacing it by
// a file, appending a file's waypoints to it and appending it to an existing file.
#pragma once

#include <string>

namespace data {

struct WayPoints;

// Set while a file is read into the table; the map window skips drawing objects then.
extern bool WaypointsLoading;

// Values stored for fields that a line lacks (the [Waypoints] defaults).
struct WaypointFieldDefaults {
    int Symbol = 0;
    int DisplayFormat = 3;
    int ForeColor = 0;
    int BackColor = 0x00FFFF;
    int PointerDirection = 0;
    int GarminDisplayFormat = 0;
    int FontSize = 6;
    int FontStyle = 0;
    int SymbolSize = 17;
    static WaypointFieldDefaults FromSettings();
};

// The four header lines, each ended by CR LF.
std::string WaypointFileHeader(const std::string& datumName, const std::string& symbolSet);
// One waypoint line without its line end; lat and lon already in the file's datum.
// appendForm writes "  -1" as the number and the 23-character proximity time.
std::string FormatWaypointLine(int number, const WayPoints& w, double lat, double lon, bool appendForm);
// Fields 2..24 of a line into the record (position as in the file, unconverted). Throws
// platform::PathHoldsNul for an attached file's name that no file can have.
void ParseWaypointFields(const std::string& line, const WaypointFieldDefaults& defaults, WayPoints& w);
// Fields 2..21: all but the attached files (a reader that keeps no attachments).
void ParseWaypointValues(const std::string& line, const WaypointFieldDefaults& defaults, WayPoints& w);

// Writes the waypoints (the selected ones only with selectedOnly) to the waypoint file
// (noDialog) or to the file chosen in the save dialog. True when written; no map loaded, a
// cancelled dialog or a failed write (shown) gives false.
bool WriteWaypointFile(bool noDialog, bool selectedOnly);
// Replaces the waypoints by the file's (an empty name asks with the open dialog). False when
// nothing was loaded: no map, the user kept the unsaved waypoints or cancelled the dialog, or
// the file could not be read or names an attached file that no file can have (said to the
// user); the loaded waypoints, their file name and their saved state then stay.
bool ReadWaypointFile(const std::string& fileName);
// A file that names an attached file no file can have adds nothing (said to the user).
void AppendWaypointsFromFile(bool visibleOnly);
void AppendWaypointsToFile();

}  // namespace data
