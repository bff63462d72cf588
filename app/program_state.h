// Puts the program-wide state of every owner back to its start value: the shell's files,
// map session and settings, start-up state, the loaded image and its reader, the map's
// calibration, projection and map file state, the importers' defaults, the map tools'
// state, the receiver input, the moving map, simulator and replay. The object stores keep
// their contents (their own Clear routines empty them, asking about unsaved changes).
#pragma once

namespace app {

void ResetAllState();

}  // namespace app
