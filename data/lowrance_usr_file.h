// Lowrance USR exchange files: waypoints, routes, event marks and plot trails together,
// little-endian, positions in Lowrance Mercator metres (WGS 84), times in seconds since
// 1992. The file is parsed whole into records before any store changes.
#pragma once

#include "core/unknown_values.h"
#include "data/track_load.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace data {

inline constexpr float UsrNoAltitudeMetres = -10000.0f;  // how the writer marks "no altitude"

struct UsrWaypoint {
    double Lat = 0.0, Lon = 0.0;  // WGS 84
    float Altitude = core::NoAltitude;  // feet
    std::string Name, Comment;
    double Date = 0.0;
    int Symbol = 0;  // as stored in the tables (the file's byte less 16)
};

struct UsrRoute {
    std::string Name;
    std::vector<UsrWaypoint> Points;
};

struct UsrEvent {
    double Lat = 0.0, Lon = 0.0;
    int Symbol = 0;
};

struct UsrTrack {
    std::string Name;
    std::vector<ParsedTrackPoint> Points;  // NewSegment 1 at every block start
};

struct UsrFile {
    std::vector<UsrWaypoint> Waypoints;
    std::vector<UsrRoute> Routes;
    std::vector<UsrEvent> Events;
    std::vector<UsrTrack> Tracks;
};

// False (with the reason) when a count or string runs past the end of the bytes; nothing
// of such a file is used.
bool ParseUsrFile(std::string_view bytes, UsrFile& file, std::string& error);

// The file bytes: header 2, 0, then each section's count followed by exactly that many
// records. A trail of more than 32767 points is cut there.
std::string FormatUsrFile(const UsrFile& file);

// The stores as the writer sends them: used waypoints (cut to the waypoint capacity),
// routes with points, used events and tracks with points, each within its capacity, names
// cut and filtered to the receiver's name characters (widened by a-z). `cutTracks` counts
// the trails cut at 32767 points.
UsrFile UsrFileFromStores(int& cutTracks);

// The menu commands.
bool ReadLowranceUsrFile();
bool WriteLowranceUsrFile();

}  // namespace data
