// The simulated Magellan receiver on a pseudo-terminal: first checked against another
// program's Magellan support (gpsbabel download and upload), then the program's own
// transfers round-trip through it over the real serial port.
#include "gps/magellan_commands.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/object_tables.h"
#include "data/track_store.h"
#include "gps/magellan_link.h"
#include "gps/serial_link.h"
#include "platform/com_ports.h"
#include "tests/sim/magellan_receiver.h"
#include "tests/sim/pty_server.h"
#include "tests/support/object_store_fixture.h"
#include "tests/support/gpsbabel.h"

#include <gtest/gtest.h>

namespace {

// Puts the simulated receiver on a pseudo-terminal that either gpsbabel or the program's own
// commands can open. Gpsbabel's run shows that the simulator speaks the protocol as an independent
// program does, so the round trip proves more than the program agreeing with itself. Tests reach
// the receiver through WithReceiver, because the server may be feeding it at the same moment.
class MagellanPtyTest : public testsupport::ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        platform::InstallClock(&portClock);  // pauses take no real time, the receiver answers first
        platform::InstallDialogs(&dialogs);
        core::SetWaitHook(nullptr);
        core::TheSettings().SerialDriver = 1;
        core::TheSettings().GpsMake = "magellan";
        core::TheSettings().GpsComPort = 1;
        core::TheSettings().GpsBaudRate = 4800;
        core::TheSettings().WaypointNameLength = 8;
        core::TheSettings().WaypointNameChars.reset();
        for (char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -"))
            core::TheSettings().WaypointNameChars.set(static_cast<unsigned char>(c));
        core::TheMapSession().SourceDatumIndex = 118;
        data::ClearAllTracks(false);
        // The port number must equal GpsComPort above, or the commands would not reach the
        // simulator.
        platform::SetComPortDevice(1, server.DevicePath());
    }
    void TearDown() override
    {
        gps::CloseGpsSerial();
        platform::ClearComPortDevices();
        data::ClearAllTracks(false);
        platform::InstallDialogs(nullptr);
        ObjectStoreTest::TearDown();
    }
    // Runs fn under the server's lock and returns its result by value, so the result can be read
    // after the lock is released. The result is created empty and then assigned, so fn cannot
    // return void; callers that only change the receiver return 0.
    template <class F>
    auto WithReceiver(F fn)
    {
        decltype(fn(receiver)) result{};
        server.WithLock([&] { result = fn(receiver); });
        return result;
    }

    // The order matters: the server's callback uses the receiver and the clock uses the server, so
    // each is built after, and destroyed before, what it depends on.
    sim::MagellanReceiver receiver;
    sim::PtyServer server{[this](std::string_view bytes) { return receiver.Feed(bytes); }};
    sim::PtyClock portClock{server};
};

TEST_F(MagellanPtyTest, GpsbabelTalksToTheSimulatedReceiver)
{
    if (!testsupport::GpsbabelAvailable()) GTEST_SKIP() << "gpsbabel is not installed";
    // In degrees this position is 45.5 and -122.25, since 30 and 15 minutes are 0.5 and 0.25.
    WithReceiver([](sim::MagellanReceiver& r) {
        r.product = "019";  // a model gpsbabel knows
        r.waypoints = {"PMGNWPL,4530.000,N,12215.000,W,0000100,M,CAMP,BY THE LAKE,a"};
        r.track = {"PMGNTRK,4530.000,N,12215.000,W,00010,M,083015.00,A,,140704"};
        return 0;
    });
    const std::string gpx = TempPath("down.gpx");
    // Gpsbabel opens the device itself here; the program's serial link takes no part.
    ASSERT_EQ(testsupport::RunGpsbabelProgram(
                  {"-w", "-t", "-i", "magellan,baud=4800", "-f", server.DevicePath(), "-o", "gpx", "-F", gpx}, 20000),
              0);
    const std::string text = ReadFile(gpx);
    EXPECT_NE(text.find("<name>CAMP</name>"), std::string::npos) << text;
    EXPECT_NE(text.find("lat=\"45.5"), std::string::npos);
    // The sentence's time 083015.00 and its day-month-year date 140704 combine into this stamp.
    EXPECT_NE(text.find("<time>2004-07-14T08:30:15Z</time>"), std::string::npos);

    // Sends the file just downloaded back, waypoints only, and noack=1 keeps gpsbabel from waiting
    // for acknowledgements.
    ASSERT_EQ(testsupport::RunGpsbabelProgram(
                  {"-w", "-i", "gpx", "-f", gpx, "-o", "magellan,baud=4800,noack=1", "-F", server.DevicePath()}, 20000),
              0);
    const auto uploads = WithReceiver([](sim::MagellanReceiver& r) { return r.uploads; });
    ASSERT_FALSE(uploads.empty());
    // Only the start is compared, up to the position, so how gpsbabel writes the later fields does
    // not matter.
    EXPECT_EQ(uploads[0].rfind("PMGNWPL,4530.000,N,12215.000,W,", 0), 0u) << uploads[0];
    EXPECT_EQ(WithReceiver([](sim::MagellanReceiver& r) { return r.badChecksums; }), 0);
}

TEST_F(MagellanPtyTest, WaypointsAndTracksRoundTripThroughTheReceiver)
{
    data::WayPoints& w = data::WaypointTable[4];
    w.Name = "CAMP";
    w.Description = "LAKE SHORE";
    w.Lat = 45.5;
    w.Lon = -122.25;
    w.Symbol = 2;
    w.Altitude = 328;
    // The points lie one minute apart, a day having 1440, and 328.084 feet is 100 metres.
    for (int i = 0; i < 3; ++i) data::AddTrackPoint(1, 0, 40000.5 + i / 1440.0, 328.084, 10 + i * 0.001, 45);
    data::TrackTable[1].PointCount = 3;
    // The one answer is for the track; sending waypoints with "wplist" asks nothing.
    dialogs.messageAnswers = {platform::ModalResult::Ok};
    gps::MagellanSendWaypoints("wplist");
    gps::MagellanSendTrack();
    WithReceiver([](sim::MagellanReceiver& r) {
        // Uploads of both kinds collect in one list, so they are sorted into the two lists the
        // receiver serves on download.
        r.waypoints = r.track = {};
        for (const std::string& body : r.uploads) (body.starts_with("PMGNWPL") ? r.waypoints : r.track).push_back(body);
        return 0;
    });

    data::EmptyObjectTables();
    data::ClearAllTracks(false);
    gps::MagellanGetWaypoints();
    gps::MagellanGetTrack();
    // The streamed text is evaluated only on failure, so back() is not called on an empty list.
    EXPECT_TRUE(dialogs.Texts().size() <= 1u) << dialogs.Texts().back();
    // The waypoint left from slot 4 but is stored in the first slot on return.
    const data::WayPoints& back = data::WaypointTable[1];
    EXPECT_EQ(back.Name, "CAMP");
    EXPECT_EQ(back.Description, "LAKE SHORE");
    // 45.5 degrees is exactly 4530.000 in the sentence, so the tight tolerance holds.
    EXPECT_NEAR(back.Lat, 45.5, 1e-9);
    EXPECT_NEAR(back.Lon, -122.25, 1e-9);
    EXPECT_EQ(back.Symbol, 2);
    EXPECT_EQ(back.Altitude, 328);
    ASSERT_EQ(data::TrackTable[1].PointCount, 3);
    const data::TTrackPointRec* p = data::TrackTable[1].Head->Next;
    EXPECT_NEAR(p->Date, 40000.5 + 1 / 1440.0, 1e-7);
    EXPECT_NEAR(p->Lon, 10.001, 1e-6);
}

TEST_F(MagellanPtyTest, EscOnADeleteSendsNothing)
{
    dialogs.messageAnswers = {platform::ModalResult::Cancel};
    gps::MagellanDeleteTrack();
    dialogs.messageAnswers = {platform::ModalResult::Yes};
    gps::MagellanDeleteRoutes();
    // The list holds just the second command, so the cancelled delete sent nothing while the line
    // itself works.
    EXPECT_EQ(WithReceiver([](sim::MagellanReceiver& r) { return r.commands; }),
              (std::vector<std::string>{"DELETE,ROUTES"}));
}

}  // namespace
