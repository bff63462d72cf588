// The program interface's server, its hooks and the click notifications.
#include "app/ui/program_link.h"
#include "core/unknown_values.h"
#include "app/ui/regional_map_link.h"

#include "app/map_commands.h"
#include "app/ui/main_form.h"
#include "core/globals.h"
#include "core/startup_state.h"
#include "core/string_helpers.h"
#include "data/map_opening.h"
#include "data/map_pixel.h"
#include "data/place_names.h"
#include "data/track_file.h"
#include "geodesy/transverse_mercator.h"
#include "mapview/map_click_actions.h"
#include "mapview/map_index.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/map_pane.h"
#include "navigation/moving_map_seams.h"
#include "navigation/program_interface_commands.h"
#include "platform/api_link.h"
#include "platform/cp1252.h"
#include "platform/ui/api_server.h"
#include "platform/ui/qt_text.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>

#include <memory>

namespace app {

namespace {

// No reset: the program interface's server, which start-up starts and shut-down stops
std::unique_ptr<platform::ApiServer> server;

// Letters the code page lacks (a path put there as letters) reach the client in UTF-8, as the
// client would send them, not as '?'.
std::string ReadClipboardText() { return platform::FrameTextFromQString(QGuiApplication::clipboard()->text()); }

void SetClipboard(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

void WriteClipboardText(const std::string& text) { SetClipboard(platform::ToQString(text)); }

// A client's fields are read as it sends them, any of them a possible name; so the clipboard
// holds their letters, which a posted code then reads as the same command's fields.
void SetClipboardFromClient(const std::string& text) { SetClipboard(platform::QStringFromFrameText(text)); }

std::string ReadClipboardLetters() { return QGuiApplication::clipboard()->text().toStdString(); }

// A name that is no UTF-8 goes as the letters of its code-page bytes, which the clipboard's
// reader takes back to those bytes; Qt's file-name codec would lose them.
void WriteClipboardPath(const std::string& path)
{
    SetClipboard(platform::IsUtf8(path) ? platform::PathToQString(path) : platform::ToQString(path));
}

bool ToolDown(TfmMainForm& form, const char* name)
{
    const QAbstractButton* b = form.Button(name);
    return b && b->isChecked();
}

}  // namespace

bool StartProgramLink(const std::string& socketPath)
{
    StopProgramLink();
    navigation::ProgramInterfaceHooks& api = navigation::ProgramInterface();
    api.ReadClipboard = ReadClipboardLetters;
    api.WriteClipboard = WriteClipboardText;
    api.WriteClipboardPath = WriteClipboardPath;
    // Without a listening server replies and notifications go nowhere and no client is there.
    api.SendApiReply = [](int code, const std::string& text) {
        if (server) server->Reply(code, text);
    };
    api.SendApiNotification = [](int code, const std::string& text) {
        if (server) server->Notify(code, text);
    };
    api.HasClient = [] { return server && server->HasClient(); };

    platform::ApiServerHandlers handlers;
    handlers.Ready = [] { return !core::Startup().StartingUp; };
    // A command served while a map opens, or while track 1 is carried across a map switch,
    // would see the objects half gone: it waits until they stand again.
    handlers.Paused = [] { return data::MapOpening || data::TrackSetAside(); };
    // A map search asked for while another scan or search lets events run waits for it and
    // is answered then: a refusal here would be a box that holds the running scan.
    handlers.Waits = [](std::uint32_t kind, int code) {
        const bool searches = kind == platform::kApiCommand ? navigation::ApiCommandSearchesMaps(code)
                                                            : navigation::ApiPostedSearchesMaps(code);
        return searches && mapview::MapIndexInUse();
    };
    handlers.Command = navigation::RunApiCommand;
    handlers.Posted = navigation::RunApiPostedMessage;
    handlers.SetClipboard = SetClipboardFromClient;
    handlers.ReadClipboard = ReadClipboardText;
    server = std::make_unique<platform::ApiServer>(std::move(handlers));
    const std::string path = socketPath.empty() ? platform::DefaultApiSocketPath() : socketPath;
    std::string error;
    if (!server->Listen(path, error)) {
        qWarning("Running without the program interface: %s", error.c_str());
        server.reset();
        return false;
    }
    return true;
}

void StopProgramLink()
{
    navigation::ProgramInterfaceHooks& api = navigation::ProgramInterface();
    api.SendApiReply = nullptr;
    api.SendApiNotification = nullptr;
    api.HasClient = nullptr;
    api.ReadClipboard = nullptr;
    api.WriteClipboard = nullptr;
    api.WriteClipboardPath = nullptr;
    server.reset();
}

void SendClickNotification(int code, const std::string& text)
{
    navigation::ProgramInterfaceHooks& api = navigation::ProgramInterface();
    if (api.HasClient()) {
        api.SendApiNotification(code, text);
        return;
    }
    if (code == 160 && core::GetTabField(ReadClipboardText(), 1, "") == "map_dblclick") return;
    WriteClipboardText(text);
}

void InstallClickNotifications(mapview::MapPane& pane)
{
    mapview::ClickHooks().MapClickNotify = [] { return navigation::ProgramInterface().MapClickNotify; };
    mapview::ClickHooks().SendMapClick = [](const std::string& line) { SendClickNotification(160, line); };
    mapview::MapObjectsHooks& objects = pane.Objects().Hooks();
    objects.ObjectClickNotifications = [] { return navigation::ProgramInterface().ObjectClickReports; };
    objects.SendObjectClick = [](const std::string& line) { SendClickNotification(164, line); };
}

void Map3DblClick(TfmMainForm& form, int imageX, int imageY)
{
    if (ToolDown(form, "bTrackPoint") || ToolDown(form, "bCreatePoint") ||
        core::TheMapSession().MapToolMode == mapview::kToolMark)
        return;
    const double lat = data::MapPixelToLat(imageX, imageY), lon = data::MapPixelToLon(imageX, imageY);
    // A map without calibration has no position to report or centre on.
    if (lat == core::NoPosition || lon == core::NoPosition) return;
    if (navigation::ProgramInterface().MapDoubleClickNotify) {
        std::string zone;
        double easting = 0, northing = 0;
        geodesy::LatLonToUtm(zone, easting, northing, lat, lon, core::TheMapSession().SourceDatumIndex);
        SendClickNotification(162, MapDoubleClickLine(imageX, imageY, lat, lon, zone, easting, northing));
    }
    data::NameSearchMapHooks().CentreMapOnPosition(lat, lon);
    UpdateRegMapForm(lat, lon);
}

}  // namespace app
