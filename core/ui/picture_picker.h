// A dialog that picks one bitmap file of a picture folder of the program ("symbols",
// "multitrack"): each picture fitted into a square cell, the list sorted by file name. The
// symbol picker of map features and the vehicle symbol picker are made from it.
#pragma once

#include "core/ui/closing_dialog.h"

#include <string>

class QListWidget;
class QPushButton;

namespace core {

class TPicturePicker : public ClosingDialog {
    Q_OBJECT
public:
    // folder: under the program folder; cell and limit as FitPicture takes them. A place
    // section keeps the window's place in the settings (none when empty).
    TPicturePicker(QWidget* parent, const std::string& folder, int cell, int limit, const std::string& placeSection,
                   int defaultLeft, int defaultTop);

    // Shows the dialog modally; the caller then reads Result.
    void Execute() { exec(); }

    QListWidget* ListView1;
    QPushButton *bSelect, *bCancel;
    std::string Result;  // the chosen file name; empty = none

protected:
    void FormClose() override;  // keeps the place

private:
    void TakeSelected();
    std::string placeSection_;
};

}  // namespace core
