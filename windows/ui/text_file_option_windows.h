// The option windows of the text file commands: "fmExportWp" and "fmExportTrack" choose
// the file's datum and record format (kept in the settings), "fmImportWp" the datum and
// whether an import appends or replaces. They hand their choices to the commands through
// the text file state and do no file work themselves.
#pragma once

#include "core/ui/closing_dialog.h"

#include <memory>

class QComboBox;
class QPushButton;

namespace Ui {
class fmExportWp;
class fmExportTrack;
class fmImportWp;
}  // namespace Ui

namespace windows {

// What both export windows share; each owns its form and binds its controls here.
class TextExportWindow : public core::ClosingDialog {
    Q_OBJECT
public:
    QComboBox* ImportDatumCombo = nullptr;
    QComboBox* cbFormat = nullptr;
    QPushButton* bOK = nullptr;
    QPushButton* bCancel = nullptr;

    void ImportDatumComboChange();
    void cbFormatChange();
    void bOKClick();
    void bCancelClick();

protected:
    TextExportWindow(QWidget* parent, const char* settingsSection);
    // FormCreate: fills the datum box, reads the last format.
    void Bind(QComboBox* datum, QComboBox* format, QPushButton* ok, QPushButton* cancel);
    void FormClose() override;  // FormClose: keeps the format box's text

private:
    // The format kept in the settings, or the second entry when none is kept.
    void ShowStoredFormat();

    const char* section_;
};

class TfmExportWp final : public TextExportWindow {
    Q_OBJECT
public:
    explicit TfmExportWp(QWidget* parent = nullptr);
    ~TfmExportWp() override;
    std::unique_ptr<Ui::fmExportWp> ui;
};

class TfmExportTrack final : public TextExportWindow {
    Q_OBJECT
public:
    explicit TfmExportTrack(QWidget* parent = nullptr);
    ~TfmExportTrack() override;
    std::unique_ptr<Ui::fmExportTrack> ui;
};

class TfmImportWp final : public QDialog {
    Q_OBJECT
public:
    explicit TfmImportWp(QWidget* parent = nullptr);
    ~TfmImportWp() override;
    std::unique_ptr<Ui::fmImportWp> ui;

    void ImportDatumComboChange();
    void rgAppendReplaceClick();
    void bOKClick();
    void bCancelClick();
    // The reduced form of the track import, shown modally.
    int ShowAsTrackImport();
};

// Lets the text file commands show these windows (modal, freed on closing).
void InstallTextFileWindows();

}  // namespace windows
