// The navigation control and "Set Active Route" windows.
#include "navigation/ui/navigation_windows.h"

#include "core/ui/form_place.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/ui/help.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "data/route_file.h"
#include "data/route_table.h"
#include "mapview/ui/map_keys.h"
#include "navigation/ui/moving_map_control_window.h"
#include "platform/dialogs.h"
#include "platform/ui/qt_text.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace navigation {

namespace {

// Builds the navigation control window and the dialogs for the remaining distance, route details
// and choice of the active route. Each fix reaches the control window as ready-made texts through
// ShowTexts, which also keeps the raw distance and speed for the "Route Remaining" dialog. Buttons
// that concern the main window go out through the hooks in links_, while the details and remaining
// dialogs are opened directly. Starting or stopping navigation changes the shared navigation state
// first and tells the views afterwards. Qt parents own the widgets, so the member pointers are
// plain references to them.
constexpr const char* kNavigationPlaceSection = "Navigation Control";

// Adds one row to the grid, caption on the left and sunken read-out on the right, and returns the
// read-out. The parent widget owns both labels.
QLabel* Box(QGridLayout* grid, int row, const char* name, const QString& caption, QWidget* parent)
{
    grid->addWidget(new QLabel(caption, parent), row, 0);
    auto* box = new QLabel(parent);
    box->setObjectName(name);
    box->setFrameShape(QFrame::Panel);
    box->setFrameShadow(QFrame::Sunken);
    box->setMinimumWidth(120);
    grid->addWidget(box, row, 1);
    return box;
}

// The row only positions the button; the parent owns it. The dialogs pass an empty hint and so get
// no tooltip.
QPushButton* Button(QHBoxLayout* row, const char* name, const QString& text, const QString& hint, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    row->addWidget(b);
    return b;
}


}  // namespace

// With a dock panel the window becomes a plain child of it, otherwise a floating tool window that
// stays on top. The base class is initialised before links is moved into links_, so the parameter
// is still whole there; the body must use links_.
TfmNavControl::TfmNavControl(Links links, QWidget* parent)
    : QWidget(links.DockPanel ? links.DockPanel : parent,
              links.DockPanel ? Qt::Widget : Qt::Tool | Qt::WindowStaysOnTopHint),
      links_(std::move(links))
{
    setObjectName("fmNavControl");
    setWindowTitle(tr("Navigation Control"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    NextWp = Box(grid, 0, "NextWp", tr("Next Wp"), this);
    distance = Box(grid, 1, "distance", tr("Distance"), this);
    cts = Box(grid, 2, "cts", tr("CTS"), this);
    xte = Box(grid, 3, "xte", tr("XTE"), this);
    ete = Box(grid, 4, "ete", tr("ETE"), this);
    eta = Box(grid, 5, "eta", tr("ETA"), this);
    layout->addLayout(grid);
    auto* row = new QHBoxLayout;
    bShowRoute = Button(row, "bShowRoute", tr("Route"), tr("Show Details of Active Route"), this);
    bMore = Button(row, "bMore", "...", tr("More Information ..."), this);
    bCancelNav = Button(row, "bCancelNav", tr("Cancel"), tr("Cancel Navigation"), this);
    bRoutenav = Button(row, "bRoutenav", tr("Route"), tr("Navigate Along a Route"), this);
    bWpNav = Button(row, "bWpNav", tr("Wp"), tr("Navigate to a Waypoint"), this);
    bHelp = new QToolButton(this);
    bHelp->setObjectName("bHelp");
    bHelp->setText("?");
    bHelp->setToolTip(tr("Show the Help"));
    bHelp->setFocusPolicy(Qt::NoFocus);
    row->addWidget(bHelp);
    bRoll = new QToolButton(this);
    bRoll->setObjectName("bRoll");
    bRoll->setArrowType(Qt::UpArrow);
    bRoll->setToolTip(tr("Reduce/Expand Control Window"));
    // Clicking the button leaves the keyboard focus where it was.
    bRoll->setFocusPolicy(Qt::NoFocus);
    row->addWidget(bRoll);
    layout->addLayout(row);
    connect(bHelp, &QToolButton::clicked, this, [] { core::ShowHelpTopic("h", "navigation.html", "", true); });
    connect(bRoll, &QToolButton::clicked, this, [this] { bRollClick(); });
    connect(bShowRoute, &QPushButton::clicked, this, [this] { bShowRouteClick(); });
    // The dialog gets the values as they stand at the click, and later fixes do not alter it.
    connect(bMore, &QPushButton::clicked, this, [this] {
        // Modal to the windows without blocking the caller.
        auto* remaining = new TfmRouteToGo(RouteRemaining, SpeedKmh, this);
        remaining->setWindowModality(Qt::ApplicationModal);
        remaining->show();
    });
    connect(bCancelNav, &QPushButton::clicked, this, [this] { links_.CancelNavigation(); });
    connect(bRoutenav, &QPushButton::clicked, this, [this] { links_.OpenSetActiveRoute(); });
    connect(bWpNav, &QPushButton::clicked, this, [this] { links_.OpenNavigateToWaypoint(); });
    // A docked window is positioned by the panel, so only a floating one has a saved place to
    // restore.
    if (!Docked()) core::RestoreFormPlace(*this, kNavigationPlaceSection, 100, 100);
    adjustSize();
    // Read after adjustSize, when all rows are in the layout, because this is the height later
    // passed on for rolling and expanding.
    FullHeight = height();
    if (Docked()) {
        MoveInPanel();
        // The panel may grow but does not shrink: a panel of 180 with a window of 220 becomes 220,
        // and one of 260 stays 260.
        links_.DockPanel->setFixedWidth(std::max(links_.DockPanel->width(), width()));
        links_.DockPanel->show();
    }
}

void TfmNavControl::MoveInPanel()
{
    // Null means the moving-map control window is not open, and this window then takes the top of
    // the panel.
    const QWidget* movingMap = links_.MovingMapControl();
    move(0, movingMap ? movingMap->height() : 0);
}

void TfmNavControl::showEvent(QShowEvent* event)
{
    // Placed again at every show, since the moving-map control window may have opened, closed or
    // changed its height in the meantime.
    if (Docked()) MoveInPanel();
    QWidget::showEvent(event);
}

void TfmNavControl::closeEvent(QCloseEvent* event)
{
    // The panel stays for the moving-map control window only.
    if (links_.RightPanel && !links_.MovingMapControl()) links_.RightPanel->hide();
    QWidget::closeEvent(event);
    // Docked in the main window's panel it has no place of its own.
    if (isWindow()) core::SaveFormPlace(*this, kNavigationPlaceSection);
}

void TfmNavControl::keyPressEvent(QKeyEvent* event)
{
    // The map gets the key first. What it does not use goes to QWidget, which by default passes it
    // on to the parent.
    if (!mapview::MapKeyDown(event->key(), event->modifiers())) QWidget::keyPressEvent(event);
}

void TfmNavControl::bRollClick() { RollControlWindow(*this, *bRoll, FullHeight); }

void TfmNavControl::ClearDisplays()
{
    // Only the visible texts are emptied; RouteRemaining and SpeedKmh keep their values.
    for (QLabel* box : {NextWp, distance, cts, xte, ete, eta}) box->clear();
}

void TfmNavControl::ShowPlainCaption() { setWindowTitle(tr("Navigation Control")); }

// Replaces the waypoint name only, leaving the other read-outs as they were.
void TfmNavControl::ShowArrived() { NextWp->setText(tr("Arrived")); }

void TfmNavControl::ShowTexts(const NavControlTexts& t)
{
    NextWp->setText(platform::ToQString(t.NextWp));
    distance->setText(platform::ToQString(t.Distance));
    // Kept as numbers because the "Route Remaining" dialog works out its own texts from them.
    RouteRemaining = t.RemainingDistance;
    SpeedKmh = t.SpeedKmh;
    // Without a new value the earlier text stays in the box instead of being blanked. The times
    // below follow the same rule.
    if (t.ShowXte) xte->setText(platform::ToQString(t.Xte));
    cts->setText(platform::ToQString(t.Cts));
    if (t.ShowTimes) {
        ete->setText(platform::ToQString(t.Ete));
        eta->setText(platform::ToQString(t.Eta));
    }
    // A window under 70 pixels high counts as rolled up, with its read-outs out of sight, so the
    // title bar carries them. The other branch puts the plain title back once the window is
    // expanded again.
    if (height() < 70)
        setWindowTitle(platform::ToQString(t.Caption));
    else
        ShowPlainCaption();
}

void TfmNavControl::bShowRouteClick()
{
    // Only a negative number means no active route; 0 is a usable route number, as the range check
    // in ShowRoute confirms.
    if (core::TheSettings().ActiveRouteNumber < 0) {
        platform::MessageDlg(core::ResourceString("There is No Active Route Set"), platform::MsgDlgType::Warning,
                             platform::mbOK);
        return;
    }
    auto* detail = new TfmRouteDetail(this);
    // The mode "mm" is what enables "Navigate To" in the dialog. The table is filled before the
    // dialog is shown.
    detail->ShowRoute("mm", core::TheSettings().ActiveRouteNumber);
    detail->setWindowModality(Qt::ApplicationModal);
    detail->show();
}

TfmRouteToGo::TfmRouteToGo(double routeRemaining, double speedKmh, QWidget* parent) : QDialog(parent)
{
    setObjectName("fmRouteToGo");
    setWindowTitle(tr("Route Remaining"));
    // Whoever opens the dialog keeps no pointer to it. With this attribute accept and reject
    // delete it as well as the window's close button.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    distance = Box(grid, 0, "distance", tr("Distance"), this);
    ete = Box(grid, 1, "ete", tr("ETE"), this);
    eta = Box(grid, 2, "eta", tr("ETA"), this);
    layout->addLayout(grid);
    auto* row = new QHBoxLayout;
    QPushButton* close = Button(row, "bClose", tr("Close"), {}, this);
    layout->addLayout(row);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Worked out once here from the values passed in; nothing refreshes the boxes while the dialog
    // is open.
    const RouteRemainingTexts t = RemainingTexts(routeRemaining, speedKmh);
    distance->setText(platform::ToQString(t.Distance));
    ete->setText(platform::ToQString(t.Ete));
    eta->setText(platform::ToQString(t.Eta));
}

TfmRouteDetail::TfmRouteDetail(QWidget* parent) : QDialog(parent)
{
    setObjectName("fmRouteDetail");
    setWindowTitle(tr("Route Detail"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label2 = new QLabel(this);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    List = new QTableWidget(0, 7, this);
    List->setObjectName("List");
    List->setHorizontalHeaderLabels(
        {tr("Num"), tr("Wp Num"), tr("Wp Name"), tr("Leg Distance"), tr("Acc. Distance"), tr("True"), tr("Magnetic")});
    List->setSelectionBehavior(QAbstractItemView::SelectRows);
    List->setSelectionMode(QAbstractItemView::SingleSelection);
    // The table is for looking and choosing only, as edited cells would have no way back into the
    // route.
    List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(List);
    auto* row = new QHBoxLayout;
    bNavTo = Button(row, "bNavTo", tr("Navigate To"), {}, this);
    QPushButton* close = Button(row, "bClose", tr("Close"), {}, this);
    layout->addLayout(row);
    connect(bNavTo, &QPushButton::clicked, this, [this] { bNavToClick(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// Fills the labels and the table from one route, and notes the waypoint of each row for
// bNavToClick.
void TfmRouteDetail::ShowRoute(const std::string& mode, int route)
{
    // Set ahead of the range check, so the button follows the mode even when the route number is
    // refused.
    bNavTo->setEnabled(mode == "mm");
    // The highest route number is itself valid. Any number outside the range leaves the labels and
    // the table as they were.
    if (route < 0 || route > data::MaxRouteNumber) return;
    const data::RouteRecord& r = data::RouteTable[static_cast<std::size_t>(route)];
    Label1->setText(tr("Route Number") + " : " + platform::ToQString(r.Name));
    Label2->setText(tr("Route Description") + " : " + platform::ToQString(r.Description));
    const std::vector<RouteDetailRow> rows = RouteDetailRows(route);
    // The rows must exist before setItem is called, because a cell outside the table is not
    // stored.
    List->setRowCount(static_cast<int>(rows.size()));
    // Runs parallel to the table: entry i is the waypoint of row i. Sorting the table or adding
    // rows elsewhere would break that link, and bNavToClick would start from the wrong waypoint.
    rowWaypoints_.clear();
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const RouteDetailRow& d = rows[static_cast<std::size_t>(i)];
        const QString cells[] = {
            QString::number(d.Num),         QString::number(d.WaypointNumber),  platform::ToQString(d.Name),
            platform::ToQString(d.Leg),     platform::ToQString(d.Accumulated), platform::ToQString(d.True),
            platform::ToQString(d.Magnetic)};
        // The table takes ownership of each item and deletes the one it replaces, so filling it
        // again leaks nothing.
        for (int c = 0; c < 7; ++c) List->setItem(i, c, new QTableWidgetItem(cells[c]));
        rowWaypoints_.push_back(d.WaypointNumber);
    }
}

void TfmRouteDetail::bNavToClick()
{
    const int row = List->currentRow();
    // currentRow is -1 when no cell is current, which includes an empty table.
    if (row < 0 || row >= static_cast<int>(rowWaypoints_.size())) {
        platform::MessageDlg(core::ResourceString("There is No Waypoint Selected"), platform::MsgDlgType::Warning,
                             platform::mbOK);
        return;
    }
    // A row of a route point without a waypoint starts nothing and leaves the window open.
    if (!NavigateAlongListFrom(rowWaypoints_, rowWaypoints_[static_cast<std::size_t>(row)],
                               NavigationStateOf().ReverseRoute))
        return;
    // Reached only when navigation has started, so the map is redrawn with the new target before
    // the dialog closes.
    NavigationViewOf().RepaintMap();
    accept();
}

TfmSetActiveRoute::TfmSetActiveRoute(std::function<void(bool navigating)> navigationChanged, QWidget* parent)
    : QDialog(parent), navigationChanged_("TfmSetActiveRoute.navigationChanged_", std::move(navigationChanged))
{
    setObjectName("fmSetActiveRoute");
    setWindowTitle(tr("Set Active Route"));
    auto* layout = new QVBoxLayout(this);
    RouteList = new QListWidget(this);
    RouteList->setObjectName("RouteList");
    layout->addWidget(RouteList);
    cbReverse = new QCheckBox(tr("Reverse Route"), this);
    cbReverse->setObjectName("cbReverse");
    layout->addWidget(cbReverse);
    auto* row = new QHBoxLayout;
    bSet = Button(row, "bSet", tr("Set"), {}, this);
    bLoad = Button(row, "bLoad", tr("Load"), {}, this);
    bDisable = Button(row, "bDisable", tr("Disable"), {}, this);
    bCancel = Button(row, "bCancel", tr("Cancel"), {}, this);
    layout->addLayout(row);
    connect(bSet, &QPushButton::clicked, this, [this] { bSetClick(); });
    // A double click acts as "Set", including its checks and the state of the reverse box.
    connect(RouteList, &QListWidget::itemDoubleClicked, this, [this] { bSetClick(); });
    connect(bLoad, &QPushButton::clicked, this, [this] { bLoadClick(); });
    connect(bDisable, &QPushButton::clicked, this, [this] { bDisableClick(); });
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    FillRouteList();
}

// Offers the loaded routes, or a single placeholder line when there are still none after the
// attempt to read a file.
void TfmSetActiveRoute::FillRouteList()
{
    if (ActiveRouteChoices().empty()) data::ReadRouteFile("");
    RouteList->clear();
    // The choices are fetched anew because the read above may have added routes; the result of the
    // first call would be out of date.
    const std::vector<std::string> lines = ActiveRouteChoices();
    for (const std::string& line : lines) RouteList->addItem(platform::ToQString(line));
    // The placeholder is an ordinary list item that can be selected, so bSetClick has to recognise
    // it by its text.
    if (lines.empty()) RouteList->addItem(tr("No Routes are loaded"));
}

void TfmSetActiveRoute::bSetClick()
{
    // Compares translated texts, so the wording here and in FillRouteList must stay identical;
    // otherwise the placeholder would be taken for a route.
    if (RouteList->count() > 0 && RouteList->item(0)->text() == tr("No Routes are loaded")) return;
    const QListWidgetItem* item = RouteList->currentItem();
    // Without a current item the user is warned and the dialog stays open for another try.
    if (!item) {
        platform::MessageDlg(core::ResourceString("Route Not Selected"), platform::MsgDlgType::Warning,
                             platform::mbAbort);
        return;
    }
    // The route number is read from the first three characters of the line: "012 Coast" gives 12.
    // Text that is not a number gives 0, so the layout of these lines must keep the number in
    // front.
    SetActiveRoute(item->text().left(3).toInt(), cbReverse->isChecked());
    // Called after SetActiveRoute so that the receiver finds the new route already in place.
    navigationChanged_(true);
    accept();
}

void TfmSetActiveRoute::bLoadClick()
{
    // Clearing comes first because FillRouteList reads a file only while there are no choices. The
    // routes loaded until now are dropped, not merged with the new ones.
    data::ClearRoutes();
    // The cleared routes leave the map even when no file is chosen.
    data::StoreMapView().RepaintMap();
    data::StoreOverview().UpdateGuideBox();
    FillRouteList();
}

void TfmSetActiveRoute::bDisableClick()
{
    // Navigation is switched off before the hook reports it, the same order as in bSetClick, with
    // false telling the receiver that nothing is being followed.
    DisableNavigation();
    navigationChanged_(false);
    accept();
}

}  // namespace navigation
