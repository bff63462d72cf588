// The waypoint edit dialog.
#include "windows/ui/add_edit_waypoint_dialog.h"

#include "core/globals.h"
#include "core/ui/hemisphere_keys.h"
#include "core/ui/help.h"
#include "core/ui/input_pictures.h"
#include "core/ui/labelled_controls.h"
#include "core/ui/typing_limit.h"
#include "data/held_slot.h"
#include "windows/ui/list_controls.h"
#include "windows/waypoint_entry.h"

#include "ui_fmAddEditWp.h"

namespace windows {

namespace {

// Runs the modal dialog that adds or edits one waypoint, in degrees or in grid coordinates. Each
// edit goes through the same steps: the fields are laid out for the position format, filled from
// an entry, shown, and on Save read back into an entry that is stored. Conversion between entry
// and waypoint happens outside the dialog, which handles the field texts and choices. The
// Cancelled flag carries the outcome from the buttons to the code after exec, and the datum of the
// last saved entry is kept for the next new waypoint.
struct GridLayout {
    const char* code;
    const char* caption;
    bool zoneEnabled;
};
// Captions of the grids and whether their zone and hemisphere fields take input.
constexpr GridLayout kGridLayouts[] = {
    {"utm", "UTM Coordinates", true},     {"bng", "BNG Coordinates", true},
    {"ig", "Irish Coordinates", true},    {"nzg", "NZG Coordinates", false},
    {"sg", "Swedish Coordinates", false}, {"sw", "Swiss Coordinates", false},
    {"user", "User Grid", false},         {"f1", "France I", false},
    {"f2", "France II", false},           {"f3", "France III", false},
    {"f4", "France IV", false},           {"mgrs", "MGRS", true},
    {"mh", "Maidenhead", true},           {"italy1", "Italy 1", false},
    {"italy2", "Italy 2", false},         {"vicmap", "VICMAP-TM", false},
    {"vicgrid", "VICGRID", false},
};

// An empty style sheet returns the field to its normal look; a disabled one is painted grey.
void SetEnabledWhite(QWidget& w, bool enabled)
{
    w.setEnabled(enabled);
    w.setStyleSheet(enabled ? QString() : QStringLiteral("background-color: #C0C0C0;"));
}

}  // namespace

TfmAddEditWp::TfmAddEditWp(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::fmAddEditWp>())
{
    ui->setupUi(this);
    if (core::TheProgramFiles().LanguageCode == "FIN") ui->Label2->setFont(QFont("Arial Narrow"));
    FillDatumCombo(*ui->cbPositionDatum, 0);
    // New waypoints start with the session's datum until a save in this dialog puts another in its
    // place.
    LastDatumIndex = core::TheMapSession().SourceDatumIndex;
    FillSymbolCombo(*ui->Wpticon);
    ui->AltLabel->setText(Q(core::TheSettings().AltitudeUnit));
    // The designed positions are kept because the MGRS layout shifts both boxes. LayOut measures
    // from these values, so repeated calls do not push the boxes further right.
    EastingLeft = ui->easting->x();
    NorthingLeft = ui->northing->x();
    for (QComboBox* box : {static_cast<QComboBox*>(ui->LatNS), static_cast<QComboBox*>(ui->utmns)})
        box->addItems(core::HemisphereItems(true));
    ui->LongEW->addItems(core::HemisphereItems(false));
    FilterWaypointNameKeys(*ui->Name);
    // Runs on every change of the text, including the one made by Fill, so the colouring also fits
    // a name that was not typed.
    connect(ui->Name, &QLineEdit::textChanged, this,
            [this] { ColourKeptNameLength(*ui->Name, core::TheSettings().WaypointNameLength); });
    connect(ui->bSave, &QPushButton::clicked, this, &TfmAddEditWp::bSaveClick);
    connect(ui->bCancel, &QPushButton::clicked, this, &TfmAddEditWp::bCancelClick);
    connect(ui->bHelp, &QPushButton::clicked, this, [] { core::ShowHelpTopic("h", "wplist.html", "#addedit", false); });
    // Laid out for the position format from the start, so that the fields of the other
    // format never show over these.
    LayOut(core::TheMapSession().PositionFormat);
}

TfmAddEditWp::~TfmAddEditWp() = default;

// Can be called again for another format: the grid branch first puts back the common widths,
// limits, pictures and captions, then applies what a single grid needs.
void TfmAddEditWp::LayOut(const std::string& format)
{
    const bool degrees = format == "DEG";
    for (QWidget* w : std::initializer_list<QWidget*>{ui->Label3, ui->Label4, ui->LatDeg, ui->LatMin, ui->LatNS,
                                                      ui->LongDeg, ui->LongMin, ui->LongEW})
        w->setVisible(degrees);
    // Besides choosing between the two groups, this shows again the boxes that the Maidenhead
    // layout hides.
    for (QWidget* w : std::initializer_list<QWidget*>{ui->zone, ui->utmns, ui->easting, ui->northing})
        w->setVisible(!degrees);
    for (core::LabelledControl* c :
         std::initializer_list<core::LabelledControl*>{ui->LatDeg, ui->LatMin, ui->LatNS, ui->LongEW})
        c->SetLabelVisible(degrees);
    for (core::LabelledControl* c :
         std::initializer_list<core::LabelledControl*>{ui->zone, ui->utmns, ui->easting, ui->northing})
        c->SetLabelVisible(!degrees);
    if (degrees) {
        ui->Label2->setText(tr("Lat/Long Coordinates"));
        return;
    }
    // The format argument only decides between degrees and grid; which grid it is comes from the
    // session, so the two have to agree.
    const std::string& code = core::TheMapSession().PositionFormat;
    // These defaults undo an earlier MGRS or Maidenhead layout, which would otherwise leave its
    // wide zone box, long limit and shifted fields behind.
    ui->easting->move(EastingLeft, ui->easting->y());
    ui->northing->move(NorthingLeft, ui->northing->y());
    ui->zone->setFixedWidth(40);
    core::SetTypingLimit(*ui->zone, 2);
    ui->zone->SetPicture("posint");
    ui->zone->SetLabelCaption(tr("Zone"));
    ui->utmns->SetLabelCaption(tr("N/S"));
    ui->easting->SetLabelCaption(tr("Easting"));
    ui->northing->SetLabelCaption(tr("Northing"));
    for (const GridLayout& g : kGridLayouts) {
        if (code != g.code) continue;
        // The MGRS and Maidenhead captions are used as they stand; the others go through
        // translation.
        ui->Label2->setText(code == "mgrs" || code == "mh" ? QString(g.caption) : tr(g.caption));
        SetEnabledWhite(*ui->zone, g.zoneEnabled);
        // MGRS takes input in its zone box but not in the hemisphere box, hence the extra test
        // beside the table's flag.
        SetEnabledWhite(*ui->utmns, g.zoneEnabled && code != "mgrs");
    }
    // The zone of these grids is made of letters, so the number picture set above is replaced.
    if (code == "bng" || code == "ig") ui->zone->SetPicture("uppercase");
    if (code == "mgrs") {
        ui->zone->SetPicture("uppercase");
        ui->zone->setFixedWidth(55);
        core::SetTypingLimit(*ui->zone, 10);
        // The zone box is 15 wider than the usual 40, and both coordinate boxes move right by the
        // same 15.
        ui->easting->move(EastingLeft + 15, ui->easting->y());
        ui->northing->move(NorthingLeft + 15, ui->northing->y());
    } else if (code == "mh") {
        ui->zone->SetPicture("uppercase");
        ui->zone->setFixedWidth(145);
        core::SetTypingLimit(*ui->zone, 30);
        ui->zone->SetLabelCaption("Grid");
        // A locator is one piece of text, so the zone box holds all of it and the other grid
        // fields go.
        ui->utmns->setVisible(false);
        ui->easting->setVisible(false);
        ui->northing->setVisible(false);
        // The labels were switched on above, so their captions are emptied as well; the next grid
        // layout writes them again.
        for (core::LabelledControl* c :
             std::initializer_list<core::LabelledControl*>{ui->utmns, ui->easting, ui->northing})
            c->SetLabelCaption({});
    }
}

// Fills the degree fields and the grid fields alike, whichever are visible, so hidden fields hold
// this entry's texts and not those of an earlier waypoint.
void TfmAddEditWp::Fill(const WaypointEntry& entry)
{
    ui->cbPositionDatum->setCurrentIndex(entry.DatumIndex);
    core::SetWholeText(*ui->Name, Q(entry.Name));
    core::SetWholeText(*ui->Description, Q(entry.Description));
    core::SetWholeText(*ui->cAltitude, Q(entry.Altitude));
    ui->Wpticon->setCurrentIndex(entry.SymbolIndex);
    ui->LatMin->SetLabelCaption(Q(entry.MinutesCaption));
    core::SetWholeText(*ui->LatDeg, Q(entry.LatDeg));
    core::SetWholeText(*ui->LatMin, Q(entry.LatMin));
    ui->LatNS->SetText(Q(entry.LatNS));
    core::SetWholeText(*ui->LongDeg, Q(entry.LongDeg));
    core::SetWholeText(*ui->LongMin, Q(entry.LongMin));
    ui->LongEW->SetText(Q(entry.LongEW));
    core::SetWholeText(*ui->zone, Q(entry.Zone));
    ui->utmns->SetText(Q(entry.Hemisphere));
    core::SetWholeText(*ui->easting, Q(entry.Easting));
    core::SetWholeText(*ui->northing, Q(entry.Northing));
}

WaypointEntry TfmAddEditWp::Read() const
{
    // The number boxes as their typed keys would read, however their text came in.
    const auto number = [](const QLineEdit* box) { return core::TypedNumberString(box->text()); };
    WaypointEntry entry;
    entry.Name = S(ui->Name->text());
    entry.Description = S(ui->Description->text());
    entry.Altitude = number(ui->cAltitude);
    entry.SymbolIndex = ui->Wpticon->currentIndex();
    entry.LatDeg = number(ui->LatDeg);
    entry.LatMin = number(ui->LatMin);
    entry.LatNS = S(ui->LatNS->currentText());
    entry.LongDeg = number(ui->LongDeg);
    entry.LongMin = number(ui->LongMin);
    entry.LongEW = S(ui->LongEW->currentText());
    entry.Zone = core::TypedNumberString(ui->zone->text(), false);  // a zone with letters, a locator
    entry.Hemisphere = S(ui->utmns->currentText());
    entry.Easting = number(ui->easting);
    entry.Northing = number(ui->northing);
    // Looked up by the text shown in the box; a text that matches no item gives -1.
    entry.DatumIndex = ui->cbPositionDatum->findText(ui->cbPositionDatum->currentText());
    return entry;
}

void TfmAddEditWp::EditWaypoint(const std::string& mode, int index, const std::string& format)
{
    // Comes before Fill, so that the limits and pictures of this format are in place when the
    // texts arrive.
    LayOut(format);
    const bool isNew = mode == "new";
    Fill(isNew ? NewWaypointEntry(LastDatumIndex) : WaypointEntryFromSlot(index));
    // Taken before exec, so that it can tell afterwards whether the waypoints were emptied in the
    // meantime.
    const data::HeldSlot slot(data::ObjectStore::Waypoints, index);
    exec();
    // The waypoints were emptied (another file or map) while the dialog was open: the
    // slot may hold another waypoint now.
    if (slot.Get() == 0) Cancelled = true;
    if (Cancelled) return;
    const WaypointEntry entry = Read();
    // Reached only after Save, so a cancelled dialog does not change the datum offered next time.
    LastDatumIndex = entry.DatumIndex;
    StoreWaypointEntry(isNew, index, entry, format);
}

void TfmAddEditWp::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    core::SetTypingLimit(*ui->Name, 200);
    ui->Name->setFocus();
    // Cancelled is the starting assumption, and only Save withdraws it. Closing with Escape or the
    // window's close button does not pass through bCancelClick, yet stores nothing either.
    Cancelled = true;
}

void TfmAddEditWp::bSaveClick()
{
    // Set before accept, which ends the exec that EditWaypoint is waiting in; the flag is read
    // right after that.
    Cancelled = false;
    accept();
}

void TfmAddEditWp::bCancelClick()
{
    Cancelled = true;
    reject();
}

}  // namespace windows
