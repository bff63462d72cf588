// The Lowrance/Eagle commands of the main window's "Lowrance " menu.
#include "app/ui/lowrance_command_handlers.h"

#include "core/ui/form_registry.h"
#include "app/ui/main_form.h"
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/ui/small_dialogs.h"
#include "gps/lowrance_commands.h"
#include "gps/receiver_drivers.h"
#include "windows/ui/merge_events_dialog.h"

namespace app {

namespace {

// "Specify Track Number": the trail number, 0 after Cancel.
int AskTrailNumber()
{
    // The static_cast is unchecked, so the class registered under "fmPlotNumber" has to be
    // core::TfmPlotNumber. Change the registration and this cast together.
    auto* window = static_cast<core::TfmPlotNumber*>(core::CreateForm("fmPlotNumber"));
    if (!window || window->exec() != QDialog::Accepted) return 0;
    // The value is read after exec() has returned and only for Accepted; a cancelled window and a
    // window that could not be created both give 0, so callers treat 0 as "no trail chosen".
    return window->TrailNumber->value();
}

}  // namespace

void RegisterLowranceCommands(TfmMainForm& /*form*/)
{
    gps::SetLowranceTrailNumberAsker(AskTrailNumber);
    // The receiver is looked up when a merge runs, not here, so a change of receiver needs no new
    // registration. Without a driver, or with one that has no mergeEvents, the merge does nothing.
    windows::InstallEventMerger([](const std::string& key, const std::string& discard) {
        const gps::ReceiverDriver* driver = gps::ConfiguredReceiver();
        if (driver && driver->mergeEvents) driver->mergeEvents(key, discard);
    });
    const std::pair<const char*, void (*)()> commands[] = {
        {"DownloadWaypoints1Click", gps::LowranceGetWaypoints},
        {"DownloadEvents1Click", gps::LowranceGetEvents},
        {"DownloadPlotTrail1Click", gps::LowranceGetTrack},
        {"GetRoutesfromGPS1Click", gps::LowranceGetRoutes},
        {"ClearUnResWaypoints1Click", gps::LowranceDeleteUnreservedWaypoints},
        {"ClearreservedWaypointsfromGPS1Click", gps::LowranceDeleteReservedWaypoints},
        {"UploadEvents1Click", gps::LowranceSendEvents},
        {"SendPlotTrailtoGPS1Click", gps::LowranceSendTrack},
        {"SendRoutestoGPS1Click", gps::LowranceSendRoutes},
    };
    for (auto [handler, run] : commands) core::RegisterCommand(handler, run);
    // Registered apart because the table holds plain functions without parameters, and this one
    // takes a string.
    core::RegisterCommand("UploadWayPoints1Click", [] { gps::LowranceSendWaypoints(""); });
}

}  // namespace app
