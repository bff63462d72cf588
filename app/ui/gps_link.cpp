// The main window's receiver link: line routing, the decoders' host and the start and
// stop of communication.
#include "app/ui/gps_link.h"

#include "core/globals.h"
#include "core/menu_tables.h"
#include "core/settings_store.h"
#include "core/startup_services.h"
#include "core/string_helpers.h"
#include "data/object_stores.h"
#include "app/gps_commands.h"
#include "app/ui/find_map_window.h"
#include "app/ui/form_registry.h"
#include "app/ui/main_form.h"
#include "geodesy/datum_conversion.h"
#include "gps/garmin_link.h"
#include "gps/garmin_sequences.h"
#include "gps/gps_window_links.h"
#include "gps/nmea_input.h"
#include "gps/wpl_transfer.h"
#include "gps/serial_link.h"
#include "gps/ui/received_line_bridge.h"
#include "mapview/ui/map_pane.h"
#include "mapview/ui/map_objects_layer.h"
#include "navigation/moving_map.h"
#include "navigation/moving_map_seams.h"
#include "navigation/navigation.h"
#include "navigation/track_replay.h"
#include "navigation/ui/moving_map_control_window.h"
#include "navigation/ui/compass_rose.h"
#include "navigation/ui/navigation_overlays.h"
#include "navigation/ui/placed_symbols_painter.h"
#include "data/track_store.h"
#include "data/map_file.h"
#include "data/polygons.h"
#include "core/units.h"
#include "data/map_pixel.h"
#include "platform/dialogs.h"
#include "platform/program_folder.h"

#include <QAbstractButton>
#include <QAction>
#include <QPushButton>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <cmath>
#include <span>

namespace app {

namespace {

bool GarminPvtMode() { return GpsMake == "garmin" && UsePvt; }

}  // namespace

TGpsLink::TGpsLink(TfmMainForm& form) : form_(form), bridge_(std::make_unique<gps::ui::ReceivedLineBridge>())
{
    QObject::connect(bridge_.get(), &gps::ui::ReceivedLineBridge::lineReceived, &form_,
                     [this](const QByteArray& line) { LineReceived(line); });
    gps::InstallNmeaInputHost(this);
    navigation::InstallMovingMapHost(this);
    navigation::ConnectMovingMap();
    navigation::ConnectNavigation();
    navigation::MapChange().ConvertNavigationOrigin = [](int oldDatum, int newDatum) {
        navigation::TNavigationState& nav = navigation::NavigationStateOf();
        geodesy::ConvertDatum(oldDatum, newDatum, nav.OriginLat, nav.OriginLon);
        geodesy::ConvertDatum(oldDatum, newDatum, nav.LegStartLat, nav.LegStartLon);
    };
    // Shut-down closes the port even while a transfer holds it.
    StartupServices& s = Services();
    if (!s.GarminClosePort) {
        ownsCloseHook_ = true;
        s.GarminClosePort = [] { gps::CloseGpsPort(); };
    }
}

TGpsLink::~TGpsLink()
{
    const navigation::TMovingMapState& state = navigation::MovingMapStateOf();
    if (state.MovingMapOn) CloseReceiverLink(state.Input);
    navigation::DisconnectNavigation();
    navigation::DisconnectMovingMap();
    navigation::MapChange().ConvertNavigationOrigin = nullptr;
    if (&navigation::MovingMapHostOf() == this) navigation::InstallMovingMapHost(nullptr);
    if (ownsCloseHook_) Services().GarminClosePort = nullptr;
    if (&gps::NmeaHost() == this) gps::InstallNmeaInputHost(nullptr);
}

void TGpsLink::LineReceived(const QByteArray& line)
{
    if (GarminPvtMode()) {
        gps::DecodeGarminPvtPacket(std::string(line.constData(), static_cast<std::size_t>(line.size())));
        return;
    }
    std::string text(line.constData(), static_cast<std::size_t>(line.size()));
    // A plain NMEA receiver outside the moving map is sending its waypoints.
    if (GpsMake == "nmea" && !MovingMapOn()) return gps::StoreWplLine(text);
    gps::ProcessNmeaLine(text);
}

bool TGpsLink::MovingMapOn() { return navigation::MovingMapStateOf().MovingMapOn; }
bool TGpsLink::DepthFileFound() { return navigation::MovingMapStateOf().DepthFileFound; }
bool TGpsLink::MessageInput() { return navigation::MovingMapStateOf().MessageInput; }

bool TGpsLink::OpenReceiverLink(navigation::MovingMapInput input)
{
    switch (input) {
    case navigation::MovingMapInput::Simulator:  // the simulator window feeds the decoder itself
    case navigation::MovingMapInput::ProgramInterface: return true;
    case navigation::MovingMapInput::ExchangeFile: form_.NMEAfileTimer->start(); return true;
    case navigation::MovingMapInput::Receiver: return OpenReceiverPort();
    }
    return false;
}

bool TGpsLink::OpenReceiverPort()
{
    gps::CloseGpsPort();
    if (GpsMake == "lowrance" || GpsMake == "mlr" || GpsMake == "silva") return gps::OpenGpsPort(true);
    if (GpsMake != "garmin" && GpsMake != "magellan" && GpsMake != "nmea") return false;
    if (GarminPvtMode()) {
        const bool linked = gps::GarminOpenLink(false);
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

void TGpsLink::CloseReceiverLink(navigation::MovingMapInput input)
{
    gps::StopReadThread();
    if (gps::GarminLink().PvtOn) gps::GarminPvtOff();
    if (input == navigation::MovingMapInput::ExchangeFile)
        form_.NMEAfileTimer->stop();
    else
        gps::CloseGpsPort();
}

void TGpsLink::ShowRunning(bool running)
{
    if (QAbstractButton* b = form_.Button("bTrackPoint")) {
        if (running) b->setChecked(false);
        b->setEnabled(!running);
    }
    form_.ApplyStates(MovingMapStates(running));
    if (auto* control = dynamic_cast<navigation::ui::TfmMovingMapControl*>(FindForm("fmMovingMapControl")))
        control->ShowRunning(running);
}

void TGpsLink::EnableStartButton(bool enabled)
{
    if (auto* control = dynamic_cast<navigation::ui::TfmMovingMapControl*>(FindForm("fmMovingMapControl")))
        control->bStart->setEnabled(enabled);
}

void TGpsLink::ShowDepthCaption()
{
    if (auto* control = dynamic_cast<navigation::ui::TfmMovingMapControl*>(FindForm("fmMovingMapControl")))
        control->ShowDepthCaption();
}

void TGpsLink::ShowFixStatus()
{
    if (gps::FixStatusView* view = gps::CurrentFixStatusView())
        view->ShowFixStatus(gps::FixQualityText, gps::FixSatellites, gps::DgpsStation, gps::DgpsAge, gps::FixHdop);
}

void TGpsLink::ShowObjectCounts()
{
    ShowWaypointCount();
    ShowEventCount();
}

bool TGpsLink::IgnoreValidDataFlag()
{
    const QAction* item = form_.Item("IgnoreValidDataFlag1");
    return !item || item->isChecked();
}

bool TGpsLink::AppClosing() { return form_.Closing(); }
bool TGpsLink::Closing() { return form_.Closing(); }

void TGpsLink::ProcessMessages() { QCoreApplication::processEvents(); }

void TGpsLink::ConvertFixToMapDatum(double lat, double lon, double& mapLat, double& mapLon)
{
    mapLat = lat;
    mapLon = lon;
    const int receiverDatum = GarminPvtMode() ? GpsDatumIndex : NmeaOutputDatumIndex;
    geodesy::ConvertDatum(receiverDatum, SourceDatumIndex, mapLat, mapLon);
}

std::string TGpsLink::StatusPanelText(int panel) { return form_.StatusText(panel); }
void TGpsLink::SetStatusPanelText(int panel, const std::string& text) { form_.SetStatusText(panel, text); }
std::string TGpsLink::StatusText(int panel) { return form_.StatusText(panel); }
void TGpsLink::SetStatusText(int panel, const std::string& text) { form_.SetStatusText(panel, text); }

bool TGpsLink::AutoScrollMap()
{
    const QAction* item = form_.Item("AutoCenterPosition1");
    return !item || item->isChecked();
}

bool TGpsLink::AttachCursorLine()
{
    const QAction* item = form_.Item("AttachCursorLinetoPosition1");
    return item && item->isChecked();
}

bool TGpsLink::MapPixel(double lat, double lon, int& x, int& y)
{
    if (MapImageFileName.empty()) return false;
    x = LatLonToMapX(lat, lon);
    y = LatLonToMapY(lat, lon);
    return true;
}

double TGpsLink::MapNorthAngle(int x, int y) { return app::MapNorthAngle(x, y); }

bool TGpsLink::InsideMapBorder(double lat, double lon)
{
    return app::InsideMapBorder(lat, lon);
}

std::string TGpsLink::CurrentMapFile() { return app::CurrentMapFile; }

navigation::MapViewGeometry TGpsLink::Geometry()
{
    navigation::MapViewGeometry g;
    g.imageWidth = MapImageWidth;
    g.imageHeight = MapImageHeight;
    g.zoomPercent = ZoomPercent;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        g.screenWidth = screen->size().width();
        g.screenHeight = screen->size().height();
    }
    if (mapview::MapPane* pane = mapview::ActiveMapPane()) {
        const mapview::PaneView view = pane->View();
        g.hPos = view.h;
        g.vPos = view.v;
        g.clientWidth = view.clientWidth;
        g.clientHeight = view.clientHeight;
        g.hRange = view.hRange;
        g.vRange = view.vRange;
    }
    return g;
}

void TGpsLink::ScrollTo(int h, int v)
{
    if (mapview::MapPane* pane = mapview::ActiveMapPane()) pane->ScrollMapTo(h, v);
}

bool TGpsLink::RefillsScreenBitmap()
{
    mapview::MapPane* pane = mapview::ActiveMapPane();
    return pane && pane->Band().Reader() != nullptr;
}

void TGpsLink::PaintMapImageRect(int width, int height)
{
    mapview::MapPane* pane = mapview::ActiveMapPane();
    if (!pane) return;
    const mapview::PaneView view = pane->View();
    pane->PaintMapImageRect(view.v, height, view.h, width);
}

void TGpsLink::ScrollMapBy(int dx, int dy)
{
    if (mapview::MapPane* pane = mapview::ActiveMapPane()) pane->ScrollMapBy(dx, dy);
}

void TGpsLink::InvalidateMap()
{
    if (form_.Map3) form_.Map3->update();
}

void TGpsLink::UpdateGuideBox() { CALL_SERVICE(UpdateGuideBox); }

bool TGpsLink::ApplicationActive() { return QGuiApplication::applicationState() == Qt::ApplicationActive; }

void TGpsLink::DrawDistanceLine(double lat1, double lon1, double lat2, double lon2)
{
    form_.update();
    form_.DrawCursorLine('d', lat1, lon1, lat2, lon2);
}

void ConnectMovingMapToPane(mapview::MapPane& pane)
{
    static navigation::ui::OverlayLinks links;
    links.MapPixel = [](double lat, double lon, int& x, int& y) { return StoreMapView().LatLonToMapPixel(lat, lon, x, y); };
    links.ReplayWindowVisible = [] {
        const QWidget* replay = FindForm("fmTrackReplay");
        return replay && replay->isVisible();
    };
    using mapview::OverlayContext;
    pane.SetOverlay(mapview::OverlaySlot::NavigationMarks, [](QPainter& p, const OverlayContext& c) {
        navigation::ui::DrawActiveRouteLeg(p, links, c.scrollX, c.scrollY, c.zoomPercent);
        navigation::ui::DrawNavigationLine(p, links, c.scrollX, c.scrollY);
        navigation::ui::DrawNavigationStartMark(p, links, c.scrollX, c.scrollY, c.zoomPercent);
    });
    // The rose also prints (at twice its line widths); saved images leave it out.
    pane.SetOverlay(
        mapview::OverlaySlot::CompassRose,
        [](QPainter& p, const OverlayContext& c) {
            if (!CompassAtCursor || c.target == mapview::DrawTarget::Image) return;
            navigation::ui::CompassRosePlace rose;
            rose.mode = c.target == mapview::DrawTarget::Print ? "print" : "map";
            rose.offsetX = c.scrollX;
            rose.offsetY = c.scrollY;
            rose.x = CompassAtCursorX;
            rose.y = CompassAtCursorY;
            rose.zoomPercent = c.zoomPercent;
            rose.northAngle = navigation::MovingMapStateOf().NorthAngle;
            navigation::ui::DrawCompassRose(p, rose);
        },
        true);
    pane.SetOverlay(mapview::OverlaySlot::LiveTrackTail, [](QPainter& p, const OverlayContext& c) {
        navigation::ui::DrawLiveTrackTail(p, links, c.scrollX, c.scrollY);
    });
    pane.SetOverlay(mapview::OverlaySlot::MovingMapOverlays, [](QPainter& p, const OverlayContext& c) {
        navigation::ui::DrawMovingMapPosition(p, c.scrollX, c.scrollY, c.zoomPercent);
        navigation::ui::DrawAvlObjects(p, c.scrollX, c.scrollY, c.zoomPercent);
    });
    mapview::MapObjectsHooks& hooks = pane.Objects().Hooks();
    hooks.MovingMapRunning = [] { return navigation::MovingMapStateOf().MovingMapOn; };
    hooks.ReplayStretch = [](data::TTrackPointRec*& first, data::TTrackPointRec*& last) {
        const navigation::TReplayState& replay = navigation::ReplayStateOf();
        const int track = replay.ReplayTrack;
        if (replay.ReplayCount <= replay.ClearedCount || track < 1 || track > data::TrackCount) return 0;
        first = last = nullptr;
        int i = 0;
        for (data::TTrackPointRec* p = data::TrackTable[static_cast<std::size_t>(track)].Head; p; p = p->Next, ++i) {
            if (i == replay.ClearedCount) first = p;
            if (i == replay.ReplayCount - 1) {
                last = p;
                break;
            }
        }
        return first ? track : 0;
    };
}

}  // namespace app
