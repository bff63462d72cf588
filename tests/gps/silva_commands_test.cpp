// The Brunton/Silva commands on the stores against the simulated receiver on an
// in-process port: routes in records of eight waypoint numbers, the track with a
// rejected point, waypoints received into their own slots, the link always taken out
// of packet mode, and deletes that run only on Yes.
#include "gps/silva_commands.h"

#include "core/globals.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "data/route_table.h"
#include "data/track_store.h"
#include "gps/serial_link.h"
#include "gps/silva_link.h"
#include "tests/sim/sim_serial_port.h"
#include "tests/sim/silva_receiver.h"
#include "tests/support/object_store_fixture.h"

#include <gtest/gtest.h>

namespace {

// Packs the values as 16-bit numbers, low byte first, as the route records hold waypoint numbers:
// 101 becomes 65 00. Eight values make the 16 bytes of one record, so a record that is partly
// filled has to be written out with its zeros.
std::string Numbers(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values) out += {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    return out;
}

// Joins the commands to the simulated receiver through wire: what the program writes to the port
// goes to Feed, and what Feed returns is the answer. Tests that need a silent receiver put another
// function into wire->device; the outcome is then read from receiver.records, the data tables,
// hooks.status and the dialog texts.
class SilvaCommandsTest : public testsupport::ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        core::TheSettings().SerialDriver = 1;
        core::TheSettings().GpsMake = "silva";
        core::TheSettings().GpsComPort = 1;
        core::TheSettings().GpsBaudRate = 4800;
        core::TheMapSession().SourceDatumIndex = 118;
        data::ClearAllTracks(false);
        wire->device = [this](std::string_view bytes) { return receiver.Feed(bytes); };
    }
    void TearDown() override
    {
        gps::CloseGpsSerial();
        data::ClearAllTracks(false);
        ObjectStoreTest::TearDown();
    }

    std::shared_ptr<sim::SimWire> wire = std::make_shared<sim::SimWire>();
    // Has to stay declared after wire: members are initialised in declaration order, so the other
    // way round this would read a shared pointer that is not constructed yet.
    sim::SimPortInstall install{wire};
    sim::SilvaReceiver receiver;
};

TEST_F(SilvaCommandsTest, RouteOfTwentyGoesInThreeRecords)
{
    // Points are numbered from 1 in Wprr. RoutePointCount is left alone here, so the 20 expected
    // in the header has to come from the waypoint numbers themselves.
    for (int p = 1; p <= 20; ++p) data::RouteTable[1].Wprr[static_cast<std::size_t>(p)].WaypointNumber = p + 100;
    gps::SilvaSendRoutes(1);
    // Index 10032 is route 1's header. Its first byte 0x80 marks the route as present (a delete
    // turns it to zero) and byte 10 holds the number of points. The three records that follow take
    // 8 + 8 + 4 numbers, the last one filled up with zeros.
    EXPECT_EQ(receiver.records[10032][0], static_cast<char>(0x80));
    EXPECT_EQ(receiver.records[10032][10], 20);
    EXPECT_EQ(receiver.records[10033], Numbers({101, 102, 103, 104, 105, 106, 107, 108}));
    EXPECT_EQ(receiver.records[10034], Numbers({109, 110, 111, 112, 113, 114, 115, 116}));
    EXPECT_EQ(receiver.records[10035], Numbers({117, 118, 119, 120, 0, 0, 0, 0}));
    // 11062 is where a fourth record of route 1 would go; the first three lie next to the header,
    // the later ones in a range of their own. The check uses count because indexing with [] would
    // itself create the entry.
    EXPECT_EQ(receiver.records.count(11062), 0u);
    EXPECT_EQ(receiver.stops, 1);
    EXPECT_EQ(hooks.status[0], "Routes Sent");
}

// Only points 1 to 100 go: the header counts 100 and the thirteenth record ends with
// zeros, so the header never counts more numbers than the records carry.
TEST_F(SilvaCommandsTest, ALongRouteSendsItsFirstHundredPoints)
{
    for (int p = 1; p <= 110; ++p) data::RouteTable[1].Wprr[static_cast<std::size_t>(p)].WaypointNumber = p + 100;
    gps::SilvaSendRoutes(1);
    EXPECT_EQ(receiver.records[10032][10], 100);
    // Records count from 0 here: twelve full ones carry 12 * 8 = 96 points, so record 12 starts at
    // point 97, which is waypoint 197, and ends after point 100 with four zeros.
    EXPECT_EQ(receiver.records[gps::SilvaRouteRecordIndex(1, 12)], Numbers({197, 198, 199, 200, 0, 0, 0, 0}));
    EXPECT_EQ(receiver.records.count(gps::SilvaRouteRecordIndex(1, 13)), 0u);
    EXPECT_EQ(hooks.status[0], "Routes Sent");
}

TEST_F(SilvaCommandsTest, ReceivedRouteNamesItsPointsFromTheLoadedWaypoints)
{
    // Route records carry waypoint numbers without names, so the names expected below can come
    // only from these two slots of the local table.
    data::WaypointTable[5].Name = "FIVE";
    data::WaypointTable[7].Name = "SEVEN";
    // Headers are four indexes apart, which puts route 3 at 10032 + 2 * 4 = 10040. The first byte
    // is zero here instead of 0x80 and the route is still taken, on the strength of its point
    // count.
    receiver.records[10040] = std::string(10, '\0') + '\x02' + std::string(5, '\0');  // route 3: 2 points
    receiver.records[10041] = Numbers({5, 7, 0, 0, 0, 0, 0, 0});
    gps::SilvaGetRoutes(3);
    const data::RouteRecord& r = data::RouteTable[3];
    ASSERT_EQ(r.RoutePointCount, 2);
    EXPECT_EQ(r.Name, "Route 3");
    EXPECT_EQ(r.Wprr[1].WaypointNumber, 5);
    EXPECT_EQ(r.Wprr[1].Name, "FIVE");
    EXPECT_EQ(r.Wprr[2].Name, "SEVEN");
    EXPECT_EQ(hooks.status[0], "Route received");
    EXPECT_EQ(receiver.stops, 1);
}

TEST_F(SilvaCommandsTest, TrackKeepsValidPointsOnly)
{
    // Fifteen bytes as the receiver streams them: four of time, the flags, three each of latitude
    // and longitude (degrees, then minutes), and two altitudes of two bytes. In the flags 0x80
    // means valid, 0x40 east and 0x20 north, so 0xE0 is a good point in the north-east and 0x00 a
    // rejected one.
    auto point = [](int flags, int degrees) {
        return std::string{
            0, 0, 0, 0, static_cast<char>(flags), static_cast<char>(degrees), 0, 0, static_cast<char>(degrees), 0, 0,
            0, 0, 0, 0};
    };
    receiver.trackPoints = {point(0xE0, 10), point(0x00, 11), point(0xE0, 12)};
    gps::SilvaGetTrack();  // track 1 empty: nothing asked
    EXPECT_TRUE(dialogs.asked.empty());
    ASSERT_EQ(data::TrackTable[1].PointCount, 2);
    // The second point kept is the third one sent: the rejected point at 11 degrees is left out of
    // the list and not stored as a point at 0, 0.
    EXPECT_NEAR(data::TrackTable[1].Head->Next->Lat, 12, 1e-3);
    EXPECT_EQ(hooks.status[0], "Track Received");
    EXPECT_EQ(receiver.stops, 1);
}

// A receiver that stops answering part way (or announced more than it sends): what came
// is kept, counted in the status and marked unsaved, so that the next download or the end
// asks about it; a route cut short is not kept, as its path would leave points out.
TEST_F(SilvaCommandsTest, ADownloadCutShortKeepsWhatCameMarkedUnsaved)
{
    auto point = [](int degrees) {
        return std::string{0, 0, 0, 0, static_cast<char>(0xE0), static_cast<char>(degrees), 0, 0, 10, 0, 0, 0, 0, 0, 0};
    };
    receiver.trackPoints = {point(10), point(11), point(12), point(13)};
    // Four points are announced and two are held back, so the points at 10 and 11 degrees arrive
    // and the wait for the third one fails.
    receiver.unstreamedRecords = 2;
    gps::SilvaGetTrack();
    const data::TTrackSlot& track = data::TrackTable[1];
    ASSERT_EQ(track.PointCount, 2);
    EXPECT_NEAR(track.Head->Next->Lat, 11, 1e-3);
    EXPECT_GT(track.TrackLengthCache, 0);  // finished as a received track
    EXPECT_FALSE(track.TrackSaved);
    EXPECT_EQ(hooks.status[0], "Get Track Point Error - 2 Track Points taken");
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"Failure to Get TrackPoint from the GPS"}));
    // The same receiver serves the whole test, so stops adds up over the downloads: 1 here, then 2
    // and 3. A failed download must still take the link out of packet mode.
    EXPECT_EQ(receiver.stops, 1);

    dialogs.asked.clear();
    // Each record has 16 bytes: latitude and longitude of 1 degree, the flags, a name filled up to
    // eight characters and a closing zero. With one record held back, slots 4 and 5 fill and slot
    // 6 stays empty.
    for (int slot : {4, 5, 6})
        receiver.records[gps::SilvaWaypointIndex(slot)] =
            std::string{1, 0, 0, 1, 0, 0, static_cast<char>(0xE0)} + "CAMP" + std::to_string(slot) + "   " + '\0';
    receiver.unstreamedRecords = 1;
    gps::SilvaGetWaypoints();
    EXPECT_TRUE(data::IsUsedSlot(data::WaypointTable[4]));
    EXPECT_TRUE(data::IsUsedSlot(data::WaypointTable[5]));
    EXPECT_FALSE(data::IsUsedSlot(data::WaypointTable[6]));
    EXPECT_FALSE(core::TheMapSession().WaypointsSaved);
    EXPECT_EQ(hooks.status[0], "Get Waypoint Error - 2 Waypoints taken");
    EXPECT_EQ(receiver.stops, 2);

    // Route 1 comes whole, route 2's header, then its second record never does.
    dialogs.asked.clear();
    dialogs.messageAnswers.push_back(platform::ModalResult::Ok);
    receiver.records[10032] = std::string(10, '\0') + '\x02' + std::string(5, '\0');
    receiver.records[10033] = Numbers({5, 6, 0, 0, 0, 0, 0, 0});
    // Ten points (0x0A) need two records, 10037 with eight numbers and 10038 with two. The first
    // one arrives, so the failure comes when route 2 is already partly read.
    receiver.records[10036] = std::string(10, '\0') + '\x0A' + std::string(5, '\0');
    receiver.records[10037] = Numbers({4, 5, 4, 5, 4, 5, 4, 5});
    // Drops the read request (command 0x3C) for index 10038 and passes on everything else. Byte 4
    // is the low byte of the index, 54 here, which differs from the 48, 49, 52 and 53 of the four
    // route records stored above. The size test keeps shorter writes from being indexed past their
    // end.
    wire->device = [this](std::string_view bytes) {
        const bool secondRecordOfRouteTwo = bytes.size() > 4 && static_cast<unsigned char>(bytes[1]) == 0x3C &&
                                            static_cast<unsigned char>(bytes[4]) == 10038 % 256;
        return secondRecordOfRouteTwo ? std::string() : receiver.Feed(bytes);
    };
    // With -1 the receiver's routes are fetched in turn; a route number, as in the call further
    // down, fetches that route alone. The status counts whole routes, so the half-read route 2
    // does not appear in it.
    gps::SilvaGetRoutes(-1);
    EXPECT_EQ(data::RouteTable[1].RoutePointCount, 2);
    EXPECT_EQ(data::RouteTable[2].RoutePointCount, 0);
    EXPECT_FALSE(core::TheMapSession().RoutesSaved);
    EXPECT_EQ(hooks.status[0], "Get Route Record Error - 1 Routes taken");
    EXPECT_EQ(receiver.stops, 3);

    // Route 2 alone, cut short the same way: the route that was there stays, as saved.
    data::RouteTable[2].Name = "MINE";
    data::SetRoutePoint(4, 2, 1);
    data::RouteTable[2].RoutePointCount = 1;
    // The download before left RoutesSaved false. The routes are marked saved again so that the
    // check after the next failure can show that a download which stored nothing leaves the mark
    // as it was.
    data::UpdateRouteFileButton(true);
    gps::SilvaGetRoutes(2);
    EXPECT_EQ(data::RouteTable[2].Name, "MINE");
    EXPECT_EQ(data::RouteTable[2].RoutePointCount, 1);
    EXPECT_EQ(data::RouteTable[2].Wprr[1].WaypointNumber, 4);
    EXPECT_TRUE(core::TheMapSession().RoutesSaved);
    EXPECT_EQ(hooks.status[0], "Get Route Record Error - 0 Routes taken");
}

TEST_F(SilvaCommandsTest, WaypointsComeIntoTheirOwnSlots)
{
    receiver.records[gps::SilvaWaypointIndex(4)] =
        std::string{1, 0, 0, 1, 0, 0, static_cast<char>(0xE0)} + "CAMP    " + '\0';
    gps::SilvaGetWaypoints();
    const data::WayPoints& w = data::WaypointTable[4];
    EXPECT_EQ(w.Name, "CAMP");
    EXPECT_NEAR(w.Lat, 1, 1e-3);
    // The record's index decides the slot: waypoint 4 goes to slot 4 even though slot 1 is free.
    // Routes refer to waypoints by number, so moving one would make them point elsewhere.
    EXPECT_FALSE(data::IsUsedSlot(data::WaypointTable[1]));
    EXPECT_EQ(hooks.status[0], "Waypoints Received");
    EXPECT_EQ(receiver.stops, 1);
}

TEST_F(SilvaCommandsTest, FailedUploadStillEndsPacketMode)
{
    data::WaypointTable[2].Name = "A";
    data::WaypointTable[2].Lat = 1;
    data::WaypointTable[2].Lon = 1;
    dialogs.messageAnswers.push_back(platform::ModalResult::Ok);
    // The start is answered, the waypoint record never is.
    wire->device = [this](std::string_view bytes) {
        // 0x3E is the command that writes a record. An empty answer means silence, so the upload
        // runs into its time-out while the receiver is already in packet mode.
        if (bytes.size() > 4 && static_cast<unsigned char>(bytes[1]) == 0x3E) return std::string();
        return receiver.Feed(bytes);
    };
    gps::SilvaSendWaypoints("");
    EXPECT_EQ(hooks.status[0], "Send Waypoint Error");
    EXPECT_EQ(receiver.stops, 1);
    EXPECT_FALSE(wire->open);
}

TEST_F(SilvaCommandsTest, NoReceiverChangesNothing)
{
    wire->device = [](std::string_view) { return std::string(); };
    gps::SilvaGetTrack();
    EXPECT_FALSE(wire->open);
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"Failure to Communicate with the GPS"}));
    EXPECT_EQ(data::TrackTable[1].PointCount, 0);
}

TEST_F(SilvaCommandsTest, DeletesRunOnlyOnYes)
{
    // Neither answer is a Yes, so the command must return before it even opens the port, which is
    // what the count of opens shows.
    for (platform::ModalResult answer : {platform::ModalResult::Abort, platform::ModalResult::Cancel}) {
        dialogs.messageAnswers.push_back(answer);
        gps::SilvaDeleteRoutes();
        EXPECT_EQ(wire->opens, 0);
    }
    receiver.records[10036] = std::string(1, static_cast<char>(0x80)) + std::string(15, '\0');
    dialogs.messageAnswers.push_back(platform::ModalResult::Yes);
    gps::SilvaDeleteRoutes();
    EXPECT_EQ(receiver.records[10036], std::string(16, '\0'));
    // Nothing was stored at 10068 before, so its presence shows that the delete writes empty
    // headers up to the last route, 10032 + 9 * 4, and not just for routes that are in use.
    EXPECT_EQ(receiver.records.count(10068), 1u);  // route 10's header
    EXPECT_EQ(hooks.status[0], "Routes Deleted");
}

}  // namespace
