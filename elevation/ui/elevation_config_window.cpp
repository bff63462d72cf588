// The elevation settings window.
#include "elevation/ui/elevation_config_window.h"

#include <QCheckBox>

#include "core/globals.h"
#include "core/settings_keys.h"
#include "core/string_helpers.h"
#include "core/ui/form_registry.h"
#include "core/ui/help.h"
#include "core/ui/input_pictures.h"
#include "core/ui/labelled_controls.h"
#include "core/ui/typing_limit.h"
#include "elevation/dem_files.h"
#include "elevation/ui/dem_scan_window.h"
#include "platform/dialogs.h"
#include "platform/ui/path_controls.h"
#include "platform/ui/qt_text.h"
#include "ui_fmElevConfig.h"

namespace elevation {
namespace {

// Moves the elevation settings between the controls and the two places that keep them. FormCreate
// fills the controls from the ElevationSettings in memory; bSaveClick writes each entry through
// WriteSetting and then copies it into those same ElevationSettings. The adjustment is parsed
// before the first write, so a bad number changes nothing. Once the new values are in place the
// DEM list is freed, the scan runs again and the window closes.
constexpr int kVertexLimit = 2000000;

// The data sets' controls in the order of their settings keys.
struct DataSetControls {
    QLineEdit* path;
    QCheckBox* active;
};

// Element i belongs to Paths[i], Active[i], ElevationPath[i] and ElevationActive[i], so 0 is
// Gtopo30 and 1 is DTED. Reordering the rows here alone would load and save a folder under another
// data set.
std::array<DataSetControls, 6> DataSets(Ui::fmElevConfig& ui)
{
    return {{{ui.cGtopo30Path, ui.cGtopo30Active},
             {ui.cDtedPath, ui.cDtedActive},
             {ui.cGlobePath, ui.cGlobeActive},
             {ui.cUsaDem250Path, ui.cUsaDem250Active},
             {ui.cUSAdem24kPath, ui.cUSAdem24KActive},
             {ui.cGridAsciiPath, ui.cGridAsciiActive}}};
}

}  // namespace

TfmElevConfig::TfmElevConfig(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::fmElevConfig>())
{
    ui->setupUi(this);
    // With no decimals and a range of 0 to 99999999, the conversion to int on saving loses nothing
    // and cannot overflow.
    ui->cMaxVertices->setDecimals(0);
    ui->cMaxVertices->setRange(0, 99999999);
    ui->cElevationAdjust->setMaxLength(10);
    connect(ui->bSave, &QPushButton::clicked, this, &TfmElevConfig::bSaveClick);
    connect(ui->bCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->bHelp, &QPushButton::clicked, this, &TfmElevConfig::bHelpClick);
    // Has to follow setupUi, which creates the controls that are filled here.
    FormCreate();
}

TfmElevConfig::~TfmElevConfig() = default;

void TfmElevConfig::FormCreate()
{
    const auto& s = core::TheSettings().ElevationSettings;
    ui->cUseElevation->setChecked(s.UseElevation);
    ui->cElevationDisplayStartup->setChecked(s.Display);
    ui->cFilterElevation->setChecked(s.Filter);
    ui->cExcludeNeatLine->setChecked(s.ExcludeNeatLine);
    ui->cSaveSmallImage->setChecked(s.SmallImageSection);
    ui->cMaxVertices->setValue(s.MaxVertices);
    core::SetWholeText(*ui->cElevationAdjust, QString::number(s.Adjust));
    const auto sets = DataSets(*ui);
    for (std::size_t i = 0; i < sets.size(); ++i) {
        platform::ShowPath(*sets[i].path, s.Paths[i]);
        sets[i].active->setChecked(s.Active[i]);
    }
}

void TfmElevConfig::bSaveClick()
{
    // A blank adjustment is 0.
    const std::string entered = core::TrimBlanks(core::TypedNumberString(ui->cElevationAdjust->text(), false));
    // The text is kept beside the parsed number: the stored setting takes adjustText, so a blank
    // box is stored as 0, while the settings in memory take the int.
    const std::string adjustText = entered.empty() ? std::string(1, '0') : entered;
    int adjust = 0;
    try {
        adjust = core::StrToInt(adjustText);
    } catch (const core::ConversionError& error) {
        platform::ShowMessage(core::ResourceString("Elevation Adjust") + ": " + error.what());  // nothing is saved
        // Leaving without accept() keeps the window open with the entries as typed, so the number
        // can be corrected.
        return;
    }
    const int vertices = int(ui->cMaxVertices->value());
    namespace keys = core::keys;
    core::WriteSetting(keys::UseElevation, ui->cUseElevation->isChecked());
    core::WriteSetting(keys::ElevationDisplay, ui->cElevationDisplayStartup->isChecked());
    core::WriteSetting(keys::SmallImageSection, ui->cSaveSmallImage->isChecked());
    core::WriteSetting(keys::FilterElevation, ui->cFilterElevation->isChecked());
    core::WriteSetting(keys::ExcludeNeatLine, ui->cExcludeNeatLine->isChecked());
    core::WriteSetting(keys::ElevationAdjust, adjustText);
    core::WriteSetting(keys::MaxVertices, vertices);
    const auto sets = DataSets(*ui);
    // Written DTED first, then Gtopo30, Globe, UsaDem250, UsaDem24K and GridAscii.
    for (std::size_t i : {1, 0, 2, 3, 4, 5}) {
        core::WriteSetting(keys::ElevationPath[i], platform::ShownPath(*sets[i].path));
        core::WriteSetting(keys::ElevationActive[i], sets[i].active->isChecked());
    }

    auto& s = core::TheSettings().ElevationSettings;
    s.UseElevation = ui->cUseElevation->isChecked();
    s.Display = ui->cElevationDisplayStartup->isChecked();
    s.SmallImageSection = ui->cSaveSmallImage->isChecked();
    s.Filter = ui->cFilterElevation->isChecked();
    s.ExcludeNeatLine = ui->cExcludeNeatLine->isChecked();
    s.Adjust = adjust;
    // The cap applies to the value in memory only: 5000000 in the box is written to the setting as
    // 5000000 but counts as 2000000 here, and this is the value FormCreate reads.
    s.MaxVertices = std::min(vertices, kVertexLimit);
    for (std::size_t i = 0; i < sets.size(); ++i) {
        s.Paths[i] = core::TrimBlanks(platform::ShownPath(*sets[i].path));
        s.Active[i] = sets[i].active->isChecked();
    }

    // Must come after the new paths and switches are in memory, because the scan works on the
    // folders of the settings. The list and its done mark are reset together, as both describe the
    // scan of the former folders.
    FreeDemList(Dem());
    Dem().DemScanDone = false;
    RunDemScan();
    // The elevation read-out opens at once when it is to be shown over a loaded map.
    if (s.Display && core::TheMapSession().MapLoaded)
        if (QWidget* display = core::GetForm("fmElevationDisplay")) display->show();
    accept();
}

void TfmElevConfig::bHelpClick() { core::ShowHelpTopic("h", "kiv3d\\kiv3d_Config.html", "", false); }

}  // namespace elevation
