// The object list windows' part of the program: their property windows installed with the
// map window, one per object kind they serve.
#pragma once

namespace windows {

// Waypoints open "Waypoint Properties", events "Event Properties".
void InstallObjectPropertyWindows();

}  // namespace windows
