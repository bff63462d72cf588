// The Magellan, MLR and NMEA-only ($GPWPL) commands of the main window's menus.
#include "app/ui/magellan_command_handlers.h"

#include "core/command_registry.h"
#include "gps/magellan_commands.h"
#include "gps/mlr_commands.h"
#include "gps/silva_commands.h"
#include "gps/ui/download_wpl_window.h"
#include "gps/wpl_transfer.h"

#include <utility>

namespace app {

void RegisterMagellanCommands(QWidget* mainWindow)
{
    // This is the one use of mainWindow: the handlers below capture nothing, so they do not depend
    // on the lifetime of that widget.
    gps::InstallDownloadWplWindow(mainWindow);
    // The table type is a pointer to a function without parameters or result, so a command that
    // needs an argument cannot be a row here; it goes below as a lambda that supplies the
    // argument. The strings are the keys by which the menus find their commands, so a changed
    // spelling cuts the menu item off from its function.
    const std::pair<const char*, void (*)()> commands[] = {
        {"MagGetWaypointsFromGPS1Click", gps::MagellanGetWaypoints},
        {"MagGetTrackfromGPSClick", gps::MagellanGetTrack},
        {"SendTracktoGPS2Click", gps::MagellanSendTrack},
        {"Waypoints6Click", gps::MagellanDeleteWaypoints},
        {"Routes3Click", gps::MagellanDeleteRoutes},
        {"Track2Click", gps::MagellanDeleteTrack},
        {"AllSavedFixes1Click", gps::MagellanDeleteSavedFixes},
        {"GetWaypointsfromGPS2Click", gps::MlrGetWaypoints},
        {"mlrGetWaypointsfromGPSfastmethod1Click", gps::MlrGetWaypointsFast},
        {"GetTrackfromGPSfast1Click", gps::MlrGetTrackFast},
        {"mlrResetGps1Click", gps::MlrResetGps},
        {"GetTrackfromGPS2Click", gps::MlrGetTrack},
        {"mlrGetMapProfilefromGPS1Click", gps::MlrGetMapProfile},
        {"mlrSendMapProfiletoGPS1Click", gps::MlrSendMapProfile},
        {"SilvaGetWaypointsfromGPS3Click", gps::SilvaGetWaypoints},
        {"SilvaGetTrackfromGPS3Click", gps::SilvaGetTrack},
        {"SilvaDeleteWaypointsandRoutes1Click", gps::SilvaDeleteWaypointsAndRoutes},
        {"SilvaDeleteRoutes1Click", gps::SilvaDeleteRoutes},
    };
    for (auto [handler, run] : commands) core::RegisterCommand(handler, run);
    // The route arguments differ by receiver family: the Magellan calls get 0, the MLR and Silva
    // calls get -1. A line copied from one family to another must take over that family's value.
    // The calls that send waypoints all pass an empty string.
    core::RegisterCommand("MagGetRoutefromGPSClick", [] { gps::MagellanGetRoutes(0); });
    core::RegisterCommand("MagSendWaypointstoGPS1Click", [] { gps::MagellanSendWaypoints(""); });
    core::RegisterCommand("MagSendRoutetoGPSClick", [] { gps::MagellanSendRoutes(0); });
    core::RegisterCommand("SendWplWaypoints1Click", [] { gps::SendWplWaypoints(""); });
    core::RegisterCommand("GetWplWaypoints1Click", gps::GetWplWaypoints);
    core::RegisterCommand("SendWaypointstoGPS2Click", [] { gps::MlrSendWaypoints(""); });
    core::RegisterCommand("SendRoutestoGPS3Click", [] { gps::MlrSendRoutes(-1); });
    core::RegisterCommand("GetRoutesfromGPS3Click", [] { gps::MlrGetRoutes(-1); });
    core::RegisterCommand("silvaGetRoutesfromGPS4Click", [] { gps::SilvaGetRoutes(-1); });
    core::RegisterCommand("SilvaSendWaypointstoGPS3Click", [] { gps::SilvaSendWaypoints(""); });
    core::RegisterCommand("silvaSendRoutestoGPS4Click", [] { gps::SilvaSendRoutes(-1); });
}

}  // namespace app
