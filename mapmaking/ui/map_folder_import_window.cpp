// The map folder import window.
#include "mapmaking/ui/map_folder_import_window.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "data/object_stores.h"
#include "mapmaking/map_folder_import.h"
#include "mapmaking/ui/folder_edit.h"

namespace mapmaking {

// Builds the form, the instructions and the two buttons, then fills in both folders. The window
// keeps no result: the import button hands the two folder texts to ImportKivMaps and leaves the
// window open, so another folder can be imported before Close.
TfmImportKivMaps::TfmImportKivMaps(QWidget* parent) : QDialog(parent)
{
    setObjectName("fmImportKivMaps");
    setWindowTitle(tr("Import Trovimapper Map Files (*.map)"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    SrcMapPath = new FolderEdit(tr("Source Map File Path"), this);
    SrcMapPath->setObjectName("SrcMapPath");
    DestMapPath = new FolderEdit(tr("Destination Map File Path"), this);
    DestMapPath->setObjectName("DestMapPath");
    form->addRow(tr("Source Map File Path"), SrcMapPath);
    form->addRow(tr("Destination Map File Path"), DestMapPath);
    layout->addLayout(form);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setPlainText(
        tr("Use the Source Map File Path Combo box above to select the Drive and \n"
           "Directory where the Trovimapper .map files reside - this is usually a CD.\n\n"
           "Use the Destination Map File Path to specify where the imported maps are \n"
           "to be placed - note : new directories can be created.\n\n"
           "After selecting the Directories press the Import button to proceed, all \n"
           "directories on the CD are processed.\n\n"
           "The .map files are copied, they are changed from read only and the path\n"
           "to the image file is updated to point to the path where the image file is found."));
    layout->addWidget(Memo1);
    auto* buttons = new QHBoxLayout;
    bImport = new QPushButton(tr("Import"), this);
    bClose = new QPushButton(tr("Close"), this);
    buttons->addWidget(bImport);
    buttons->addWidget(bClose);
    layout->addLayout(buttons);
    connect(bImport, &QPushButton::clicked, this, &TfmImportKivMaps::bImportClick);
    connect(bClose, &QPushButton::clicked, this, &QDialog::reject);

    SrcMapPath->SetText("/");  // the root of the file system stands for the first drive
    const core::ProgramFiles& files = core::TheProgramFiles();
    // Worked out once, when the window is made; a map folder that changes later does not show in a
    // window that is already open.
    DestMapPath->SetText(core::FolderBoxFolder(files.MapFileFolder, {files.MapFilePath}));
}

// Passes the folders on exactly as they stand in the boxes, with no check for blank ones here. The
// copying runs inside this call, so the window does not react until it is finished.
void TfmImportKivMaps::bImportClick()
{
    // The busy cursor is switched on and off by hand, not by a scoped object, so an early return
    // added between the two calls would also have to switch it off.
    data::StoreStatus().SetBusyCursor(true);
    ImportKivMaps(SrcMapPath->Text(), DestMapPath->Text());
    data::StoreStatus().SetBusyCursor(false);
}

}  // namespace mapmaking
