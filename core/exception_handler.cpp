// The program's exception handler.
#include "core/exception_handler.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "platform/dialogs.h"

#include <exception>
#include <string>
#include <utility>

namespace core {

namespace {

// The failure whose message is up. A failure that comes back while its message is shown
// (a window behind the message painted again, a timer that fires again) adds no second
// message over it, and no third over that.
std::string shownFailure;  // No reset: empty whenever no message is up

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

}  // namespace

void ShowHandledException()
{
    // Read while the exception is still being handled.
    std::string text;
    try {
        throw;
    } catch (const std::exception& failure) {
        text = FailureText(failure);
    } catch (...) {
        text = ResourceString("The operation failed for a reason that was not given.");
    }
    ShowFailure(text);
}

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

}  // namespace core
