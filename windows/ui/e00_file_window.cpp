/*
 * Imports one or more E00 files chosen in a file dialog as tracks, points or both. bOpenClick
 * gathers the boxes into one batch and hands it over with the chosen files. The boxes and the
 * window's place are restored in the constructor and saved on closing, under one settings section;
 * the folder is stored after each import instead.
 */
#include "windows/ui/e00_file_window.h"

#include "core/ui/form_place.h"
#include "core/file_dialog_module.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "data/e00_import.h"
#include "platform/dialogs.h"
#include "ui_fmE00File.h"
#include "windows/ui/named_colours.h"
#include "windows/ui/window_place.h"

#include <QCloseEvent>

namespace windows {

namespace {
constexpr const char* kE00FileSection = "E00 File Import Track";
}

TfmE00File::TfmE00File(QWidget* parent) : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::fmE00File>())
{
    ui->setupUi(this);
    // The boxes are listed in the same order as in closeEvent, so that each gets its own value
    // back.
    RestoreTrackImportBoxes({ui->cTrackNo, ui->cTrackWidth, ui->cTrackColor}, kE00FileSection);
    core::RestoreFormPlace(*this, kE00FileSection, 100, 100);
    connect(ui->bOpen, &QPushButton::clicked, this, &TfmE00File::bOpenClick);
    connect(ui->bClose, &QPushButton::clicked, this, &TfmE00File::bCloseClick);
    connect(ui->bHelp, &QPushButton::clicked, this, &TfmE00File::bHelpClick);
}

TfmE00File::~TfmE00File() = default;

void TfmE00File::bOpenClick()
{
    platform::FileDialog open;
    open.Title = platform::FromQString(tr("Import E00 File"));
    open.Filter = "E00 File (*.e00)|*.e00";
    // Added with |= so that the dialog's other options stay set.
    open.Options |= platform::ofAllowMultiSelect;
    open.SetInitialDir(core::UserFilesFolder({core::ReadIniString(kE00FileSection, "Path", "")}));
    if (!open.Execute()) return;
    data::E00Batch batch;
    batch.FirstSlot = ui->cTrackNo->value();
    batch.TrackWidth = ui->cTrackWidth->value();
    batch.TrackColor = ChosenNamedColour(ui->cTrackColor);
    // Each choice switches off the other kind: with cTypePoints checked tracks are skipped, and
    // with neither box checked both kinds are read.
    batch.ReadTracks = !ui->cTypePoints->isChecked();
    batch.ReadPoints = !ui->cTypeTracks->isChecked();
    data::ImportE00Files(open.ChosenFiles, batch);
    // back() needs a non-empty list. The last file's folder is where the next dialog starts.
    if (!open.ChosenFiles.empty())
        core::RememberSetting(kE00FileSection, "Path", core::ExtractFileDir(open.ChosenFiles.back()));
}

void TfmE00File::bCloseClick() { close(); }

void TfmE00File::bHelpClick() { ShowHelpPage("e00_file_import.html"); }

void TfmE00File::closeEvent(QCloseEvent* event)
{
    core::SaveFormPlace(*this, kE00FileSection);
    SaveTrackImportBoxes({ui->cTrackNo, ui->cTrackWidth, ui->cTrackColor}, kE00FileSection);
    QWidget::closeEvent(event);
}

}  // namespace windows
