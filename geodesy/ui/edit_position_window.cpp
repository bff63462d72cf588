// The Edit Position window.
#include "geodesy/ui/edit_position_window.h"
#include "core/exception_handler.h"
#include "core/ui/combo_choice.h"
#include "core/ui/form_place.h"
#include "core/ui/shown_items.h"
#include "core/keyword_translation.h"
#include "core/unknown_values.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

#include "core/command_registry.h"
#include "core/globals.h"
#include "core/keyword_translation.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "core/ui/hemisphere_keys.h"
#include "core/ui/help.h"
#include "core/ui/input_pictures.h"
#include "core/ui/labelled_controls.h"
#include "core/ui/typing_limit.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/datums.h"
#include "geodesy/grid_dispatch.h"
#include "geodesy/position_text.h"
#include "platform/ascii.h"
#include "platform/dialogs.h"
#include "platform/ui/qt_text.h"

namespace geodesy {

namespace {

// Shows a position as degrees and minutes or in the session's grid and reads it back. Fields hold
// values in WindowDatum, while positions passed in and out are in the session's source datum, so
// reading and showing each need a conversion. EditPosition runs the window modally and returns the
// saved result; ShowFindMapsAtPosition leaves it open and passes positions to the
// FindMapsAtPosition and PlotPosition hooks. Save, Find and Plot first go through
// ReadCompleteFields, which checks for blanks and then converts. The session's PositionFormat
// decides which grid fields count.
QString Q(const std::string& s) { return platform::ToQString(s); }
std::string S(const QString& s) { return platform::FromQString(s); }
std::string R(const char* text) { return core::ResourceString(text); }
QString EditPositionTr(const char* text) { return Q(R(text)); }

// The datum and the choice of degrees or grid are kept under the first section, the window's place
// under the second.
constexpr const char* kSection = "Edit Position";
constexpr const char* kPlaceSection = "Find Map for Position";

// The grid item's caption, the group's caption and whether the zone field is used.
struct GridLayout {
    // Compared exactly with the session's PositionFormat.
    const char* code;
    const char* item;
    const char* caption;
    bool zoneUsed;
};
constexpr GridLayout kGridLayouts[] = {
    {"utm", "UTM", " UTM ", true},
    {"bng", "BNG", " BNG ", true},
    {"ig", "Irish", " Irish ", true},
    {"mgrs", "MGRS", " MGRS ", true},
    {"mh", "MH", " Maidenhead ", true},
    {"nzg", "NZG", " NZG ", false},
    {"sg", "Swedish", " Swedish ", false},
    {"sw", "Swiss", " Swiss ", false},
    {"user", "User Grid", " User Grid ", false},
    {"f1", "France I", " France I ", false},
    {"f2", "France II", " France II ", false},
    {"f3", "France III", " France III ", false},
    {"f4", "France IV", " France IV ", false},
    {"italy1", "Italy 1", " Italy 1 ", false},
    {"italy2", "Italy 2", " Italy 2 ", false},
    {"vicmap", "VICMAP-TM", " VICMAP-TM ", false},
    {"vicgrid", "VICGRID", " VICGRID ", false},
};
// A null result means the format has no grid here. ReadPositionFields then falls back on the saved
// position, and SetupGridFields leaves the zone usable.
const GridLayout* LayoutOf(const std::string& code)
{
    for (const GridLayout& g : kGridLayouts)
        if (code == g.code) return &g;
    return nullptr;
}

// The parent owns the box, as with the other controls built here, so nothing deletes it by hand.
core::TdpnLEdit* Edit(QWidget* parent, const char* name, const char* caption, const char* picture, int length, QRect at)
{
    auto* e = new core::TdpnLEdit(parent);
    e->setObjectName(name);
    e->SetPicture(picture);
    e->setMaxLength(length);
    e->setGeometry(at);
    e->SetLabelAlignment(1);
    e->SetLabelCaption(EditPositionTr(caption));
    return e;
}

core::TDpnComboBox* Combo(QWidget* parent, const char* name, const char* caption, const QStringList& items, QRect at)
{
    auto* c = new core::TDpnComboBox(parent);
    c->setObjectName(name);
    c->addItems(items);
    c->setGeometry(at);
    c->SetLabelAlignment(1);
    c->SetLabelCaption(EditPositionTr(caption));
    return c;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption, QRect at)
{
    auto* b = new QPushButton(EditPositionTr(caption), parent);
    b->setObjectName(name);
    b->setGeometry(at);
    return b;
}

// A number box as its typed keys would read, however its text came in.
std::string NumberText(const QString& text) { return core::TypedNumberString(text); }

// The whole text is one number (the run-time's strict conversion, not the lenient reader).
bool ReadNumber(const QString& text, double& value) { return core::TryStrToFloat(NumberText(text), value); }

// The colour is set together with the state, so that a field the grid does not use is greyed.
void SetEnabledWhite(QWidget* w, bool on)
{
    w->setEnabled(on);
    w->setStyleSheet(on ? "background: white" : "background: silver");
}

}  // namespace

TfmEditPosition::TfmEditPosition(QWidget* parent) : core::ClosingDialog(parent)
{
    setObjectName("fmEditPosition");
    setWindowTitle(EditPositionTr("Edit Position"));
    resize(330, 330);
    auto* group1 = new QGroupBox(platform::LiteralCaption(EditPositionTr(" Degrees & Minutes ")), this);
    group1->setObjectName("GroupBox1");
    group1->setGeometry(8, 8, 314, 110);
    LatDeg = Edit(group1, "LatDeg", "Deg", "posint", 3, {10, 36, 40, 20});
    LatMin = Edit(group1, "LatMin", "Minutes", "posfloatspace", 12, {56, 36, 100, 20});
    LatNS = Combo(group1, "LatNS", "N/S", core::HemisphereItems(true), {162, 36, 45, 20});
    LongDeg = Edit(group1, "LongDeg", "", "posint", 3, {10, 80, 40, 20});
    LongMin = Edit(group1, "LongMin", "", "posfloatspace", 12, {56, 80, 100, 20});
    LongEW = Combo(group1, "LongEW", "E/W", core::HemisphereItems(false), {162, 80, 45, 20});
    GroupBox2 = new QGroupBox(EditPositionTr(" UTM "), this);
    GroupBox2->setObjectName("GroupBox2");
    GroupBox2->setGeometry(8, 124, 314, 70);
    zone = Edit(GroupBox2, "zone", "Zone", "posint", 2, {10, 36, 50, 20});
    easting = Edit(GroupBox2, "easting", "Easting", "numeric", 15, {66, 36, 90, 20});
    northing = Edit(GroupBox2, "northing", "Northing", "numeric", 15, {162, 36, 95, 20});
    utmns = Combo(GroupBox2, "utmns", "N/S", core::HemisphereItems(true), {263, 36, 45, 20});
    auto* rgFormat = new QGroupBox(EditPositionTr(" Position  Format "), this);
    rgFormat->setObjectName("rgFormat");
    rgFormat->setGeometry(8, 200, 150, 70);
    DegreesItem = new QRadioButton(platform::LiteralCaption(EditPositionTr("Degrees & Minutes")), rgFormat);
    DegreesItem->setGeometry(8, 20, 140, 20);
    GridItem = new QRadioButton(EditPositionTr("UTM"), rgFormat);
    GridItem->setGeometry(8, 42, 140, 20);
    cDatum = Combo(this, "cDatum", "Datum", {}, {166, 220, 156, 20});
    cDatum->setMaxVisibleItems(16);
    bMapDatum = Button(this, "bMapDatum", "Map", {166, 244, 60, 24});
    bMapDatum->setToolTip(EditPositionTr("Set to the Datum of the currently Loaded Map"));
    bSave = Button(this, "bSave", "Save", {8, 290, 90, 28});
    bCancel = Button(this, "bCancel", "Cancel", {118, 290, 90, 28});
    bHelp = Button(this, "bHelp", "Help", {228, 290, 90, 28});
    // Find Map and Plot lie exactly over Save and Cancel. They are hidden below and shown by
    // ShowFindMapsAtPosition, which clears those places.
    bFindMap = Button(this, "bFindMap", "Find Map", {8, 290, 90, 28});
    bFindMap->setToolTip(EditPositionTr("Find Maps that contain the location of the selected position"));
    bPlotPosition = Button(this, "bPlotPosition", "Plot", {118, 290, 90, 28});
    bPlotPosition->setToolTip(EditPositionTr("Plot the location of the specified position on the Map"));
    bFindMap->hide();
    bPlotPosition->hide();
    // The grid fields start disabled; rgFormatClick turns on the right set when the window is
    // shown.
    for (QWidget* w : std::initializer_list<QWidget*>{zone, easting, northing, utmns}) w->setEnabled(false);

    // FormCreate steps 1 to 3.
    cDatum->addItem(EditPositionTr("Datum of Loaded Map"));
    // Starts at 1, because item 0 is the entry for the loaded map's datum. Item i is therefore
    // table entry i.
    for (int i = 1; i <= DatumCount; ++i) cDatum->addItem(Q(DatumTable[i].Name));
    cDatum->setEditable(true);
    const std::string datum = core::ReadIniString(kSection, "Datum", "Datum of Loaded Map");
    core::SelectShownItem(*cDatum, datum);
    // WindowDatum has to be set here, since EditPosition converts with it before the window is
    // shown.
    SetWindowDatumFromText(datum);
    // A format without a layout keeps the UTM captions given above.
    if (const GridLayout* g = LayoutOf(core::TheMapSession().PositionFormat)) {
        GridItem->setText(EditPositionTr(g->item));
        GroupBox2->setTitle(EditPositionTr(g->caption));
        // The zone box was built for a UTM number; the other formats with a layout get the
        // uppercase picture for letters.
        zone->SetPicture(core::TheMapSession().PositionFormat == "utm" ? "posint" : "uppercase");
    }

    connect(DegreesItem, &QRadioButton::clicked, this, [this] { rgFormatClick(); });
    connect(GridItem, &QRadioButton::clicked, this, [this] { rgFormatClick(); });
    core::OnComboChoice(*cDatum, *this, [this] { cDatumChange(); });
    connect(bMapDatum, &QPushButton::clicked, this, [this] { bMapDatumClick(); });
    connect(bSave, &QPushButton::clicked, this, [this] { bSaveClick(); });
    connect(bCancel, &QPushButton::clicked, this, [this] { bCancelClick(); });
    connect(bHelp, &QPushButton::clicked, this, [] { core::ShowHelpTopic("h", "editpos.html", "", false); });
    connect(bFindMap, &QPushButton::clicked, this, [this] { bFindMapClick(); });
    connect(bPlotPosition, &QPushButton::clicked, this, [this] { bPlotPositionClick(); });
}

void TfmEditPosition::FormClose() { core::SaveFormPlace(*this, kPlaceSection); }

void TfmEditPosition::showEvent(QShowEvent* event)
{
    // Assumed until Save or Find says otherwise, so closing the window by its frame counts as
    // cancelling.
    Cancelled = true;
    // Only a stored 1 selects the grid; a missing or different value means degrees.
    const bool grid = core::ReadIniInteger(kSection, "Coordinate System", 0) == 1;
    (grid ? GridItem : DegreesItem)->setChecked(true);
    // setChecked does not emit clicked, so the fields have to be switched by hand.
    rgFormatClick();
    core::RestoreFormPlace(*this, kPlaceSection, 100, 100);
    QDialog::showEvent(event);
}

bool TfmEditPosition::gridMode() const { return GridItem->isChecked(); }

void TfmEditPosition::SetWindowDatumFromText(const std::string& text)
{
    // The source datum of the session is the fallback, so a name that is not known still leaves a
    // usable index.
    WindowDatum = core::TheMapSession().SourceDatumIndex;
    if (IsKnownDatum(text)) WindowDatum = FindDatumIndex(text);
    // The entry for the loaded map does not name its datum, so the tip shows it; for other texts
    // the tip is cleared.
    cDatum->setToolTip(core::IsKeyword(text, "Datum of Loaded Map") ? Q(DatumTable[core::TheMapSession().SourceDatumIndex].Name)
                                                        : QString());
}

void TfmEditPosition::rgFormatClick()
{
    const bool grid = gridMode();
    core::RunSideWrite([grid] { core::WriteIniInteger(kSection, "Coordinate System", grid ? 1 : 0); });
    // The two sets of fields are enabled in opposition, so one way of entering the position is
    // open at a time.
    for (QWidget* w : std::initializer_list<QWidget*>{LatDeg, LatMin, LatNS, LongDeg, LongMin, LongEW})
        w->setEnabled(!grid);
    for (QWidget* w : std::initializer_list<QWidget*>{zone, easting, northing, utmns}) w->setEnabled(grid);
    if (!grid) {
        LatDeg->setFocus();
        return;
    }
    // Must follow the loop above, which enables all four grid fields; this call then disables
    // those the grid does not use. The focus choice below depends on that outcome.
    SetupGridFields();
    (zone->isEnabled() ? static_cast<QWidget*>(zone) : easting)->setFocus();
}

// Fits the zone, easting, northing and hemisphere fields to the session's grid. It runs before the
// window is shown and again on each switch to the grid, so it has to give the same result when
// repeated.
void TfmEditPosition::SetupGridFields()
{
    const std::string& code = core::TheMapSession().PositionFormat;
    // A Maidenhead locator is one text without numbers, so the zone box is widened to hold it, the
    // other three are hidden and the captions are cleared.
    if (code == "mh") {
        SetEnabledWhite(zone, true);
        core::SetTypingLimit(*zone, 30);
        zone->SetPicture("uppercase");
        zone->resize(145, zone->height());
        for (QWidget* w : std::initializer_list<QWidget*>{utmns, easting, northing}) w->hide();
        for (core::TdpnLEdit* e : {zone, easting, northing}) e->SetLabelCaption("");
        utmns->SetLabelCaption("");
        return;
    }
    const GridLayout* g = LayoutOf(code);
    // An unknown format counts as using the zone.
    const bool zoneUsed = !g || g->zoneUsed;
    SetEnabledWhite(zone, zoneUsed);
    // An MGRS reference has no hemisphere of its own to enter, so that box is off although the
    // zone is used.
    SetEnabledWhite(utmns, zoneUsed && code != "mgrs");
    if (code == "mgrs") {
        // Placed once from the form's layout, so repeated set-ups do not move them on.
        zone->setGeometry(10, 36, 55, 20);
        core::SetTypingLimit(*zone, 10);
        easting->setGeometry(76, 36, 80, 20);
        northing->setGeometry(172, 36, 85, 20);
    }
}

// Tests for blanks alone; whether the texts make a position is left to ReadPositionFields, which
// is called after it.
bool TfmEditPosition::EditPositionFieldsComplete() const
{
    // Whatever is not a line edit is cast to a combo box unchecked, so the lists below may hold
    // just these two kinds.
    const auto filled = [](const QWidget* w) {
        if (auto* e = qobject_cast<const QLineEdit*>(w)) return !core::IsBlank(S(e->text()));
        return !core::IsBlank(S(static_cast<const QComboBox*>(w)->currentText()));
    };
    if (!gridMode()) {
        for (const QWidget* w : std::initializer_list<const QWidget*>{LatDeg, LatMin, LatNS, LongDeg, LongMin, LongEW})
            if (!filled(w)) return false;
        return true;
    }
    const std::string& code = core::TheMapSession().PositionFormat;
    // Maidenhead needs the zone box alone; the other formats need easting and northing.
    if (code != "mh" && (!filled(easting) || !filled(northing))) return false;
    if ((code == "mh" || code == "mgrs") && !filled(zone)) return false;
    // These formats also need the zone and the hemisphere. Formats named in none of the three
    // tests pass with easting and northing.
    if ((code == "utm" || code == "bng" || code == "ig") && (!filled(zone) || !filled(utmns))) return false;
    return true;
}

// Turns the fields into a position in the session's source datum. The results are written at the
// very end, so on false the caller's values are untouched.
bool TfmEditPosition::ReadPositionFields(double& lat, double& lon) const
{
    double la = 0, lo = 0;
    try {
        if (gridMode()) {
            const std::string& code = core::TheMapSession().PositionFormat;
            double e = 0, n = 0;
            // Both numbers must convert as a whole: a text with something left over is refused,
            // not read in part.
            if (code != "mh" && (!ReadNumber(easting->text(), e) || !ReadNumber(northing->text(), n))) return false;
            if (!LayoutOf(code)) {
                // No grid in the display format: the position passed in, carried through the datum.
                la = SavedLatitude, lo = SavedLongitude;
                // With no grid and no saved position there is nothing to give back.
                if (la == core::NoPosition) return false;
                // The saved position is in the source datum. It is moved to WindowDatum first
                // because the conversion at the end, shared by all branches, moves it back.
                ConvertDatum(core::TheMapSession().SourceDatumIndex, WindowDatum, la, lo);
            } else if (!GridToLatLon(code, S(zone->text()), core::NSKeyword(S(utmns->currentText())), e, n, WindowDatum,
                                     la, lo)) {
                // The grid refused the reference, for example its zone text or numbers.
                return false;
            }
        } else {
            la = geodesy::DegMinEditsToDegrees(core::Axis::Latitude, NumberText(LatDeg->text()),
                                               NumberText(LatMin->text()), S(LatNS->currentText()));
            lo = geodesy::DegMinEditsToDegrees(core::Axis::Longitude, NumberText(LongDeg->text()),
                                               NumberText(LongMin->text()), S(LongEW->currentText()));
        }
    } catch (const std::exception&) {
        // An exception while reading is treated like a text that cannot be read.
        return false;
    }
    // Here the position is in WindowDatum whichever branch produced it.
    ConvertDatum(WindowDatum, core::TheMapSession().SourceDatumIndex, la, lo);
    lat = la, lon = lo;
    return true;
}

// Expects the position in WindowDatum, so callers convert first. Both the degree and the grid
// fields are filled, whatever the mode, so that switching shows the same position.
void TfmEditPosition::ShowPositionFields(double lat, double lon)
{
    // Without a position just the hemispheres are preset from the region settings; the number
    // boxes keep their texts.
    if (lat == core::NoPosition) {
        LatNS->SetText(Q(core::HemisphereLetter(core::TheSettings().RegionHemisphereNS)));
        LongEW->SetText(Q(core::HemisphereLetter(core::TheSettings().RegionHemisphereEW)));
        return;
    }
    const std::string& code = core::TheMapSession().PositionFormat;
    std::string z;
    double e = 0, n = 0;
    LatLonToGrid(code, z, e, lat, lon, n, WindowDatum);
    geodesy::TLatLonEdits edits;
    // The present caption goes in because the call may replace it, and the outcome is written back
    // below.
    edits.MinutesLabel = S(LatMin->GetLabelCaption());
    geodesy::ShowLatLonInEdits("lat", edits, lat);
    core::SetWholeText(*LatDeg, Q(edits.Degrees));
    core::SetWholeText(*LatMin, Q(edits.Minutes));
    LatMin->SetLabelCaption(Q(edits.MinutesLabel));
    LatNS->SetText(Q(edits.Hemisphere));
    // Cleared so that nothing from the latitude is carried into the longitude.
    edits = {};
    geodesy::ShowLatLonInEdits("lon", edits, lon);
    core::SetWholeText(*LongDeg, Q(edits.Degrees));
    core::SetWholeText(*LongMin, Q(edits.Minutes));
    LongEW->SetText(Q(edits.Hemisphere));
    if (code == "utm") {
        // The UTM zone text ends in a band letter, while the box takes the number: 32U is shown as
        // 32.
        std::size_t digits = 0;
        while (digits < z.size() && digits < 5 && platform::IsAsciiDigit(z[digits])) ++digits;
        core::SetWholeText(*zone, Q(z.substr(0, digits)));
    } else if (code == "bng" || code == "ig" || code == "mgrs" || code == "mh") {
        // In these formats letters are part of the reference, so the whole text is kept.
        core::SetWholeText(*zone, Q(core::TrimBlanks(z)));
    }
    // The equator counts as north, as in the UTM conversion.
    utmns->SetText(Q(core::HemisphereLetter(lat >= 0 ? "N" : "S")));
    core::SetWholeText(*easting, Q(core::TrimBlanks(core::FormatFixed(e, 10, 1))));
    core::SetWholeText(*northing, Q(core::TrimBlanks(core::FormatFixed(n, 10, 1))));
}

// Takes and returns the position in the session's source datum. wasCancelled is written on
// cancelling alone, so the caller must start it as false.
void TfmEditPosition::EditPosition(double& lat, double& lon, bool& wasCancelled)
{
    // Kept for two uses: restored on cancel, and read back by ReadPositionFields when the format
    // has no grid.
    SavedLatitude = lat, SavedLongitude = lon;
    double la = lat, lo = lon;
    // The marker for no position is not a latitude; converting it would alter it, and
    // ShowPositionFields would no longer recognise it.
    if (la != core::NoPosition) ConvertDatum(core::TheMapSession().SourceDatumIndex, WindowDatum, la, lo);
    ShowPositionFields(la, lo);
    SetupGridFields();
    // Showing the window runs showEvent, which sets Cancelled again and picks the mode, so any
    // field state set before this is adjusted there.
    exec();
    if (Cancelled) {
        lat = SavedLatitude, lon = SavedLongitude;
        wasCancelled = true;
        return;
    }
    // Filled by bSaveClick, already in the source datum.
    lat = resultLat_, lon = resultLon_;
}

void TfmEditPosition::ShowFindMapsAtPosition(double lat, double lon)
{
    // Set before show, because changing a window flag hides a visible window.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowTitle(EditPositionTr("Find Maps at Position"));
    bFindMap->show();
    bPlotPosition->show();
    bSave->setText(EditPositionTr("Find"));
    bCancel->setText(EditPositionTr("Close"));
    bSave->hide();
    bHelp->hide();
    // Plot now occupies the old place of Cancel, so Close moves to that of the hidden Help button.
    bCancel->move(bHelp->pos());
    LatNS->SetText(Q(core::HemisphereLetter(core::TheSettings().RegionHemisphereNS)));
    LongEW->SetText(Q(core::HemisphereLetter(core::TheSettings().RegionHemisphereEW)));
    // The position is stored but not shown; it serves ReadPositionFields for formats without a
    // grid.
    SavedLatitude = lat, SavedLongitude = lon;
    SetupGridFields();
    // Not modal, so the map stays usable while the window is open, and show returns at once.
    setModal(false);
    show();
}

void TfmEditPosition::cDatumChange()
{
    const std::string text = S(cDatum->currentText());
    core::RememberSetting(kSection, "Datum", text);
    double lat = 0, lon = 0;
    // The fields must be read before the next line changes WindowDatum. Read afterwards, the old
    // numbers would be taken as positions in the new datum and the point would shift on the
    // ground.
    const bool read = EditPositionFieldsComplete() && ReadPositionFields(lat, lon);
    SetWindowDatumFromText(text);
    // The new datum already applies here. Incomplete or unreadable texts stay as typed and are
    // read in that datum later.
    if (!read) return;
    // The position came back in the source datum, so it goes to the new window datum before being
    // shown.
    ConvertDatum(core::TheMapSession().SourceDatumIndex, WindowDatum, lat, lon);
    ShowPositionFields(lat, lon);
}

void TfmEditPosition::bMapDatumClick()
{
    // Item 0 is the loaded map's datum; going on through cDatumChange carries an entered position
    // over to it.
    cDatum->setCurrentIndex(0);
    cDatum->setEditText(cDatum->itemText(0));
    cDatumChange();
}

bool TfmEditPosition::ReadCompleteFields(double& lat, double& lon) const
{
    // A reference the grid refuses or a number that is none is as incomplete as an
    // empty field: nothing is read, so nothing moves.
    if (EditPositionFieldsComplete() && ReadPositionFields(lat, lon)) return true;
    // Blank fields and refused values give the same message, and the window stays open for
    // correction.
    platform::MessageDlg(R("All the Position Fields are not entered correctly"), platform::MsgDlgType::Error,
                         platform::mbOK);
    return false;
}

// Runs one of the two hooks with a wait cursor, one at a time.
void TfmEditPosition::RunBusy(const platform::Hook<void(double, double)>& action, QPushButton* button, double lat,
                              double lon)
{
    // A click that arrives while an action is still running is dropped.
    if (Busy) return;
    // The hook may be unset; the user is then told, under the button's own text, that the function
    // is not available.
    if (!action) {
        core::ShowNotAvailable(S(button->text()));
        return;
    }
    Busy = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard runs on leaving the scope, also when the action throws. Otherwise the wait cursor
    // would stay and Busy would block further clicks.
    const auto done = qScopeGuard([this] {
        QApplication::restoreOverrideCursor();
        Busy = false;
    });
    action(lat, lon);
}

void TfmEditPosition::bPlotPositionClick()
{
    double lat = 0, lon = 0;
    if (ReadCompleteFields(lat, lon)) RunBusy(PlotPosition, bPlotPosition, lat, lon);
}

void TfmEditPosition::bFindMapClick()
{
    double lat = 0, lon = 0;
    if (!ReadCompleteFields(lat, lon)) return;
    // Set before the action runs, so the hook already sees the window as not cancelled. The window
    // stays open.
    Cancelled = false;
    RunBusy(FindMapsAtPosition, bFindMap, lat, lon);
}

void TfmEditPosition::bSaveClick()
{
    double lat = 0, lon = 0;
    // On failure the window stays open and Cancelled keeps its value.
    if (!ReadCompleteFields(lat, lon)) return;
    Cancelled = false;
    // Must be stored before accept ends exec, since EditPosition reads them right after it.
    resultLat_ = lat, resultLon_ = lon;
    accept();
}

void TfmEditPosition::bCancelClick()
{
    // Set again because an earlier Find may have cleared it.
    Cancelled = true;
    reject();
}

}  // namespace geodesy
