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

// Runs fn, a write on the side of the work the user asked for: one that only remembers
// something for later (the folder of the file just chosen, a unit or a datum a window
// shows). The work goes on whether or not it is kept, so a failure is shown and never
// thrown, and it is said once in one user action however many such writes fail alike.
// False when it failed.
bool RunSideWrite(const std::function<void()>& fn);

// One user action: an event the program's event loop dispatches, or a command run. Actions
// nest (a modal window's events within the command that opened it); the outermost one is
// the action.
class UserAction {
public:
    UserAction();
    ~UserAction();
    UserAction(const UserAction&) = delete;
    UserAction& operator=(const UserAction&) = delete;
};

}  // namespace core
