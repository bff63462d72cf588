// The end of a print document and the message of a file that was not written.
#include "core/ui/print_document.h"

#include "core/string_helpers.h"
#include "platform/dialogs.h"
#include "platform/ui/print_device.h"
#include "platform/ui/qt_text.h"

namespace core {

bool EndPrintDocument(platform::PrintDevice& device)
{
    if (device.EndDocument()) return true;
    platform::MessageDlg(UnableToWriteText(platform::PathFromQString(device.OutputFile())), platform::MsgDlgType::Error,
                         platform::mbOK);
    return false;
}

}  // namespace core
