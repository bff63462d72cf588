// Every window and command of the program by name, registered at start-up.
#pragma once

namespace app {

// Calls each folder's registration in layer order, then registers the main window's own.
void RegisterProgramForms();

}  // namespace app
