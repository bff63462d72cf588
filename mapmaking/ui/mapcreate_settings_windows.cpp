// The map-creation settings windows (see the header).
#include "mapmaking/ui/mapcreate_settings_windows.h"

#include <QCheckBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/ui/help.h"
#include "core/ui/input_pictures.h"
#include "core/ui/labelled_controls.h"
#include "core/ui/typing_limit.h"
#include "mapmaking/feature_edit_state.h"
#include "mapmaking/mapcreate_settings.h"
#include "platform/profile_file.h"
#include "platform/dialogs.h"
#include "platform/ui/path_controls.h"
#include "platform/ui/qt_text.h"

#include <tuple>

namespace mapmaking {

namespace {

// Builds two small settings dialogs, one for the MapCreate paths and buffer size, one for an
// easting and northing offset, and carries their values between the stored settings and the shared
// FeatureEdit() state. The first writes only on Save: StoreSettings stores the boxes, then
// LoadSettings reads the settings back, refreshes the boxes and hands the result to FeatureEdit().
// In the second, the check box acts on FeatureEdit() at once, while the two offsets are checked
// and stored in FormClose. Both constructors also set FeatureEdit() values, so merely opening a
// dialog has an effect there.
QString MapcreateSettingsTr(const char* text) { return platform::ToQString(core::ResourceString(text)); }

QPushButton* Button(QWidget* parent, const char* name, const char* text)
{
    auto* b = new QPushButton(MapcreateSettingsTr(text), parent);
    b->setObjectName(name);
    return b;
}

}  // namespace

TfmMapCrConfig::TfmMapCrConfig(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    setObjectName("fmMapCrConfig");
    setWindowTitle(MapcreateSettingsTr("KivMC Configuration"));
    auto* group = new QGroupBox(MapcreateSettingsTr(" MapCreate File Paths "), this);
    group->setObjectName("Main");
    auto* form = new QFormLayout(group);
    MapCreatePathEdit = new core::TDirectoryEditLabel(group);
    MapCreatePathEdit->setObjectName("MapCreatePathEdit");
    MapCreatePathEdit->DialogTitle = MapcreateSettingsTr("MapCreate Software Path");
    CDpath = new core::TDriveComboBoxLabel(group);
    CDpath->setObjectName("CDpath");
    CDpath->setEditable(true);
    cmcBufferMemSize = new QLineEdit(group);
    cmcBufferMemSize->setObjectName("cmcBufferMemSize");
    // The validator keeps out letters and a minus sign but lets an empty box stand, as Qt treats
    // empty text as unfinished, not invalid; StoreSettings can therefore meet an empty text. The
    // upper bound is the largest 32-bit signed integer.
    cmcBufferMemSize->setValidator(new QIntValidator(0, 2147483647, cmcBufferMemSize));
    form->addRow(MapcreateSettingsTr("MapCreate Software Path"), MapCreatePathEdit);
    form->addRow(MapcreateSettingsTr("MapCreate File Drive"), CDpath);
    form->addRow(MapcreateSettingsTr("Memory Buffer Size"), cmcBufferMemSize);
    auto* buttons = new QHBoxLayout;
    QPushButton* bSave = Button(this, "bSave", "Save");
    QPushButton* bCancel = Button(this, "bCancel", "Cancel");
    QPushButton* bHelp = Button(this, "bHelp", "Help");
    for (QPushButton* b : {bSave, bCancel, bHelp}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    connect(bSave, &QPushButton::clicked, this, &TfmMapCrConfig::bSaveClick);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bHelp, &QPushButton::clicked, this, [] { core::ShowHelpTopic("h", "kivmc_configuration.html", "", true); });
    LoadSettings();
}

void TfmMapCrConfig::LoadSettings()
{
    const MapCreateConfig config = ReadMapCreateConfig();
    // Folder names differ by case here: the folder is kept as it was chosen.
    MapCreatePathEdit->SetPath(config.folder);
    CDpath->setCurrentText(platform::PathToQString(config.drive));
    cmcBufferMemSize->setText(platform::ToQString(config.bufferSize));
    // The folder is taken back out of the box, so the shared state gets it in the form the box
    // holds after SetPath; drive and buffer size go in as read.
    ApplyMapCreateConfig(FeatureEdit(),
                         {MapCreatePathEdit->Path(), config.drive, config.bufferSize});
}

// Gathers the three boxes into one config and stores it in a single call. A failed settings write
// becomes a message naming the file and a false result, so bSaveClick treats it like a refused
// store.
bool TfmMapCrConfig::StoreSettings()
{
    try {
        return StoreMapCreateConfig({MapCreatePathEdit->Path(), platform::PathFromQString(CDpath->currentText()),
                                     core::TypedNumberString(cmcBufferMemSize->text(), false)});
    } catch (const platform::ProfileWriteError& error) {
        platform::ShowMessage(core::UnableToWriteText(error.path));
        return false;
    }
}

// A failed store leaves the dialog open with the typed texts still in the boxes. LoadSettings runs
// only after success, since it would overwrite them with the stored values.
void TfmMapCrConfig::bSaveClick()
{
    if (!StoreSettings()) return;
    LoadSettings();
    accept();
}

TfmMCadjust::TfmMCadjust(QWidget* parent) : core::ClosingDialog(parent, Qt::Tool)
{
    setObjectName("fmMCadjust");
    setWindowTitle(MapcreateSettingsTr("Easting and Northing Adjustment"));
    auto* group = new QGroupBox(MapcreateSettingsTr(" Adjustment "), this);
    auto* form = new QFormLayout(group);
    cbAdjust = new QCheckBox(MapcreateSettingsTr("Active"), group);
    cbAdjust->setObjectName("cbAdjust");
    cbAdjust->setToolTip(MapcreateSettingsTr("Adjust Lowrance map data in x and y direction"));
    xAdjust = new QLineEdit(group);
    xAdjust->setObjectName("xAdjust");
    yAdjust = new QLineEdit(group);
    yAdjust->setObjectName("yAdjust");
    for (QLineEdit* e : {xAdjust, yAdjust}) {
        e->setMaxLength(10);
        e->setValidator(new QDoubleValidator(e));
    }
    form->addRow(cbAdjust);
    form->addRow(MapcreateSettingsTr("Easting"), xAdjust);
    form->addRow(MapcreateSettingsTr("Northing"), yAdjust);
    QPushButton* bClose = Button(this, "bClose", "Close");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(bClose);
    connect(bClose, &QPushButton::clicked, this, &QDialog::accept);
    // Bound to clicked, which Qt emits for the user's action but not for setChecked, so restoring
    // the state below does not call AdjustChanged.
    connect(cbAdjust, &QCheckBox::clicked, this, &TfmMCadjust::cbAdjustClick);

    std::string easting, northing;
    ReadAdjustTexts(easting, northing);
    core::SetWholeText(*xAdjust, platform::ToQString(easting));
    core::SetWholeText(*yAdjust, platform::ToQString(northing));
    FeatureEdit().EastingAdjust = AdjustValue(easting);
    FeatureEdit().NorthingAdjust = AdjustValue(northing);
    cbAdjust->setChecked(FeatureEdit().AdjustActive);
}

void TfmMCadjust::cbAdjustClick()
{
    // The shared state changes before the hook runs, so a listener that reads FeatureEdit() sees
    // the new value.
    FeatureEdit().AdjustActive = cbAdjust->isChecked();
    AdjustChanged(FeatureEdit().AdjustActive);
}

void TfmMCadjust::FormClose()
{
    // A box left half typed ("-", ".", "1e") is no number: it is told, and the adjustment kept
    // is the one before rather than what the next start would read it as.
    std::string easting, northing;
    // Starts from the stored texts, so a rejected box writes back its old value while the other is
    // still saved. With 12.5 stored, typing "-" for easting and 3 for northing shows one message
    // and writes 12.5 and 3.
    ReadAdjustTexts(easting, northing);
    for (const auto& [box, kept, label] :
         {std::tuple{xAdjust, &easting, "Easting"}, std::tuple{yAdjust, &northing, "Northing"}}) {
        const std::string typed = core::TypedNumberString(box->text());
        double ignored = 0;
        // A blank box is accepted and stored as blank, so an offset can be cleared.
        if (core::IsBlank(typed) || core::TryTextToNumber(typed, ignored))
            *kept = typed;
        else
            platform::ShowMessage(core::NotANumberMessage(label, typed));
    }
    try {
        WriteAdjustTexts(easting, northing);
    } catch (const platform::ProfileWriteError& error) {
        platform::ShowMessage(core::UnableToWriteText(error.path));
    }
}

}  // namespace mapmaking
