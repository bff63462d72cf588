// The map import, calibration and map image windows with the commands that open them,
// registered by name at start-up.
#pragma once

namespace mapmaking {

void RegisterWindowsAndCommands();

}  // namespace mapmaking
