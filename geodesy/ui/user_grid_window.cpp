// The user grid window.
#include "geodesy/ui/user_grid_window.h"
#include "core/unknown_values.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/ui/hemisphere_keys.h"
#include "core/ui/labelled_controls.h"
#include "geodesy/position_text.h"
#include "geodesy/tm_grid_presets.h"
#include "platform/ui/qt_text.h"

namespace geodesy {

namespace {
QString UserGridQ(const std::string& s) { return platform::ToQString(s); }
std::string UserGridS(const QString& s) { return platform::FromQString(s); }
QString UserGridTr(const char* text) { return UserGridQ(core::ResourceString(text)); }

}  // namespace

TfmPjUser::TfmPjUser(QWidget* parent) : core::ClosingDialog(parent)
{
    setObjectName("fmPjUser");
    setWindowTitle(UserGridTr("User Grid Setup"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(320, 250);
    auto edit = [this](const char* name, const char* picture, int length, QRect at) {
        auto* e = new core::TdpnLEdit(this);
        e->setObjectName(name);
        e->SetPicture(picture);
        e->setMaxLength(length);
        e->setGeometry(at);
        return e;
    };
    auto hemisphere = [this](const char* name, const QStringList& items, const std::string& text, QRect at) {
        auto* c = new core::TDpnComboBox(this);
        c->setObjectName(name);
        c->addItems(items);
        c->SetText(UserGridQ(text));
        c->setGeometry(at);
        core::LimitToHemisphereKeys(*c);
    };
    (new QLabel(UserGridTr("Latitude Origin"), this))->setGeometry(8, 20, 110, 20);
    edit("latDeg1", "posint", 3, {120, 20, 40, 20});
    edit("LatMin1", "posfloatspace", 9, {165, 20, 80, 20});
    hemisphere("LatNS1", {UserGridTr("N"), UserGridTr("S")}, core::TheSettings().RegionHemisphereNS, {250, 20, 45, 20});
    (new QLabel(UserGridTr("Central Meridian"), this))->setGeometry(8, 50, 110, 20);
    edit("LongDeg1", "posint", 3, {120, 50, 40, 20});
    edit("LongMin1", "posfloatspace", 9, {165, 50, 80, 20});
    hemisphere("LongEW1", {UserGridTr("E"), UserGridTr("W")}, core::TheSettings().RegionHemisphereEW,
               {250, 50, 45, 20});
    (new QLabel(UserGridTr("Scale Factor"), this))->setGeometry(8, 80, 110, 20);
    edit("k", "posfloat", 15, {120, 80, 125, 20});
    (new QLabel(UserGridTr("False Easting"), this))->setGeometry(8, 110, 110, 20);
    edit("easting1", "numeric", 15, {120, 110, 125, 20});
    (new QLabel(UserGridTr("False Northing"), this))->setGeometry(8, 140, 110, 20);
    edit("northing1", "numeric", 15, {120, 140, 125, 20});
    (new QLabel(UserGridTr("Std Grids"), this))->setGeometry(8, 170, 110, 20);
    cSelectGrid = new QComboBox(this);
    cSelectGrid->setObjectName("cSelectGrid");
    cSelectGrid->setToolTip(UserGridTr("Select a Standard Grid from this List") + "\n" +
                            UserGridTr("or Enter Grid Parameters"));
    cSelectGrid->addItem("------------------------------");
    for (const TmGridPreset& preset : TmGridPresets())
        if (preset.inUserGridList) cSelectGrid->addItem(UserGridTr(preset.item));
    cSelectGrid->setGeometry(120, 170, 175, 22);
    auto* bClose = new QPushButton(UserGridTr("Close"), this);
    bClose->setObjectName("bClose");
    bClose->setGeometry(215, 210, 80, 28);

    ShowAngle("1", "lat", 0);
    if (core::TheMapSession().UserGridLat0 != core::ParamUnset)
        ShowAngle("1", "lat", core::TheMapSession().UserGridLat0);
    if (core::TheMapSession().UserGridLon0 != core::ParamUnset)
        ShowAngle("1", "lon", core::TheMapSession().UserGridLon0);
    SetText("k", core::TheMapSession().UserGridK0 == core::ParamUnset
                     ? UserGridQ(core::PointToDecimalSeparator("0.9996"))
                     : UserGridQ(core::TrimBlanks(core::FormatFixed(core::TheMapSession().UserGridK0, 16, 9))));
    SetText("easting1", core::TheMapSession().UserGridX0 == core::ParamUnset
                            ? "0"
                            : UserGridQ(core::TrimBlanks(core::FormatFixed(core::TheMapSession().UserGridX0, 16, 2))));
    SetText("northing1", core::TheMapSession().UserGridY0 == core::ParamUnset
                             ? "0"
                             : UserGridQ(core::TrimBlanks(core::FormatFixed(core::TheMapSession().UserGridY0, 16, 2))));

    connect(cSelectGrid, &QComboBox::activated, this, [this] { cSelectGridChange(); });
    connect(bClose, &QPushButton::clicked, this, &QDialog::accept);
}

void TfmPjUser::SetText(const char* name, const QString& text)
{
    if (auto* e = findChild<QLineEdit*>(name)) e->setText(text);
}

void TfmPjUser::ShowAngle(const char* stem, const char* kind, double value)
{
    const bool lat = std::string(kind) == "lat";
    geodesy::TLatLonEdits edits;
    geodesy::ShowLatLonInEdits(kind, edits, value);
    SetText((std::string(lat ? "latDeg" : "LongDeg") + stem).c_str(), UserGridQ(edits.Degrees));
    SetText((std::string(lat ? "LatMin" : "LongMin") + stem).c_str(), UserGridQ(edits.Minutes));
    if (auto* box = findChild<core::TDpnComboBox*>(QString(lat ? "LatNS" : "LongEW") + stem))
        box->SetText(UserGridQ(edits.Hemisphere));
}

void TfmPjUser::cSelectGridChange()
{
    const TmGridPreset* preset = FindTmGridPreset(UserGridS(cSelectGrid->currentText()));
    if (!preset) return;
    ShowAngle("1", "lat", preset->originLat);
    ShowAngle("1", "lon", preset->centralMeridian);
    SetText("k", UserGridQ(core::TrimBlanks(core::FormatFixed(preset->scaleFactor, 16, 9))));
    SetText("easting1", UserGridQ(core::TrimBlanks(core::FormatFixed(preset->falseEasting, 16, 2))));
    SetText("northing1", UserGridQ(core::TrimBlanks(core::FormatFixed(preset->falseNorthing, 16, 2))));
}

void TfmPjUser::FormClose()
{
    const auto text = [this](const char* name) { return UserGridS(findChild<QLineEdit*>(name)->text()); };
    const auto box = [this](const char* name) { return UserGridS(findChild<QComboBox*>(name)->currentText()); };
    const auto angle = [&](const char* deg, const char* min, const char* hemisphere) {
        if (core::IsBlank(text(deg)) && core::IsBlank(text(min))) return core::ParamUnset;
        try {
            return geodesy::DegMinTextToDegrees(text(deg), geodesy::NormalizeMinutesText(text(min)), box(hemisphere));
        } catch (const std::exception&) {
            return core::ParamUnset;  // a text that is no number leaves the grid unusable, not wrong
        }
    };
    const auto number = [&](const char* name) {
        return core::IsBlank(text(name)) ? core::ParamUnset : core::TextToFloat(text(name));
    };
    core::TheMapSession().UserGridLat0 = angle("latDeg1", "LatMin1", "LatNS1");
    core::TheMapSession().UserGridLon0 = angle("LongDeg1", "LongMin1", "LongEW1");
    core::TheMapSession().UserGridK0 = number("k");
    core::TheMapSession().UserGridX0 = number("easting1");
    core::TheMapSession().UserGridY0 = number("northing1");
}

}  // namespace geodesy
