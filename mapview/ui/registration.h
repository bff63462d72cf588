// The map windows (overview, zoom, index map, print, grid and range ring set-ups),
// registered by name at start-up.
#pragma once

namespace mapview {

void RegisterWindowsAndCommands();

}  // namespace mapview
