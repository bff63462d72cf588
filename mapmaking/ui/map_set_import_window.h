// The window of a map-set import member: source and map folders, the member's
// instructions, Import, Help and Close; the folders live in the member's settings section.
#pragma once

#include "core/ui/closing_dialog.h"

class QPlainTextEdit;
class QPushButton;

namespace mapmaking {
struct MapSetImportMember;
}

namespace mapmaking {

class FolderEdit;

class TfmMapSetImport final : public core::ClosingDialog {
    Q_OBJECT
public:
    explicit TfmMapSetImport(const MapSetImportMember& member, QWidget* parent = nullptr);

    FolderEdit* QVpath = nullptr;  // the source folder (object name by member)
    FolderEdit* MapPath = nullptr;
    QPushButton* bImport = nullptr;
    QPushButton* bHelp = nullptr;
    QPushButton* bClose = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

    void FormClose() override;  // FormClose: both folders go back to the settings

public slots:
    void bImportClick();

private:
    const MapSetImportMember& member_;
};

}  // namespace mapmaking
