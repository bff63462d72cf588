// The program's exception handler.
#include "core/exception_handler.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "platform/dialogs.h"

#include <exception>

namespace core {

void ShowHandledException()
{
    // Shown while the exception is still being handled, so that the dialog service sees it.
    try {
        throw;
    } catch (const std::exception& failure) {
        platform::MessageDlg(FailureText(failure), platform::MsgDlgType::Error, platform::mbOK);
    } catch (...) {
        platform::MessageDlg(ResourceString("The operation failed for a reason that was not given."),
                             platform::MsgDlgType::Error, platform::mbOK);
    }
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
