// The range rings window.
#include "mapview/ui/range_rings_window.h"

#include "core/ui/form_place.h"
#include "core/globals.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "core/ui/color_combo.h"
#include "core/ui/help.h"
#include "core/ui/input_pictures.h"
#include "core/ui/number_boxes.h"
#include "core/ui/typing_limit.h"
#include "core/ui/window_roller.h"
#include "platform/dialogs.h"
#include "platform/ui/qt_text.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

namespace mapview {

// Builds the form, fills it from the settings and only then connects the signals, so that filling
// the boxes neither writes settings back nor repaints the map. The controls are children of the
// window and are freed with it. The window never redraws the rings itself: it changes the shared
// settings and calls the repaint hook.
TfmRangeRings::TfmRangeRings(std::function<void()> repaint, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), repaint_("TfmRangeRings.repaint_", std::move(repaint))
{
    setObjectName("fmRangeRings");
    setWindowTitle(tr("Range Rings Setup"));
    auto* form = new QFormLayout(this);
    cRingsOn = new QCheckBox(tr("Rings On"), this);
    cRingsOn->setObjectName("cRingsOn");
    form->addRow(cRingsOn);
    cNumRings = new QSpinBox(this);
    cNumRings->setObjectName("cNumRings");
    // The spin box pulls a stored value into its range for display: a count of 0 shows as 1. The
    // stored count itself stays 0 until a change here or the close writes the box's value over it.
    cNumRings->setRange(1, 999);
    form->addRow(tr("Number of Rings"), cNumRings);
    cRingColor = new core::TFnpComboColor(this);
    cRingColor->setObjectName("cRingColor");
    core::FillColorCombo(*cRingColor, false);
    form->addRow(tr("Ring Color"), cRingColor);
    cRingWidth = new QSpinBox(this);
    cRingWidth->setObjectName("cRingWidth");
    cRingWidth->setRange(1, 10);
    form->addRow(tr("Line Width"), cRingWidth);
    cRingRadius = new QLineEdit(this);
    cRingRadius->setObjectName("cRingRadius");
    cRingRadius->setMaxLength(10);
    core::MarkDecimalBox(*cRingRadius);
    form->addRow(tr("Ring Radius"), cRingRadius);
    cRadiusUnit = new QComboBox(this);
    cRadiusUnit->setObjectName("cRadiusUnit");
    // A unit is saved, restored and turned into its factor by its shown text, not by its place in
    // the list. Reordering the entries is harmless; rewording one breaks the match with a saved
    // setting.
    for (const char* unit : {"Meters", "Kilometers", "Feet", "Yards", "Miles", "Nautical Miles"})
        cRadiusUnit->addItem(platform::ToQString(core::ResourceString(unit)));
    form->addRow(tr("Radius Units"), cRadiusUnit);
    auto* buttons = new QHBoxLayout;
    auto* close = new QPushButton(tr("Close"), this);
    close->setObjectName("bCancel");
    auto* help = new QPushButton(tr("Help"), this);
    help->setObjectName("bHelp");
    buttons->addWidget(close);
    buttons->addWidget(help);
    form->addRow(buttons);
    core::AddCornerRoller(*this, *form);

    const core::TRangeRings& rings = core::TheSettings().RangeRings;
    cRingsOn->setChecked(rings.On);
    cNumRings->setValue(rings.Count);
    cRingColor->SetSelectedColor(rings.Color);
    cRingWidth->setValue(rings.Width);
    // RangeRings holds the radius in metres only, so the number and unit the user typed are read
    // back from the stored settings instead of being worked out from the metres.
    core::SetWholeText(*cRingRadius, platform::ToQString(core::ReadSetting(core::keys::RingRadius)));
    cRadiusUnit->setCurrentText(platform::ToQString(core::ReadSetting(core::keys::RingRadiusUnit)));

    connect(cRingsOn, &QCheckBox::toggled, this, [this] { Changed(); });
    connect(cNumRings, &QSpinBox::valueChanged, this, [this] { Changed(); });
    connect(cRingColor, &QComboBox::currentIndexChanged, this, [this] { Changed(); });
    connect(cRingWidth, &QSpinBox::valueChanged, this, [this] { Changed(); });
    connect(cRingRadius, &QLineEdit::textChanged, this, [this] { RadiusChanged(); });
    connect(cRadiusUnit, &QComboBox::currentTextChanged, this, [this] { RadiusChanged(); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(help, &QPushButton::clicked, this, [] { core::ShowHelpTopic("h", "range_rings.html", "", false); });
    // Changed and RadiusChanged return at once while this is true, so it must be cleared after the
    // boxes are filled, or no edit would take effect.
    creating_ = false;
    core::RestoreFormPlace(*this, "Range Rings", 100, 100);
}

// Copies all four values whichever control changed, so each box must already agree with the
// settings before one of them signals. The radius has its own handler because its text may not be
// a number.
void TfmRangeRings::Changed()
{
    if (creating_) return;
    core::TRangeRings& rings = core::TheSettings().RangeRings;
    rings.On = cRingsOn->isChecked();
    rings.Count = cNumRings->value();
    rings.Color = cRingColor->GetSelectedColor();
    rings.Width = cRingWidth->value();
    repaint_();
}

// A radius without a number yet (a lone sign or point, an emptied box) leaves the rings as
// they are until one is typed.
void TfmRangeRings::RadiusChanged()
{
    if (creating_) return;
    double radius = 0;
    if (!core::TryTextToNumber(core::TypedNumberString(cRingRadius->text()), radius)) return;
    // A new unit rereads the same number instead of converting it: 2 with Kilometers gives 2000
    // metres, and switching to Meters then gives 2.
    core::TheSettings().RangeRings.RadiusMetres =
        radius * core::RadiusUnitFactor(platform::FromQString(cRadiusUnit->currentText()));
    repaint_();
}

void TfmRangeRings::ShowRingsOn()
{
    // Without the blocker the toggle would run Changed, which would store all the boxes and
    // repaint a second time. Signals resume when the function returns.
    const QSignalBlocker quiet(cRingsOn);  // the value is stored and the map repainted already
    cRingsOn->setChecked(core::TheSettings().RangeRings.On);
}

// The settings in memory already follow the controls; this writes the values to the settings store
// for the next start. The controls must still exist here, as the window is registered to be freed
// at close.
void TfmRangeRings::closeEvent(QCloseEvent* event)
{
    core::SaveFormPlace(*this, "Range Rings");
    core::WriteSetting(core::keys::RingsOn, cRingsOn->isChecked());
    core::WriteSetting(core::keys::NumberRings, cNumRings->value());
    core::WriteSetting(core::keys::RingColor, cRingColor->GetSelectedColor());
    core::WriteSetting(core::keys::RingWidth, cRingWidth->value());
    // A radius that is no number is not kept (the next start would read 0), and the user
    // hears that the rings keep the last number typed.
    const std::string radiusText = core::TypedNumberString(cRingRadius->text());
    double radius = 0;
    // The radius is stored as typed, in the chosen unit and not in metres. A blank box keeps the
    // stored radius without a message; other text that is no number brings the message, and the
    // window closes all the same.
    if (core::TryTextToNumber(radiusText, radius))
        core::WriteSetting(core::keys::RingRadius, radiusText);
    else if (!core::IsBlank(radiusText))
        platform::ShowMessage(core::NotANumberMessage("Ring Radius", radiusText));
    core::WriteSetting(core::keys::RingRadiusUnit, platform::FromQString(cRadiusUnit->currentText()));
    QWidget::closeEvent(event);
}

}  // namespace mapview
