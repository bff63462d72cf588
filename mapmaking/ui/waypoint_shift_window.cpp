// The waypoint datum shift window.
#include "mapmaking/ui/waypoint_shift_window.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "core/globals.h"
#include "core/ui/labelled_controls.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/datums.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/map_pane.h"
#include "platform/ui/qt_text.h"

namespace mapmaking {

namespace {
QString WaypointShiftTr(const char* text) { return platform::ToQString(core::ResourceString(text)); }
}  // namespace

TfmDshift::TfmDshift(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName("fmDshift");
    setWindowTitle(WaypointShiftTr("Datum Shift - Sel. Datum to Map Datum"));
    resize(260, 170);
    cDatum = new core::TDpnComboBox(this);
    cDatum->setObjectName("cDatum");
    cDatum->setEditable(true);
    cDatum->setMaxVisibleItems(15);
    cDatum->setGeometry(60, 10, 190, 22);
    cDatum->SetLabelCaption(WaypointShiftTr("Datum"));
    // The loop includes index DatumCount, so the table holds DatumCount + 1 entries, counted from
    // 0.
    for (int i = 0; i <= geodesy::DatumCount; ++i) cDatum->addItem(platform::ToQString(geodesy::DatumTable[i].Name));
    // This sets the text without selecting the matching item. bWpShiftClick therefore goes by the
    // text, not by the current index.
    cDatum->setEditText("WGS 84");
    auto* direction = new QGroupBox(WaypointShiftTr(" Direction "), this);
    direction->setObjectName("cDirection");
    direction->setGeometry(10, 44, 240, 70);
    Forward = new QRadioButton(WaypointShiftTr("Forward"), direction);
    Forward->setGeometry(8, 20, 200, 20);
    Forward->setChecked(true);
    Reverse = new QRadioButton(WaypointShiftTr("Reverse"), direction);
    Reverse->setGeometry(8, 42, 200, 20);
    auto* bWpShift = new QPushButton(WaypointShiftTr("Wp Shift"), this);
    bWpShift->setObjectName("bWpShift");
    bWpShift->setGeometry(10, 128, 100, 28);
    connect(bWpShift, &QPushButton::clicked, this, [this] { bWpShiftClick(); });
}

// Rewrites the positions in the waypoint table itself. Each click shifts again from where the last
// one left them: two Forward clicks shift twice, while Forward and then Reverse with the same
// datum leads back to the start, apart from rounding.
void TfmDshift::bWpShiftClick()
{
    const int chosen = geodesy::FindDatumIndex(platform::FromQString(cDatum->currentText()));
    const bool forward = Forward->isChecked();
    // Slots run from 1 to WaypointSlots inclusive; entry 0 is left alone.
    for (int i = 1; i <= data::WaypointSlots; ++i) {
        data::WayPoints& w = data::WaypointTable[static_cast<std::size_t>(i)];
        // The test also protects the hint call below, which dereferences Control.
        if (!w.Control) continue;  // only the waypoints shown on the map
        if (forward)
            geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, chosen, w.Lat, w.Lon);
        else
            geodesy::ConvertDatum(chosen, core::TheMapSession().SourceDatumIndex, w.Lat, w.Lon);
        // Rebuilt after the conversion, so that the hint is made from the new position.
        data::BuildMapObjectHint(*w.Control);
    }
    // One pass after the loop moves the controls to the new positions. Without an active pane this
    // step is skipped, though the table has already changed.
    if (mapview::MapPane* pane = mapview::ActiveMapPane()) pane->Objects().RepositionWaypointControls();
    // The user sees where the shift put them, hidden ones included.
    data::ShowWaypointControls(true);
}

}  // namespace mapmaking
