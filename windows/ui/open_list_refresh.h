// The object list windows that are open follow a change of the loaded map: their rows,
// "On Map" column and positions are built again from the stores.
#pragma once

namespace windows {

// Map comments, map features, points, the track point list, events and waypoints; the
// point, track point and waypoint lists keep their selection.
void RefreshOpenListWindows();

}  // namespace windows
