// The receiver windows (fix data, NMEA traffic, transfer stop, symbol set) and the
// commands that open them, registered by name at start-up.
#pragma once

namespace gps {

void RegisterWindowsAndCommands();

}  // namespace gps
