// "fmImportDRG": imports every georeferenced image of a folder tree.
#pragma once

#include "core/ui/closing_dialog.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace mapmaking {

class FolderEdit;

class TfmImportDRG final : public core::ClosingDialog {
    Q_OBJECT
public:
    explicit TfmImportDRG(QWidget* parent = nullptr);

    FolderEdit* DRGpath = nullptr;
    FolderEdit* MapPath = nullptr;
    QCheckBox* cUseGeotiff = nullptr;
    QPushButton* bImport = nullptr;
    QPushButton* bCancel = nullptr;
    QPushButton* bHelp = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

    void FormClose() override;  // FormClose: the three settings written back

public slots:
    void bImportClick();
};

}  // namespace mapmaking
