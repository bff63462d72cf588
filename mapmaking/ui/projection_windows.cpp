// Projection set-up windows bound to the calibration panel model's projection fields.
#include "mapmaking/ui/projection_windows.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <cmath>

#include "core/globals.h"
#include "core/keyword_translation.h"
#include "core/string_helpers.h"
#include "core/unknown_values.h"
#include "core/ui/form_registry.h"
#include "core/ui/hemisphere_keys.h"
#include "core/ui/labelled_controls.h"
#include "core/ui/typing_limit.h"
#include "data/calibration_points.h"
#include "geodesy/position_text.h"
#include "geodesy/tm_grid_presets.h"
#include "mapmaking/calibration_mode.h"
#include "platform/ui/qt_text.h"

namespace mapmaking {

namespace {

// Builds the parameter dialog for a map projection from a short key and ties its boxes to
// CalibrationMode().CalPanel.Params. The constructor fills blank model fields with defaults,
// creates the rows that CalPanelParamsOfKey reports for the key, and ends with ShowParams, which
// copies the model into the boxes. Typing in a box writes its text straight into the model, so
// Close has nothing left to save. ShowParams finds boxes by object name, so the names given on
// creation and those it asks for must agree. The handlers hold references into the model, which
// must outlive the window.
QString ProjectionQ(const std::string& s) { return platform::ToQString(s); }
std::string ProjectionS(const QString& s) { return platform::FromQString(s); }
QString ProjectionTr(const char* text) { return ProjectionQ(core::ResourceString(text)); }

// Ties a projection key to its window's object name and untranslated caption. Keys are compared
// whole, so a longer text such as "Lambert" does not match "Lambe"; a caller has to pass the
// five-character form.
struct ProjectionWindowRow {
    const char* key;
    const char* form;
    const char* caption;
};
constexpr ProjectionWindowRow kWindows[] = {
    {"Lambe", "fmPjLambert", "Lambert Projection CC Setup"},
    {"(EQC)", "fmPjEquConic", "Equidistant Conic Setup"},
    {"Alber", "fmPjAlbers", "Albers Equal Area Projection Setup"},
    {"Trans", "fmPjTmercator", "Transverse Mercator Setup"},
    {"(A)La", "fmPjLambertAee", "Lambert AEE Projection"},
    {"Bonne", "fmPjBonne", "Bonne Projection"},
    {"Verti", "fmPjVNSP", "Vertical Near Sided Projection"},
    {"Sinus", "fmPjSinusoidal", "Sinusoidal Setup"},
    {"Polyc", "fmPjPolyconic", "Polyconic Setup"},
    {"Robin", "fmPjRobinson", "Robinson Setup"},
    {"Van D", "fmPjVanDG", "Van Der Grinten Projection"},
    {"(WIV)", "fmPjWagner4", "Wagner IV Projection"},
    {"Space", "fmPjSom", "Space Oblique M. (LANDSAT)"},
};

// The pointer leads into the constant table, so it stays valid; null means that the key has no
// window, and callers must test for it.
const ProjectionWindowRow* RowOfKey(const std::string& key)
{
    for (const ProjectionWindowRow& row : kWindows)
        if (key == row.key) return &row;
    return nullptr;
}

// Lets the lat/lon formatter fill a scratch set of edits and copies out the three texts, so the
// angle appears in the format in use. Degrees, minutes and hemisphere are replaced together; kind
// is "lat" or "lon".
void SetAngle(data::CalPanelAngle& angle, const char* kind, double value)
{
    geodesy::TLatLonEdits edits;
    geodesy::ShowLatLonInEdits(kind, edits, value);
    angle = {edits.Degrees, edits.Minutes, edits.Hemisphere};
}

// The caption of the window's first minutes edit: the form's own, replaced by the caption
// of the lat/lon format in which the angles are shown (the Robinson window shows minutes
// whatever the format).
QString MinutesCaption(const std::string& key)
{
    if (key == "Robin") return ProjectionTr("Minutes");
    geodesy::TLatLonEdits edits;
    edits.MinutesLabel = core::ResourceString(key == "Sinus" || key == "Polyc"   ? "Minute"
                                              : key == "Van D" || key == "(WIV)" ? "Min"
                                                                                 : "Minutes");
    geodesy::ShowLatLonInEdits("lat", edits, core::ParamUnset);
    return ProjectionQ(edits.MinutesLabel);
}

// One angle row: degrees and minutes edits and a hemisphere box bound to the model's angle.
// Each hemisphere box is captioned above; the first row's degrees and minutes edits as
// well (minutesCaption empty on the other rows).
QLabel* AddAngle(QWidget* w, data::CalPanelAngle& angle, const QString& stem, const QString& caption, bool latitude,
                 int y, const QString& minutesCaption)
{
    auto* label = new QLabel(caption, w);
    label->setGeometry(8, y, 120, 20);
    const auto edit = [w, y](const QString& name, const char* picture, int length, int left, int width,
                             const QString& labelCaption) {
        auto* e = new core::TdpnLEdit(w);
        e->setObjectName(name);
        e->SetPicture(picture);
        e->setMaxLength(length);
        e->SetLabelAlignment(1);
        e->SetLabelCaption(labelCaption);
        e->setGeometry(left, y, width, 20);
        return e;
    };
    const bool first = !minutesCaption.isEmpty();
    // Prefix and stem make up the object name: stem 1 gives LatDeg1, LatMin1 and LatNS1 for a
    // latitude, LongDeg1, LongMin1 and LongEW1 for a longitude. ShowParams builds the same names,
    // so a change here has to be made there too.
    auto* deg = edit((latitude ? "LatDeg" : "LongDeg") + stem, "posint", 3, 130, 40,
                     first ? ProjectionTr("Deg") : QString());
    auto* min = edit((latitude ? "LatMin" : "LongMin") + stem, "posfloatspace", 9, 175, 80, minutesCaption);
    auto* hemi = new core::TDpnComboBox(w);
    hemi->setObjectName((latitude ? "LatNS" : "LongEW") + stem);
    hemi->addItems(core::HemisphereItems(latitude));
    hemi->SetLabelAlignment(1);
    hemi->SetLabelCaption(ProjectionTr(latitude ? "N/S" : "E/W"));
    hemi->setGeometry(260, y, 48, 20);
    core::LimitToHemisphereKeys(*hemi);  // only the language's two letters are taken
    // Connected only after addItems: filling an empty combo box selects its first item and emits
    // currentTextChanged, which would overwrite the hemisphere in the model. The lambdas keep a
    // reference to angle, so it must be a lasting model field, not a temporary.
    QObject::connect(deg, &QLineEdit::textChanged, w, [&angle](const QString& t) { angle.Degrees = ProjectionS(t); });
    QObject::connect(min, &QLineEdit::textChanged, w, [&angle](const QString& t) { angle.Minutes = ProjectionS(t); });
    QObject::connect(hemi, &QComboBox::currentTextChanged, w,
                     [&angle](const QString& t) { angle.Hemisphere = ProjectionS(t); });
    return label;
}

// The one-box counterpart of AddAngle, with the same binding by reference. The text goes to the
// model unconverted, so the model can hold an empty or half-typed number.
void AddNumber(QWidget* w, std::string& value, const char* name, const QString& caption, const char* picture, int y)
{
    auto* label = new QLabel(caption, w);
    label->setGeometry(8, y, 120, 20);
    auto* edit = new core::TdpnLEdit(w);
    edit->setObjectName(name);
    edit->SetPicture(picture);
    edit->setMaxLength(15);
    edit->setGeometry(130, y, 125, 20);
    QObject::connect(edit, &QLineEdit::textChanged, w, [&value](const QString& t) { value = ProjectionS(t); });
}

}  // namespace

std::string ProjectionSetupFormName(const std::string& key)
{
    const ProjectionWindowRow* row = RowOfKey(key);
    return row ? row->form : "";
}

TfmProjectionSetup::TfmProjectionSetup(const std::string& key, QWidget* parent) : QDialog(parent)
{
    const ProjectionWindowRow* row = RowOfKey(key);
    // The row and the parameter set are looked up separately, so a new projection needs both;
    // without a set the parameter rows are left out.
    const std::optional<data::CalPanelParamSet> set = data::CalPanelParamsOfKey(key);
    setObjectName(row ? row->form : "fmPj");
    setWindowTitle(row ? ProjectionTr(row->caption) : QString());
    data::CalPanelProjection& p = CalibrationMode().CalPanel.Params;
    const bool tm = key == "Trans";

    // Blank fields take the window's defaults; a latitude of 0 in the region's hemisphere,
    // so that a latitude typed over it is read in the user's half of the world.
    auto defaultAngle = [](data::CalPanelAngle& a, const char* kind) {
        // A hemisphere letter alone does not count as input: with both degrees and minutes blank,
        // the angle is replaced as a whole.
        if (!core::IsBlank(a.Degrees) || !core::IsBlank(a.Minutes)) return;
        SetAngle(a, kind, 0);
        if (std::string(kind) == "lat") a.Hemisphere = core::HemisphereLetter(core::TheSettings().RegionHemisphereNS);
    };
    if (tm) {
        defaultAngle(p.OriginLat, "lat");
        if (core::IsBlank(p.ScaleFactor)) p.ScaleFactor = core::PointToDecimalSeparator("0.9996");
        if (core::IsBlank(p.FalseEasting)) p.FalseEasting = "0";
        if (core::IsBlank(p.FalseNorthing)) p.FalseNorthing = "0";
    }
    if (key == "Sinus" || key == "Polyc") defaultAngle(p.CentralMeridian, "lon");
    if (key == "Robin") {
        // Whole degrees and decimal minutes whatever the lat/lon format; a text typed
        // earlier that is no number is shown again as it stands.
        try {
            // The angle is read as a number and written anew from it: -75.5 gives W, with the
            // minutes taken from 75.5, and exactly 0 gives E. The new texts are complete before
            // they are assigned, so a conversion error leaves the field as it was.
            const double meridian = data::CalPanelAngleValue(core::Axis::Longitude, p.CentralMeridian);
            if (meridian == core::ParamUnset)
                p.CentralMeridian = {"0", core::PointToDecimalSeparator("0.000"),
                                     core::HemisphereLetter(core::TheSettings().RegionHemisphereEW)};
            else
                p.CentralMeridian = {core::TrimBlanks(geodesy::FormatWholeDegrees(meridian)),
                                     core::TrimBlanks(geodesy::FormatMinutesOnly(std::fabs(meridian))),
                                     core::HemisphereLetter(meridian >= 0 ? "E" : "W")};
        } catch (const core::ConversionError&) {
        }
    }
    if (key == "Alber") defaultAngle(p.OriginLat, "lat");
    if (key == "Verti" && core::IsBlank(p.Height)) p.Height = "0";
    // Runs for every key, even for angles the window does not show, and sets only the letter;
    // blank degrees and minutes stay blank.
    for (data::CalPanelAngle* a : {&p.OriginLat, &p.StdParallel1, &p.StdParallel2})
        if (a->Hemisphere.empty()) a->Hemisphere = core::HemisphereLetter(core::TheSettings().RegionHemisphereNS);
    if (p.CentralMeridian.Hemisphere.empty())
        p.CentralMeridian.Hemisphere = core::HemisphereLetter(core::TheSettings().RegionHemisphereEW);

    int y = 10;
    // Returns the present y and moves it one row of 28 pixels down. From the starting 10, the
    // first angle row adds 20 for its captions and is placed at 30, leaving y at 58; a second one
    // is placed at 78.
    auto next = [&y] { return (y += 28) - 28; };
    // Angle rows leave room for their captions above the boxes.
    QString minutesCaption = MinutesCaption(key);
    auto angle = [&](data::CalPanelAngle& a, const char* stem, const char* caption, bool latitude) {
        y += 20;
        QLabel* label = AddAngle(this, a, stem, ProjectionTr(caption), latitude, next(), minutesCaption);
        // Emptied after the first angle row, because AddAngle captions the degrees and minutes
        // edits only when this text is not empty.
        minutesCaption.clear();
        if (tm && core::TheProgramFiles().LanguageCode == "FIN") {
            // The Finnish captions are long: each ends just left of the degrees edits.
            label->adjustSize();
            // 130 is the left edge of the degrees edit in AddAngle: a label 110 wide moves to x 16
            // and ends at 126.
            label->move(130 - label->width() - 4, label->y());
        }
    };
    if (set && set->stdParallels) {
        angle(p.StdParallel1, "1", "Latitude 1", true);
        angle(p.StdParallel2, "2", "Latitude 2", true);
    }
    // The origin latitude takes stem 0 when stems 1 and 2 belong to the standard parallels, and
    // stem 1 otherwise. ShowParams repeats this choice.
    if (set && set->originLat)
        angle(p.OriginLat, set->stdParallels ? "0" : "1", set->stdParallels ? "Origin Latitude" : "Latitude Origin",
              true);
    if (set && set->centralMeridian) angle(p.CentralMeridian, "1", "Central Meridian", false);
    if (set && set->falseEasting)
        AddNumber(this, p.FalseEasting, "easting1", ProjectionTr("False Easting"), "numeric", next());
    if (set && set->falseNorthing)
        AddNumber(this, p.FalseNorthing, "northing1", ProjectionTr("False Northing"), "numeric", next());
    if (set && set->scaleFactor) AddNumber(this, p.ScaleFactor, "k", ProjectionTr("Scale Factor"), "posfloat", next());
    if (set && set->height)
        AddNumber(this, p.Height, "cHeight1", ProjectionTr("Height of View Point"), "numeric", next());
    if (set && set->satellitePath) {
        AddNumber(this, p.Satellite, "cSat1", ProjectionTr("Satellite Number"), "posint", next());
        AddNumber(this, p.Path, "cPath1", ProjectionTr("Path Number"), "posint", next());
    }
    if (tm) {
        const int at = next();
        (new QLabel(ProjectionTr("Std Grids"), this))->setGeometry(8, at, 120, 22);
        cSelectGrid = new QComboBox(this);
        cSelectGrid->setObjectName("cSelectGrid");
        // The dashed item carries no data, which is how cSelectGridChange tells it from a preset.
        cSelectGrid->addItem("------------------------------");
        // Each item holds its preset's place: its text is the language's.
        for (std::size_t i = 0; i < geodesy::TmGridPresets().size(); ++i)
            cSelectGrid->addItem(ProjectionTr(geodesy::TmGridPresets()[i].item), int(i));
        cSelectGrid->setGeometry(130, at, 160, 22);
        // activated is emitted for the user's choice alone, so adding the items above does not
        // load a preset.
        connect(cSelectGrid, &QComboBox::activated, this, [this] { cSelectGridChange(); });
        (new QLabel(ProjectionTr("(User Grid)"), this))->setGeometry(8, next(), 120, 20);
    }
    auto* bClose = new QPushButton(ProjectionTr("Close"), this);
    bClose->setObjectName("bClose");
    // With y at 58, the button spans 64 to 90, y goes on to 86 and the window becomes 106 high.
    bClose->setGeometry(210, next() + 6, 80, 26);
    connect(bClose, &QPushButton::clicked, this, &QDialog::accept);
    resize(320, y + 20);
    ShowParams();
}

void TfmProjectionSetup::ShowParams()
{
    const data::CalPanelProjection& p = CalibrationMode().CalPanel.Params;
    // A combo box is tried first, then an edit; a name this window lacks is skipped, which lets
    // one list of calls serve each projection.
    auto set = [this](const char* name, const std::string& text) {
        if (auto* box = findChild<core::TDpnComboBox*>(name))
            box->SetText(ProjectionQ(text));
        else if (auto* edit = findChild<QLineEdit*>(name))
            core::SetWholeText(*edit, ProjectionQ(text));
    };
    // LatDeg2 exists only in windows with standard parallels, so it tells which stem the origin
    // latitude was given.
    const bool parallels = findChild<QLineEdit*>("LatDeg2") != nullptr;
    auto angle = [&](const QString& stem, bool latitude, const data::CalPanelAngle& a) {
        set(((latitude ? "LatDeg" : "LongDeg") + stem).toLatin1(), a.Degrees);
        set(((latitude ? "LatMin" : "LongMin") + stem).toLatin1(), a.Minutes);
        set(((latitude ? "LatNS" : "LongEW") + stem).toLatin1(), a.Hemisphere);
    };
    if (parallels) {
        // Copies: the edits write into the model as they are set.
        const data::CalPanelAngle one = p.StdParallel1, two = p.StdParallel2, origin = p.OriginLat;
        angle("1", true, one);
        angle("2", true, two);
        angle("0", true, origin);
    } else {
        const data::CalPanelAngle origin = p.OriginLat;
        angle("1", true, origin);
    }
    const data::CalPanelAngle meridian = p.CentralMeridian;
    angle("1", false, meridian);
    const data::CalPanelProjection copy = p;
    set("easting1", copy.FalseEasting);
    set("northing1", copy.FalseNorthing);
    set("k", copy.ScaleFactor);
    set("cHeight1", copy.Height);
    set("cSat1", copy.Satellite);
    set("cPath1", copy.Path);
}

void TfmProjectionSetup::cSelectGridChange()
{
    const QVariant at = cSelectGrid->currentData();
    if (!at.isValid()) return;  // the first item
    // The index comes from the item's data, not from its place in the list, where the dashed item
    // shifts the presets by one.
    const geodesy::TmGridPreset* preset = &geodesy::TmGridPresets()[std::size_t(at.toInt())];
    data::CalPanelProjection& p = CalibrationMode().CalPanel.Params;
    SetAngle(p.OriginLat, "lat", preset->originLat);
    SetAngle(p.CentralMeridian, "lon", preset->centralMeridian);
    // Formatted to a width of 16 and then trimmed, since the padded text would not fit the 15
    // characters that AddNumber allows.
    p.ScaleFactor = core::TrimBlanks(core::FormatFixed(preset->scaleFactor, 16, 9));
    p.FalseEasting = core::TrimBlanks(core::FormatFixed(preset->falseEasting, 16, 2));
    p.FalseNorthing = core::TrimBlanks(core::FormatFixed(preset->falseNorthing, 16, 2));
    ShowParams();
}

// The window can live on the stack because exec() returns only once it is closed. By then the
// typed values are in the model, so no result is passed back.
void ShowProjectionSetupWindow(const std::string& key, QWidget* parent)
{
    if (!RowOfKey(key)) return;
    TfmProjectionSetup window(key, parent);
    core::TheFormOwner().Adopt(&window);  // placed as the windows of the registry are
    window.exec();
}

}  // namespace mapmaking
