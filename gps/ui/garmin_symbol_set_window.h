// "Garmin Symbol Set Creator": picks the symbols of a user symbol set from the Garmin
// symbol table, starting from a receiver model's list or another set, and saves or
// deletes the sets of "GarminSymbolSets.dat".
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace gps::ui {

class TfmGarminSymbolCreate final : public QDialog {
    Q_OBJECT
public:
    explicit TfmGarminSymbolCreate(QWidget* parent = nullptr);

    QComboBox* cGpsSymbolSet = nullptr;
    QListWidget* ListBox1 = nullptr;
    QLineEdit* cNewName = nullptr;
    QPushButton *bAddNew = nullptr, *bCopyFrom = nullptr, *bSaveSet = nullptr, *bDelete = nullptr,
                *bClose = nullptr, *bHelp = nullptr;

    void FormCreate();
    void cGpsSymbolSetChange();
    void bAddNewClick();
    void bCopyFromClick();
    void bSaveSetClick();
    void bDeleteClick();
    void bHelpClick();

private:
    void Fill();
    void TickCodes(const std::vector<int>& codes);
    std::vector<int> TickedCodes() const;
};

}  // namespace gps::ui
