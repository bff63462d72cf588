// The program interface's command tables driven through the seam as a client would: every
// copied-data code with its reply, the create rules, the clipboard and exchange-file
// arguments, the posted codes, position reports and odometers on sentences handed in by
// command 202, and values checked against PROJ, GeographicLib and spherical distances
// worked out here.
#include "navigation/program_interface_commands.h"
#include "core/unknown_values.h"
#include "app/moving_map_link.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/map_file.h"
#include "data/object_tables.h"
#include "data/track_store.h"
#include "geodesy/datums.h"
#include "gps/nmea_host.h"
#include "gps/nmea_input.h"
#include "gps/serial_link.h"
#include "navigation/moving_map.h"
#include "navigation/moving_map_seams.h"
#include "navigation/placed_symbols.h"
#include "navigation/vehicle_tracking.h"
#include "platform/api_paths.h"
#include "platform/com_ports.h"
#include "platform/cp1252.h"
#include "tests/support/gps_pty.h"
#include "tests/support/lat_lon_map.h"
#include "tests/support/nmea_host_stub.h"
#include "tests/support/nmea_sentence.h"
#include "tests/support/object_store_fixture.h"
#include "tests/support/tool_output.h"
#include "tests/support/user_locales.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <set>
#include <sstream>

namespace {

using Replies = std::vector<std::pair<int, std::string>>;

// Answers from the live moving map state instead of fixed values, so the codes that start and stop
// the run change what the decoder sees, as the sentence tests need.
class DecoderHost final : public testsupport::NmeaHostStub {
public:
    bool MovingMapOn() override { return navigation::MovingMapStateOf().MovingMapOn; }
    bool MessageInput() override { return navigation::MovingMapStateOf().MessageInput; }
};

// Stands in for the program's windows by logging each call in order, so a test can check both that
// a command reached the window and that a refused one did not.
class RecordingWindows final : public navigation::ProgramInterfaceWindows {
public:
    std::vector<std::string> calls;
    void Quit() override { calls.push_back("Quit"); }
    void Maximise() override { calls.push_back("Maximise"); }
    void Minimise() override { calls.push_back("Minimise"); }
    void ToggleMarkerWaypointTool() override { calls.push_back("MarkerTool"); }
    void ShowTracksButtons(bool down) override { calls.push_back(down ? "TracksDown" : "TracksUp"); }
    void ShowToolBar(bool shown) override { calls.push_back(shown ? "ShowToolBar" : "HideToolBar"); }
    bool ListMapsAtPosition(double, double) override
    {
        // Answers true after logging, so the command sees a successful listing.
        calls.push_back("ListMaps");
        return true;
    }
    void CentreMapOnPosition(double lat, double lon) override
    {
        // std::to_string writes six decimals, hence texts such as "Centre 50.000000 10.000000" in
        // the checks.
        calls.push_back("Centre " + std::to_string(lat) + " " + std::to_string(lon));
    }
    void ShowNavigating(bool on) override { calls.push_back(on ? "Navigating" : "NotNavigating"); }
};

// Drives the commands through the same hooks a client connection would use, with replies,
// notifications and the clipboard caught in members. The object tables, scratch folder, clock and
// dialogs it relies on come from the base fixture.
class ProgramInterfaceCommandsTest : public testsupport::ObjectStoreTest {
protected:
    void SetUp() override
    {
        // The base goes first because the lines below use its folder and clock.
        ObjectStoreTest::SetUp();
        app::JoinMovingMapEngine();
        ResetTracks();
        // Exchange files such as "message1.dat" and "message2.dat" are looked for in the program
        // folder, so pointing it at the scratch folder lets the tests write and read them.
        core::TheProgramFiles().ProgramFolder = folder.string();
        // With WGS 84 on both sides, positions pass through without a datum shift and can be
        // compared with the numbers sent.
        core::TheMapSession().SourceDatumIndex = geodesy::Wgs84DatumIndex;
        core::TheMapSession().NmeaOutputDatumIndex = geodesy::Wgs84DatumIndex;
        core::TheSettings().GpsMake = "nmea";
        // The sentences written by hand in the code table, such as "$GPXXX", carry no checksum.
        core::TheSettings().CheckNmeaChecksum = false;
        core::TheSettings().SerialDriver = 1;
        core::TheSettings().GpsComPort = 1;
        // Port 1, chosen just above, leads to the pseudo-terminal, so code 211 can open a port on
        // a machine that has no receiver.
        platform::SetComPortDevice(1, receiver.DevicePath());
        clock.ticks = 100000;
        navigation::InstallProgramInterfaceCommands(&windows);
        gps::InstallNmeaInputHost(&decoderHost);
        navigation::ProgramInterfaceHooks& api = navigation::ProgramInterface();
        // Replies and notifications go to separate lists, because one sentence can cause several
        // reports while its own command still answers once.
        api.SendApiReply = [this](int code, const std::string& text) { replies.emplace_back(code, text); };
        api.SendApiNotification = [this](int code, const std::string& text) { notifications.emplace_back(code, text); };
        api.ReadClipboard = [this] { return clipboard; };
        api.WriteClipboard = [this](const std::string& text) { clipboard = text; };
        // Paths have their own clipboard hook. Both write to the same member, so a test reads the
        // answer the same way for either.
        api.WriteClipboardPath = [this](const std::string& path) { clipboard = path; };
    }
    void TearDown() override
    {
        // The run ends while the windows and the decoder host are still installed; those are
        // members of this fixture and must be taken out before it is destroyed.
        navigation::StopMovingMap();
        app::LeaveMovingMapEngine();
        navigation::StopMultiTrack();
        platform::ClearComPortDevices();
        navigation::InstallProgramInterfaceCommands(nullptr);
        gps::InstallNmeaInputHost(nullptr);
        // The track table is shared by the whole program, so points made here would otherwise
        // reach the next test.
        ResetTracks();
        ObjectStoreTest::TearDown();
    }
    static void ResetTracks()
    {
        // Tracks are numbered from 1. Each is cleared before the table is overwritten, since the
        // overwrite drops the Head links through which its points are reached.
        for (int t = 1; t <= data::TrackCount; ++t) data::ClearTrack(t, false);
        data::TrackTable = {};
    }
    Replies Run(int code, const std::string& payload = {})
    {
        // Both lists are emptied first, so what they hold afterwards belongs to this command
        // alone.
        replies.clear();
        notifications.clear();
        navigation::RunApiCommand(code, payload);
        return replies;
    }
    std::string ReplyOf(int code, const std::string& payload = {})
    {
        const Replies r = Run(code, payload);
        EXPECT_EQ(r.size(), 1u) << "code " << code;
        return r.empty() ? std::string("<none>") : r.front().second;
    }

    RecordingWindows windows;
    // Must outlive the installation in SetUp, which hands over its address; TearDown clears it.
    DecoderHost decoderHost;
    // Code 211 runs the moving map on the configured receiver: one on a pseudo-terminal.
    testsupport::GpsPty receiver;
    Replies replies;
    Replies notifications;
    // Takes the place of the system clipboard: the hooks read a posted code's arguments from it
    // and write the answers back.
    std::string clipboard;
};

// ---------------------------------------------------------------- every code

struct CodeCase {
    // May carry bits above the low 16, which the command has to ignore.
    int code;
    std::string payload;
    // An empty list means that the command must send no reply, which is different from one empty
    // reply.
    std::vector<std::string> replies;  // "*": any text
    // Prepares an input file in the scratch folder; it runs after the tables are emptied and right
    // before the command.
    std::function<void(const std::string& folder)> before = nullptr;
};

TEST_F(ProgramInterfaceCommandsTest, EveryCopyDataCodeAnswersAsItsTableSays)
{
    const std::string tab = "\t";
    // Several codes appear more than once to show both outcomes: 1002 takes track 1 but answers
    // "-1" for 76, and 6006 answers "2" when the longitude is missing.
    const std::vector<CodeCase> cases = {
        {1, "", {"0"}},
        {2, "", {"0"}},
        {3, "", {"0"}},
        {10, "", {"0"}},
        {11, "", {"0"}},
        {50, "", {"*"}},
        {51, "", {"3.95.2"}},
        {60, "", {"WGS 84"}},
        {61, "WGS 84\tWGS 84\t50\t10", {"50.00000000000\t10.00000000000\t"}},
        {62, "0\t50\t10", {"\t0.0000\t0.0000\t"}},
        {70, "1", {"0"}},
        {71, "0", {"0"}},
        {72, "3\t1", {"0"}},
        {73, "1", {"0"}},
        {74, "1", {"0"}},
        {81, "", {"0"}},
        {82, "", {"0"}},
        {83, "", {"0"}},
        {84, "", {"0"}},
        {85, "", {"0"}},
        {86, "", {"0"}},
        {87, "", {"0"}},
        {91, "create_wp\tA\t\t50\t10", {"1"}},
        {92, "create_wp\tA\t\t50\t10", {"1"}},
        {91, "Create_wp\tA\t\t50\t10", {}},  // the keyword is exact
        {91, "create_wp", {"-1"}},           // at 0,0: nothing is created
        {96, "create_mf\tF\t50\t10", {"1"}},
        {97, "create_mc\t50\t10", {"1"}},
        {101, "", {"0"}},
        {102, folder.string() + "/saved.map", {"0"}},
        {110, "", {}},  // without a map nothing loads: no answer
        {111, "", {}, [](const std::string& f) { WriteFile(f + "/message1.dat", "nofile.wpt\r\n"); }},
        {113, "1001\t50\t10", {"0"}},
        {114, "0\t50\t10", {"0"}},
        {115, "501\t50\t10", {"0"}},
        {116, "", {}},  // the open dialog cancelled: nothing loaded
        {120, "1", {"0"}},
        {121, "76\tx.plt", {"0"}},
        {124, "1", {"0"}},
        {126, "1\t255", {"0"}},
        {130, "76\tx.pnt", {"0"}},
        {150, "50\t10", {"0"}},
        {160, "", {"0"}},
        {161, "", {"0"}},
        {162, "", {"0"}},
        {163, "", {"0"}},
        {164, "", {"0"}},
        {165, "", {"0"}},
        {180, "50\t10", {"0"}},
        {181, "50\t10", {"0"}},
        {201, "", {}},
        {202, "", {"0"}},
        {203, "", {}, [](const std::string& f) { WriteFile(f + "/mmfile.dat", "$GPXXX\r\n"); }},
        {205, "", {"0"}},
        {206, "", {"0"}},
        {210, "", {"0"}},
        {211, "", {"0"}},
        {212, "", {"0"}},
        {213, "", {"0"}},
        {220, "1001", {"0"}},
        {225, "", {"0"}},
        {230, "", {"0"}},
        {311, "", {"*"}},
        {312, "nobody", {"-1.000\t-1.000"}},
        {313, "a\tb", {"-1.000\t-1.000"}},
        {314, "", {"\t\t-1.000\t-1.000"}},
        {350, "", {"0"}},
        {351, "", {"0"}},
        {352, "", {"0"}},
        {353, "5", {"0"}},
        {354, "", {"0"}},
        {355, "", {"0"}},
        {360, "", {"0"}},
        {361, "", {"0"}},
        {362, "", {"0"}},
        {363, "5", {"0"}},
        {364, "", {"0"}},
        {365, "", {"0"}},
        {501, "", {"0"}},
        {502, "", {"0"}},
        {503, "V1\tone\t\t50\t10", {"0"}},
        {504, "", {}, [](const std::string& f) { WriteFile(f + "/message1.dat", "V1\r\n"); }},
        {505, "", {"0"}},
        {506, "", {"0"}},
        {507, "", {"0"}},
        {508, "", {"0"}},
        {509, "", {"0"}},
        {510, "", {"0"}},
        {511, "", {"0"}},
        {512, "", {"0"}},
        {1001, "", {"0"}},
        {1002, "1\t0\t50\t10", {"0"}},
        {1002, "76\t0\t50\t10", {"-1"}},
        {5001, "", {"0"}},
        {5002, "", {"0"}},
        {5003, "Car\tlabel", {"1"}},
        {5003, "", {"-1"}},
        {5004, "nobody\t50\t10", {"-1"}},
        {5005, "", {"0"}},
        {5006, "x\ty.bmp", {"0"}},
        {5007, "", {"0"}},
        {5008, "", {"0"}},
        {5009, "", {"0"}},
        {5010, "", {"0"}},
        {6001, "", {"0"}},
        {6002, "", {"0"}},
        {6003, "1", {"0"}},
        {6004, "76", {"0"}},
        {6005, "1\tname", {"0"}},
        {6006, "50", {"2"}},
        {6006, "50\t10", {"0"}},
        {6007, "50", {"1"}},
        {6008, "", {"*"}},
        {6009, "1\t1", {"0"}},
        {6010, "1\t3", {"0"}},
        {6011, "x", {"0"}},
        {6012, "x", {"0"}},
        {6013, "1001", {"1001"}},
        {6014, "600", {"600"}},
        {6015, "3", {"3"}},
        {10001, "anything", {}},
        {4242, "", {}},
        {0x10033, "", {"3.95.2"}},  // only the low 16 bits are the code
    };
    for (const CodeCase& c : cases) {
        // Each row starts with empty tables and no run. Without this the second create_wp row
        // would answer "2" for its slot instead of "1", and a moving map started by 211 would
        // still be on for the rows after it.
        data::EmptyObjectTables();
        navigation::StopMovingMap();
        navigation::StopMultiTrack();
        if (c.before) c.before(folder.string());
        const Replies got = Run(c.code, c.payload);
        // Fatal, because the loop below indexes the expected replies by the position of the
        // received ones.
        ASSERT_EQ(got.size(), c.replies.size()) << "code " << c.code << " payload " << c.payload;
        for (std::size_t i = 0; i < got.size(); ++i) {
            // The reply carries the reduced code: 0x10033 & 0xFFFF is 0x33, which is 51, so that
            // row gets the answer of 51.
            EXPECT_EQ(got[i].first, c.code & 0xFFFF);
            if (c.replies[i] != "*") {
                EXPECT_EQ(got[i].second, c.replies[i]) << "code " << c.code;
            }
        }
    }
    // The texts behind these "*" rows depend on the scratch folder, so they are compared here in
    // the form the interface sends paths.
    EXPECT_EQ(ReplyOf(50), platform::PathToFrameText(folder.string()));
    EXPECT_EQ(ReplyOf(6008), platform::PathToFrameText(core::TheProgramFiles().MapFilePath));

    // The cases above are every code of the command table, and no other but the unknown one.
    std::set<int> tried;
    // The set folds repeated codes into one and reduces 0x10033 to 51, so it can be compared with
    // the table directly. A code added to the command table without a row above fails the
    // comparison.
    for (const CodeCase& c : cases) tried.insert(c.code & 0xFFFF);
    tried.erase(4242);
    const std::vector<int> table = navigation::ApiCommandCodes();
    EXPECT_EQ(tried, std::set<int>(table.begin(), table.end()));
}

TEST_F(ProgramInterfaceCommandsTest, PostedCodesNeverReplyAndAnswerOnTheClipboard)
{
    // The codes run one after another without a reset in between, so each must also cope with the
    // state the earlier ones left.
    std::vector<int> codes = {1,   2,   3,   10,  11,  50,  60,  61,  96,  101, 102, 110, 111, 114, 120, 122,
                              124, 126, 150, 180, 201, 202, 203, 205, 210, 211, 212, 213, 220, 225, 230, 369};
    for (int code = 81; code <= 87; ++code) codes.push_back(code);
    for (int code = 160; code <= 165; ++code) codes.push_back(code);
    for (int code = 301; code <= 304; ++code) codes.push_back(code);
    for (int code = 311; code <= 314; ++code) codes.push_back(code);
    // This range takes in 356 to 359 on purpose. They are removed from the comparison with the
    // table but still posted below, where they must stay silent too.
    for (int code = 350; code <= 365; ++code) codes.push_back(code);
    for (int code = 501; code <= 506; ++code) codes.push_back(code);
    // The codes above are every code of the posted table, and 356..359 between the two
    // odometers, which are unknown.
    std::set<int> known(codes.begin(), codes.end());
    for (int code = 356; code <= 359; ++code) known.erase(code);
    const std::vector<int> table = navigation::ApiPostedCodes();
    EXPECT_EQ(known, std::set<int>(table.begin(), table.end()));
    // The codes that must replace the clipboard text. For the others the loop makes no claim about
    // the clipboard.
    const std::set<int> answering = {50, 60, 61, 205, 311, 312, 313, 314, 369};
    for (int code : codes) {
        // 102 saves the map under field 1's name: a name inside the scratch folder.
        clipboard = code == 102 ? (folder / "1").string() + "\t2" : "1\t2";
        // The clipboard is refilled before each post, since an answer left by the previous code
        // would otherwise become this one's input.
        navigation::RunApiPostedMessage(code);
        EXPECT_TRUE(replies.empty()) << code;
        if (answering.count(code)) {
            EXPECT_NE(clipboard, "1\t2") << code;
        }
    }
    // Some of the posted codes start multi tracking, and the run should not outlive the loop.
    navigation::StopMultiTrack();
}

// ---------------------------------------------------------------- creating objects

TEST_F(ProgramInterfaceCommandsTest, CreateWaypointTakesItsFieldsAndDefaults)
{
    // The keyword is field 1, so the name is field 2 and the description field 14. Empty fields
    // and the -1 fields leave the waypoint's defaults in place.
    EXPECT_EQ(ReplyOf(91, "create_wp\tHut\t7\t47.5\t8.25\t100\t\t-1\t\t\t255\t-1\t50\tby the lake"), "1");
    const data::WayPoints& wp = data::WaypointTable[1];
    EXPECT_EQ(wp.Name, "Hut");
    EXPECT_EQ(wp.Symbol, 7);
    EXPECT_DOUBLE_EQ(wp.Lat, 47.5);
    EXPECT_DOUBLE_EQ(wp.Lon, 8.25);
    // The client sends metres and the table holds feet: 100 / 0.3048 = 328.084.
    EXPECT_NEAR(wp.Altitude, 328.084, 1e-3);
    EXPECT_EQ(wp.ForeColor, 255);
    EXPECT_EQ(wp.ProximityDistance, 50);
    EXPECT_EQ(wp.Description, "by the lake");
    // The waypoint needs a control on the map as well as a table row, and it is made once, for
    // slot 1.
    EXPECT_EQ(hooks.waypointControlsCreated, std::vector<int>{1});
    // Clearing this flag marks the waypoints as having unsaved changes.
    EXPECT_FALSE(core::TheMapSession().WaypointsSaved);

    // Altitude empty: none; name empty: the slot number; 92 keeps the attachment names only.
    EXPECT_EQ(ReplyOf(92, "create_wp\t\t\t47\t8\t\t\t\t\t\t\t\t\t\t\t\t\t3\t20\t1\t/bin/sh\tsound.wav\tp.bmp"), "2");
    // The first waypoint still holds slot 1, so the new one goes into the next free slot, and its
    // missing name becomes "2".
    const data::WayPoints& second = data::WaypointTable[2];
    EXPECT_EQ(second.Name, "2");
    EXPECT_EQ(second.Altitude, core::NoAltitude);
    EXPECT_EQ(second.ProximitySymbolPosition, 3);
    EXPECT_FLOAT_EQ(second.ProximityTime, 20);
    EXPECT_EQ(second.ProximityMode, 1);
    EXPECT_EQ(second.AttachmentFile, "/bin/sh");
    EXPECT_EQ(second.ProximityFile, "sound.wav");

    // Numbers a field cannot hold keep the default (altitude: none).
    EXPECT_EQ(ReplyOf(91, "create_wp\tBig\t\t47\t8\t1e300\t\t\t\t\t\t\t\t\t1e15"), "3");
    EXPECT_EQ(data::WaypointTable[3].Altitude, core::NoAltitude);
    // 1e15 in the font size field is too large for it, so the size from the settings is kept and
    // the waypoint is still created.
    EXPECT_EQ(data::WaypointTable[3].FontSize, core::TheSettings().DefaultWaypointFontSize);

    // A full table answers "-1" (not "1", which names a slot).
    for (auto& w : data::WaypointTable) w.Lat = 1;
    // A latitude other than zero is enough to make each slot count as used, which leaves no room
    // for this one.
    EXPECT_EQ(ReplyOf(91, "create_wp\tX\t\t47\t8"), "-1");
}

// A track point's given date is local time, turned into UTC by the offset taken at start
// even after the clock changed to summer time; without a date the point holds UTC now.
TEST_F(ProgramInterfaceCommandsTest, TrackPointDatesAreLocalByTheStartOffsetOrUtcNow)
{
    // Offsets are minutes west of UTC, so local time plus the offset is UTC.
    core::TheProgramFiles().TimeZoneOffset = 300;  // five hours west at start
    clock.utcOffset = 240;                         // summer time since
    clock.now = 45361.75;                          // 18:00 local, 22:00 UTC
    // The given dates must move by five hours, the offset at start, and not by the present four:
    // 06:30 on day 45361 becomes 11:30 UTC. The row without a date uses the present offset, so
    // 18:00 local becomes 22:00 UTC.
    const struct {
        const char* date;
        double stored;
    } cases[] = {{"45361.2708333", 45361.2708333 + 5.0 / 24},
                 {"45000", 45000 + 5.0 / 24},
                 {"", 45361.75 + 4.0 / 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        // Each case starts from empty tracks, so the point count of 1 and the head point belong to
        // this command.
        ResetTracks();
        EXPECT_EQ(ReplyOf(1002, std::string("2\t0\t50\t10\t-777\t") + c.date), "0");
        ASSERT_EQ(data::TrackTable[2].PointCount, 1);
        // 1e-9 of a day is under a tenth of a millisecond, so an hour of difference between the
        // two offsets cannot hide in the tolerance.
        EXPECT_NEAR(data::TrackTable[2].Head->Date, c.stored, 1e-9);
        EXPECT_FALSE(data::TrackTable[2].TrackSaved);  // the exit question asks about it
        data::TrackTable[2].TrackSaved = true;
    }
}

TEST_F(ProgramInterfaceCommandsTest, CreateFeatureAndCommentFields)
{
    // The fields after the label are left out, so the fill colour has to come from the settings.
    EXPECT_EQ(ReplyOf(96, "create_mf\tTower\t47\t8\tsecond\tthird\ttower.bmp\ttrue\tA very long label text"), "1");
    const data::MapFeatures& mf = data::MapFeatureTable[1];
    EXPECT_EQ(mf.Name, "Tower");
    EXPECT_EQ(mf.Comment, "second");
    EXPECT_EQ(mf.SymbolFile, "tower.bmp");
    // The word "true" is turned into the number 1 that the table stores.
    EXPECT_EQ(mf.CreateWaypoint, 1);
    // The label is cut to 14 characters, counting spaces.
    EXPECT_EQ(mf.WaypointName, "A very long la");
    EXPECT_EQ(mf.FillColor, core::TheSettings().DefaultFeatureBackColor);

    // The font size and style given at the end are taken, while the width keeps its default from
    // the settings.
    EXPECT_EQ(ReplyOf(97, "create_mc\t47\t8\t-1\t-1\t-1\t-1\t10\t1"), "1");
    const data::MapComments& mc = data::MapCommentTable[1];
    EXPECT_EQ(mc.FontSize, 10);
    EXPECT_EQ(mc.FontStyle, 1);
    EXPECT_EQ(mc.Width, core::TheSettings().CommentDefaults.Width);
    // No text was sent, so the comment gets this default one.
    EXPECT_EQ(mc.Text, "MCX");
    // Features and comments are part of the map file, so creating them marks the map as unsaved.
    EXPECT_FALSE(core::TheMapSession().MapFileSaved);
}

// ---------------------------------------------------------------- moving, deleting, indexes

TEST_F(ProgramInterfaceCommandsTest, MovesOnlyObjectsWithControlsAndInRange)
{
    // The map gives 100 pixels per degree, with y growing downwards, so a moved control's expected
    // place can be worked out by hand.
    ASSERT_TRUE(testsupport::LoadDegreeGridMap(100, 0, 0, 10, 10));  // pixel = (lon, -lat) * 100
    testsupport::FakeControl feature(data::MapObjectKind::MapFeature, 1);
    data::MapFeatureTable[1].Lat = 1;
    // The command moves an object through its control, so the row needs one as well as a position.
    data::MapFeatureTable[1].Control = &feature;
    data::WaypointTable[1].Lat = 1;  // no control: stays
    Run(114, "\t2\t3");              // feature 1 by default
    EXPECT_DOUBLE_EQ(data::MapFeatureTable[1].Lat, 2);
    // Longitude 3 is pixel 300 and latitude 2 is pixel -200. Half the control's size is taken off
    // so that its centre, not its corner, sits on the position.
    EXPECT_EQ(feature.left, 300 - feature.width / 2);
    EXPECT_EQ(feature.top, -200 - feature.height / 2);
    Run(113, "1\t5\t5");
    EXPECT_DOUBLE_EQ(data::WaypointTable[1].Lat, 1);
    // Feature numbers end at 500. A number outside the range still gets one answer, so the client
    // is not left waiting, and the check below shows that feature 1 did not move.
    for (int n : {0, 501, -3}) EXPECT_EQ(Run(114, std::to_string(n) + "\t9\t9").size(), 1u);
    EXPECT_DOUBLE_EQ(data::MapFeatureTable[1].Lat, 2);
    // The control is a local of this test, so the table must let go of it before the test ends.
    data::MapFeatureTable[1].Control = nullptr;

    // Deleting by name and by number; out of range answers the number and does nothing.
    data::WaypointTable[4].Name = "Camp";
    data::WaypointTable[4].Lat = 3;
    // 6011 looks the name up and answers its number; 6012 answers the same number and empties the
    // slot. The second lookup then gives "0", the answer for an unknown name.
    EXPECT_EQ(ReplyOf(6011, "Camp"), "4");
    EXPECT_EQ(ReplyOf(6012, "Camp"), "4");
    EXPECT_FALSE(data::IsUsedSlot(data::WaypointTable[4]));
    EXPECT_EQ(ReplyOf(6011, "Camp"), "0");
    // The number comes back even though it names no slot, so this answer does not show that
    // anything was deleted.
    EXPECT_EQ(ReplyOf(6013, "0"), "0");
}

TEST_F(ProgramInterfaceCommandsTest, NavigationToWaypointChecksTheNumber)
{
    // Slot 3 needs a position to count as a used waypoint before navigation can head for it.
    data::WaypointTable[3].Lat = 1;
    Run(220, "3");
    EXPECT_EQ(core::TheSettings().NavTargetWaypoint, 3);
    // Stopping first gives the refused number below a clean start.
    Run(225);
    Run(220, "1001");
    EXPECT_EQ(core::TheSettings().NavTargetWaypoint, -1);
    // One entry for each accepted command. The refused 1001 adds none, so the window was not told
    // that navigation had begun.
    EXPECT_EQ(windows.calls, (std::vector<std::string>{"Navigating", "NotNavigating"}));
}

// ---------------------------------------------------------------- values from other tools

TEST_F(ProgramInterfaceCommandsTest, DatumConversionMatchesProj)
{
    if (!testsupport::HaveTool("cs2cs")) GTEST_SKIP() << "cs2cs missing";
    const int ed50 = geodesy::FindDatumIndex("European 1950");
    const geodesy::TDatumRec& d = geodesy::DatumTable[ed50];
    // The shift values come from the program's own datum table, so the comparison tests the
    // conversion arithmetic and not the choice of parameters. cs2cs takes longitude first.
    std::ostringstream command;
    command << "echo '10.5 50.25' | cs2cs -f %.9f +proj=longlat +datum=WGS84 +to +proj=longlat +ellps=intl +towgs84="
            << d.DX << "," << d.DY << "," << d.DZ;
    std::istringstream out(testsupport::ToolOutput(command.str()));
    double lon = 0, lat = 0;
    ASSERT_TRUE(out >> lon >> lat);
    // The interface takes latitude before longitude, the reverse of the order used for cs2cs, and
    // the reply keeps that order.
    const std::string reply = ReplyOf(61, "WGS 84\tEuropean 1950\t50.25\t10.5");
    EXPECT_NEAR(core::GetTabFloat(reply, 1, 0), lat, 2e-6);  // about 20 cm
    EXPECT_NEAR(core::GetTabFloat(reply, 2, 0), lon, 2e-6);
}

TEST_F(ProgramInterfaceCommandsTest, UtmGridMatchesGeoConvert)
{
    if (!testsupport::HaveTool("GeoConvert")) GTEST_SKIP() << "GeoConvert missing";
    // Sydney lies south of the equator, so the false northing of southern zones is tested along
    // with the zone number.
    std::istringstream out(testsupport::ToolOutput("echo '-33.8568 151.2153' | GeoConvert -u -p 4"));
    std::string zone;
    double easting = 0, northing = 0;
    ASSERT_TRUE(out >> zone >> easting >> northing);
    // The leading 1 picks the grid. With 0, as in the code table, the zone comes back empty and
    // both numbers are zero.
    const std::string reply = ReplyOf(62, "1\t-33.8568\t151.2153\tWGS 84");
    EXPECT_NEAR(core::GetTabFloat(reply, 2, 0), easting, 0.01);
    EXPECT_NEAR(core::GetTabFloat(reply, 3, 0), northing, 0.01);
    // (151.2153 + 180) / 6 is 55.2, so this is the 56th zone. The number is searched for within
    // the field, because the text around it may differ from GeoConvert's.
    EXPECT_NE(core::GetTabField(reply, 1, "").find("56"), std::string::npos);
}

// Distance on the sphere of one nautical mile per minute of arc, and the initial bearing.
struct Spherical {
    double metres, bearing;
};
// Gives the expected values without using the program's own geodesy, so an error there cannot
// cancel out in the comparison.
Spherical OnSphere(double lat1, double lon1, double lat2, double lon2)
{
    // 60 * 180 minutes of arc make half a circumference, which gives a radius of about 6366707 m.
    const double r = 1852.0 * 60 * 180 / std::numbers::pi, rad = std::numbers::pi / 180;
    const double p1 = lat1 * rad, p2 = lat2 * rad, dl = (lon2 - lon1) * rad;
    const double h = std::pow(std::sin((p2 - p1) / 2), 2) + std::cos(p1) * std::cos(p2) * std::pow(std::sin(dl / 2), 2);
    double b = std::atan2(std::sin(dl) * std::cos(p2),
                          std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl));
    // Brings a negative angle from atan2 into the 0 to 360 range the replies use.
    b = std::fmod(b / rad + 360, 360);
    return {2 * r * std::asin(std::sqrt(h)), b};
}

TEST_F(ProgramInterfaceCommandsTest, DistancesAgreeWithTheSphere)
{
    // Without this setting the program could measure on the ellipsoid, and the results would
    // differ from the sphere by far more than a millimetre.
    core::TheMapSession().SphericalDistances = true;
    // 311 takes its positions from the clipboard, not from the copied text.
    clipboard = "51.5\t-0.12\t48.85\t2.35\r\n";
    const Spherical expected = OnSphere(51.5, -0.12, 48.85, 2.35);
    // The copied text holds four different numbers on purpose; had they been used as positions,
    // the distance would be wrong.
    const std::string reply = ReplyOf(311, "1\t2\t3\t4");
    // Replies carry three decimals, so rounding alone can put them off by 0.0005.
    EXPECT_NEAR(core::GetTabFloat(reply, 1, 0), expected.metres, 1e-3);
    EXPECT_NEAR(core::GetTabFloat(reply, 2, 0), expected.bearing, 1e-3);

    // Fatal, because the distance between the two names means nothing unless both waypoints exist.
    ASSERT_EQ(ReplyOf(91, "create_wp\tA\t\t40\t-74"), "1");
    ASSERT_EQ(ReplyOf(91, "create_wp\tB\t\t34\t-118"), "2");
    const Spherical ab = OnSphere(40, -74, 34, -118);
    const std::string between = ReplyOf(313, "A\tB");
    EXPECT_NEAR(core::GetTabFloat(between, 1, 0), ab.metres, 1e-3);
    EXPECT_NEAR(core::GetTabFloat(between, 2, 0), ab.bearing, 1e-3);

    // The posted 313 reads the clipboard and answers on it; 303 writes "message2.dat".
    clipboard = "A\tB";
    navigation::RunApiPostedMessage(313);
    // The posted form must give exactly the text of the copied-data form, down to the last digit.
    EXPECT_EQ(clipboard, between);
    clipboard = "A\tB";
    // The clipboard is filled again first because the post before replaced the names with its
    // answer.
    navigation::RunApiPostedMessage(303);
    EXPECT_EQ(ReadFile(TempPath("message2.dat")),
              core::GetTabField(between, 1, "") + "\r\n" + core::GetTabField(between, 2, "") + "\r\n");
}

// ---------------------------------------------------------------- sentences, reports, odometers

TEST_F(ProgramInterfaceCommandsTest, MovingMapCodesStartTheRunOnTheirInput)
{
    struct Case {
        int code;
        bool portOpen, messageInput, apiInput;
    } cases[] = {{211, true, false, false}, {212, false, true, false}, {213, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The run is not stopped between the cases, so 212 also has to close the port that 211
        // opened and change the input of a map that is already on.
        Run(c.code);
        const navigation::TMovingMapState& s = navigation::MovingMapStateOf();
        ASSERT_TRUE(s.MovingMapOn);
        EXPECT_EQ(s.Input, c.portOpen ? navigation::MovingMapInput::Receiver
                                      : navigation::MovingMapInput::ProgramInterface);
        // Checked for each code, since an open port under 212 or 213 would mean that two inputs
        // feed the same run.
        EXPECT_EQ(gps::GpsPortIsOpen(), c.portOpen);
        EXPECT_EQ(s.MessageInput, c.messageInput);
        EXPECT_EQ(s.ApiInput, c.apiInput);
    }
    navigation::StopMovingMap();
    EXPECT_FALSE(gps::GpsPortIsOpen());
}

TEST_F(ProgramInterfaceCommandsTest, SentencesOfCommand202DriveReportsAndOdometers)
{
    navigation::ConnectMovingMap();
    // Puts the run on message input, the mode in which sentences handed in with 202 are accepted.
    Run(212);
    ASSERT_TRUE(navigation::MovingMapStateOf().MovingMapOn);
    // Reports and odometers are switched on before the first sentence, so the second fix arrives
    // with them ready.
    Run(205);
    Run(350);
    Run(364);  // odometer 2 counts up...
    Run(360);
    Run(365);  // ... and then down
    // Varies the latitude alone. The stated course is east while the positions go north, so the
    // odometer figure below has to come from the positions.
    auto rmc = [](const char* lat) {
        return testsupport::NmeaSentence(std::string("GPRMC,120000,A,") + lat + ",N,01000.000,E,010.0,090.0,150323,,");
    };
    // The first fix gives the odometers their starting point; the distance comes from the second.
    Run(202, rmc("5000.000") + std::string(1, '\0'));  // a counted zero byte is dropped
    // Five seconds pass between the sentences, so the second does not arrive at the same instant
    // as the first.
    clock.ticks += 5000;
    // The fix's reports are notifications; the command's own reply is its "0" alone.
    EXPECT_EQ(Run(202, rmc("5001.000")), (Replies{{202, "0"}}));
    // Keeps the last text of each code, which is enough because the list was cleared when the
    // second sentence was sent.
    std::map<int, std::string> byCode;
    for (const auto& [code, text] : notifications) byCode[code] = text;
    ASSERT_TRUE(byCode.count(207));
    EXPECT_NEAR(core::GetTabFloat(byCode[207], 1, 0), 50 + 1.0 / 60, 1e-9);
    EXPECT_NEAR(core::GetTabFloat(byCode[207], 3, 0), 18.52, 1e-9);  // 10 knots in km/h
    // Fatal, as reading a missing code from the map would insert an empty text and hide the real
    // cause.
    ASSERT_TRUE(byCode.count(356) && byCode.count(366));
    const double metres = core::GetTabFloat(byCode[356], 1, 0);
    // The sphere gives 1852 m. The margin leaves room for an ellipsoid, on which a minute of
    // latitude at 50 degrees is nearly two metres longer.
    EXPECT_NEAR(metres, 1852, 10);  // one minute of latitude
    // The second odometer was switched to counting down last, so the same distance appears with a
    // minus sign.
    EXPECT_NEAR(core::GetTabFloat(byCode[366], 1, 0), -metres, 1e-6);
    // Numbers in a report use a decimal point, so a comma would mean that a locale's format had
    // slipped in.
    EXPECT_EQ(byCode[207].find(','), std::string::npos);

    // Posted 369 reads both odometers; 201 writes the fix to "message2.dat".
    navigation::RunApiPostedMessage(369);
    EXPECT_NEAR(core::GetTabFloat(clipboard, 1, 0), metres, 1e-3);
    Run(201);
    std::istringstream lines(ReadFile(TempPath("message2.dat")));
    double lat = 0, lon = 0, knots = 0;
    // The first three lines are latitude, longitude and speed. The file has the speed in knots,
    // 10, whereas report 207 gave it in km/h, 18.52.
    lines >> lat >> lon >> knots;
    EXPECT_NEAR(lat, 50 + 1.0 / 60, 1e-9);
    EXPECT_NEAR(lon, 10, 1e-9);
    EXPECT_NEAR(knots, 10, 1e-9);
}

// ---------------------------------------------------------------- exchange files and posted codes

// Code 201's "message2.dat" is read by the client as text-file numbers with a point: with
// the user's decimal comma a client reading 45.5 would get 45. The widths and forms worked
// out by hand: 16:11, 10:3 and an exponent of four digits in 12.
TEST_F(ProgramInterfaceCommandsTest, FixLinesKeepThePointUnderEveryLocale)
{
    // The fix is written straight into the state, without a sentence, so the values are exact and
    // any change in the text comes from the formatting.
    gps::FixState& fix = gps::FixStateOf();
    fix.Lat = 45.5;
    fix.Lon = -7.25;
    fix.LastCourse = 270.25;
    fix.MagVar = -2.5;
    fix.AltitudeFt = -777;
    navigation::MovingMapStateOf().SpeedKnots = 12.5;
    // The file is written and compared again under each locale, so a decimal comma in any of them
    // fails the test.
    testsupport::UnderEachUserLocale([this] {
        Run(201);
        EXPECT_EQ(ReadFile(TempPath("message2.dat")),
                  "  45.50000000000\r\n  -7.25000000000\r\n    12.500\r\n   270.250\r\n    -2.500\r\n"
                  "-7.770E+0002\r\n");
    });
}

TEST_F(ProgramInterfaceCommandsTest, ExchangeFilesAndTheirAbsence)
{
    // The user is told through the dialog, and the client gets no answer.
    EXPECT_TRUE(Run(111).empty());  // no "message1.dat": the message, no reply
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_NE(dialogs.asked[0].text.find("message1.dat"), std::string::npos);

    navigation::RunApiPostedMessage(301);  // empty clipboard: 0,0 to 0,0
    // Missing positions count as 0, 0, so the result is a real distance of zero, unlike the -1.000
    // that unknown names give.
    EXPECT_EQ(ReadFile(TempPath("message2.dat")), "0.000\r\n0.000\r\n");
}

// A map save that cannot be written is the file error box for the user; it never escapes
// the command (a posted code has nobody to catch it: the program would end).
TEST_F(ProgramInterfaceCommandsTest, UnwritableMapSaveIsShownNotThrown)
{
    // The folder in this path is not created, so opening the file for writing has to fail.
    const std::string unwritable = TempPath("no such folder/saved.map");
    clipboard = unwritable;
    // The posted form takes the path from the clipboard and the copied form from its text; both
    // end in a save that must show its own error.
    EXPECT_NO_THROW(navigation::RunApiPostedMessage(102));
    EXPECT_NO_THROW(Run(102, unwritable));
    // One box for each attempt, so neither failure is lost or shown twice.
    ASSERT_EQ(dialogs.asked.size(), 2u);
    for (const auto& asked : dialogs.asked)
        EXPECT_NE(asked.text.find(platform::PathInMessage(unwritable)), std::string::npos) << asked.text;
    // The failed save must not create the missing folder or leave a partial file behind.
    EXPECT_FALSE(std::filesystem::exists(unwritable));
}

TEST_F(ProgramInterfaceCommandsTest, PostedCodesUseTheClipboard)
{
    navigation::RunApiPostedMessage(50);
    EXPECT_EQ(clipboard, folder.string());
    clipboard = "WGS 84\tWGS 84\r\n\t50\t10";  // two lines read as one
    // The line break is dropped and the tab after it remains, so the four fields stay in place.
    // Converting WGS 84 to itself gives the same position back with eleven decimals.
    navigation::RunApiPostedMessage(61);
    EXPECT_EQ(clipboard, "50.00000000000\t10.00000000000\t");
    clipboard = "   ";
    EXPECT_EQ(navigation::ReadApiClipboardText(61), "   ");  // blank stays as it is

    // 114 clears waypoints here (it moves a feature as copied data); 160 switches reports.
    data::WaypointTable[2].Lat = 1;
    // The same number does different work in the two tables, so an entry of one must not be reused
    // for the other.
    navigation::RunApiPostedMessage(114);
    EXPECT_FALSE(data::IsUsedSlot(data::WaypointTable[2]));
    navigation::RunApiPostedMessage(160);
    EXPECT_TRUE(navigation::ProgramInterface().MapClickNotify);
    clipboard = "1234.5";
    navigation::RunApiPostedMessage(353);
    // 353 sets the first odometer, index 0, to the number read from the clipboard.
    EXPECT_DOUBLE_EQ(navigation::ProgramInterface().Odometers[0].Metres, 1234.5);
    navigation::RunApiPostedMessage(4242);  // unknown: nothing
    navigation::RunApiPostedMessage(51);    // a copied-data code only
    // The text from the 353 step is still there, so neither the unknown code nor 51 wrote an
    // answer.
    EXPECT_EQ(clipboard, "1234.5");
    EXPECT_TRUE(replies.empty());

    // 180 takes the map datum and marks the position.
    clipboard = "50\t10";
    navigation::RunApiPostedMessage(180);
    // The last call is checked, because the codes before it may have reached the windows too.
    EXPECT_EQ(windows.calls.back(), "Centre 50.000000 10.000000");
}

TEST_F(ProgramInterfaceCommandsTest, PlacedSymbolsByNameIgnoringCase)
{
    EXPECT_EQ(ReplyOf(5003, "Car\tred"), "1");
    // The name is found in spite of its capitals, so no second symbol is made and the first number
    // comes back. The label checked below is still "red", so creating a symbol again leaves it
    // alone.
    EXPECT_EQ(ReplyOf(5003, "CAR\tblue"), "1");
    EXPECT_EQ(ReplyOf(5003, "Bus"), "2");
    // Moving also ignores case: "car" finds the symbol created as "Car".
    EXPECT_EQ(ReplyOf(5004, "car\t50\t10"), "1");
    EXPECT_EQ(navigation::AvlStateOf().AvlObjectList[1].LabelText, "red");
    EXPECT_DOUBLE_EQ(navigation::AvlStateOf().AvlObjectList[1].Lat, 50);
    Run(5005);
    // After 5005 the name is unknown, and moving it answers "-1" instead of creating it again.
    EXPECT_EQ(ReplyOf(5004, "car\t50\t10"), "-1");
}

}  // namespace
