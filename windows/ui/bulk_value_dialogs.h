// The small modal dialogs that ask for one value of a bulk change ("Select Display
// Format", "Enter New Symbol Size" ... and "Select New Symbol"): one design, one input
// control, Change and Cancel, an integer result where -1 means no change.
#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QDoubleSpinBox;
class QPushButton;

namespace windows {

class TfmChangeValue final : public QDialog {
    Q_OBJECT
public:
    // formName: "fmChangeDformat", "fmChangeGDformat", "fmChangeFC", "fmChangeBC",
    // "fmChangePointerD", "fmChangeSS", "fmChangeProximity", "fmChangeFS", "fmChangeFBold"
    // or "fmChangeSymbol".
    explicit TfmChangeValue(const std::string& formName, QWidget* parent = nullptr);

    int Result = -1;
    QPushButton* bChange = nullptr;
    QPushButton* bCancel = nullptr;
    // The input control of this member of the family (one of them is set).
    QComboBox* Combo = nullptr;
    QDoubleSpinBox* Spin = nullptr;
    QLineEdit* cProximity = nullptr;
    QCheckBox* wpBold = nullptr;

private:
    void bChangeClick();
    std::string form_;
};

// The form names of the family, for registration.
const std::vector<std::string>& BulkValueFormNames();

// Creates the dialog, shows it modally and answers its result (-1: nothing to change).
// The test side can replace the showing.
int AskBulkValue(const std::string& formName, QWidget* parent);
using BulkValueRunner = std::function<void(TfmChangeValue&)>;
void SetBulkValueRunner(BulkValueRunner runner);  // empty: exec()

}  // namespace windows
