// The moving-map, navigation, replay, vehicle and track tool windows and the commands
// that open them, registered by name at start-up.
#pragma once

namespace navigation {

void RegisterWindowsAndCommands();

}  // namespace navigation
