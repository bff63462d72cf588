// A write that fails never ends the program: with the settings file unable to take a write
// and files saved into a folder that does not exist, each action shows why it failed and the
// program goes on (the windows that keep their place or unit as they close among them).
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/ui/form_registry.h"
#include "data/object_tables.h"
#include "data/track_file.h"
#include "data/track_store.h"
#include "platform/com_ports.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/program_fixture.h"
#include "windows/ui/point_property_dialogs.h"
#include "windows/ui/text_file_option_windows.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string FileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct FailedWrites : testsupport::DemoMapTest {
    // Every settings write fails from here on: the settings file's place holds a folder.
    void MakeSettingsUnwritable()
    {
        const std::string settings = core::SettingsFilePath();
        std::filesystem::remove(settings);
        std::filesystem::create_directory(settings);
    }
    // How many messages said that the settings file cannot be written.
    std::size_t SettingsFailuresShown() const
    {
        std::size_t n = 0;
        for (const std::string& text : dialogs.Texts())
            n += text.find(core::UnableToWriteText(core::SettingsFilePath())) != std::string::npos;
        return n;
    }
    bool Shown(const std::string& part) const
    {
        for (const std::string& text : dialogs.Texts())
            if (text.find(part) != std::string::npos) return true;
        return false;
    }
    // The program goes on: its main window shows and a command still runs.
    void ExpectAlive()
    {
        QCoreApplication::processEvents();
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(core::RunCommand("Zoom1001Click"));
    }
    // Closes the window as the window manager does: by its close event, not a button.
    static void CloseAsTheWindowManager(QWidget& window)
    {
        window.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A click as the user makes it: dispatched by the program's event loop.
    static void Click(QPushButton& button)
    {
        QMetaObject::invokeMethod(&button, &QPushButton::click, Qt::QueuedConnection);
        QCoreApplication::sendPostedEvents(&button, QEvent::MetaCall);
    }
    // The settings as each test starts with them.
    void ResetSettings()
    {
        std::ofstream(core::SettingsFilePath(), std::ios::binary | std::ios::trunc)
            << "[Help]\r\nShow Start=0\r\nGetting Started=0\r\n";
    }
    static void Trigger(const char* item)
    {
        QAction* action = core::MainWindowItem(item);
        ASSERT_NE(action, nullptr) << item;
        action->trigger();
    }
};

TEST_F(FailedWrites, WaypointPlusSavesIntoAMissingFolderShowTheFilesMessage)
{
    ASSERT_TRUE(data::ReadTrackFile(1, std::string(TROVIM_SOURCE_DIR) + "/resources/demo/demo.plt", false));
    const std::string missing = Path("no such folder");
    struct Case {
        const char* what;
        std::function<void()> run;
    };
    const std::vector<Case> cases = {
        {"Save Waypoints to WP+ Text File", [] { Trigger("SaveWaypointstoTextFile1"); }},
        {"Save Track to WP+ Text File", [] { Trigger("SaveTracktoTextFile1"); }},
        {"Export Waypoints to Text File as Waypoint+",
         [] {
             OnNext<windows::TfmExportWp>([](windows::TfmExportWp& options) {
                 options.cbFormat->setCurrentText("Waypoint+");
                 options.bOK->click();
             });
             ASSERT_TRUE(core::RunCommand("ExportWaypointstoTextFile1Click"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.asked.clear();
        form->SetStatusText(0, "");
        const std::string path = missing + "/out.txt";
        dialogs.AcceptFile(path);
        c.run();
        EXPECT_TRUE(Shown(path)) << "the file's own message names it";
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_EQ(form->StatusText(0).find("Saved"), std::string::npos) << "no success after a failure";
        ExpectAlive();
    }
}

TEST_F(FailedWrites, AlmanacWithoutAReceiverWritesNothing)
{
    core::TheSettings().GpsMake = "garmin";
    core::TheSettings().GpsComPort = 1;
    platform::ClearComPortDevices();
    platform::SetComPortDevice(1, Path("no receiver here"));
    for (const std::string& file : {Path("almanac.txt"), Path("no such folder/almanac.txt")}) {
        SCOPED_TRACE(file);
        dialogs.asked.clear();
        dialogs.messageAnswers.push_back(platform::ModalResult::Ok);
        dialogs.AcceptFile(file);
        ASSERT_TRUE(core::RunCommand("GetAlmanac1Click"));
        EXPECT_FALSE(dialogs.asked.empty());
        EXPECT_FALSE(std::filesystem::exists(file));
        ExpectAlive();
    }
    platform::ClearComPortDevices();
}

// Each action that keeps a setting, with the settings file unable to take it: the failure
// is shown and the program goes on; a dialog whose Save failed stays open.
TEST_F(FailedWrites, SettingsWritesThatFailAreShown)
{
    MakeSettingsUnwritable();

    // Elevation Configuration: Save shows the failure and the dialog stays open.
    bool openAfterSave = false;
    OnNext<QDialog>([&openAfterSave](QDialog& dialog) {
        QTimer::singleShot(0, [&openAfterSave, &dialog] {
            openAfterSave = dialog.isVisible();
            dialog.reject();
        });
        dialog.findChild<QPushButton*>("bSave")->click();
    });
    ASSERT_TRUE(core::RunCommand("ElevationConfigurationClick"));
    EXPECT_GE(SettingsFailuresShown(), 1u);
    EXPECT_TRUE(openAfterSave);
    ExpectAlive();

    // Windows that keep a setting as they open, and as they close by the window manager.
    for (const char* name : {"fmAreaCalc", "fmPOI", "fmRangeRings", "fmMMsimulator"}) {
        SCOPED_TRACE(name);
        dialogs.asked.clear();
        QWidget* window = core::GetForm(name);
        ASSERT_NE(window, nullptr);
        window->show();
        QCoreApplication::processEvents();
        CloseAsTheWindowManager(*window);
        EXPECT_GE(SettingsFailuresShown(), 1u);
        ExpectAlive();
    }

    // Track Filter: Save and Load keep the folder of their file.
    QWidget* filter = core::GetForm("fmTrackFilter");
    ASSERT_NE(filter, nullptr);
    filter->show();
    for (const char* button : {"bSave", "bLoad"}) {
        SCOPED_TRACE(button);
        dialogs.asked.clear();
        dialogs.AcceptFile(Path("setup.flt"));
        Click(*filter->findChild<QPushButton*>(button));
        EXPECT_GE(SettingsFailuresShown(), 1u);
        ExpectAlive();
    }
    filter->close();
}

// The windows that keep their place or unit as they close: every way of closing keeps them
// (a button, the window manager, the program's end), and none that fails ends the program.
TEST_F(FailedWrites, WindowsKeepTheirSettingsAsTheyCloseAndShowAFailure)
{
    const std::vector<const char*> names = {"fmLegDistance", "fmElevationDisplay", "fmTrackGraph", "fmMapProfile",
                                            "fmTrackFilter", "fmElevControl",      "fmTrackMove",  "fmEditPosition",
                                            "fmNavControl",  "fmMovingMapControl"};
    const auto open = [](const char* name) {
        QWidget* window = core::GetForm(name);
        if (window) window->show();
        QCoreApplication::processEvents();
        return window;
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::string before = FileText(core::SettingsFilePath());
        QWidget* window = open(name);
        ASSERT_NE(window, nullptr);
        if (!window->isWindow()) continue;  // docked in the main window: no place of its own
        CloseAsTheWindowManager(*window);
        EXPECT_NE(FileText(core::SettingsFilePath()), before) << "closing keeps the window's settings";
    }
    // Open as the program ends: its end closes them, and they keep their settings.
    ResetSettings();
    for (const char* name : names) ASSERT_NE(open(name), nullptr) << name;
    Restart();
    const std::string kept = FileText(core::SettingsFilePath());
    for (const char* section : {"[Leg Distance]", "[Track Move]"}) EXPECT_NE(kept.find(section), std::string::npos) << section;

    // Turned off by their tool buttons, the index map and the distance windows close and keep
    // their settings.
    for (const auto& [button, section] :
         {std::pair{"bIndexMap", "[Index Map]"}, {"bDistanceDisplay", "[Leg Distance]"}}) {
        SCOPED_TRACE(button);
        ResetSettings();
        QAbstractButton* b = form->Button(button);
        ASSERT_NE(b, nullptr);
        b->click();
        QCoreApplication::processEvents();
        b->click();
        EXPECT_NE(FileText(core::SettingsFilePath()).find(section), std::string::npos);
    }

    // The Track Point Properties dialog keeps its altitude unit however it closes.
    for (const bool byButton : {true, false}) {
        SCOPED_TRACE(byButton ? "Cancel" : "window manager");
        ResetSettings();
        windows::TfmTpProperties dialog(form);
        dialog.show();
        dialog.cAltUnit->setCurrentIndex(1);
        if (byButton)
            dialog.bCancel->click();
        else
            CloseAsTheWindowManager(dialog);
        EXPECT_NE(FileText(core::SettingsFilePath()).find("Altitude Unit="), std::string::npos);
    }

    // With the settings file unable to take a write, each close shows the failure.
    MakeSettingsUnwritable();
    for (const char* name : names) {
        SCOPED_TRACE(name);
        dialogs.asked.clear();
        QWidget* window = open(name);
        ASSERT_NE(window, nullptr);
        if (!window->isWindow()) continue;
        CloseAsTheWindowManager(*window);
        EXPECT_GE(SettingsFailuresShown(), 1u);
        ExpectAlive();
    }
    {
        dialogs.asked.clear();
        windows::TfmTpProperties dialog(form);
        dialog.show();
        Click(*dialog.bCancel);
        EXPECT_GE(SettingsFailuresShown(), 1u);
        EXPECT_TRUE(dialog.isVisible()) << "a dialog stays open after the message";
        Click(*dialog.bCancel);
        EXPECT_FALSE(dialog.isVisible());
    }
    ExpectAlive();
}

// Quit with windows open and the settings file unable to take a write: the failure is said
// once, however many of the windows fail the same way as the program ends them, and the
// program ends as it ends, not by a crash; the next Quit says it again.
TEST_F(FailedWrites, QuitSaysTheFailureOnceAndEnds)
{
    for (const int quit : {1, 2}) {
        SCOPED_TRACE(quit);
        for (const char* name : {"fmRangeRings", "fmMMsimulator", "fmLegDistance", "fmTrackMove"})
            if (QWidget* window = core::GetForm(name)) window->show();
        QCoreApplication::processEvents();
        MakeSettingsUnwritable();
        dialogs.asked.clear();
        Trigger("ExitItem");
        QCoreApplication::processEvents();
        EXPECT_FALSE(form->isVisible());
        Restart([this] {
            std::filesystem::remove_all(core::SettingsFilePath());
            ResetSettings();
        });
        EXPECT_EQ(SettingsFailuresShown(), 1u);
        ExpectAlive();
    }
}

}  // namespace
