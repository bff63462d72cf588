// TfmPjUser ("User Grid Setup"): the five parameters of the user's own transverse
// Mercator grid, with the standard grids as presets; written to the user grid settings
// when the window closes.
#pragma once

#include "core/ui/closing_dialog.h"

#include <string>

class QComboBox;

namespace geodesy {

class TfmPjUser : public core::ClosingDialog {
public:
    explicit TfmPjUser(QWidget* parent = nullptr);  // FormCreate

    QComboBox* cSelectGrid = nullptr;
    void cSelectGridChange();

protected:
    void FormClose() override;  // FormClose: every close writes the settings
    // Close, Esc and the title bar's close: refused while a box shows a text that is no number.
    void accept() override;
    void reject() override;

private:
    void ShowAngle(const char* stem, const char* kind, double value);
    void SetText(const char* name, const QString& text);
    std::string BoxText(const char* name) const;
    bool ReadyToClose();
};

}  // namespace geodesy
