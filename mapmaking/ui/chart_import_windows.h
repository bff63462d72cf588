// The chart import windows: "fmBSBImport" imports every chart of a folder, and
// "fmBSBoptions" chooses the datum that charts with a zero datum shift are moved into.
#pragma once

#include "core/ui/closing_dialog.h"

class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace mapmaking {

class FolderEdit;

class TfmBSBImport final : public core::ClosingDialog {
    Q_OBJECT
public:
    explicit TfmBSBImport(QWidget* parent = nullptr);

    FolderEdit* DRGpath = nullptr;
    FolderEdit* MapPath = nullptr;
    QPushButton* bImport = nullptr;
    QPushButton* bCancel = nullptr;
    QPushButton* bHelp = nullptr;
    QPushButton* bOptions = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

    void FormClose() override;  // FormClose: the folders go back to the settings

public slots:
    void bImportClick();
    void bOptionsClick();
};

class TfmBSBoptions final : public QDialog {
    Q_OBJECT
public:
    explicit TfmBSBoptions(QWidget* parent = nullptr);
    QComboBox* nDatum = nullptr;
    QPushButton* bClose = nullptr;
    QPushButton* bHelp = nullptr;

public slots:
    void nDatumChange(int index);
};

// Shows the options window modally over parent, in the middle of the screen.
void ShowBsbOptions(QWidget* parent);

}  // namespace mapmaking
