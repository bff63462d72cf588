// The Garmin commands of the main window's menus and object popup.
#include "app/ui/garmin_command_handlers.h"

#include "core/command_registry.h"
#include "core/globals.h"
#include "core/ui/form_registry.h"
#include "app/ui/main_form.h"
#include "data/wp_text_file.h"
#include "gps/garmin_commands.h"
#include "gps/garmin_link.h"
#include "gps/garmin_sequences.h"
#include "gps/receiver_drivers.h"
#include "gps/transfer_frame.h"
#include "gps/ui/garmin_track_window.h"
#include "gps/ui/merge_waypoints_window.h"

#include <QAction>
#include <QPointer>

namespace app {

namespace {

// The stop window and the receiver menu of the main window during a transfer.
class MainTransferView final : public gps::TransferView {
public:
    // A QPointer turns null by itself when the form is destroyed. The view is a static object that
    // outlives the window, so a plain pointer would be left dangling here.
    QPointer<TfmMainForm> form;
    void ShowStopWindow(bool shown) override
    {
        if (QWidget* stop = core::FindForm("fmGPSstop")) stop->setVisible(shown);
    }
    void EnableMakeMenu(bool enabled) override
    {
        if (!form) return;
        // The driver is asked for on each call, so the menu that changes is that of the receiver
        // configured now. With no driver the item "Garmin1" is used instead.
        const gps::ReceiverDriver* driver = gps::ConfiguredReceiver();
        if (QAction* menu = form->Item(driver ? driver->make->menu : "Garmin1")) menu->setEnabled(enabled);
    }
};

MainTransferView& View()
{
    // Built on the first call and kept until the program ends, so the address handed to
    // gps::InstallTransferView stays valid for later transfers.
    static MainTransferView view;
    return view;
}

}  // namespace

void RegisterGarminCommands(TfmMainForm& form)
{
    // Set before the view is installed, so that a transfer finds the form. Registering again
    // points the same view at the new form.
    View().form = &form;
    gps::InstallTransferView(&View());
    gps::SetGarminTrackNameAsker(gps::AskGarminTrackName);
    // The commands here are plain functions without parameters. Those that need an argument or the
    // form are registered one by one below as lambdas.
    const std::pair<const char*, void (*)()> commands[] = {
        {"GetWaypointsfromGPS1Click", gps::GarminGetWaypoints},
        {"GetTrackfromGPS1Click", gps::GarminGetTrack},
        {"GetRoutesfromGPS2Click", gps::GarminGetRoutes},
        {"SendTracktoGPS1Click", gps::GarminSendTrack},
        {"SendRoutestoGPS2Click", gps::GarminSendRoutes},
        {"GPSTurnOff1Click", gps::GarminTurnOff},
        {"GetAlmanac1Click", gps::GarminGetAlmanac},
        {"ShowProtocolInfo1Click", gps::GarminShowProtocolInfo},
        {"GPSLightOn1Click", gps::GarminLightOn},
        {"GPSLightOff1Click", gps::GarminLightOff},
        {"ImportWaypointTextfile1Click", data::ImportWaypointTextFile},
        {"LoadTrackTextFile1Click", data::ImportTrackTextFile},
    };
    for (auto [handler, run] : commands) core::RegisterCommand(handler, run);
    core::RegisterCommand("SendWaypointstoGPS1Click", [] { gps::GarminSendWaypoints(""); });
    core::RegisterCommand("WriteWaypointTextFile1Click", [] { data::WriteWaypointTextFile(true); });
    core::RegisterCommand("SaveTrackTextFile1Click", [] { data::WriteTrackTextFile(true); });
    core::RegisterCommand("MergeWaypointsfromGPS1Click", [&form] { gps::MergeWaypointsFromGps(&form); });
    core::RegisterCommand("UploadSingleWaypoint1Click", [&form] {
        // Looked up at the click and not at registration, so a change of receiver counts at once.
        // A driver without a sendSingleWaypoint function makes the command do nothing.
        const gps::ReceiverDriver* driver = gps::ConfiguredReceiver();
        if (driver && driver->sendSingleWaypoint) driver->sendSingleWaypoint(form.PopupNumber());
    });
}

}  // namespace app
