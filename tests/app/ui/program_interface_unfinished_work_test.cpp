// Commands whose work can fail, driven as a client drives the running program: one that did
// not get its file written or read shows why, sends its client no "0" and leaves each
// store's saved flag as it was, so that a client never takes a lost track for a saved one
// and the program still asks about the changes it holds. The same commands answer "0" when
// their work gets through.
#include "core/globals.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "data/point_sets.h"
#include "data/route_table.h"
#include "data/track_store.h"
#include "navigation/moving_map.h"
#include "platform/com_ports.h"
#include "tests/support/program_interface_client.h"


#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// A namespace of its own: the unity batch joins this file with others that have helpers of
// these names.
namespace ipc_unfinished_work {
namespace {

namespace fs = std::filesystem;




void WriteBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

int UsedWaypoints()
{
    int n = 0;
    for (int i = 1; i <= data::WaypointSlots; ++i) n += data::IsUsedSlot(data::WaypointTable[std::size_t(i)]);
    return n;
}

int RoutePoints()
{
    int n = 0;
    for (const data::RouteRecord& route : data::RouteTable)
        for (const data::RouteWpRecord& point : route.Wprr) n += point.WaypointNumber != 0;
    return n;
}

// Every store marked as holding unsaved changes, which a failed command must leave so.
void MarkEveryStoreUnsaved()
{
    data::UpdateMapFileButton(false);
    data::UpdateWaypointFileButton(false);
    data::UpdateRouteFileButton(false);
    data::SetPointFileSaved(false);
    data::UpdateTrackFileButton(false);
    for (int t = 2; t <= data::TrackCount; ++t) data::TrackTable[std::size_t(t)].TrackSaved = false;
}

// The saved flags and what the stores hold, as one text that a difference shows in.
std::string Stores()
{
    const core::MapSession& session = core::TheMapSession();
    std::string text = "map " + std::to_string(session.MapFileSaved) + ", waypoints " +
                       std::to_string(session.WaypointsSaved) + "/" + std::to_string(UsedWaypoints()) + ", routes " +
                       std::to_string(session.RoutesSaved) + "/" + std::to_string(RoutePoints()) + ", points " +
                       std::to_string(session.PointsSaved) + "/" + std::to_string(data::PointSetTable[1].PointCount) +
                       ", tracks";
    for (int t = 1; t <= data::TrackCount; ++t) {
        const data::TTrackSlot& track = data::TrackTable[std::size_t(t)];
        text += " " + std::to_string(track.TrackSaved) + "/" + std::to_string(track.PointCount);
    }
    return text;
}

bool Shown(const std::vector<std::string>& texts, const std::string& part)
{
    for (const std::string& text : texts)
        if (text.find(part) != std::string::npos) return true;
    return false;
}

struct ProgramInterfaceUnfinishedWork : testsupport::ProgramInterfaceClientTest {
    void TearDown() override
    {
        ProgramInterfaceClientTest::TearDown();
        platform::ClearComPortDevices();
    }
    // A posted message with the clipboard text; done once the program answers a clipboard
    // read, which it takes after the message. Nothing else comes back.
    void Posted(std::uint32_t code, const std::string& clipboard)
    {
        const auto got = PostedThenClipboard(code, clipboard);
        ASSERT_EQ(got.size(), 1u) << "posted " << code;
        EXPECT_EQ(got[0].payload, clipboard);
    }
};

// A command that names a file, on the channel it comes by; path is the file as named.
struct FileCommand {
    const char* what;
    std::uint32_t code;
    bool posted;
    const char* name;  // the file's own name, which its message names
    std::function<std::string(const std::string& path)> text;
};

TEST_F(ProgramInterfaceUnfinishedWork, AFileThatCannotBeWrittenOrReadIsShownAnsweredByNothingAndKeepsTheSavedFlags)
{
    const auto alone = [](const std::string& path) { return path; };
    const auto inTrack1 = [](const std::string& path) { return "1\t" + path; };
    const auto inMessage1 = [this](const std::string& path) {
        WriteBytes(Path("message1.dat"), path + "\r\n");
        return std::string();
    };
    const std::vector<FileCommand> commands = {
        {"save track (121)", 121, false, "t.plt", inTrack1},
        {"save map (102)", 102, false, "m.map", alone},
        {"load waypoints (110)", 110, false, "w.wpt", alone},
        {"load waypoints named in message1.dat (111)", 111, false, "w.wpt", inMessage1},
        {"load routes (116)", 116, false, "r.rte", alone},
        {"load track (120)", 120, false, "t.plt", inTrack1},
        {"load points (130)", 130, false, "p.pnt", inTrack1},
        {"posted save map (102)", 102, true, "m.map", alone},
        {"posted load waypoints (110)", 110, true, "w.wpt", alone},
        {"posted load waypoints named in message1.dat (111)", 111, true, "w.wpt", inMessage1},
        {"posted load track (120)", 120, true, "t.plt", inTrack1},
    };
    // Failures that hold for any user, root too, whom permission bits do not stop.
    WriteBytes(Path("plain file"), "not a folder");
    const struct {
        const char* what;
        std::function<std::string(const std::string& name)> path;
    } places[] = {
        {"in a folder that does not exist", [this](const std::string& name) { return Path("no such folder/" + name); }},
        {"in a \"folder\" that is a file", [this](const std::string& name) { return Path("plain file/" + name); }},
        {"where a folder stands", [this](const std::string& name) {
             fs::create_directories(Path(name));
             return Path(name);
         }},
    };
    for (const FileCommand& command : commands) {
        for (const auto& place : places) {
            SCOPED_TRACE(std::string(command.what) + " " + place.what);
            const std::string path = place.path(command.name);
            const std::string text = command.text(path);
            MarkEveryStoreUnsaved();
            const std::string before = Stores();
            dialogs.asked.clear();
            if (command.posted) {
                Posted(command.code, text);
            } else {
                EXPECT_EQ(Command(command.code, text), std::vector<std::string>{});
            }
            EXPECT_TRUE(Shown(dialogs.Texts(), command.name)) << ::testing::PrintToString(dialogs.Texts());
            EXPECT_EQ(Stores(), before);
            EXPECT_FALSE(fs::is_regular_file(path));
        }
    }
}

// The map named by 101 cannot be opened: the opener says so and shows the blank map in its
// place, and the client hears no "0" that would say its map is open. A map that opens
// answers "0".
TEST_F(ProgramInterfaceUnfinishedWork, AMapThatCannotBeOpenedIsNoSuccess)
{
    fs::create_directories(Path("folder.map"));
    for (const std::string& map : {Path("no such folder/m.map"), Path("folder.map")}) {
        SCOPED_TRACE(map);
        dialogs.asked.clear();
        EXPECT_EQ(Command(101, map), std::vector<std::string>{});
        EXPECT_FALSE(dialogs.asked.empty());
        EXPECT_TRUE(core::TheMapSession().BlankMapShown);
        EXPECT_EQ(Command(101, Path("demo/demo.map")), std::vector<std::string>{"0"});
        EXPECT_EQ(core::TheMapSession().CurrentMapFile, Path("demo/demo.map"));
    }
}

TEST_F(ProgramInterfaceUnfinishedWork, EachFileCommandThatGetsThroughAnswersZeroAndMarksItsStoreSaved)
{
    // The demo's waypoints and routes go, saved as they are; then every store holds changes
    // that the commands replace without asking.
    data::ClearWaypoints(true);
    data::ClearRoutes();
    MarkEveryStoreUnsaved();
    EXPECT_EQ(Command(120, "1\t" + Path("demo/demo.plt")), std::vector<std::string>{"0"});
    EXPECT_EQ(data::TrackTable[1].PointCount, 120);
    EXPECT_TRUE(data::TrackTable[1].TrackSaved);
    data::UpdateTrackFileButton(false);
    EXPECT_EQ(Command(121, "1\t" + Path("saved.plt")), std::vector<std::string>{"0"});
    EXPECT_TRUE(fs::is_regular_file(Path("saved.plt")));
    EXPECT_TRUE(data::TrackTable[1].TrackSaved);
    EXPECT_EQ(Command(120, "2\t" + Path("saved.plt")), std::vector<std::string>{"0"});
    EXPECT_EQ(data::TrackTable[2].PointCount, 120);
    EXPECT_TRUE(data::TrackTable[2].TrackSaved);

    EXPECT_EQ(Command(102, Path("saved.map")), std::vector<std::string>{"0"});
    EXPECT_TRUE(fs::is_regular_file(Path("saved.map")));
    EXPECT_TRUE(core::TheMapSession().MapFileSaved);

    EXPECT_EQ(Command(110, Path("demo/demo.wpt")), std::vector<std::string>{"0"});
    EXPECT_EQ(UsedWaypoints(), 5);
    EXPECT_TRUE(core::TheMapSession().WaypointsSaved);
    data::ClearWaypoints(true);
    data::UpdateWaypointFileButton(false);
    WriteBytes(Path("message1.dat"), Path("demo/demo.wpt") + "\r\n");
    EXPECT_EQ(Command(111, ""), std::vector<std::string>{"0"});
    EXPECT_EQ(UsedWaypoints(), 5);
    EXPECT_TRUE(core::TheMapSession().WaypointsSaved);

    EXPECT_EQ(Command(116, Path("demo/demo.rte")), std::vector<std::string>{"0"});
    EXPECT_GT(RoutePoints(), 0);
    EXPECT_TRUE(core::TheMapSession().RoutesSaved);

    // A point file as its layout defines it: header, set line, one line per point.
    WriteBytes(Path("buoys.pnt"), "Trovimapper Point File Version 1.0\r\nWGS 84\r\nReserved 1\r\nReserved 2\r\n"
                                  "255,16777215,3,7,0,0,Buoys\r\n"
                                  "  45.3000000, -29.5000000,   0,B1,,,\r\n"
                                  "  45.2000000, -29.4000000,   0,B2,,,\r\n");
    EXPECT_EQ(Command(130, "1\t" + Path("buoys.pnt")), std::vector<std::string>{"0"});
    EXPECT_EQ(data::PointSetTable[1].PointCount, 2);
    EXPECT_EQ(data::PointSetTable[1].SetName, "Buoys");
    EXPECT_TRUE(core::TheMapSession().PointsSaved);

    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{});
}

// Starting the moving map on a receiver that cannot be opened, and ending vehicle tracking
// whose vehicle list cannot be written back: the message, and no "0". Where the same work
// gets through, "0".
TEST_F(ProgramInterfaceUnfinishedWork, AMovingMapOrVehicleTrackingThatCannotStartOrEndIsNoSuccess)
{
    core::TheSettings().GpsComPort = 1;
    platform::ClearComPortDevices();
    platform::SetComPortDevice(1, Path("no receiver here"));
    EXPECT_EQ(Command(211, ""), std::vector<std::string>{});
    EXPECT_TRUE(Shown(dialogs.Texts(), "Could not Initialize Communications"));
    EXPECT_FALSE(navigation::MovingMapStateOf().MovingMapOn);
    EXPECT_EQ(Command(212, ""), std::vector<std::string>{"0"});  // sentences from the client
    EXPECT_TRUE(navigation::MovingMapStateOf().MovingMapOn);
    EXPECT_EQ(Command(210, ""), std::vector<std::string>{"0"});

    EXPECT_EQ(Command(501, ""), std::vector<std::string>{"0"});
    fs::create_directories(Path("MultiTrack.ini"));
    dialogs.asked.clear();
    EXPECT_EQ(Command(502, ""), std::vector<std::string>{});
    EXPECT_TRUE(Shown(dialogs.Texts(), "MultiTrack.ini")) << ::testing::PrintToString(dialogs.Texts());
    fs::remove(Path("MultiTrack.ini"));
    EXPECT_EQ(Command(501, ""), std::vector<std::string>{"0"});
    EXPECT_EQ(Command(502, ""), std::vector<std::string>{"0"});
    EXPECT_TRUE(fs::is_regular_file(Path("MultiTrack.ini")));
}

// The position that 201 and 301 leave in "message2.dat" for a client to read: where it
// cannot be written the user is told, on both channels (201 never answers).
TEST_F(ProgramInterfaceUnfinishedWork, AnExchangeFileThatCannotBeWrittenIsShown)
{
    fs::create_directories(Path("message2.dat"));
    EXPECT_EQ(Command(201, ""), std::vector<std::string>{});
    Posted(201, "");
    Posted(301, "45\t-29\t45.1\t-29");
    ASSERT_EQ(dialogs.asked.size(), 3u);
    for (const auto& asked : dialogs.asked) EXPECT_NE(asked.text.find("message2.dat"), std::string::npos) << asked.text;
    fs::remove(Path("message2.dat"));
    EXPECT_EQ(Command(201, ""), std::vector<std::string>{});
    std::ifstream written(Path("message2.dat"), std::ios::binary);
    int lines = 0;
    for (std::string line; std::getline(written, line);) ++lines;
    EXPECT_EQ(lines, 6);
}

}  // namespace
}  // namespace ipc_unfinished_work
