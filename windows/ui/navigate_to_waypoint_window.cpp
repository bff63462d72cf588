// The "Navigate to Waypoint" window.
#include "windows/ui/navigate_to_waypoint_window.h"

#include "core/string_helpers.h"
#include "data/object_tables.h"
#include "platform/ui/qt_text.h"
#include "windows/route_editor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace windows {

// The rows are built once, here; waypoints changed while the window is open do not appear in it.
TfmSetWpRoute::TfmSetWpRoute(std::function<void(int waypoint)> navigateTo, QWidget* parent)
    : QDialog(parent, Qt::Tool), navigateTo_("TfmSetWpRoute.navigateTo_", std::move(navigateTo))
{
    setObjectName("fmSetWpRoute");
    setWindowTitle(tr("Navigate to Waypoint"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Waypoints Available"), this));
    WpList = new QListWidget(this);
    WpList->setObjectName("WpList");
    layout->addWidget(WpList);
    auto* row = new QHBoxLayout;
    bSet = new QPushButton(tr("Set"), this);
    bSet->setObjectName("bSet");
    bSet->setToolTip(tr("Set the Highlighted Route as the Active Route"));
    bCancel = new QPushButton(tr("Cancel"), this);
    bCancel->setObjectName("bCancel");
    bCancel->setToolTip(tr("Cancel and Close Window"));
    row->addWidget(bSet);
    row->addWidget(bCancel);
    layout->addLayout(row);
    // Waypoint slots count from 1, so the table is read from 1 up to and including WaypointSlots.
    for (int n = 1; n <= data::WaypointSlots; ++n) {
        const data::WayPoints& wp = data::WaypointTable[n];
        if (!data::IsUsedSlot(wp)) continue;
        // The entry text is the item's sole link to its slot: bSetClick reads the number back out
        // of it. A change to this text must keep it readable by WaypointNumberOfEntry.
        std::string entry = WaypointListEntry(n, wp.Name);
        if (!core::IsBlank(wp.Description)) entry += " * " + wp.Description;
        WpList->addItem(platform::ToQString(entry));
    }
    connect(bSet, &QPushButton::clicked, this, [this] { bSetClick(); });
    connect(WpList, &QListWidget::itemDoubleClicked, this, [this] { bSetClick(); });
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfmSetWpRoute::bSetClick()
{
    const QListWidgetItem* item = WpList->currentItem();
    // A list widget can have a current item that is not selected, so both are checked. The window
    // then stays open.
    if (!item || !item->isSelected()) return;
    const int waypoint = WaypointNumberOfEntry(platform::FromQString(item->text()));
    // An entry that gives no positive number starts no navigation, yet the window still closes as
    // accepted.
    if (waypoint > 0) navigateTo_(waypoint);
    accept();
}

}  // namespace windows
