// The main window's commands for other programs' files: IGC and CompeGPS tracks, PCX5
// files, the Lowrance PC software's data and USR files, and text files, each under the
// handler name its menu item runs. The GDM clipboard commands need the clipboard and are
// registered by the window side.
#pragma once

#include <span>

namespace app {

struct ForeignFileCommand {
    const char* handler;
    void (*run)();
};
std::span<const ForeignFileCommand> ForeignFileCommands();

}  // namespace app
