// The receiver windows (fix data, NMEA traffic, transfer stop, symbol set), the commands
// that open them and the receiver commands of the main window's menus, registered by name
// at start-up.
#pragma once

namespace gps {

void RegisterWindowsAndCommands();

}  // namespace gps
