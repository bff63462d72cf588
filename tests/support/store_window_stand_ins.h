// The track and point stores tell Track Control, Point Control and the map's show buttons
// about changed tracks and point sets; the program joins those seams when it builds the
// windows. Tests of the stores, the file formats, the transfers and the engines above
// them build none of those windows, and the tests of one list window build it without the
// main window whose hosts join it, so the notices go to these stand-ins, which do nothing;
// a test that looks at a notice puts its own recorder in its place.
#pragma once

#include "data/point_sets.h"
#include "data/track_store.h"

namespace testsupport {

inline void JoinStoresWithoutWindows()
{
    data::TrackStoreHooks& tracks = data::TrackHooks();
    tracks.UpdateTrackRow = [](int) {};
    tracks.RefreshTrackList = [] {};
    tracks.ShowTracksOnMap = [] {};
    tracks.TurnOffActiveTrackPoints = [] {};
    tracks.RepositionTrackPointControls = [] {};
    data::PointSetHooks& points = data::PointHooks();
    points.UpdateSetRow = [](int) {};
    points.RefreshSetList = [] {};
    points.ShowPointsOnMap = [] {};
}

// Empties the seams again, so that no later test passes on these stand-ins.
inline void LeaveStoresWithoutWindows()
{
    data::TrackHooks() = {};
    data::PointHooks() = {};
}

}  // namespace testsupport
