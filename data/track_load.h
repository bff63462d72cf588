// The common end of the foreign track readers (IGC, CompeGPS, PCX5, GDM text, text files,
// USR trails): the points they parsed, still in the file's datum, replace a user track
// slot in one step, so that a cancelled or unreadable file leaves the slot as it was.
#pragma once

#include "core/unknown_values.h"

#include <string>
#include <vector>

namespace data {

struct ParsedTrackPoint {
    double Lat = 0.0;  // degrees, file datum
    double Lon = 0.0;
    double Date = 0.0;  // day number, UTC
    float Altitude = core::NoAltitude;  // feet
    int NewSegment = 0;
};

// How the loaded track stands afterwards: as if just saved (a file of the user's), or
// changed (a transfer that nothing has saved yet).
enum class LoadedTrackState { Saved, Changed };

// Offers to save what the slot (1..75) holds, empties it and fills it with the points
// converted from fileDatum to the working datum, names it, shows tracks on the map, marks
// it by `state` and refreshes its row and the map. Status "Track Point n" every 100 points
// and "Track Points Loaded" at the end. False when the slot is not a user track; the
// points appended before memory ran out stay.
bool InstallParsedTrack(int slot, const std::vector<ParsedTrackPoint>& points, int fileDatum,
                        const std::string& name, LoadedTrackState state);

// The name of a loaded file without its folder, cut to the track name length.
std::string TrackNameFromPath(const std::string& path);

}  // namespace data
