// The program's exception handler: a failure that leaves a command, an event or a
// program-interface request is shown with its message and the program goes on, whatever
// was thrown. One place for it, so that no write that fails (a full disk, a folder that
// does not exist, a settings file that cannot be written) can end the program.
#pragma once

#include <functional>

namespace core {

// Shows the exception being handled (call it inside a catch block): its message for a
// std::exception (a settings write in the language's words), a plain text otherwise.
void ShowHandledException();

// Runs fn; a failure that leaves it is shown. False when it failed.
bool RunShowingFailure(const std::function<void()>& fn);

}  // namespace core
