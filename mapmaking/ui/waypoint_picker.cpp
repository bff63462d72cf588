// The waypoint picker of the calibration panel.
#include "mapmaking/ui/waypoint_picker.h"
#include "core/unknown_values.h"

#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/ui/help.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/datums.h"
#include "geodesy/position_text.h"
#include "mapmaking/calibration_mode.h"
#include "platform/dialogs.h"
#include "platform/ui/qt_text.h"

namespace mapmaking {

namespace {
QString WaypointPickerQ(const std::string& s) { return platform::ToQString(s); }
QString WaypointPickerTr(const char* text) { return WaypointPickerQ(core::ResourceString(text)); }
// Column holding the waypoint's slot number. FillList writes it and bSelectClick reads it back to
// find the waypoint, so it must agree with the order of the header labels and of the item texts.
constexpr int kNumColumn = 3;
}  // namespace

// Builds the controls but leaves the list empty; showEvent fills it, once the caller has had the
// chance to set TargetDatum.
TfmWpSelect::TfmWpSelect(QWidget* parent) : QDialog(parent)
{
    setObjectName("fmWpSelect");
    setWindowTitle(WaypointPickerTr("Select Waypoint"));
    resize(600, 360);
    auto* label1 = new QLabel(WaypointPickerTr("Datum : "), this);
    label1->setObjectName("Label1");
    label1->setGeometry(8, 8, 60, 20);
    Label2 = new QLabel("---", this);
    Label2->setObjectName("Label2");
    Label2->setGeometry(72, 8, 300, 20);
    cWpName = new QTreeWidget(this);
    cWpName->setObjectName("cWpName");
    cWpName->setRootIsDecorated(false);
    cWpName->setHeaderLabels({WaypointPickerTr("Name"), WaypointPickerTr("Position"), WaypointPickerTr("Description"),
                              WaypointPickerTr("Num")});
    for (auto [column, width] : {std::pair{0, 75}, {1, 350}, {2, 300}, {3, 40}}) cWpName->setColumnWidth(column, width);
    // Rows can be sorted by any column, so a row's place says nothing about its slot. The cells
    // hold text and compare as text: in Num, "10" comes before "9".
    cWpName->setSortingEnabled(true);
    cWpName->sortByColumn(0, Qt::AscendingOrder);
    cWpName->setGeometry(8, 32, 584, 280);
    auto* bSelect = new QPushButton(WaypointPickerTr("Use Wp"), this);
    bSelect->setObjectName("bSelect");
    bSelect->setGeometry(8, 320, 90, 28);
    if (core::TheProgramFiles().LanguageCode == "FIN") bSelect->setFont(QFont("Arial Narrow"));  // a long caption
    auto* cancel = new QPushButton(WaypointPickerTr("Cancel"), this);
    cancel->setObjectName("Cancel");
    cancel->setGeometry(108, 320, 90, 28);
    auto* bHelp = new QPushButton(WaypointPickerTr("Help"), this);
    bHelp->setObjectName("bHelp");
    bHelp->setToolTip(WaypointPickerTr("Help"));
    bHelp->setGeometry(208, 320, 90, 28);
    TargetDatum = ListDatum = geodesy::FindDatumIndex("WGS 84");
    connect(bSelect, &QPushButton::clicked, this, [this] { bSelectClick(); });
    connect(cWpName, &QTreeWidget::itemDoubleClicked, this, [this] { bSelectClick(); });
    connect(cancel, &QPushButton::clicked, this, [this] { CancelClick(); });
    connect(bHelp, &QPushButton::clicked, this, [] { core::ShowHelpTopic("h", "calibrating_wp.html", "", false); });
}

void TfmWpSelect::showEvent(QShowEvent* event)
{
    // Each showing starts with nothing picked, so an old pick never reaches another point.
    PickedLatitude = PickedLongitude = core::NoPosition;
    // The list is rebuilt at the first showing and when the caller wants another datum, since the
    // position texts depend on it. A change in the waypoints alone does not cause a rebuild;
    // clearing ListBuilt does.
    if (!ListBuilt || TargetDatum != ListDatum) FillList();
    QDialog::showEvent(event);
}

void TfmWpSelect::FillList()
{
    cWpName->clear();
    const auto& list = CalibrationMode().SelWaypointList;
    for (const auto& [slot, w] : list) {
        // The conversion works on copies, so the waypoints in the calibration list stay on WGS 84.
        double lat = w.Lat, lon = w.Lon;
        geodesy::ConvertDatum(geodesy::Wgs84DatumIndex, TargetDatum, lat, lon);
        cWpName->addTopLevelItem(
            new QTreeWidgetItem({WaypointPickerQ(w.Name),
                                 WaypointPickerQ(core::TrimBlanks(geodesy::FormatPosition(false, false, lat, lon))),
                                 WaypointPickerQ(w.Description), QString::number(slot)}));
    }
    // The placeholder has an empty Num. Picking it reads slot 0, which an empty list cannot
    // contain, so no position results.
    if (list.empty())
        cWpName->addTopLevelItem(new QTreeWidgetItem({"", "", WaypointPickerTr("No Waypoints Loaded"), ""}));
    ListDatum = TargetDatum;
    ListBuilt = true;
    // With an empty list the label keeps its earlier text, "---" at first.
    if (!list.empty()) Label2->setText(WaypointPickerQ(geodesy::DatumTable[TargetDatum].Name));
}

void TfmWpSelect::bSelectClick()
{
    const QTreeWidgetItem* item = cWpName->currentItem();
    // In Qt an item can be current without being selected, so both are tested. The dialog stays
    // open after the message.
    if (!item || !item->isSelected()) {
        platform::ShowMessage(core::ResourceString("No Waypoint Selected"));
        return;
    }
    PickedLatitude = PickedLongitude = core::NoPosition;
    const auto& list = CalibrationMode().SelWaypointList;
    // The position comes from the stored waypoint, not from the text shown, so formatting costs no
    // precision. The dialog is accepted even if the slot is not found, so a caller must check
    // PickedLatitude against core::NoPosition and not rely on the result code alone.
    if (const auto found = list.find(item->text(kNumColumn).toInt()); found != list.end()) {
        PickedLatitude = found->second.Lat;
        PickedLongitude = found->second.Lon;
        geodesy::ConvertDatum(geodesy::Wgs84DatumIndex, TargetDatum, PickedLatitude, PickedLongitude);
    }
    accept();
}

// Escape reaches QDialog's reject() without passing here, but the outcome is the same because
// showEvent has already cleared the pick.
void TfmWpSelect::CancelClick()
{
    PickedLatitude = PickedLongitude = core::NoPosition;
    reject();
}

}  // namespace mapmaking
