// "Garmin Symbol Set Creator": picks the symbols of a user symbol set from the Garmin
// symbol table, starting from a receiver model's list or another set, and saves or
// deletes the sets of "GarminSymbolSets.dat".
#pragma once

#include <QDialog>

#include <memory>
#include <vector>

namespace Ui {
class fmGarminSymbolCreate;
}

namespace gps {

class TfmGarminSymbolCreate final : public QDialog {
    Q_OBJECT
public:
    explicit TfmGarminSymbolCreate(QWidget* parent = nullptr);
    ~TfmGarminSymbolCreate() override;

    std::unique_ptr<Ui::fmGarminSymbolCreate> ui;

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

}  // namespace gps
