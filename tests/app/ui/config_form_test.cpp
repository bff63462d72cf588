// The configuration window: its pages and controls, the receiver lists as the user picks
// a make, Save and Cancel against the settings file, the drive table, the Help anchor.
#include "app/ui/config_form.h"

#include "app/ui/form_catalogue.h"
#include "core/command_registry.h"
#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/ui/help.h"
#include "core/ui/labelled_controls.h"
#include "core/ui/form_registry.h"
#include "app/ui/main_form.h"
#include "app/ui/startup.h"
#include "data/map_open_hooks.h"
#include "gps/serial_link.h"
#include "platform/cp1252.h"
#include "platform/com_ports.h"
#include "platform/profile_file.h"
#include "platform/program_folder.h"
#include "platform/ui/help_browser.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/gps_pty.h"
#include "tests/support/program_fixture.h"

#include "ui_fmConfig.h"

#include <fstream>
#include <iterator>
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTabWidget>
#include <QTimer>

namespace {

using namespace app;

// Drives the configuration window against a real settings file and the running main window. Some
// tests build the window directly and call its handlers; others open it by its menu command, which
// blocks until it closes, so a zero timer queued beforehand works the window from inside its own
// loop. What they save is checked in the file, in the global settings, in a freshly opened window
// or in the main window's menus. The base fixture's scripted dialogs record each question or
// warning, so a test that counts them clears the list between steps.
class ConfigFormTest : public testsupport::ProgramTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so the path is asked for only once the test's own program
        // environment stands.
        ProgramTest::SetUp();
        iniPath = core::SettingsFilePath();
    }
    // Binary mode keeps the \r\n line ends as given. The file is replaced, not extended: a caller
    // that wants to add lines passes the old text in front of them.
    void WriteFile(const std::string& name, const std::string& text) const
    {
        std::ofstream(Path(name), std::ios::binary) << text;
    }
    // The settings read as start-up reads them, into the running main window.
    void ReadSettingsAsStartUp() const
    {
        // A fresh Configuration has nothing left over from an earlier read. Its hooks are bound to
        // the fixture's main window, which is how the values read reach the menus there.
        Configuration config;
        config.hooks = ProgramConfigHooks(form);
        config.ReadSettings();
    }
    // Reads the raw bytes, so two results compare equal only if the files match to the last line
    // end. A file that cannot be opened gives an empty string.
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Picks the item as the user would.
    static void Pick(QComboBox* box, const QString& text)
    {
        // The match is exact, including case and leading blanks: the region list needs " South &
        // East (SE)" with its blank.
        const int index = box->findText(text);
        // A failed ASSERT returns from Pick alone; the calling test runs on with the old choice.
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        // Qt emits activated only when a user chooses an item, not for setCurrentIndex, so it is
        // sent by hand. Without it, handlers tied to the user's choice would not run.
        emit box->activated(index);
    }
    std::string iniPath;
};

TEST_F(ConfigFormTest, PagesHoldTheirControlsInOrder)
{
    // Each entry pairs a page's object name with controls that must be on it. The entries stand in
    // tab order, since the loop below matches them to the tabs by index.
    const std::vector<std::pair<const char*, std::vector<const char*>>> pages = {
        {"TabSheet7", {"LoadLastMapChk", "cbLastZoom", "ShowMapViewChk", "cbZoomWindow", "cbWindowPosition", "bSavePosition", "cScrollIncrement", "DataFileDatumCombo", "MapFilePathEdit", "DataFilePathEdit", "cAskQuit"}},
        {"TabSheet4", {"cbMapDistance", "cbMapSpeed", "cAltitudeUnit", "cBearingUnit", "sphereORellipse", "cbLLdisplayFormat", "cbMapRegion", "cbDefaultBlankMapDatum", "cbThumbnail", "cbKeepMapZoom", "cbKeepMapGpsObjects", "rgAltGrid", "bUserSetup", "cbUseMapUserGrid"}},
        {"TabSheet1", {"cImagePath1", "cImagePath1Active", "cImagepath2", "cImagePath2Active", "cImagepath3", "cImagePath3Active", "cImagepath4", "cImagePath4Active", "cDriveList", "cCheckCD4Image", "DriveComboBox1"}},
        {"gps", {"cGpsMake", "cGPSModel", "cGpsSymbolSet", "bSymbolSetCreate", "cmGpsUDdatum", "cmGpsNMEAdatum", "cbGarminWarning", "cGpsDebug", "NumWp", "NumEv", "NumPlotPoints", "NumPlotTrails", "WpNameLengthEdit", "NumRoutesEdit", "NumWpRoutesEdit"}},
        {"Comm", {"configComPort", "configParity", "cStopBits", "configNMEAbaudrate", "configBaudRate", "cUsePvt", "cfgapActive", "cfgapComPort", "cfgapBaudRate", "cfgapParity", "cApOutputInterval", "cAPBout", "cRMBout", "cRMCout", "cBWCout", "cDriver"}},
        {"TabSheet2", {"LowReservedWpSpin", "HighReservedWpSpin", "cRouteWidth"}},
        {"Track", {"TrailColorCombo", "TrailPlotWidth", "cbTrackControlSize"}},
        {"TabSheet3", {"NavNMEAupdateRate", "cbScrollMethod", "TrackTailLength", "cbAlwaysCheck4NewMap", "spinAlwaysCheckMapInterval", "mmPointer", "mmScale", "mmPColor", "mmCSnmea", "cUseDepthSentence", "cbmmPointerSolid", "cfgmmControlsLocked", "cmmCurrentMapDir", "cTrackUpdateDistance", "cTrackPunit", "cIgnoreMapError"}},
        {"TabSheet8", {"cbLegDetails", "cbLinePosition", "txtAlarmDuration", "txtRouteWpProximity", "RwpProximity", "DistColorCombo", "bCompassRose", "cbmmProjectLine", "spinmmProjectLineWidth", "ccmmProjectLineColor"}},
        {"TabSheet5", {"ZoomRange", "Units", "GPSwptShowCombo"}},
    };
    // Runs parallel to the table above: caption i belongs to page i, so a new page needs an entry
    // at the same place in both.
    const char* captions[] = {"System", "Maps", "Map Images", "GPS", "COM", "Objects", "Track", "Moving Map",
                              "Navigation", "GPS Sim"};
    // This local hides the fixture's form, which is the main window.
    TfmConfig form;
    EXPECT_EQ(form.windowTitle(), "Configuration");
    QTabWidget* book = form.ui->PageControl1;
    // An ASSERT, because the loop takes ten pages by index and a missing one would give it a null
    // page.
    ASSERT_EQ(book->count(), 10);
    EXPECT_EQ(book->currentIndex(), 0);
    for (int i = 0; i < 10; ++i) {
        QWidget* page = book->widget(i);
        EXPECT_EQ(page->objectName().toStdString(), pages[i].first);
        EXPECT_EQ(book->tabText(i), captions[i]);
        // findChild also searches nested containers, so a control may sit inside a group box, but
        // it must belong to this page. The control's name is printed when it is missing.
        for (const char* name : pages[i].second) EXPECT_TRUE(page->findChild<QWidget*>(name)) << name;
    }
    EXPECT_EQ(form.ui->cGpsMake->Caption().GetLabelCaption(), "GPS Make");
    EXPECT_EQ(form.ui->bSavePosition->toolTip(), "Save Position and Size of Trovimapper Window Now");
    EXPECT_EQ(form.ui->bSymbolSetCreate->toolTip(),
              "Create a new Trovimapper symbol set to suit a specific model of Garmin GPS");
    EXPECT_EQ(form.ui->bCompassRose->toolTip(), "Set Compass Rose Configuration");
    EXPECT_EQ(form.ui->mmPColor->count(), 39);
    EXPECT_EQ(form.ui->cbMapRegion->count(), 58);
}

// Follows one window through a chain of picks: the make fills the model list, symbol set, datum
// and baud rate, and the model then sets the capacities. Each step starts from the state the last
// one left, so the order of the picks matters.
TEST_F(ConfigFormTest, MakeAndModelFillListsAndCapacities)
{
    TfmConfig form;
    Pick(form.ui->cGpsMake, "Garmin");
    EXPECT_EQ(form.ui->cGPSModel->currentText(), "Other Garmins");
    EXPECT_EQ(form.ui->cGPSModel->count(), 38);
    EXPECT_EQ(form.ui->cGpsSymbolSet->currentText(), "Garmin Symbols");
    EXPECT_EQ(form.ui->cmGpsUDdatum->currentText(), "WGS 84");
    EXPECT_EQ(form.ui->configBaudRate->currentText(), "9600");
    EXPECT_TRUE(form.ui->bSymbolSetCreate->isEnabled());
    // Gathered into one list so that a mismatch prints all seven values together. The expected
    // values below stand in the order of the boxes here.
    std::vector<std::string> capacities;
    for (QLineEdit* box : {form.ui->NumWp, form.ui->NumEv, form.ui->NumPlotPoints, form.ui->NumPlotTrails,
                           form.ui->WpNameLengthEdit, form.ui->NumRoutesEdit, form.ui->NumWpRoutesEdit})
        capacities.push_back(box->text().toStdString());
    EXPECT_EQ(capacities, (std::vector<std::string>{"500", "500", "1024", "1", "6", "20", "30"}));
    EXPECT_TRUE(dialogs.asked.empty()) << "no symbol-set message for a make change";

    Pick(form.ui->cGPSModel, "GPSMAP 176");
    // The same box held 500 for "Other Garmins", so the model alone changed the capacity.
    EXPECT_EQ(form.ui->NumWp->text(), "3000");
    EXPECT_EQ(dialogs.asked.size(), 1u);  // the (*) rows ask for a symbol set when the user picks them

    Pick(form.ui->cGpsMake, "Brunton/Silva");
    // The rate goes from 9600 to 4800 and the symbol set button is switched off again, which shows
    // that a new make undoes what the Garmin pick had set.
    EXPECT_EQ(form.ui->configBaudRate->currentText(), "4800");
    EXPECT_FALSE(form.ui->bSymbolSetCreate->isEnabled());

    // The same port for the autopilot shares the receiver's line settings.
    form.ui->cfgapComPort->SetText("1");
    form.ui->configComPort->SetText("1");
    EXPECT_FALSE(form.ui->cfgapBaudRate->isEnabled());
    // The autopilot's rate follows the NMEA rate box, not configBaudRate.
    EXPECT_EQ(form.ui->cfgapBaudRate->currentText(), form.ui->configNMEAbaudrate->currentText());
}

TEST_F(ConfigFormTest, SaveWritesWhatReadsBackAndCancelWritesNothing)
{
    {
        // The inner block destroys this window before the next is built, so nothing seen later can
        // come from its boxes.
        TfmConfig form;
        Pick(form.ui->cGpsMake, "Garmin");
        Pick(form.ui->cGPSModel, "eTrex Vista");
        Pick(form.ui->cbMapDistance, "Miles");
        Pick(form.ui->cAltitudeUnit, "Meters");
        form.ui->TrailColorCombo->SetSelectedColor(0x008000);
        form.ui->mmScale->setValue(2.3);
        form.ui->cbThumbnail->setChecked(true);
        form.bSaveClick();
    }
    // The setting holds the make's lower-case key, while the box shows "Garmin"; the model is
    // stored just as it is shown.
    EXPECT_EQ(core::TheSettings().GpsMake, "garmin");
    EXPECT_EQ(core::TheSettings().GpsModel, "eTrex Vista");
    EXPECT_EQ(core::TheSettings().DistanceUnit, "Miles");
    // Kept as the reference for both later comparisons: after a Cancel and after a Save without
    // changes.
    const std::string saved = ReadFile(iniPath);
    EXPECT_NE(saved.find("GPS Model=eTrex Vista"), std::string::npos);

    TfmConfig again;  // a new opening reads the file afresh
    EXPECT_EQ(again.ui->cGpsMake->currentText(), "Garmin");
    EXPECT_EQ(again.ui->cGPSModel->currentText(), "eTrex Vista");
    EXPECT_EQ(again.ui->cbMapDistance->currentText(), "Miles");
    EXPECT_EQ(again.ui->cAltitudeUnit->currentText(), "Meters");
    // This unit was never picked. With Miles for distance and Meters for altitude, it reads Feet.
    EXPECT_EQ(again.ui->RwpProximity->text(), "Feet");
    EXPECT_EQ(again.ui->TrailColorCombo->GetSelectedColor(), 0x008000);
    // The scale has been written as text and read back, so the comparison allows for the last bits
    // of the double.
    EXPECT_DOUBLE_EQ(again.ui->mmScale->value(), 2.3);
    EXPECT_TRUE(again.ui->cbThumbnail->isChecked());
    EXPECT_EQ(again.ui->NumWp->text(), "500");

    // A new make changes many boxes at once, so anything written by Cancel would show up in the
    // file.
    Pick(again.ui->cGpsMake, "MLR");
    again.bCancelClick();
    EXPECT_EQ(ReadFile(iniPath), saved);

    // Saving unchanged boxes writes the same file.
    TfmConfig third;
    third.bSaveClick();
    EXPECT_EQ(ReadFile(iniPath), saved);
}

TEST_F(ConfigFormTest, FileMenuOpensTheWindowAndItsChoicesSurviveARestart)
{
    int pages = 0;
    // Queued before the command, since RunCommand does not return while the window is open.
    // Capturing pages by reference is sound for the same reason.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TfmConfig*>(QApplication::activeModalWidget());
        // A failure here leaves only the lambda; pages then stays 0 and the count check after the
        // command fails too.
        ASSERT_TRUE(form);
        pages = form->ui->PageControl1->count();
        Pick(form->ui->cGpsMake, "Eagle");
        Pick(form->ui->cGPSModel, "Expedition");
        Pick(form->ui->cbMapSpeed, "Knots");
        form->ui->bSave->click();
    });
    ASSERT_TRUE(core::RunCommand("Configuration1Click"));
    EXPECT_EQ(pages, 10);
    // Lets the events queued by closing run before the form is looked up.
    QApplication::processEvents();
    EXPECT_FALSE(core::FormExists("fmConfig"));  // closing frees it

    core::InitGlobals();  // a restart reads the file afresh
    ReadSettingsAsStartUp();
    // Eagle is stored under the make key "lowrance", so the key alone cannot tell which name was
    // picked; GpsMakeName keeps it.
    EXPECT_EQ(core::TheSettings().GpsMake, "lowrance");
    EXPECT_EQ(core::TheSettings().GpsMakeName, "Eagle");
    EXPECT_EQ(core::TheSettings().GpsModel, "Expedition");
    EXPECT_EQ(core::TheSettings().SymbolSetName, "lei28");
    EXPECT_EQ(core::TheSettings().SpeedUnit, "Knots");
}

// The region list sorts the four quarters first by a leading blank that the stored default
// and the settings file's values lack: a first start shows the default chosen, and a quarter
// saved shows again after a restart.
TEST_F(ConfigFormTest, MapRegionShowsTheStoredRegion)
{
    // Opens the window, notes the region shown, picks another if one is given, and saves. The
    // result is what was shown before the pick, so a choice can be seen only on the next call.
    const auto shownRegion = [this](const QString& pick) {
        QString shown;
        QTimer::singleShot(0, [&] {
            auto* config = qobject_cast<TfmConfig*>(QApplication::activeModalWidget());
            ASSERT_TRUE(config);
            shown = config->ui->cbMapRegion->currentText();
            if (!pick.isEmpty()) Pick(config->ui->cbMapRegion, pick);
            config->ui->bSave->click();
        });
        // EXPECT rather than ASSERT, because the lambda returns a value and ASSERT works only in
        // functions returning void.
        EXPECT_TRUE(core::RunCommand("Configuration1Click"));
        return shown;
    };
    EXPECT_EQ(shownRegion(" South & East (SE)"), " North & West (NW)");
    // The blank that sorts the item first in the list is not written to the file.
    EXPECT_EQ(core::ReadIniString("Maps", "Map Region", ""), "South & East (SE)");
    Restart();
    // The hemisphere comes from the stored region, here the S of "(SE)".
    EXPECT_EQ(core::TheSettings().RegionHemisphereNS, "S");
    // An empty pick leaves the box alone, so this shows what the restart restored.
    EXPECT_EQ(shownRegion({}), " South & East (SE)");
}

// Saved port settings and a saved make take effect in the running main window: the link
// open on the old port is closed, and the new make's menu replaces the old one's.
TEST_F(ConfigFormTest, SavedPortAndMakeTakeEffectInTheMainWindow)
{
    testsupport::GpsPty receiver;
    platform::ProfileDocument ini;
    ini.WriteString("GPS", "GPS Make", "NMEA only");
    // Maps COM1 to the pseudo-terminal, so that "Com Port" 1 below opens a device the test owns.
    ini.WriteString(platform::kSerialPortsSection, "COM1", receiver.DevicePath());
    ini.WriteString("GPS Communication", "Com Port", "1");
    ini.Save(iniPath);
    ReadSettingsAsStartUp();
    // The lambdas below use the name form for the configuration window; main keeps the main window
    // in reach.
    TfmMainForm& main = *form;
    EXPECT_TRUE(main.Item("nmea_only1")->isVisible());
    ASSERT_TRUE(core::RunCommand("StartCommunication1Click"));
    ASSERT_TRUE(gps::GpsPortIsOpen());

    // Runs one whole visit to the window: open, apply the change, save, close. The change must
    // leave values that Save accepts, because a refused Save keeps the window open and the command
    // would not return.
    auto saveWith = [&](const std::function<void(TfmConfig&)>& change) {
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<TfmConfig*>(QApplication::activeModalWidget());
            ASSERT_TRUE(form);
            change(*form);
            form->ui->bSave->click();
        });
        ASSERT_TRUE(core::RunCommand("Configuration1Click"));
        QApplication::processEvents();
    };
    saveWith([](TfmConfig& form) { form.ui->configComPort->SetText("2"); });
    // Saving port 2 must close the link opened on port 1, and the Start and Stop items must follow
    // it.
    EXPECT_FALSE(gps::GpsPortIsOpen());
    EXPECT_TRUE(main.Item("StartCommunication1")->isEnabled());
    EXPECT_FALSE(main.Item("StopCommunication1")->isEnabled());

    // A Linux user names the port by its device; the link opens on that device.
    saveWith([&](TfmConfig& form) { form.ui->configComPort->SetText(QString::fromStdString(receiver.DevicePath())); });
    EXPECT_TRUE(dialogs.asked.empty());
    // Loaded afresh from disk: the device path is stored as typed, not turned into a port number.
    EXPECT_EQ(platform::ProfileDocument::Load(iniPath).ReadString("GPS Communication", "Com Port", ""),
              receiver.DevicePath());
    ASSERT_TRUE(core::RunCommand("StartCommunication1Click"));
    EXPECT_TRUE(gps::GpsPortIsOpen());
    ASSERT_TRUE(core::RunCommand("StopCommunication1Click"));
    // A path that is no serial device (not there yet, or a plain file) is kept with a warning.
    for (const std::string& path : {iniPath + ".no-device", iniPath}) {
        saveWith([&](TfmConfig& form) { form.ui->configComPort->SetText(QString::fromStdString(path)); });
        // Exactly one message per pass, which is why the list is cleared at the end of the loop.
        ASSERT_EQ(dialogs.Texts().size(), 1u) << path;
        // rfind with position 0 tests that the message starts with this text; whatever follows is
        // left open.
        EXPECT_EQ(
            dialogs.Texts()[0].rfind("Com Port: " + platform::PathInMessage(path) + "\r\nis not a serial device", 0),
            0u)
            << dialogs.Texts()[0];
        EXPECT_EQ(platform::ProfileDocument::Load(iniPath).ReadString("GPS Communication", "Com Port", ""), path);
        dialogs.asked.clear();
    }
    // Goes back to the real device, so that the later saves raise no warning about the port.
    saveWith([&](TfmConfig& form) { form.ui->configComPort->SetText(QString::fromStdString(receiver.DevicePath())); });
    // Text that names no port is still refused.
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<TfmConfig*>(QApplication::activeModalWidget());
        ASSERT_TRUE(form);
        form->ui->configComPort->SetText("12 x");
        form->ui->bSave->click();
        // The refused Save leaves the window open, so it is cancelled here; otherwise the command
        // below would wait for ever. That is also why saveWith is not used.
        form->bCancelClick();
    });
    ASSERT_TRUE(core::RunCommand("Configuration1Click"));
    QApplication::processEvents();
    ASSERT_FALSE(dialogs.Texts().empty());
    EXPECT_EQ(dialogs.Texts().back(), "Com Port: '12 x' is not a valid integer value");
    // Drops the refusal, so the last check sees only what the change of make asks.
    dialogs.asked.clear();

    saveWith([](TfmConfig& form) { Pick(form.ui->cGpsMake, "Garmin"); });
    EXPECT_TRUE(main.Item("Garmin1")->isVisible());
    EXPECT_FALSE(main.Item("nmea_only1")->isVisible());
    EXPECT_TRUE(dialogs.asked.empty());
}

// A stored value that matches no list item must come through a Save unchanged, not be replaced by
// a blank or a default.
TEST_F(ConfigFormTest, ValuesNoItemShowsSurviveASave)
{
    // 1193046 is 0x123456, a colour the list does not offer; position 7 and the region likewise
    // match no item.
    WriteFile("trovim.ini", "[Plot Trail]\r\nTrail Plot Color=1193046\r\n[System]\r\nWindow Position=7\r\n"
                            "[Maps]\r\nMap Region=Atlantis (SE)\r\n");
    TfmConfig form;
    // Index -1 means that nothing is chosen, so Save cannot take the colour from the list.
    EXPECT_EQ(form.ui->TrailColorCombo->currentIndex(), -1);
    form.bSaveClick();
    const auto settings = platform::ProfileDocument::Load(iniPath);
    EXPECT_EQ(settings.ReadString("Plot Trail", "Trail Plot Color", ""), "1193046");
    EXPECT_EQ(settings.ReadString("System", "Window Position", ""), "7");
    EXPECT_EQ(settings.ReadString("Maps", "Map Region", ""), "Atlantis (SE)");
}

TEST_F(ConfigFormTest, VolumesKeepTheirDriveLetters)
{
    // The three flags decide the number after *** in the entry: none set gives 0, the CD's pair
    // gives 2 and the share's last one gives 3. A label, where there is one, stands before the
    // path.
    const platform::MountedVolume root{"/", "", false, false, false}, cd{"/media/cdrom", "MAPS", true, true, false},
                                  share{"/mnt/share", "", false, false, true};
    const std::string before = ReadFile(iniPath);
    std::vector<ConfigBoxes::DriveEntry> entries = DriveListEntries({root, cd});
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Text, "C:  (/)***0");
    EXPECT_EQ(entries[1].Text, "D:  MAPS  (/media/cdrom)***2");
    EXPECT_EQ(ReadFile(iniPath), before);  // recorded only when saved
    // From here on C belongs to the root and D to the CD, whether or not they are mounted.
    RecordDriveLetters({root, cd});
    // Another day the share is mounted first and the root is gone: the CD keeps D.
    entries = DriveListEntries({share, cd});
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Text, "D:  MAPS  (/media/cdrom)***2");
    // The share gets E although the root is absent, because C stays reserved for it. The entries
    // come in letter order, so the CD is first even though it was passed second.
    EXPECT_EQ(entries[1].Text, "E:  (/mnt/share)***3");
    // Letters are matched without regard to case, and one with no volume recorded gives an empty
    // root.
    EXPECT_EQ(data::ImagePlaces().DriveRoot('d'), "/media/cdrom");
    EXPECT_EQ(data::ImagePlaces().DriveRoot('Q'), "");

    // The checked drives are the [Map Images] "Check Drives" letters.
    WriteFile("trovim.ini", ReadFile(iniPath) + "[Map Images]\r\nCheck Drives=E\r\n");
    Configuration config;
    config.hooks = ProgramConfigHooks(form);
    // The list must be filled before ReadSettings, which ticks the entries already there. Entry 0
    // is D and entry 1 is E, so "Check Drives=E" ticks only the second.
    config.boxes.cDriveList = DriveListEntries({share, cd});
    config.ReadSettings();
    EXPECT_FALSE(config.boxes.cDriveList[0].Checked);
    EXPECT_TRUE(config.boxes.cDriveList[1].Checked);
    EXPECT_EQ(core::TheSettings().CheckDriveLetters, "E");
}

TEST_F(ConfigFormTest, HelpOpensTheConfigurationPageAtThePagesAnchor)
{
    // The program's own help pages beside the program.
    platform::SetExecutableFolder(TROVIM_SOURCE_DIR "/resources/help");
    std::vector<std::string> shown;
    TfmConfig form;
    // The first page has no anchor of its own and opens the plain page; the other two each add
    // theirs.
    for (QWidget* page : {form.ui->TabSheet7, form.ui->Comm, form.ui->gps}) {
        form.ui->PageControl1->setCurrentWidget(page);
        form.bHelpClick();
        const platform::HelpPane* pane = platform::HelpWindowPane();
        ASSERT_TRUE(pane);
        const std::string fragment = pane->source().fragment().toStdString();
        // Only the file name is kept, so the result does not depend on where the source folder
        // lies.
        shown.push_back(QFileInfo(QString::fromStdString(pane->PageFile())).fileName().toStdString()
                        + (fragment.empty() ? "" : "#" + fragment));
    }
    core::CloseAllHtmlHelp();
    EXPECT_EQ(shown, (std::vector<std::string>{"config.html", "config.html#communication", "config.html#gps"}));
}


// Tab and Enter move into a field without selecting its text: the caret stays where it
// was, so typing goes in there instead of replacing the value.
TEST_F(ConfigFormTest, EnteringAFieldByKeySelectsNothing)
{
    // The defaults are the failing values, so a lambda that stops early cannot let the checks
    // below pass.
    struct Seen {
        bool focused = false, tabSelected = true, enterMovedOn = false, enterSelected = true, spinSelected = true;
        int tabCaret = -1;
    } seen;
    QTimer::singleShot(0, [&] {
        auto* config = qobject_cast<TfmConfig*>(QApplication::activeModalWidget());
        ASSERT_TRUE(config);
        Ui::fmConfig& ui = *config->ui;
        // A widget gets the keyboard focus only in the active window, and the activation arrives
        // as an event; hence the processEvents before any setFocus.
        config->activateWindow();
        QCoreApplication::processEvents();
        ui.PageControl1->setCurrentWidget(ui.gps);
        // A caret at 1 can be told from one reset to the start.
        ui.NumWp->setCursorPosition(1);
        // Qt's line edit normally selects all its text when focus comes by Tab, so the reason
        // given here is what puts the behaviour to the test.
        ui.NumWp->setFocus(Qt::TabFocusReason);
        seen.focused = ui.NumWp->hasFocus();
        seen.tabSelected = ui.NumWp->hasSelectedText();
        seen.tabCaret = ui.NumWp->cursorPosition();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(ui.NumWp, &enter);
        auto* next = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        // If focus lands on something other than a line edit, next is null: this stays false and
        // the test fails, although enterSelected would look right.
        seen.enterMovedOn = next && next != ui.NumWp;
        seen.enterSelected = next && next->hasSelectedText();
        ui.PageControl1->setCurrentWidget(ui.TabSheet7);
        ui.cScrollIncrement->setFocus(Qt::BacktabFocusReason);
        // A spin box does its editing in an inner line edit, so the selection is read from there.
        seen.spinSelected = !ui.cScrollIncrement->findChild<QLineEdit*>()->selectedText().isEmpty();
        ui.bCancel->click();
    });
    ASSERT_TRUE(core::RunCommand("Configuration1Click"));
    // Checked first and as an ASSERT: had the field never got the focus, an empty selection would
    // prove nothing.
    ASSERT_TRUE(seen.focused);
    EXPECT_FALSE(seen.tabSelected);
    EXPECT_EQ(seen.tabCaret, 1);
    EXPECT_TRUE(seen.enterMovedOn);
    EXPECT_FALSE(seen.enterSelected);
    EXPECT_FALSE(seen.spinSelected);
}

}  // namespace
