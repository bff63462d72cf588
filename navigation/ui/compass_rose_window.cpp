// The compass rose settings window.
#include "navigation/ui/compass_rose_window.h"

#include "core/globals.h"
#include "core/ui/color_combo.h"
#include "core/ui/shown_items.h"
#include "platform/ui/qt_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

namespace navigation {

namespace {
// Edits the map session's compass rose in a form. The constructor fills the widgets from the
// session and FormClose copies them back, so this code changes nothing in the session while the
// window is open. Number builds the spin boxes for size, widths and cross length with one common
// range, 0 to 30000. The Close button merely accepts the dialog and stores nothing itself.
QSpinBox* Number(QFormLayout* form, const char* name, const QString& caption, int value, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    // Must come before setValue: a QSpinBox clamps to the range it has at that moment, by default
    // 0 to 99, so a size of 200 would become 99.
    box->setRange(0, 30000);
    box->setValue(value);
    form->addRow(caption, box);
    return box;
}
}  // namespace

TfmCompassRose::TfmCompassRose(QWidget* parent) : core::ClosingDialog(parent)
{
    setObjectName("fmCompassRose");
    setWindowTitle(tr("Compass Rose Configuration"));
    const core::TCompassRose& rose = core::TheMapSession().CompassRose;
    auto* form = new QFormLayout(this);
    cbmmShowCompass = new QCheckBox(tr("Show Compass Rose"), this);
    cbmmShowCompass->setObjectName("cbmmShowCompass");
    cbmmShowCompass->setChecked(rose.Shown);
    form->addRow(cbmmShowCompass);
    // A size of 0 is allowed and makes DrawCompassRose return without drawing.
    SpinmmCompassSize = Number(form, "SpinmmCompassSize", tr("Compass Size"), rose.Size, this);
    cbmmCompassTrMg = new QComboBox(this);
    cbmmCompassTrMg->setObjectName("cbmmCompassTrMg");
    // Free text is accepted beside the three choices; CompassRoseTurn then searches it for the
    // words it knows.
    cbmmCompassTrMg->setEditable(true);
    for (const char* d : {"True North", "Magnetic North", "Course"})
        cbmmCompassTrMg->addItem(platform::ToQString(core::ResourceString(d)));
    core::SelectShownItem(*cbmmCompassTrMg, rose.Direction);
    form->addRow(tr("Direction"), cbmmCompassTrMg);
    ccmmCompassCircleColor = new core::TFnpComboColor(this);
    ccmmCompassCircleColor->setObjectName("ccmmCompassCircleColor");
    core::FillColorCombo(*ccmmCompassCircleColor, false);
    ccmmCompassCircleColor->SetSelectedColor(rose.CircleColor);
    form->addRow(tr("Circle Color"), ccmmCompassCircleColor);
    ccmmCompassLineColor = new core::TFnpComboColor(this);
    ccmmCompassLineColor->setObjectName("ccmmCompassLineColor");
    core::FillColorCombo(*ccmmCompassLineColor, false);
    ccmmCompassLineColor->SetSelectedColor(rose.LineColor);
    form->addRow(tr("Line Color"), ccmmCompassLineColor);
    SpinmmCompassCircleWidth =
        Number(form, "SpinmmCompassCircleWidth", tr("Circle Line Width"), rose.CircleWidth, this);
    SpinmmCompassLineWidth = Number(form, "SpinmmCompassLineWidth", tr("Line Width"), rose.LineWidth, this);
    SpinmmCompassCrossLength = Number(form, "SpinmmCompassCrossLength", tr("Cross Length"), rose.CrossLength, this);
    auto* close = new QPushButton(tr("Close"), this);
    close->setObjectName("bClose");
    form->addRow(close);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void TfmCompassRose::FormClose()
{
    // Closing in any way takes the values.
    core::TCompassRose& rose = core::TheMapSession().CompassRose;
    rose.Shown = cbmmShowCompass->isChecked();
    rose.Size = SpinmmCompassSize->value();
    // The direction is stored as the shown text, not as a list index. It is cut to 20 chars, so a
    // word typed beyond that is not seen by CompassRoseTurn; "Magnetic North" takes 14. A shorter
    // or empty text passes unchanged.
    rose.Direction = platform::FromQString(cbmmCompassTrMg->currentText()).substr(0, 20);
    rose.CircleColor = ccmmCompassCircleColor->GetSelectedColor();
    rose.LineColor = ccmmCompassLineColor->GetSelectedColor();
    rose.CircleWidth = SpinmmCompassCircleWidth->value();
    rose.LineWidth = SpinmmCompassLineWidth->value();
    rose.CrossLength = SpinmmCompassCrossLength->value();
}

}  // namespace navigation
