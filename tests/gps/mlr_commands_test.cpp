// The MLR commands on the stores: the text download against the receiver's repeating
// output, the fast dumps through the simulated receiver on a pseudo-terminal, uploads
// and the reset.
#include "gps/mlr_commands.h"
#include "core/unknown_values.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/object_tables.h"
#include "data/track_store.h"
#include "gps/mlr_link.h"
#include "gps/serial_link.h"
#include "platform/com_ports.h"
#include "tests/sim/mlr_receiver.h"
#include "tests/sim/pty_server.h"
#include "tests/sim/sim_serial_port.h"
#include "tests/support/object_store_fixture.h"

#include <gtest/gtest.h>

#include <termios.h>

namespace {

class MlrCommandsTest : public testsupport::ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        platform::InstallDialogs(&dialogs);
        core::TheSettings().SerialDriver = 1;
        core::TheSettings().GpsMake = "mlr";
        core::TheSettings().GpsComPort = 1;
        core::TheSettings().GpsBaudRate = 4800;
        core::TheSettings().WaypointNameLength = 8;
        core::TheMapSession().SourceDatumIndex = 118;
        gps::ResetMlrLinkState();
        data::ClearAllTracks(false);
        wire->device = [this](std::string_view bytes) { return receiver.Feed(bytes); };
        // The receiver sends its output over and over while the line is open.
        core::SetWaitHook([this](int ms) {
            clock.Sleep(ms);
            if (wire->open && wire->toHost.empty()) wire->toHost = receiver.TextCycle(output);
        });
    }
    void TearDown() override
    {
        core::SetWaitHook(nullptr);
        gps::CloseGpsSerial();
        data::ClearAllTracks(false);
        platform::InstallDialogs(nullptr);
        ObjectStoreTest::TearDown();
    }

    std::shared_ptr<sim::SimWire> wire = std::make_shared<sim::SimWire>();
    sim::SimPortInstall install{wire};
    sim::MlrReceiver receiver;
    std::string output = "wpts";
};

TEST_F(MlrCommandsTest, TextDownloadStopsWhenTheOutputRepeats)
{
    receiver.textWaypoints = {"GPWPL,0300.000,N,00100.000,E,C     0", "GPWPL,0100.000,N,00100.000,E,A     0",
                              "GPWPL,3339.888,S,15101.186,E,HOME  3FRONT GATE            "};
    receiver.textRoutes = {"GPRTE,1,1,C,01,A     ,C     "};
    gps::MlrGetWaypoints();
    EXPECT_EQ(data::WaypointTable[1].Name, "A");
    EXPECT_EQ(data::WaypointTable[2].Name, "C");
    const data::WayPoints& home = data::WaypointTable[3];
    EXPECT_EQ(home.Name, "HOME");
    EXPECT_EQ(home.Symbol, 3);
    EXPECT_EQ(home.Description, "FRONT GATE");
    EXPECT_NEAR(home.Lat, -(33 + 39.888 / 60), 1e-9);
    EXPECT_FALSE(data::IsUsedSlot(data::WaypointTable[4]));
    EXPECT_EQ(hooks.status[0], "Waypoints Received");
}

TEST_F(MlrCommandsTest, TrackOutputAsksForTheOtherSetting)
{
    receiver.textTrack = {"GPWPL,0300.000,N,00100.000,E,TR0001"};
    output = "track";
    gps::MlrGetWaypoints();
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"Please configure the GPS Data Output to WPTS+ROUTES"}));
    EXPECT_FALSE(data::IsUsedSlot(data::WaypointTable[1]));
}

TEST_F(MlrCommandsTest, TextTrackRecordsAndTheirFields)
{
    receiver.textTrack = {"GPWPL,0100.000,N,00100.000,E,TR00020C-000100-083015-140704",
                          "GPWPL,0100.000,N,00200.000,E,TR00010A--------------------",
                          "GPWPL,0000.000,N,00000.000,E,TR00030A--------------------"};
    output = "track";
    gps::MlrGetTrack();
    ASSERT_EQ(data::TrackTable[1].PointCount, 2);
    const data::TTrackPointRec* first = data::TrackTable[1].Head;
    EXPECT_NEAR(first->Lon, 2, 1e-12);  // sorted by record name
    EXPECT_EQ(first->Altitude, core::NoAltitude);
    const data::TTrackPointRec* second = first->Next;
    EXPECT_EQ(second->NewSegment, 1);
    EXPECT_NEAR(second->Altitude, 328.08, 1e-3);
    EXPECT_NEAR(second->Date, 38182 + (8 * 3600 + 30 * 60 + 15) / 86400.0, 1e-7);  // 14 July 2004 08:30:15
    EXPECT_EQ(hooks.status[0], "Track Received");
}

TEST_F(MlrCommandsTest, TextRoutesAreStoredOnceTheOutputRepeats)
{
    receiver.textWaypoints = {"GPWPL,0100.000,N,00100.000,E,A     0"};
    receiver.textRoutes = {"GPRTE,1,1,C,02,A     ,B     ", "GPRTE,1,1,C,250,C     "};
    dialogs.messageAnswers.push_back(platform::ModalResult::Ok);
    gps::MlrGetRoutes(-1);
    ASSERT_EQ(data::RouteTable[2].RoutePointCount, 2);
    EXPECT_EQ(data::RouteTable[2].Wprr[2].Name, "B");
    EXPECT_EQ(hooks.status[0], "Routes Received (1 skipped)");
}

TEST_F(MlrCommandsTest, FailedFastTrackDumpLeavesTrackOne)
{
    ASSERT_TRUE(data::AddTrackPoint(1, 0, 1, 0, 2, 3));
    data::TrackTable[1].PointCount = 1;
    output = "other";  // no fast dump comes
    gps::MlrGetTrackFast();
    EXPECT_EQ(data::TrackTable[1].PointCount, 1);
    EXPECT_EQ(hooks.status[0], "Get Track Point Error");
    ASSERT_FALSE(dialogs.Texts().empty());
    EXPECT_EQ(dialogs.Texts().back(), "Failure to Get TrackPoint from the GPS");
}

TEST_F(MlrCommandsTest, RoutesGoFivePointsASentenceFromRouteZero)
{
    for (int p = 1; p <= 7; ++p) {
        data::RouteTable[0].Wprr[static_cast<std::size_t>(p)].WaypointNumber = p;
        data::RouteTable[0].Wprr[static_cast<std::size_t>(p)].Name = "P" + std::to_string(p);
    }
    dialogs.messageAnswers.push_back(platform::ModalResult::Ok);
    const std::int64_t start = clock.ticks;
    gps::MlrSendRoutes(-1);
    auto line = [](const char* body) { return sim::NmeaLine(body).substr(0, sim::NmeaLine(body).size() - 2); };
    EXPECT_EQ(receiver.fromHost, (std::vector<std::string>{line("GPRTE,2,1,C,00,P1    ,P2    ,P3    ,P4    ,P5    "),
                                                           line("GPRTE,2,2,C,00,P6    ,P7    ")}));
    EXPECT_GE(clock.ticks - start, 1000);  // paced 500 ms a sentence
}

TEST_F(MlrCommandsTest, FailedTextTrackLeavesTrackOne)
{
    ASSERT_TRUE(data::AddTrackPoint(1, 0, 1, 0, 2, 3));
    data::TrackTable[1].PointCount = 1;
    output = "other";  // no track records: the read times out
    gps::MlrGetTrack();
    EXPECT_EQ(data::TrackTable[1].PointCount, 1);
    EXPECT_EQ(hooks.status[0], "Get Track Point Error");
}

TEST_F(MlrCommandsTest, ResetNeedsBothAnswers)
{
    dialogs.messageAnswers = {platform::ModalResult::Ok, platform::ModalResult::No};
    gps::MlrResetGps();
    EXPECT_TRUE(receiver.fromHost.empty());
    dialogs.messageAnswers = {platform::ModalResult::Ok, platform::ModalResult::Yes};
    gps::MlrResetGps();
    EXPECT_EQ(receiver.fromHost, (std::vector<std::string>{"$PML4,"}));
}

class MlrPtyCommandsTest : public testsupport::ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        platform::InstallClock(nullptr);  // real time on a real port
        platform::InstallDialogs(&dialogs);
        core::SetWaitHook(nullptr);
        core::TheSettings().SerialDriver = 1;
        core::TheSettings().GpsComPort = 1;
        core::TheSettings().GpsBaudRate = 9600;
        core::TheMapSession().SourceDatumIndex = 118;
        gps::ResetMlrLinkState();
        data::ClearAllTracks(false);
    }
    void TearDown() override
    {
        gps::CloseGpsSerial();
        platform::ClearComPortDevices();
        data::ClearAllTracks(false);
        platform::InstallDialogs(nullptr);
        ObjectStoreTest::TearDown();
    }
};

TEST_F(MlrPtyCommandsTest, FastDumpsTakeWholeFrames)
{
    core::TheSettings().WaypointCapacity = 1000;
    sim::MlrReceiver pty;
    for (int i = 0; i < 300; ++i)
        pty.waypointRecords.push_back(sim::MlrWaypointRecord("W" + std::to_string(i), i ? 100 : 0, 45.5, -122.25, 100));
    for (int i = 0; i < 3; ++i)
        pty.trackRecords.push_back(sim::MlrTrackRecord(86400, i ? 45 : 0, i ? 7 : 0, 10, i == 2));
    int master = -1;
    sim::PtyServer server([&](std::string_view bytes) { return pty.Feed(bytes); },
                          [&] {
                              termios tio{};
                              tcgetattr(master, &tio);
                              const speed_t speed = cfgetospeed(&tio);
                              return pty.Idle(speed == B38400 ? 38400 : speed == B4800 ? 4800 : 9600);
                          });
    master = server.Master();
    platform::SetComPortDevice(1, server.DevicePath());
    gps::MlrGetWaypointsFast();
    gps::MlrGetTrackFast();
    EXPECT_EQ(data::WaypointTable[300].Name, "W299");
    EXPECT_NEAR(data::WaypointTable[300].Altitude, 32.808399, 1e-4);
    EXPECT_NEAR(data::WaypointTable[2].Date, 29226 + 100 / 86400.0, 1e-6);      // 1980-01-06 + 100 s
    EXPECT_NEAR(data::WaypointTable[1].Date, platform::GetClock().Now(), 1.0);  // time 0: now
    ASSERT_EQ(data::TrackTable[1].PointCount, 3);                               // the point at 0,0 too
    EXPECT_EQ(data::TrackTable[1].Head->Next->Next->NewSegment, 1);
    server.WithLock([&] { EXPECT_EQ(pty.endBaud, 4800); });
    EXPECT_TRUE(dialogs.Texts().empty());
}

}  // namespace
