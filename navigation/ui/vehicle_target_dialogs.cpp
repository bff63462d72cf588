// The vehicle target dialogs.
#include "navigation/ui/vehicle_target_dialogs.h"

#include "core/ui/help.h"
#include "navigation/vehicle_targets.h"
#include "navigation/vehicle_tracking.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/program_folder.h"
#include "platform/ui/qt_text.h"

#include <QCheckBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

namespace navigation {

TfmmtSymbol::TfmmtSymbol(QWidget* parent) : TPicturePicker(parent, "multitrack", 50, 50, "", 0, 0)
{
    setObjectName("fmmtSymbol");
    setWindowTitle(tr("Target Symbol"));
}

// Connects the buttons to the dialog's own methods, while Cancel goes straight to reject() and so
// drops the edits. Nothing is written to the vehicle store before bSaveClick.
TfmMtProperties::TfmMtProperties(QWidget* parent) : QDialog(parent)
{
    setObjectName("fmMtProperties");
    setWindowTitle(tr("Target Properties"));
    auto* form = new QFormLayout(this);
    cmtId = new QLineEdit(this);
    cmtId->setObjectName("cmtId");
    // The ID identifies the vehicle and is shown only for reading; bSaveClick passes on the name,
    // the tick and the symbol, not this text.
    cmtId->setReadOnly(true);
    cmtId->setMaxLength(35);
    cmtId->setStyleSheet("background-color: yellow;");
    cmtName = new QLineEdit(this);
    cmtName->setObjectName("cmtName");
    cmtName->setMaxLength(35);
    cmtTrackIt = new QCheckBox(tr("Track Vehicle"), this);
    cmtTrackIt->setObjectName("cmtTrackIt");
    cmtSymbol = new QLabel(this);
    cmtSymbol->setObjectName("cmtSymbol");
    cmtSymbol->setFixedSize(50, 50);
    bSymbolChange = new QPushButton(tr("Change"), this);
    bSymbolChange->setToolTip(tr("Change the Symbol for this Vehicle"));
    form->addRow(tr("Vehicle Id"), cmtId);
    form->addRow(tr("Vehicle Name"), cmtName);
    form->addRow(QString(), cmtTrackIt);
    auto* symbol = new QHBoxLayout;
    symbol->addWidget(cmtSymbol);
    symbol->addWidget(bSymbolChange);
    form->addRow(tr("Symbol"), symbol);
    auto* buttons = new QHBoxLayout;
    bSave = new QPushButton(tr("Save"), this);
    bSave->setDefault(true);
    bSave->setToolTip(tr("Save the Changes into Memory"));
    bCancel = new QPushButton(tr("Cancel"), this);
    bCancel->setToolTip(tr("Cancel and Close the Window"));
    bHelp = new QPushButton(tr("Help"), this);
    for (QPushButton* b : {bSave, bCancel, bHelp}) buttons->addWidget(b);
    form->addRow(buttons);
    // A child of the dialog, built once and used again for each click on Change.
    Picker = new TfmmtSymbol(this);
    connect(bSymbolChange, &QPushButton::clicked, this, &TfmMtProperties::bSymbolChangeClick);
    connect(bSave, &QPushButton::clicked, this, &TfmMtProperties::bSaveClick);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bHelp, &QPushButton::clicked, this, [] { core::ShowHelpTopic("h", "multitrack.html", "", false); });
}

// Copies the vehicle of the slot into the controls. When there is no store, or it has nothing for
// the slot, the controls keep their earlier contents and shown_ stays empty, so a later Save ends
// in "Vehicle not found".
void TfmMtProperties::Fill(int slot)
{
    slot_ = slot;
    // Emptied before the early return, so that a failed fill cannot leave the hold of an earlier
    // vehicle behind.
    shown_ = {};
    VehicleTarget vehicle;
    if (!TheVehicleTargets() || !TheVehicleTargets()->Get(slot, vehicle)) return;
    shown_ = data::HeldSlot(VehicleEmptiedGeneration, slot);
    cmtId->setText(platform::ToQString(vehicle.Id));
    cmtName->setText(platform::ToQString(vehicle.Name));
    cmtTrackIt->setChecked(vehicle.TrackIt);
    SymbolFile = VehicleSymbolFile(vehicle);
    ShowSymbol();
}

// exec() runs its own event loop, so vehicles can change or go while the dialog is open. That is
// why bSaveClick looks at the slot again.
void TfmMtProperties::ShowVehicle(int slot)
{
    Fill(slot);
    exec();
}

void TfmMtProperties::ShowSymbol()
{
    // SymbolFile is a stored name and is resolved against the symbol folder on each call. A
    // missing file gives an empty pixmap, which clears the picture of the symbol shown before.
    const QString path = platform::PathToQString(platform::StoredNameInFolder(VehicleSymbolFolder(), SymbolFile));
    cmtSymbol->setPixmap(QFile::exists(path) ? QPixmap(path) : QPixmap());
}

void TfmMtProperties::bSymbolChangeClick()
{
    Picker->Execute();
    // Empty or all blanks means that no picture was chosen, and the present symbol stays.
    if (Picker->Result.find_first_not_of(' ') == std::string::npos) return;
    // Only the dialog's copy changes here; the vehicle gets the new symbol when bSaveClick passes
    // SymbolFile on.
    SymbolFile = platform::PathToFileText(Picker->Result);
    ShowSymbol();
}

void TfmMtProperties::bSaveClick()
{
    // Tracking stopped, or the vehicle deleted, while the dialog was open: nothing is
    // written, also when its slot was given to a vehicle since (the same one reported anew).
    VehicleTarget now;
    // The order matters: "now" is filled by Get, so its ID can be tested only after Get has
    // succeeded.
    if (!shown_.Get() || !TheVehicleTargets() || !TheVehicleTargets()->Get(slot_, now) || now.Id.empty()) {
        platform::ShowMessage(platform::FromQString(tr("Vehicle not found")));
        reject();
        return;
    }
    SaveVehicleTarget(slot_, platform::FromQString(cmtName->text()), cmtTrackIt->isChecked(), SymbolFile);
    accept();
}

}  // namespace navigation
