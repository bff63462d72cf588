// The point and track point property dialogs.
#include "windows/ui/point_property_dialogs.h"
#include "windows/ui/list_controls.h"

#include "core/globals.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "core/ui/form_registry.h"
#include "core/ui/help.h"
#include "core/ui/input_pictures.h"
#include "core/ui/labelled_controls.h"
#include "core/ui/number_boxes.h"
#include "core/ui/typing_limit.h"
#include "core/ui/shown_items.h"
#include "core/units.h"
#include "core/unknown_values.h"
#include "data/object_stores.h"
#include "data/point_sets.h"
#include "data/track_revision.h"
#include "data/track_store.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/map_pane.h"
#include "platform/ui/qt_text.h"
#include "windows/ui/object_position_editor.h"
#include "windows/ui/track_dialogs.h"
#include "windows/waypoint_entry.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace windows {

namespace {

// Two modal dialogs that edit a single record, one for a point of a point set and one for a track
// point. Load copies the record into the boxes and into members for what has no box, such as the
// position; the side dialogs change only those members. Save checks that the held point is still
// current, writes everything back at once and refreshes what draws from it, so Cancel leaves the
// record as it was. Altitudes are stored in feet whatever unit is shown, and dates as UTC.
constexpr double kFeetPerMetre = 3.2808398950131233596;
constexpr const char* kTpSection = "Track Point Properties";


// Makes a captioned text box that takes at most length characters. The caller still has to place
// it in a layout.
core::TdpnLEdit* Edit(QWidget* owner, const char* name, const QString& caption, int length)
{
    auto* edit = new core::TdpnLEdit(owner);
    edit->setObjectName(name);
    edit->SetLabelCaption(caption);
    edit->SetPicture("normal");
    edit->setMaxLength(length);
    return edit;
}

QPushButton* Button(QWidget* owner, const char* name, const QString& text, const QString& hint = {})
{
    auto* b = new QPushButton(text, owner);
    b->setObjectName(name);
    b->setToolTip(hint);
    return b;
}

// The on-map controls follow the point's new position.
void RepositionPointControls()
{
    // Without an active map pane there is nothing to move, and the call does nothing.
    if (mapview::MapPane* pane = mapview::ActiveMapPane()) pane->Objects().RepositionTrackAndPointControls();
}

}  // namespace

// ---- point

TfmPtProperties::TfmPtProperties(QWidget* parent) : QDialog(parent)
{
    setObjectName("fmPtProperties");
    setWindowTitle(tr("Point Properties"));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(60);
    cName = Edit(this, "cName", tr("Name"), 50);
    cAux1 = Edit(this, "cAux1", tr("Desc 1"), 20);
    cAux2 = Edit(this, "cAux2", tr("Desc 2"), 20);
    cAux3 = Edit(this, "cAux3", tr("Desc 3"), 12);
    cRotation = new core::TRxSpinEditLabel(this);
    cRotation->setObjectName("cRotation");
    cRotation->SetLabelCaption(tr("Rotation"));
    cRotation->setRange(-90, 90);
    // The name spans columns 1 to 3, so it is as wide as the two boxes below it in columns 1 and 3
    // with the gap between them.
    grid->addWidget(cName, 0, 1, 1, 3);
    grid->addWidget(cAux1, 1, 1);
    grid->addWidget(cAux2, 1, 3);
    grid->addWidget(cAux3, 2, 1);
    grid->addWidget(cRotation, 2, 3);
    auto* buttons = new QHBoxLayout;
    bSave = Button(this, "bSave", tr("Save"), tr("Save the Changes into Memory"));
    bSave->setDefault(true);
    bCancel = Button(this, "bCancel", tr("Cancel"), tr("Cancel and Close the Window"));
    bEditPosition = Button(this, "bEditPosition", tr("Edit Position"));
    bHelp = Button(this, "bHelp", tr("Help"));
    for (QPushButton* b : {bSave, bCancel, bEditPosition, bHelp}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    connect(bSave, &QPushButton::clicked, this, &TfmPtProperties::bSaveClick);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    // lat_ and lon_ are passed to be changed in place. The point itself gets them only in
    // bSaveClick, so a new position is lost on Cancel.
    connect(bEditPosition, &QPushButton::clicked, this, [this] { EditObjectPosition(this, lat_, lon_); });
    connect(bHelp, &QPushButton::clicked, this, [] { core::ShowHelpTopic("h", "point_properties.html", "", false); });
}

// Call this before exec(). The handle is kept even when its point is gone; the boxes then stay
// empty and bSaveClick decides what happens.
void TfmPtProperties::Load(const data::HeldSetPoint& held)
{
    point_ = held;
    const data::PointRecord* point = held.Get();
    if (!point) return;
    core::SetWholeText(*cName, Q(core::TrimTrailingBlanks(point->Name)));
    core::SetWholeText(*cAux1, Q(core::TrimTrailingBlanks(point->Aux1)));
    core::SetWholeText(*cAux2, Q(core::TrimTrailingBlanks(point->Aux2)));
    core::SetWholeText(*cAux3, Q(core::TrimTrailingBlanks(point->Aux3)));
    cRotation->setValue(point->Rotation);
    lat_ = point->Lat, lon_ = point->Lon;
}

void TfmPtProperties::bSaveClick()
{
    // The point was deleted or its set changed while the dialog was open: nothing is written, and
    // the caller sees a cancelled dialog.
    if (!point_.Current()) return reject();
    if (data::PointRecord* point = point_.Get()) {
        point->Name = core::TrimTrailingSpaces(S(cName->text()));
        point->Aux1 = core::TrimTrailingSpaces(S(cAux1->text()));
        point->Aux2 = core::TrimTrailingSpaces(S(cAux2->text()));
        point->Aux3 = core::TrimTrailingSpaces(S(cAux3->text()));
        // Rotation is a whole number in the record. A half goes to the even neighbour: 12.5
        // becomes 12 and 13.5 becomes 14.
        point->Rotation = core::RoundHalfEven(cRotation->value());
        point->Lat = lat_, point->Lon = lon_;
        // Only a point that has a control on the map needs moving, and the new position must be in
        // the record by then.
        if (point->Control) RepositionPointControls();
        data::SetPointFileSaved(false);
        data::StoreOverview().RefreshOverview();
        data::StoreSimulator().SimGpsRefresh();
    }
    accept();
}

// ---- track point

TfmTpProperties::TfmTpProperties(QWidget* parent) : core::ClosingDialog(parent)
{
    setObjectName("fmTpProperties");
    setWindowTitle(tr("Track Point Properties"));
    auto* fields = new QHBoxLayout;
    fields->setContentsMargins(60, 0, 0, 0);
    cAltitude = Edit(this, "cAltitude", tr("Altitude"), 10);
    core::MarkDecimalBox(*cAltitude);
    cAltUnit = new QComboBox(this);
    cAltUnit->setObjectName("cAltUnit");
    cAltUnit->addItems({Q(core::ResourceString("Meters")), Q(core::ResourceString("Feet"))});
    fields->addWidget(cAltitude);
    fields->addWidget(cAltUnit);
    auto* buttons = new QHBoxLayout;
    bSave = Button(this, "bSave", tr("Save"), tr("Save the Changes into Memory"));
    bSave->setDefault(true);
    bCancel = Button(this, "bCancel", tr("Cancel"), tr("Cancel and Close the Window"));
    bEditPosition = Button(this, "bEditPosition", tr("Edit Position"));
    if (core::TheProgramFiles().LanguageCode == "ITA") bEditPosition->setFont(QFont("Arial Narrow"));
    bEditDate = Button(this, "bEditDate", tr("Edit Date"));
    bHelp = Button(this, "bHelp", tr("Help"));
    for (QPushButton* b : {bSave, bCancel, bEditPosition, bEditDate, bHelp}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    // The unit is restored before its change signal is connected, so choosing it does not set off
    // a conversion.
    core::SelectShownItem(*cAltUnit, core::ReadIniString(kTpSection, "Altitude Unit", "Meters"));
    connect(cAltUnit, &QComboBox::currentTextChanged, this, &TfmTpProperties::cAltUnitChange);
    connect(bSave, &QPushButton::clicked, this, &TfmTpProperties::bSaveClick);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bEditDate, &QPushButton::clicked, this, &TfmTpProperties::bEditDateClick);
    connect(bEditPosition, &QPushButton::clicked, this, [this] { EditObjectPosition(this, lat_, lon_); });
    connect(bHelp, &QPushButton::clicked, this,
            [] { core::ShowHelpTopic("h", "track_point_properties.html", "", false); });
}

// Keeps the chosen unit for the next dialog, whose constructor reads the same entry.
void TfmTpProperties::FormClose() { core::WriteIniString(kTpSection, "Altitude Unit", S(cAltUnit->currentText())); }

void TfmTpProperties::Load(const data::HeldTrackPoint& held)
{
    point_ = held;
    const data::TTrackPointRec* point = held.Get();
    if (!point) return;
    lat_ = point->Lat, lon_ = point->Lon, date_ = point->Date;
    const QSignalBlocker quiet(cAltUnit);
    // An unknown altitude shows as an empty box, not as the number that stands for it. Any other
    // is stored in feet: 1000 shows as "1000.0" in feet and as "304.8" in metres.
    core::SetWholeText(
        *cAltitude,
        point->Altitude == core::NoAltitude
            ? QString()
            : Q(core::TrimBlanks(core::FormatFixed(InFeet() ? point->Altitude : point->Altitude * 0.3048, 15, 1))));
}

// Converts the typed number when the unit changes. The box already has the new unit here, so
// InFeet() names the target and the number is still in the other unit: 100 metres changed to feet
// gives 328.08 and shows as "328.1". An altitude typed but not yet saved is converted too, as the
// text is used and not the record.
void TfmTpProperties::cAltUnitChange()
{
    double value = 0;
    if (!core::TryTextToNumber(core::TypedNumberString(cAltitude->text()), value)) return;  // nothing to convert
    value *= InFeet() ? kFeetPerMetre : 0.3048;
    core::SetWholeText(*cAltitude, Q(core::TrimBlanks(core::FormatFixed(value, 15, 1))));
}

// The date is edited as the lists show it: the stored time less the time zone offset. A
// date saved unchanged keeps the stored value to the last bit, not the round trip of it.
void TfmTpProperties::bEditDateClick()
{
    const double before = core::UtcToLocalTime(date_);
    double shown = before;
    TfmEditDate dialog(this);
    core::TheFormOwner().Adopt(&dialog);  // placed as the windows of the registry are
    // Only date_ changes here; the record gets it in bSaveClick.
    if (dialog.EditDateTime(shown) && shown != before) date_ = core::LocalTimeToUtc(shown);
}

void TfmTpProperties::bSaveClick()
{
    if (!point_.Current()) return reject();
    float altitude = core::NoAltitude;
    // The altitude is read before anything is written. If it is refused, the dialog stays open and
    // the record is untouched, with no half-saved mix of new position and old altitude. The second
    // argument says that the box is in metres, so 304.8 there is stored as about 1000 feet.
    if (!AltitudeBoxFeet(core::TypedNumberString(cAltitude->text()), !InFeet(), altitude)) return;
    if (data::TTrackPointRec* point = point_.Get()) {
        point->Lat = lat_, point->Lon = lon_;
        // The screen pixel remembered for the point belongs to its old position, so it must be
        // dropped whenever Lat or Lon is written.
        data::ForgetTrackPointPixel(*point);
        point->Date = date_;
        point->Altitude = altitude;
        if (point->Control) RepositionPointControls();
        // The point's own track changed: a point of another track than the active one,
        // edited from its list, would otherwise pass the exit question unsaved.
        if (point_.Store() == 1)
            data::UpdateTrackFileButton(false);
        else
            data::TrackTable[std::size_t(point_.Store())].TrackSaved = false;
        data::StoreOverview().RefreshOverview();
        data::StoreSimulator().SimGpsRefresh();
    }
    accept();
}

}  // namespace windows
