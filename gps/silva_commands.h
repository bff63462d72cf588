// The Brunton/Silva transfer commands: waypoints, routes and the track from the
// receiver, waypoints and routes to it, and the deletes on it.
#pragma once

#include "gps/received_refresh.h"

#include <string>

namespace gps {

void SilvaGetWaypoints();
void SilvaGetTrack();
// route below 1: all routes (1 to 10); the result tells how a download of one route ended.
RouteGet SilvaGetRoutes(int route);
// source "wplist": without confirmation.
void SilvaSendWaypoints(const std::string& source);
void SilvaSendSingleWaypoint(int waypoint);
// route below 1: all routes (1 to 10).
void SilvaSendRoutes(int route);
void SilvaDeleteWaypointsAndRoutes();
void SilvaDeleteRoutes();

}  // namespace gps
