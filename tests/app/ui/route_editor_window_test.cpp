// The route editor as the main window opens it: the strip it rolls up to, and the texts it
// takes from the language (the detail headings and the full-route message of Add Wp).
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/startup_state.h"
#include "core/ui/form_registry.h"
#include "data/object_tables.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/map_pane.h"
#include "data/object_stores.h"
#include "gps/serial_link.h"
#include "platform/com_ports.h"
#include "platform/dialogs.h"
#include "tests/sim/lowrance_receiver.h"
#include "tests/sim/pty_server.h"
#include "tests/support/lat_lon_map.h"
#include "tests/support/program_fixture.h"
#include "windows/route_editor.h"
#include "windows/ui/routes_window.h"

#include <QAbstractButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct RouteEditorWindowTest : testsupport::ProgramTest {
    void SetUp() override
    {
        ProgramTest::SetUp();
        data::ClearRouteTable(0);
        for (auto& w : data::WaypointTable) w = data::ClearedWaypoint();
        for (int w = 1; w <= 2; ++w) {
            data::WaypointTable[w].Name = "W" + std::to_string(w);
            data::WaypointTable[w].Lat = 45.5;
            data::WaypointTable[w].Lon = -30 + w * 0.1;
            data::RouteTable[1].Wprr[w].WaypointNumber = w;
            data::RouteTable[1].Wprr[w].Name = data::WaypointTable[w].Name;
            data::RouteTable[1].Wprr[w].Lat = data::WaypointTable[w].Lat;
            data::RouteTable[1].Wprr[w].Lon = data::WaypointTable[w].Lon;
        }
    }
    void TearDown() override
    {
        core::SetResourceStringHook(nullptr);
        core::Startup().ScreenPixelsPerInch = savedPpi;
        data::ClearRouteTable(0);
        for (auto& w : data::WaypointTable) w = data::ClearedWaypoint();
        ProgramTest::TearDown();
    }
    windows::TfmRoutes* OpenEditor()
    {
        if (!core::RunCommand("Routes1Click")) return nullptr;
        return dynamic_cast<windows::TfmRoutes*>(core::FindForm("fmRoutes"));
    }
    // Get pressed on the route's row of the list refilled for the make, the first panel
    // showing "before" and the questions answered from answers.
    void PressGet(windows::TfmRoutes* editor, const char* route, std::deque<platform::ModalResult> answers)
    {
        editor->RefreshRouteList(false, 0);
        for (int row = 0; row < editor->RoutesView->topLevelItemCount(); ++row)
            if (editor->RoutesView->topLevelItem(row)->text(0).trimmed() == route)
                editor->RoutesView->setCurrentItem(editor->RoutesView->topLevelItem(row));
        data::StoreStatus().SetStatusText(0, "before");
        dialogs.asked.clear();
        dialogs.messageAnswers = std::move(answers);
        editor->findChild<QAbstractButton*>("bGet")->click();
    }
    int savedPpi = core::Startup().ScreenPixelsPerInch;
};

// Rolled up, the editor keeps a strip of 55 pixels at 96 pixels per inch, trunc(ppi x 55 / 96)
// - 2 above; a second press gives back the height it had.
TEST_F(RouteEditorWindowTest, RollKeepsAStripOf55PixelsScaledToTheScreen)
{
    const struct {
        int ppi, rolled;
    } cases[] = {{96, 55}, {72, 55}, {120, 66}, {144, 80}};
    windows::TfmRoutes* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    QAbstractButton* roll = editor->findChild<QAbstractButton*>("bRoll");
    ASSERT_NE(roll, nullptr);
    const int designed = editor->height();
    ASSERT_GT(designed, 80);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ppi);
        core::Startup().ScreenPixelsPerInch = c.ppi;
        roll->click();
        EXPECT_EQ(editor->height(), c.rolled);
        roll->click();
        EXPECT_EQ(editor->height(), designed);
    }
}

// The headings of the first detail row and the full-route message are the language's texts.
TEST_F(RouteEditorWindowTest, DetailHeadingsAndTheFullRouteMessageFollowTheLanguage)
{
    core::SetResourceStringHook([](const std::string& english) {
        if (english == "Km") return std::string("Km-es");
        if (english == "Bearing") return std::string("Rumbo");
        if (english == "This Route is Full") return std::string("La ruta esta llena");
        return english;
    });
    core::TheSettings().DistanceUnit = "Kilometers";
    windows::TfmRoutes* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    editor->RoutesView->setCurrentItem(editor->RoutesView->topLevelItem(0));  // route 1
    ASSERT_EQ(windows::RouteEditor().SelectedRouteNumber, 1);
    ASSERT_EQ(editor->RouteDetailView->topLevelItemCount(), 2);
    const QTreeWidgetItem* first = editor->RouteDetailView->topLevelItem(0);
    EXPECT_EQ(first->text(3), "Km-es");
    EXPECT_EQ(first->text(4), "Km-es");
    EXPECT_EQ(first->text(5), "Rumbo");
    EXPECT_EQ(first->text(6), "Rumbo");

    // Every point of route 1 taken: a click on a waypoint in Add Wp mode says so.
    for (int p = 1; p <= data::RoutePointSlots; ++p) data::RouteTable[1].Wprr[p].WaypointNumber = 1;
    ASSERT_TRUE(testsupport::CalibrateLatLonMap());
    editor->findChild<QAbstractButton*>("bWpAdd")->click();
    ASSERT_TRUE(windows::RouteEditor().RouteAddMode);
    mapview::MapObjectsLayer& objects = pane->Objects();
    objects.CreateWaypointControl(2);
    mapview::HitResult hit;
    hit.Kind = data::MapObjectKind::Waypoint;
    hit.Slot = 2;
    hit.Control = data::WaypointTable[2].Control;
    dialogs.asked.clear();
    objects.ObjectMouseDown(hit, Qt::LeftButton, 0, QPoint(10, 10));
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text, "La ruta esta llena");
}

// Add Wp fills the first empty point among the points a route holds ("Number of
// Waypoints per Route"), which the list and the drawing show; past them the route is full.
TEST_F(RouteEditorWindowTest, AddWpFillsTheFirstEmptyPointWithinTheRoutesLength)
{
    core::TheSettings().NumRouteWaypoints = 4;
    data::RouteTable[1].Wprr[4].WaypointNumber = 1;  // points 1, 2 and 4 taken, 3 empty
    windows::TfmRoutes* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    editor->RoutesView->setCurrentItem(editor->RoutesView->topLevelItem(0));  // route 1
    ASSERT_TRUE(testsupport::CalibrateLatLonMap());
    editor->findChild<QAbstractButton*>("bWpAdd")->click();
    ASSERT_TRUE(windows::RouteEditor().RouteAddMode);
    mapview::MapObjectsLayer& objects = pane->Objects();
    objects.CreateWaypointControl(2);
    mapview::HitResult hit;
    hit.Kind = data::MapObjectKind::Waypoint;
    hit.Slot = 2;
    hit.Control = data::WaypointTable[2].Control;
    dialogs.asked.clear();
    objects.ObjectMouseDown(hit, Qt::LeftButton, 0, QPoint(10, 10));
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_EQ(data::RouteTable[1].Wprr[3].WaypointNumber, 2);
    EXPECT_EQ(editor->RouteDetailView->topLevelItemCount(), 4);

    objects.ObjectMouseDown(hit, Qt::LeftButton, 0, QPoint(10, 10));
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text, "This Route is Full");
    EXPECT_EQ(data::RouteTable[1].Wprr[5].WaypointNumber, 0);
    EXPECT_EQ(editor->RouteDetailView->topLevelItemCount(), 4);
}

// Get asks its question for a Garmin and a Lowrance receiver (the Magellan, Silva and MLR
// downloads of one route ask nothing), and writes "Get Route Error" only when a Lowrance
// receiver, its link open, did not give the route; not when the link did not open. A
// download that did not start says why, and no make calls the route missing then.
TEST_F(RouteEditorWindowTest, GetRouteErrorOnlyAfterAFailedLowranceDownload)
{
    sim::LowranceReceiver receiver;
    receiver.routes = 1;  // route 2 is beyond what the receiver holds
    sim::PtyServer server{[&receiver](std::string_view bytes) { return receiver.Feed(bytes); }};
    core::TheSettings().GpsComPort = 1;
    core::TheSettings().SerialDriver = 1;
    const struct {
        const char* make;
        bool portOpens;
        const char* box;  // a box the make's routine shows
        bool error;
        bool windowAsks;
    } cases[] = {
        {"garmin", false, "A Map must be Loaded to do this Operation", false, true},
        {"magellan", false, nullptr, false, false},
        {"silva", false, nullptr, false, false},
        {"mlr", false, nullptr, false, false},
        {"lowrance", false, nullptr, false, true},
        {"lowrance", true, "The Route Number is out of Range", true, true},
    };
    const std::string question = "Get the Selected Route from the GPS";
    windows::TfmRoutes* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.make) + (c.portOpens ? " port" : " no port"));
        core::TheSettings().GpsMake = c.make;
        platform::ClearComPortDevices();
        platform::SetComPortDevice(1, c.portOpens ? server.DevicePath() : "/nonexistent/tty");
        PressGet(editor, "2", {platform::ModalResult::Yes});
        gps::CloseGpsPort();
        const std::vector<std::string> boxes = dialogs.Texts();
        EXPECT_EQ(std::count(boxes.begin(), boxes.end(), question), c.windowAsks ? 1 : 0);
        if (c.windowAsks) {
            EXPECT_EQ(boxes.front(), question);
        }
        if (c.box) {
            EXPECT_NE(std::find(boxes.begin(), boxes.end(), c.box), boxes.end());
        }
        EXPECT_EQ(std::count(boxes.begin(), boxes.end(), "The selected Route does not exist in the GPS"), 0);
        EXPECT_EQ(form->StatusText(0) == "Get Route Error", c.error) << form->StatusText(0);
    }
    platform::ClearComPortDevices();
}

// The question comes before the download: No keeps the selected route's points and
// starts no download.
TEST_F(RouteEditorWindowTest, GetDeclinedKeepsTheRoute)
{
    windows::TfmRoutes* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    const data::RouteRecord route = data::RouteTable[1];
    for (const char* make : {"garmin", "lowrance"}) {
        SCOPED_TRACE(make);
        data::RouteTable[1] = route;
        core::TheSettings().GpsMake = make;
        PressGet(editor, "1", {platform::ModalResult::No});
        EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Get the Selected Route from the GPS"});
        EXPECT_EQ(data::RouteTable[1].Wprr[1].WaypointNumber, 1);
        EXPECT_EQ(data::RouteTable[1].Wprr[2].WaypointNumber, 2);
        EXPECT_EQ(data::RouteTable[1].Wprr[2].Name, "W2");
        EXPECT_EQ(form->StatusText(0), "before");
    }
}

}  // namespace
