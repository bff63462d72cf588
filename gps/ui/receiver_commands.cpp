/*
 * Ties the handler names of the main window's menu items to the functions that run them, one group
 * for each family of receivers. Handlers without arguments sit in tables that are registered in a
 * loop; those that need a fixed argument or the main window are wrapped in small lambdas. Along
 * the way the groups install what the transfer code calls back into: the view for the stop window
 * and menu, the questions for track name and trail number, and the hooks that keep the simulated
 * screen in step with the stores.
 */
#include "gps/ui/receiver_commands.h"

#include "core/command_registry.h"
#include "core/ui/form_registry.h"
#include "core/ui/small_dialogs.h"
#include "data/object_stores.h"
#include "data/wp_text_file.h"
#include "gps/garmin_commands.h"
#include "gps/garmin_link.h"
#include "gps/garmin_sequences.h"
#include "gps/lowrance_commands.h"
#include "gps/magellan_commands.h"
#include "gps/mlr_commands.h"
#include "gps/receiver_drivers.h"
#include "gps/silva_commands.h"
#include "gps/transfer_frame.h"
#include "gps/ui/download_wpl_window.h"
#include "gps/ui/garmin_track_window.h"
#include "gps/ui/merge_waypoints_window.h"
#include "gps/ui/sim_gps_windows.h"
#include "gps/wpl_transfer.h"

#include <QAbstractButton>
#include <QAction>

#include <span>
#include <utility>

namespace gps {

namespace {

using Command = std::pair<const char*, void (*)()>;

// Each entry holds a plain function pointer, so only functions without parameters fit in a table;
// the others are registered one by one.
void RegisterTable(std::span<const Command> commands)
{
    for (auto [handler, run] : commands) core::RegisterCommand(handler, run);
}

// The stop window and the receiver menu of the main window during a transfer.
class MainTransferView final : public TransferView {
public:
    // Making the window visible runs its showEvent, which places it above the status bar. If the
    // form is not found, nothing is shown and the transfer is not held up.
    void ShowStopWindow(bool shown) override
    {
        if (QWidget* stop = core::FindForm("fmGPSstop")) stop->setVisible(shown);
    }
    void EnableMakeMenu(bool enabled) override
    {
        // The driver is looked up at each call, so the menu touched is that of the make configured
        // at that moment; with none configured it is Garmin's.
        const ReceiverDriver* driver = ConfiguredReceiver();
        if (QAction* menu = core::MainWindowItem(driver ? driver->make->menu : "Garmin1")) menu->setEnabled(enabled);
    }
};

void RegisterGarminCommands()
{
    // No reset: an adapter made once, which keeps no values; the seams that reach it are emptied
    static MainTransferView view;
    // The pointer stays in use after this function returns, hence the static object. Although
    // installed with the Garmin commands, the view looks up the configured make itself and so is
    // not tied to Garmin.
    InstallTransferView(&view);
    SetGarminTrackNameAsker(AskGarminTrackName);
    // The names are matched as text, so a misspelt one is not caught when compiling. Similar names
    // belong to different makes: GetRoutesfromGPS1Click is Lowrance, GetRoutesfromGPS2Click Garmin
    // and GetRoutesfromGPS3Click MLR.
    static constexpr Command commands[] = {
        {"GetWaypointsfromGPS1Click", GarminGetWaypoints},
        {"GetTrackfromGPS1Click", GarminGetTrack},
        {"GetRoutesfromGPS2Click", GarminGetRoutes},
        {"SendTracktoGPS1Click", GarminSendTrack},
        {"SendRoutestoGPS2Click", GarminSendRoutes},
        {"GPSTurnOff1Click", GarminTurnOff},
        {"GetAlmanac1Click", GarminGetAlmanac},
        {"ShowProtocolInfo1Click", GarminShowProtocolInfo},
        {"GPSLightOn1Click", GarminLightOn},
        {"GPSLightOff1Click", GarminLightOff},
        {"ImportWaypointTextfile1Click", data::ImportWaypointTextFile},
        {"LoadTrackTextFile1Click", data::ImportTrackTextFile},
    };
    RegisterTable(commands);
    core::RegisterCommand("SendWaypointstoGPS1Click", [] { GarminSendWaypoints(""); });
    core::RegisterCommand("WriteWaypointTextFile1Click", [] { data::WriteWaypointTextFile(true); });
    core::RegisterCommand("SaveTrackTextFile1Click", [] { data::WriteTrackTextFile(true); });
    // The main window is asked for when the command runs, so it need not exist yet at
    // registration.
    core::RegisterCommand("MergeWaypointsfromGPS1Click",
                          [] { MergeWaypointsFromGps(core::TheFormOwner().MainWindow()); });
}

// "Specify Track Number": the trail number, 0 after Cancel. The window is kept between
// uses, so it opens at the number chosen last.
int AskTrailNumber()
{
    auto* window = core::GetForm<core::TfmPlotNumber>("fmPlotNumber");
    // A window that cannot be found gives the same 0 as Cancel, so the caller cannot tell the two
    // apart.
    if (!window || window->exec() != QDialog::Accepted) return 0;
    return window->TrailNumber->value();
}

void RegisterLowranceCommands()
{
    SetLowranceTrailNumberAsker(AskTrailNumber);
    static constexpr Command commands[] = {
        {"DownloadWaypoints1Click", LowranceGetWaypoints},
        {"DownloadEvents1Click", LowranceGetEvents},
        {"DownloadPlotTrail1Click", LowranceGetTrack},
        {"GetRoutesfromGPS1Click", LowranceGetRoutes},
        {"ClearUnResWaypoints1Click", LowranceDeleteUnreservedWaypoints},
        {"ClearreservedWaypointsfromGPS1Click", LowranceDeleteReservedWaypoints},
        {"UploadEvents1Click", LowranceSendEvents},
        {"SendPlotTrailtoGPS1Click", LowranceSendTrack},
        {"SendRoutestoGPS1Click", LowranceSendRoutes},
    };
    RegisterTable(commands);
    core::RegisterCommand("UploadWayPoints1Click", [] { LowranceSendWaypoints(""); });
}

// Magellan, MLR, Silva and the NMEA-only ($GPWPL) transfers.
void RegisterMagellanCommands()
{
    InstallDownloadWplWindow();
    static constexpr Command commands[] = {
        {"MagGetWaypointsFromGPS1Click", MagellanGetWaypoints},
        {"MagGetTrackfromGPSClick", MagellanGetTrack},
        {"SendTracktoGPS2Click", MagellanSendTrack},
        {"Waypoints6Click", MagellanDeleteWaypoints},
        {"Routes3Click", MagellanDeleteRoutes},
        {"Track2Click", MagellanDeleteTrack},
        {"AllSavedFixes1Click", MagellanDeleteSavedFixes},
        {"GetWaypointsfromGPS2Click", MlrGetWaypoints},
        {"mlrGetWaypointsfromGPSfastmethod1Click", MlrGetWaypointsFast},
        {"GetTrackfromGPSfast1Click", MlrGetTrackFast},
        {"mlrResetGps1Click", MlrResetGps},
        {"GetTrackfromGPS2Click", MlrGetTrack},
        {"mlrGetMapProfilefromGPS1Click", MlrGetMapProfile},
        {"mlrSendMapProfiletoGPS1Click", MlrSendMapProfile},
        {"SilvaGetWaypointsfromGPS3Click", SilvaGetWaypoints},
        {"SilvaGetTrackfromGPS3Click", SilvaGetTrack},
        {"SilvaDeleteWaypointsandRoutes1Click", SilvaDeleteWaypointsAndRoutes},
        {"SilvaDeleteRoutes1Click", SilvaDeleteRoutes},
        {"GetWplWaypoints1Click", GetWplWaypoints},
    };
    RegisterTable(commands);
    // Fixed arguments differ by make: the Magellan route commands pass 0, those of MLR and Silva
    // pass -1. A line copied from one make to another needs its number checked.
    core::RegisterCommand("MagGetRoutefromGPSClick", [] { MagellanGetRoutes(0); });
    core::RegisterCommand("MagSendWaypointstoGPS1Click", [] { MagellanSendWaypoints(""); });
    core::RegisterCommand("MagSendRoutetoGPSClick", [] { MagellanSendRoutes(0); });
    core::RegisterCommand("SendWplWaypoints1Click", [] { SendWplWaypoints(""); });
    core::RegisterCommand("SendWaypointstoGPS2Click", [] { MlrSendWaypoints(""); });
    core::RegisterCommand("SendRoutestoGPS3Click", [] { MlrSendRoutes(-1); });
    core::RegisterCommand("GetRoutesfromGPS3Click", [] { MlrGetRoutes(-1); });
    core::RegisterCommand("silvaGetRoutesfromGPS4Click", [] { SilvaGetRoutes(-1); });
    core::RegisterCommand("SilvaSendWaypointstoGPS3Click", [] { SilvaSendWaypoints(""); });
    core::RegisterCommand("silvaSendRoutestoGPS4Click", [] { SilvaSendRoutes(-1); });
}

// The stores redraw the simulated screen when the objects it shows change.
class SimulatorHooks final : public data::StoreSimulatorHooks {
public:
    // The gps:: prefix is needed in both methods: without it the name would find the method
    // itself, which would then call itself without end.
    void SimGpsRefresh() override { gps::SimGpsRefresh(); }
    void SimGpsPlotEvent(int event) override { gps::SimGpsPlotEvent(event); }
};

// "Simulated GPS": the screen of the configured make; the main window's tool button stays
// down while it shows.
void RegisterSimulatorCommands()
{
    // No reset: an adapter made once, which keeps no values; the seams that reach it are emptied
    static SimulatorHooks hooks;
    data::InstallStoreSimulatorHooks(&hooks);
    // Runs from the closeEvent of the simulated screen, so the button comes up however the user
    // closes that window.
    SetSimScreenClosedHook([] {
        if (QAbstractButton* b = core::MainWindowButton("bShowGPS")) b->setDown(false);
    });
    core::RegisterCommand("SimulatedGPS1Click", [] {
        // The button is looked up at each click and skipped if the main window has none.
        if (QAbstractButton* b = core::MainWindowButton("bShowGPS")) b->setDown(true);
        SimGpsShow(core::TheFormOwner().MainWindow());
    });
}

}  // namespace

void RegisterReceiverCommands()
{
    RegisterGarminCommands();
    RegisterLowranceCommands();
    RegisterMagellanCommands();
    RegisterSimulatorCommands();
}

}  // namespace gps
