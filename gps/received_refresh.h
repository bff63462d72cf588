// What the windows show again after waypoints, events, routes or a track came from a receiver.
#pragma once

namespace gps {

// The map-feature controls, the map, the simulated GPS screen, the overview and the
// waypoint count.
void RefreshReceivedWaypoints();

// The map and the overview; the events are marked changed, so the exit question and the
// question before another event file offer to save them.
void RefreshReceivedEvents();

// The routes window's list and the overview; the routes are marked changed, so the exit
// question and the question before another route file offer to save them. A download
// calls it only when it changed the routes.
void RefreshReceivedRoutes();

// How a download of one route (the route editor's Get) ended: the route came whole; the
// download came to its end without it, the receiver holding none; or it failed, its
// messages said why, and the route is as it was.
enum class RouteGet { Received, Missing, Failed };

// Panel 0 after a download of one route that came to its end without it; answers Missing.
RouteGet ShowRouteMissing();

// A route about to take a received one, one cut short, or one the user empties: every point
// emptied with the date given, the received count 0, nothing held of it; false when it held
// no point and no count.
bool EmptyReceivedRoute(int route, double now);

// The routes first..last that hold points: what a route download into them kept.
int RoutesHeld(int first, int last);

// A user track filled from a receiver: its cached length (which Track Control shows and
// the moving map adds onto), its Track Control row, and, when it got points, its mark of
// changed, so the exit question asks about it. Numbers outside 1..75 do nothing.
void FinishReceivedTrack(int track);

}  // namespace gps
