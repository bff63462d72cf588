// The Garmin transfer commands: waypoints, tracks, routes and the almanac between the
// receiver and the program's stores (positions converted between the GPS datum and the
// working datum), the device commands, and the start-up of the Garmin link.
#pragma once

#include "gps/received_refresh.h"

#include <string>

namespace gps {

// Start of the program: link state and symbol names (the stop button reaches the link
// through the driver table).
void InitGarminLink();

void GarminGetWaypoints();
// mode "name", "position" or "number"; discard may hold "map" and "mf".
void GarminMergeWaypoints(const std::string& mode, const std::string& discard);
// source "wplist": waypoints only, without confirmation.
void GarminSendWaypoints(const std::string& source);
void GarminSendSingleWaypoint(int waypoint);
void GarminGetTrack();
void GarminSendTrack();
void GarminGetRoutes();
// Downloads the receiver's routes and keeps only the given one, without a question (the
// route editor asks before the download).
RouteGet GarminGetSelectedRoute(int route);
void GarminSendRoute(int route);
void GarminSendRoutes();
// One route's upload on an open link; false when a step failed.
bool GarminUploadRoute(int route);
void GarminGetAlmanac();
void GarminTurnOff();
void GarminLightOn();
void GarminLightOff();

// The almanac value layout: sign or blank, 15 significant digits, four exponent digits.
std::string AlmanacNumber(double value);

}  // namespace gps
