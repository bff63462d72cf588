/*
 * Makes the receiver windows known to the form registry by name and registers the commands that
 * open them, then adds the receiver commands. Windows registered as freed at close are built again
 * for the next opening. The stop window has its own factory, because it must be told where the map
 * area lies.
 */
#include "gps/ui/registration.h"

#include "core/command_registry.h"
#include "core/globals.h"
#include "core/ui/form_registry.h"
#include "gps/receiver_drivers.h"
#include "gps/ui/garmin_symbol_set_window.h"
#include "gps/ui/gps_fix_window.h"
#include "gps/ui/gps_stop_window.h"
#include "gps/ui/nmea_traffic_window.h"
#include "gps/ui/receiver_commands.h"
#include "platform/dialogs.h"

#include <QWidget>

namespace gps {

void RegisterWindowsAndCommands()
{
    core::RegisterFormClass<TfmNMEAout>("fmNMEAout");
    core::RegisterFormClass("fmGPSstop", [] {
        // The position hook is set before the form is handed out, so it is in place for the first
        // showEvent.
        auto* form = new TfmGPSstop;
        // Placed over the lower left corner of the map area.
        form->MapAreaLeftAndStatusTop = [] {
            const QWidget* map = core::MainWindowControl("ScrollBox1");
            const QWidget* status = core::MainWindowControl("StatusBar");
            if (!map || !status) return QPoint();
            return QPoint(map->mapToGlobal(QPoint(0, 0)).x(), status->mapToGlobal(QPoint(0, 0)).y());
        };
        return static_cast<QWidget*>(form);
    });
    core::RegisterFormClass<TfmGPSfix>("fmGPSfix", core::FormLife::FreedAtClose);
    core::RegisterFormClass<TfmGarminSymbolCreate>("fmGarminSymbolCreate", core::FormLife::FreedAtClose);

    core::RegisterOpenFormCommand("ShowNMEA1Click", "fmNMEAout", false);
    core::RegisterCommand("GPSFixData1Click", [] {
        // The command works as a toggle. This test stands before the PVT check, so an open window
        // can still be closed in that mode.
        if (QWidget* fix = core::FindForm("fmGPSfix"); fix && fix->isVisible()) {
            fix->close();
            return;
        }
        if (GarminFramesConfigured()) {
            platform::ShowMessage(core::ResourceString("Not available when using PVT mode"));
            return;
        }
        core::OpenFormCommand("fmGPSfix", false, "Show GPS Fix Data");
        // The fix window only shows: the keys stay with the map.
        core::ReturnFocusToMainWindow();
    });
    RegisterReceiverCommands();
}

}  // namespace gps
