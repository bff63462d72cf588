// The position, datum and user grid windows, registered by name at start-up.
#pragma once

namespace geodesy {

void RegisterWindowsAndCommands();

}  // namespace geodesy
