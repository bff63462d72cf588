// The Lowrance/Eagle transfer commands: waypoints, events, routes and the plot trail
// between the receiver and the program's stores (positions converted between the GPS
// datum and the working datum), the merges and the deletes on the receiver.
#pragma once

#include <functional>
#include <string>

namespace gps {

void LowranceGetWaypoints();
// mode "position", "name" or "number"; options may hold "map" and "mf".
void LowranceMergeWaypoints(const std::string& mode, const std::string& options);
// source "wplist": without confirmation and without map features.
void LowranceSendWaypoints(const std::string& source);
void LowranceSendSingleWaypoint(int waypoint);
void LowranceDeleteUnreservedWaypoints();
void LowranceDeleteReservedWaypoints();
void LowranceGetEvents();
// mode "position" or "number"; options may hold "map".
void LowranceMergeEvents(const std::string& mode, const std::string& options);
void LowranceSendEvents();
void LowranceGetRoutes();
void LowranceSendRoutes();
// One route (numbered from 1) of the route editor, without a question; false when the
// link or the transfer failed (reported in the status panel).
bool LowranceGetSelectedRoute(int route);
bool LowranceSendSelectedRoute(int route);
void LowranceGetTrack();
void LowranceSendTrack();

// Asks for the plot trail number (1-based) when the receiver has several; 0: cancelled.
using TrailNumberAsker = std::function<int()>;
void SetLowranceTrailNumberAsker(TrailNumberAsker asker);

}  // namespace gps
