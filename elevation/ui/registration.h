// The elevation windows and the elevation source behind the map and the lists, with the
// commands that open the windows, registered at start-up.
#pragma once

namespace elevation {

void RegisterWindowsAndCommands();

}  // namespace elevation
