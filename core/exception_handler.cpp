// The program's exception handler.
#include "core/exception_handler.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "platform/dialogs.h"

#include <exception>
#include <set>
#include <string>
#include <utility>

namespace core {

namespace {

// The failure whose message is up. A failure that comes back while its message is shown
// (a window behind the message painted again, a timer that fires again) adds no second
// message over it, and no third over that.
std::string shownFailure;  // No reset: empty whenever no message is up

// The user actions under way, and the side-write failures said in the outermost one.
int actionDepth = 0;                    // No reset: each action ends where it began
std::set<std::string> sideFailuresSaid;  // No reset: emptied as each action ends

void ShowFailure(const std::string& text)
{
    if (text == shownFailure) return;
    const std::string before = std::exchange(shownFailure, text);
    struct Restore {
        std::string before;
        ~Restore() { shownFailure = std::move(before); }
    } restore{before};
    platform::MessageDlg(text, platform::MsgDlgType::Error, platform::mbOK);
}

// The text of the exception being handled (call it inside a catch block).
std::string HandledExceptionText()
{
    try {
        throw;
    } catch (const std::exception& failure) {
        return FailureText(failure);
    } catch (...) {
        return ResourceString("The operation failed for a reason that was not given.");
    }
}

}  // namespace

void ShowHandledException() { ShowFailure(HandledExceptionText()); }

bool RunShowingFailure(const std::function<void()>& fn)
{
    try {
        fn();
        return true;
    } catch (...) {
        ShowHandledException();
        return false;
    }
}

bool RunSideWrite(const std::function<void()>& fn)
{
    try {
        fn();
        return true;
    } catch (...) {
        const std::string text = HandledExceptionText();
        if (actionDepth == 0 || sideFailuresSaid.insert(text).second) ShowFailure(text);
        return false;
    }
}

UserAction::UserAction() { ++actionDepth; }

UserAction::~UserAction()
{
    if (--actionDepth == 0) sideFailuresSaid.clear();
}

}  // namespace core
