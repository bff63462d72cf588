// The image folder import window.
#include "mapmaking/ui/image_import_window.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "data/data_file_fields.h"
#include "mapmaking/image_import.h"
#include "mapmaking/ui/folder_edit.h"
#include "platform/dialogs.h"

namespace mapmaking {

namespace {
// Collects an image folder, a map folder and a GeoTIFF choice, and hands them to ImportImageFolder
// for the actual work. The constructor fills the fields from the settings and FormClose writes
// them back, so the keys used in the two places must stay the same. The folders are kept under
// this section, while the GeoTIFF choice has a setting of its own.
constexpr const char* Section = "DRG Import";
}  // namespace

TfmImportDRG::TfmImportDRG(QWidget* parent) : core::ClosingDialog(parent)
{
    setObjectName("fmImportDRG");
    setWindowTitle(tr("Import DRG Maps on CDROM or Hard Disk"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    DRGpath = new FolderEdit(tr("Image File Path"), this);
    MapPath = new FolderEdit(tr("Map File Path"), this);
    DRGpath->setObjectName("DRGpath");
    MapPath->setObjectName("MapPath");
    form->addRow(tr("Image File Path"), DRGpath);
    form->addRow(tr("Map File Path"), MapPath);
    layout->addLayout(form);
    cUseGeotiff = new QCheckBox(tr("Use Geotiff if available"), this);
    layout->addWidget(cUseGeotiff);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setPlainText(tr("Use the Image File Path Combo box above to select the Drive and \n"
                           "Directory where the image files of the maps reside - this may be a \n"
                           "CD or Hard Disk.\n\n"
                           "Example - For USGS DRG CD's the image files are in TIF format and \n"
                           "they are usually stored in the DATA directory (folder).\n\n"
                           "Use the Map File Path to specify where the imported maps are to be \n"
                           "placed - note : new directories (folders) can be created.\n\n"
                           "After selecting the Paths press the Import button to proceed."));
    layout->addWidget(Memo1);
    auto* buttons = new QHBoxLayout;
    bImport = new QPushButton(tr("Import"), this);
    bCancel = new QPushButton(tr("Cancel"), this);
    bHelp = new QPushButton(tr("Help"), this);
    for (QPushButton* b : {bImport, bCancel, bHelp}) buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(bImport, &QPushButton::clicked, this, &TfmImportDRG::bImportClick);
    // Cancel goes straight to reject, so it works with an empty image folder too.
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bHelp, &QPushButton::clicked, this, [] { ShowImportHelp("drgmaps.html", "#import_cd"); });

    const core::ProgramFiles& files = core::TheProgramFiles();
    // With nothing stored, the map folder starts from the program's map file folder. The image
    // folder starts empty, which bImportClick then refuses.
    MapPath->SetText(
        core::FolderBoxFolder(core::ReadIniString(Section, "Map Path", files.MapFileFolder), {files.MapFilePath}));
    DRGpath->SetText(core::FolderBoxFolder(core::ReadIniString(Section, "DRG Path", "")));
    cUseGeotiff->setChecked(UseGeoTiffSetting());
}

void TfmImportDRG::bImportClick()
{
    // Only the image folder is checked. The early return leaves the window open, so the user can
    // pick a folder and press Import again.
    if (core::IsBlank(DRGpath->Text())) {
        platform::MessageDlg(core::ResourceString("TIF File Directory has not been selected"),
                             platform::MsgDlgType::Error, platform::mbOK);
        return;
    }
    // The values are taken from the fields themselves, so the import does not depend on FormClose
    // having saved them.
    ImportImageFolder(DRGpath->Text(), MapPath->Text(), cUseGeotiff->isChecked());
    accept();
}

// Saves the fields without looking at the dialog's result, so the folders are kept whether or not
// an import was run.
void TfmImportDRG::FormClose()
{
    // Goes first, so that the settings are written with the program folder as the current one.
    data::MakeProgramFolderCurrent();
    core::WriteIniString(Section, "Map Path", MapPath->Text());
    core::WriteIniString(Section, "DRG Path", DRGpath->Text());
    core::WriteSetting(core::keys::UseGeotiff, cUseGeotiff->isChecked());
}

}  // namespace mapmaking
