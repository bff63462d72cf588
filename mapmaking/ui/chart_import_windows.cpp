// The chart import windows.
#include "mapmaking/ui/chart_import_windows.h"

#include <QComboBox>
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
#include "core/ui/form_registry.h"
#include "data/data_file_fields.h"
#include "geodesy/datums.h"
#include "mapmaking/chart_import.h"
#include "mapmaking/ui/folder_edit.h"
#include "platform/dialogs.h"
#include "platform/ui/qt_text.h"

namespace mapmaking {

namespace {
// Settings section shared by the constructor, which reads the two folders from it, and FormClose,
// which writes them back; both must use the same section and keys or the last folders are not
// found at the next opening.
constexpr const char* Section = "BSB Map Import";
}  // namespace

// Builds the controls in code, connects the buttons, then fills both folder boxes from the
// settings. The datum shift has no control here: it lives in ChartImportState, where the options
// window changes it and bImportClick picks it up.
TfmBSBImport::TfmBSBImport(QWidget* parent) : core::ClosingDialog(parent)
{
    setObjectName("fmBSBImport");
    setWindowTitle(tr("Import BSB Maps on CDROM or Hard Disk"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    DRGpath = new FolderEdit(tr("Image File Path"), this);
    MapPath = new FolderEdit(tr("Map File Path"), this);
    DRGpath->setObjectName("DRGpath");
    MapPath->setObjectName("MapPath");
    form->addRow(tr("Image File Path"), DRGpath);
    form->addRow(tr("Map File Path"), MapPath);
    layout->addLayout(form);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setPlainText(tr("Use the Image File Path Combo box above to select the Drive and \n"
                           "Directory where the KAP image files of the maps reside - this may be \n"
                           "a CD or Hard Disk.\n\n"
                           "On the BSB CD these are usually in the BSBchart directory.\n\n"
                           "Use the Map File Path to specify where the imported maps are to be \n"
                           "placed - note : new directories can be created.\n\n"
                           "After selecting the Directories press the Import button to proceed."));
    layout->addWidget(Memo1);
    auto* buttons = new QHBoxLayout;
    bImport = new QPushButton(tr("Import"), this);
    bCancel = new QPushButton(tr("Cancel"), this);
    bHelp = new QPushButton(tr("Help"), this);
    bOptions = new QPushButton(tr("Options"), this);
    bImport->setObjectName("bImport");
    bCancel->setObjectName("bCancel");
    bHelp->setObjectName("bHelp");
    bOptions->setObjectName("bOptions");
    for (QPushButton* b : {bImport, bCancel, bHelp, bOptions}) buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(bImport, &QPushButton::clicked, this, &TfmBSBImport::bImportClick);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);  // Escape closes too
    connect(bHelp, &QPushButton::clicked, this, [] { ShowImportHelp("bsbmaps.html", "#import_cd"); });
    connect(bOptions, &QPushButton::clicked, this, &TfmBSBImport::bOptionsClick);

    // Each new import window starts at index 0, "No Shift", so a shift chosen for an earlier
    // import does not carry over. Unlike the folders, the shift is not written to the settings by
    // FormClose.
    ChartImportState().BsbShiftDatumIndex = 0;
    const core::ProgramFiles& files = core::TheProgramFiles();
    DRGpath->SetText(core::FolderBoxFolder(core::ReadIniString(Section, "BSB File Path", files.ProgramFolder)));
    MapPath->SetText(core::FolderBoxFolder(core::ReadSetting(core::ImportMapFolder(Section), files.MapFileFolder),
                                           {files.MapFilePath}));
}

// A blank image folder shows an error and leaves the window open for another try. Otherwise the
// import runs with the folders as they read at the click, and the window is accepted only after
// ImportChartFolder returns.
void TfmBSBImport::bImportClick()
{
    if (core::IsBlank(DRGpath->Text())) {
        platform::MessageDlg(core::ResourceString("BSB File Directory has not been selected"),
                             platform::MsgDlgType::Error, platform::mbOK);
        return;
    }
    ImportChartFolder(DRGpath->Text(), MapPath->Text(), ChartImportState().BsbShiftDatumIndex);
    accept();
}

void TfmBSBImport::bOptionsClick() { ShowBsbOptions(this); }

void TfmBSBImport::FormClose()
{
    data::MakeProgramFolderCurrent();
    core::WriteIniString(Section, "BSB File Path", DRGpath->Text());
    core::WriteSetting(core::ImportMapFolder(Section), MapPath->Text());
}

// The list is filled and positioned from the shared index before its change signal is connected.
TfmBSBoptions::TfmBSBoptions(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    setObjectName("fmBSBoptions");
    setWindowTitle(tr("BSB Import Options"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    nDatum = new QComboBox(this);
    nDatum->setMaxVisibleItems(12);
    nDatum->addItem(tr("No Shift ....."));
    // DatumTable is read from entry 1, and "No Shift" already holds row 0, so row and table index
    // agree: row 3 is DatumTable[3]. Sorting the list or adding another row ahead would break
    // this, since the row number is stored as the index.
    for (int i = 1; i <= geodesy::DatumCount; ++i) nDatum->addItem(platform::ToQString(geodesy::DatumTable[i].Name));
    // The clamp keeps an out-of-range index on an existing row; it changes only what is shown, not
    // the stored value.
    nDatum->setCurrentIndex(std::clamp(ChartImportState().BsbShiftDatumIndex, 0, geodesy::DatumCount));
    form->addRow(tr("Shift Datum"), nDatum);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    bClose = new QPushButton(tr("Close"), this);
    bHelp = new QPushButton(tr("Help"), this);
    buttons->addWidget(bClose);
    buttons->addWidget(bHelp);
    layout->addLayout(buttons);
    // Connected last on purpose: a combo box selects row 0 when its first item is added, and with
    // the slot already connected that would overwrite the stored index with 0.
    connect(nDatum, &QComboBox::currentIndexChanged, this, &TfmBSBoptions::nDatumChange);
    connect(bClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(bHelp, &QPushButton::clicked, this, [] { ShowImportHelp("bsbmaps.html", "#options"); });
    resize(323, 116);
}

// The choice takes effect at once, so the Close button has nothing to apply and dismissing the
// window another way does not undo it.
void TfmBSBoptions::nDatumChange(int index) { ChartImportState().BsbShiftDatumIndex = index; }

// Runs modally and returns once the window is closed. The result of exec is not needed, because
// nDatumChange has already stored the choice.
void ShowBsbOptions(QWidget* parent)
{
    TfmBSBoptions options(parent);
    core::TheFormOwner().Adopt(&options);  // placed as the windows of the registry are
    options.exec();
}

}  // namespace mapmaking
