// The shared frame of the foreign-format file commands.
#include "data/file_command_scope.h"

#include "core/globals.h"
#include "data/object_stores.h"
#include "data/data_file_fields.h"
#include "platform/dialogs.h"

namespace data {

// Changes the busy cursor, the status text and the program folder back in destructors, so that an
// early return or an exception in a file command restores them too, and asks the user before
// unsaved objects are replaced.
BusyCursor::BusyCursor() { data::StoreStatus().SetBusyCursor(true); }

BusyCursor::~BusyCursor() { data::StoreStatus().SetBusyCursor(false); }

// This body runs before the member busy_ is destroyed, so the folder is set back while the busy
// cursor is still on.
BusyFileCommand::~BusyFileCommand() { MakeProgramFolderCurrent(); }

StatusWhileWorking::StatusWhileWorking(const std::string& text) { data::StoreStatus().SetStatusText(0, text); }

StatusWhileWorking::~StatusWhileWorking()
{
    if (!finished_) data::StoreStatus().SetStatusText(0, "");
}

void StatusWhileWorking::Finish(const std::string& result)
{
    finished_ = true;
    data::StoreStatus().SetStatusText(0, result);
}

bool ContinueWithUnsaved(bool saved, const std::string& kind, const std::string& continueText)
{
    // Saved objects need no question, and no dialog appears.
    if (saved) return true;
    const std::string text = core::ResourceString("The " + kind + " Loaded have changes which have not been Saved") +
                             "\r\n" + core::ResourceString(continueText);
    return platform::MessageDlg(text, platform::MsgDlgType::Warning, platform::mbYesNo) == platform::ModalResult::Yes;
}

}  // namespace data
