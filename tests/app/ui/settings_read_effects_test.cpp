// What reading the settings does to the running program, at start-up and after the
// configuration window's Save: the Garmin symbol set chosen for the receiver model and
// the names its symbol lists show, the map-find lock, the auto-log checks, the moving-map
// control's "M" button and the Map View button.
#include "app/ui/config_form.h"

#include "app/ui/form_catalogue.h"
#include "core/ui/form_registry.h"
#include "app/ui/main_form.h"
#include "app/ui/startup.h"
#include "core/command_registry.h"
#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "core/ui/labelled_controls.h"
#include "gps/garmin_symbols.h"
#include "platform/profile_file.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/settings_fixture.h"

#include "ui_fmConfig.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QTimer>

#include <functional>

namespace {

using namespace app;

class SettingsReadEffectsTest : public SettingsFolderTest {
protected:
    void SetUp() override
    {
        SettingsFolderTest::SetUp();
        platform::InstallDialogs(&dialogs);
        RegisterProgramForms();
    }
    void TearDown() override
    {
        core::FreeAllForms();
        core::FreeFileDialogs();
        core::ForgetFormClasses();
        platform::InstallDialogs(nullptr);
        SettingsFolderTest::TearDown();
    }
    void WriteSettings(const std::function<void(platform::ProfileDocument&)>& fill)
    {
        platform::ProfileDocument ini = platform::ProfileDocument::Load(iniPath);
        fill(ini);
        ini.Save(iniPath);
    }
    // Opens the configuration window from the File menu, changes it as the user would
    // and saves.
    static void SaveConfiguration(const std::function<void(TfmConfig&)>& change)
    {
        QTimer::singleShot(0, [change] {
            auto* form = qobject_cast<TfmConfig*>(QApplication::activeModalWidget());
            ASSERT_TRUE(form);
            change(*form);
            form->ui->bSave->click();
        });
        ASSERT_TRUE(core::RunCommand("Configuration1Click"));
        QApplication::processEvents();
    }
    static void Pick(QComboBox* box, const QString& text)
    {
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    static QStringList Items(const QComboBox& box)
    {
        QStringList items;
        for (int i = 0; i < box.count(); ++i) items << box.itemText(i);
        return items;
    }
    platform::ScriptedDialogs dialogs;
};

TEST_F(SettingsReadEffectsTest, TheReceiverModelsGarminSetLimitsAndNamesTheSymbolLists)
{
    WriteSettings([](platform::ProfileDocument& ini) {
        ini.WriteString("GPS", "GPS Make", "Garmin");
        ini.WriteString("GPS", "GPS Model", "eTrex");
        ini.WriteString("GPS", "GPS Symbol Set", "Garmin eTrex");
    });
    TfmMainForm* main = CreatePermanentWindows();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(core::TheSettings().SymbolSetName, "garmin");
    // The waypoint dialog's symbol list: the 29 symbols of the eTrex, by name, in the
    // order of the Garmin table (Airport, code 16384, is its first row).
    auto* waypoint = core::GetForm("fmAddEditWp");
    ASSERT_NE(waypoint, nullptr);
    auto* symbols = waypoint->findChild<QComboBox*>("Wpticon");
    ASSERT_NE(symbols, nullptr);
    EXPECT_EQ(symbols->count(), 29);
    EXPECT_EQ(symbols->itemText(0), "Airport");
    EXPECT_TRUE(Items(*symbols).contains("Flag"));        // code 178, the eTrex's first
    EXPECT_FALSE(Items(*symbols).contains("Amusement Park"));  // not an eTrex symbol

    // A model of the older set: its 47 names, refilled in the open window at Save.
    SaveConfiguration([](TfmConfig& form) { Pick(form.ui->cGPSModel, "GPS III"); });
    EXPECT_EQ(core::TheSettings().SymbolSetName, "garmin3");
    EXPECT_EQ(symbols->count(), 47);
    EXPECT_EQ(symbols->itemText(0), "Airport");
    EXPECT_EQ(symbols->itemText(46), "Waypoint");

    // The whole Garmin set again.
    SaveConfiguration([](TfmConfig& form) { Pick(form.ui->cGPSModel, "Other Garmins"); });
    EXPECT_EQ(core::TheSettings().SymbolSetName, "garmin");
    EXPECT_EQ(symbols->count(), 119);
    EXPECT_EQ(symbols->itemText(1), "Amusement Park");
    EXPECT_EQ(symbols->width(), 120);  // a list of names is the wide one
}

TEST_F(SettingsReadEffectsTest, TheMainWindowFollowsTheSettingsReadAtStartAndAfterSave)
{
    WriteSettings([](platform::ProfileDocument& ini) {
        ini.WriteString("System", "Map Find Lock Dir", "1");
        ini.WriteString("Navigation", "Auto Log Track to Map", "0");
        ini.WriteString("Navigation", "Auto Log Track to File", "1");
    });
    TfmMainForm* main = CreatePermanentWindows();
    ASSERT_NE(main, nullptr);
    // Set by the reading at start-up, before the window shows.
    EXPECT_TRUE(main->Item("LocktoCurrentmapPath1")->isChecked());
    EXPECT_TRUE(main->Button("bMapFindCurDir")->isChecked());
    EXPECT_FALSE(main->Item("LogTrackToMemoryMap1")->isChecked());
    EXPECT_TRUE(main->Item("LogTracktoFile1")->isChecked());
    EXPECT_TRUE(main->Button("bMapView")->isChecked());  // "Show Map View" is on
    main->show();

    QWidget* control = core::GetForm("fmMovingMapControl");
    ASSERT_NE(control, nullptr);
    control->show();
    auto* check4NewMap = control->findChild<QAbstractButton*>("bCheck4NewMap");
    ASSERT_NE(check4NewMap, nullptr);
    EXPECT_TRUE(check4NewMap->isChecked());

    // The keys that the main window's commands write, changed in the file meanwhile, and
    // the window's own boxes: Save reads them back into the running program.
    WriteSettings([](platform::ProfileDocument& ini) {
        ini.WriteString("System", "Map Find Lock Dir", "0");
        ini.WriteString("Navigation", "Auto Log Track to Map", "1");
        ini.WriteString("Navigation", "Auto Log Track to File", "0");
    });
    SaveConfiguration([](TfmConfig& form) {
        form.ui->cbAlwaysCheck4NewMap->setChecked(false);
        form.ui->ShowMapViewChk->setChecked(false);
    });
    EXPECT_FALSE(core::TheSettings().AlwaysCheckForNewMap);
    EXPECT_FALSE(check4NewMap->isChecked());
    EXPECT_FALSE(main->Item("LocktoCurrentmapPath1")->isChecked());
    EXPECT_FALSE(main->Button("bMapFindCurDir")->isChecked());
    EXPECT_TRUE(main->Item("LogTrackToMemoryMap1")->isChecked());
    EXPECT_FALSE(main->Item("LogTracktoFile1")->isChecked());
    EXPECT_FALSE(main->Button("bMapView")->isChecked());
    EXPECT_FALSE(main->Item("MapView1")->isChecked());

    // An open Map View window keeps its button down: the box is about the start.
    core::GetForm("fmMapView")->show();
    main->Button("bMapView")->setChecked(true);
    SaveConfiguration([](TfmConfig&) {});
    EXPECT_TRUE(main->Button("bMapView")->isChecked());
    EXPECT_TRUE(dialogs.asked.empty());
}

}  // namespace
