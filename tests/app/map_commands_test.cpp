// Map and receiver command rules: discard check, opening position, print size rule,
// attachments (maps open in the program, documents after asking, programs refused),
// alarm plans and picture places, and the man-overboard waypoint.
#include "app/program_state.h"
#include "app/alarm_rules.h"
#include "app/attachments.h"
#include "core/units.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "app/gps_commands.h"
#include "navigation/navigation.h"
#include "app/map_commands.h"
#include "data/object_tables.h"
#include "gps/nmea_input.h"
#include "mapview/map_index.h"
#include "platform/clock.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/store_window_stand_ins.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <utility>

namespace {

using platform::ModalResult;

// Stands in for the desktop and writes down what a command hands over. The prefix "doc " or "run "
// tells which way a path went, so one list shows the route, the order and the count.
struct RecordingDesktop : app::DesktopHooks {
    std::vector<std::string> opened;
    bool OpenDocument(const std::string& path) override
    {
        opened.push_back("doc " + path);
        return true;
    }
    bool StartProgram(const std::string& program, const std::vector<std::string>&) override
    {
        opened.push_back("run " + program);
        return true;
    }
    // Pictures and sounds are refused and leave no entry, so an empty list speaks of documents and
    // programs alone.
    bool ShowPicture(const std::string&) override { return false; }
    bool PlaySound(const std::string&) override { return false; }
};

struct MapCommandFixture : ::testing::Test {
    platform::ScriptedDialogs dialogs;
    RecordingDesktop desktop;
    // One folder per process and test: ctest runs the tests of this fixture side by side.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
        ("trovim_map_commands_" + std::to_string(::getpid()) + "_" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The reset comes before the hooks and folders are set, so it cannot undo them.
    void SetUp() override
    {
        app::ResetAllState();
        app::InstallDesktopHooks(&desktop);
        std::filesystem::create_directories(dir);
        // The program folder is the test's own folder, so a default path built from it, such as
        // the track log's, stays inside the temporary directory.
        core::TheProgramFiles().ProgramFolder = dir.string();
        core::TheProgramFiles().IniFileName = "trovim.ini";
        testsupport::JoinStoresWithoutWindows();
        // No main window: its menus show the navigation state nowhere.
        navigation::SetNavigationStateHook([](bool) {});
    }
    // Undoes SetUp in reverse order. The desktop hook points at a member of this fixture, so it
    // has to go before the fixture is destroyed.
    void TearDown() override
    {
        navigation::SetNavigationStateHook(nullptr);
        testsupport::LeaveStoresWithoutWindows();
        app::InstallDesktopHooks(nullptr);
        std::filesystem::remove_all(dir);
        app::ResetAllState();
    }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = (dir / name).string();
        // Binary mode keeps the bytes as given. The stream is a temporary that closes at the end
        // of this statement, so the file is complete when its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

}  // namespace

TEST_F(MapCommandFixture, DiscardCheckAsksOnlyForUnsavedMaps)
{
    // Close Map empties the stores (the waypoint file is forgotten); Blank Map keeps them.
    core::TheMapSession().WaypointFileName = "/data/a.wpt";
    // A map without a name raises no question even with the saved flag off, so the flag alone does
    // not decide.
    core::TheMapSession().MapFileName = "";
    core::TheMapSession().MapFileSaved = false;
    app::CloseMapCommand();  // the blank map: no question
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_EQ(core::TheMapSession().WaypointFileName, "");
    core::TheMapSession().WaypointFileName = "/data/a.wpt";
    core::TheMapSession().MapFileName = "/maps/a.map";
    core::TheMapSession().MapFileSaved = false;
    // The answers are used in order: No leaves a.map in place at the first call, Yes lets the
    // second one clear it.
    dialogs.messageAnswers = {ModalResult::No, ModalResult::Yes};
    app::ClearMapCommand();
    EXPECT_EQ(core::TheMapSession().MapFileName, "/maps/a.map");
    app::ClearMapCommand();
    EXPECT_NE(core::TheMapSession().MapFileName, "/maps/a.map");
    EXPECT_EQ(core::TheMapSession().WaypointFileName, "/data/a.wpt");
    // Both questions come from the two Blank Map calls, as Close Map asked nothing above.
    EXPECT_EQ(dialogs.asked.size(), 2u);
}

TEST_F(MapCommandFixture, OpeningPositionAndPrintRule)
{
    // The position goes through the map file writer into the file's "MOP" line.
    core::TheMapSession().MapLoaded = true;
    // At 200 percent a screen position is twice the map position, so 400,300 must be stored as
    // 200,150.
    core::TheMapSession().ZoomPercent = 200;
    core::TheMapSession().CurrentMapFile = (dir / "a.map").string();
    // No comes first, so the check that no file exists runs before the agreed call creates it.
    dialogs.messageAnswers = {ModalResult::No, ModalResult::Yes};
    EXPECT_FALSE(app::SaveMapPositionCommand(400, 300));
    EXPECT_FALSE(std::filesystem::exists(core::TheMapSession().CurrentMapFile));
    EXPECT_TRUE(app::SaveMapPositionCommand(400, 300));
    std::ifstream in(core::TheMapSession().CurrentMapFile, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("MOP,Map Open Position,200,150\r\n"), std::string::npos) << text;

    // A map file that cannot be written is reported; nothing escapes the command.
    core::TheMapSession().CurrentMapFile = (dir / "missing folder" / "b.map").string();
    // The list of dialogs still holds the questions from above, so the failure case counts from
    // here. The folder in the new path is never created, which makes the write fail.
    const std::size_t before = dialogs.asked.size();
    dialogs.messageAnswers = {ModalResult::Yes};
    EXPECT_NO_THROW(app::SaveMapPositionCommand(10, 10));
    EXPECT_EQ(dialogs.asked.size(), before + 2);  // the question, then the failure

    // A tie goes to the even neighbour: 2.5 down to 2, 3.5 up to 4.
    EXPECT_EQ(core::RoundHalfEven(2.5), 2);
    EXPECT_EQ(core::RoundHalfEven(3.5), 4);
    // With the first argument true, the last one decides here: 20 is refused and 25 is allowed.
    // With the first argument false, the refused numbers pass.
    EXPECT_FALSE(app::MapPrintAllowed(true, 20000, 9000, 20));
    EXPECT_TRUE(app::MapPrintAllowed(true, 20000, 9000, 25));
    EXPECT_TRUE(app::MapPrintAllowed(false, 20000, 9000, 20));
}

TEST_F(MapCommandFixture, AttachmentsNeverStartPrograms)
{
    // A slash after a space starts the parameters, and the quotes are dropped. The slashes inside
    // a plain path do not split it, as the next line shows.
    EXPECT_EQ(core::SplitAttachmentName("\"notes.pdf /p\"").File, "notes.pdf");
    EXPECT_EQ(core::SplitAttachmentName("/home/u/notes.pdf").File, "/home/u/notes.pdf");
    const std::string doc = Write("notes.txt", "hello");
    // The extension .dat does not give a script away, so the "#!" at the start of the file has to.
    // The map's extension is in capitals to show that case does not matter.
    const std::string script = Write("notes.dat", "#!/bin/sh\necho hi\n");
    const std::string exe = Write("tool.exe", "MZ...");
    const std::string map = Write("harbour.MAP", "x");
    EXPECT_EQ(app::ClassifyAttachment(script), app::AttachmentKind::Program);
    EXPECT_EQ(app::ClassifyAttachment(exe), app::AttachmentKind::Program);
    EXPECT_EQ(app::ClassifyAttachment(map), app::AttachmentKind::Map);
    EXPECT_EQ(app::ClassifyAttachment(doc), app::AttachmentKind::Document);

    // A map is opened by the map opener (which reports what this one lacks), never handed
    // to the desktop.
    app::OpenAttachmentCommand(map + " /readonly");
    // The one dialog is the map opener's complaint about a file holding just "x". That it got so
    // far shows " /readonly" was split off before the file was looked up.
    EXPECT_TRUE(desktop.opened.empty());
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_NE(dialogs.asked[0].text.find("This map file is missing information"), std::string::npos);
    dialogs.asked.clear();

    // Two answers are enough, since only the two calls for the document ask. The script and the
    // executable each bring up a notice, which makes four dialogs, the script's at index 2.
    dialogs.messageAnswers = {ModalResult::No, ModalResult::Yes};
    app::OpenAttachmentCommand(doc);  // declined
    app::OpenAttachmentCommand(doc + " /print");  // agreed; the parameters are dropped
    app::OpenAttachmentCommand(script);
    app::OpenAttachmentCommand(exe);
    EXPECT_EQ(desktop.opened, std::vector<std::string>{"doc " + doc});
    ASSERT_EQ(dialogs.asked.size(), 4u);
    EXPECT_NE(dialogs.asked[2].text.find("is a program or a script and is not started."), std::string::npos);

    app::OpenAttachmentCommand((dir / "missing.txt").string());
    EXPECT_EQ(dialogs.asked.back().text, "File Attachment not found.");
    const app::CompanionCommand img = app::Img2KvfCommand("/prog", "/maps/my map.tif");
    // The path has a space and is still one argument: the arguments are a list, so no quoting is
    // needed and nothing splits at the space.
    EXPECT_EQ(img.Arguments, std::vector<std::string>{"/fn=/maps/my map.tif"});
}

TEST_F(MapCommandFixture, AlarmPlansAndPicturePlaces)
{
    data::WayPoints wp;
    wp.ProximityMode = 1;
    EXPECT_TRUE(app::PlanNavigationAlarm("wp", wp).Nothing);
    wp.ProximityMode = 2;
    wp.ProximityDistance = 50;
    // The kind counts as well as the mode: the same waypoint with mode 2 gives no alarm as
    // "routewp" but does as "wp" below.
    EXPECT_TRUE(app::PlanNavigationAlarm("routewp", wp).Nothing);
    // The parameter after the file name must not reach SoundFile, and 2.5 seconds become 2500 ms.
    // With a sound to play, no warning window is shown.
    wp.ProximityFile = Write("bell.wav", "RIFF") + " /loud";
    wp.ProximityTime = 2.5f;
    app::AlarmPlan plan = app::PlanNavigationAlarm("wp", wp);
    EXPECT_TRUE(plan.SoundIsWave);
    EXPECT_EQ(plan.SoundFile, (dir / "bell.wav").string());
    EXPECT_EQ(plan.DurationMs, 2500);
    EXPECT_FALSE(plan.ShowWarningWindow);
    // Without a sound file the alarm falls back to the warning window, for "az" as for "wp".
    wp.ProximityFile.clear();
    EXPECT_TRUE(app::PlanNavigationAlarm("wp", wp).ShowWarningWindow);
    EXPECT_TRUE(app::PlanNavigationAlarm("az", wp).ShowWarningWindow);
    // The alarm time in milliseconds; a time the timer could not run ends the alarm at once.
    const std::pair<float, int> durations[] = {{10.0f, 10000}, {0.0004f, 0}, {0.0006f, 1}, {-1.0f, 0},
                                               {std::numeric_limits<float>::quiet_NaN(), 0},
                                               {1e10f, std::numeric_limits<int>::max()}};
    // Seconds are rounded to whole milliseconds: 0.0004 s is 0.4 ms and gives 0, 0.0006 s is 0.6
    // ms and gives 1. Negative and not-a-number times give 0, and 1e10 s is held at the largest
    // int instead of overflowing.
    for (const auto& [seconds, ms] : durations) {
        wp.ProximityTime = seconds;
        EXPECT_EQ(app::PlanNavigationAlarm("wp", wp).DurationMs, ms) << seconds;
    }
    const app::PicturePlace p = app::PlaceAlarmPicture(5, 100, 100, 17, 17, 40, 40);
    EXPECT_EQ(p.Left, 88);
    EXPECT_EQ(p.Top, 147);
}

TEST_F(MapCommandFixture, ManOverboardNamesTheWaypointAndNavigates)
{
    for (auto& w : data::WaypointTable) w = data::ClearedWaypoint();
    // Latitude and longitude both 0 stand for no position, so the command must leave the target at
    // -1.
    gps::FixStateOf().Lat = gps::FixStateOf().Lon = 0;
    app::ManOverboardCommand();
    EXPECT_EQ(core::TheSettings().NavTargetWaypoint, -1);  // no position yet: nothing
    // Numbers 1..20 are kept for map features: 21 is the first free slot.
    data::WaypointTable[5].Lat = 1;
    // Slot 5 already bears the name that slot 21 would get, so the new waypoint has to take a
    // letter and becomes MOB21A.
    data::WaypointTable[5].Name = "MOB21";
    core::TheSettings().WaypointCapacity = 250;
    gps::FixStateOf().Lat = 45;
    gps::FixStateOf().Lon = 7;
    app::ManOverboardCommand();
    EXPECT_EQ(data::WaypointTable[21].Name, "MOB21A");
    EXPECT_EQ(data::WaypointTable[21].DisplayFormat, 7);
    // The new slot number has to arrive in the settings and in the route's point 1 alike, with
    // navigation switched on.
    EXPECT_EQ(core::TheSettings().NavTargetWaypoint, 21);
    EXPECT_EQ(navigation::NavigationStateOf().RoutePoints[1], 21);
    EXPECT_EQ(core::TheSettings().NavigationMode, 1);
    // The whole part counts days, 36526 being 1 January 2000, and the fraction .5 is noon.
    EXPECT_EQ(app::DateTimeText(36526.5), "01/01/2000 12:00:00");
    // An empty name gives the default log in the program folder. Another extension is replaced by
    // .plt, as run.txt becomes run.plt.
    EXPECT_EQ(app::SetTrackLogFileName(""), core::TheProgramFiles().ProgramFolder + "/mmTrack.plt");
    EXPECT_EQ(app::SetTrackLogFileName("/logs/run.txt"), "/logs/run.plt");
}

namespace {

// Re-indexing within the one-minute pause still rebuilds every index, and drops index files
// of folders no longer searched.
TEST(MapCommands, ReindexRebuildsWithinThePause)
{
    // This test does not use the fixture, so it resets the state and makes its own folder.
    app::ResetAllState();
    // The pause is measured on this clock, so the test moves time by hand and does not wait.
    platform::FakeClock clock;
    platform::InstallClock(&clock);
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("trovim_reindex_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Maps");
    std::filesystem::create_directories(root / "System Files");
    core::TheProgramFiles().ProgramFolder = root.string();
    core::TheProgramFiles().MapFilePath = (root / "Maps").string();
    // Writes a small map file whose title line is its own file name. The CRLF line ends are
    // spelled out, hence the binary mode.
    const auto writeMap = [&root](const char* name) {
        std::ofstream(root / "Maps" / name, std::ios::binary)
            << "Trovimapper Map Data File\r\n" << name << "\r\nimage.png\r\n\r\nWGS 84\r\n\r\n"
            << "MM1C,0,1,1,1,0,0,1,0\r\nMM1B,2\r\n";
    };
    writeMap("a.map");
    // An index is named after its folder. There is no folder "Old", so this one is a leftover that
    // the command has to remove.
    std::ofstream(root / "System Files" / "Old.ndx1") << "x";
    mapview::UpdateMapSearchIndex(core::TheProgramFiles().ProgramFolder, core::TheProgramFiles().MapFilePath, true,
                                  mapview::IndexRequest::User);
    writeMap("b.map");
    // Still inside the pause, so the second request must leave the index as the first one built
    // it, without b.map.
    clock.ticks += 1000;
    mapview::UpdateMapSearchIndex(core::TheProgramFiles().ProgramFolder, core::TheProgramFiles().MapFilePath, true,
                                  mapview::IndexRequest::User);  // paused
    std::ifstream before(root / "System Files" / "Maps.ndx1");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(before), {}).find("b.map"), std::string::npos);

    // The clock has not moved since the paused request, so finding b.map afterwards shows that the
    // command gets past the pause.
    app::ReindexMapFilesCommand();
    std::ifstream after(root / "System Files" / "Maps.ndx1");
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(after), {}).find("b.map"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(root / "System Files" / "Old.ndx1"));
    // The clock is a local variable, so its pointer has to be taken out before the test returns.
    platform::InstallClock(nullptr);
    std::filesystem::remove_all(root);
}

}  // namespace
