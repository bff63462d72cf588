// The Garmin transfer commands on the stores, against the simulated receiver on an
// in-process port: slots of received waypoints, merges, routes, track logs, uploads,
// records beyond the stores' bounds and the almanac file.
#include "gps/garmin_commands.h"

#include "data/route_table.h"
#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "data/track_store.h"
#include "gps/garmin_link.h"
#include "gps/garmin_symbols.h"
#include "gps/serial_link.h"
#include "tests/sim/garmin_receiver.h"
#include "tests/sim/sim_serial_port.h"
#include "tests/support/lat_lon_map.h"
#include "tests/support/object_store_fixture.h"
#include "tests/support/user_locales.h"

#include <gtest/gtest.h>

namespace {

// Runs whole Garmin commands inside one process: what a command writes to the simulated port goes
// to the receiver's Feed, and what Feed returns is what the command reads. A test loads the
// receiver with ready-made packets or fills the program's tables, queues the answers to the
// dialogs, calls the command, and then looks at the tables, the status text, the dialogs shown and
// the packets the receiver recorded. Tables, settings and the installed dialogs are global, so
// SetUp and TearDown reset them around each test. Answers and packets must be in place before the
// call, since a command runs to its end before it returns.
class GarminCommandsTest : public testsupport::ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        platform::InstallDialogs(&dialogs);
        core::SetWaitHook(nullptr);
        core::TheSettings().SerialDriver = 1;
        core::TheSettings().GpsMake = "garmin";
        core::TheSettings().WaypointNameLength = 10;
        // With both datum indexes equal no datum shift comes between receiver and table, so a
        // latitude sent as 3 can be compared with exactly 3.
        core::TheMapSession().GpsDatumIndex = core::TheMapSession().SourceDatumIndex;
        data::ClearAllTracks(false);
        Use(sim::ModernProduct());
    }
    // The dialogs are installed by address, so they are withdrawn before the fixture goes away.
    // The port is closed first, while the receiver behind it still exists.
    void TearDown() override
    {
        gps::CloseGpsSerial();
        data::ClearAllTracks(false);
        platform::InstallDialogs(nullptr);
        ObjectStoreTest::TearDown();
    }
    void Use(sim::Product product)
    {
        receiver = std::make_unique<sim::GarminReceiver>(std::move(product));
        // The callback looks up the receiver member at each call, so a later Use only has to
        // replace the receiver and the wire talks to the new one.
        wire->device = [this](std::string_view bytes) { return receiver->Feed(bytes); };
    }
    // Writes the fields directly, without going through the store's functions, so the saved flags
    // stay as they were; a test that checks those flags sets them itself.
    void PutWaypoint(int slot, const std::string& name, double lat, double lon)
    {
        data::WayPoints& w = data::WaypointTable[static_cast<std::size_t>(slot)];
        w.Name = name;
        w.Lat = lat;
        w.Lon = lon;
    }
    static sim::Packet Wpt(const std::string& name, double lat, double lon)
    {
        return {35, sim::D108(name, lat, lon, "", 18, 0, 0)};
    }

    // The wire must be declared before install, whose initializer uses it: members are built in
    // the order of declaration and destroyed in reverse.
    std::shared_ptr<sim::SimWire> wire = std::make_shared<sim::SimWire>();
    sim::SimPortInstall install{wire};
    std::unique_ptr<sim::GarminReceiver> receiver;
};

TEST_F(GarminCommandsTest, ReceivedWaypointsKeepTheirNumbersAndZeroPositionsAreNotStored)
{
    // The record at 0, 0 is not stored but still uses up its number, so THREE lands in slot 3 and
    // slot 2 stays free.
    receiver->waypoints = {Wpt("ONE", 1, 2), Wpt("NOWHERE", 0, 0), Wpt("THREE", 3, 4)};
    gps::GarminGetWaypoints();
    EXPECT_EQ(data::WaypointTable[1].Name, "ONE");
    EXPECT_FALSE(data::IsUsedSlot(data::WaypointTable[2]));
    EXPECT_EQ(data::WaypointTable[3].Name, "THREE");
    EXPECT_EQ(data::WaypointTable[3].Lat, 3);
    EXPECT_EQ(hooks.status[0], "Waypoints Received");
    EXPECT_EQ(hooks.waypointControlsCreated, (std::vector<int>{1, 3}));
    EXPECT_FALSE(wire->open);
}

TEST_F(GarminCommandsTest, CancelLeavesTheWaypointsAndOpensNoPort)
{
    PutWaypoint(1, "MINE", 5, 5);
    dialogs.messageAnswers.push_back(platform::ModalResult::Cancel);
    gps::GarminGetWaypoints();
    EXPECT_EQ(data::WaypointTable[1].Name, "MINE");
    // No open was even tried, so the question about the loaded waypoints comes before the port is
    // touched.
    EXPECT_EQ(wire->opens, 0);
}

TEST_F(GarminCommandsTest, WaypointsBeyondTheTableAreAcknowledgedAndSkipped)
{
    // The table takes 1000 waypoints, so the last two of the 1002 records are the skipped ones.
    receiver->waypoints.assign(1002, Wpt("W", 1, 1));
    gps::GarminGetWaypoints();
    EXPECT_EQ(hooks.status[0], "Waypoints Received (2 skipped)");
    EXPECT_TRUE(data::IsUsedSlot(data::WaypointTable[1000]));
    int acks = 0;
    // An acknowledgement (id 6) names the packet it answers in its first data byte, so this counts
    // the answers to the closing packet, id 12. Exactly one means the host read past the full
    // table to the end instead of stopping at the 1000th record.
    for (const sim::Packet& p : receiver->fromHost) acks += p.id == 6 && static_cast<unsigned char>(p.data[0]) == 12;
    EXPECT_EQ(acks, 1);  // the transfer completed
}

TEST_F(GarminCommandsTest, MergeByPositionAndByNameWithDiscards)
{
    ASSERT_TRUE(testsupport::LoadDegreeGridMap(1000, 0, 0, 90, 90));  // pixel = (lon, -lat) * 1000
    PutWaypoint(1, "CAMP", -10, 10);
    // At 1000 pixels per degree NEAR lies 0.9 pixel from CAMP on both axes and is dropped as the
    // same place. FARLAT and FARLON are 1.1 pixels off on one axis and identical on the other, and
    // both are kept: a match needs both axes to be close.
    receiver->waypoints = {Wpt("NEAR", -10.0009, 10.0009), Wpt("FARLAT", -10.0011, 10), Wpt("FARLON", -10, 10.0011)};
    gps::GarminMergeWaypoints("position", "");
    EXPECT_EQ(data::WaypointTable[2].Name, "FARLAT");
    EXPECT_EQ(data::WaypointTable[3].Name, "FARLON");
    EXPECT_FALSE(data::IsUsedSlot(data::WaypointTable[4]));

    receiver->waypoints = {Wpt("Camp", -20, 20), Wpt("CAMP", -21, 21), Wpt("MFHILL", -22, 22), Wpt("NORTH", 5, 5)};
    // The two words in the second argument ask for two discards, off the map and map features. The
    // map runs south from the equator, so NORTH at latitude 5 falls at pixel row -5000, above its
    // top edge. "Camp" takes slot 4 because the first merge filled slots 2 and 3.
    gps::GarminMergeWaypoints("name", "map mf");
    EXPECT_EQ(data::WaypointTable[4].Name, "Camp");  // names match case-sensitively
    EXPECT_FALSE(data::IsUsedSlot(data::WaypointTable[5]));  // CAMP exists, MFHILL is a map feature, NORTH is off the map
    EXPECT_EQ(hooks.status[0], "Waypoints Received");
}

TEST_F(GarminCommandsTest, MergeIntoAFullTableSkipsTheRestAndCompletesTheTransfer)
{
    core::TheSettings().WaypointCapacity = data::WaypointSlots;
    // Leaves exactly one free slot, the last, which A takes.
    for (int k = 1; k <= data::WaypointSlots - 1; ++k) PutWaypoint(k, "W" + std::to_string(k), 1, k * 1e-2);
    receiver->waypoints = {Wpt("A", 50, 1), Wpt("B", 50, 2), Wpt("C", 50, 3)};
    gps::GarminMergeWaypoints("name", "");
    EXPECT_EQ(data::WaypointTable[data::WaypointSlots].Name, "A");
    // B and C both find the table full, yet the message is shown once; the second skip shows up
    // only in the count.
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"There are no more free Waypoints to Allocate"});
    EXPECT_EQ(hooks.status[0], "Waypoints Received (2 skipped)");
}

TEST_F(GarminCommandsTest, RoutesReuseWaypointsByNameAndSkipNumbersBeyondTheTable)
{
    PutWaypoint(7, "A", 50, 50);
    // Packet 29 opens a route, and each 30 after it adds a point. The link packet 98 between A and
    // B is not a point, so LAKE ends with two. Route 150 is beyond the table: its header and point
    // together count as one skipped, and C is not stored as a waypoint either.
    receiver->routes = {{29, sim::D201(3, "LAKE")}, {30, sim::D108("A", 1, 1, "", 18, 0, 0)}, {98, sim::D210()},
                        {30, sim::D108("B", 2, 2, "", 18, 0, 0)}, {29, sim::D201(150, "FAR")},
                        {30, sim::D108("C", 3, 3, "", 18, 0, 0)}};
    dialogs.messageAnswers.push_back(platform::ModalResult::Ok);
    gps::GarminGetRoutes();
    const data::RouteRecord& r = data::RouteTable[3];
    EXPECT_EQ(r.Name, "LAKE");
    EXPECT_EQ(r.RoutePointCount, 2);
    EXPECT_EQ(r.Wprr[1].WaypointNumber, 7);
    EXPECT_EQ(data::WaypointTable[7].Lat, 50);  // the loaded waypoint keeps its position
    // B was not loaded before, so it gets a slot of its own; the test reads the number from the
    // route instead of assuming which slot that is.
    EXPECT_EQ(data::WaypointTable[r.Wprr[2].WaypointNumber].Name, "B");
    EXPECT_EQ(data::FindWaypointByName("C"), 0);
    EXPECT_EQ(hooks.status[0], "Routes Received (1 skipped)");
}

TEST_F(GarminCommandsTest, RoutePointsBeyondTheRouteAreSkipped)
{
    receiver->routes = {{29, sim::D201(0, "LONG")}};
    // Sends one point more than a route holds. They share the name P and so reuse one waypoint,
    // which keeps the waypoint table from filling up first. The skip counted here is a point,
    // where the test above counts a route.
    for (int p = 1; p <= data::RoutePointSlots + 1; ++p)
        receiver->routes.push_back({30, sim::D108("P", 1, 1, "", 18, 0, 0)});
    dialogs.messageAnswers.push_back(platform::ModalResult::Ok);
    gps::GarminGetRoutes();
    EXPECT_EQ(data::RouteTable[0].RoutePointCount, data::RoutePointSlots);
    EXPECT_EQ(hooks.status[0], "Routes Received (1 skipped)");
}

TEST_F(GarminCommandsTest, TwoTrackLogsBecomeTwoNamedTracks)
{
    receiver->tracks = {{99, sim::D310("DAY 1")}, {34, sim::D301(1, 1, 86400, 10, true)},
                        {34, sim::D301(1.5, 1, 86400, 10, false)}, {99, sim::D310("DAY 2")},
                        {34, sim::D301(2, 2, 86400, 1.0e25f, true)}};
    gps::GarminGetTrack();
    EXPECT_EQ(data::TrackTable[1].TrackName, "DAY 1");
    EXPECT_EQ(data::TrackTable[1].PointCount, 2);
    EXPECT_EQ(data::TrackTable[2].TrackName, "DAY 2");
    EXPECT_EQ(data::TrackTable[2].PointCount, 1);
    // The altitude was sent as 1.0e25, the protocol's value for none, and is stored as the
    // program's own marker -777.
    EXPECT_EQ(data::TrackTable[2].Head->Altitude, -777.0f);
    EXPECT_EQ(hooks.status[0], "Track Received");
}

TEST_F(GarminCommandsTest, TrackLogsBeyondTheTrackTableAreSkipped)
{
    for (int t = 1; t <= data::TrackCount + 1; ++t) {
        receiver->tracks.push_back({99, sim::D310("T" + std::to_string(t))});
        receiver->tracks.push_back({34, sim::D301(1, t * 1e-3, 86400, 10, true)});
    }
    gps::GarminGetTrack();
    // The name T75 also fixes the table's size: track t holds log t, so the last track is number
    // 75.
    EXPECT_EQ(data::TrackTable[data::TrackCount].TrackName, "T75");
    EXPECT_EQ(data::TrackTable[data::TrackCount].PointCount, 1);
    EXPECT_EQ(hooks.status[0], "Track Received (2 skipped)");  // the 76th header and its point
}

// A record count that differs from the records sent, and a record sent twice after a
// lost acknowledgement, leave the transfer without its end: the failure is shown once,
// what came is kept and counted, and nothing says "Received". A route whose records
// stopped coming may lack points: it is not kept, and leaves the routes saved.
TEST_F(GarminCommandsTest, DownloadsWithoutTheirEndKeepWhatCameAndSaySo)
{
    // announcedExtra is added to the number of records the receiver announces, and resentRecord
    // picks one to send twice. With two waypoints, -1 announces one, so the second arrives where
    // the end is expected; +1 announces three, and the third never comes. A repeated record uses
    // up an announced place, so the last one again arrives in place of the end.
    const struct {
        int announcedExtra, resentRecord;
        const char* dialog;  // what the link shows for the step that failed
        const char* waypointStatus;
        int waypointsKept;
    } cases[] = {
        {-1, 0, "Failure to Wait for last record command", "Transfer Incomplete - 1 Waypoints taken", 1},
        {-2, 0, "Failure to Wait for last record command", "Transfer Incomplete - 0 Waypoints taken", 0},
        {0, 1, "Failure to Wait for last record command", "Transfer Incomplete - 2 Waypoints taken", 2},
        {1, 0, "Failure to Get WayPoint from the GPS", "Get Waypoint Error - 2 Waypoints taken", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.waypointStatus);
        data::ClearWaypoints(true);
        // What the case before received counts as saved: no question about keeping it.
        for (data::TTrackSlot& t : data::TrackTable) t.TrackSaved = true;
        core::TheMapSession().RoutesSaved = true;
        dialogs.asked.clear();
        hooks.status[0].clear();
        receiver->waypoints = {Wpt("ONE", 1, 2), Wpt("TWO", 3, 4)};
        receiver->announcedExtra = c.announcedExtra;
        receiver->resentRecord = c.resentRecord;
        gps::GarminGetWaypoints();
        EXPECT_EQ(hooks.status[0], c.waypointStatus);
        EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{c.dialog});
        int kept = 0;
        // Looks one slot past the two records sent, so a surplus waypoint would be counted too.
        for (int k = 1; k <= 3; ++k) kept += data::IsUsedSlot(data::WaypointTable[static_cast<std::size_t>(k)]);
        EXPECT_EQ(kept, c.waypointsKept);
        EXPECT_FALSE(wire->open);

        dialogs.asked.clear();
        data::ClearAllTracks(false);
        receiver->tracks = {{99, sim::D310("DAY 1")}, {34, sim::D301(1, 1, 86400, 10, true)},
                            {34, sim::D301(1.5, 1, 86400, 10, false)}};
        // Three track records are sent, so -2 announces only one: the header is taken and no
        // point. Both negative cases use it; +1 announces a fourth record that never comes.
        receiver->announcedExtra = c.announcedExtra == 0 ? 0 : c.announcedExtra > 0 ? 1 : -2;
        gps::GarminGetTrack();
        EXPECT_EQ(hooks.status[0].find("Received"), std::string::npos) << hooks.status[0];
        int points = 0;  // a record sent twice starts a second track
        for (int t = 1; t <= 2; ++t)
            for (const data::TTrackPointRec* p = data::TrackTable[static_cast<std::size_t>(t)].Head; p; p = p->Next) ++points;
        // The text before the dash depends on the step that failed, so only the count after it is
        // compared.
        EXPECT_EQ(hooks.status[0].substr(hooks.status[0].find(" - ")),
                  " - " + std::to_string(points) + " Track Points taken");
        EXPECT_EQ(dialogs.Texts().size(), 1u);
        EXPECT_EQ(data::TrackTable[1].TrackName, "DAY 1");

        dialogs.asked.clear();
        receiver->routes = {{29, sim::D201(1, "LAKE")}, {30, sim::D108("A", 1, 1, "", 18, 0, 0)}};
        // Held at -1, because with two route records -2 would announce none, and LAKE's header,
        // whose name is checked below, would not be taken.
        receiver->announcedExtra = c.announcedExtra > 0 ? 1 : c.announcedExtra < 0 ? -1 : 0;
        dialogs.messageAnswers.push_back(platform::ModalResult::Ok);
        gps::GarminGetRoutes();
        EXPECT_EQ(hooks.status[0].find("Received"), std::string::npos) << hooks.status[0];
        const bool routeCut = c.announcedExtra > 0;  // the record after LAKE's point never came
        const int routePoints = data::RouteTable[1].RoutePointCount;
        // The point count can stand for the number of routes here: LAKE has at most one point, and
        // without it the route is not counted as taken.
        EXPECT_EQ(hooks.status[0].substr(hooks.status[0].find(" - ")), " - " + std::to_string(routePoints) + " Routes taken");
        EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"Clear ALL the Routes from the Map", c.dialog}));
        EXPECT_EQ(data::RouteTable[1].Name, routeCut ? "R1" : "LAKE");
        EXPECT_EQ(core::TheMapSession().RoutesSaved, routeCut);  // the route cut short was given back
    }
}

// One route downloaded alone whose records stop coming part way gets back what it held;
// the waypoint its records brought stays, unsaved.
TEST_F(GarminCommandsTest, ASelectedRouteCutShortKeepsTheRouteThatWasThere)
{
    PutWaypoint(1, "MINE", 50, 50);
    data::SetRoutePoint(1, 2, 1);
    data::RouteTable[2].Name = "OLD";
    data::RouteTable[2].RoutePointCount = 1;
    // Marks routes and waypoints as saved, so the flags checked at the end show which of the two
    // the failed download changed.
    data::UpdateRouteFileButton(true);
    data::UpdateWaypointFileButton(true);
    // Four records come and a fifth is announced. After B nothing shows that route 2 is complete,
    // so it counts as cut.
    receiver->routes = {{29, sim::D201(2, "NEW")}, {30, sim::D108("A", 1, 1, "", 18, 0, 0)}, {98, sim::D210()},
                        {30, sim::D108("B", 2, 2, "", 18, 0, 0)}};
    receiver->announcedExtra = 1;  // a record announced that never comes
    EXPECT_EQ(gps::GarminGetSelectedRoute(2), gps::RouteGet::Failed);
    EXPECT_EQ(data::RouteTable[2].Name, "OLD");
    EXPECT_EQ(data::RouteTable[2].RoutePointCount, 1);
    EXPECT_EQ(data::RouteTable[2].Wprr[1].WaypointNumber, 1);
    EXPECT_TRUE(core::TheMapSession().RoutesSaved);
    EXPECT_GT(data::FindWaypointByName("B"), 0);
    EXPECT_FALSE(core::TheMapSession().WaypointsSaved);
    EXPECT_EQ(hooks.status[0], "Get Route Record Error - 0 Routes taken");
}

// The selected route came whole before the records of a later route stopped coming: it
// is kept, marked unsaved, and the status says the download failed with one route taken.
TEST_F(GarminCommandsTest, ASelectedRouteThatCameBeforeTheCutIsKept)
{
    data::UpdateRouteFileButton(true);
    // The header of route 3 is what shows that route 2 has all its points. The result is therefore
    // Received, although the status reports the same error as for a route that was cut.
    receiver->routes = {{29, sim::D201(2, "NEW")}, {30, sim::D108("A", 1, 1, "", 18, 0, 0)}, {29, sim::D201(3, "NEXT")}};
    receiver->announcedExtra = 1;
    EXPECT_EQ(gps::GarminGetSelectedRoute(2), gps::RouteGet::Received);
    EXPECT_EQ(data::RouteTable[2].Name, "NEW");
    EXPECT_EQ(data::RouteTable[2].RoutePointCount, 1);
    EXPECT_FALSE(core::TheMapSession().RoutesSaved);
    EXPECT_EQ(hooks.status[0], "Get Route Record Error - 1 Routes taken");
}

TEST_F(GarminCommandsTest, ATrackHeaderCutShortFailsItsStep)
{
    std::string cut = sim::D310("ACTIVE LOG");
    cut.resize(6);  // display, colour and "ACTI": the name's end is missing
    receiver->tracks = {{99, cut}, {34, sim::D301(1, 1, 86400, 10, true)}};
    gps::GarminGetTrack();
    EXPECT_EQ(hooks.status[0], "Get Track Point Error - 0 Track Points taken");
    // The name is taken only from a whole header: the half-read "ACTI" must not reach the track,
    // and the point that follows is not taken either.
    EXPECT_NE(data::TrackTable[1].TrackName, "ACTI");
    EXPECT_EQ(data::TrackTable[1].PointCount, 0);
}

TEST_F(GarminCommandsTest, TrackUploadIsCutToThePlotPointSetting)
{
    core::TheSettings().TrackPointCapacity = 2000;
    for (int i = 0; i < 3000; ++i) data::AddTrackPoint(1, i == 0, 40000 + i / 1440.0, 100, 10 + i * 1e-4, 45);
    data::TrackTable[1].PointCount = 3000;
    dialogs.messageAnswers.push_back(platform::ModalResult::Ok);
    gps::GarminSendTrack();
    // Stops the test before the indexing below if too little was sent.
    ASSERT_GE(receiver->uploads.size(), 3u);
    // The announced number covers the header and the 2000 points, 2001 in all, but neither this
    // packet nor the closing one. The total is therefore 2 + 2000 + 1 packets.
    EXPECT_EQ(receiver->uploads[0], (sim::Packet{27, sim::Le(2001, 2)}));
    EXPECT_EQ(receiver->uploads[1], (sim::Packet{99, sim::D310("ACTIVE LOG")}));
    EXPECT_EQ(receiver->uploads.size(), 2u + 2000u + 1u);
    EXPECT_EQ(hooks.status[0], "Track Points Sent (2000)");
}

TEST_F(GarminCommandsTest, SendWaypointsAlsoSendsTheMapFeatureWaypoints)
{
    PutWaypoint(2, "HOME", 1, 1);
    data::MapFeatures& m = data::MapFeatureTable[4];
    m.Lat = 2;
    m.Lon = 2;
    m.Name = "Old mill";
    m.WaypointNumber = 20;
    m.WaypointName = "MILL";
    dialogs.messageAnswers.push_back(platform::ModalResult::Ok);
    gps::GarminSendWaypoints("");
    std::vector<int> ids;
    for (const sim::Packet& p : receiver->uploads) ids.push_back(p.id);
    // Two complete transfers one after the other, each with a count, one waypoint and an end:
    // first HOME from the waypoint table, then MILL from the map features. Index 4 is thus MILL's
    // record, which carries the feature's name as its comment.
    EXPECT_EQ(ids, (std::vector<int>{27, 35, 12, 27, 35, 12}));
    EXPECT_EQ(receiver->uploads[4].data, sim::D108("MILL", 2, 2, "Old mill", 18, 0, 0));

    receiver->uploads.clear();
    // "wplist" limits the upload to the waypoint table, so the second transfer is absent.
    gps::GarminSendWaypoints("wplist");
    EXPECT_EQ(receiver->uploads.size(), 3u);
}

TEST_F(GarminCommandsTest, DeviceCommandsAndAPortThatCannotBeOpened)
{
    gps::GarminLightOn();
    // The receiver's value runs against intuition: 0 after switching the light on, 1 after
    // switching it off.
    EXPECT_EQ(receiver->backlight, 0);
    gps::GarminLightOff();
    EXPECT_EQ(receiver->backlight, 1);
    gps::GarminTurnOff();
    EXPECT_TRUE(receiver->poweredOff);
    EXPECT_FALSE(wire->open);

    wire->failOpen = true;
    gps::GarminGetWaypoints();
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Error opening com port"});
    // A port that fails to open ends the command before it writes a status, so the dialog is the
    // only sign.
    EXPECT_TRUE(hooks.status[0].empty());
}

TEST_F(GarminCommandsTest, AlmanacBlocksInTheirFixedLayout)
{
    // A positive number gets a blank where the minus sign would be, and the exponent has four
    // digits, so values keep one width: -0.00125 is -1.25 times ten to the -3.
    EXPECT_EQ(gps::AlmanacNumber(1.0), " 1.00000000000000E+0000");
    EXPECT_EQ(gps::AlmanacNumber(-0.00125), "-1.25000000000000E-0003");
    receiver->almanac = {{31, sim::Almanac(65535, 2.5f)}};
    const std::string path = TempPath("almanac.txt");
    dialogs.messageAnswers.push_back(platform::ModalResult::Ok);
    dialogs.fileAnswers.push_back({true, {path}, 1});
    gps::GarminGetAlmanac();
    const std::string text = ReadFile(path);
    // Everything before the first "Eccentricity" is compared exactly, including the padding and
    // the CR LF line ends; of the rest only one line is looked for.
    EXPECT_EQ(text.substr(0, text.find("Eccentricity")),
              "**** Week 65535 almanac for PRN-1 ************\r\n"
              "ID:                         1\r\n"
              "Health:                     -1\r\n");
    EXPECT_NE(text.find("Time of Applicability(s):   2.50000000000000E+0000\r\n"), std::string::npos);
    EXPECT_EQ(hooks.status[0], "Almanac Received");
}

// The almanac text file carries its numbers with a point whatever the locale.
TEST(AlmanacNumber, KeepsThePointUnderEveryLocale)
{
    testsupport::UnderEachUserLocale([] {
        // Both values have digits after the point, so a locale's decimal comma would show right
        // after the first digit.
        EXPECT_EQ(gps::AlmanacNumber(2.5), " 2.50000000000000E+0000");
        EXPECT_EQ(gps::AlmanacNumber(-0.00125), "-1.25000000000000E-0003");
    });
}

}  // namespace
