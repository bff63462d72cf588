// "fmMapImage", Change Map Image Location: points the loaded map, or every map file of a
// folder, at the image's new folder or drive.
#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace platform {
class PathLabel;
}

namespace mapmaking {

class FolderEdit;
struct MapFilesChanged;

class TfmMapImage final : public QDialog {
    Q_OBJECT
public:
    explicit TfmMapImage(QWidget* parent = nullptr);

    platform::PathLabel* CurrentImage = nullptr;
    QLineEdit* cThisMap = nullptr;
    QPushButton* bSaveMap = nullptr;
    FolderEdit* cImagepath = nullptr;
    FolderEdit* cFromHere = nullptr;
    QPushButton* bChange = nullptr;
    QComboBox* cDrive = nullptr;
    FolderEdit* cFromHereDrive = nullptr;
    QPushButton* bChangeDrive = nullptr;
    QPushButton* bClose = nullptr;
    QPushButton* bHelp = nullptr;

public slots:
    void cThisMapChange();
    void bSaveMapClick();
    void bChangeClick();
    void bChangeDriveClick();

private:
    // The count; an error box naming the maps that could not be changed, if any.
    void ShowChangedCount(const MapFilesChanged& run);
};

}  // namespace mapmaking
