// The point set properties dialog.
#include "windows/ui/point_set_properties_dialog.h"

#include "core/globals.h"
#include "core/ui/color_combo.h"
#include "core/ui/help.h"
#include "core/ui/labelled_controls.h"
#include "core/ui/typing_limit.h"
#include "data/object_stores.h"
#include "data/point_file.h"
#include "data/point_sets.h"
#include "platform/ui/qt_text.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace windows {

namespace {
// Edits one entry of data::PointSetTable in place. ShowSet fills the controls from the set
// numbered SetNumber and takes a held slot for it; after that a change of a display control goes
// through Store, which writes the field and redraws the map and the overview, while the name waits
// for Save or Close. The loading_ flag keeps ShowSet's own filling from being taken for user
// edits, and Shown() turns to nullptr once the slot no longer holds, so handlers ask it before
// they touch the set. SetNumber has to be set before the dialog is shown, because showEvent reads
// it.
constexpr const char* kPointsNotLoaded = "Points not loaded";
}

// The signals are connected at the end, so the value and index changes caused by setting ranges
// and adding items reach no handler.
TfmPointProperties::TfmPointProperties(QWidget* parent) : QDialog(parent)
{
    setObjectName("fmPointProperties");
    setWindowTitle(tr("Point Set Properties"));
    Label3 = new QLabel(this);
    cPointDesc = new core::TdpnLEdit(this);
    cPointDesc->SetLabelCaption(tr("Points Desc"));
    cPointDesc->SetPicture("normal");
    cPointDesc->setMaxLength(50);
    color1 = new core::TFnpComboColorLabel(this);
    color1->SetLabelCaption(tr("Fore Color"));
    color2 = new core::TFnpComboColorLabel(this);
    color2->SetLabelCaption(tr("Back Color"));
    core::FillColorComboPalette(*color1);
    core::FillColorComboPalette(*color2);
    size1 = new core::TRxSpinEditLabel(this);
    size1->SetLabelCaption(tr("Size"));
    // The box limits what it shows to this range: a stored SymbolSize of 0 appears as 1, yet the
    // set keeps 0 until the user changes the value.
    size1->setRange(1, 99);
    cFontSize = new core::TRxSpinEditLabel(this);
    cFontSize->SetLabelCaption(tr("Font Size"));
    cFontSize->setRange(1, 72);
    cFormat = new core::TDpnComboBox(this);
    cFormat->SetLabelCaption(tr("Format"));
    // The position in this list is the stored LabelMode, 0 to 2. Reordering the items would change
    // the meaning of existing sets, and a new item needs the clamp in ShowSet widened.
    cFormat->addItems({tr("Name Above"), tr("Name Only"), tr("Symbol Only")});
    cStyle = new core::TDpnComboBox(this);
    cStyle->SetLabelCaption(tr("Style"));
    // The position is the stored MarkerShape, 0 for the circle to 4 for the triangle, with the
    // same tie to the clamp in ShowSet.
    cStyle->addItems({tr("Circle"), tr("Ellipse"), tr("Square"), tr("Rectangle"), tr("Triangle")});
    bShow1 = new QToolButton(this);
    bShow1->setText(tr("Show"));
    bShow1->setToolTip(tr("Show/Hide this Point Set on Map"));
    bShow1->setCheckable(true);
    const struct {
        QWidget* w;
        const char* name;
    } names[] = {{Label3, "Label3"},   {cPointDesc, "cPointDesc"}, {color1, "color1"},
                 {color2, "color2"},   {size1, "size1"},           {cFontSize, "cFontSize"},
                 {cFormat, "cFormat"}, {cStyle, "cStyle"},         {bShow1, "bShow1"}};
    for (const auto& n : names) n.w->setObjectName(n.name);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(80);
    grid->addWidget(Label3, 0, 0);
    grid->addWidget(cPointDesc, 0, 1, 1, 3);
    grid->addWidget(color1, 1, 1);
    grid->addWidget(color2, 1, 3);
    grid->addWidget(size1, 2, 1);
    grid->addWidget(cFontSize, 2, 3);
    grid->addWidget(cFormat, 3, 1);
    grid->addWidget(cStyle, 3, 3);
    grid->addWidget(bShow1, 4, 1);
    auto button = [this](const char* name, const QString& text, const QString& hint) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setToolTip(hint);
        return b;
    };
    bLoad1 = button("bLoad1", tr("Load"), tr("Load Points From Disk"));
    bSave1 = button("bSave1", tr("Save"), tr("Save Points to Disk"));
    bClear1 = button("bClear1", tr("Clear"), tr("Clear this Point Set"));
    bClose = button("bClose", tr("Close"), {});
    bHelp = button("bHelp", tr("Help"), {});
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {bLoad1, bSave1, bClear1}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(bHelp);
    buttons->addWidget(bClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // The index the signal carries is ignored: the set stores the colour itself, not its place in
    // the palette.
    connect(color1, &QComboBox::currentIndexChanged, this,
            [this] { Store([&](data::TPointSet& set) { set.FontColor = color1->GetSelectedColor(); }); });
    connect(color2, &QComboBox::currentIndexChanged, this,
            [this] { Store([&](data::TPointSet& set) { set.FillColor = color2->GetSelectedColor(); }); });
    // The spin box reports a double while the set holds whole sizes; the fraction is cut off, so
    // 7.9 is stored as 7.
    connect(size1, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { Store([&](data::TPointSet& set) { set.SymbolSize = int(std::trunc(v)); }); });
    connect(cFontSize, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { Store([&](data::TPointSet& set) { set.FontSize = int(std::trunc(v)); }); });
    connect(cFormat, &QComboBox::currentIndexChanged, this,
            [this](int i) { Store([&](data::TPointSet& set) { set.LabelMode = i; }); });
    connect(cStyle, &QComboBox::currentIndexChanged, this,
            [this](int i) { Store([&](data::TPointSet& set) { set.MarkerShape = i; }); });
    // clicked comes only from a press of the button, not from setChecked, so filling the dialog
    // does not trigger it.
    connect(bShow1, &QToolButton::clicked, this,
            [this](bool down) { Store([&](data::TPointSet& set) { set.SetShown = down; }); });
    connect(bLoad1, &QPushButton::clicked, this, &TfmPointProperties::bLoad1Click);
    connect(bSave1, &QPushButton::clicked, this, &TfmPointProperties::bSave1Click);
    connect(bClear1, &QPushButton::clicked, this, &TfmPointProperties::bClear1Click);
    connect(bClose, &QPushButton::clicked, this, &TfmPointProperties::bCloseClick);
    connect(bHelp, &QPushButton::clicked, this,
            [] { core::ShowHelpTopic("h", "point_set_properties.html", "", false); });
}

// Points into the live table, so a write through the result changes the set at once. Slot numbers
// start at 1; a result of 0 or less from Get means there is no set to write to. Ask again after a
// call that may empty the set instead of keeping the pointer.
data::TPointSet* TfmPointProperties::Shown() const
{
    const int set = shown_.Get();
    return set > 0 ? &data::PointSetTable[std::size_t(set)] : nullptr;
}

void TfmPointProperties::Store(const std::function<void(data::TPointSet&)>& change)
{
    // While ShowSet fills the controls, their signals arrive here too; without the first test,
    // limited values would be written back and the map redrawn for each control.
    if (loading_ || !Shown()) return;
    change(*Shown());
    data::StoreMapView().RepaintMap();
    data::StoreOverview().RefreshOverview();
}

void TfmPointProperties::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ShowSet();
}

void TfmPointProperties::ShowSet()
{
    // Dropping the old slot before the range check means that a bad SetNumber leaves no set to
    // write to, instead of the one shown before.
    shown_ = {};
    if (SetNumber < 1 || SetNumber > data::PointSetCount) return;
    const data::TPointSet& s = data::PointSetTable[std::size_t(SetNumber)];
    // The slot is tied to the set's state at this moment, which is how a later emptying is
    // noticed.
    shown_ = data::HeldSlot(data::PointSetEmptiedGeneration, SetNumber);
    loading_ = true;
    Label3->setText(QString::number(SetNumber));
    color1->SetSelectedColor(s.FontColor);
    color2->SetSelectedColor(s.FillColor);
    // A value outside the list is shown as the nearest item but stays as it is in the set: a
    // LabelMode of 5 shows item 2 until the user picks another.
    cFormat->setCurrentIndex(std::clamp(s.LabelMode, 0, 2));
    cStyle->setCurrentIndex(std::clamp(s.MarkerShape, 0, 4));
    size1->setValue(s.SymbolSize);
    cFontSize->setValue(s.FontSize);
    bShow1->setChecked(s.SetShown);
    const bool loaded = s.PointCount != 0;
    core::SetWholeText(*cPointDesc, loaded ? platform::ToQString(s.SetName) : tr(kPointsNotLoaded));
    // Format, style and the Show button are left out, so they can be set before points are loaded.
    for (QWidget* w : std::initializer_list<QWidget*>{cPointDesc, color1, color2, size1, cFontSize})
        w->setEnabled(loaded);
    // The only early return lies before the flag is raised, so it cannot be left on by that path.
    loading_ = false;
    if (loaded) cPointDesc->setFocus();
}

void TfmPointProperties::bLoad1Click()
{
    // The slot held until now may not outlast the read, so ShowSet follows to take a new one and
    // show what was read.
    data::ReadPointFile(SetNumber, "", true);
    ShowSet();
}

// A set emptied while the dialog was open (another map loaded, a file read into it) is not
// the one shown: nothing is written or cleared, and the dialog closes as Escape would.
void TfmPointProperties::bSave1Click()
{
    if (!Shown()) return reject();
    // WritePointFile gets only the set number, so the name must be in the set before the call.
    Shown()->SetName = platform::FromQString(cPointDesc->text());
    data::WritePointFile(SetNumber, "");
}

void TfmPointProperties::bClear1Click()
{
    if (!Shown()) return reject();
    data::ClearPointSet(SetNumber, true);
    // Shows the emptied set and takes a new slot for it; with the old one, later changes in this
    // dialog would be ignored.
    ShowSet();
    data::StoreMapView().RepaintMap();
    data::StoreOverview().RefreshOverview();
}

// The placeholder shown for an empty set never becomes its name.
void TfmPointProperties::bCloseClick()
{
    const QString text = cPointDesc->text();
    // The comparison uses the translated text because that is what ShowSet put in the box. Leaving
    // by Escape skips this line, so a typed name is dropped, while display changes are already in
    // the set.
    if (Shown()) Shown()->SetName = text == tr(kPointsNotLoaded) ? std::string() : platform::FromQString(text);
    accept();
}

}  // namespace windows
