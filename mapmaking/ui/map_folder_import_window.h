// "fmImportKivMaps": copies a tree of map data files into a folder on the disk with the
// image line of each repaired.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace mapmaking {

class FolderEdit;

class TfmImportKivMaps final : public QDialog {
    Q_OBJECT
public:
    explicit TfmImportKivMaps(QWidget* parent = nullptr);

    FolderEdit* SrcMapPath = nullptr;
    FolderEdit* DestMapPath = nullptr;
    QPushButton* bImport = nullptr;
    QPushButton* bClose = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

public slots:
    void bImportClick();
};

}  // namespace mapmaking
