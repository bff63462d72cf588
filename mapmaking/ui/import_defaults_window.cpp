// The import defaults window.
#include "mapmaking/ui/import_defaults_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/exception_handler.h"
#include "core/globals.h"
#include "core/keyword_translation.h"
#include "core/string_helpers.h"
#include "core/ui/hemisphere_keys.h"
#include "core/ui/input_pictures.h"
#include "core/ui/number_boxes.h"
#include "geodesy/datums.h"
#include "data/calibration_points.h"
#include "data/map_calibration.h"
#include "mapmaking/calibration_mode.h"
#include "mapmaking/import_defaults.h"
#include "mapmaking/import_support.h"
#include "mapmaking/ui/folder_edit.h"
#include "mapmaking/ui/projection_windows.h"
#include "platform/dialogs.h"
#include "platform/ui/qt_text.h"

namespace mapmaking {

namespace {

using platform::FromQString;
using platform::ToQString;

// The seven map projection parameters the window shares with the user projections.
std::array<double*, 7> MapProjectionParameters()
{
    // The order of these pointers is a contract with DefaultProjectionParameters below: FormCreate
    // and FormClose copy between the two arrays by index alone, so a parameter added or moved here
    // must move there too. Each entry points into the live map projection, so a write through it
    // changes the loaded map's projection at once.
    return {&geodesy::MapProjection().ProjStdParallel1,    &geodesy::MapProjection().ProjStdParallel2,
            &geodesy::MapProjection().ProjCentralMeridian, &geodesy::MapProjection().ProjOriginLat,
            &geodesy::MapProjection().ProjFalseEasting,    &geodesy::MapProjection().ProjFalseNorthing,
            &geodesy::MapProjection().ProjScaleFactor};
}
std::array<double*, 7> DefaultProjectionParameters(TImportDefaults& d)
{
    // Index for index the same parameters as above: 0 and 1 are the standard parallels, 2 the
    // central meridian, 3 the origin latitude, 4 and 5 the false easting and northing, 6 the scale
    // factor. The pointers refer to the fields of d and hold no copy.
    return {&d.DrgStdParallel1,  &d.DrgStdParallel2,   &d.DrgCentralMeridian, &d.DrgOriginLat,
            &d.DrgFalseEasting, &d.DrgFalseNorthing, &d.DrgScaleFactor};
}

// Selects the entry whose whole text equals the given one, upper and lower case alike. A text that
// is not in the box leaves the selection as it was, so a stored name the list lacks shows whatever
// entry was current before.
void SelectText(QComboBox* box, const std::string& text)
{
    const int i = box->findText(ToQString(text), Qt::MatchFixedString);
    if (i >= 0) box->setCurrentIndex(i);
}

}  // namespace

// Builds the controls, connects them and only then calls FormCreate, which needs every box to
// exist. From there the values travel from the import defaults and settings into the boxes and the
// live map projection, and FormClose takes them back the other way.
TfmDRGdefaults::TfmDRGdefaults(QWidget* parent) : core::ClosingDialog(parent)
{
    setObjectName("fmDRGdefaults");
    setWindowTitle(tr("DRG Import Defaults"));
    auto* grid = new QGridLayout(this);
    FileName = new QLabel(tr("File : "), this);
    grid->addWidget(FileName, 0, 0, 1, 4);
    lMapDatum = new QLabel(tr("Map Datum"), this);
    cMapDatum = new QComboBox(this);
    grid->addWidget(lMapDatum, 1, 0);
    grid->addWidget(cMapDatum, 1, 1, 1, 3);
    lDrgProjection = new QLabel(tr("Map Projection"), this);
    cDrgProjection = new QComboBox(this);
    // The position in this box serves as the grid kind: cDrgProjectionChange compares the index
    // with UtmGrid, BngGrid and the others, and FormClose stores it as DrgDefaultGridKind. The
    // names must therefore stay in the order of those constants.
    for (const char* name : GridKindNames()) cDrgProjection->addItem(ToQString(name));
    grid->addWidget(lDrgProjection, 2, 0);
    grid->addWidget(cDrgProjection, 2, 1);
    bProjectionSetup = new QPushButton(tr("Projection Setup"), this);
    grid->addWidget(bProjectionSetup, 2, 2, 1, 2);
    lZone = new QLabel(tr("Map Grid Zone"), this);
    cZone = new QLineEdit(this);
    cHemisphere = new QComboBox(this);
    cHemisphere->addItems(core::HemisphereItems(true));
    grid->addWidget(lZone, 3, 0);
    grid->addWidget(cZone, 3, 1);
    grid->addWidget(cHemisphere, 3, 2);
    FalseEasting = new QLineEdit(this);
    FalseNorthing = new QLineEdit(this);
    core::MarkDecimalBox(*FalseEasting);
    core::MarkDecimalBox(*FalseNorthing);
    grid->addWidget(new QLabel(tr("False Easting"), this), 4, 0);
    grid->addWidget(FalseEasting, 4, 1);
    grid->addWidget(new QLabel(tr("False Northing"), this), 5, 0);
    grid->addWidget(FalseNorthing, 5, 1);
    cAlwaysAsk = new QCheckBox(tr("Always Ask"), this);
    grid->addWidget(cAlwaysAsk, 6, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    bOK = new QPushButton(tr("OK"), this);
    bCancel = new QPushButton(tr("Cancel"), this);
    bHelp = new QPushButton(tr("Help"), this);
    for (QPushButton* b : {bOK, bCancel, bHelp}) buttons->addWidget(b);
    grid->addLayout(buttons, 7, 0, 1, 4);

    connect(bOK, &QPushButton::clicked, this, &TfmDRGdefaults::bOKClick);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bHelp, &QPushButton::clicked, this, &TfmDRGdefaults::bHelpClick);
    connect(bProjectionSetup, &QPushButton::clicked, this, &TfmDRGdefaults::bProjectionSetupClick);
    // Connected before FormCreate runs, so choosing the stored grid there already calls the slot.
    // The creating_ flag keeps that call from opening a set-up window.
    connect(cDrgProjection, &QComboBox::currentIndexChanged, this, &TfmDRGdefaults::cDrgProjectionChange);
    FormCreate();
}

void TfmDRGdefaults::FormCreate()
{
    creating_ = true;
    // The bound is inclusive: the entries 0 and DatumCount are both listed.
    for (int i = 0; i <= geodesy::DatumCount; ++i) cMapDatum->addItem(ToQString(geodesy::DatumTable[i].Name));
    // The loaded map's own parameters have to be saved before the last loop of this method
    // overwrites them with the import defaults. FormClose puts them back for the vector formats.
    const auto map = MapProjectionParameters();
    for (std::size_t i = 0; i < map.size(); ++i) savedProjection_[i] = *map[i];

    TImportDefaults& d = ImportDefaults();
    const TImportDefaultsSettings s = ReadImportDefaultsSettings();
    // A datum or zone already in the import defaults goes before the one in the settings.
    // ShowVectorFileOptions blanks both before it makes the window, so a vector file starts with
    // the stored ones.
    SelectText(cMapDatum, core::IsBlank(d.DrgDefaultDatum) ? s.Datum : d.DrgDefaultDatum);
    cZone->setText(ToQString(core::IsBlank(d.DrgDefaultZone) ? s.Zone : d.DrgDefaultZone));
    // The setting holds the fixed letter; the box, the language's.
    SelectText(cHemisphere, core::HemisphereLetter(core::StoredNSKeyword(s.Hemisphere) == "S" ? "S" : "N"));
    // A stored grid kind below 0 or from GridKindCount upwards falls back to the first entry.
    cDrgProjection->setCurrentIndex(s.GridKind >= 0 && s.GridKind < GridKindCount ? s.GridKind : 0);
    cAlwaysAsk->setChecked(s.AlwaysAsk);
    // Has to come before the lines below, which take the false easting, the false northing and the
    // seven parameters from d.
    ReadImportProjectionSettings(d);
    // Two decimals are shown, and the padding to the width of 16 is trimmed away. FormClose reads
    // the number back from this text, edited or not, so what is shown here is what returns.
    FalseEasting->setText(ToQString(core::TrimBlanks(core::FormatFixed(d.DrgFalseEasting, 16, 2))));
    FalseNorthing->setText(ToQString(core::TrimBlanks(core::FormatFixed(d.DrgFalseNorthing, 16, 2))));
    const auto defaults = DefaultProjectionParameters(d);
    // From here until the window closes the live map projection holds the import defaults, which
    // is how a set-up window shown for the first time comes to display them.
    for (std::size_t i = 0; i < map.size(); ++i) *map[i] = *defaults[i];
    // Called directly as well, because setCurrentIndex sends no signal when the index stays the
    // same: with a stored kind of 0 the box is already at 0, and the controls would keep their
    // initial enabled state.
    cDrgProjectionChange();
    creating_ = false;
}

// Turns the image import window into the vector options by changing its captions, then runs it
// modally. Any kind other than 0 gets the E00 caption. The title is more than decoration, since
// VectorFileUse searches it to choose the help page and to decide whether the map's projection is
// put back.
int TfmDRGdefaults::ShowForVectorFile(int kind, const std::string& fileName)
{
    setWindowTitle(kind == 0 ? tr("Shape File Import/Export Options") : tr("E00 File Import/Export Options"));
    lDrgProjection->setText(tr(" Position Format "));
    lMapDatum->setText(tr("Datum"));
    lZone->setText(tr("Grid Zone"));
    cAlwaysAsk->hide();
    SetFileLabel(core::ExtractFileName(fileName));
    return exec();
}

void TfmDRGdefaults::SetFileLabel(const std::string& fileName) { FileName->setText(tr("File : ") + platform::PathToQString(fileName)); }

bool TfmDRGdefaults::VectorFileUse() const
{
    // "Shape File Import/Export Options" becomes upper case and contains SHAPE, so it counts as
    // vector use; "DRG Import Defaults" contains neither word. A reworded title has to respect
    // this test.
    const std::string caption = core::UpperCaseText(FromQString(windowTitle()));
    return caption.find("SHAPE") != std::string::npos || caption.find("E00") != std::string::npos;
}

void TfmDRGdefaults::cDrgProjectionChange()
{
    // Everything that depends on the grid is switched off first, so each case below names only
    // what it needs and nothing stays enabled from the grid chosen before.
    for (QWidget* w : std::initializer_list<QWidget*>{cZone, cHemisphere, FalseEasting, FalseNorthing, bProjectionSetup})
        w->setEnabled(false);
    // Undoes the lock that the NzGrid case puts on the datum.
    cMapDatum->setEnabled(true);
    switch (cDrgProjection->currentIndex()) {
    case UtmGrid:
        cZone->setEnabled(true);
        cHemisphere->setEnabled(true);
        break;
    case BngGrid:
    case IrishGrid: cZone->setEnabled(true); break;
    case NzGrid:
        // This grid goes with one datum, so it is selected and the box locked. FormClose reads the
        // box even while it is disabled, so this datum is the one stored.
        SelectText(cMapDatum, "Geodetic Datum 1949");
        cMapDatum->setEnabled(false);
        break;
    case TmUserGrid:
        bProjectionSetup->setEnabled(true);
        // Picking the grid by hand opens its set-up window at once; while FormCreate restores the
        // stored grid it must not pop up, and the button is there to open it later.
        if (!creating_) bProjectionSetupClick();
        break;
    case AlbersGrid:
        bProjectionSetup->setEnabled(true);
        // Albers takes its false easting and northing from the two boxes of this window, whereas
        // the transverse Mercator grid above has them among its set-up fields.
        FalseEasting->setEnabled(true);
        FalseNorthing->setEnabled(true);
        if (!creating_) bProjectionSetupClick();
        break;
    default: break;
    }
}

// The set-up window shows the loaded map's parameters (the defaults since FormCreate), or
// what it held when it was last closed; its fields are read back when this window closes.
// It works on the calibration panel's fields, which are put back afterwards.
void TfmDRGdefaults::bProjectionSetupClick()
{
    const int kind = cDrgProjection->currentIndex();
    if (kind != TmUserGrid && kind != AlbersGrid) return;
    // Each projection keeps its own set of fields, so switching between the two grids does not mix
    // their entries.
    std::optional<data::CalPanelProjection>& fields = kind == TmUserGrid ? tmSetup_ : albersSetup_;
    data::CalPanelProjection& model = CalibrationMode().CalPanel.Params;
    // Has to be a copy and not a reference, because the next line overwrites the model it is taken
    // from.
    const data::CalPanelProjection calibration = model;
    model = fields ? *fields : data::CalPanelProjectionOfMap();
    ShowProjectionSetupWindow(kind == TmUserGrid ? "Trans" : "Alber", this);
    fields = model;
    model = calibration;
}

// The map parameters from the set-up windows that were shown; a field that is no number
// leaves its parameter as it was.
void TfmDRGdefaults::ReadProjectionSetups()
{
    // The value comes as a callable so that the conversion runs inside the try block. If it
    // throws, the assignment never happens and the parameter keeps its number.
    auto read = [](double& parameter, auto value) {
        try {
            parameter = value();
        } catch (const std::exception&) {
        }
    };
    // Empty when the Albers window was never shown; its parameters then keep the values FormCreate
    // copied in.
    if (albersSetup_) {
        const data::CalPanelProjection& a = *albersSetup_;
        read(geodesy::MapProjection().ProjStdParallel1,
             [&] { return data::CalPanelAngleValue(core::Axis::Latitude, a.StdParallel1); });
        read(geodesy::MapProjection().ProjStdParallel2,
             [&] { return data::CalPanelAngleValue(core::Axis::Latitude, a.StdParallel2); });
        read(geodesy::MapProjection().ProjCentralMeridian,
             [&] { return data::CalPanelAngleValue(core::Axis::Longitude, a.CentralMeridian); });
        read(geodesy::MapProjection().ProjOriginLat,
             [&] { return data::CalPanelAngleValue(core::Axis::Latitude, a.OriginLat); });
    }
    // Read before the transverse Mercator block, whose own false easting and northing replace
    // these when that window was shown.
    core::TryTextToNumber(core::TypedNumberString(FalseEasting->text()), geodesy::MapProjection().ProjFalseEasting);
    core::TryTextToNumber(core::TypedNumberString(FalseNorthing->text()), geodesy::MapProjection().ProjFalseNorthing);
    if (tmSetup_) {
        const data::CalPanelProjection& t = *tmSetup_;
        read(geodesy::MapProjection().ProjOriginLat,
             [&] { return data::CalPanelAngleValue(core::Axis::Latitude, t.OriginLat); });
        read(geodesy::MapProjection().ProjCentralMeridian,
             [&] { return data::CalPanelAngleValue(core::Axis::Longitude, t.CentralMeridian); });
        read(geodesy::MapProjection().ProjScaleFactor, [&] { return data::CalPanelNumberValue(t.ScaleFactor); });
        read(geodesy::MapProjection().ProjFalseEasting, [&] { return data::CalPanelNumberValue(t.FalseEasting); });
        read(geodesy::MapProjection().ProjFalseNorthing, [&] { return data::CalPanelNumberValue(t.FalseNorthing); });
    }
}

// Only the boxes the projection uses (enabled) are asked for.
void TfmDRGdefaults::bOKClick()
{
    for (const auto& [box, label] :
         {std::pair{FalseEasting, "False Easting"}, std::pair{FalseNorthing, "False Northing"}}) {
        // Only Albers enables these boxes, so with a UTM grid, for example, both are skipped and
        // the window closes straight away.
        if (!box->isEnabled()) continue;
        if (box->text().trimmed().isEmpty()) {
            platform::ShowMessage(core::ResourceString(std::string(label) + " not specified"));
            return;
        }
        double ignored = 0;
        // The box is only tested here and the number dropped, since FormClose reads the text
        // again. A failed test returns before done, so the window stays open for a correction.
        if (!core::ReadNumberBox(box->text(), label, ignored)) return;
    }
    done(ImportDefaultsOk);
}

void TfmDRGdefaults::bHelpClick()
{
    if (VectorFileUse())
        ShowImportHelp("shape_file_options.html", "");
    else
        ShowImportHelp("drgmaps.html", "#tfw");
}

void TfmDRGdefaults::FormClose()
{
    // The order of the steps below matters: the set-up fields and boxes go into the live map
    // projection, from there into the import defaults, and only then may the map's old parameters
    // return. Restoring them earlier would store the map's values as the defaults.
    TImportDefaults& d = ImportDefaults();
    d.DrgDefaultDatum = core::Truncated(FromQString(cMapDatum->currentText()), data::MapDatumNameLength);
    d.DrgDefaultZone = FromQString(cZone->text());
    // The box shows the letter of the user's language; NSKeyword turns it back into the fixed one,
    // the reverse of what FormCreate did.
    d.DrgDefaultHemisphere = core::NSKeyword(FromQString(cHemisphere->currentText()));
    d.DrgDefaultGridKind = cDrgProjection->currentIndex();
    d.DrgAlwaysAsk = cAlwaysAsk->isChecked();
    ReadProjectionSetups();
    const auto map = MapProjectionParameters();
    const auto defaults = DefaultProjectionParameters(d);
    for (std::size_t i = 0; i < map.size(); ++i) *defaults[i] = *map[i];
    // Only vector use gets the saved parameters back. After an image import window the live map
    // projection keeps the values just read.
    if (VectorFileUse())
        for (std::size_t i = 0; i < map.size(); ++i) *map[i] = savedProjection_[i];
    // The import or export at hand takes the defaults as they stand; the settings only keep
    // them for the next run.
    core::RunSideWrite([&d] { WriteImportDefaultsSettings(d); });
}

}  // namespace mapmaking
