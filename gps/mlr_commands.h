// The MLR transfer commands: waypoints, routes, the track and the map profile by the
// receiver's text output, waypoints and the track by its fast dump, the uploads, and
// the factory reset.
#pragma once

#include <string>

namespace gps {

void MlrGetWaypoints();
void MlrGetWaypointsFast();
void MlrGetTrackFast();
// The track and the map profile by the receiver's text output (into track 1).
void MlrGetTrack();
void MlrGetMapProfile();
// route below 0: all routes.
void MlrGetRoutes(int route);
void MlrSendMapProfile();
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
