/*
 * Asks for one shapefile and hands it, with the track number, width and colour read from the boxes
 * at that moment, to the track import. The constructor restores the boxes and the window place and
 * installs the field question in its track form; closeEvent stores the boxes and the place again.
 * The folder of the last file lives in the same settings section and is written once the import
 * returns.
 */
#include "windows/ui/shp_file_window.h"

#include "core/ui/form_place.h"
#include "core/file_dialog_module.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "data/data_file_fields.h"
#include "data/object_stores.h"
#include "data/shapefile_tracks.h"
#include "platform/dialogs.h"
#include "ui_fmShpFile.h"
#include "windows/ui/named_colours.h"
#include "windows/ui/shp_file_wp_window.h"
#include "windows/ui/window_place.h"

#include <QCloseEvent>

namespace windows {

namespace {
constexpr const char* kShpFileSection = "Shape File Import Track";
}

TfmShpFile::TfmShpFile(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), ui(std::make_unique<Ui::fmShpFile>())
{
    ui->setupUi(this);
    RestoreTrackImportBoxes({ui->cTrackNo, ui->cTrackWidth, ui->cTrackColor}, kShpFileSection);
    core::RestoreFormPlace(*this, kShpFileSection, 100, 100);
    InstallShapeFieldsChooser(true);
    connect(ui->bOpen, &QPushButton::clicked, this, &TfmShpFile::bOpenClick);
    connect(ui->bClose, &QPushButton::clicked, this, &TfmShpFile::bCloseClick);
    connect(ui->bHelp, &QPushButton::clicked, this, &TfmShpFile::bHelpClick);
}

TfmShpFile::~TfmShpFile() = default;

void TfmShpFile::bOpenClick()
{
    platform::FileDialog open;
    open.Title = platform::FromQString(tr("Import Shape File"));
    open.Filter = "Shape File (*.shp)|*.shp";
    open.SetInitialDir(core::UserFilesFolder({core::ReadIniString(kShpFileSection, "Path", "")}));
    if (open.Execute() && !open.ChosenFiles.empty()) {
        // Pending events get their turn here, because the import then holds this thread until it
        // returns.
        data::StoreStatus().ProcessMessages();
        data::ShapeTrackChoice choice;
        choice.TrackNo = ui->cTrackNo->value();
        choice.TrackWidth = ui->cTrackWidth->value();
        choice.TrackColor = ChosenNamedColour(ui->cTrackColor);
        const std::string& path = open.ChosenFiles.front();
        data::ImportShapeFile(path, choice);
        core::RememberSetting(kShpFileSection, "Path", core::ExtractFileDir(path));
    }
    // Reached after a cancelled dialog too, so the current folder does not depend on how the
    // dialog ended.
    data::MakeProgramFolderCurrent();
}

void TfmShpFile::bCloseClick() { close(); }

void TfmShpFile::bHelpClick() { ShowHelpPage("importing_esri_shape_files.html"); }

void TfmShpFile::closeEvent(QCloseEvent* event)
{
    core::SaveFormPlace(*this, kShpFileSection);
    SaveTrackImportBoxes({ui->cTrackNo, ui->cTrackWidth, ui->cTrackColor}, kShpFileSection);
    QWidget::closeEvent(event);
}

}  // namespace windows
