// The main window's receiver, moving-map and navigation commands: waypoints at the
// current position (man overboard, marker), navigation to an object and its cancelling,
// the track log switches and file, and the merge options. The receiver protocols and
// the moving map themselves live in their own units.
#pragma once

#include <array>
#include <string>

namespace app {

bool NavigationRunning();

// kind 7 man overboard, 8 marker; the waypoint number, 0 when no slot is free.
int CreatePositionWaypoint(int kind);
void ManOverboardCommand();
void MarkerCommand();
// Navigation to waypoint `target` (the route list holds it alone).
void StartNavigationToWaypoint(int target);
// Object popup "Navigate To ...": a waypoint, or the waypoint a map feature made.
void NavigateToWaypointCommand(int waypoint);
void NavigateToMapFeatureCommand(int feature);
void CancelNavigationCommand();

// Track log switches: state written to [Navigation] at once.
void SetLogTrackToMap(bool on);
void SetLogTrackToFile(bool on);
// The log file from the name entered (blank: program folder + "/mmTrack.plt"); the
// extension becomes ".plt". Answers the name stored.
std::string SetTrackLogFileName(const std::string& entered);
// Asks, then erases the log file; a missing file is no error.
void ClearTrackLogFileCommand();

// A day number (days since 30 Dec 1899) as local date and time text.
std::string DateTimeText(double days);

}  // namespace app
