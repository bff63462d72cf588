// The grid settings window, built in code: two tabs of the same shape over the two set-ups.
#include "mapview/ui/grid_config_window.h"

#include "core/globals.h"
#include "core/keyword_translation.h"
#include "core/ui/color_combo.h"
#include "core/ui/help.h"
#include "data/atomic_file.h"
#include "data/map_file.h"
#include "data/object_stores.h"
#include "mapview/grid_defaults.h"
#include "mapview/map_grids.h"
#include "mapview/ui/map_frame.h"
#include "platform/dialogs.h"
#include "platform/ui/qt_text.h"

#include "ui_fmGridConfig.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

namespace mapview {

namespace {

using platform::FromQString;
using platform::ToQString;

// The language's texts, each item holding its fixed keyword.
void FillIntervals(QComboBox* combo, const char* none, const std::array<const char*, 18>& texts)
{
    // The visible text depends on the language while the item's data stays the English keyword,
    // which is what Select searches for.
    combo->addItem(ToQString(core::ResourceString(none)), QString::fromLatin1(none));
    for (const char* t : texts) combo->addItem(ToQString(core::ResourceString(t)), QString::fromLatin1(t));
}

// The radio buttons of a group box as one group, ids from 0.
QButtonGroup* Radios(QWidget* owner, std::initializer_list<QAbstractButton*> buttons)
{
    auto* group = new QButtonGroup(owner);
    int id = 0;
    // The order of the list decides the ids, and these are stored in the settings as they are;
    // swapping two buttons would change the meaning of saved values.
    for (QAbstractButton* b : buttons) group->addButton(b, id++);
    return group;
}

// The item of a stored interval, in the language or as its keyword (a text kept from a
// run in English); a text no item has (one typed) is shown as it stands.
void Select(QComboBox* combo, const std::string& text)
{
    const int index = combo->findData(QString::fromStdString(core::GridIntervalItemKeyword(text)));
    if (index >= 0)
        combo->setCurrentIndex(index);
    else
        combo->setEditText(ToQString(text));
}

void Check(QButtonGroup* group, int id)
{
    // An id that no button has leaves the group as it was.
    if (QAbstractButton* b = group->button(id)) b->setChecked(true);
}

// Cuts the text to its first 10 bytes, so a typed "123456789012" is kept as "1234567890".
std::string IntervalText(const QComboBox* combo) { return FromQString(combo->currentText()).substr(0, 10); }

}  // namespace

void RepaintMapOverlay()
{
    // Does nothing without a map frame, and either of the two views may be absent.
    if (MapFrame* frame = CurrentMapFrame()) {
        if (frame->map2a) frame->map2a->update();
        if (frame->Map3) frame->Map3->update();
    }
}

TfmGridConfig::TfmGridConfig(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::fmGridConfig>())
{
    // Creates the widgets, so it has to come before the pointers below are copied from ui_.
    ui_->setupUi(this);
    cLLgridOn = ui_->cLLgridOn;
    cLLautoScale = ui_->cLLautoScale;
    cGRgridOn = ui_->cGRgridOn;
    cGRAutoScale = ui_->cGRAutoScale;
    cClip2neatLine = ui_->cClip2neatLine;
    cLLGridSpacing = ui_->cLLGridSpacing;
    cLLlabelSpacing = ui_->cLLlabelSpacing;
    cGRgridSpacing = ui_->cGRgridSpacing;
    cGRlabelSpacing = ui_->cGRlabelSpacing;
    cLLdegLineColor = ui_->cLLdegLineColor;
    cLLminLineColor = ui_->cLLminLineColor;
    cLLsecLineColor = ui_->cLLsecLineColor;
    cLLlabelFGcolor = ui_->cLLlabelFGcolor;
    cLLlabelBGcolor = ui_->cLLlabelBGcolor;
    cKMlinecolor = ui_->cKMlinecolor;
    cMlinecolor = ui_->cMlinecolor;
    cGRlabelFGcolor = ui_->cGRlabelFGcolor;
    cGRlabelBGcolor = ui_->cGRlabelBGcolor;
    cLLFontSize = ui_->cLLFontSize;
    cGRfontsize = ui_->cGRfontsize;
    BitBtn1 = ui_->BitBtn1;
    BitBtn2 = ui_->BitBtn2;
    bDefault = ui_->bDefault;
    bHelp = ui_->bHelp;
    bClose = ui_->bClose;
    // The ids 0 and 1 go straight into LabelScreenShow, for this group and the next.
    cLLlabelShow = Radios(this, {ui_->cLLlabelShow0, ui_->cLLlabelShow1});
    cGRlabelShow = Radios(this, {ui_->cGRlabelShow0, ui_->cGRlabelShow1});
    cFormat = Radios(this, {ui_->cFormat0, ui_->cFormat1, ui_->cFormat2});
    // The four interval lists must be filled before FormCreate runs, since Select can only pick an
    // item that is already there.
    FillIntervals(cLLGridSpacing, "No Grid", core::DegreeGridIntervals);
    FillIntervals(cLLlabelSpacing, "No Labels", core::DegreeGridIntervals);
    FillIntervals(cGRgridSpacing, "No Grid", core::MetricGridIntervalTexts);
    FillIntervals(cGRlabelSpacing, "No Labels", core::MetricGridIntervalTexts);
    for (core::TFnpComboColor* combo : {cLLdegLineColor, cLLminLineColor, cLLsecLineColor, cLLlabelFGcolor,
                                       cLLlabelBGcolor, cKMlinecolor, cMlinecolor, cGRlabelFGcolor, cGRlabelBGcolor})
        core::FillColorCombo(*combo, false);
    if (core::TheProgramFiles().LanguageCode == "DUT") bDefault->setFont(QFont("Arial Narrow"));

    // Loads the controls before any signal is connected. The handlers store first and test
    // creating_ only afterwards, so with the connections in place, setting the line interval would
    // already copy the still unset label interval into the session.
    FormCreate();

    // Every change is stored at once and shown on the map.
    core::TLatLonGridSettings& l = core::TheMapSession().LatLonGridSettings;
    // The handlers below keep references to these two session structures, not copies, so both must
    // stay at their place for as long as the window lives.
    core::TOtherGridSettings& o = core::TheMapSession().OtherGridSettings;
    // The overview draws the blank map's lat/lon grid: the changes of what it shows of the
    // grid redraw it too.
    auto onLL = [this](auto apply, bool overview = false) {
        // Accepts whatever arguments a signal passes and ignores them, so one wrapper fits text,
        // toggle, value and id signals; the new value is read from the control itself. The apply
        // step runs before Changed so that the repaint already uses it.
        return [this, apply, overview](auto&&...) {
            apply();
            Changed(BitBtn1, overview);
        };
    };
    // The counterpart for the second tab: it marks BitBtn2, and none of its uses below asks for
    // the overview to be redrawn.
    auto onGR = [this](auto apply, bool overview = false) {
        return [this, apply, overview](auto&&...) {
            apply();
            Changed(BitBtn2, overview);
        };
    };
    // Both texts are copied on each change of either one, because ParseGridIntervals works on the
    // structure as a whole.
    auto parseLL = [this, &l] {
        l.LineIntervalText = IntervalText(cLLGridSpacing);
        l.LabelIntervalText = IntervalText(cLLlabelSpacing);
        ParseGridIntervals(l);
    };
    auto parseGR = [this, &o] {
        o.LineIntervalText = IntervalText(cGRgridSpacing);
        o.LabelIntervalText = IntervalText(cGRlabelSpacing);
        ParseGridIntervals(o);
    };
    connect(cLLGridSpacing, &QComboBox::currentTextChanged, this, onLL(parseLL, true));
    connect(cLLlabelSpacing, &QComboBox::currentTextChanged, this, onLL(parseLL, true));
    connect(cLLautoScale, &QCheckBox::toggled, this, onLL([this, &l, parseLL] {
                // Stored ahead of the parse, so that ParseGridIntervals is handed the structure
                // with the new flag.
                l.AutoScale = cLLautoScale->isChecked();
                parseLL();
            }, true));
    connect(cLLgridOn, &QCheckBox::toggled, this, onLL([this, &l] { l.GridOn = cLLgridOn->isChecked(); }, true));
    auto colour = [this](core::TFnpComboColor* combo, TColor& field, QPushButton* save, bool overview) {
        // The combo and save pointers are captured by value because the parameters are gone once
        // this helper returns; field refers to the session's own member, which remains.
        connect(combo, &QComboBox::currentIndexChanged, this, [this, combo, &field, save, overview] {
            field = combo->GetSelectedColor();
            Changed(save, overview);
        });
    };
    colour(cLLdegLineColor, l.DegreeLineColour, BitBtn1, false);
    colour(cLLminLineColor, l.MinuteLineColour, BitBtn1, true);
    colour(cLLsecLineColor, l.SecondLineColour, BitBtn1, true);
    colour(cLLlabelFGcolor, l.LabelTextColour, BitBtn1, true);
    colour(cLLlabelBGcolor, l.LabelBackColour, BitBtn1, true);
    connect(cLLFontSize, &QSpinBox::valueChanged, this, onLL([this, &l] { l.LabelFontSize = cLLFontSize->value(); }));
    connect(cLLlabelShow, &QButtonGroup::idClicked, this,
            onLL([this, &l] { l.LabelScreenShow = cLLlabelShow->checkedId(); }));
    connect(BitBtn1, &QPushButton::clicked, this, &TfmGridConfig::BitBtn1Click);

    connect(cGRgridSpacing, &QComboBox::currentTextChanged, this, onGR(parseGR));
    connect(cGRlabelSpacing, &QComboBox::currentTextChanged, this, onGR(parseGR));
    connect(cGRAutoScale, &QCheckBox::toggled, this, onGR([this, &o, parseGR] {
                o.AutoScale = cGRAutoScale->isChecked();
                parseGR();
            }));
    connect(cGRgridOn, &QCheckBox::toggled, this, onGR([this, &o] { o.GridOn = cGRgridOn->isChecked(); }));
    colour(cKMlinecolor, o.KmLineColour, BitBtn2, false);
    colour(cMlinecolor, o.MetreLineColour, BitBtn2, false);
    colour(cGRlabelFGcolor, o.LabelTextColour, BitBtn2, false);
    colour(cGRlabelBGcolor, o.LabelBackColour, BitBtn2, false);
    connect(cGRfontsize, &QSpinBox::valueChanged, this, onGR([this, &o] { o.LabelFontSize = cGRfontsize->value(); }));
    connect(cGRlabelShow, &QButtonGroup::idClicked, this,
            onGR([this, &o] { o.LabelScreenShow = cGRlabelShow->checkedId(); }));
    // Three buttons map to two flags: id 0 clears both, id 1 sets LabelNoMetres, id 2 sets
    // LabelLast3Digits. The two are thus never set together from here.
    connect(cFormat, &QButtonGroup::idClicked, this, onGR([this, &o] {
                o.LabelNoMetres = cFormat->checkedId() == 1;
                o.LabelLast3Digits = cFormat->checkedId() == 2;
            }));
    connect(BitBtn2, &QPushButton::clicked, this, &TfmGridConfig::BitBtn2Click);

    // Connected to a method of its own because the clip setting lies in the map file data and
    // concerns both tabs.
    connect(cClip2neatLine, &QCheckBox::toggled, this, &TfmGridConfig::cClip2neatLineClick);
    connect(bDefault, &QPushButton::clicked, this, &TfmGridConfig::bDefaultClick);
    connect(bHelp, &QPushButton::clicked, this, [] { core::ShowHelpTopic("h", "griddisplay.html", "", false); });
    connect(bClose, &QPushButton::clicked, this, &QDialog::close);
    // From here on changes mark the save buttons and repaint the map.
    creating_ = false;
}

// Copies the session's settings into the controls, first filling in defaults where a grid has
// none. The defaults go into the session itself, so opening the window can change the live
// settings without turning a save button red.
void TfmGridConfig::FormCreate()
{
    core::TLatLonGridSettings& l = core::TheMapSession().LatLonGridSettings;
    core::TOtherGridSettings& o = core::TheMapSession().OtherGridSettings;
    // A map without a grid of its own starts from the defaults (its text may be the
    // language's or, set before the language was chosen, the keyword).
    if (core::TranslateGridIntervalToCanonical(l.LineIntervalText) == "No Grid") LoadLatLonGridDefaults(l);
    // Each grid is tested by itself: a map with a lat/lon grid but no other grid gets defaults for
    // the second one only.
    if (core::TranslateGridIntervalToCanonical(o.LineIntervalText) == "No Grid") LoadOtherGridDefaults(o);

    cLLgridOn->setChecked(l.GridOn);
    cLLautoScale->setChecked(l.AutoScale);
    Select(cLLGridSpacing, l.LineIntervalText);
    Select(cLLlabelSpacing, l.LabelIntervalText);
    cLLdegLineColor->SetSelectedColor(l.DegreeLineColour);
    cLLminLineColor->SetSelectedColor(l.MinuteLineColour);
    cLLsecLineColor->SetSelectedColor(l.SecondLineColour);
    cLLlabelFGcolor->SetSelectedColor(l.LabelTextColour);
    cLLlabelBGcolor->SetSelectedColor(l.LabelBackColour);
    cLLFontSize->setValue(l.LabelFontSize);
    Check(cLLlabelShow, l.LabelScreenShow);

    cGRgridOn->setChecked(o.GridOn);
    cGRAutoScale->setChecked(o.AutoScale);
    Select(cGRgridSpacing, o.LineIntervalText);
    Select(cGRlabelSpacing, o.LabelIntervalText);
    cKMlinecolor->SetSelectedColor(o.KmLineColour);
    cMlinecolor->SetSelectedColor(o.MetreLineColour);
    cGRlabelFGcolor->SetSelectedColor(o.LabelTextColour);
    cGRlabelBGcolor->SetSelectedColor(o.LabelBackColour);
    cGRfontsize->setValue(o.LabelFontSize);
    Check(cGRlabelShow, o.LabelScreenShow);
    // The reverse of the format handler. Should both flags be set in the stored settings, the
    // last-three-digits format wins.
    Check(cFormat, o.LabelLast3Digits ? 2 : o.LabelNoMetres ? 1 : 0);
    cClip2neatLine->setChecked(data::MapFile().ClipToNeatLine);
}

// Defined here because deleting ui_ needs the complete Ui::fmGridConfig, which the generated
// header included above supplies.
TfmGridConfig::~TfmGridConfig() = default;

// A property that was never set reads as false, so a newly opened window counts as having nothing
// to save.
bool TfmGridConfig::LatLonUnsaved() const { return BitBtn1->property("unsaved").toBool(); }
bool TfmGridConfig::OtherUnsaved() const { return BitBtn2->property("unsaved").toBool(); }

void TfmGridConfig::SetUnsaved(QPushButton* save, bool unsaved)
{
    // The property is the state that LatLonUnsaved and OtherUnsaved read; the red text only shows
    // it. Going through this method keeps the two in step.
    save->setProperty("unsaved", unsaved);
    save->setStyleSheet(unsaved ? "color: red" : "");
}

void TfmGridConfig::Changed(QPushButton* save, bool overview)
{
    // Guards the marking and repainting only; the caller has already stored its value.
    if (creating_) return;
    SetUnsaved(save, true);
    RepaintMapOverlay();
    // Asked for only by lat/lon changes that the overview shows, to spare the redraw for the rest.
    if (overview) data::StoreOverview().RefreshOverview();
}

void TfmGridConfig::cClip2neatLineClick()
{
    // Nothing is stored while the constructor is still at work, since the box is then being set
    // from this same value.
    if (creating_) return;
    data::MapFile().ClipToNeatLine = cClip2neatLine->isChecked();
    // The polygon is rebuilt ahead of the repaint below, which would otherwise draw with the
    // former clipping.
    BuildGridClipPolygon(data::MapFile().ClipToNeatLine, true);
    // Clipping acts on both grids, so both buttons turn red, and each save clears only its own
    // mark.
    SetUnsaved(BitBtn1, true);
    SetUnsaved(BitBtn2, true);
    RepaintMapOverlay();
}

// A write that fails is reported and leaves the caption red.
bool TfmGridConfig::SaveMapFile()
{
    try {
        // A false result is passed on without a message; only a FileWriteError is shown to the
        // user, and other exceptions go on to the caller.
        return data::WriteMapFile(core::TheMapSession().MapFileName);
    } catch (const data::FileWriteError& e) {
        platform::MessageDlg(e.what(), platform::MsgDlgType::Error, platform::mbOK);
        return false;
    }
}

void TfmGridConfig::BitBtn1Click()
{
    // Without a loaded map there is no file to write, and the button keeps its mark.
    if (!core::TheMapSession().ImageLoaded) return;
    // The live settings become the saved ones before the file is written, and they stay so even if
    // the write fails.
    core::TheMapSession().SavedLatLonGridSettings = core::TheMapSession().LatLonGridSettings;
    // The mark goes 100 ms after a successful write. Passing this as the context drops the pending
    // call if the window is destroyed first.
    if (SaveMapFile()) QTimer::singleShot(100, this, [this] { SetUnsaved(BitBtn1, false); });
}

void TfmGridConfig::BitBtn2Click()
{
    if (!core::TheMapSession().ImageLoaded) return;
    // Only the second grid's settings are taken over here; unsaved lat/lon changes keep their own
    // mark and stay out of SavedLatLonGridSettings.
    core::TheMapSession().SavedOtherGridSettings = core::TheMapSession().OtherGridSettings;
    if (SaveMapFile()) QTimer::singleShot(100, this, [this] { SetUnsaved(BitBtn2, false); });
}

void TfmGridConfig::bDefaultClick()
{
    // Takes the live settings of both tabs and the clip flag, saved to the map or not. The save
    // buttons keep their marks, as the map file is not written here.
    WriteGridDefaults(core::TheMapSession().LatLonGridSettings, core::TheMapSession().OtherGridSettings,
                      data::MapFile().ClipToNeatLine);
    platform::ShowMessage(core::ResourceString("Current Settings Saved as the Default"));
}

}  // namespace mapview
