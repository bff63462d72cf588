// The main window's receiver link: line routing, the decoders' host and the start and
// stop of communication.
#include "app/ui/gps_link.h"

#include "app/core/globals.h"
#include "app/core/menu_tables.h"
#include "app/core/settings_store.h"
#include "app/core/startup_services.h"
#include "app/core/string_helpers.h"
#include "app/object_store_helpers.h"
#include "app/ui/form_registry.h"
#include "app/ui/main_form.h"
#include "geodesy/datum_conversion.h"
#include "gps/garmin_link.h"
#include "gps/garmin_sequences.h"
#include "gps/gps_window_links.h"
#include "gps/nmea_input.h"
#include "gps/serial_link.h"
#include "gps/ui/received_line_bridge.h"
#include "platform/dialogs.h"
#include "platform/program_folder.h"

#include <QAbstractButton>
#include <QAction>
#include <QTimer>

#include <cmath>

namespace app {

namespace {

bool GarminPvtMode() { return GpsMake == "garmin" && UsePvt; }

bool ProgramFileExists(const char* name) { return platform::FileExistsNoCase(ProgramFolder, name); }

}  // namespace

TGpsLink::TGpsLink(TfmMainForm& form) : form_(form), bridge_(std::make_unique<gps::ui::ReceivedLineBridge>())
{
    QObject::connect(bridge_.get(), &gps::ui::ReceivedLineBridge::lineReceived, &form_,
                     [this](const QByteArray& line) { LineReceived(line); });
    gps::InstallNmeaInputHost(this);
    // A moving map that installed its own start and stop keeps them.
    StartupServices& s = Services();
    if (!s.StartMovingMap && !s.StopMovingMap) {
        ownsStartHooks_ = true;
        s.StartMovingMap = [this](bool freshStart, int inputMode) { Start(freshStart, inputMode); };
        s.StopMovingMap = [this] { Stop(); };
    }
    // Shut-down closes the port even while a transfer holds it.
    if (!s.GarminClosePort) {
        ownsCloseHook_ = true;
        s.GarminClosePort = [] { gps::CloseGpsPort(); };
    }
}

TGpsLink::~TGpsLink()
{
    if (running_) {
        gps::StopReadThread();
        if (!fileInput_) gps::CloseGpsPort();
    }
    StartupServices& s = Services();
    if (ownsStartHooks_) {
        s.StartMovingMap = nullptr;
        s.StopMovingMap = nullptr;
    }
    if (ownsCloseHook_) s.GarminClosePort = nullptr;
    if (&gps::NmeaHost() == this) gps::InstallNmeaInputHost(nullptr);
}

void TGpsLink::LineReceived(const QByteArray& line)
{
    if (GarminPvtMode()) {
        gps::DecodeGarminPvtPacket(std::string(line.constData(), static_cast<std::size_t>(line.size())));
        return;
    }
    gps::ProcessNmeaLine(std::string(line.constData(), static_cast<std::size_t>(line.size())));
}

bool TGpsLink::Start(bool /*freshStart*/, int inputMode)
{
    if (running_) return true;
    messageInput_ = inputMode == 1 || ProgramFileExists("mmMessage.flg");
    const bool apiInput = inputMode == 2;
    fileInput_ = ProgramFileExists("mmfile.flg");
    depthFileFound_ = ProgramFileExists("mmDepth.d1");

    form_.ApplyStates({{"StartCommunication1", StateProp::Enabled, false},
                       {"StopCommunication1", StateProp::Enabled, false}});
    running_ = true;
    gps::Lat = gps::Lon = 0;
    gps::ResetNmeaInput();
    ResetFixStatus();

    bool linked = true;
    if (FormExists("fmMMsimulator")) {
        // The simulator window feeds the decoder itself.
    } else if (fileInput_ || apiInput || messageInput_) {
        if (fileInput_) form_.NMEAfileTimer->start();
    } else {
        linked = OpenReceiverPort();
    }
    if (!linked) {
        platform::MessageDlg(ResourceString("Could not Initialize Communications"), platform::MsgDlgType::Error,
                             platform::mbOK);
        running_ = false;
        messageInput_ = fileInput_ = depthFileFound_ = false;
        form_.ApplyStates(MovingMapStates(false));
        return false;
    }
    gps::FixTimeText.clear();
    if (QAbstractButton* b = form_.Button("bTrackPoint")) {
        b->setChecked(false);
        b->setEnabled(false);
    }
    form_.SetStatusText(0, ResourceString("Moving map is On"));
    form_.SetStatusText(1, "");
    form_.ApplyStates(MovingMapStates(true));
    return true;
}

bool TGpsLink::OpenReceiverPort()
{
    gps::CloseGpsPort();
    if (GpsMake == "lowrance" || GpsMake == "mlr" || GpsMake == "silva") return gps::OpenGpsPort(true);
    if (GpsMake != "garmin" && GpsMake != "magellan" && GpsMake != "nmea") return false;
    if (GarminPvtMode()) {
        // Opening the Garmin link stops a running moving map first: not this starting one.
        startingGarminLink_ = true;
        const bool linked = gps::GarminOpenPort(false);
        startingGarminLink_ = false;
        if (linked && gps::GarminPvtOn()) return true;
        if (linked) gps::GarminClosePort();
        return false;
    }
    if (!gps::OpenGpsPort(true)) return false;
    if (TripmateWakeUp) {
        const std::string delay = ReadIniString("Tripmate", "Delay", "5000");
        char* end = nullptr;
        const double ms = std::strtod(delay.c_str(), &end);
        WaitMilliseconds(end != delay.c_str() && ms > 0 ? static_cast<int>(std::lround(ms)) : 0);
        gps::WriteGpsPort("ASTRAL\r\n");
    }
    return true;
}

void TGpsLink::Stop()
{
    if (!running_ || startingGarminLink_) return;
    gps::StopReadThread();
    if (gps::GarminLink().PvtOn) gps::GarminPvtOff();
    if (fileInput_)
        form_.NMEAfileTimer->stop();
    else
        gps::CloseGpsPort();
    running_ = false;
    gps::Lat = gps::Lon = 0;
    messageInput_ = fileInput_ = depthFileFound_ = false;
    gps::DepthSeen = false;
    gps::PositionDecodeBusy = false;
    if (QAbstractButton* b = form_.Button("bTrackPoint")) b->setEnabled(true);
    ResetFixStatus();
    if (gps::FixStatusView* view = gps::CurrentFixStatusView())
        view->ShowFixStatus(gps::FixQualityText, gps::FixSatellites, gps::DgpsStation, gps::DgpsAge, gps::FixHdop);
    form_.ApplyStates(MovingMapStates(false));
    form_.SetStatusText(0, ResourceString("Moving Map is Off"));
    form_.SetStatusText(3, "");
    ShowWaypointCount();
    ShowEventCount();
}

void TGpsLink::ResetFixStatus()
{
    gps::FixQualityText = "----";
    gps::FixSatellites = 0;
    gps::FixHdop = 0;
    gps::DgpsStation.clear();
    gps::DgpsAge = 0;
    gps::AltitudeFt = -777.0f;
}

bool TGpsLink::IgnoreValidDataFlag()
{
    const QAction* item = form_.Item("IgnoreValidDataFlag1");
    return !item || item->isChecked();
}

bool TGpsLink::AppClosing() { return form_.Closing(); }

void TGpsLink::ProcessMovingMapFix(double lat, double lon, double course, double /*fixTimeUtc*/)
{
    if (form_.Closing()) return;
    if (course == 777.0) course = gps::LastCourse;
    gps::LastCourse = course;
    if (lat == 0 && lon == 0) {
        form_.SetStatusText(0, ResourceString("Moving Map - Invalid Data"));
        return;
    }
    // The marker blinks with each fix.
    const std::string on = ResourceString("Moving map is On");
    form_.SetStatusText(0, form_.StatusText(0) == on ? on + "  <+>" : on);
}

void TGpsLink::ConvertFixToMapDatum(double lat, double lon, double& mapLat, double& mapLon)
{
    mapLat = lat;
    mapLon = lon;
    const int receiverDatum = GarminPvtMode() ? GpsDatumIndex : NmeaOutputDatumIndex;
    geodesy::ConvertDatum(receiverDatum, SourceDatumIndex, mapLat, mapLon);
}

std::string TGpsLink::StatusPanelText(int panel) { return form_.StatusText(panel); }

void TGpsLink::SetStatusPanelText(int panel, const std::string& text) { form_.SetStatusText(panel, text); }

}  // namespace app
