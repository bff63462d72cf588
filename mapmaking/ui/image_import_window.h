// "fmImportDRG": imports every georeferenced image of a folder tree.
#pragma once

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace mapmaking {

class FolderEdit;

class TfmImportDRG final : public QDialog {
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

    void done(int result) override;  // FormClose: the three settings written back

public slots:
    void bImportClick();
};

}  // namespace mapmaking
