// Registers the commands for other programs' files by handler name, the GDM clipboard
// exchange among them.
#pragma once

namespace app {

void RegisterForeignFileCommands();

}  // namespace app
