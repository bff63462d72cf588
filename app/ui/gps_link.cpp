// The main window's receiver link: line routing, the decoders' host and the start and
// stop of communication.
#include "app/ui/gps_link.h"

#include "core/command_registry.h"
#include "core/globals.h"
#include "core/menu_tables.h"
#include "core/string_helpers.h"
#include "data/object_stores.h"
#include "app/gps_commands.h"
#include "app/moving_map_link.h"
#include "core/ui/form_registry.h"
#include "app/ui/main_form.h"
#include "app/ui/navigation_pane_host.h"
#include "app/ui/status_bar.h"
#include "app/ui/tool_glyphs.h"
#include "data/map_calibration.h"
#include "geodesy/distance_bearing.h"
#include "gps/gps_window_links.h"
#include "gps/nmea_input.h"
#include "gps/receiver_drivers.h"
#include "gps/ui/received_line_bridge.h"
#include "mapview/ui/map_pane.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/zoom_window.h"
#include "navigation/moving_map.h"
#include "navigation/moving_map_seams.h"
#include "navigation/navigation.h"
#include "navigation/track_replay.h"
#include "navigation/ui/moving_map_control_window.h"
#include "navigation/ui/compass_rose.h"
#include "navigation/ui/navigation_overlays.h"
#include "navigation/ui/placed_symbols_painter.h"
#include "navigation/ui/regional_map_window.h"
#include "data/track_store.h"
#include "platform/dialogs.h"
#include "platform/ui/qt_text.h"
#include "platform/program_folder.h"
#include "windows/ui/track_control_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QPushButton>
#include <QGuiApplication>
#include <QLabel>
#include <QTimer>

#include <cmath>

namespace app {

TGpsLink::TGpsLink(TfmMainForm& form)
    : form_(form),
      bridge_(std::make_unique<gps::ReceivedLineBridge>()),
      pane_(std::make_unique<TNavigationPaneHost>(form))
{
    // The form is the connection's context object, so with Qt's automatic connection type the
    // lambda runs in the form's thread even if the signal is emitted in another one. The lambda
    // holds this, which is sound because the bridge belongs to this object and its connections end
    // with it.
    QObject::connect(bridge_.get(), &gps::ReceivedLineBridge::lineReceived, &form_,
                     [this](const QByteArray& line) { LineReceived(line); });
    // One object serves three host interfaces, while the map pane host is an object of its own.
    // All four are in place before JoinMovingMapEngine runs.
    gps::InstallNmeaInputHost(this);
    gps::InstallReceiverLinkHost(this);
    navigation::InstallMovingMapHost(this);
    navigation::InstallMapPaneHost(pane_.get());
    JoinMovingMapEngine();
    // The regional map window follows the fixes while it is open.
    navigation::RegionalMap().ShowGpsPosition = [](int datum, double lat, double lon) {
        // The window is looked up again for each fix, so it may be closed or made anew in between.
        // Without one the fix is simply not shown there.
        if (auto* regional = dynamic_cast<navigation::TfmRegMap*>(core::FindForm("fmRegMap")))
            regional->ShowGpsPosition(datum, lat, lon);
    };
}

// Undoes the constructor while the members are still alive, beginning with the engine. A host is
// withdrawn only if it is still this object's own, so a link created later that has already taken
// over a seam keeps it.
TGpsLink::~TGpsLink()
{
    LeaveMovingMapEngine();
    // Empties the whole set of regional map hooks, not just ShowGpsPosition, and does so without
    // asking who set them.
    navigation::RegionalMap() = {};
    if (&navigation::MapPaneHostOf() == pane_.get()) navigation::InstallMapPaneHost(nullptr);
    if (&navigation::MovingMapHostOf() == this) navigation::InstallMovingMapHost(nullptr);
    if (&gps::ReceiverLinkHostOf() == this) gps::InstallReceiverLinkHost(nullptr);
    if (&gps::NmeaHost() == this) gps::InstallNmeaInputHost(nullptr);
}

void TGpsLink::LineReceived(const QByteArray& line)
{
    // The length is passed explicitly, so a zero byte inside a received line does not cut it
    // short. The decoder gets its own copy of the bytes.
    gps::DecodeReceivedLine(std::string(line.constData(), static_cast<std::size_t>(line.size())));
}

// The namespace qualifier matters: without it the name would find this method first and the call
// would recurse without end.
void TGpsLink::StopMovingMap() { navigation::StopMovingMap(); }

// These three flags are read from the shared moving map state at each call and never cached here,
// so the decoders see a change at once.
bool TGpsLink::MovingMapOn() { return navigation::MovingMapStateOf().MovingMapOn; }
bool TGpsLink::DepthFileFound() { return navigation::MovingMapStateOf().DepthFileFound; }
bool TGpsLink::MessageInput() { return navigation::MovingMapStateOf().MessageInput; }

void TGpsLink::StartExchangeFilePoll() { form_.NMEAfileTimer->start(); }
void TGpsLink::StopExchangeFilePoll() { form_.NMEAfileTimer->stop(); }

// Handles the start and the stop of the moving map. It may be called twice with the same value:
// the widths are guarded by panelWidthsBeforeRun_, and the other settings are only written again.
void TGpsLink::ShowRunning(bool running)
{
    // No manual track points while the moving map logs the track: the tool is left as its
    // button's release leaves it, and the track control's track-point buttons follow. The
    // button's own picture says so while the moving map runs.
    if (QAbstractButton* b = form_.Button("bTrackPoint")) {
        // Read before setChecked(false) below, which would wipe out the answer.
        const bool leaveTool = running && b->isChecked();
        // The picture changes on a start, and on a stop only if the button was disabled. A stop
        // while the button is already enabled therefore leaves its present icon alone.
        if (running || !b->isEnabled()) b->setIcon(ToolGlyph(running ? "bTrackDisabled" : "bTrackEnabled"));
        if (running) b->setChecked(false);
        b->setEnabled(!running);
        // setChecked does not emit clicked, so the command is run by hand to let the tool go. It
        // comes last so that the handler finds the button already released and disabled.
        if (leaveTool) core::RunCommand("bTrackPointClick");
    }
    // The menu's ways to the same tool: its mirror item, and Area Calculation, which puts it down.
    for (const char* item : {"TrackPoint1", "AreaCalculation1"})
        if (QAction* action = form_.Item(item)) action->setEnabled(!running);
    if (auto* trackControl = dynamic_cast<windows::TfmTrackControl*>(core::FindForm("fmTrackControl")))
        trackControl->ShowTrackPointTools();
    form_.ApplyStates(core::MovingMapStates(running));
    if (auto* control = dynamic_cast<navigation::TfmMovingMapControl*>(core::FindForm("fmMovingMapControl")))
        control->ShowRunning(running);
    // While it runs, the moving map's texts take panel 0 and panel 2 shrinks to a sliver;
    // the stop gives the panels their widths back.
    if (running && !panelWidthsBeforeRun_) {
        // Saved only on the first start. A second ShowRunning(true) would otherwise record the
        // narrowed widths, such as 2 for panel 2, and the stop would bring those back.
        panelWidthsBeforeRun_ = {form_.StatusPanels[0]->width(), form_.StatusPanels[1]->width(),
                                 form_.StatusPanels[2]->width()};
        // The logical resolution picks the width: at 96 dpi panel 0 gets 125 pixels, at 120 dpi it
        // gets 150, which leaves room for the larger text.
        form_.StatusPanels[0]->setFixedWidth(form_.logicalDpiX() > 96 ? 150 : 125);
        form_.StatusPanels[2]->setFixedWidth(2);
    } else if (!running && panelWidthsBeforeRun_) {
        // Panel 1 is restored with the others although this method does not resize it. The reset
        // afterwards makes a repeated stop harmless and lets the next start save fresh widths.
        for (std::size_t i = 0; i < 3; ++i) form_.StatusPanels[i]->setFixedWidth((*panelWidthsBeforeRun_)[i]);
        panelWidthsBeforeRun_.reset();
    }
    form_.Map3->update();
}

void TGpsLink::EnableStartButton(bool enabled)
{
    // If the control window does not exist the request is dropped and not remembered.
    if (auto* control = dynamic_cast<navigation::TfmMovingMapControl*>(core::FindForm("fmMovingMapControl")))
        control->bStart->setEnabled(enabled);
}

void TGpsLink::DisableCommunicationItems()
{
    // This only disables the two items; nothing in this class enables them by name again.
    for (const char* item : {"StartCommunication1", "StopCommunication1"})
        if (QAction* action = form_.Item(item)) action->setEnabled(false);
}

// This overload puts the given text on the label as it is. The one without a parameter leaves it
// to the control window to decide what the label shows.
void TGpsLink::ShowDepthCaption(const std::string& caption)
{
    if (auto* control = dynamic_cast<navigation::TfmMovingMapControl*>(core::FindForm("fmMovingMapControl")))
        control->nAltitudeLabel->setText(platform::ToQString(caption));
}

void TGpsLink::ShowAltitudeReadout(const std::string& text)
{
    if (auto* control = dynamic_cast<navigation::TfmMovingMapControl*>(core::FindForm("fmMovingMapControl")))
        control->nAltitudetxt->setText(platform::ToQString(text));
}

void TGpsLink::ShowDepthCaption()
{
    if (auto* control = dynamic_cast<navigation::TfmMovingMapControl*>(core::FindForm("fmMovingMapControl")))
        control->ShowDepthCaption();
}

bool TGpsLink::IgnoreValidDataFlag()
{
    const QAction* item = form_.Item("IgnoreValidDataFlag1");
    // An absent menu item counts as checked, so the answer is then true. AttachCursorLine takes
    // the opposite default.
    return !item || item->isChecked();
}

bool TGpsLink::AppClosing() { return form_.Closing(); }

std::string TGpsLink::StatusPanelText(int panel) { return form_.StatusText(panel); }
void TGpsLink::SetStatusPanelText(int panel, const std::string& text) { form_.SetStatusText(panel, text); }
// Gives the same result as StatusPanelText. Two of the host interfaces ask for the panel text
// under different names, and both must be answered.
std::string TGpsLink::StatusText(int panel) { return form_.StatusText(panel); }

bool TGpsLink::AutoScrollMap()
{
    const QAction* item = form_.Item("AutoCenterPosition1");
    // Scrolling along is the default: without the menu item the answer is true, and only an
    // unchecked item turns it off.
    return !item || item->isChecked();
}

bool TGpsLink::AttachCursorLine()
{
    const QAction* item = form_.Item("AttachCursorLinetoPosition1");
    // Here an absent item means no, so the line is attached only when the item exists and is
    // checked.
    return item && item->isChecked();
}

void TGpsLink::FollowPosition(int fullX, int fullY)
{
    // While a placement tool is down the zoom window keeps showing what the mouse points at.
    static constexpr const char* placementTools[] = {"bWaypoint",   "bEvent",      "bMapFeature", "bMapComment",
                                                     "bTrackPoint", "bGPScenter2", "bDragMap",    "bCreatePoint"};
    // The first tool button found down ends the call. A name without a button is skipped, so it
    // does not stop the zoom window from following.
    for (const char* name : placementTools)
        if (const QAbstractButton* b = form_.Button(name); b && b->isChecked()) return;
    if (mapview::MapPane* pane = mapview::ActiveMapPane()) pane->UpdateCursorZoom(fullX, fullY);
}

bool TGpsLink::ApplicationActive() { return QGuiApplication::applicationState() == Qt::ApplicationActive; }

void TGpsLink::DrawDistanceLine(double lat1, double lon1, double lat2, double lon2)
{
    // update() only schedules a repaint, so DrawCursorLine has already run by the time the form is
    // painted.
    form_.update();
    form_.DrawCursorLine('d', lat1, lon1, lat2, lon2);
}

void ConnectMovingMapToPane(mapview::MapPane& pane)
{
    // No reset: seams only, which the test programs and shut-down empty
    static navigation::OverlayLinks links;
    // Because links is static, the overlay lambdas can use it without capturing it, and it
    // outlives the pane that stores them. A further call for another pane just sets the same
    // functions again.
    links.ReplayWindowVisible = [] {
        const QWidget* replay = core::FindForm("fmTrackReplay");
        return replay && replay->isVisible();
    };
    // The leg of a waypoint being dragged waits for the drop, as the routes layer does.
    links.WaypointDragged = [](int waypoint) {
        mapview::MapPane* active = mapview::ActiveMapPane();
        // Numbers below 1 are never reported as dragged, even if DraggedWaypoint() should return
        // the same number. Without an active pane the answer is false as well.
        return active && waypoint > 0 && active->Objects().DraggedWaypoint() == waypoint;
    };
    using mapview::OverlayContext;
    pane.SetOverlay(mapview::OverlaySlot::ActiveRouteLeg, [](QPainter& p, const OverlayContext& c) {
        navigation::DrawActiveRouteLeg(p, links, c.scrollX, c.scrollY, c.zoomPercent);
    });
    pane.SetOverlay(mapview::OverlaySlot::NavigationMarks, [](QPainter& p, const OverlayContext& c) {
        navigation::DrawNavigationLine(p, links, c.scrollX, c.scrollY);
        navigation::DrawNavigationStartMark(p, c.scrollX, c.scrollY, c.zoomPercent);
    });
    // The rose also prints (at twice its line widths); saved images leave it out.
    pane.SetOverlay(
        mapview::OverlaySlot::CompassRose,
        [](QPainter& p, const OverlayContext& c) {
            // The closing true argument of this SetOverlay call opens the overlay to targets other
            // than the screen, images included. The image target therefore has to be turned away
            // here, or the rose would appear in saved pictures.
            if (!core::TheMapSession().CompassAtCursor || c.target == mapview::DrawTarget::Image) return;
            navigation::CompassRosePlace rose;
            rose.mode = c.target == mapview::DrawTarget::Print ? "print" : "map";
            rose.offsetX = c.scrollX;
            rose.offsetY = c.scrollY;
            rose.x = core::TheMapSession().CompassAtCursorX;
            rose.y = core::TheMapSession().CompassAtCursorY;
            rose.zoomPercent = c.zoomPercent;
            // The place, zoom and north angle are fetched at each paint, so a repaint is enough to
            // show a change and the overlay need not be set again.
            rose.northAngle = navigation::MovingMapStateOf().NorthAngle;
            navigation::DrawCompassRose(p, rose);
        },
        true);
    pane.SetOverlay(mapview::OverlaySlot::LiveTrackTail, [](QPainter& p, const OverlayContext& c) {
        navigation::DrawLiveTrackTail(p, links, c.scrollX, c.scrollY);
    });
    pane.SetOverlay(mapview::OverlaySlot::MovingMapOverlays, [](QPainter& p, const OverlayContext& c) {
        navigation::DrawMovingMapPosition(p, c.scrollX, c.scrollY, c.zoomPercent);
        navigation::DrawAvlObjects(p, c.scrollX, c.scrollY, c.zoomPercent);
    });
    using Layer = mapview::MapRenderer::OverviewLayer;
    pane.Renderer().SetOverviewLayer(Layer::NavigationRoute, navigation::DrawOverviewNavigationRoute);
    pane.Renderer().SetOverviewLayer(Layer::MovingMapPosition, navigation::DrawOverviewPosition);
    // The objects layer has hooks of its own, apart from the overlays, for the running state and
    // the replayed stretch.
    ConnectMovingMapToObjects(pane.Objects());
}

void ConnectMovingMapToObjects(mapview::MapObjectsLayer& objects)
{
    mapview::MapObjectsHooks& hooks = objects.Hooks();
    hooks.MovingMapRunning = [] { return navigation::MovingMapStateOf().MovingMapOn; };
    // Finds the part of the replayed track now visible and returns its track number, or 0 for
    // none. With ClearedCount 2 and ReplayCount 5, first is the point at index 2 and last the one
    // at index 4, so three points are shown.
    hooks.ReplayStretch = [](data::TTrackPointRec*& first, data::TTrackPointRec*& last, int& color) {
        const navigation::TReplayState& replay = navigation::ReplayStateOf();
        const int track = replay.ReplayTrack;
        color = replay.ReplayPenColor;
        // Track numbers start at 1 and run to TrackCount, so this test guards the table access
        // below. On this exit color is already set, but first and last are left as the caller
        // passed them.
        if (replay.ReplayCount <= replay.ClearedCount || track < 1 || track > data::TrackCount) return 0;
        first = last = nullptr;
        int i = 0;
        // The points form a linked list, so both ends are found in one walk that stops at last. If
        // the list ends sooner, last stays null while first may still be set.
        for (data::TTrackPointRec* p = data::TrackTable[static_cast<std::size_t>(track)].Head; p; p = p->Next, ++i) {
            if (i == replay.ClearedCount) first = p;
            if (i == replay.ReplayCount - 1) {
                last = p;
                break;
            }
        }
        // A list with no more than ClearedCount points never sets first, and the result is then 0,
        // as for no replay at all.
        return first ? track : 0;
    };
}

}  // namespace app
