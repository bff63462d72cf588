// The route editor window.
#include "windows/ui/routes_window.h"
#include "core/ui/form_place.h"
#include "core/ui/function_keys.h"
#include "platform/hook.h"
#include "windows/ui/list_controls.h"

#include "core/command_registry.h"
#include "core/globals.h"
#include "core/receiver_makes.h"
#include "core/settings_store.h"
#include "core/startup_state.h"
#include "core/ui/form_registry.h"
#include "core/ui/help.h"
#include "core/ui/window_roller.h"
#include "core/units.h"
#include "data/map_calibration.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "data/route_table.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/map_pane.h"
#include "mapview/ui/map_renderer.h"
#include "mapview/ui/object_symbols.h"
#include "mapview/ui/route_painter.h"
#include "platform/dialogs.h"
#include "platform/ui/qt_text.h"
#include "windows/route_editor.h"
#include "windows/route_transfers.h"
#include "windows/ui/route_properties_dialog.h"
#include "ui_fmRoutes.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTreeWidget>

#include <algorithm>

namespace windows {

namespace {

// Used for both restoring and saving the window's place; the two must name the same section.
constexpr const char* kPlaceSection = "Route Window";
// Also serves EndRouteAddMode as the mark by which it knows its own cursor.
constexpr int kAddWpCursor = 78;  // "CURROUTE"

// The editor on its own (no main window): routes shown, nothing else follows.
class NoRoutesHost final : public RoutesWindowHost {
public:
    // RoutesShown answers true so that repaints still go ahead. MapCursor's -1 can never equal
    // kAddWpCursor, so leaving add mode does not try to restore a cursor.
    void SetRoutesShown(bool) override {}
    bool RoutesShown() override { return true; }
    void SetWaypointToolEnabled(bool) override {}
    void SetMapCursor(int) override {}
    int MapCursor() override { return -1; }
    void EditorClosed() override {}
};
// No reset: an idle stand-in, which keeps no values
NoRoutesHost noHost;
// Not owned: the host has to stay alive until another one, or null, is installed.
RoutesWindowHost* installedHost = nullptr;
RoutesWindowHost& Host() { return installedHost ? *installedHost : noHost; }
// No reset: the window while it is open, which it clears when it closes
TfmRoutes* liveWindow = nullptr;  // the one route editor, for the map's click hook


// 12 x 13 white, rows 1..11 in the route colour (a white route stays plain white).
QIcon RouteColorSwatch(int color)
{
    QPixmap swatch(12, 13);
    swatch.fill(Qt::white);
    QPainter p(&swatch);
    p.fillRect(0, 1, 12, 11, mapview::ColorFromTColor(color));
    return QIcon(swatch);
}

// Any answer other than Yes, such as closing the box, counts as a refusal.
bool Yes(const char* question)
{
    return platform::MessageDlg(core::ResourceString(question), platform::MsgDlgType::Confirmation,
                                platform::mbYesNo) == platform::ModalResult::Yes;
}

}  // namespace

namespace {
const platform::HostWatch watchedRoutesWindowHost{"InstallRoutesWindowHost", installedHost};
}  // namespace
void InstallRoutesWindowHost(RoutesWindowHost* host) { installedHost = host; }

// Draws the same range of routes as the list shows, at the scale handed in and with a fixed line
// width of 2, where the map uses the width from the settings.
void DrawOverviewRoutes(QPainter& painter, double scaleX, double scaleY)
{
    mapview::RouteDrawContext c;
    c.OtherScale = true;
    c.ZoomPercent = core::TheMapSession().ZoomPercent;
    c.ImageScaleX = scaleX;
    c.ImageScaleY = scaleY;
    c.FirstRoute = FirstListedRoute();
    c.RouteCount = ListedRouteCount();
    c.LineWidth = 2;
    mapview::DrawRoutes(painter, c);
}

// Joins the route editor to a map pane: the overlay on the map, the layer of the overview, and two
// hooks through which the map's objects layer asks about and reports route building. The lambdas
// read the editor's state whenever they run, so nothing has to be installed again when the
// selection changes.
void InstallRouteDrawing(mapview::MapPane& pane)
{
    mapview::MapObjectsLayer& objects = pane.Objects();
    pane.SetOverlay(
        mapview::OverlaySlot::Routes,
        [&objects](QPainter& painter, const mapview::OverlayContext& target) {
            mapview::RouteDrawContext c = objects.RouteContext(target);
            const RouteEditorState& editor = RouteEditor();
            c.FirstRoute = FirstListedRoute();
            c.RouteCount = ListedRouteCount();
            // -1 matches no route, so the highlight is there only while the editor is visible.
            c.SelectedRoute = editor.EditorVisible ? editor.SelectedRouteNumber : -1;
            c.LineWidth = core::TheSettings().RouteLineWidth;
            mapview::DrawRoutes(painter, c);
        },
        true);
    pane.Renderer().SetOverviewLayer(mapview::MapRenderer::OverviewLayer::Routes, DrawOverviewRoutes);
    // The selected route while add mode is on, otherwise -1, meaning that clicks on the map build
    // no route.
    objects.Hooks().RouteBeingBuilt = [] {
        const RouteEditorState& editor = RouteEditor();
        return editor.RouteAddMode ? editor.SelectedRouteNumber : -1;
    };
    // The window may be closed when a route changes, so it is updated only if it exists. The host
    // is told to show the routes in either case.
    objects.Hooks().RouteChanged = [](int route) {
        if (TfmRoutes* window = liveWindow) {
            window->ShowRouteDetail(route);
            window->RepaintRoutesOnMap();
            window->SetPlotRoutesDown(true);
        }
        Host().SetRoutesShown(true);
    };
}

// Leaves the route list empty; the first showEvent fills it.
TfmRoutes::TfmRoutes(QWidget* parent) : QWidget(parent, Qt::Tool), ui(std::make_unique<Ui::fmRoutes>())
{
    ui->setupUi(this);
    liveWindow = this;
    RoutesView = ui->RoutesView;
    RouteDetailView = ui->RouteDetailView;
    RoutesView->setColumnWidth(0, 60);
    RoutesView->setColumnWidth(1, 115);
    int c = 0;
    // Seven widths for the seven columns that ShowRouteDetail fills; a new column needs changes in
    // both places.
    for (int w : {20, 55, 75, 80, 80, 55, 60}) RouteDetailView->setColumnWidth(c++, w);
    ui->bRouteUp->setArrowType(Qt::UpArrow);
    ui->bRouteDown->setArrowType(Qt::DownArrow);
    ui->bRoll->setArrowType(Qt::UpArrow);
    ui->bPlotRoutes->setText(tr("Routes"));
    FitLanguage();

    roller_ = new core::TWinRoller(this);
    roller_->SetEnabled(true);
    roller_->SetVisible(false);  // bRoll rolls the window: the corner button would lie over it
    core::RestoreFormPlace(*this, kPlaceSection, 100, 100);

    // This signal also comes when code changes the current row, which is why RefreshRouteList
    // silences the list while filling it.
    connect(RoutesView, &QTreeWidget::currentItemChanged, this, [this] { RoutesViewChange(); });
    connect(RoutesView, &QTreeWidget::itemDoubleClicked, this, [this] { bPropertiesClick(); });
    // Pairs each button with its handler so that one loop connects them all; a new button needs
    // only a row here. The checked flag that clicked carries is dropped, and handlers that need it
    // ask the button.
    const std::pair<QAbstractButton*, void (TfmRoutes::*)()> handlers[] = {
        {ui->bWpUp, &TfmRoutes::bWpUpClick},         {ui->bWpDown, &TfmRoutes::bWpDownClick},
        {ui->bWpDelete, &TfmRoutes::bWpDeleteClick}, {ui->bRtClear, &TfmRoutes::bRtClearClick},
        {ui->bRouteUp, &TfmRoutes::bRouteUpClick},   {ui->bRouteDown, &TfmRoutes::bRouteDownClick},
        {ui->bWpLink, &TfmRoutes::bWpLinkClick},     {ui->bProperties, &TfmRoutes::bPropertiesClick},
        {ui->bShow, &TfmRoutes::bShowClick},         {ui->bPlotRoutes, &TfmRoutes::bPlotRoutesClick},
        {ui->bWpAdd, &TfmRoutes::bWpAddClick},       {ui->bSend, &TfmRoutes::bSendClick},
        {ui->bGet, &TfmRoutes::bGetClick},           {ui->bRoll, &TfmRoutes::bRollClick},
        {ui->bHelp, &TfmRoutes::bHelpClick}};
    for (const auto& [button, handler] : handlers) connect(button, &QAbstractButton::clicked, this, handler);
}

// Languages not named here keep the form's own font. Only the captions that need it are changed,
// so Italian leaves the properties button alone.
void TfmRoutes::FitLanguage()
{
    // Longer translations of the button captions get a narrower font.
    const std::string& language = core::TheProgramFiles().LanguageCode;
    const QFont narrow("Arial Narrow");
    QFont narrowSmall = narrow;
    narrowSmall.setPointSize(7);
    const std::initializer_list<QWidget*> all{ui->bWpAdd, ui->bWpLink, ui->bProperties};
    if (language == "ESP" || language == "NOR")
        for (QWidget* b : all) b->setFont(narrow);
    if (language == "ITA")
        for (QWidget* b : {ui->bWpAdd, ui->bWpLink}) b->setFont(narrow);
    if (language == "DUT" || language == "SWE")
        for (QWidget* b : all) b->setFont(narrowSmall);
    // Finnish mixes the two: add and properties get the 7 point font, link the narrow one in its
    // normal size.
    if (language == "FIN") {
        for (QWidget* b : {ui->bWpAdd, ui->bProperties}) b->setFont(narrowSmall);
        ui->bWpLink->setFont(narrow);
    }
}

// The pointer is cleared only if it still means this window, so an editor built later is not cut
// off. The shared flags are reset because the map's overlay and hooks go on reading them after the
// window has gone.
TfmRoutes::~TfmRoutes()
{
    if (liveWindow == this) liveWindow = nullptr;
    RouteEditor().EditorVisible = false;
    RouteEditor().RouteAddMode = false;
}

// Counts from 0, with -1 for no selection. The const_cast is there because indexOfTopLevelItem
// takes a non-const pointer, though it only looks the item up.
int TfmRoutes::SelectedRow() const
{
    const QTreeWidgetItem* item = RoutesView->currentItem();
    return item ? RoutesView->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) : -1;
}

// Returns a point number and not a row: row 0 is point 1, and 0 means that nothing is selected.
int TfmRoutes::SelectedDetailPoint() const
{
    const QTreeWidgetItem* item = RouteDetailView->currentItem();
    return item ? RouteDetailView->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) + 1 : 0;
}

void TfmRoutes::RoutesChanged() { data::UpdateRouteFileButton(false); }

// Rebuilds the list from the route table, then selects the row selectIndex, which is a position in
// the list and not a route number.
void TfmRoutes::RefreshRouteList(bool hideWhileFilling, int selectIndex)
{
    const bool hidden = hideWhileFilling && isVisible();
    // hide() and show() run this window's own events: the first also ends add mode, the second
    // sets EditorVisible again.
    if (hidden) hide();
    {
        // Without the blocker, clearing the list would run RoutesViewChange on a half-built list
        // and lose the selected route number.
        const QSignalBlocker quiet(RoutesView);
        RoutesView->clear();
        const int first = FirstListedRoute();
        for (int k = 0; k < ListedRouteCount(); ++k) {
            const int route = first + k;
            auto* item = new QTreeWidgetItem(RoutesView);
            // RoutesViewChange reads the route number back from this text, trimming the two
            // blanks: "  7" gives 7. Any other addition to the cell would break that.
            item->setText(0, QStringLiteral("  %1").arg(route));
            item->setIcon(0, RouteColorSwatch(data::RouteColor[route]));
            item->setText(1, Q(data::RouteTable[route].Name));
            // Data under UserRole travels with the item but is not drawn.
            item->setData(1, Qt::UserRole, data::RouteTable[route].RoutePointCount);
        }
    }
    RepaintRoutesOnMap();
    // topLevelItem gives null for a row outside the list, so an empty list selects nothing. The
    // explicit call that follows covers this case, in which no signal comes and the selected route
    // must become -1.
    if (QTreeWidgetItem* item = RoutesView->topLevelItem(selectIndex)) RoutesView->setCurrentItem(item);
    RoutesViewChange();
    if (hidden) {
        show();
        raise();
    }
}

// Carries the list's selection into the shared editor state, from which the button handlers and
// the map overlay take the route.
void TfmRoutes::RoutesViewChange()
{
    const QTreeWidgetItem* item = RoutesView->currentItem();
    const int previous = RouteEditor().SelectedRouteNumber;
    RouteEditor().SelectedRouteNumber = item ? item->text(0).trimmed().toInt() : -1;
    ShowRouteDetail(RouteEditor().SelectedRouteNumber);
    // The highlight moves only when another route is chosen, so a refresh that keeps the same
    // number costs no extra repaint here.
    if (item && previous != RouteEditor().SelectedRouteNumber && Host().RoutesShown())
        data::StoreMapView().RepaintMap();
}

// Clearing the rows also drops the selected point, so callers read SelectedDetailPoint beforehand
// and choose a row again afterwards. With no route selected, the number passed is -1.
void TfmRoutes::ShowRouteDetail(int route)
{
    RouteDetailView->clear();
    for (const RouteDetailRow& row : RouteDetailRows(route, data::ManualMagneticVariation())) {
        auto* item = new QTreeWidgetItem(RouteDetailView);
        // The order of these cells is the order of the columns, and their number must match the
        // loop's 7.
        const std::string cells[] = {std::to_string(row.Point),
                                     std::to_string(row.WaypointNumber),
                                     row.Name,
                                     row.LegDistance,
                                     row.AccDistance,
                                     row.TrueBearing,
                                     row.MagneticBearing};
        for (int c = 0; c < 7; ++c) item->setText(c, Q(cells[c]));
    }
}

// A repaint while the calibration panel is up costs a redraw and changes nothing, so the
// panel is not asked about.
void TfmRoutes::RepaintRoutesOnMap()
{
    if (!Host().RoutesShown()) return;
    data::StoreMapView().RepaintMap();
    data::StoreOverview().RefreshOverview();
}

// setChecked does not emit clicked, so this only moves the button and does not run
// bPlotRoutesClick.
void TfmRoutes::SetPlotRoutesDown(bool down) { ui->bPlotRoutes->setChecked(down); }

// A row outside the list is ignored.
void TfmRoutes::SelectDetailRow(int row)
{
    if (QTreeWidgetItem* item = RouteDetailView->topLevelItem(row)) {
        RouteDetailView->setCurrentItem(item);
        RouteDetailView->scrollToItem(item);
    }
}

// Nothing is redrawn or marked as changed when MoveRoutePointUp reports that it moved nothing.
void TfmRoutes::bWpUpClick()
{
    const int route = RouteEditor().SelectedRouteNumber, p = SelectedDetailPoint();
    if (route < 0 || !MoveRoutePointUp(route, p)) return;
    ShowRouteDetail(route);
    // Point p has become p - 1, which stands in row p - 2: point 3 moves to 2, shown in row 1.
    SelectDetailRow(p - 2);
    RoutesChanged();
    RepaintRoutesOnMap();
}

void TfmRoutes::bWpDownClick()
{
    const int route = RouteEditor().SelectedRouteNumber, p = SelectedDetailPoint();
    if (route < 0 || !MoveRoutePointDown(route, p)) return;
    ShowRouteDetail(route);
    // Point p has become p + 1, whose row is p: point 3 moves to 4, shown in row 3.
    SelectDetailRow(p);
    RoutesChanged();
    RepaintRoutesOnMap();
}

void TfmRoutes::bWpDeleteClick()
{
    const int route = RouteEditor().SelectedRouteNumber, p = SelectedDetailPoint();
    // The question comes last, so nobody is asked about a point or route that is not selected.
    if (route < 0 || p == 0 || !Yes("Delete this Waypoint from the Route")) return;
    DeleteRoutePoint(route, p);
    RoutesChanged();
    ShowRouteDetail(route);
    RepaintRoutesOnMap();
}

void TfmRoutes::bRtClearClick()
{
    const int route = RouteEditor().SelectedRouteNumber;
    if (route < 0 || !Yes("Clear All Waypoints from this Route")) return;
    ClearRoute(route, core::LocalTimeNow());
    ShowRouteDetail(route);
    RoutesChanged();
    RepaintRoutesOnMap();
}

void TfmRoutes::bRouteUpClick()
{
    const int row = SelectedRow();
    // Covers both no selection (-1) and the first row, which has nothing above it.
    if (row <= 0) return;
    SwapRoutes(RouteOfRow(row), RouteOfRow(row - 1));
    RoutesChanged();
    // The selection follows the moved route: from row 3 it goes to row 2.
    RefreshRouteList(false, row - 1);
    RoutesView->scrollToItem(RoutesView->currentItem());
}

void TfmRoutes::bRouteDownClick()
{
    const int row = SelectedRow();
    // The last row has no neighbour below to swap with.
    if (row < 0 || row >= ListedRouteCount() - 1) return;
    SwapRoutes(RouteOfRow(row), RouteOfRow(row + 1));
    RoutesChanged();
    RefreshRouteList(false, row + 1);
    RoutesView->scrollToItem(RoutesView->currentItem());
}

void TfmRoutes::bWpLinkClick()
{
    data::LinkRoutePointsByName();
    RepaintRoutesOnMap();
    // Linking can touch any route, so the whole list is rebuilt, and the selection goes back to
    // the first row.
    RefreshRouteList(false, 0);
    data::StoreOverview().UpdateGuideBox();
}

void TfmRoutes::bPropertiesClick()
{
    const int row = SelectedRow();
    if (row < 0) return;
    // EditRoute blocks until the dialog is closed, so a dialog on the stack is enough. The row is
    // read beforehand and selected again at the end.
    TfmAddWp2Route dialog(this);
    core::TheFormOwner().Adopt(&dialog);  // placed as the windows of the registry are
    dialog.EditRoute(RouteOfRow(row));
    data::LinkRoutePointsByName();
    // Needed after Cancel too: the dialog writes a new colour at once, and the swatch in the list
    // has to follow.
    RefreshRouteList(false, row);
}

void TfmRoutes::bShowClick()
{
    // The route detail window of navigation shows the selected route.
    if (SelectedRow() >= 0) core::RunCommand("ShowRouteDetail", "Route Details");
}

void TfmRoutes::bPlotRoutesClick()
{
    // The click has already switched the button, so its state is the wish to pass on.
    Host().SetRoutesShown(ui->bPlotRoutes->isChecked());
    data::StoreOverview().UpdateGuideBox();
}

// The button stays down for as long as the mode lasts: the first click enters it and the second
// leaves it.
void TfmRoutes::bWpAddClick()
{
    if (!ui->bWpAdd->isChecked()) {
        EndRouteAddMode();
        return;
    }
    Host().SetWaypointToolEnabled(false);
    RouteEditor().RouteAddMode = true;
    // Saved before the mode's own cursor goes up; the other way round, kAddWpCursor itself would
    // be restored at the end.
    cursorBeforeAddWp_ = Host().MapCursor();
    Host().SetMapCursor(kAddWpCursor);
    setWindowTitle(Q(core::ResourceString("Position Cursor on Waypoint, press Left Button")));
}

// Leaves the button alone: after a click it is already up, and hideEvent raises it before calling
// here.
void TfmRoutes::EndRouteAddMode()
{
    Host().SetWaypointToolEnabled(true);
    RouteEditor().RouteAddMode = false;
    // A tool chosen meanwhile has put up its own cursor, which stays.
    if (Host().MapCursor() == kAddWpCursor) Host().SetMapCursor(cursorBeforeAddWp_);
    setWindowTitle(Q(core::ResourceString("Route Editor")));
}

void TfmRoutes::bSendClick()
{
    const int row = SelectedRow();
    if (row < 0 || !Yes("Send the Selected Route to the GPS")) return;
    const RouteTransfers transfers = RouteTransfersForMake(core::TheSettings().GpsMake);
    // A make may come without a sending routine, so this is tested before the call.
    if (!transfers.Send) {
        core::ShowNotAvailable("Send Route");
        return;
    }
    data::StoreStatus().ProcessMessages();
    transfers.Send(RouteOfRow(row));
}

// A declined question or a make without a download keeps the route; each make's download
// replaces the route only with one that came whole, so one that failed leaves it. One that
// came to its end without the route empties it: the receiver holds none.
void TfmRoutes::bGetClick()
{
    const int row = SelectedRow();
    if (row < 0) return;
    const RouteTransfers transfers = RouteTransfersForMake(core::TheSettings().GpsMake);
    if (!transfers.Get) {
        core::ShowNotAvailable("Get Route");
        return;
    }
    if (transfers.AskBeforeGet && !Yes("Get the Selected Route from the GPS")) return;
    // Fixed before the transfer, so that every outcome below works on the same route.
    const int route = RouteOfRow(row);
    data::StoreStatus().ProcessMessages();
    // A received route may bring another name, so the list is rebuilt; a failed transfer only
    // shows the points again and marks nothing as changed.
    switch (transfers.Get(route)) {
    case gps::RouteGet::Received:
        RefreshRouteList(false, row);
        RoutesChanged();
        return;
    case gps::RouteGet::Missing:
        // An empty route emptied changes nothing.
        if (ClearRoute(route, core::LocalTimeNow())) RoutesChanged();
        RefreshRouteList(false, row);
        platform::MessageDlg(core::ResourceString("The selected Route does not exist in the GPS"),
                             platform::MsgDlgType::Information, platform::mbOK);
        return;
    case gps::RouteGet::Failed:
        // The make's routine said why: the link's failure box, the Lowrance "Get Route Error".
        ShowRouteDetail(route);
        return;
    }
}

// Up to 96 pixels per inch the height is 55; above that it grows with the screen, less 2: at 120,
// 120 * 55 / 96 = 68, giving 66. Multiplying first matters, since 120 / 96 in integers would be 1.
int TfmRoutes::RolledHeight()
{
    const int ppi = core::Startup().ScreenPixelsPerInch;
    return ppi > 96 ? ppi * 55 / 96 - 2 : 55;
}

void TfmRoutes::bRollClick()
{
    // The height is set before the roller is switched, so that rolling up uses it. The arrow then
    // shows what the next click does: down while the window is rolled up.
    roller_->SetRemainHeight(RolledHeight());
    roller_->SetRoller(!roller_->Roller());
    ui->bRoll->setArrowType(roller_->Roller() ? Qt::DownArrow : Qt::UpArrow);
}

void TfmRoutes::bHelpClick() { core::ShowHelpTopic("h", "route_editor.html", "", false); }

// EditorVisible is set before the repaint at the end, because the overlay highlights the selected
// route only while it is true.
void TfmRoutes::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    RouteEditor().EditorVisible = true;
    // Without a configured make, the transfer buttons are left as they are.
    const core::ReceiverMake* make = core::ConfiguredMake();
    const bool nmea = make && make->nmeaOnly;
    // Can only switch the buttons off: one that is already disabled stays so whatever the make.
    ui->bSend->setEnabled(!nmea && ui->bSend->isEnabled());
    ui->bGet->setEnabled(!nmea && ui->bGet->isEnabled());
    ui->bPlotRoutes->setChecked(Host().RoutesShown());
    // Only the first showing fills the list; later ones keep the rows and the selection.
    if (!shown_) {
        shown_ = true;
        RefreshRouteList(false, 0);
    }
    data::StoreMapView().RepaintMap();
}

void TfmRoutes::hideEvent(QHideEvent* event)
{
    // Closed or hidden by the main window's button (not gone with a minimised main
    // window): waypoints are no longer added.
    if (!event->spontaneous() && ui->bWpAdd->isChecked()) {
        // Releasing the button in code emits no clicked signal, so the mode has to be ended
        // explicitly.
        ui->bWpAdd->setChecked(false);
        EndRouteAddMode();
        Host().SetMapCursor(-1);  // the editor gone: the tool mode chooses the cursor
    }
    // Cleared before the repaint, which would otherwise draw the highlight once more.
    RouteEditor().EditorVisible = false;
    data::StoreMapView().RepaintMap();  // the thick highlight goes
    QWidget::hideEvent(event);
}

// The place is saved while the window still stands on the screen. Hiding follows once this event
// is accepted, so hideEvent ends add mode after the host has heard of the closing.
void TfmRoutes::closeEvent(QCloseEvent* event)
{
    Host().EditorClosed();
    core::SaveFormPlace(*this, kPlaceSection);
    QWidget::closeEvent(event);
}

// The key goes on to QWidget whether or not it was a zoom key.
void TfmRoutes::keyPressEvent(QKeyEvent* event)
{
    core::HandleZoomFunctionKey(event->key());
    QWidget::keyPressEvent(event);
}

}  // namespace windows
