// The user grid window.
#include "geodesy/ui/user_grid_window.h"
#include "core/unknown_values.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/globals.h"
#include "core/keyword_translation.h"
#include "core/string_helpers.h"
#include "core/ui/hemisphere_keys.h"
#include "core/ui/input_pictures.h"
#include "core/ui/labelled_controls.h"
#include "core/ui/typing_limit.h"
#include "geodesy/position_text.h"
#include "geodesy/tm_grid_presets.h"
#include "platform/dialogs.h"
#include "platform/ui/qt_text.h"

namespace geodesy {

namespace {
QString UserGridQ(const std::string& s) { return platform::ToQString(s); }
std::string UserGridS(const QString& s) { return platform::FromQString(s); }
QString UserGridTr(const char* text) { return UserGridQ(core::ResourceString(text)); }

}  // namespace

// Builds the boxes first and fills them afterwards, because ShowAngle and SetText find their
// targets by object name. With nothing stored, latitude 0, scale 0.9996 and offsets 0 are filled
// in, and only the central meridian's number boxes stay blank, which FormClose reads back as
// ParamUnset.
TfmPjUser::TfmPjUser(QWidget* parent) : core::ClosingDialog(parent)
{
    setObjectName("fmPjUser");
    setWindowTitle(UserGridTr("User Grid Setup"));
    resize(320, 272);
    // The first row's boxes and both hemisphere boxes are captioned above.
    auto edit = [this](const char* name, const char* picture, int length, QRect at, const char* caption = "") {
        auto* e = new core::TdpnLEdit(this);
        // The object name is the only handle on this box: no member keeps it, and findChild
        // matches the name exactly, capitals included (latDeg1 but LatMin1).
        e->setObjectName(name);
        e->SetPicture(picture);
        e->setMaxLength(length);
        e->SetLabelAlignment(1);
        e->SetLabelCaption(UserGridTr(caption));
        e->setGeometry(at);
        return e;
    };
    auto hemisphere = [this](const char* name, const QStringList& items, const std::string& text, QRect at,
                             const char* caption) {
        auto* c = new core::TDpnComboBox(this);
        c->setObjectName(name);
        c->addItems(items);
        c->SetText(UserGridQ(text));
        c->SetLabelAlignment(1);
        c->SetLabelCaption(UserGridTr(caption));
        c->setGeometry(at);
        core::LimitToHemisphereKeys(*c);
    };
    (new QLabel(UserGridTr("Latitude Origin"), this))->setGeometry(8, 26, 110, 20);
    edit("latDeg1", "posint", 3, {120, 26, 40, 20}, "Deg");
    edit("LatMin1", "posfloatspace", 9, {165, 26, 80, 20}, "Minutes");
    hemisphere("LatNS1", core::HemisphereItems(true), core::HemisphereLetter(core::TheSettings().RegionHemisphereNS),
               {250, 26, 45, 20}, "N/S");
    (new QLabel(UserGridTr("Central Meridian"), this))->setGeometry(8, 72, 110, 20);
    edit("LongDeg1", "posint", 3, {120, 72, 40, 20});
    edit("LongMin1", "posfloatspace", 9, {165, 72, 80, 20});
    hemisphere("LongEW1", core::HemisphereItems(false), core::HemisphereLetter(core::TheSettings().RegionHemisphereEW),
               {250, 72, 45, 20}, "E/W");
    (new QLabel(UserGridTr("Scale Factor"), this))->setGeometry(8, 102, 110, 20);
    edit("k", "posfloat", 15, {120, 102, 125, 20});
    (new QLabel(UserGridTr("False Easting"), this))->setGeometry(8, 132, 110, 20);
    edit("easting1", "numeric", 15, {120, 132, 125, 20});
    (new QLabel(UserGridTr("False Northing"), this))->setGeometry(8, 162, 110, 20);
    edit("northing1", "numeric", 15, {120, 162, 125, 20});
    (new QLabel(UserGridTr("Std Grids"), this))->setGeometry(8, 192, 110, 20);
    cSelectGrid = new QComboBox(this);
    cSelectGrid->setObjectName("cSelectGrid");
    cSelectGrid->setToolTip(UserGridTr("Select a Standard Grid from this List") + "\n" +
                            UserGridTr("or Enter Grid Parameters"));
    // The row of dashes carries no item data, which is how cSelectGridChange tells it from a
    // preset.
    cSelectGrid->addItem("------------------------------");
    // Each item holds its preset's place: its text is the language's.
    for (std::size_t i = 0; i < TmGridPresets().size(); ++i)
        if (TmGridPresets()[i].inUserGridList) cSelectGrid->addItem(UserGridTr(TmGridPresets()[i].item), int(i));
    cSelectGrid->setGeometry(120, 192, 175, 22);
    auto* bClose = new QPushButton(UserGridTr("Close"), this);
    bClose->setObjectName("bClose");
    bClose->setGeometry(215, 232, 80, 28);

    // Fills the latitude with zero even when no value is stored. This must come before the
    // hemisphere is set below, as ShowAngle writes that box too.
    ShowAngle("1", "lat", 0);
    // A latitude not yet entered lies in the user's region, not north of the equator.
    if (auto* box = findChild<core::TDpnComboBox*>("LatNS1"))
        box->SetText(UserGridQ(core::HemisphereLetter(core::TheSettings().RegionHemisphereNS)));
    if (core::TheMapSession().UserGridLat0 != core::ParamUnset)
        ShowAngle("1", "lat", core::TheMapSession().UserGridLat0);
    if (core::TheMapSession().UserGridLon0 != core::ParamUnset)
        ShowAngle("1", "lon", core::TheMapSession().UserGridLon0);
    // Nine decimals are shown, so a stored 0.9996 appears as 0.999600000, and the padding to width
    // 16 is trimmed off. FormClose reads the box back, so the decimals shown here are also the
    // ones that are kept.
    SetText("k", core::TheMapSession().UserGridK0 == core::ParamUnset
                     ? UserGridQ(core::PointToDecimalSeparator("0.9996"))
                     : UserGridQ(core::TrimBlanks(core::FormatFixed(core::TheMapSession().UserGridK0, 16, 9))));
    SetText("easting1", core::TheMapSession().UserGridX0 == core::ParamUnset
                            ? "0"
                            : UserGridQ(core::TrimBlanks(core::FormatFixed(core::TheMapSession().UserGridX0, 16, 2))));
    SetText("northing1", core::TheMapSession().UserGridY0 == core::ParamUnset
                             ? "0"
                             : UserGridQ(core::TrimBlanks(core::FormatFixed(core::TheMapSession().UserGridY0, 16, 2))));

    // The activated signal comes only from the user's own choice, and also when the same row is
    // picked again, which puts a preset's values back after they were edited.
    connect(cSelectGrid, &QComboBox::activated, this, [this] { cSelectGridChange(); });
    // QDialog::accept is virtual, so this connection reaches TfmPjUser::accept and its check.
    connect(bClose, &QPushButton::clicked, this, &QDialog::accept);
}

// A name without a box is skipped silently, so a misspelt one shows up only as a box that stays
// unfilled.
void TfmPjUser::SetText(const char* name, const QString& text)
{
    if (auto* e = findChild<QLineEdit*>(name)) core::SetWholeText(*e, text);
}

// Splits one angle over its degrees, minutes and hemisphere boxes. The stem ends each box's name:
// kind "lat" with stem "1" addresses latDeg1, LatMin1 and LatNS1, and any other kind addresses the
// longitude boxes.
void TfmPjUser::ShowAngle(const char* stem, const char* kind, double value)
{
    const bool lat = std::string(kind) == "lat";
    auto* minutes = findChild<core::TdpnLEdit*>(QString(lat ? "LatMin" : "LongMin") + stem);
    geodesy::TLatLonEdits edits;
    // The caption goes in as well as out: ShowLatLonInEdits gets the present one, and the one it
    // leaves in edits is put back below.
    if (minutes) edits.MinutesLabel = UserGridS(minutes->GetLabelCaption());
    geodesy::ShowLatLonInEdits(kind, edits, value);
    SetText((std::string(lat ? "latDeg" : "LongDeg") + stem).c_str(), UserGridQ(edits.Degrees));
    if (minutes) {
        core::SetWholeText(*minutes, UserGridQ(edits.Minutes));
        minutes->SetLabelCaption(UserGridQ(edits.MinutesLabel));  // the format the minutes are shown in
    }
    if (auto* box = findChild<core::TDpnComboBox*>(QString(lat ? "LatNS" : "LongEW") + stem))
        box->SetText(UserGridQ(edits.Hemisphere));
}

// Fills all five parameters from the chosen preset but stores nothing; the session changes only in
// FormClose, so the user can still edit the numbers.
void TfmPjUser::cSelectGridChange()
{
    // The data is a place in the whole of TmGridPresets, not a row number, since presets not meant
    // for this list are skipped. Were only presets 0 and 3 listed, row 2 would hold 3.
    const QVariant at = cSelectGrid->currentData();
    if (!at.isValid()) return;  // the first item
    const TmGridPreset* preset = &TmGridPresets()[std::size_t(at.toInt())];
    ShowAngle("1", "lat", preset->originLat);
    ShowAngle("1", "lon", preset->centralMeridian);
    SetText("k", UserGridQ(core::TrimBlanks(core::FormatFixed(preset->scaleFactor, 16, 9))));
    SetText("easting1", UserGridQ(core::TrimBlanks(core::FormatFixed(preset->falseEasting, 16, 2))));
    SetText("northing1", UserGridQ(core::TrimBlanks(core::FormatFixed(preset->falseNorthing, 16, 2))));
}

// Every box read here is a number box: read as its typed keys would be.
std::string TfmPjUser::BoxText(const char* name) const
{
    return core::TypedNumberString(findChild<QLineEdit*>(name)->text());
}

// A blank parameter leaves the grid unset; any other text must be the number it shows.
bool TfmPjUser::ReadyToClose()
{
    // Always returns false, so that a caller can show the message, move the focus and refuse the
    // close in one return statement.
    const auto refuse = [this](const char* focus, const char* label, const std::string& text) {
        platform::ShowMessage(core::NotANumberMessage(core::ResourceString(label), text));
        findChild<QLineEdit*>(focus)->setFocus();
        return false;
    };
    struct Angle {
        core::Axis axis;
        const char *deg, *min, *hemisphere, *label;
    };
    for (const Angle& a : {Angle{core::Axis::Latitude, "latDeg1", "LatMin1", "LatNS1", "Latitude Origin"},
                           Angle{core::Axis::Longitude, "LongDeg1", "LongMin1", "LongEW1", "Central Meridian"}}) {
        // Only a pair with both boxes blank is passed over; with one box filled the pair goes on
        // to the conversion.
        if (core::IsBlank(BoxText(a.deg)) && core::IsBlank(BoxText(a.min))) continue;
        try {
            // The result is dropped: the call is made for its exception. FormClose converts the
            // same texts with the same function, so what passes here converts there too.
            geodesy::DegMinEditsToDegrees(a.axis, BoxText(a.deg), BoxText(a.min),
                                          UserGridS(findChild<QComboBox*>(a.hemisphere)->currentText()));
        } catch (const std::exception&) {
            // Both texts are joined for the message: 12 and 3.4.5 give "12 3.4.5", and blank
            // degrees leave just the minutes after trimming.
            return refuse(a.deg, a.label, core::TrimBlanks(BoxText(a.deg) + " " + BoxText(a.min)));
        }
    }
    for (const auto& [name, label] : {std::pair{"k", "Scale Factor"}, std::pair{"easting1", "False Easting"},
                                      std::pair{"northing1", "False Northing"}}) {
        double ignored = 0;
        if (!core::IsBlank(BoxText(name)) && !core::TryTextToNumber(BoxText(name), ignored))
            return refuse(name, label, core::TrimBlanks(BoxText(name)));
    }
    return true;
}

// A refusal skips the base call, so the window stays open and FormClose does not store the texts.
void TfmPjUser::accept()
{
    if (ReadyToClose()) ClosingDialog::accept();
}

void TfmPjUser::reject()
{
    if (ReadyToClose()) ClosingDialog::reject();
}

// Overwrites all five session values, even if nothing was edited. Each is read on its own, so a
// blank scale factor, for example, does not stop the easting from being stored.
void TfmPjUser::FormClose()
{
    const auto text = [this](const char* name) { return BoxText(name); };
    const auto box = [this](const char* name) { return UserGridS(findChild<QComboBox*>(name)->currentText()); };
    const auto angle = [&](core::Axis axis, const char* deg, const char* min, const char* hemisphere) {
        if (core::IsBlank(text(deg)) && core::IsBlank(text(min))) return core::ParamUnset;
        try {
            return geodesy::DegMinEditsToDegrees(axis, text(deg), text(min), box(hemisphere));
        } catch (const std::exception&) {
            return core::ParamUnset;  // ReadyToClose refuses such a text before the close work runs
        }
    };
    const auto number = [&](const char* name) {
        double value = core::ParamUnset;  // as an angle: blank leaves the grid unusable
        core::TryTextToNumber(text(name), value);
        return value;
    };
    core::TheMapSession().UserGridLat0 = angle(core::Axis::Latitude, "latDeg1", "LatMin1", "LatNS1");
    core::TheMapSession().UserGridLon0 = angle(core::Axis::Longitude, "LongDeg1", "LongMin1", "LongEW1");
    core::TheMapSession().UserGridK0 = number("k");
    core::TheMapSession().UserGridX0 = number("easting1");
    core::TheMapSession().UserGridY0 = number("northing1");
}

}  // namespace geodesy
