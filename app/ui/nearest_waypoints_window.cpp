// The nearest waypoints window.
#include "app/ui/nearest_waypoints_window.h"

#include "app/object_commands.h"
#include "core/ui/form_place.h"
#include "core/ui/shown_items.h"
#include "core/ui/help.h"
#include "core/ui/input_pictures.h"
#include "core/ui/number_boxes.h"
#include "core/ui/typing_limit.h"
#include "core/ui/window_roller.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "data/object_tables.h"
#include "platform/dialogs.h"
#include "platform/ui/qt_text.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace app {

namespace {
// Gathers a source name, a distance and a unit and passes them as text to SelectNearestWaypoints,
// which does the selecting. The constructor builds the boxes, restores unit, distance and window
// place from this settings section, and closeEvent writes them back under the same keys. The name
// list is a copy of the waypoint table taken when it is filled, so later changes show only after
// the refresh button.
constexpr const char* kSection = "Nearest Wp";
}

TfmNearest::TfmNearest(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName("fmNearest");
    setWindowTitle(tr("Select Nearest Waypoints"));
    auto* form = new QFormLayout(this);
    auto* source = new QHBoxLayout;
    cWpName = new QComboBox(this);
    cWpName->setObjectName("cWpName");
    cWpName->setEditable(true);
    core::SetTypingLimit(*cWpName, 10);
    source->addWidget(cWpName, 1);
    bRefreshWp = new QPushButton("...", this);
    bRefreshWp->setObjectName("bRefreshWp");
    bRefreshWp->setToolTip(tr("Refresh Waypoint List"));
    source->addWidget(bRefreshWp);
    form->addRow(tr("From Waypoint"), source);
    cDistance = new QLineEdit(this);
    cDistance->setObjectName("cDistance");
    core::MarkDecimalBox(*cDistance);
    form->addRow(tr("Distance"), cDistance);
    cUnit = new QComboBox(this);
    cUnit->setObjectName("cUnit");
    for (const char* unit : {"Meters", "Kilometers", "Feet", "Yards", "Miles", "Nautical Miles"})
        cUnit->addItem(platform::ToQString(core::ResourceString(unit)));
    form->addRow(tr("Distance Units"), cUnit);
    auto* buttons = new QHBoxLayout;
    bProject = new QPushButton(tr("Select"), this);
    bProject->setObjectName("bProject");
    bCancel = new QPushButton(tr("Close"), this);
    bCancel->setObjectName("bCancel");
    bHelp = new QPushButton(tr("Help"), this);
    bHelp->setObjectName("bHelp");
    buttons->addWidget(bProject);
    buttons->addWidget(bCancel);
    buttons->addWidget(bHelp);
    form->addRow(buttons);
    core::AddCornerRoller(*this, *form);
    // The unit can be selected only now that the box has its items. Without saved settings the
    // window starts with 0 Kilometers.
    core::SelectShownItem(*cUnit, core::ReadIniString(kSection, "Units", "Kilometers"));
    cDistance->setText(platform::ToQString(core::ReadIniString(kSection, "Distance", "0")));
    FillSourceList();
    connect(bRefreshWp, &QPushButton::clicked, this, [this] { FillSourceList(); });
    connect(bProject, &QPushButton::clicked, this, [this] { bProjectClick(); });
    // The button goes through closeEvent as the title bar does, so both ways of closing save the
    // settings.
    connect(bCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(bHelp, &QPushButton::clicked, this, [] { core::ShowHelpTopic("h", "nearest_waypoint.html", "", false); });
    core::RestoreFormPlace(*this, kSection, 100, 100);
}

void TfmNearest::FillSourceList()
{
    // Clearing the box also empties its edit line, and the first item added becomes current, so
    // the typed name is taken first and put back at the end.
    const QString text = cWpName->currentText();
    // The asterisk sets the track entry apart from a waypoint of the same name and sorts it ahead
    // of names that begin with a letter or digit.
    std::vector<std::string> names{"*" + core::ResourceString("Track Number 1")};
    // Used waypoints only: a waypoint deleted in the list keeps its name in its free slot.
    for (int n = 1; n <= data::WaypointSlots; ++n) {
        // Slots count from 1; entry 0 of the table is not read.
        const data::WayPoints& w = data::WaypointTable[std::size_t(n)];
        if (data::IsUsedSlot(w) && !core::IsBlank(w.Name)) names.push_back(w.Name);
    }
    // Sorted as the list box sorts: letter case does not count.
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // The sort is stable, so names that differ only in case keep their slot order: "Home" in
        // slot 3 stays before "HOME" in slot 7.
        return core::UpperCaseText(a) < core::UpperCaseText(b);
    });
    cWpName->clear();
    for (const std::string& name : names) cWpName->addItem(platform::ToQString(name));
    core::SetWholeText(*cWpName, text);
}

void TfmNearest::SetWaypoint(int waypoint)
{
    // 0, as the menu command passes it, and numbers past the last slot leave the source box as it
    // was.
    if (waypoint > 0 && waypoint <= data::WaypointSlots)
        core::SetWholeText(*cWpName, platform::ToQString(data::WaypointTable[std::size_t(waypoint)].Name));
}

void TfmNearest::bProjectClick()
{
    // The window stays open after the selection, so another distance can be tried; an empty
    // message means there is nothing to tell.
    const std::string message =
        SelectNearestWaypoints(platform::FromQString(cWpName->currentText()),
                               core::TypedNumberString(cDistance->text()), platform::FromQString(cUnit->currentText()));
    if (!message.empty()) platform::MessageDlg(message, platform::MsgDlgType::Custom, platform::mbOK);
}

void TfmNearest::closeEvent(QCloseEvent* event)
{
    core::SaveFormPlace(*this, kSection);
    core::WriteIniString(kSection, "Units", platform::FromQString(cUnit->currentText()));
    // The distance is kept as typed, not in the form TypedNumberString makes of it for the
    // selection.
    core::WriteIniString(kSection, "Distance", platform::FromQString(cDistance->text()));
    QWidget::closeEvent(event);
}

}  // namespace app
