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

#include <algorithm>
#include <cmath>

namespace {

using sim::LowranceReceiver;

// The fixture runs the Lowrance commands on the global data tables, against a simulated receiver
// behind an in-process wire. A test fills the receiver's records or the tables, queues answers for
// the questions it expects, calls one command and then compares the other side, the requests the
// receiver recorded, the dialog texts and the status line. Receiver numbers start at 0 and table
// slots at 1, so number n belongs to slot n + 1 throughout.
class LowranceCommandsTest : public testsupport::ObjectStoreTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, as the settings and stores used
        // here build on it.
        ObjectStoreTest::SetUp();
        platform::InstallDialogs(&dialogs);
        core::SetWaitHook(nullptr);
        core::TheSettings().SerialDriver = 1;
        core::TheSettings().GpsMake = "lowrance";
        // With equal datums no datum shift is applied, so positions can be compared directly with
        // the degrees a test put in.
        core::TheMapSession().GpsDatumIndex = core::TheMapSession().SourceDatumIndex;
        core::TheSettings().WaypointCapacity = 10;
        core::TheSettings().EventCapacity = 10;
        core::TheSettings().NumRoutes = 3;
        core::TheSettings().NumRouteWaypoints = 50;
        core::TheSettings().GpsTrackCount = 1;
        // Slots 5 and 6, which are numbers 4 and 5 on the wire.
        core::TheSettings().ReservedWaypointRange = {5, 6};
        gps::SetLowranceTrailNumberAsker({});
        data::ClearAllTracks(false);
        // The receiver holds as much as the settings say. Tests about a mismatch change one of the
        // two.
        receiver.waypoints = 10;
        receiver.events = 10;
        receiver.routes = 3;
        // The normal device. Tests that need a fault at a certain request replace it with a
        // callback of their own that also ends in Feed.
        wire->device = [this](std::string_view bytes) { return receiver.Feed(bytes); };
    }
    void TearDown() override
    {
        // The port is closed before the stores and dialogs it may still need go away. The tracks
        // are global and would otherwise pass to the next test.
        gps::CloseGpsSerial();
        data::ClearAllTracks(false);
        platform::InstallDialogs(nullptr);
        ObjectStoreTest::TearDown();
    }
    // A waypoint record as the receiver holds it.
    static std::string Wpt(int number, const std::string& name, double lat, double lon, int symbol = 2)
    {
        std::string padded = name;
        // The name field is 13 bytes wide whatever the name: shorter ones are filled with NULs and
        // longer ones cut.
        padded.resize(13, '\0');
        // Number, one byte, symbol, northing and easting take 2 + 1 + 1 + 4 + 4 = 12 bytes, so the
        // name starts at offset 12. Tests cut it out with substr(12, 13). The last field is a time
        // of 86400 seconds, one day.
        return LowranceReceiver::Le(number, 2) + LowranceReceiver::Le(1, 1) + LowranceReceiver::Le(symbol, 1) +
               LowranceReceiver::Le(sim::SimMercatorNorthing(lat), 4) +
               LowranceReceiver::Le(sim::SimMercatorEasting(lon), 4) + padded + LowranceReceiver::Le(86400, 4);
    }
    // An event has no number and no name: two positions of 4 bytes and a symbol make 9 bytes.
    static std::string Evt(double lat, double lon, int symbol)
    {
        return LowranceReceiver::Le(sim::SimMercatorNorthing(lat), 4) +
               LowranceReceiver::Le(sim::SimMercatorEasting(lon), 4) + LowranceReceiver::Le(symbol, 1);
    }
    // Takes the slot number, counted from 1, and not the number used on the wire.
    void PutWaypoint(int slot, const std::string& name, double lat, double lon)
    {
        data::WayPoints& w = data::WaypointTable[static_cast<std::size_t>(slot)];
        w.Name = name;
        w.Lat = lat;
        w.Lon = lon;
    }
    // The first data byte of the recorded requests for one command, in the order they came. For
    // waypoints, events and routes this is the number from 0; the length of the list tells how
    // many requests there were.
    std::vector<int> Requests(int command) const
    {
        std::vector<int> numbers;
        for (const sim::LowranceRequest& r : receiver.requests)
            if (r.command == command) numbers.push_back(static_cast<unsigned char>(r.data[0]));
        return numbers;
    }
    // The reply to the request of the commands with this index (from 0) goes out twice.
    void CopyReply(std::vector<int> commands, int index, LowranceReceiver::Copy copy)
    {
        // The arguments are captured by value because the callback outlives this call. It counts
        // over the recorded requests, so a test that uses it in a loop has to clear them first.
        wire->device = [this, commands, index, copy](std::string_view bytes) {
            int before = 0;
            for (int command : commands) before += static_cast<int>(Requests(command).size());
            // The third byte of a request is its command. A shorter write gives -1, which matches
            // no command.
            const int command = bytes.size() > 2 ? static_cast<unsigned char>(bytes[2]) : -1;
            // The present request is not recorded until Feed runs, so the count is its index from
            // 0. The copy mode has to be set before Feed, which makes the reply.
            if (before == index && std::find(commands.begin(), commands.end(), command) != commands.end())
                receiver.replyCopy = copy;
            return receiver.Feed(bytes);
        };
    }

    std::shared_ptr<sim::SimWire> wire = std::make_shared<sim::SimWire>();
    sim::SimPortInstall install{wire};
    LowranceReceiver receiver;
};

TEST_F(LowranceCommandsTest, ReceivedWaypointsTakeTheReceiversNumbers)
{
    // Number 0 goes to slot 1 and number 3 to slot 4; the slots between stay unused.
    receiver.waypointRecords[0] = Wpt(0, "ONE", 1.5, 2.5);
    receiver.waypointRecords[3] = Wpt(3, "FOUR", -3.25, -4.75, 9);
    gps::LowranceGetWaypoints();
    EXPECT_TRUE(dialogs.Texts().empty());  // nothing to clear: no question
    EXPECT_EQ(data::WaypointTable[1].Name, "ONE");
    EXPECT_EQ(data::WaypointTable[4].Name, "FOUR");
    EXPECT_EQ(data::WaypointTable[4].Symbol, 9);
    EXPECT_EQ(data::WaypointTable[4].State, 1);
    // The receiver holds positions in whole units of about a metre, which is near 0.00001 degrees,
    // so an exact match cannot be expected.
    EXPECT_NEAR(data::WaypointTable[4].Lat, -3.25, 1.1e-5);
    EXPECT_NEAR(data::WaypointTable[4].Lon, -4.75, 1e-5);
    // The table counts in days: the record's 86400 seconds add 1 to a base of 33604.
    EXPECT_DOUBLE_EQ(data::WaypointTable[4].Date, 33605.0);
    EXPECT_FALSE(data::IsUsedSlot(data::WaypointTable[2]));
    // The receiver is asked for the full capacity of 10, though just two records hold a waypoint.
    EXPECT_EQ(Requests(0x03).size(), 10u);
    EXPECT_EQ(hooks.status[0], "Waypoints Received");
    // Map controls are made for the filled slots alone.
    EXPECT_EQ(hooks.waypointControlsCreated, (std::vector<int>{1, 4}));
    EXPECT_FALSE(wire->open);
}

TEST_F(LowranceCommandsTest, MergeRules)
{
    const struct {
        // The mode says what makes a received waypoint the same as one already held: its place,
        // its name or its slot number.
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
        // The cases share the global tables, so each starts from the same two waypoints.
        data::EmptyObjectTables();
        PutWaypoint(1, "HOME", 10.0, 20.0);
        PutWaypoint(2, "NEAR", -1.0, -1.0);
        receiver.waypointRecords.clear();
        receiver.waypointRecords[0] = Wpt(0, "HOME", 10.0005, 20.0005);
        // The first character of the options is 0 when they are empty. With "mf" the far waypoint
        // gets a name that begins with MF, and this option leaves such waypoints out. By position
        // or name FAR takes the first free slot, 3; by number it goes to slot 4.
        receiver.waypointRecords[3] = Wpt(3, c.options[0] ? "MFFAR" : "FAR", 10.002, 20.0);
        gps::LowranceMergeWaypoints(c.mode, c.options);
        for (int k = 1; k <= 4; ++k) {
            const std::string want = c.expected[static_cast<std::size_t>(k - 1)];
            const data::WayPoints& w = data::WaypointTable[static_cast<std::size_t>(k)];
            // An unused slot counts as an empty name, whatever text it may still hold.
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
    // Both slots are taken, so the first received waypoint already finds no room. The second one
    // is then not even asked for.
    EXPECT_EQ(Requests(0x03).size(), 1u);
}

TEST_F(LowranceCommandsTest, SendingSkipsReservedNumbersAndMapFeaturesUseTheirOwn)
{
    // Two waypoints outside the reserved range and two inside it, on slots 5 and 6.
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
    // The answer to the one question the full send asks.
    dialogs.messageAnswers = {platform::ModalResult::Ok};
    gps::LowranceSendWaypoints("");
    // Slots 1 and 7 go out as 0 and 6, and the map feature under its own waypoint number 9 as 8.
    // Slots 5 and 6 are reserved, and so is the number of the second feature.
    EXPECT_EQ(Requests(0x04), (std::vector<int>{0, 6, 8}));
    // Lower-case letters become dashes, so "Feature" arrives as F and six dashes. The expected
    // string is given its length because it holds NULs.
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
    // Counts openings, which shows that the port was not touched at all; being closed afterwards
    // would not prove that.
    EXPECT_EQ(wire->opens, 0);
    // Both questions need their own Yes.
    dialogs.messageAnswers = {platform::ModalResult::Yes, platform::ModalResult::Yes};
    gps::LowranceDeleteReservedWaypoints();
    EXPECT_EQ(Requests(0x04), (std::vector<int>{4, 5}));
    // A waypoint is deleted by writing a record with a default name over it: number 4 becomes "WPT
    // 5", named after the slot.
    EXPECT_EQ(receiver.waypointRecords.at(4).substr(12, 13), std::string("WPT 5\0\0\0\0\0\0\0\0", 13));
    EXPECT_EQ(hooks.status[0], "Waypoints Deleted");
    receiver.requests.clear();
    dialogs.messageAnswers = {platform::ModalResult::Yes, platform::ModalResult::Yes};
    gps::LowranceDeleteUnreservedWaypoints();
    // The ten numbers without the reserved 4 and 5.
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
    // Slots 2 and 7 are sent as events 0 and 1, so the gaps in the table do not reach the
    // receiver.
    EXPECT_EQ(Requests(0x0B), (std::vector<int>{0, 1}));
    EXPECT_EQ(receiver.eventRecords[1], Evt(-3, -4, 5));
    EXPECT_EQ(hooks.status[0], "Events Sent");

    // The receiver claims more events than the table holds: the rest is skipped and counted.
    receiver.eventCount = 12;
    // resize keeps the two events just sent and adds ten more, all at one place.
    receiver.eventRecords.resize(12, Evt(5, 5, 1));
    data::EmptyObjectTables();
    gps::LowranceGetEvents();
    EXPECT_NEAR(data::EventTable[1].Lat, 1, 1.1e-5);
    EXPECT_EQ(data::EventTable[2].Symbol, 5);
    // The table holds 10 events, so 10 are requested and the other 2 of the 12 are reported as
    // skipped.
    EXPECT_EQ(Requests(0x09).size(), 10u);
    EXPECT_EQ(hooks.status[0], "Events Received (2 skipped)");

    // Merge by position: the same places are not taken again.
    receiver.requests.clear();
    gps::LowranceMergeEvents("position", "");
    int used = 0;
    // Goes over the whole table, beyond the configured capacity as well, so an event stored in a
    // wrong slot would be counted too.
    for (int k = 1; k <= data::EventSlots; ++k) used += data::IsUsedSlot(data::EventTable[static_cast<std::size_t>(k)]);
    EXPECT_EQ(used, 10);
}

TEST_F(LowranceCommandsTest, RoutesSkipEmptyPointsAndEmptyRoutes)
{
    PutWaypoint(4, "FOUR", 4, 4);
    data::RouteRecord& r = data::RouteTable[2];
    r.Name = "Coast";
    r.Wprr[1].WaypointNumber = 4;
    // Point 2 stays empty, which makes a gap inside the route.
    r.Wprr[3].WaypointNumber = 9;
    // This route has a name but no points, so it must not be sent.
    data::RouteTable[1].Name = "Empty";
    dialogs.messageAnswers = {platform::ModalResult::Ok};
    gps::LowranceSendRoutes();
    ASSERT_EQ(Requests(0x06), (std::vector<int>{1}));
    // The record gives 2 points, the name with its lower-case letters as dashes, and slots 4 and 9
    // as numbers 3 and 8. The gap is closed.
    EXPECT_EQ(receiver.routeRecords.at(1), std::string("\x02") + std::string("C----\0\0\0\0\0\0\0\0", 13) +
                                               LowranceReceiver::Le(3, 2) + LowranceReceiver::Le(8, 2));

    dialogs.messageAnswers = {platform::ModalResult::Ok};
    gps::LowranceGetRoutes();
    EXPECT_EQ(data::RouteTable[2].Name, "C----");
    EXPECT_EQ(data::RouteTable[2].RoutePointCount, 2);
    // The points come back one after the other: what was point 3 is now point 2.
    EXPECT_EQ(data::RouteTable[2].Wprr[1].WaypointNumber, 4);
    // The record carries waypoint numbers only, so the name was looked up in the waypoint table.
    EXPECT_EQ(data::RouteTable[2].Wprr[1].Name, "FOUR");
    EXPECT_EQ(data::RouteTable[2].Wprr[2].WaypointNumber, 9);
    EXPECT_EQ(hooks.status[0], "Routes Received");
}

TEST_F(LowranceCommandsTest, TrailComesInBlocksOfForty)
{
    // 85 changes end with a short block, 40 + 40 + 5. With 80 the last block is full, and a
    // further request for 0 changes follows.
    for (int deltas : {85, 80}) {
        receiver.trailPointRequests.clear();
        receiver.trailNorthing = geodesy::LatToLowranceMercator(50.0);
        receiver.trailEasting = geodesy::LonToLowranceMercator(8.0);
        receiver.trailDeltas.assign(static_cast<std::size_t>(deltas), {10, -20});
        // The second round finds the track of the first one, and clearing it takes a Yes.
        if (data::TrackTable[1].PointCount > 0) dialogs.messageAnswers = {platform::ModalResult::Yes};
        gps::LowranceGetTrack();
        EXPECT_EQ(receiver.trailPointRequests,
                  deltas == 85 ? (std::vector<int>{40, 40, 5}) : (std::vector<int>{40, 40, 0}));
        // The trail has an origin besides its changes, so there is one point more than there are
        // changes.
        EXPECT_EQ(data::TrackTable[1].PointCount, deltas + 1);
        const data::TTrackPointRec* last = data::GetLastTrackPoint(1);
        ASSERT_NE(last, nullptr);
        // The last point is the origin plus the sum of the changes. It comes out right only if the
        // position is carried on from block to block.
        EXPECT_NEAR(last->Lat, geodesy::LowranceMercatorToLat(receiver.trailNorthing + 10 * deltas), 5e-6);
        EXPECT_NEAR(last->Lon, geodesy::LowranceMercatorToLon(receiver.trailEasting - 20 * deltas), 5e-6);
        EXPECT_EQ(last->Altitude, core::NoAltitude);
        EXPECT_EQ(hooks.status[0], "Track Received (" + std::to_string(deltas + 1) + ") Points");
    }

    // Sent back, the plot point limit cuts it, after a question that says so.
    core::TheSettings().TrackPointCapacity = 50;
    receiver.trailDeltas.clear();
    dialogs.asked.clear();
    dialogs.messageAnswers = {platform::ModalResult::Ok};
    gps::LowranceSendTrack();
    // The limit of 50 counts the origin, which leaves 49 changes. The track holds 81 points from
    // the round with 80 changes, so 31 are skipped.
    EXPECT_EQ(receiver.trailDeltas.size(), 49u);
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Only the first 50 of 81 Track Points fit into the GPS "
                                                        "(50 Points). Send them?"});
    EXPECT_EQ(hooks.status[0], "Track Sent (50) Points (31 skipped)");
}

// The receiver's trail as points in its metres: the origin, then each change added.
std::vector<std::pair<std::int64_t, std::int64_t>> TrailPoints(const LowranceReceiver& r)
{
    // The first point is the origin, so n changes give n + 1 points. The sums are kept in 64 bits
    // and can run past the range of a single change.
    std::vector<std::pair<std::int64_t, std::int64_t>> points{{r.trailNorthing, r.trailEasting}};
    for (const auto& [dn, de] : r.trailDeltas) points.emplace_back(points.back().first + dn, points.back().second + de);
    return points;
}

// Degrees to 5 decimals, worked from the protocol's Mercator formulas.
double Lat5(std::int64_t northing)
{
    // Inverse Mercator on a sphere: the northing over the radius gives an angle, exp and atan turn
    // it into a latitude. It is written out here so that the conversion being tested is not
    // checked against itself.
    return std::nearbyint((2 * std::atan(std::exp(northing / 6356752.3142)) - M_PI / 2) * 180 / M_PI * 1e5) / 1e5;
}
double Lon5(std::int64_t easting) { return std::nearbyint(easting / 6356752.3142 * 180 / M_PI * 1e5) / 1e5; }

TEST_F(LowranceCommandsTest, ADownloadedTrailGoesBackUnchanged)
{
    // Near 34.4 degrees north, where a change wrapped to its low 16 bits lands ~54 km off;
    // the receiver's own trail holds changes at both ends of the 16-bit range.
    receiver.trailNorthing = sim::SimMercatorNorthing(34.4);
    receiver.trailEasting = sim::SimMercatorEasting(-117.3);
    // The pairs include 32767 and -32768, the ends of what a 16-bit change can hold. A sign or
    // range error there would move the points after it too.
    const std::vector<std::pair<int, int>> pattern = {{32767, 32767}, {32767, -32768}, {-32768, 12345}, {0, 0},
                                                      {1, -1},       {-32768, 32767}, {32766, -32767}, {-7, 3}};
    // Thirty rounds of 8 changes give 240 changes and 241 points, enough for several blocks.
    for (int k = 0; k < 30; ++k)
        for (const auto& d : pattern) receiver.trailDeltas.push_back(d);
    const auto original = TrailPoints(receiver);
    gps::LowranceGetTrack();
    ASSERT_EQ(data::TrackTable[1].PointCount, static_cast<int>(original.size()));
    // Read positions are rounded to 5 decimals, as waypoints are.
    std::size_t k = 0;
    // The track is a linked list, so the index into the original points is carried beside the
    // pointer.
    for (const data::TTrackPointRec* p = data::TrackTable[1].Head; p; p = p->Next, ++k) {
        EXPECT_DOUBLE_EQ(p->Lat, Lat5(original[k].first)) << k;
        EXPECT_DOUBLE_EQ(p->Lon, Lon5(original[k].second)) << k;
    }

    // Emptied so that what is read back below was put there by the send.
    receiver.trailDeltas.clear();
    gps::LowranceSendTrack();
    EXPECT_EQ(hooks.status[0], "Track Sent (" + std::to_string(original.size()) + ") Points");
    // Every point is where it was, to the metre or two that 5 decimals hold, and reads
    // back as the same degrees.
    const auto back = TrailPoints(receiver);
    ASSERT_EQ(back.size(), original.size());
    for (k = 0; k < back.size(); ++k) {
        // Five decimals of a degree are about 1.1 m at the equator and somewhat more in northing
        // at this latitude. Rounding to degrees and again to metres can therefore move a point by
        // a metre or so. Larger errors, or errors that add up along the trail, fail here.
        EXPECT_LE(std::abs(back[k].first - original[k].first), 2) << k;
        EXPECT_LE(std::abs(back[k].second - original[k].second), 2) << k;
        EXPECT_EQ(Lat5(back[k].first), Lat5(original[k].first)) << k;
        EXPECT_EQ(Lon5(back[k].second), Lon5(original[k].second)) << k;
    }
}

TEST_F(LowranceCommandsTest, AJumpTooLongForOneChangeIsSplit)
{
    // One degree of longitude is 110946 m: four changes, none beyond 16 bits.
    for (double lon : {8.0, 9.0, 9.001})
        ASSERT_NE(data::AddTrackPoint(1, 0, 40000.0, core::NoAltitude, lon, 34.4), nullptr);
    data::TrackTable[1].PointCount = 3;
    gps::LowranceSendTrack();
    // 110946 over 32767 is 3.4, so the first jump takes 4 changes. The second one, 0.001 degrees
    // or about 111 m, takes 1.
    ASSERT_EQ(receiver.trailDeltas.size(), 5u);
    for (const auto& [dn, de] : receiver.trailDeltas) {
        // The points share one latitude, so splitting must not bring in any northing.
        EXPECT_EQ(dn, 0);
        EXPECT_LE(std::abs(de), 32767);
    }
    const auto back = TrailPoints(receiver);
    // After the four parts the trail stands exactly on the second track point: the parts add up to
    // the whole jump with nothing lost to division.
    EXPECT_EQ(back[4].second, sim::SimMercatorEasting(9.0));
    EXPECT_EQ(back[5].second, sim::SimMercatorEasting(9.001));
    // The count is of points on the receiver: 3 track points and 3 steps between them.
    EXPECT_EQ(hooks.status[0], "Track Sent (6) Points");
}

TEST_F(LowranceCommandsTest, VersionOneTrailsAndEmptyTrails)
{
    receiver.trackVersion = 0;
    gps::LowranceGetTrack();
    ASSERT_EQ(dialogs.Texts().size(), 1u);
    EXPECT_EQ(dialogs.Texts()[0].rfind("Your GPS uses Version 1 protocol", 0), 0u);
    // The version is checked first. A receiver with the older protocol is refused before the trail
    // information is requested.
    EXPECT_TRUE(Requests(0x12).empty());
    dialogs.asked.clear();
    receiver.trackVersion = 1;
    gps::LowranceGetTrack();
    // The version is accepted here, and the receiver answers with a trail that has no changes.
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"The Track is Empty"});
}

TEST_F(LowranceCommandsTest, RepliesAreCheckedAgainstWhatWasAsked)
{
    using Copy = LowranceReceiver::Copy;
    const struct {
        const char* what;
        Copy copy;
        int shorten;
        // The number of slots that must be filled without a gap, which tells a download that went
        // through from one that stopped.
        int taken;  // slots filled, in order from 1; 10: all
    } cases[] = {
        {"a reply sent twice at once", Copy::AtOnce, 0, 10},
        {"a reply sent again just before the next one", Copy::Late, 0, 10},
        {"a reply too short for its record", Copy::None, 1, 2},
    };
    for (const auto& c : cases) {
        data::EmptyObjectTables();
        dialogs.asked.clear();
        receiver.requests.clear();
        // All ten records are written anew with names that tell their slot. A reply taken for the
        // wrong request would show up as a shifted name.
        for (int n = 0; n < 10; ++n)
            receiver.waypointRecords[n] = Wpt(n, "W" + std::to_string(n + 1), 10 + n, 20 + n);
        // The fault hits the reply to waypoint 3 (number 2).
        wire->device = [&](std::string_view bytes) {
            // The request being handled is not recorded yet, so a count of 2 means that this is
            // the third one.
            if (Requests(0x03).size() == 2) {
                receiver.replyCopy = c.copy;
                receiver.shortenReply = c.shorten;
            }
            return receiver.Feed(bytes);
        };
        gps::LowranceGetWaypoints();
        for (int k = 1; k <= 10; ++k) {
            const data::WayPoints& w = data::WaypointTable[static_cast<std::size_t>(k)];
            // A copied reply must leave the names in step with their slots. After the short reply
            // slots 3 to 10 stay empty.
            EXPECT_EQ(data::IsUsedSlot(w) ? w.Name : "", k <= c.taken ? "W" + std::to_string(k) : "")
                << c.what << " slot " << k;
        }
        if (c.taken == 10) {
            EXPECT_EQ(hooks.status[0], "Waypoints Received") << c.what;
            EXPECT_TRUE(dialogs.Texts().empty()) << c.what;
        } else {
            // The record was not stored half read: the download ends and says what it kept.
            EXPECT_EQ(hooks.status[0], "Get Waypoint Error - 2 Waypoints taken") << c.what;
            EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"The Data returned from the GPS is incomplete"});
            // The third request is the last one: a short reply is neither asked for again nor
            // passed over.
            EXPECT_EQ(Requests(0x03).size(), 3u) << c.what;
        }
        EXPECT_FALSE(wire->open);
    }
}

TEST_F(LowranceCommandsTest, ATrailBlockWithFewerChangesEndsTheDownload)
{
    receiver.trailNorthing = geodesy::LatToLowranceMercator(50.0);
    receiver.trailEasting = geodesy::LonToLowranceMercator(8.0);
    receiver.trailDeltas.assign(85, {10, -20});
    wire->device = [this](std::string_view bytes) {
        // One points request has been recorded, so the fault hits the second block, which then
        // brings 4 changes fewer than asked for.
        if (receiver.trailPointRequests.size() == 1) receiver.trailShortBy = 4;
        return receiver.Feed(bytes);
    };
    gps::LowranceGetTrack();
    // The last 5 changes are not requested. Points after a hole in the trail would be in the wrong
    // place.
    EXPECT_EQ(receiver.trailPointRequests, (std::vector<int>{40, 40}));
    // The origin and the first block are kept, and the track is shown as any received one.
    EXPECT_EQ(data::TrackTable[1].PointCount, 41);
    EXPECT_TRUE(data::TrackTable[1].TrackShown);
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"The Data returned from the GPS is incomplete"});
    EXPECT_EQ(hooks.status[0], "Get Track Points Error - 41 Track Points taken");
}

TEST_F(LowranceCommandsTest, MoreWaypointsConfiguredThanTheReceiverHolds)
{
    // The settings claim twice as many waypoints as the receiver has.
    core::TheSettings().WaypointCapacity = 40;
    receiver.waypoints = 20;
    receiver.waypointRecords[0] = Wpt(0, "FIRST", 1, 1);
    receiver.waypointRecords[19] = Wpt(19, "LAST", 2, 2);
    gps::LowranceGetWaypoints();
    // Numbers 0 to 19 are asked for. The next one is out of range and no request goes out for it.
    EXPECT_EQ(Requests(0x03).size(), 20u);
    EXPECT_EQ(data::WaypointTable[20].Name, "LAST");
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"The Waypoint Number is out of Range"});
    // Taken counts the waypoints stored, not the 20 requests.
    EXPECT_EQ(hooks.status[0], "Get Waypoint Error - 2 Waypoints taken");

    // Sending a waypoint beyond what the receiver holds stops the same way.
    dialogs.asked.clear();
    // Slot 25 would be number 24, and the receiver ends at 19.
    PutWaypoint(25, "BEYOND", 3, 3);
    gps::LowranceSendWaypoints("wplist");
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"The Waypoint Number is out of Range"});
    EXPECT_EQ(hooks.status[0], "Send Waypoint Error");
}

TEST_F(LowranceCommandsTest, AFailedStepEndsTheCommandWithItsText)
{
    receiver.waypointRecords[0] = Wpt(0, "ONE", 1, 1);
    receiver.silentReplies = 0;
    wire->device = [this](std::string_view bytes) {
        std::string out = receiver.Feed(bytes);
        // Set after the second reply has been made, so the second request is still answered and
        // the third one meets silence.
        if (Requests(0x03).size() == 2) receiver.silentReplies = 1;
        return out;
    };
    gps::LowranceGetWaypoints();
    EXPECT_EQ(data::WaypointTable[1].Name, "ONE");
    // The second record was empty, so just one waypoint counts as taken.
    EXPECT_EQ(hooks.status[0], "Get Waypoint Error - 1 Waypoints taken");
    // The unanswered request is not repeated.
    EXPECT_EQ(Requests(0x03).size(), 3u);
    EXPECT_FALSE(wire->open);
}

// Degrees east in -180..180, to 5 decimals, of an easting that may run on beyond 180.
double WrappedLon5(std::int64_t easting)
{
    // A trail that crosses 180 degrees keeps adding in the same direction, so its easting may
    // stand for 180.2 degrees where the track has -179.8.
    double lon = Lon5(easting);
    while (lon > 180) lon -= 360;
    while (lon < -180) lon += 360;
    // Adding or taking 360 leaves a tiny remainder in the last binary digits. Rounding again makes
    // an exact comparison possible.
    return std::nearbyint(lon * 1e5) / 1e5;
}

TEST_F(LowranceCommandsTest, ATrailAcross180DegreesGoesTheShortWay)
{
    const struct {
        const char* what;
        double firstLon, step;  // degrees east between points
        int points;
    } cases[] = {
        {"eastward", 179.8, 0.01, 41},
        {"westward", -179.7, -0.015, 41},
        // The size of the plot point limit: nothing pushed out.
        {"eastward at the limit", 178.0, 0.002, 2000},
    };
    for (const auto& c : cases) {
        data::ClearAllTracks(false);
        // The limit equals the size of the track, so a single added step would push a point out
        // and bring up a question.
        core::TheSettings().TrackPointCapacity = c.points;
        std::vector<double> lons;
        for (int k = 0; k < c.points; ++k) {
            double lon = c.firstLon + c.step * k;
            lon = lon > 180 ? lon - 360 : lon < -180 ? lon + 360 : lon;
            // Rounded to the 5 decimals that the received positions have, so they can be compared
            // without a tolerance.
            lons.push_back(std::nearbyint(lon * 1e5) / 1e5);
            ASSERT_NE(data::AddTrackPoint(1, 0, 40000.0, core::NoAltitude, lons.back(), -17.5), nullptr);
        }
        data::TrackTable[1].PointCount = c.points;
        dialogs.asked.clear();
        receiver.trailDeltas.clear();
        gps::LowranceSendTrack();
        EXPECT_TRUE(dialogs.Texts().empty()) << c.what;
        EXPECT_EQ(hooks.status[0], "Track Sent (" + std::to_string(c.points) + ") Points") << c.what;
        const auto back = TrailPoints(receiver);
        ASSERT_EQ(back.size(), lons.size()) << c.what;
        for (std::size_t k = 0; k < back.size(); ++k) {
            // Compared in wrapped form, as the trail itself may run on beyond 180.
            EXPECT_EQ(WrappedLon5(back[k].second), lons[k]) << c.what << " " << k;
            if (k > 0) {
                // The widest step, 0.015 degrees, is about 1664 m. The long way round would be
                // close to 40 million metres, cut into a great many steps.
                EXPECT_LT(std::abs(back[k].second - back[k - 1].second), 2000) << c.what << " " << k;
            }
        }

        // Received again, the points are where they were, in -180..180.
        dialogs.messageAnswers = {platform::ModalResult::Yes};
        // Track 1 still holds the points that were sent, so the download asks before it clears
        // them; the queued Yes answers that.
        gps::LowranceGetTrack();
        ASSERT_EQ(data::TrackTable[1].PointCount, c.points) << c.what;
        std::size_t k = 0;
        for (const data::TTrackPointRec* p = data::TrackTable[1].Head; p; p = p->Next, ++k)
            EXPECT_DOUBLE_EQ(p->Lon, lons[k]) << c.what << " " << k;
    }
}

TEST_F(LowranceCommandsTest, TrailRoundTripsOfEverySize)
{
    // As large as the longest track below, so that none of the cases is cut.
    core::TheSettings().TrackPointCapacity = 65536;
    for (const int points : {1, 2, 2000, 65536}) {
        data::ClearAllTracks(false);
        dialogs.asked.clear();
        std::vector<std::pair<double, double>> track;  // lat, lon to 5 decimals
        for (int k = 0; k < points; ++k) {
            // The latitude falls slowly and jumps back by about 0.1 degrees every 1000 points.
            // That is some 16 km in northing, within one 16-bit change, so no steps are added and
            // the counts stay equal.
            track.emplace_back(std::nearbyint((45 + 0.0005 * (k % 7) - 0.0001 * (k % 1000)) * 1e5) / 1e5,
                               std::nearbyint((-70 + 0.00123 * k) * 1e5) / 1e5);
            ASSERT_NE(data::AddTrackPoint(1, 0, 40000.0, core::NoAltitude, track.back().second, track.back().first),
                      nullptr);
        }
        data::TrackTable[1].PointCount = points;
        gps::LowranceSendTrack();
        EXPECT_EQ(hooks.status[0], "Track Sent (" + std::to_string(points) + ") Points") << points;
        const auto onReceiver = TrailPoints(receiver);
        ASSERT_EQ(onReceiver.size(), track.size()) << points;
        for (std::size_t k = 0; k < track.size(); ++k) {
            // ASSERT stops at the first wrong point. A shift would otherwise report tens of
            // thousands of them.
            ASSERT_EQ(Lat5(onReceiver[k].first), track[k].first) << points << " " << k;
            ASSERT_EQ(Lon5(onReceiver[k].second), track[k].second) << points << " " << k;
        }
        if (points == 1) continue;  // a trail of no changes comes back as an empty one
        dialogs.messageAnswers = {platform::ModalResult::Yes};
        gps::LowranceGetTrack();
        ASSERT_EQ(data::TrackTable[1].PointCount, points);
        std::size_t k = 0;
        for (const data::TTrackPointRec* p = data::TrackTable[1].Head; p; p = p->Next, ++k) {
            ASSERT_EQ(p->Lat, track[k].first) << points << " " << k;
            ASSERT_EQ(p->Lon, track[k].second) << points << " " << k;
        }
        EXPECT_EQ(hooks.status[0], "Track Received (" + std::to_string(points) + ") Points") << points;
        // The question whether to clear the track is the only dialog; the send before it asked
        // nothing.
        EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"This will clear the Track Points from Track 1"});
    }
}

// Line noise behind every reply waits on the line before the next request. At 9,600 baud
// with every byte taking its time on the line, the downloads take no longer than on a
// clean line but for the noise bytes' own time.
TEST_F(LowranceCommandsTest, StrayBytesBeforeRequestsCostOnlyTheirLineTime)
{
    core::TheSettings().GpsBaudRate = 9600;
    // The fake clock now also advances for the bytes on the line, which is what makes the cost of
    // noise measurable.
    wire->wireTime = true;
    for (int k = 0; k < 10; ++k) receiver.waypointRecords[k] = Wpt(k, "W" + std::to_string(k), 1.5 + k, 2.5);
    receiver.trailNorthing = sim::SimMercatorNorthing(45.0);
    receiver.trailEasting = sim::SimMercatorEasting(8.0);
    receiver.trailDeltas.assign(85, {10, -20});  // three blocks: 40, 40, 5
    // The time of the waypoint and the trail download, and the replies they took.
    auto downloads = [&](const std::string& noise) {
        // The runs share the stores, so they are emptied first. Otherwise the later runs would ask
        // before clearing and the check for no dialogs would fail.
        data::ClearWaypoints(true);
        data::ClearAllTracks(false);
        dialogs.asked.clear();
        receiver.requests.clear();
        receiver.noiseAfterReply = noise;
        const std::int64_t start = clock.ticks;
        gps::LowranceGetWaypoints();
        EXPECT_EQ(hooks.status[0], "Waypoints Received");
        gps::LowranceGetTrack();
        EXPECT_EQ(hooks.status[0], "Track Received (86) Points");
        EXPECT_EQ(data::TrackTable[1].PointCount, 86);
        EXPECT_EQ(data::WaypointTable[10].Name, "W9");
        EXPECT_TRUE(dialogs.Texts().empty());
        // The time and the number of requests together: equal numbers show that the noise caused
        // no repeated request.
        return std::pair(clock.ticks - start, receiver.requests.size());
    };
    // The run without noise gives the time the noisy ones are measured against.
    const auto [clean, replies] = downloads("");
    const struct {
        const char* what;
        std::string noise;
    } cases[] = {
        {"a stray sync byte", "\x55"},
        {"the first two bytes of a reply", "\x55\x81"},
        {"a points reply's header whose data never comes",
         LowranceReceiver::Reply(0x13, std::string(164, '\0')).substr(0, 8)},
        {"noise without a sync byte", std::string("\0\xFF\x81", 3)},
    };
    // At 9600 baud a byte takes 10 bits, about 1.04 ms. The 8 bytes of the cut-off header may thus
    // add 8.3 ms to a reply, and 1 ms more for rounding. A wait for data that such a header
    // announces would go far beyond that.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [took, count] = downloads(c.noise);
        // The limit below is worked out from this count, so a run with more requests has to stop
        // here.
        ASSERT_EQ(count, replies);
        // 10 bits a byte, and a millisecond a reply for the clock's whole steps.
        const double lineMs = static_cast<double>(c.noise.size() * replies) * 10000.0 / 9600 + replies;
        EXPECT_LE(static_cast<double>(took), static_cast<double>(clean) + lineMs);
    }
}

TEST_F(LowranceCommandsTest, StepsThatWouldPassTheLimitAreNamedBeforeSending)
{
    // 2,000 points, the second one degree east of the first (110946 m: four changes, so
    // three steps are added): the steps would take the last three points past the limit.
    core::TheSettings().TrackPointCapacity = 2000;
    // The first point lies alone at 8 degrees and the rest run on from 9.001 in steps of about 111
    // m, so just the first change needs splitting.
    for (int k = 0; k < 2000; ++k)
        ASSERT_NE(data::AddTrackPoint(1, 0, 40000.0, core::NoAltitude, k == 0 ? 8.0 : 9.0 + k * 0.001, 34.4), nullptr);
    data::TrackTable[1].PointCount = 2000;
    // 2000 points and 3 added steps make 2003, which is 3 over the limit. They are taken from the
    // end of the track, so 1997 of its points remain.
    const std::string question =
        "Only the first 1997 of 2000 Track Points fit into the GPS (2000 Points, 3 of them "
        "added where a change is too long for one step). Send them?";

    gps::LowranceSendTrack();  // the question closed: nothing is sent
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{question});
    EXPECT_TRUE(Requests(0x14).empty());
    // Neither of the two send commands was used, so the trail on the receiver is still the old
    // one.
    EXPECT_TRUE(Requests(0x15).empty());

    dialogs.asked.clear();
    dialogs.messageAnswers = {platform::ModalResult::Ok};
    gps::LowranceSendTrack();
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{question});
    const auto back = TrailPoints(receiver);
    ASSERT_EQ(back.size(), 2000u);
    // The last point on the receiver is track point 1997, whole.
    EXPECT_EQ(Lon5(back.back().second), std::nearbyint((9.0 + 1996 * 0.001) * 1e5) / 1e5);
    // Sent counts the points on the receiver, the 3 added steps included, while skipped counts
    // track points.
    EXPECT_EQ(hooks.status[0], "Track Sent (2000) Points (3 skipped)");
}

// A route as the receiver holds it: count, name, waypoint numbers.
std::string RouteRecord(const std::string& name, std::vector<int> numbers)
{
    std::string padded = name;
    padded.resize(13, '\0');
    // One byte for the count, 13 for the name and two for each waypoint number: two points make 1
    // + 13 + 4 = 18 bytes. The numbers are the receiver's, from 0.
    std::string rec = LowranceReceiver::Le(static_cast<std::int64_t>(numbers.size()), 1) + padded;
    for (int n : numbers) rec += LowranceReceiver::Le(n, 2);
    return rec;
}

TEST_F(LowranceCommandsTest, ARouteReplySentTwiceShiftsNothing)
{
    using Copy = LowranceReceiver::Copy;
    const struct {
        const char* what;
        int request;  // the route request (from 0) whose reply goes out twice
        Copy copy;
        int taken;  // routes kept; 3: all, and the download succeeds
    } cases[] = {
        {"the copy waits before the next request", 1, Copy::AtOnce, 3},
        {"the copy at the very end", 2, Copy::AtOnce, 3},
        // Two replies to the second request, the first a copy of route 1: which answers it
        // cannot be told.
        {"the copy comes with the next reply", 0, Copy::Late, 1},
    };
    const std::vector<std::string> names = {"NORTH", "SOUTH", "WEST"};
    for (const auto& c : cases) {
        // CopyReply counts from the recorded requests, so those of the case before have to go or
        // the copy would hit the wrong one.
        receiver.requests.clear();
        dialogs.asked.clear();
        data::UpdateRouteFileButton(true);  // the routes of the case before count as saved
        for (int n = 0; n < 3; ++n)
            receiver.routeRecords[n] = RouteRecord(names[static_cast<std::size_t>(n)], {n, n + 3});
        // The index is that of the route request. A late copy of reply 0 arrives together with
        // reply 1, so the fault shows one request later than the one named.
        CopyReply({0x05}, c.request, c.copy);
        dialogs.messageAnswers = {platform::ModalResult::Ok};
        gps::LowranceGetRoutes();
        for (int n = 1; n <= 3; ++n) {
            const data::RouteRecord& r = data::RouteTable[static_cast<std::size_t>(n)];
            if (n <= c.taken) {
                EXPECT_EQ(r.Name, names[static_cast<std::size_t>(n - 1)]) << c.what << " route " << n;
                ASSERT_EQ(r.RoutePointCount, 2) << c.what << " route " << n;
                // Record n - 1 starts with waypoint number n - 1, which is slot n. A route shifted
                // by a copied reply would show the wrong waypoint here.
                EXPECT_EQ(r.Wprr[1].WaypointNumber, n) << c.what << " route " << n;
            } else {
                // The old routes were cleared before the download, so routes that were not taken
                // are empty and do not keep the points of the case before.
                EXPECT_EQ(r.RoutePointCount, 0) << c.what << " route " << n;
            }
        }
        if (c.taken == 3) {
            EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Clear ALL the Routes from the Map"}) << c.what;
            EXPECT_EQ(hooks.status[0], "Routes Received") << c.what;
        } else {
            // The last text is the failure; the question about clearing the routes came before it.
            EXPECT_EQ(dialogs.Texts().back(), "The GPS sent two different replies to one request") << c.what;
            EXPECT_EQ(hooks.status[0], "Get Route Error - " + std::to_string(c.taken) + " Routes taken") << c.what;
        }
        EXPECT_FALSE(wire->open);
    }
}

TEST_F(LowranceCommandsTest, ATrailBlockReplySentTwiceShiftsNothing)
{
    using Copy = LowranceReceiver::Copy;
    const struct {
        const char* what;
        int request;  // the reply to the trail information (0) or to points request n goes out twice
        Copy copy;
        bool alike;  // every change the same, so that the blocks' replies are equal
        int points;  // track points kept; 86: all, and the download succeeds
    } cases[] = {
        {"the copy waits before the next request", 1, Copy::AtOnce, false, 86},
        {"the copy at the very end", 3, Copy::AtOnce, false, 86},
        {"the trail information comes again with the first block", 0, Copy::Late, false, 86},
        // Equal replies: whichever answers, the points are the same.
        {"the copy of an equal block comes with the next one", 1, Copy::Late, true, 86},
        // Which of two different replies answers the second block cannot be told: the
        // origin and the first block are kept.
        {"the copy comes with the next block", 1, Copy::Late, false, 41},
    };
    for (const auto& c : cases) {
        data::ClearAllTracks(false);
        dialogs.asked.clear();
        receiver.requests.clear();
        receiver.trailNorthing = sim::SimMercatorNorthing(-41.3);
        receiver.trailEasting = sim::SimMercatorEasting(174.8);
        receiver.trailDeltas.clear();
        // With varying changes the blocks differ, and a block taken twice would move the points
        // after it. With alike set, the first two blocks have the same 40 changes and so the same
        // reply.
        for (int k = 0; k < 85; ++k) receiver.trailDeltas.emplace_back(c.alike ? 7 : k - 40, c.alike ? -9 : 3 * k);
        const auto original = TrailPoints(receiver);
        // Both commands are counted together: index 0 is the trail information and 1 to 3 are the
        // requests for 40, 40 and 5 changes.
        CopyReply({0x12, 0x13}, c.request, c.copy);
        gps::LowranceGetTrack();
        ASSERT_EQ(data::TrackTable[1].PointCount, c.points) << c.what;
        std::size_t k = 0;
        for (const data::TTrackPointRec* p = data::TrackTable[1].Head; p; p = p->Next, ++k) {
            // Point by point against the receiver's own trail. A kept part has to be right as
            // well, not just of the right length.
            EXPECT_DOUBLE_EQ(p->Lat, Lat5(original[k].first)) << c.what << " " << k;
            EXPECT_DOUBLE_EQ(p->Lon, Lon5(original[k].second)) << c.what << " " << k;
        }
        if (c.points == 86) {
            EXPECT_TRUE(dialogs.Texts().empty()) << c.what;
            EXPECT_EQ(hooks.status[0], "Track Received (86) Points") << c.what;
        } else {
            EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"The GPS sent two different replies to one request"})
                << c.what;
            // 41 is the origin and the 40 changes of the first block, which was complete before
            // the doubtful reply came.
            EXPECT_EQ(hooks.status[0], "Get Track Points Error - 41 Track Points taken") << c.what;
        }
    }
}

}  // namespace
