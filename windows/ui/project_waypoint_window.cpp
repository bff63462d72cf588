// The project waypoint window.
#include "windows/ui/project_waypoint_window.h"

#include "core/exception_handler.h"
#include "core/ui/form_place.h"
#include "core/ui/shown_items.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/ui/help.h"
#include "core/ui/input_pictures.h"
#include "core/ui/number_boxes.h"
#include "data/object_tables.h"
#include "windows/project_waypoint.h"
#include "windows/ui/list_controls.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace windows {
namespace {

// Collects a start point, distance, bearing and projection, and has ProjectNewPoint make a new
// point from them. The calculation is not done here: the window passes on the texts of its boxes
// and adds the returned name to the start list, so the next projection can begin there. Its place
// and the choices of units, True or Mag and projection are restored by the constructor and written
// by closeEvent under the same section; distance and bearing start at 0 in each new window.
constexpr const char* kProjectWaypointSection = "Project Wp";

QComboBox* Choice(QWidget* parent, const char* name, const QStringList& items)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    return box;
}

}  // namespace

// The window flag makes this a window of its own even when it has a parent, which still owns it.
TfmProjectWp::TfmProjectWp(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("fmProjectWp");
    setWindowTitle(tr("Project New Waypoint or Trackpoint"));
    auto* form = new QFormLayout(this);
    cWpName = new QComboBox(this);
    cWpName->setObjectName("cWpName");
    // Lets a start be typed that is not in the list; SetWaypoint also relies on it, since
    // setCurrentText on a fixed list can only select an existing item.
    cWpName->setEditable(true);
    bRefreshWp = new QPushButton("...", this);
    bRefreshWp->setObjectName("bRefreshWp");
    bRefreshWp->setToolTip(tr("Refresh Waypoint List"));
    auto* start = new QHBoxLayout;
    start->addWidget(cWpName, 1);
    start->addWidget(bRefreshWp);
    form->addRow(tr("Waypoint"), start);
    cDistance = new QLineEdit("0", this);
    cDistance->setObjectName("cDistance");
    core::MarkDecimalBox(*cDistance);
    cUnit = Choice(this, "cUnit",
                   {tr("Meters"), tr("Kilometers"), tr("Feet"), tr("Yards"), tr("Miles"), tr("Nautical Miles")});
    form->addRow(tr("Distance"), cDistance);
    form->addRow(tr("Units"), cUnit);
    cBearing = new QLineEdit("0", this);
    cBearing->setObjectName("cBearing");
    core::MarkDecimalBox(*cBearing);
    cMT = Choice(this, "cMT", {tr("True"), tr("Mag")});
    form->addRow(tr("Bearing"), cBearing);
    // The empty label puts the True or Mag box in the field column, right below the bearing it
    // belongs to.
    form->addRow(QString(), cMT);
    cProjection = Choice(this, "cProjection", {"Lat/Lon", "UTM"});
    form->addRow(tr("Projection"), cProjection);
    auto* buttons = new QHBoxLayout;
    bProject = new QPushButton(tr("Project"), this);
    bCancel = new QPushButton(tr("Close"), this);
    bHelp = new QPushButton(tr("Help"), this);
    for (auto [b, name] : {std::pair{bProject, "bProject"}, {bCancel, "bCancel"}, {bHelp, "bHelp"}}) {
        b->setObjectName(name);
        buttons->addWidget(b);
    }
    form->addRow(buttons);

    core::RestoreFormPlace(*this, kProjectWaypointSection, 100, 100);
    // Choices are kept by their shown text, not their index, so a list can be reordered without
    // changing what was stored. The keys must match those in closeEvent; the last argument is used
    // when nothing is stored.
    core::SelectShownItem(*cProjection, core::ReadIniString(kProjectWaypointSection, "Projection", "Lat/Lon"));
    core::SelectShownItem(*cUnit, core::ReadIniString(kProjectWaypointSection, "Units", "Kilometers"));
    core::SelectShownItem(*cMT, core::ReadIniString(kProjectWaypointSection, "True or Mag", "True"));
    FillProjectWpList();

    connect(bRefreshWp, &QPushButton::clicked, this, &TfmProjectWp::FillProjectWpList);
    connect(bProject, &QPushButton::clicked, this, &TfmProjectWp::bProjectClick);
    connect(bCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(bHelp, &QPushButton::clicked, this, [] { core::ShowHelpTopic("h", "projectwp.html", "", false); });
}

void TfmProjectWp::FillProjectWpList()
{
    // Clearing and refilling also picks up names added or changed elsewhere since the last
    // refresh.
    cWpName->clear();
    for (const std::string& name : ProjectStartNames()) cWpName->addItem(Q(name));
    // A combo box that was empty selects the first item added to it; this undoes that, so the
    // start box is left blank and a typed name is dropped.
    cWpName->setCurrentIndex(-1);
}

void TfmProjectWp::SetWaypoint(int n)
{
    // Waypoint numbers run from 1 to WaypointSlots inclusive; any other number leaves the box as
    // it was.
    if (n > 0 && n <= data::WaypointSlots) cWpName->setCurrentText(Q(data::WaypointTable[n].Name));
}

void TfmProjectWp::bProjectClick()
{
    // The values go by position and are all strings, so a swapped pair would still compile: start,
    // distance, unit, bearing, True or Mag, projection.
    const std::string made = ProjectNewPoint({S(cWpName->currentText()), core::TypedNumberString(cDistance->text()),
                                              S(cUnit->currentText()), core::TypedNumberString(cBearing->text()),
                                              S(cMT->currentText()), S(cProjection->currentText())});
    // An empty result or "*" is not a name to start from, so neither enters the list.
    if (!made.empty() && made != "*") cWpName->addItem(Q(made));
}

void TfmProjectWp::closeEvent(QCloseEvent* event)
{
    // The window closes also when its choices cannot be kept.
    core::RunShowingFailure([this] {
        // The writes run in turn inside the guard, so one that fails skips those after it, and the
        // window still closes.
        core::SaveFormPlace(*this, kProjectWaypointSection);
        core::WriteIniString(kProjectWaypointSection, "Projection", S(cProjection->currentText()));
        core::WriteIniString(kProjectWaypointSection, "Units", S(cUnit->currentText()));
        core::WriteIniString(kProjectWaypointSection, "True or Mag", S(cMT->currentText()));
    });
    QWidget::closeEvent(event);
}

}  // namespace windows
