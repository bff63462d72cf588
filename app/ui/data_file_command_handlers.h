// Registers the main window's data-file commands (Load and Save menus) by handler name.
#pragma once

namespace app {

// Registers every data-file command and fills the data-file hooks nothing has filled.
void RegisterDataFileCommands();

}  // namespace app
