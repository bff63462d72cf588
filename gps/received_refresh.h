// What the windows show again after waypoints, routes or a track came from a receiver.
#pragma once

namespace gps {

// The map-feature controls, the map, the simulated GPS screen, the overview and the
// waypoint count.
void RefreshReceivedWaypoints();

// The routes window's list and the overview; the routes are marked changed, so the exit
// question and the question before another route file offer to save them.
void RefreshReceivedRoutes();

// A user track filled from a receiver: its cached length (which Track Control shows and
// the moving map adds onto) and its Track Control row. Numbers outside 1..75 do nothing.
void FinishReceivedTrack(int track);

}  // namespace gps
