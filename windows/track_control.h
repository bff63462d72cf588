// The Track Control window's work on the track store, without its window: the cells of a
// track's row and the sort of the 75 slots by name.
#pragma once

#include <string>

namespace windows {

struct TrackRowCells {
    std::string Number;       // " " + the track number
    std::string Description;  // the name, "- - - -" for an empty track
    std::string Points;       // blank when empty
    std::string Distance;     // the stored length, two decimals; blank when empty
};
TrackRowCells TrackRow(int track);

// A non-blank name before a blank one; names by character codes.
bool TrackNameBefore(const std::string& a, const std::string& b);
// Slots 1..75 sorted by name, moved only by exchanging slots; lengths recomputed.
void SortTracksByName();

// What the Track Control window tells the map and the track drawing.
struct TrackControlState {
    int BoxTool = 0;           // 1 "Box" (bDragPoints), 2 "Section" (bFindSection), 0 none
    bool FixedPoints = false;  // bFixedPoints: markers on every shown track
    bool InsertTrackPoint = false;
    bool NewTpActive = false;    // new track points are made active
    bool OpenTrackProp = false;  // new track points open their properties
    bool ShowTrackPointHints = false;
    int SelectedTrack = 0;  // the list's track while the window is visible, else 0
};
TrackControlState& TrackControl();
void ResetTrackControlState();

}  // namespace windows
