// The Magellan and MLR menus of the main window as a user meets them (make "magellan" or
// "mlr", the simulated receiver's pseudo-terminal as port 1, the commands run by name),
// and a plain NMEA receiver's $GPWPL line reaching the waypoint store while the moving map
// is off.
#include "app/program_state.h"
#include "app/ui/form_catalogue.h"
#include "core/ui/form_registry.h"
#include "app/ui/main_form.h"
#include "core/command_registry.h"
#include "core/globals.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "data/route_table.h"
#include "gps/magellan_link.h"
#include "gps/received_line_sink.h"
#include "gps/serial_link.h"
#include "platform/com_ports.h"
#include "platform/scripted_dialogs.h"
#include "tests/sim/magellan_receiver.h"
#include "tests/sim/mlr_receiver.h"
#include "tests/sim/pty_server.h"
#include "tests/support/program_fixture.h"
#include "windows/ui/routes_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace {

struct SentenceReceiverMenuTest : testsupport::ProgramTest {
    sim::MagellanReceiver receiver;
    sim::PtyServer server{[this](std::string_view bytes) { return receiver.Feed(bytes); }};

    void SetUp() override
    {
        ProgramTest::SetUp();
        core::TheSettings().GpsMake = "magellan";
        core::TheSettings().GpsComPort = 1;
        core::TheSettings().SerialDriver = 1;
        platform::ClearComPortDevices();
        platform::SetComPortDevice(1, server.DevicePath());
        core::TheMapSession().MapLoaded = core::TheMapSession().ImageLoaded = true;  // a map is open
    }
    void TearDown() override
    {
        gps::CloseGpsPort();
        platform::ClearComPortDevices();
        ProgramTest::TearDown();
    }
};

TEST_F(SentenceReceiverMenuTest, MagellanMenuReachesTheReceiver)
{
    server.WithLock([&] { receiver.waypoints = {"PMGNWPL,4530.000,N,12215.000,W,0000000,F,CAMP,LAKE,a"}; });
    ASSERT_TRUE(core::RunCommand("MagGetWaypointsFromGPS1Click"));
    EXPECT_EQ(data::WaypointTable[1].Name, "CAMP");
    EXPECT_EQ(form->StatusText(0), "Waypoints Received");
    EXPECT_FALSE(gps::GpsPortIsOpen());

    dialogs.messageAnswers.push_back(platform::ModalResult::Cancel);  // Esc on the delete warning
    ASSERT_TRUE(core::RunCommand("Track2Click"));
    dialogs.messageAnswers.push_back(platform::ModalResult::Yes);
    ASSERT_TRUE(core::RunCommand("Waypoints6Click"));
    std::vector<std::string> commands;
    server.WithLock([&] { commands = receiver.commands; });
    EXPECT_EQ(commands, (std::vector<std::string>{"HANDOFF", "WAYPOINT", "DELETE,WAYPOINTS"}));
}

TEST_F(SentenceReceiverMenuTest, PlainNmeaWaypointLineIsStoredWhileTheMovingMapIsOff)
{
    core::TheSettings().GpsMake = "nmea";
    const int slot = data::FindFreeWaypointSlot();  // the first after the map features' range
    ASSERT_GT(slot, 0);
    const data::WayPoints& w = data::WaypointTable[static_cast<std::size_t>(slot)];
    ASSERT_TRUE(gps::PostReceivedLine("$GPWPL,3330.000,S,15115.000,E,HOME*1E\r\n"));
    QElapsedTimer t;
    t.start();
    while (w.Name.empty() && t.elapsed() < 3000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(w.Name, "HOME");
    EXPECT_NEAR(w.Lat, -33.5, 1e-9);
}

// An MLR receiver repeats its text output about once a second; the line runs two of its
// sentences together once. Both downloads still bring every record.
// An MLR receiver repeats its text output; here it sends the next cycle as soon as the
// program read the last (a port opened anew drops what waited). The first cycle the
// program reads runs two of its sentences together.
struct MlrMenuTest : testsupport::ProgramTest {
    sim::MlrReceiver receiver;
    bool noisyNext = false;
    sim::PtyServer server{[this](std::string_view bytes) { return receiver.Feed(bytes); }, [this] {
                              if (server.Unread() > 0) return std::string();
                              receiver.runPasses = std::exchange(noisyNext, false) ? -1 : 0;
                              return receiver.TextCycle("wpts");
                          }};

    void SetUp() override
    {
        ProgramTest::SetUp();
        core::TheSettings().GpsMake = "mlr";
        core::TheSettings().GpsComPort = 1;
        core::TheSettings().SerialDriver = 1;
        platform::ClearComPortDevices();
        platform::SetComPortDevice(1, server.DevicePath());
        core::TheMapSession().MapLoaded = core::TheMapSession().ImageLoaded = true;  // a map is open
        data::ClearWaypoints(true);
        data::ClearRoutes();
    }
    void TearDown() override
    {
        gps::CloseGpsPort();
        platform::ClearComPortDevices();
        ProgramTest::TearDown();
    }
};

TEST_F(MlrMenuTest, TextDownloadsBringEveryRecordPastSentencesRunTogether)
{
    auto noisyReceiver = [&] {
        receiver = sim::MlrReceiver{};
        receiver.textWaypoints = {"GPWPL,4530.000,N,12215.000,W,CAMP  3LAKE SHORE", "GPWPL,4531.000,N,12215.000,W,FORD  0",
                                  "GPWPL,4532.000,N,12215.000,W,PEAK  0"};
        receiver.textRoutes = {"GPRTE,2,1,C,01,CAMP  ,FORD  ", "GPRTE,2,2,C,01,PEAK  "};
        receiver.runTogether = {1, 3};  // FORD into PEAK, and the route's first sentence into its second
        noisyNext = true;  // a cycle waits already: the next one goes once the port is open
    };
    server.WithLock(noisyReceiver);
    ASSERT_TRUE(core::RunCommand("GetWaypointsfromGPS2Click"));
    std::vector<std::string> names;
    for (int k = 1; k <= 4; ++k) names.push_back(data::WaypointTable[static_cast<std::size_t>(k)].Name);
    EXPECT_EQ(names, (std::vector<std::string>{"CAMP", "FORD", "PEAK", ""}));
    EXPECT_EQ(data::WaypointTable[1].Description, "LAKE SHORE");
    EXPECT_EQ(form->StatusText(0), "Waypoints Received");

    server.WithLock(noisyReceiver);
    dialogs.messageAnswers.push_back(platform::ModalResult::Ok);  // clear the routes first
    ASSERT_TRUE(core::RunCommand("GetRoutesfromGPS3Click"));
    std::vector<std::string> points;
    for (int p = 1; p <= data::RouteTable[1].RoutePointCount; ++p)
        points.push_back(data::RouteTable[1].Wprr[static_cast<std::size_t>(p)].Name);
    EXPECT_EQ(points, (std::vector<std::string>{"CAMP", "FORD", "PEAK"}));
    EXPECT_EQ(form->StatusText(0), "Routes Received");
    EXPECT_FALSE(gps::GpsPortIsOpen());
}

TEST_F(MlrMenuTest, SendRoutesKeepsToTheConfiguredRoutesAndPoints)
{
    core::TheSettings().NumRoutes = 2;  // the receiver's routes 0 and 1
    core::TheSettings().NumRouteWaypoints = 6;
    for (int r = 0; r <= 2; ++r)
        for (int p = 1; p <= 7; ++p) {
            data::RouteWpRecord& point = data::RouteTable[static_cast<std::size_t>(r)].Wprr[static_cast<std::size_t>(p)];
            point.WaypointNumber = p;
            point.Name = "P" + std::to_string(p);
        }
    dialogs.messageAnswers.push_back(platform::ModalResult::Ok);
    ASSERT_TRUE(core::RunCommand("SendRoutestoGPS3Click"));
    std::vector<std::string> sent;
    server.WithLock([&] { sent = receiver.fromHost; });
    auto line = [](const char* body) { return sim::NmeaLine(body).substr(0, sim::NmeaLine(body).size() - 2); };
    EXPECT_EQ(sent, (std::vector<std::string>{line("GPRTE,2,1,C,00,P1    ,P2    ,P3    ,P4    ,P5    "),
                                              line("GPRTE,2,2,C,00,P6    "),
                                              line("GPRTE,2,1,C,01,P1    ,P2    ,P3    ,P4    ,P5    "),
                                              line("GPRTE,2,2,C,01,P6    ")}));
    EXPECT_EQ(form->StatusText(0), "Routes Sent");
}

// Get of one route in the route editor: route 02, which the receiver's output holds,
// replaces the user's; route 03, which it lacks, is emptied and named missing, with the
// routes marked changed as it held a point; route 01, damaged in every pass, is not.
TEST_F(MlrMenuTest, RouteEditorGetTakesAHeldRouteAndEmptiesOneTheOutputLacks)
{
    server.WithLock([&] {
        receiver = sim::MlrReceiver{};
        receiver.textWaypoints = {"GPWPL,4530.000,N,12215.000,W,CAMP  0", "GPWPL,4531.000,N,12215.000,W,FORD  0"};
        receiver.textRoutes = {"GPRTE,1,1,C,02,CAMP  ,FORD  "};
    });
    for (const char* name : {"CAMP", "FORD", "PEAK"}) {
        const int w = name[0] == 'C' ? 1 : name[0] == 'F' ? 2 : 3;
        data::WaypointTable[static_cast<std::size_t>(w)].Name = name;
        data::WaypointTable[static_cast<std::size_t>(w)].Lat = 45.5;
        data::WaypointTable[static_cast<std::size_t>(w)].Lon = -122.25 + w * 0.01;
    }
    ASSERT_TRUE(core::RunCommand("Routes1Click"));
    auto* editor = dynamic_cast<windows::TfmRoutes*>(core::FindForm("fmRoutes"));
    ASSERT_NE(editor, nullptr);
    const std::string missing = "The selected Route does not exist in the GPS";
    for (const int route : {2, 3}) {
        SCOPED_TRACE("route " + std::to_string(route));
        data::RouteTable[static_cast<std::size_t>(route)].Name = "MINE";
        data::SetRoutePoint(3, route, 1);
        data::RouteTable[static_cast<std::size_t>(route)].RoutePointCount = 1;
        data::UpdateRouteFileButton(true);
        editor->RefreshRouteList(false, 0);
        for (int row = 0; row < editor->RoutesView->topLevelItemCount(); ++row)
            if (editor->RoutesView->topLevelItem(row)->text(0).trimmed() == QString::number(route))
                editor->RoutesView->setCurrentItem(editor->RoutesView->topLevelItem(row));
        dialogs.asked.clear();
        editor->findChild<QAbstractButton*>("bGet")->click();
        const std::vector<std::string> boxes = dialogs.Texts();
        const data::RouteRecord& r = data::RouteTable[static_cast<std::size_t>(route)];
        if (route == 2) {
            EXPECT_EQ(std::count(boxes.begin(), boxes.end(), missing), 0);
            ASSERT_EQ(r.RoutePointCount, 2);
            EXPECT_EQ(r.Wprr[1].WaypointNumber, 1);
            EXPECT_EQ(r.Wprr[2].WaypointNumber, 2);
            EXPECT_EQ(form->StatusText(0), "Route received");
        } else {
            EXPECT_EQ(std::count(boxes.begin(), boxes.end(), missing), 1);
            EXPECT_EQ(r.RoutePointCount, 0);
            EXPECT_EQ(r.Wprr[1].WaypointNumber, 0);
            EXPECT_EQ(form->StatusText(0), missing);
        }
        EXPECT_FALSE(core::TheMapSession().RoutesSaved);
        EXPECT_FALSE(gps::GpsPortIsOpen());
    }

    // Route 01 loses a sentence in every pass: the download failed, and may not call the
    // route missing; the user's route 01 stays, saved.
    server.WithLock([&] {
        receiver.textRoutes = {"GPRTE,2,1,C,01,CAMP  ,FORD  ", "GPRTE,2,2,C,01,PEAK  "};
        receiver.damagedText = {{2, "$PGRME,15.0,M,45.0,M  ,FORD  \r\n"}};
    });
    data::RouteTable[1].Name = "MINE";
    data::SetRoutePoint(3, 1, 1);
    data::RouteTable[1].RoutePointCount = 1;
    data::UpdateRouteFileButton(true);
    editor->RefreshRouteList(false, 0);
    editor->RoutesView->setCurrentItem(editor->RoutesView->topLevelItem(1));  // route 01
    dialogs.asked.clear();
    editor->findChild<QAbstractButton*>("bGet")->click();
    const std::vector<std::string> boxes = dialogs.Texts();
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), missing), 0);
    EXPECT_NE(std::find(boxes.begin(), boxes.end(),
                        "Route sentences damaged in two passes of the GPS output, not received:\r\n1 of Route 01"),
              boxes.end());
    EXPECT_EQ(data::RouteTable[1].RoutePointCount, 1);
    EXPECT_EQ(data::RouteTable[1].Wprr[1].WaypointNumber, 3);
    EXPECT_EQ(form->StatusText(0), "Get Route Error - 0 Routes taken (1 damaged sentences skipped)");
    EXPECT_TRUE(core::TheMapSession().RoutesSaved);
}

// A dropout the same in every pass runs a line of the receiver's own into route 01's first
// sentence, leaving its names: the route's count says two sentences and the first never
// came, so route 01 is named lost, not stored with its second sentence's point only.
TEST_F(MlrMenuTest, ARouteMissingASentenceInEveryPassIsNamedNotStoredCutShort)
{
    server.WithLock([&] {
        receiver = sim::MlrReceiver{};
        receiver.textWaypoints = {"GPWPL,4530.000,N,12215.000,W,CAMP  3LAKE SHORE", "GPWPL,4531.000,N,12215.000,W,FORD  0",
                                  "GPWPL,4532.000,N,12215.000,W,PEAK  0"};
        receiver.textRoutes = {"GPRTE,2,1,C,01,CAMP  ,FORD  ", "GPRTE,2,2,C,01,PEAK  ", "GPRTE,1,1,C,02,PEAK  ,CAMP  "};
        receiver.damagedText = {{3, "$PGRME,15.0,M,45.0,M  ,FORD  \r\n"}};
    });
    dialogs.messageAnswers.push_back(platform::ModalResult::Ok);  // clear the routes first
    ASSERT_TRUE(core::RunCommand("GetRoutesfromGPS3Click"));
    EXPECT_EQ(data::RouteTable[1].RoutePointCount, 0);
    ASSERT_EQ(data::RouteTable[2].RoutePointCount, 2);
    EXPECT_EQ(data::RouteTable[2].Wprr[1].Name, "PEAK");
    EXPECT_EQ(form->StatusText(0), "Routes Received (1 damaged sentences skipped)");
    EXPECT_EQ(dialogs.Texts().back(),
              "Route sentences damaged in two passes of the GPS output, not received:\r\n1 of Route 01");
}

}  // namespace
