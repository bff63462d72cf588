// The Select Datum window.
#include "geodesy/ui/datum_dialog.h"

#include <QLabel>
#include <QPushButton>

#include <memory>

#include "core/globals.h"
#include "core/ui/form_registry.h"
#include "core/ui/labelled_controls.h"
#include "geodesy/datums.h"
#include "platform/ui/qt_text.h"

namespace geodesy {

namespace {
// Asks the user for the datum of a file's positions and hands back the text of the box.
// AskFileDatum fills the window's public fields and runs it; showEvent copies them into the
// controls, FormClose puts the box's text back into SelectedDatum, and Continue marks the answer
// by setting DialogResult to 0.
QString Tr(const char* text) { return platform::ToQString(core::ResourceString(text)); }
}  // namespace

TfmDatumDialog::TfmDatumDialog(QWidget* parent) : core::ClosingDialog(parent)
{
    setObjectName("fmDatumDialog");
    setWindowTitle(Tr("Select Datum"));
    resize(330, 150);
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(10, 10, 310, 20);
    cDatum = new core::TDpnComboBox(this);
    cDatum->setObjectName("cDatum");
    cDatum->setEditable(true);
    cDatum->setMaxVisibleItems(12);
    cDatum->setGeometry(10, 60, 220, 22);
    cDatum->SetLabelAlignment(1);
    cDatum->SetLabelCaption(Tr("Select Datum"));
    // The upper bound is inclusive, so the table holds DatumCount + 1 entries, and entry 0 is
    // listed too.
    for (int i = 0; i <= DatumCount; ++i) cDatum->addItem(platform::ToQString(DatumTable[i].Name));
    auto* bCancel = new QPushButton(Tr("Cancel"), this);
    bCancel->setObjectName("bCalibrateCancel");
    bCancel->setToolTip(Tr("Cancel Calibration"));
    bCancel->setGeometry(10, 110, 90, 28);
    auto* bContinue = new QPushButton(Tr("Continue"), this);
    bContinue->setObjectName("bContinue");
    bContinue->setGeometry(120, 110, 90, 28);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bContinue, &QPushButton::clicked, this, [this] { bContinueClick(); });
}

void TfmDatumDialog::showEvent(QShowEvent* event)
{
    // The fields are read when the window is shown, so they must be set before exec.
    cDatum->setEditText(platform::ToQString(SelectedDatum));
    Label1->setText(Tr("Datum from the File : ") + platform::ToQString(FileDatumText));
    QDialog::showEvent(event);
}

void TfmDatumDialog::bContinueClick()
{
    // Cancel leaves the initial -1, which is how the caller tells the two apart.
    DialogResult = 0;
    accept();
}

// The box is editable, so this may be a name that is not in the datum table.
void TfmDatumDialog::FormClose() { SelectedDatum = platform::FromQString(cDatum->currentText()); }

bool AskFileDatum(const std::string& caption, const std::string& fileDatumText, std::string& datum)
{
    // The pointer owns the window, which is destroyed on return.
    const std::unique_ptr<TfmDatumDialog> dialog(core::GetForm<TfmDatumDialog>("fmDatumDialog"));
    // Without a window datum stays as it was and the answer counts as cancelled.
    if (!dialog) return false;
    dialog->FileDatumText = fileDatumText;
    dialog->SelectedDatum = datum;
    dialog->setWindowTitle(platform::ToQString(core::ResourceString(caption)));
    dialog->exec();
    // Assigned whichever button was used, so the caller must look at the result before relying on
    // datum.
    datum = dialog->SelectedDatum;
    return dialog->DialogResult == 0;
}

}  // namespace geodesy
