// Puts the program-wide state of every owner back to its start value: the shell's files,
// map session and settings, start-up state, the loaded image and its reader, the map's
// calibration, projection and map file state, the importers' defaults, the map tools'
// state, the receiver input, the moving map, simulator and replay, night vision and
// dimming with the windows' colours; and every object store empty and saved, without
// asking (the on-map controls belong to the map window and go with it).
#pragma once

namespace app {

void ResetAllState();

}  // namespace app
