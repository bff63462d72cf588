// "Select Symbol" (fmSelectSymbol): picks one bitmap file of a picture folder of the
// program ("symbols"), each shown fitted into a small cell, the list sorted by file name.
#pragma once

#include <QDialog>

#include <string>

class QListWidget;
class QPushButton;

namespace objectlists::ui {

class TfmSelectSymbol final : public QDialog {
    Q_OBJECT
public:
    // folder: under the program folder; cell and limit as FitPicture takes them.
    explicit TfmSelectSymbol(QWidget* parent = nullptr, const std::string& folder = "symbols", int cell = 17,
                             int limit = 18);

    // Shows the dialog modally; the caller then reads Result.
    void Execute() { exec(); }

    QListWidget* ListView1;
    QPushButton *bSelect, *bCancel;
    std::string Result;  // the chosen file name; empty = none

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void TakeSelected();
};

}  // namespace objectlists::ui
