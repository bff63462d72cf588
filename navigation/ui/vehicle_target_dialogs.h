// "Target Properties" (fmMtProperties): a vehicle's name, whether it is tracked on the map
// and its symbol; "Target Symbol" (fmmtSymbol): a bitmap of the "multitrack" folder.
#pragma once

#include "core/ui/picture_picker.h"
#include "data/held_slot.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace navigation {

class TfmmtSymbol final : public core::TPicturePicker {
    Q_OBJECT
public:
    explicit TfmmtSymbol(QWidget* parent = nullptr);
};

class TfmMtProperties final : public QDialog {
    Q_OBJECT
public:
    explicit TfmMtProperties(QWidget* parent = nullptr);

    // Fills the dialog for the vehicle of the slot (1..75) and shows it modally.
    void ShowVehicle(int slot);
    // Fills without showing.
    void Fill(int slot);
    void bSymbolChangeClick();
    void bSaveClick();

    QLineEdit *cmtId, *cmtName;
    QCheckBox* cmtTrackIt;
    QLabel* cmtSymbol;
    QPushButton *bSymbolChange, *bSave, *bCancel, *bHelp;
    TfmmtSymbol* Picker;
    std::string SymbolFile;

private:
    void ShowSymbol();
    int slot_ = 0;
    data::HeldSlot shown_;  // the vehicle the dialog shows, which Save must still find in its slot
};

}  // namespace navigation
