// The function key assignments window "fmFKeys": one drop-down list of the command
// captions for each of F2 to F12, saved to [Function Keys] and FunctionKeyCommands.
#pragma once

#include <QDialog>

#include <array>

class QComboBox;

namespace app {

class TfmFKeys : public QDialog {
public:
    explicit TfmFKeys(QWidget* parent = nullptr);
    std::array<QComboBox*, 13> cFK{};  // 2..12 used

    void FormCreate();
    void bSaveClick();
    void bCancelClick() { reject(); }
};

}  // namespace app
