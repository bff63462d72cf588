// Registration of the foreign-file commands, and the GDM exchange through the clipboard:
// its text is the plot-trail bytes in Windows-1252, converted at the clipboard.
#include "app/ui/foreign_file_command_handlers.h"

#include "core/command_registry.h"
#include "app/foreign_file_commands.h"
#include "data/compegps_track.h"
#include "data/gdm_text.h"
#include "app/ui/install_map_window.h"
#include "app/ui/main_form.h"
#include "mapview/ui/cursors.h"
#include "mapview/ui/map_pane.h"
#include "geodesy/ui/datum_dialog.h"
#include "platform/ui/qt_text.h"
#include "windows/ui/text_file_option_windows.h"

#include <QApplication>
#include <QClipboard>

namespace app {

namespace {

// While a GDM exchange runs: the hourglass over the map, and the "Lowrance " menu off so that no second
// exchange starts from it under a message; both come back on every way out.
class GdmExchangeRun {
public:
    GdmExchangeRun()
    {
        if (mapview::MapPane* pane = mapview::ActiveMapPane()) menu_ = MainFormOf(*pane).Item("Lowrance");
        mapview::SetBusyCursor();
        if (menu_) {
            wasEnabled_ = menu_->isEnabled();
            menu_->setEnabled(false);
        }
    }
    ~GdmExchangeRun()
    {
        if (menu_) menu_->setEnabled(wasEnabled_);
        mapview::RestoreMapCursor();
    }
    GdmExchangeRun(const GdmExchangeRun&) = delete;
    GdmExchangeRun& operator=(const GdmExchangeRun&) = delete;

private:
    QAction* menu_ = nullptr;
    bool wasEnabled_ = true;
};

}  // namespace

void RegisterForeignFileCommands()
{
    windows::InstallTextFileWindows();
    data::SetCompeGpsDatumQuestion(geodesy::AskFileDatum);
    for (const ForeignFileCommand& command : ForeignFileCommands()) core::RegisterCommand(command.handler, command.run);
    core::RegisterCommand("TrackfromGDMviaClipboard1Click", [] {
        GdmExchangeRun run;
        data::ReadGdmTrackFromClipboard(platform::FromQString(QApplication::clipboard()->text()));
    });
    core::RegisterCommand("TracktoGDMviaClipboard1Click", [] {
        GdmExchangeRun run;
        std::string text = data::CopyTrackToGdmClipboard();
        if (text.empty()) return;  // nothing sent: the clipboard keeps what it holds
        if (!text.empty() && text.back() == '\0') text.pop_back();  // the clipboard adds its own end
        QApplication::clipboard()->setText(platform::ToQString(text));
    });
}

}  // namespace app
