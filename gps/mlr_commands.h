// The MLR transfer commands: waypoints by the receiver's text output or its fast dump,
// the track by fast dump, waypoint and route uploads, and the factory reset.
#pragma once

#include <string>

namespace gps {

void MlrGetWaypoints();
void MlrGetWaypointsFast();
void MlrGetTrackFast();
// source "wplist": waypoints only, without confirmation.
void MlrSendWaypoints(const std::string& source);
void MlrSendSingleWaypoint(int waypoint);
// route below 0: all routes, from route 0.
void MlrSendRoutes(int route);
void MlrResetGps();

// A received identifier field: name (characters 1-6), symbol (7: "0"-"9", "A"-"J"; -1
// otherwise) and comment (8-29), blanks at the end removed.
void DecodeMlrIdentifier(const std::string& field, std::string& name, int& symbol, std::string& comment);

}  // namespace gps
