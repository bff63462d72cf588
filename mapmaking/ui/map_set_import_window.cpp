// The map-set import window.
#include "mapmaking/ui/map_set_import_window.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "core/ui/help.h"
#include "data/data_file_fields.h"
#include "mapmaking/map_set_import.h"
#include "mapmaking/ui/folder_edit.h"

namespace mapmaking {

// Builds the import window of one map-set member: the MapSetImportMember supplies its labels,
// object names, instructions and settings section. The constructor fills the two folder boxes from
// the settings, Import hands the texts then in the boxes to RunMapSetImport, and FormClose writes
// them back under the section and keys they were read from. The member is held by reference, here
// and in the Help handler, so it must outlive the window.
TfmMapSetImport::TfmMapSetImport(const MapSetImportMember& member, QWidget* parent)
    : core::ClosingDialog(parent), member_(member)
{
    setObjectName(member.formName);
    setWindowFlag(Qt::Tool);
    setWindowTitle(tr(member.caption));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    QVpath = new FolderEdit(tr(member.sourceLabel), this);
    QVpath->setObjectName(member.sourceEditName);
    MapPath = new FolderEdit(tr("Map File Path"), this);
    MapPath->setObjectName("MapPath");
    form->addRow(tr(member.sourceLabel), QVpath);
    form->addRow(tr("Map File Path"), MapPath);
    layout->addLayout(form);
    if (member.memoLines.empty()) {
        layout->addWidget(new QGroupBox(this), 1);  // the members without instructions
    } else {
        QStringList lines;
        // Each line is looked up for translation by itself and the results are joined afterwards,
        // so a changed line needs only its own new translation.
        for (const char* line : member.memoLines) lines << tr(line);
        // Memo1 is created in this branch only; for a member without memo lines it stays null.
        Memo1 = new QPlainTextEdit(this);
        Memo1->setReadOnly(true);
        Memo1->setPlainText(lines.join('\n'));
        layout->addWidget(Memo1);
    }
    auto* buttons = new QHBoxLayout;
    bImport = new QPushButton(tr("Import"), this);
    bHelp = new QPushButton(tr("Help"), this);
    bClose = new QPushButton(tr("Close"), this);
    bClose->setToolTip(tr("Close Window"));
    for (QPushButton* b : {bImport, bHelp, bClose}) buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(bImport, &QPushButton::clicked, this, &TfmMapSetImport::bImportClick);
    connect(bClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(bHelp, &QPushButton::clicked, this, [&member] {
        core::ShowHelpTopic(member.helpKind, member.helpPage, "", true);
    });

    const core::ProgramFiles& files = core::TheProgramFiles();
    QVpath->SetText(core::FolderBoxFolder(core::ReadIniString(member.section, member.sourceKey, files.ProgramFolder)));
    MapPath->SetText(core::FolderBoxFolder(core::ReadSetting(core::ImportMapFolder(member.section), files.MapFileFolder),
                                           {files.MapFilePath}));
}

// Works from the boxes, not from the stored settings, so a folder just typed counts even though
// FormClose has not saved it yet.
void TfmMapSetImport::bImportClick() { RunMapSetImport(member_, QVpath->Text(), MapPath->Text()); }

void TfmMapSetImport::FormClose()
{
    data::MakeProgramFolderCurrent();
    core::WriteIniString(member_.section, member_.sourceKey, QVpath->Text());
    core::WriteSetting(core::ImportMapFolder(member_.section), MapPath->Text());
}

}  // namespace mapmaking
