// The data-file commands with scripted dialogs: loads fill the stores and refit the blank
// map, cancelled loads change nothing, saves write their files, and the start-up and
// file-button hooks reach the same routines.
#include "app/data_file_commands.h"
#include "data/track_file.h"
#include "data/waypoint_file.h"

#include "data/route_table.h"
#include "core/globals.h"
#include "data/map_pixel.h"
#include "data/map_open_hooks.h"
#include "data/object_tables.h"
#include "data/point_sets.h"
#include "data/track_store.h"
#include "data/map_calibration.h"
#include "tests/support/object_store_fixture.h"

#include <filesystem>
#include <iterator>
#include <string_view>

namespace {

using data::WaypointTable;
using platform::ModalResult;

class DataFileCommandTest : public testsupport::ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        core::TheMapSession().BlankMapShown = true;
        core::TheMapSession().MapImageFileName.clear();
        core::TheMapSession().ZoomPercent = 100.0;
        core::TheMapSession().WaypointsSaved = core::TheMapSession().EventsSaved = core::TheMapSession().RoutesSaved =
            core::TheMapSession().PointsSaved = true;
        data::InitTrackLists();
        data::InitPointSetLists();
        // Refitting rewrites calibration point 1; this marks a map that was not refitted.
        data::Calibration().CalPoints[1].x = "untouched";
    }
    void TearDown() override
    {
        data::ClearAllTracks(false);
        data::ClearAllPointSets(false);
        ObjectStoreTest::TearDown();
    }
    static void Run(std::string_view handler)
    {
        for (const app::DataFileCommand& c : app::DataFileCommands())
            if (handler == c.handler) return c.run();
        FAIL() << "no command " << handler;
    }
    bool Refitted() const { return data::Calibration().CalPoints[1].x != "untouched"; }
    static std::string FirstLine(const std::string& bytes) { return bytes.substr(0, bytes.find('\r')); }

    static constexpr const char* kWaypointFile =
        "Trovimapper Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\ngarmin\r\n   4,Hut,45.000000,7.000000\r\n";
};

TEST_F(DataFileCommandTest, LoadingWaypointsFillsTheTableAndRefitsTheBlankMap)
{
    WriteFile(TempPath("hut.wpt"), kWaypointFile);
    dialogs.AcceptFile(TempPath("hut.wpt"));
    Run("LoadWayPoints1Click");
    EXPECT_EQ(WaypointTable[4].Name, "Hut");
    EXPECT_EQ(core::TheMapSession().WaypointFileName, TempPath("hut.wpt"));
    // One position: a half-degree box around it, 1255.5 rows for its height with 69.75
    // rows above; a column 1.116 times a row, so 0.5 * 1.116 / 1255.5 = 1 / 2250 degree,
    // with 125 columns to the left.
    EXPECT_NEAR(data::MapPixelToLat(0, 0), 45.25 + 69.75 * 0.5 / 1255.5, 1e-9);
    EXPECT_NEAR(data::MapPixelToLon(0, 0), 6.75 - 125.0 / 2250, 1e-9);
}

TEST_F(DataFileCommandTest, CancelledOrRefusedLoadsLeaveStoresAndMapAlone)
{
    WaypointTable[9].Name = "Kept";
    WaypointTable[9].Lat = 1.0;
    WaypointTable[9].Lon = 2.0;
    // Every load of the menus with its file dialog cancelled.
    for (const app::DataFileCommand& c : app::DataFileCommands()) {
        const std::string_view h = c.handler;
        if (!h.starts_with("Load") && !h.starts_with("Append")) continue;
        SCOPED_TRACE(c.handler);
        c.run();
        EXPECT_EQ(WaypointTable[9].Name, "Kept");
        EXPECT_EQ(data::TrackTable[1].Head, nullptr);
        EXPECT_EQ(data::PointSetTable[1].Head, nullptr);
        EXPECT_FALSE(Refitted());
    }
    // Unsaved waypoints and "No" to going on: no dialog, nothing loaded.
    core::TheMapSession().WaypointsSaved = false;
    dialogs.messageAnswers = {ModalResult::No};
    WriteFile(TempPath("hut.wpt"), kWaypointFile);
    dialogs.AcceptFile(TempPath("hut.wpt"));
    Run("LoadWayPoints1Click");
    EXPECT_EQ(WaypointTable[4].Name, "");
    EXPECT_FALSE(Refitted());
    // A file that cannot be read: reported, nothing changes.
    dialogs.fileAnswers.clear();
    dialogs.AcceptFile(TempPath("missing.wpt"));
    core::TheMapSession().WaypointsSaved = true;
    Run("LoadWayPoints1Click");
    EXPECT_EQ(WaypointTable[9].Name, "Kept");
    EXPECT_FALSE(Refitted());
}

TEST_F(DataFileCommandTest, TrackAndPointLoadsRefit)
{
    WriteFile(TempPath("t.plt"), Fixture("tracks/golden.plt"));
    dialogs.AcceptFile(TempPath("t.plt"));
    Run("LoadPlotFile1Click");
    EXPECT_EQ(data::TrackTable[1].PointCount, 2);
    EXPECT_TRUE(Refitted());

    data::Calibration().CalPoints[1].x = "untouched";
    WriteFile(TempPath("hut.wpt"), kWaypointFile);
    dialogs.AcceptFile(TempPath("hut.wpt"));
    Run("LoadFromWaypointFile1Click");
    ASSERT_NE(data::PointSetTable[1].Head, nullptr);
    EXPECT_EQ(data::PointSetTable[1].Head->Name, "Hut");
    EXPECT_EQ(WaypointTable[4].Name, "");  // points, not waypoints
    EXPECT_TRUE(Refitted());
}

TEST_F(DataFileCommandTest, SavesWriteTheirFiles)
{
    WaypointTable[1].Name = "W";
    WaypointTable[1].Lat = 10.0;
    WaypointTable[1].Lon = 20.0;
    data::EventTable[1].Lat = 11.0;
    data::EventTable[1].Lon = 21.0;
    data::RouteTable[1].Wprr[1].WaypointNumber = 1;
    data::RouteTable[1].Wprr[1].Lat = 10.0;
    data::RouteTable[1].Wprr[1].Lon = 20.0;
    data::AddTrackPoint(1, 1, 40000.0, -777.0, 20.0, 10.0);
    data::TrackTable[1].PointCount = 1;
    data::AddPoint(1, "P", "", 0, 0.0, "", "", 20.0, 10.0);
    data::PointSetTable[1].PointCount = 1;

    const struct {
        const char* handler;
        const char* header;
    } cases[] = {
        {"SaveWayPoints1Click", "Trovimapper Waypoint File Version 1.1"},
        {"SaveEvents1Click", "Trovimapper Event File Version 1.0"},
        {"SavePlotFile1Click", "Trovimapper Track Point File Version 2.1"},
        {"SaveRoutestoFile1Click", "Trovimapper Route File Version 1.0"},
        {"SavePointstoFile1Click", "Trovimapper Point File Version 1.0"},
        {"SavePointstoWaypointFile1Click", "Trovimapper Waypoint File Version 1.1"},
        {"SaveWaypointstoPointsFile1Click", "Trovimapper Point File Version 1.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handler);
        const std::string path = TempPath(std::string(c.handler) + ".out");
        dialogs.AcceptFile(path);
        Run(c.handler);
        EXPECT_TRUE(dialogs.fileAnswers.empty());  // the save dialog was asked
        EXPECT_EQ(FirstLine(ReadFile(path)), c.header);
    }
    // Cancelled: nothing is written.
    const auto files = [&] {
        return std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator());
    };
    const auto before = files();
    Run("SaveWayPoints1Click");
    EXPECT_EQ(files(), before);
}

TEST_F(DataFileCommandTest, NamedFilesLoadWithoutDialogAndTheFileButtonsSave)
{
    // The command line's waypoint file: loaded without a dialog, the blank map refitted.
    WriteFile(TempPath("hut.wpt"), kWaypointFile);
    app::LoadAndRefit([&] { data::ReadWaypointFile(TempPath("hut.wpt")); });
    EXPECT_EQ(WaypointTable[4].Name, "Hut");
    EXPECT_TRUE(Refitted());
    EXPECT_TRUE(dialogs.asked.empty());

    WriteFile(TempPath("t.plt"), Fixture("tracks/golden.plt"));
    data::ReadTrackFile(1, TempPath("t.plt"), false);
    EXPECT_EQ(app::TrackFileName(1), TempPath("t.plt"));
    EXPECT_TRUE(app::TrackSaved(1));
    // Slots out of range are saved and from no file.
    EXPECT_TRUE(app::TrackSaved(0));
    EXPECT_EQ(app::TrackFileName(data::TrackCount + 1), "");

    // The Waypoint file button saves to the loaded file without asking.
    WaypointTable[4].Name = "Hut2";
    data::WriteWaypointFile(true, false);
    EXPECT_NE(ReadFile(TempPath("hut.wpt")).find("Hut2"), std::string::npos);
    EXPECT_TRUE(dialogs.asked.empty());

    // Changed track points are offered for saving before the track is cleared.
    data::TrackTable[1].TrackSaved = false;
    dialogs.messageAnswers = {ModalResult::No};
    data::ClearTrack(1, false);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_NE(dialogs.asked[0].text.find("Save the Track File?"), std::string::npos);
}

}  // namespace
