// Puts the program-wide state of every owner that the program links back to its start
// value (platform::StateReset): the settings and globals first, then every object store
// empty and saved, without asking (the on-map controls belong to the map window and go
// with it), then the state of every other owner.
#pragma once

namespace app {

void ResetAllState();

}  // namespace app
