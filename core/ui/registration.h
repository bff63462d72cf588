// The windows and commands of the shared dialogs and the help: registered by name at
// start-up, before the folders above register theirs.
#pragma once

namespace core {

void RegisterWindowsAndCommands();

}  // namespace core
