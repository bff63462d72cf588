// Single-value settings access, window placement and the file-location rules.
#include "core/settings_store.h"

#include "core/globals.h"
#include "platform/profile_file.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/settings_fixture.h"

#include <sys/stat.h>

namespace {

using namespace core;

TEST_F(SettingsFolderTest, SingleValuesGoStraightToTheFile)
{
    EXPECT_EQ(core::ReadIniInteger("Track Control", "Left", 12), 12);  // no file yet
    core::WriteIniInteger("Track Control", "Left", 30);
    core::WriteIniBool("Track Control", "Docked", true);
    EXPECT_EQ(ReadFile(iniPath), "[Track Control]\r\nLeft=30\r\nDocked=1\r\n");
    EXPECT_EQ(core::ReadIniInteger("track control", "LEFT", 0), 30);
    EXPECT_TRUE(core::ReadIniBool("Track Control", "Docked", false));
    // A settings file of another letter case is the same file.
    std::filesystem::rename(iniPath, folder + "/TROVIM.INI");
    EXPECT_EQ(core::ReadIniString("Track Control", "Left", ""), "30");
}

TEST_F(SettingsFolderTest, WindowBoundsArePulledBackOnScreen)
{
    core::SetScreenSize(1024, 768);
    WriteFile("trovim.ini",
              "[A]\r\nLeft=-5\r\nTop=20\r\nWidth=2000\r\nHeight=10\r\n"
              "[B]\r\nLeft=100\r\nTop=abc\r\nWidth=300\r\n"
              "[C]\r\nLeft=5000\r\nTop=-3\r\n");
    const core::FormBounds a = core::RestoreFormBounds("A", 400, 300);
    EXPECT_EQ(a.Left, 100);
    EXPECT_EQ(a.Top, 20);
    EXPECT_EQ(a.Width, 824);  // 1024 - 100 - 100
    EXPECT_EQ(a.Height, 75);
    // A stored text that is no integer takes its default; the other keys still count.
    const core::FormBounds b = core::RestoreFormBounds("B", 400, 250);
    EXPECT_EQ(b.Top, 100);
    EXPECT_EQ(b.Width, 300);
    EXPECT_EQ(b.Height, 250);
    // A place beyond the screen (saved on a larger one) gives 100 and a negative one 0,
    // whatever the window's size; one on the screen stays, though the window reaches past it.
    const core::FormBounds c = core::RestoreFormPosition({1, 2, 333, 444}, "C", 7, 8);
    EXPECT_EQ(c.Left, 100);
    EXPECT_EQ(c.Top, 0);
    EXPECT_EQ(c.Width, 333);
    core::SaveFormPosition({1024, 769, 0, 0}, "E");
    const core::FormBounds e = core::RestoreFormPosition({1, 2, 333, 444}, "E", 7, 8);
    EXPECT_EQ(e.Left, 1024);
    EXPECT_EQ(e.Top, 100);
    core::SaveFormBounds({5, 6, 7, 8}, "D");
    const core::FormBounds d = core::RestoreFormPosition({}, "D", 0, 0);
    EXPECT_EQ(d.Left, 5);
    EXPECT_EQ(d.Top, 6);
    core::TheSettings().ScreenScaleFactor = 1.25;
    EXPECT_EQ(core::ScaleToScreen(10), 12);  // 12.5 halves to even
    EXPECT_EQ(core::RestoreFormBounds("None", 100, 100).Width, 125);
}

TEST_F(SettingsFolderTest, MovedFilesAreFoundByTheirName)
{
    std::filesystem::create_directories(folder + "/Sound Files");
    WriteFile("Sound Files/Alarm.WAV", "x");
    EXPECT_EQ(core::ResolveProgramFilePath("C:\\Old Place\\alarm.wav"), folder + "/Sound Files/Alarm.WAV");
    EXPECT_EQ(core::ResolveProgramFilePath("/nowhere/none.wav"), "$$$");
    EXPECT_EQ(core::ResolveProgramFilePath("D:\\\\share\\none.wav"), "D:\\\\share\\none.wav");

    std::filesystem::create_directories(folder + "/maps");
    WriteFile("maps/area.map", "");
    WriteFile("maps/area.jpg", "");
    EXPECT_EQ(core::LocateFile("C:\\Maps\\area.jpg", folder + "/maps/area.map"), folder + "/maps/area.jpg");
    EXPECT_EQ(core::LocateFile("C:\\Maps\\gone.jpg", folder + "/maps/area.map"), "C:\\Maps\\gone.jpg");
}

// A stored name holding a NUL (from a map, a waypoint file or a client) is a file that is not
// there, wherever it is looked up: the system would take the part before the NUL for another
// file, and a refusal would leave a paint or a print that looks the name up.
TEST_F(SettingsFolderTest, ANameHoldingANulIsAFileNotFound)
{
    std::filesystem::create_directories(folder + "/Sound Files");
    std::filesystem::create_directories(folder + "/symbols");
    std::filesystem::create_directories(folder + "/maps");
    WriteFile("Sound Files/Alarm.WAV", "x");
    WriteFile("symbols/flag.bmp", "x");
    WriteFile("maps/area.map", "");
    WriteFile("maps/area.jpg", "");
    const auto nul = [](const std::string& before, const std::string& after = "") {
        return before + std::string(1, '\0') + after;
    };
    EXPECT_EQ(core::ResolveFeatureSymbol("flag.bmp"), folder + "/symbols/flag.bmp");
    for (const std::string& name : {nul("flag.bmp"), nul("flag.bmp", "x"), nul("", "flag.bmp"), nul("FLAG.BMP")}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(core::ResolveFeatureSymbol(name), "$$$");
    }
    for (const std::string& name : {nul(folder + "/Sound Files/Alarm.WAV"), nul("alarm.wav", ".txt"),
                                    nul("C:\\Old Place\\alarm.wav"), nul("D:\\\\share\\none.wav")}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(core::ResolveProgramFilePath(name), "$$$");
        EXPECT_EQ(core::ResolveAttachedFile("\"" + name + "\" /play"), "$$$");
    }
    EXPECT_FALSE(core::FileExists(nul(folder + "/maps/area.jpg")));
    EXPECT_FALSE(core::DirectoryExists(nul(folder + "/maps")));
    const std::string moved = nul("C:\\Maps\\area.jpg");
    EXPECT_EQ(core::LocateFile(moved, folder + "/maps/area.map"), moved);
}

TEST_F(SettingsFolderTest, ReadOnlyFileAsksBeforeSaving)
{
    WriteFile("data.wpt", "x");
    const std::string path = folder + "/data.wpt";
    EXPECT_FALSE(core::CheckFileWritable(path));  // writable: no question
    chmod(path.c_str(), 0444);
    platform::ScriptedDialogs dialogs;
    dialogs.messageAnswers = {platform::ModalResult::Abort, platform::ModalResult::Yes};
    EXPECT_TRUE(core::CheckFileWritable(path));
    EXPECT_TRUE(platform::IsReadOnlyFile(path));
    EXPECT_FALSE(core::CheckFileWritable(path));
    EXPECT_FALSE(platform::IsReadOnlyFile(path));
    ASSERT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(dialogs.asked[0].text,
              "This file has an attribute of Read Only and cannot be saved.\r\n\r\n"
              "Press Yes to change the attribute and save the file.\r\n\r\n"
              "If the file is on a CDROM it cannot be saved.");
    EXPECT_FALSE(core::CheckFileWritable(folder + "/missing"));
}

TEST_F(SettingsFolderTest, DataFileFolderIsRemembered)
{
    core::SetDataFileFolder("/data/gps");
    EXPECT_EQ(core::TheProgramFiles().DataFileFolder, "/data/gps");
}

}  // namespace
