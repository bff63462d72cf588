// Registration of the foreign-file commands, and the GDM exchange through the clipboard:
// its text is the plot-trail bytes in Windows-1252, converted at the clipboard.
#include "app/ui/foreign_file_command_handlers.h"

#include "core/command_registry.h"
#include "app/foreign_file_commands.h"
#include "data/compegps_track.h"
#include "data/gdm_text.h"
#include "geodesy/ui/datum_dialog.h"
#include "platform/ui/qt_text.h"
#include "windows/ui/text_file_option_windows.h"

#include <QApplication>
#include <QClipboard>

namespace app {

void RegisterForeignFileCommands()
{
    windows::InstallTextFileWindows();
    data::SetCompeGpsDatumQuestion(geodesy::AskFileDatum);
    for (const ForeignFileCommand& command : ForeignFileCommands()) core::RegisterCommand(command.handler, command.run);
    core::RegisterCommand("TrackfromGDMviaClipboard1Click", [] {
        data::ReadGdmTrackFromClipboard(platform::FromQString(QApplication::clipboard()->text()));
    });
    core::RegisterCommand("TracktoGDMviaClipboard1Click", [] {
        std::string text = data::CopyTrackToGdmClipboard();
        if (text.empty()) return;  // nothing sent: the clipboard keeps what it holds
        if (!text.empty() && text.back() == '\0') text.pop_back();  // the clipboard adds its own end
        QApplication::clipboard()->setText(platform::ToQString(text));
    });
}

}  // namespace app
