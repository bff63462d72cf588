// The configuration window "fmConfig" ("Configuration"): ten pages of settings bound both
// ways to the configuration engine's boxes. Opening reads the settings file afresh; Save
// writes it and reads it back; Cancel writes nothing. Closing frees the window.
#pragma once

#include "app/configuration.h"
#include "platform/drive_letters.h"

#include <QDialog>

#include <memory>

namespace Ui {
class fmConfig;
}

namespace platform {
class ProfileDocument;
}

namespace app {

class TfmMainForm;

// The hooks through which reading the settings reaches the main window.
ConfigHooks ProgramConfigHooks(TfmMainForm* main);

// The entries of the drive list for the volumes: each volume's letter from the settings
// file's drive table (a new volume the letter it would get), its name and mount point,
// and its picture after "***".
std::vector<ConfigBoxes::DriveEntry> DriveListEntries(const std::vector<platform::MountedVolume>& volumes);
// Records the letters of new volumes in the settings file's drive table (Save does);
// throws platform::ProfileWriteError when the file cannot be written.
void RecordDriveLetters(const std::vector<platform::MountedVolume>& volumes);

class TfmConfig : public QDialog {
    Q_OBJECT
public:
    explicit TfmConfig(QWidget* parent = nullptr);  // FormCreate: fills the lists, reads the settings
    ~TfmConfig() override;

    Configuration config;
    std::unique_ptr<Ui::fmConfig> ui;

    // Puts the engine's boxes into the controls (lists, texts, checks, enabled states).
    void ShowBoxes();
    // Takes the controls' values into the engine's boxes.
    void CollectBoxes();

    void bSaveClick();
    void bCancelClick() { reject(); }
    void bHelpClick();
    void bSavePositionClick();

private:
    void FormCreate();
    void FillDriveList();
    void ShowPointerPictures();
    // Runs a handler of the engine on the boxes as the user left them, then shows them.
    void Handle(void (Configuration::*handler)());
    void OpenFormOrSayNotAvailable(const char* form, const char* caption);
    bool showing_ = false;
    std::vector<platform::MountedVolume> volumes_;
};

}  // namespace app
