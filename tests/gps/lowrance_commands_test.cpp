// The Lowrance/Eagle transfer commands on the stores, against the simulated receiver on
// an in-process port: slots of received waypoints, merges, reserved numbers, deletes,
// event renumbering, routes and the plot trail in blocks of 40.
#include "gps/lowrance_commands.h"
#include "core/unknown_values.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/object_tables.h"
#include "data/track_store.h"
#include "geodesy/lowrance_mercator.h"
#include "gps/lowrance_link.h"
#include "gps/serial_link.h"
#include "tests/sim/lowrance_receiver.h"
#include "tests/sim/sim_serial_port.h"
#include "tests/support/object_store_fixture.h"

#include <gtest/gtest.h>

namespace {

using sim::LowranceReceiver;

class LowranceCommandsTest : public testsupport::ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        platform::InstallDialogs(&dialogs);
        core::SetWaitHook(nullptr);
        core::TheSettings().SerialDriver = 1;
        core::TheSettings().GpsMake = "lowrance";
        core::TheMapSession().GpsDatumIndex = core::TheMapSession().SourceDatumIndex;
        core::TheSettings().WaypointCapacity = 10;
        core::TheSettings().EventCapacity = 10;
        core::TheSettings().NumRoutes = 3;
        core::TheSettings().NumRouteWaypoints = 50;
        core::TheSettings().GpsTrackCount = 1;
        core::TheSettings().ReservedWaypointRange = {5, 6};
        gps::ResetLowranceLinkState();
        gps::SetLowranceTrailNumberAsker({});
        data::ClearAllTracks(false);
        receiver.waypoints = 10;
        receiver.events = 10;
        receiver.routes = 3;
        wire->device = [this](std::string_view bytes) { return receiver.Feed(bytes); };
    }
    void TearDown() override
    {
        gps::CloseGpsSerial();
        data::ClearAllTracks(false);
        platform::InstallDialogs(nullptr);
        ObjectStoreTest::TearDown();
    }
    // A waypoint record as the receiver holds it.
    static std::string Wpt(int number, const std::string& name, double lat, double lon, int symbol = 2)
    {
        std::string padded = name;
        padded.resize(13, '\0');
        return LowranceReceiver::Le(number, 2) + LowranceReceiver::Le(1, 1) + LowranceReceiver::Le(symbol, 1) +
               LowranceReceiver::Le(sim::SimMercatorNorthing(lat), 4) +
               LowranceReceiver::Le(sim::SimMercatorEasting(lon), 4) + padded + LowranceReceiver::Le(86400, 4);
    }
    static std::string Evt(double lat, double lon, int symbol)
    {
        return LowranceReceiver::Le(sim::SimMercatorNorthing(lat), 4) +
               LowranceReceiver::Le(sim::SimMercatorEasting(lon), 4) + LowranceReceiver::Le(symbol, 1);
    }
    void PutWaypoint(int slot, const std::string& name, double lat, double lon)
    {
        data::WayPoints& w = data::WaypointTable[static_cast<std::size_t>(slot)];
        w.Name = name;
        w.Lat = lat;
        w.Lon = lon;
    }
    std::vector<int> Requests(int command) const
    {
        std::vector<int> numbers;
        for (const sim::LowranceRequest& r : receiver.requests)
            if (r.command == command) numbers.push_back(static_cast<unsigned char>(r.data[0]));
        return numbers;
    }

    std::shared_ptr<sim::SimWire> wire = std::make_shared<sim::SimWire>();
    sim::SimPortInstall install{wire};
    LowranceReceiver receiver;
};

TEST_F(LowranceCommandsTest, ReceivedWaypointsTakeTheReceiversNumbers)
{
    receiver.waypointRecords[0] = Wpt(0, "ONE", 1.5, 2.5);
    receiver.waypointRecords[3] = Wpt(3, "FOUR", -3.25, -4.75, 9);
    gps::LowranceGetWaypoints();
    EXPECT_TRUE(dialogs.Texts().empty());  // nothing to clear: no question
    EXPECT_EQ(data::WaypointTable[1].Name, "ONE");
    EXPECT_EQ(data::WaypointTable[4].Name, "FOUR");
    EXPECT_EQ(data::WaypointTable[4].Symbol, 9);
    EXPECT_EQ(data::WaypointTable[4].State, 1);
    EXPECT_NEAR(data::WaypointTable[4].Lat, -3.25, 1.1e-5);
    EXPECT_NEAR(data::WaypointTable[4].Lon, -4.75, 1e-5);
    EXPECT_DOUBLE_EQ(data::WaypointTable[4].Date, 33605.0);
    EXPECT_FALSE(data::IsUsedSlot(data::WaypointTable[2]));
    EXPECT_EQ(Requests(0x03).size(), 10u);
    EXPECT_EQ(hooks.status[0], "Waypoints Received");
    EXPECT_EQ(hooks.waypointControlsCreated, (std::vector<int>{1, 4}));
    EXPECT_FALSE(wire->open);
}

TEST_F(LowranceCommandsTest, MergeRules)
{
    const struct {
        const char* mode;
        const char* options;
        std::vector<std::string> expected;  // names of slots 1..4 afterwards
    } cases[] = {
        // 0.0005 degrees from HOME is the same place; 0.002 is another.
        {"position", "", {"HOME", "NEAR", "FAR", ""}},
        {"name", "", {"HOME", "NEAR", "FAR", ""}},
        // By number a used slot is never overwritten.
        {"number", "", {"HOME", "NEAR", "", "FAR"}},
        {"name", "mf", {"HOME", "NEAR", "", ""}},
    };
    for (const auto& c : cases) {
        testsupport::ResetObjectTables();
        PutWaypoint(1, "HOME", 10.0, 20.0);
        PutWaypoint(2, "NEAR", -1.0, -1.0);
        receiver.waypointRecords.clear();
        receiver.waypointRecords[0] = Wpt(0, "HOME", 10.0005, 20.0005);
        receiver.waypointRecords[3] = Wpt(3, c.options[0] ? "MFFAR" : "FAR", 10.002, 20.0);
        gps::LowranceMergeWaypoints(c.mode, c.options);
        for (int k = 1; k <= 4; ++k) {
            const std::string want = c.expected[static_cast<std::size_t>(k - 1)];
            const data::WayPoints& w = data::WaypointTable[static_cast<std::size_t>(k)];
            EXPECT_EQ(data::IsUsedSlot(w) ? w.Name : "", want) << c.mode << " " << c.options << " slot " << k;
        }
    }
}

TEST_F(LowranceCommandsTest, MergeStopsWhenNoSlotIsFree)
{
    core::TheSettings().WaypointCapacity = 2;
    PutWaypoint(1, "A", 1, 1);
    PutWaypoint(2, "B", 2, 2);
    receiver.waypointRecords[0] = Wpt(0, "C", 3, 3);
    receiver.waypointRecords[1] = Wpt(1, "D", 4, 4);
    gps::LowranceMergeWaypoints("position", "");
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"There are no more free Waypoints to Allocate"});
    EXPECT_EQ(Requests(0x03).size(), 1u);
}

TEST_F(LowranceCommandsTest, SendingSkipsReservedNumbersAndMapFeaturesUseTheirOwn)
{
    for (int k : {1, 5, 6, 7}) PutWaypoint(k, "W" + std::to_string(k), k, k);
    data::MapFeatures& f = data::MapFeatureTable[1];
    f.Lat = 8;
    f.Lon = 8;
    f.Name = "Feature";
    f.WaypointNumber = 9;
    data::MapFeatures& reservedFeature = data::MapFeatureTable[2];
    reservedFeature.Lat = 9;
    reservedFeature.Lon = 9;
    reservedFeature.WaypointNumber = 5;
    dialogs.messageAnswers = {platform::ModalResult::Ok};
    gps::LowranceSendWaypoints("");
    EXPECT_EQ(Requests(0x04), (std::vector<int>{0, 6, 8}));
    EXPECT_EQ(receiver.waypointRecords.at(8).substr(12, 13), std::string("F------\0\0\0\0\0\0", 13));
    EXPECT_EQ(hooks.status[0], "Waypoints Sent");

    // From the waypoint list: no question, no map features.
    receiver.requests.clear();
    gps::LowranceSendWaypoints("wplist");
    EXPECT_EQ(Requests(0x04), (std::vector<int>{0, 6}));
}

TEST_F(LowranceCommandsTest, DeletesRunOnlyAfterTwoExplicitYes)
{
    gps::LowranceDeleteReservedWaypoints();  // no answers queued: the boxes were closed
    EXPECT_FALSE(wire->open);
    EXPECT_EQ(wire->opens, 0);
    dialogs.messageAnswers = {platform::ModalResult::Yes, platform::ModalResult::Yes};
    gps::LowranceDeleteReservedWaypoints();
    EXPECT_EQ(Requests(0x04), (std::vector<int>{4, 5}));
    EXPECT_EQ(receiver.waypointRecords.at(4).substr(12, 13), std::string("WPT 5\0\0\0\0\0\0\0\0", 13));
    EXPECT_EQ(hooks.status[0], "Waypoints Deleted");
    receiver.requests.clear();
    dialogs.messageAnswers = {platform::ModalResult::Yes, platform::ModalResult::Yes};
    gps::LowranceDeleteUnreservedWaypoints();
    EXPECT_EQ(Requests(0x04), (std::vector<int>{0, 1, 2, 3, 6, 7, 8, 9}));
}

TEST_F(LowranceCommandsTest, EventsAreRenumberedFromZeroAndComeBack)
{
    data::EventTable[2] = data::TEventRec{};
    data::EventTable[2].Lat = 1;
    data::EventTable[2].Lon = 2;
    data::EventTable[2].Symbol = 4;
    data::EventTable[7].Lat = -3;
    data::EventTable[7].Lon = -4;
    data::EventTable[7].Symbol = 5;
    dialogs.messageAnswers = {platform::ModalResult::Ok};
    gps::LowranceSendEvents();
    EXPECT_EQ(receiver.eventCount, 2);
    EXPECT_EQ(Requests(0x0B), (std::vector<int>{0, 1}));
    EXPECT_EQ(receiver.eventRecords[1], Evt(-3, -4, 5));
    EXPECT_EQ(hooks.status[0], "Events Sent");

    // The receiver claims more events than the table holds: the rest is skipped and counted.
    receiver.eventCount = 12;
    receiver.eventRecords.resize(12, Evt(5, 5, 1));
    testsupport::ResetObjectTables();
    gps::LowranceGetEvents();
    EXPECT_NEAR(data::EventTable[1].Lat, 1, 1.1e-5);
    EXPECT_EQ(data::EventTable[2].Symbol, 5);
    EXPECT_EQ(Requests(0x09).size(), 10u);
    EXPECT_EQ(hooks.status[0], "Events Received (2 skipped)");

    // Merge by position: the same places are not taken again.
    receiver.requests.clear();
    gps::LowranceMergeEvents("position", "");
    int used = 0;
    for (int k = 1; k <= data::EventSlots; ++k) used += data::IsUsedSlot(data::EventTable[static_cast<std::size_t>(k)]);
    EXPECT_EQ(used, 10);
}

TEST_F(LowranceCommandsTest, RoutesSkipEmptyPointsAndEmptyRoutes)
{
    PutWaypoint(4, "FOUR", 4, 4);
    data::RouteRecord& r = data::RouteTable[2];
    r.Name = "Coast";
    r.Wprr[1].WaypointNumber = 4;
    r.Wprr[3].WaypointNumber = 9;
    data::RouteTable[1].Name = "Empty";
    dialogs.messageAnswers = {platform::ModalResult::Ok};
    gps::LowranceSendRoutes();
    ASSERT_EQ(Requests(0x06), (std::vector<int>{1}));
    EXPECT_EQ(receiver.routeRecords.at(1), std::string("\x02") + std::string("C----\0\0\0\0\0\0\0\0", 13) +
                                               LowranceReceiver::Le(3, 2) + LowranceReceiver::Le(8, 2));

    dialogs.messageAnswers = {platform::ModalResult::Ok};
    gps::LowranceGetRoutes();
    EXPECT_EQ(data::RouteTable[2].Name, "C----");
    EXPECT_EQ(data::RouteTable[2].RoutePointCount, 2);
    EXPECT_EQ(data::RouteTable[2].Wprr[1].WaypointNumber, 4);
    EXPECT_EQ(data::RouteTable[2].Wprr[1].Name, "FOUR");
    EXPECT_EQ(data::RouteTable[2].Wprr[2].WaypointNumber, 9);
    EXPECT_EQ(hooks.status[0], "Routes Received");
}

TEST_F(LowranceCommandsTest, TrailComesInBlocksOfForty)
{
    for (int deltas : {85, 80}) {
        receiver.trailPointRequests.clear();
        receiver.trailNorthing = geodesy::LatToLowranceMercator(50.0);
        receiver.trailEasting = geodesy::LonToLowranceMercator(8.0);
        receiver.trailDeltas.assign(static_cast<std::size_t>(deltas), {10, -20});
        if (data::TrackTable[1].PointCount > 0) dialogs.messageAnswers = {platform::ModalResult::Yes};
        gps::LowranceGetTrack();
        EXPECT_EQ(receiver.trailPointRequests,
                  deltas == 85 ? (std::vector<int>{40, 40, 5}) : (std::vector<int>{40, 40, 0}));
        EXPECT_EQ(data::TrackTable[1].PointCount, deltas + 1);
        const data::TTrackPointRec* last = data::GetLastTrackPoint(1);
        ASSERT_NE(last, nullptr);
        EXPECT_NEAR(last->Lat, geodesy::LowranceMercatorToLat(receiver.trailNorthing + 10 * deltas), 1e-9);
        EXPECT_NEAR(last->Lon, geodesy::LowranceMercatorToLon(receiver.trailEasting - 20 * deltas), 1e-9);
        EXPECT_EQ(last->Altitude, core::NoAltitude);
        EXPECT_EQ(hooks.status[0], "Track Received (" + std::to_string(deltas + 1) + ") Points");
    }

    // Sent back, the trail is the same origin and changes (within the metre that the
    // truncated northing may lose); the plot point limit cuts it.
    core::TheSettings().TrackPointCapacity = 50;
    const std::int32_t origin = receiver.trailNorthing;
    receiver.trailDeltas.clear();
    gps::LowranceSendTrack();
    EXPECT_NEAR(receiver.trailNorthing, origin, 1);
    ASSERT_EQ(receiver.trailDeltas.size(), 49u);
    int northing = receiver.trailNorthing;
    for (const auto& [dn, de] : receiver.trailDeltas) {
        northing += dn;
        EXPECT_NEAR(dn, 10, 1);
        EXPECT_EQ(de, -20);
    }
    EXPECT_NEAR(northing, origin + 10 * 49, 1);
    EXPECT_EQ(hooks.status[0], "Track Sent (50) Points");
}

TEST_F(LowranceCommandsTest, VersionOneTrailsAndEmptyTrails)
{
    receiver.trackVersion = 0;
    gps::LowranceGetTrack();
    ASSERT_EQ(dialogs.Texts().size(), 1u);
    EXPECT_EQ(dialogs.Texts()[0].rfind("Your GPS uses Version 1 protocol", 0), 0u);
    EXPECT_TRUE(Requests(0x12).empty());
    dialogs.asked.clear();
    receiver.trackVersion = 1;
    gps::LowranceGetTrack();
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"The Track is Empty"});
}

TEST_F(LowranceCommandsTest, AFailedStepEndsTheCommandWithItsText)
{
    receiver.waypointRecords[0] = Wpt(0, "ONE", 1, 1);
    receiver.silentReplies = 0;
    wire->device = [this](std::string_view bytes) {
        std::string out = receiver.Feed(bytes);
        if (Requests(0x03).size() == 2) receiver.silentReplies = 1;
        return out;
    };
    gps::LowranceGetWaypoints();
    EXPECT_EQ(data::WaypointTable[1].Name, "ONE");
    EXPECT_EQ(hooks.status[0], "Get Waypoint Error");
    EXPECT_EQ(Requests(0x03).size(), 3u);
    EXPECT_FALSE(wire->open);
}

}  // namespace
