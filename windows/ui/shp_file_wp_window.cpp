/*
 * Imports the shapefiles picked in one dialog as points or waypoints, and supplies the question
 * that asks which table fields to use. The window turns its boxes into a ShapefileImportChoice and
 * an append flag; the question reaches the importer through the hook set by
 * InstallShapeFieldsChooser, which opens the dialog of ChooseFields and hands back two field
 * names. The Type, Append and On Map boxes are read from the settings in the constructor and
 * written back in closeEvent.
 */
#include "windows/ui/shp_file_wp_window.h"

#include "core/ui/form_place.h"
#include "core/ui/shown_items.h"
#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "data/shapefile_points.h"
#include "platform/dialogs.h"
#include "platform/ui/qt_text.h"
#include "ui_fmShpFileWp.h"
#include "windows/ui/window_place.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>

namespace windows {

namespace {

constexpr const char* kShpFileWpSection = "Shape File Import Wp";

// Builds the dialog for this one question and answers through `name` and `desc`, which are
// overwritten in every case. Both lists start with "None" and then follow the order of `fields`,
// so field n sits at index n + 1; with no fields only "None" can be chosen.
void ChooseFields(const std::vector<std::string>& fields, bool points, std::string& name, std::string& desc,
                  const QString& nameLabel)
{
    QDialog dialog;
    dialog.setObjectName("fmShpFields");
    dialog.setWindowTitle(QObject::tr("Shape File Attributes"));
    auto* form = new QFormLayout(&dialog);
    auto list = [&](const char* objectName) {
        auto* box = new QComboBox(&dialog);
        box->setObjectName(objectName);
        box->addItem(QObject::tr("None"));
        for (const std::string& f : fields) box->addItem(platform::ToQString(f));
        return box;
    };
    QComboBox* cNameField = list("cNameField");
    QComboBox* cDescField = list("cDescField");
    form->addRow(nameLabel, cNameField);
    auto* descLabel = new QLabel(QObject::tr("Description Field"), &dialog);
    form->addRow(descLabel, cDescField);
    // For points the description list is hidden but still read below: it stays on its first item,
    // so `desc` comes back as "None".
    if (points) {
        cDescField->hide();
        descLabel->clear();
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QObject::tr("Continue"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    form->addRow(buttons);
    // The result is not looked at: closing the box by its frame answers like Continue, with
    // whatever the two lists show.
    dialog.exec();
    // The first item is the shown "None": the importer knows it by its English name.
    auto chosen = [](const QComboBox* box) {
        return box->currentIndex() <= 0 ? std::string("None") : platform::FromQString(box->currentText());
    };
    name = chosen(cNameField);
    desc = chosen(cDescField);
}

}  // namespace

void InstallShapeFieldsChooser(bool typeField)
{
    const QString label = typeField ? QObject::tr("Type Field") : QObject::tr("Name Field");
    // The label is captured by value because the hook can outlive both this call and the window
    // that installed it.
    data::SetChooseShapeFieldsHook(
        [label](const std::vector<std::string>& fields, bool points, std::string& name, std::string& desc) {
            ChooseFields(fields, points, name, desc, label);
        });
}

TfmShpFileWp::TfmShpFileWp(QWidget* parent) : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::fmShpFileWp>())
{
    ui->setupUi(this);
    core::SelectShownItem(*ui->cType, core::ReadIniString(kShpFileWpSection, "Type", "Points"));
    core::SelectShownItem(*ui->cAppend, core::ReadIniString(kShpFileWpSection, "Append", "Replace"));
    ui->cOnMap->setChecked(core::ReadIniString(kShpFileWpSection, "On Map", "yes") == "yes");
    core::RestoreFormPlace(*this, kShpFileWpSection, 100, 100);
    InstallShapeFieldsChooser(false);
    connect(ui->bOpen, &QPushButton::clicked, this, &TfmShpFileWp::bOpenClick);
    connect(ui->bClose, &QPushButton::clicked, this, &TfmShpFileWp::bCloseClick);
    connect(ui->bHelp, &QPushButton::clicked, this, &TfmShpFileWp::bHelpClick);
}

TfmShpFileWp::~TfmShpFileWp() = default;

void TfmShpFileWp::bOpenClick()
{
    platform::FileDialog open;
    open.Title = platform::FromQString(tr("Import Shape File"));
    open.Filter = "Shape File (*.shp)|*.shp";
    open.Options |= platform::ofAllowMultiSelect;
    open.SetInitialDir(core::UserFilesFolder({core::ReadIniString(kShpFileWpSection, "Path", "")}));
    if (!open.Execute()) return;
    data::ShapefileImportChoice choice;
    choice.Points = ui->cType->currentIndex() == 0;  // "Points", then "Waypoints"
    choice.OnlyOnMap = ui->cOnMap->isChecked();
    data::ImportShapefiles(open.ChosenFiles, ui->cAppend->currentIndex() == 0, choice);
    // Of several chosen files the last one gives the folder for the next time; a cancelled dialog
    // has returned earlier and leaves the stored folder alone.
    if (!open.ChosenFiles.empty())
        core::RememberSetting(kShpFileWpSection, "Path", core::ExtractFileDir(open.ChosenFiles.back()));
}

void TfmShpFileWp::bCloseClick() { close(); }

void TfmShpFileWp::bHelpClick() { ShowHelpPage("importing_esri_shape_files.html"); }

void TfmShpFileWp::closeEvent(QCloseEvent* event)
{
    core::SaveFormPlace(*this, kShpFileWpSection);
    // The constructor checks the box only for exactly "yes", so these two words must stay the same
    // in both places.
    core::WriteIniString(kShpFileWpSection, "On Map", ui->cOnMap->isChecked() ? "yes" : "no");
    core::WriteIniString(kShpFileWpSection, "Append", platform::FromQString(ui->cAppend->currentText()));
    core::WriteIniString(kShpFileWpSection, "Type", platform::FromQString(ui->cType->currentText()));
    QWidget::closeEvent(event);
}

}  // namespace windows
