// Puts the elevation subsystem behind the seams the lower layers call: the elevation source
// of data/, the scan runner of the lookup (with its progress window) and the windows.
#pragma once

namespace elevation {

// showForm opens a window by form name (the program's form registry).
void InstallElevation(void (*showForm)(const char* formName));

}  // namespace elevation
