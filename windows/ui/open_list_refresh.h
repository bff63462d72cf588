// The object list windows follow a change of the loaded map: the rows, "On Map" column
// and positions of each one that exists are built again from the stores.
#pragma once

namespace windows {

// Map comments, map features, points, the track point list, events and waypoints; the
// point, track point and waypoint lists keep their selection.
void RefreshOpenListWindows();

}  // namespace windows
