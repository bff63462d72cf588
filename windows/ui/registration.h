// The object list and property windows, the track and point controls, the route editor
// and the import windows of this folder, with the commands that open them, registered
// by name at start-up.
#pragma once

namespace windows {

void RegisterWindowsAndCommands();

}  // namespace windows
