// The Print Routes window.
#include "windows/ui/print_route_window.h"

#include "core/globals.h"
#include "data/object_tables.h"
#include "data/route_file.h"
#include "mapview/ui/print_object.h"
#include "platform/ui/print_device.h"
#include "platform/ui/qt_text.h"
#include "windows/ui/list_printout.h"

#include <QApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPageSetupDialog>
#include <QPushButton>
#include <QVBoxLayout>

namespace windows {

namespace {

// Lists the loaded routes and prints the selected ones. A route counts as loaded when its first
// point has a waypoint number other than 0, and the table is searched by that test from route 0 to
// LastRoute(). On showing, the route file is read if no route is loaded, then FillRouteList builds
// the list and keeps each route's number in its item's data. bPrintClick takes the numbers from
// there and passes them to PrintRouteList, so the item text is only for display.
bool HasFirstPoint(int route) { return data::RouteTable[std::size_t(route)].Wprr[1].WaypointNumber != 0; }

// The last number to visit, not a count: with NumRoutes at 20 the loops cover 0 to 20, if the
// table reaches that far. The smaller value wins so that a larger setting cannot index past the
// table.
int LastRoute() { return std::min(core::TheSettings().NumRoutes, data::MaxRouteNumber); }

}  // namespace

TfmPrintRoute::TfmPrintRoute(QWidget* parent) : QDialog(parent)
{
    setObjectName("fmPrintRoute");
    setWindowTitle(tr("Print Routes"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Routes Available"), this));
    RouteList = new QListWidget(this);
    RouteList->setObjectName("RouteList");
    // Each click switches one route on or off, without a modifier key.
    RouteList->setSelectionMode(QAbstractItemView::MultiSelection);
    layout->addWidget(RouteList);
    auto* buttons = new QHBoxLayout;
    bPrint = new QPushButton(tr("Print"), this);
    bPrint->setToolTip(tr("Print the Selected Routes"));
    bSelectall = new QPushButton(tr("Select All"), this);
    bSelectall->setToolTip(tr("Select All Routes"));
    bPrintSetup = new QPushButton(tr("Setup"), this);
    bPrintSetup->setToolTip(tr("Setup the Printer Properties"));
    bCancel = new QPushButton(tr("Close"), this);
    bCancel->setToolTip(tr("Cancel and Close Window"));
    const std::pair<QPushButton*, const char*> named[] = {
        {bPrint, "bPrint"}, {bSelectall, "bSelectall"}, {bPrintSetup, "bPrintSetup"}, {bCancel, "bCancel"}};
    for (const auto& [b, name] : named) {
        b->setObjectName(name);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(bPrint, &QPushButton::clicked, this, [this] { bPrintClick(); });
    connect(bSelectall, &QPushButton::clicked, this, [this] { bSelectallClick(); });
    connect(bPrintSetup, &QPushButton::clicked, this, [this] {
        QPageSetupDialog dialog(&printer_, this);
        dialog.exec();
    });
    connect(bCancel, &QPushButton::clicked, this, &QDialog::close);
}

void TfmPrintRoute::showEvent(QShowEvent* event)
{
    bool any = false;
    // Stops testing routes once one is found, though the loop runs on.
    for (int r = 0; r <= LastRoute(); ++r) any = any || HasFirstPoint(r);
    // Nothing loaded yet: the route file is asked for first.
    if (!any) data::ReadRouteFile("");
    // Runs at each show, also after a read that brought no routes, so the list follows the table
    // and an earlier selection is lost.
    FillRouteList();
    QDialog::showEvent(event);
}

void TfmPrintRoute::FillRouteList()
{
    RouteList->clear();
    for (int r = 0; r <= LastRoute(); ++r) {
        if (!HasFirstPoint(r)) continue;
        const data::RouteRecord& route = data::RouteTable[std::size_t(r)];
        // Route 7 named North with description Ridge shows as "007 - North * Ridge". Both texts go
        // into one arg call, so a "%1" inside a name is not replaced. Passing the list as parent
        // adds the item and makes the list its owner.
        auto* item =
            new QListWidgetItem(QString("%1 - %2 * %3")
                                    .arg(r, 3, 10, QChar('0'))
                                    .arg(platform::ToQString(route.Name), platform::ToQString(route.Description)),
                                RouteList);
        // Rows and route numbers differ once a route is skipped: with only routes 0 and 3 loaded,
        // row 1 is route 3.
        item->setData(Qt::UserRole, r);
    }
    if (RouteList->count() == 0) RouteList->addItem(tr("No Routes are loaded"));
}

// This also selects the entry shown for an empty list, which bPrintClick passes over.
void TfmPrintRoute::bSelectallClick() { RouteList->selectAll(); }

void TfmPrintRoute::bPrintClick()
{
    // Only real routes print: the "No Routes are loaded" entry carries no number.
    std::vector<int> routes;
    // Walks the rows from the top, so routes are collected in rising number, whatever the order
    // they were clicked in.
    for (int i = 0; i < RouteList->count(); ++i) {
        const QListWidgetItem* item = RouteList->item(i);
        if (item->isSelected() && item->data(Qt::UserRole).isValid())
            routes.push_back(item->data(Qt::UserRole).toInt());
    }
    // With no route selected, the print dialog is not opened at all.
    if (routes.empty()) return;
    // The platform's print dialog: the printer or a PDF file.
    if (!platform::ChoosePrintDestination(printer_, this)) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents();
    {
        auto device = platform::CreatePrinterDevice(printer_);
        // Declared after the device it draws on, so it is destroyed first.
        mapview::TPrintObject print(*device);
        PrintRouteList(print, routes, QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
    }
    QApplication::restoreOverrideCursor();
    // Unlike the waypoint and event lists, the window stays open: more routes can be printed.
}

}  // namespace windows
