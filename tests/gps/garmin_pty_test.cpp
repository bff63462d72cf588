// The simulated Garmin receiver on a pseudo-terminal: first checked against another
// program's Garmin support (gpsbabel: download, upload, position stream), then the
// program's own transfers round-trip through it over the real serial port, and its
// position stream moves the fix.
#include "gps/position_source.h"
#include "gps/garmin_commands.h"
#include "gps/garmin_link.h"
#include "gps/garmin_sequences.h"

#include "data/route_table.h"
#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/object_tables.h"
#include "data/track_store.h"
#include "gps/nmea_host.h"
#include "gps/received_line_sink.h"
#include "gps/serial_link.h"
#include "platform/com_ports.h"
#include "tests/sim/garmin_pty_server.h"
#include "tests/support/nmea_host_stub.h"
#include "tests/support/object_store_fixture.h"
#include "tests/support/gpsbabel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

namespace {

// Runs the program's Garmin transfers over a pseudo-terminal that stands in for COM port 1. Serve
// starts a simulated product and points the port at it; the fixture holds the settings and global
// tables the transfers read. The round trips send objects, hand the uploaded records back to the
// receiver as its stored data, empty the object tables and download again. The position test goes
// another way: read thread, line sink, decoder, then subscribers. The port has to be closed before
// its server is replaced or destroyed.
class GarminPtyTest : public testsupport::ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        platform::InstallClock(nullptr);  // real time for another program on the port
        platform::InstallDialogs(&dialogs);
        core::SetWaitHook(nullptr);
        core::TheSettings().SerialDriver = 1;
        core::TheSettings().GpsMake = "garmin";
        core::TheSettings().GpsComPort = 1;
        core::TheSettings().GpsBaudRate = 9600;
        core::TheSettings().WaypointNameLength = 10;
        // With both datums equal no datum shift is applied, which the comparisons with the
        // original coordinates rely on.
        core::TheMapSession().GpsDatumIndex = core::TheMapSession().SourceDatumIndex;
        data::ClearAllTracks(false);
    }
    void TearDown() override
    {
        // The server is a member and outlives TearDown, so the port closes while its other end
        // still exists.
        gps::CloseGpsSerial();
        platform::InstallClock(nullptr);
        platform::ClearComPortDevices();
        data::ClearAllTracks(false);
        platform::InstallDialogs(nullptr);
        ObjectStoreTest::TearDown();
    }
    // The receiver on the port; our program's pauses run on its fake clock unless
    // another program talks to it.
    void Serve(sim::Product product, bool fakeClock = true)
    {
        // On a second call the installed clock may come from the old server, which the next
        // assignment destroys, so it is taken out first.
        platform::InstallClock(nullptr);
        server = std::make_unique<sim::GarminPtyServer>(std::move(product));
        platform::SetComPortDevice(1, server->DevicePath());
        if (fakeClock) platform::InstallClock(&server->UseFakeClock());
    }
    std::vector<sim::Packet> Uploads()
    {
        std::vector<sim::Packet> uploads;
        // The packets are copied out, so the result stays valid when the receiver's own list
        // changes later.
        server->WithReceiver([&](sim::GarminReceiver& r) { uploads = r.uploads; });
        return uploads;
    }
    // The uploaded records of these ids become the receiver's stored data.
    std::vector<sim::Packet> Stored(std::initializer_list<int> ids)
    {
        std::vector<sim::Packet> kept;
        // Upload order is kept, which matters because a header has to stay ahead of the points
        // that belong to it.
        for (const sim::Packet& p : Uploads())
            if (std::find(ids.begin(), ids.end(), p.id) != ids.end()) kept.push_back(p);
        return kept;
    }

    std::unique_ptr<sim::GarminPtyServer> server;
};

// Gives the simulator an outside check, since the round trips below only show that the program and
// the simulator agree with each other.
TEST_F(GarminPtyTest, GpsbabelTalksToTheSimulatedReceiver)
{
    if (!testsupport::GpsbabelAvailable()) GTEST_SKIP() << "gpsbabel is not installed";
    Serve(sim::ModernProduct(), false);
    server->WithReceiver([](sim::GarminReceiver& r) {
        r.waypoints = {{35, sim::D108("CAMP", 45.5, -122.25, "by the lake", 18, 0, 100)}};
        // A route is a header (29), then its waypoints (30) with a link record (98) between
        // neighbours.
        r.routes = {{29, sim::D201(1, "LAKE")}, {30, sim::D108("CAMP", 45.5, -122.25, "", 18, 0, 0)}, {98, sim::D210()},
                    {30, sim::D108("HUT", 46, -121, "", 18, 0, 0)}};
        r.tracks = {{99, sim::D310("DAY 1")}, {34, sim::D301(45.5, -122.25, 630720000, 10, true)}};
    });
    const std::filesystem::path gpx = TempPath("down.gpx");
    ASSERT_EQ(
        testsupport::RunGpsbabelProgram(
            {"-w", "-r", "-t", "-i", "garmin", "-f", server->DevicePath(), "-o", "gpx", "-F", gpx.string()}, 20000),
        0);
    const std::string text = ReadFile(gpx.string());
    EXPECT_NE(text.find("<name>CAMP</name>"), std::string::npos);
    EXPECT_NE(text.find("<cmt>by the lake</cmt>"), std::string::npos);
    // Only the start of the number is matched, because 46 degrees is not a whole number of
    // semicircles and may come back with stray digits.
    EXPECT_NE(text.find("<rtept lat=\"46.0"), std::string::npos);
    EXPECT_NE(text.find("<name>DAY 1</name>"), std::string::npos);
    // 630720000 seconds are 7300 days, counted from 31 December 1989.
    EXPECT_NE(text.find("<time>2009-12-26T00:00:00Z</time>"), std::string::npos);

    ASSERT_EQ(testsupport::RunGpsbabelProgram(
                  {"-w", "-i", "gpx", "-f", gpx.string(), "-o", "garmin", "-F", server->DevicePath()}, 20000),
              0);
    const std::vector<sim::Packet> waypoints = Stored({35});
    // HUT exists only as a route point, so sending waypoints alone yields one record.
    ASSERT_EQ(waypoints.size(), 1u);
    // The name in a D108 record starts at byte 48, after the fixed part, and ends with a zero
    // byte.
    EXPECT_EQ(waypoints[0].data.substr(48, 5), std::string("CAMP") + '\0');

    server->SetPvtRecord(sim::D800(3, 45.5, -122.25, 1, 1, 100, -20));
    const std::filesystem::path nmea = TempPath("pvt.nmea");
    // Worked from the record: 45.5 degrees is 45 degrees 30 minutes, 122.25 is 122 degrees 15
    // minutes. Velocities of 1 m/s east and north give 1.414 m/s, or 2.75 knots, on a heading of
    // 45.
    const std::string fix = "4530.000,N,12215.000,W,2.75,45.00";
    // A position stream has no natural end, so the run watches the output file for the fix; the
    // exit code is ignored and the file is checked afterwards.
    testsupport::RunGpsbabelProgram(
        {"-T", "-i", "garmin", "-f", server->DevicePath(), "-o", "nmea", "-F", nmea.string()}, 20000,
        [&] { return ReadFile(nmea.string()).find(fix) != std::string::npos; });
    EXPECT_NE(ReadFile(nmea.string()).find(fix), std::string::npos);
}

TEST_F(GarminPtyTest, WaypointsAndTracksRoundTripThroughTheReceiver)
{
    for (sim::Product product : {sim::ModernProduct(), sim::OldProduct()}) {
        SCOPED_TRACE(product.description);
        Serve(product);
        data::EmptyObjectTables();
        data::ClearAllTracks(false);
        data::WayPoints& w = data::WaypointTable[4];
        w.Name = "CAMP";
        w.Description = "LAKE SHORE";
        w.Lat = 45.5;
        w.Lon = -122.25;
        w.Symbol = 2;  // Bank: code 6, which D103 can carry too
        // Points lie one minute apart (1/1440 day) at 328.084 ft, which is 100 m. The fourth point
        // opens a second segment.
        for (int i = 0; i < 5; ++i) data::AddTrackPoint(1, i == 0 || i == 3, 40000 + i / 1440.0, 328.084, 10 + i * 0.001, 45);
        data::TrackTable[1].PointCount = 5;
        dialogs.asked.clear();
        dialogs.messageAnswers = {platform::ModalResult::Ok};
        gps::GarminSendWaypoints("wplist");
        gps::GarminSendTrack();
        const std::vector<sim::Packet> waypoints = Stored({35}), track = Stored({99, 34});
        ASSERT_EQ(waypoints.size(), 1u);
        ASSERT_EQ(track.size(), product.id == 1000 ? 6u : 5u);  // the A301 header first
        server->WithReceiver([&](sim::GarminReceiver& r) {
            r.waypoints = waypoints;
            r.tracks = track;
        });

        // Emptied so that the checks below can only be met by downloaded waypoints; CAMP left from
        // slot 4 and returns in slot 1.
        data::EmptyObjectTables();
        gps::GarminGetWaypoints();
        EXPECT_EQ(data::WaypointTable[1].Name, "CAMP");
        EXPECT_EQ(data::WaypointTable[1].Description, "LAKE SHORE");
        // Exact equality holds although 45.5 degrees is not a whole number of semicircles:
        // decoding rounds to five decimals, far coarser than the error of about 4e-8 degrees.
        EXPECT_EQ(data::WaypointTable[1].Lat, 45.5);
        EXPECT_EQ(data::WaypointTable[1].Lon, -122.25);
        EXPECT_EQ(data::WaypointTable[1].Symbol, 2);
        gps::GarminGetTrack();
        // Track 1 is not cleared before the download, so a count of 5 instead of 10 also shows
        // that the points were not appended.
        ASSERT_EQ(data::TrackTable[1].PointCount, 5);
        // Three steps from the head reach the fourth point, the one that started the second
        // segment.
        const data::TTrackPointRec* p = data::TrackTable[1].Head->Next->Next->Next;
        EXPECT_EQ(p->NewSegment, 1);
        EXPECT_DOUBLE_EQ(p->Lon, 10.003);
        if (product.id == 1000) {
            EXPECT_EQ(data::TrackTable[1].TrackName, "ACTIVE LOG");
            EXPECT_NEAR(p->Altitude, 328.084, 0.01);
            // The tolerance of 1e-6 day is under a tenth of a second; record times are whole
            // seconds.
            EXPECT_NEAR(p->Date, 40000 + 3 / 1440.0, 1e-6);
        }
        // One question in the whole pass: neither the waypoint transfers nor the track download
        // may ask anything.
        EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Send the Track points to the GPS"});
        // The next pass maps port 1 to a new device, so this connection must not stay open.
        gps::CloseGpsSerial();
    }
}

TEST_F(GarminPtyTest, RoutesRoundTripWithAndWithoutLinks)
{
    for (sim::Product product : {sim::ModernProduct(), sim::OldProduct()}) {
        SCOPED_TRACE(product.description);
        Serve(product);
        data::EmptyObjectTables();
        core::TheSettings().NumRoutes = 5;
        core::TheSettings().NumRouteWaypoints = 50;
        const char* names[] = {"", "A", "B", "C"};
        for (int k = 1; k <= 3; ++k) {
            data::WayPoints& w = data::WaypointTable[static_cast<std::size_t>(k)];
            w.Name = names[k];
            w.Lat = k;
            w.Lon = -k;
            // Position k of route 2 refers to waypoint k; positions count from 1, hence the empty
            // first name.
            data::SetRoutePoint(k, 2, k);
        }
        data::RouteTable[2].Name = "TRIP";
        data::RouteTable[2].RoutePointCount = 3;
        dialogs.messageAnswers = {platform::ModalResult::Ok};
        gps::GarminSendRoutes();
        std::vector<int> ids;
        for (const sim::Packet& p : Uploads()) ids.push_back(p.id);
        // Three points need two links, sent only between points. 27 announces the record count and
        // 12 ends the transfer.
        if (product.id == 1000)
            EXPECT_EQ(ids, (std::vector<int>{27, 29, 30, 98, 30, 98, 30, 12}));
        else
            EXPECT_EQ(ids, (std::vector<int>{27, 29, 30, 30, 30, 12}));
        // The count and end packets are left out, as the receiver's stored data holds records
        // only.
        const std::vector<sim::Packet> route = Stored({29, 30, 98});
        server->WithReceiver([&](sim::GarminReceiver& r) { r.routes = route; });

        data::EmptyObjectTables();
        dialogs.messageAnswers = {platform::ModalResult::Ok};
        gps::GarminGetRoutes();
        const data::RouteRecord& r = data::RouteTable[2];
        EXPECT_EQ(r.Name, product.id == 1000 ? "TRIP" : "");
        ASSERT_EQ(r.RoutePointCount, 3);
        // The waypoint is looked up through the number held in the route, so the check does not
        // depend on the slot it was downloaded into.
        EXPECT_EQ(data::WaypointTable[static_cast<std::size_t>(r.Wprr[3].WaypointNumber)].Name, "C");
        EXPECT_EQ(r.Wprr[2].Lat, 2);
        gps::CloseGpsSerial();
    }
}

// Collects lines arriving on the read thread while the test thread polls, so both sides take the
// lock before touching the list.
class CollectingSink final : public gps::ReceivedLineSink {
public:
    std::mutex lock;
    std::vector<std::string> lines;
    void LineReceived(std::string line) override
    {
        std::lock_guard<std::mutex> guard(lock);
        lines.push_back(std::move(line));
    }
};

class FixHost final : public testsupport::NmeaHostStub {
public:
    // Declared before the subscription, so the list exists before the first callback and is
    // destroyed after the last.
    std::vector<std::pair<double, double>> fixes;
    bool MovingMapOn() override { return true; }
    // The fixes the decoder publishes to the receiver's subscribers.
    gps::PositionSubscription subscription{gps::ReceiverPositions(), [this](const gps::Fix& f) {
        if (f.Has(gps::Fix::Position)) fixes.emplace_back(f.latitude, f.longitude);
    }};
};

TEST_F(GarminPtyTest, PositionStreamMovesTheFix)
{
    Serve(sim::ModernProduct());
    server->SetPvtRecord(sim::D800(3, 45.5, -122.25, 1, 1, 100, -20));
    core::TheSettings().UsePvt = true;
    CollectingSink sink;
    // The sink goes in before the stream is switched on, so the first records already have
    // somewhere to go.
    gps::InstallReceivedLineSink(&sink);
    FixHost host;
    gps::InstallNmeaInputHost(&host);
    ASSERT_TRUE(gps::GarminOpenPort(false));
    ASSERT_TRUE(gps::GarminPvtOn());
    // The read thread passes the stream on as it comes: two records, 100 ms apart on the
    // receiver's clock.
    auto lineCount = [&sink] {
        std::lock_guard<std::mutex> guard(sink.lock);
        return sink.lines.size();
    };
    // The limit runs on real time because the platform clock is the simulated one here; a stream
    // that never starts ends the loop after 20 seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (lineCount() < 2 && std::chrono::steady_clock::now() < deadline) {
        platform::GetClock().Sleep(50);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the read thread's turn
    }
    gps::GarminPvtOff();
    // The read thread is stopped before the copy, so the list is final.
    gps::StopReadThread();
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> guard(sink.lock);
        lines = sink.lines;
    }
    // Decoding happens on the test thread, which is why FixHost needs no lock.
    for (const std::string& line : lines) gps::DecodeGarminPvtPacket(line);
    gps::InstallReceivedLineSink(nullptr);
    gps::InstallNmeaInputHost(nullptr);
    core::TheSettings().UsePvt = false;
    // Stops the test here, since back() on an empty vector is undefined.
    ASSERT_FALSE(host.fixes.empty());
    // The tolerance is finer than one semicircle: D800 carries its position as doubles.
    EXPECT_NEAR(host.fixes.back().first, 45.5, 1e-9);
    EXPECT_NEAR(host.fixes.back().second, -122.25, 1e-9);
}

}  // namespace
