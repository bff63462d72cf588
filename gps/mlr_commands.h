// The MLR transfer commands: waypoints, routes, the track and the map profile by the
// receiver's text output, waypoints and the track by its fast dump, the uploads, and
// the factory reset.
#pragma once

#include "gps/received_refresh.h"

#include <string>

namespace gps {

void MlrGetWaypoints();
void MlrGetWaypointsFast();
void MlrGetTrackFast();
// The track and the map profile by the receiver's text output (into track 1).
void MlrGetTrack();
void MlrGetMapProfile();
// route below 0: all routes; the result tells how a download of one route ended.
RouteGet MlrGetRoutes(int route);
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
// A track point's identifier field: the altitude in metres (characters 10-15) in feet, the
// time hhmmss (17-22) and date ddmmyy (24-29) as a day number. A field that is "------"
// leaves its value as it was; a time or date field cut short or unreadable reads as the
// time or day of `now`.
void DecodeMlrTrackFields(const std::string& field, double now, double& altitudeFeet, double& date);

}  // namespace gps
