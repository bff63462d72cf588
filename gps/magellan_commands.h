// The Magellan transfer commands: waypoints, routes and the track log between the
// receiver and the program's stores (positions converted between WGS 84 and the working
// datum), and the deletes on the receiver.
#pragma once

#include "gps/received_refresh.h"

#include <string>

namespace gps {

// Start of the program: the link state.
void InitMagellanLink();

void MagellanGetWaypoints();
// route 0 or less: all routes; the result tells how a download of one route ended.
RouteGet MagellanGetRoutes(int route);
void MagellanGetTrack();
// source "wplist": waypoints only, without confirmation or end sentence.
void MagellanSendWaypoints(const std::string& source);
void MagellanSendSingleWaypoint(int waypoint);
void MagellanSendRoutes(int route);
void MagellanSendTrack();
void MagellanDeleteWaypoints();
void MagellanDeleteRoutes();
void MagellanDeleteTrack();
void MagellanDeleteSavedFixes();
// The receiver's product identifier (at most 3 characters), empty on failure; on an open link.
std::string MagellanGetProductId();
int CountCommas(const std::string& text);

// A received "$PMGNWPL" or "$PMGNTRK" position: ddmm.mmm,H,dddmm.mmm,H from field 2 on.
void DecodeMagellanPosition(const std::string& line, double& lat, double& lon);
// Icon field text to symbol: "c" 2, "ab" 27.
int MagellanIconSymbol(const std::string& field);
// The end text of a sentence download with the damaged sentences it passed over:
// "Waypoints Received (2 damaged sentences skipped)".
std::string WithDamagedSentences(const std::string& text, int damaged);

}  // namespace gps
