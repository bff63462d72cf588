// The Lowrance/Eagle commands over a real serial port: the simulated receiver behind a
// pseudo-terminal, waypoints, events, routes and the plot trail sent and read back.
#include "gps/lowrance_commands.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/object_tables.h"
#include "data/track_store.h"
#include "gps/lowrance_link.h"
#include "gps/serial_link.h"
#include "platform/com_ports.h"
#include "tests/sim/lowrance_receiver.h"
#include "tests/sim/pty_server.h"
#include "tests/support/object_store_fixture.h"

#include <gtest/gtest.h>

namespace {

// Carries one set of objects out through the gps send commands and back through the matching get
// commands, with a simulated receiver on the far end of a pseudo-terminal. Bytes the program
// writes reach receiver.Feed through the server, and what Feed returns goes back as the answer.
// The receiver keeps what it was sent, so the test can empty the program's tables between the two
// halves. COM port 1 must be mapped to the server's device before a command runs.
class LowrancePtyTest : public testsupport::ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        platform::InstallClock(&portClock);  // pauses take no real time, the receiver answers first
        platform::InstallDialogs(&dialogs);
        core::SetWaitHook(nullptr);
        core::TheSettings().SerialDriver = 1;
        core::TheSettings().GpsMake = "lowrance";
        core::TheSettings().GpsComPort = 1;
        core::TheSettings().GpsBaudRate = 9600;
        // With both indexes equal, no datum difference has to be allowed for when positions are
        // compared.
        core::TheMapSession().GpsDatumIndex = core::TheMapSession().SourceDatumIndex;
        core::TheSettings().WaypointCapacity = 5;
        core::TheSettings().EventCapacity = 5;
        core::TheSettings().NumRoutes = 2;
        core::TheSettings().GpsTrackCount = 1;
        core::TheSettings().ReservedWaypointRange = {200, 210};
        // Track 1 must start empty, because the test sets its point count by hand.
        data::ClearAllTracks(false);
        receiver.waypoints = 5;
        receiver.events = 5;
        receiver.routes = 2;
        platform::SetComPortDevice(1, server.DevicePath());
    }
    void TearDown() override
    {
        // The port is closed while the server still exists; the members are destroyed only after
        // TearDown.
        gps::CloseGpsSerial();
        platform::ClearComPortDevices();
        data::ClearAllTracks(false);
        platform::InstallDialogs(nullptr);
        ObjectStoreTest::TearDown();
    }

    // Declared first so that it outlives the server, whose callback feeds it.
    sim::LowranceReceiver receiver;
    sim::PtyServer server{[this](std::string_view bytes) { return receiver.Feed(bytes); }};
    sim::PtyClock portClock{server};
};

TEST_F(LowrancePtyTest, EverythingSentComesBack)
{
    data::WaypointTable[2].Name = "PEAK";
    data::WaypointTable[2].Lat = 46.5;
    data::WaypointTable[2].Lon = 7.25;
    data::WaypointTable[2].Symbol = 3;
    data::EventTable[4].Lat = -12.5;
    data::EventTable[4].Lon = 130.75;
    data::EventTable[4].Symbol = 6;
    data::RouteTable[1].Name = "TRIP";
    // Only the number 2 is stored here; the name PEAK is expected on the point after the read
    // back.
    data::RouteTable[1].Wprr[1].WaypointNumber = 2;
    for (int k = 0; k < 45; ++k)
        ASSERT_NE(data::AddTrackPoint(1, 0, 45000.0, 0, 7.0 + k * 0.001, 46.0 - k * 0.002), nullptr);
    data::TrackTable[1].PointCount = 45;

    dialogs.messageAnswers = {platform::ModalResult::Ok, platform::ModalResult::Ok};  // events, routes
    gps::LowranceSendWaypoints("wplist");
    gps::LowranceSendEvents();
    gps::LowranceSendRoutes();
    gps::LowranceSendTrack();
    ASSERT_EQ(hooks.status[0], "Track Sent (45) Points");

    // Emptied so that whatever is found afterwards must have come from the receiver.
    data::EmptyObjectTables();
    data::ClearAllTracks(false);
    dialogs.messageAnswers = {platform::ModalResult::Ok};  // clearing the routes
    // Waypoints come before routes, so waypoint 2 is in place when the route that refers to it
    // arrives.
    gps::LowranceGetWaypoints();
    gps::LowranceGetEvents();
    gps::LowranceGetRoutes();
    gps::LowranceGetTrack();
    EXPECT_EQ(data::WaypointTable[2].Name, "PEAK");
    EXPECT_NEAR(data::WaypointTable[2].Lat, 46.5, 1.1e-5);
    EXPECT_NEAR(data::WaypointTable[2].Lon, 7.25, 1e-5);
    EXPECT_EQ(data::EventTable[1].Symbol, 6);  // renumbered from 0 on the receiver
    EXPECT_NEAR(data::EventTable[1].Lat, -12.5, 1.1e-5);
    EXPECT_EQ(data::RouteTable[1].Name, "TRIP");
    EXPECT_EQ(data::RouteTable[1].Wprr[1].Name, "PEAK");
    // Stops the test on a mismatch, since the last point is dereferenced next.
    ASSERT_EQ(data::TrackTable[1].PointCount, 45);
    const data::TTrackPointRec* last = data::GetLastTrackPoint(1);
    // The last k is 44, which gives latitude 45.912 and longitude 7.044.
    EXPECT_NEAR(last->Lat, 46.0 - 44 * 0.002, 1e-5);
    EXPECT_NEAR(last->Lon, 7.0 + 44 * 0.001, 1e-5);
    EXPECT_EQ(dialogs.Texts().size(), 3u);  // the three confirmations, no failure
}

}  // namespace
