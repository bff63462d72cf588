// The map image location window.
#include "mapmaking/ui/map_image_window.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/atomic_file.h"
#include "data/data_file_fields.h"
#include "data/map_file.h"
#include "mapmaking/map_image_location.h"
#include "mapmaking/ui/folder_edit.h"
#include "mapview/ui/cursors.h"
#include "platform/dialogs.h"
#include "platform/ui/path_controls.h"
#include "platform/ui/qt_text.h"

namespace mapmaking {

namespace {
using platform::FromQString;
using platform::ToQString;

// Shows a translated message with a single OK button. As it returns nothing, the click handlers
// can write "return Error(...)" to report and leave in one statement.
void Error(const char* text)
{
    platform::MessageDlg(core::ResourceString(text), platform::MsgDlgType::Error, platform::mbOK);
}
}  // namespace

// Sets up three independent groups: a new image for the loaded map, a new image folder for the map
// files of a folder, and a new drive letter for them. Each has its own button and its own folder
// box, so an entry in one group has no effect on the others.
TfmMapImage::TfmMapImage(QWidget* parent) : QDialog(parent)
{
    setObjectName("fmMapImage");
    setWindowFlag(Qt::Tool);
    setWindowTitle(tr("Change Map Image Location"));
    auto* layout = new QVBoxLayout(this);

    auto* current = new QGroupBox(tr(" Change Map Image File for Current Map "), this);
    auto* currentForm = new QFormLayout(current);
    CurrentImage = new platform::PathLabel(core::TheMapSession().MapImageFileName, current);
    currentForm->addRow(tr("From : "), CurrentImage);
    auto* fileRow = new QHBoxLayout;
    cThisMap = new QLineEdit(current);
    auto* browse = new QToolButton(current);
    browse->setText("...");
    fileRow->addWidget(cThisMap, 1);
    fileRow->addWidget(browse);
    currentForm->addRow(tr("Change To"), fileRow);
    bSaveMap = new QPushButton(tr("Save Map"), current);
    bSaveMap->setToolTip(tr("Change and Save the Image File Path for the Current Map"));
    currentForm->addRow(bSaveMap);
    layout->addWidget(current);

    auto* all = new QGroupBox(tr(" Change Image File Path for All Maps in Selected Folder "), this);
    auto* allForm = new QFormLayout(all);
    cImagepath = new FolderEdit(tr("Change Image Path To"), all);
    cFromHere = new FolderEdit(tr("For All Maps Here"), all);
    allForm->addRow(tr("Change Image Path To"), cImagepath);
    allForm->addRow(tr("For All Maps Here"), cFromHere);
    bChange = new QPushButton(tr("Change and Save Maps"), all);
    bChange->setToolTip(tr("Change the Image File Path for All maps in Specified Path"));
    allForm->addRow(bChange);
    layout->addWidget(all);

    auto* drive = new QGroupBox(tr(" Change the Drive Identifier in the Image File Path for All Maps in Selected Folder "), this);
    // A font set on the group box also passes to the controls created inside it below, not just to
    // its long title.
    if (core::TheProgramFiles().LanguageCode == "ITA") drive->setFont(QFont("Arial Narrow"));
    auto* driveForm = new QFormLayout(drive);
    cDrive = new QComboBox(drive);
    // The letters sit at the indexes 0 to 25, so the index 2 set below preselects "C:".
    // bChangeDriveClick uses the first character of the entry.
    for (char c = 'A'; c <= 'Z'; ++c) cDrive->addItem(QString(QChar(c)) + ":");
    cDrive->setCurrentIndex(2);
    cFromHereDrive = new FolderEdit(tr("For All Maps Here"), drive);
    driveForm->addRow(tr("Change Image Drive To"), cDrive);
    driveForm->addRow(tr("For All Maps Here"), cFromHereDrive);
    bChangeDrive = new QPushButton(tr("Change and Save Maps"), drive);
    driveForm->addRow(bChangeDrive);
    layout->addWidget(drive);

    auto* buttons = new QHBoxLayout;
    bClose = new QPushButton(tr("Close"), this);
    bClose->setToolTip(tr("Close Window"));
    bHelp = new QPushButton(tr("Help"), this);
    buttons->addWidget(bClose);
    buttons->addWidget(bHelp);
    layout->addLayout(buttons);

    // The dialog starts in the folder of the current image, and cancelling it leaves the box
    // untouched. Text set by code does not send editingFinished, so a chosen path does not pass
    // through cThisMapChange until Save Map is pressed.
    connect(browse, &QToolButton::clicked, this, [this] {
        platform::FileDialog dialog;
        dialog.Filter = "Image files |*.tif;*.bmp;*.kap;*.nos;*.jpg;*.png;*.gif;*.kvf;*.kvf2;*.hdr;*.rml;*.ecw";
        dialog.SetInitialDir(core::ExtractFileDir(core::TheMapSession().MapImageFileName));
        if (dialog.Execute()) platform::ShowPath(*cThisMap, dialog.FileName);
    });
    connect(cThisMap, &QLineEdit::editingFinished, this, &TfmMapImage::cThisMapChange);
    connect(bSaveMap, &QPushButton::clicked, this, &TfmMapImage::bSaveMapClick);
    connect(bChange, &QPushButton::clicked, this, &TfmMapImage::bChangeClick);
    connect(bChangeDrive, &QPushButton::clicked, this, &TfmMapImage::bChangeDriveClick);
    connect(bClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(bHelp, &QPushButton::clicked, this, [] { ShowImportHelp("ChangeMapImage.html", ""); });
}

// Rewrites the box without surrounding quotation marks, so that a path pasted as "C:\maps\a.png"
// with its quotes becomes the bare path. It runs when editing ends and again at the start of a
// save.
void TfmMapImage::cThisMapChange() { platform::ShowPath(*cThisMap, core::UnquoteText(platform::ShownPath(*cThisMap))); }

void TfmMapImage::bSaveMapClick()
{
    // Repeated here so that the path is unquoted even if the box never reported the end of an
    // edit.
    cThisMapChange();
    const std::string image = platform::ShownPath(*cThisMap);
    if (core::IsBlank(image)) {
        Error("Image File not Specified");
        return;
    }
    // Has to be set before the write, since WriteMapFile is given only the name of the map file
    // and not the image. The new name stays in the session even when the write fails.
    core::TheMapSession().MapImageFileName = image;
    // The loaded map now names the new image: unless its file holds it, it shows as changed.
    bool written = false;
    // Failure can come in two ways, as a false result or as an exception with its own message.
    // Both leave written false, so both end with the map marked as changed instead of the saved
    // message.
    try {
        written = data::WriteMapFile(core::TheMapSession().MapFileName);
    } catch (const data::FileWriteError& e) {
        platform::MessageDlg(e.what(), platform::MsgDlgType::Error, platform::mbOK);
    }
    if (written)
        platform::ShowMessage(core::ResourceString("Map File Saved"));
    else
        data::UpdateMapFileButton(false);
    // Reached after a success and a failure alike; only the blank name above returns before it.
    data::MakeProgramFolderCurrent();
}

// Common ending of both folder runs. The text is the same either way and comes from
// ChangedCountText; a single entry in failures is enough to show it as an error and not as a plain
// message.
void TfmMapImage::ShowChangedCount(const MapFilesChanged& run)
{
    data::MakeProgramFolderCurrent();
    if (run.failures.empty())
        platform::ShowMessage(ChangedCountText(run));
    else
        platform::MessageDlg(ChangedCountText(run), platform::MsgDlgType::Error, platform::mbOK);
}

void TfmMapImage::bChangeClick()
{
    // Both folders are checked before any file is touched, and the map folder is reported first if
    // both are blank.
    if (core::IsBlank(cFromHere->Text())) return Error("Map Path not Specified");
    if (core::IsBlank(cImagepath->Text())) return Error("Image Path not Specified");
    // The lambda is called on the spot to give the hourglass a scope of its own: it is destroyed
    // when the run returns, before ShowChangedCount opens its message. Declared in the method
    // itself, it would last until the message was closed.
    const MapFilesChanged run = [this] {
        mapview::Hourglass hourglass;
        return ChangeImageFolderInMapFiles(cFromHere->Text(), cImagepath->Text());
    }();
    ShowChangedCount(run);
}

void TfmMapImage::bChangeDriveClick()
{
    // Only the folder needs a check, as the drive box cannot be edited and starts with an entry
    // selected.
    if (core::IsBlank(cFromHereDrive->Text())) return Error("Map Path not Specified");
    const MapFilesChanged run = [this] {
        mapview::Hourglass hourglass;
        // Passes on the letter alone: "D:" gives 'D'. Taking character 0 relies on the box having
        // a current entry, which the constructor provides.
        return ChangeImageDriveInMapFiles(cFromHereDrive->Text(), cDrive->currentText().at(0).toLatin1());
    }();
    ShowChangedCount(run);
}

}  // namespace mapmaking
