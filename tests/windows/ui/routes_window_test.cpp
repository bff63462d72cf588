// The route editor offscreen with scripted questions: the listed route numbers with their
// swatches, moving a route, deleting a point, and the route properties dialog refusing
// entries beyond the route's capacity.
#include "windows/ui/route_properties_dialog.h"
#include "windows/ui/routes_window.h"

#include "app/program_state.h"
#include "core/globals.h"
#include "data/object_tables.h"
#include "platform/scripted_dialogs.h"
#include "windows/route_editor.h"
#include "ui_fmAddWp2Route.h"
#include "ui_fmRoutes.h"

#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace windows {
namespace {

// Works on the global route and waypoint tables through the route editor window and the route
// properties dialog. A test fills routes with Fill, opens the window on a row with
// RefreshRouteList, calls a click handler and then compares the tables, the selection and the
// shared RouteEditor() state. Rows count from 0, while route numbers start at 0 or 1 depending on
// the receiver make. Questions are answered from the scripted list, and the fixture clears all
// this state for each test.
class RoutesWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        app::ResetAllState();
        core::TheProgramFiles().ProgramFolder = dir.path().toStdString();
        core::TheProgramFiles().IniFileName = "trovim.ini";
        platform::InstallDialogs(&dialogs);
        data::ClearRouteTable(0);
        for (auto& w : data::WaypointTable) w = data::ClearedWaypoint();
        core::TheSettings().NumRoutes = 20;
        core::TheSettings().NumRouteWaypoints = 50;
        // Four waypoints with names and positions, the stock from which the routes and the
        // dialog's waypoint list are built.
        for (int w = 1; w <= 4; ++w) {
            data::WaypointTable[w].Name = "WP" + std::to_string(w);
            data::WaypointTable[w].Lat = 50 + w * 0.01, data::WaypointTable[w].Lon = 10;
        }
    }
    void TearDown() override
    {
        platform::InstallDialogs(nullptr);
        app::ResetAllState();
    }
    // Puts the waypoints into slots 1, 2 and so on without gaps. It does not clear the slots after
    // them, so it expects an empty route.
    static void Fill(int route, std::initializer_list<int> waypoints)
    {
        int p = 1;
        for (int w : waypoints) {
            data::RouteTable[route].Wprr[p].WaypointNumber = w;
            // p moves on only here, after both fields of the slot are written.
            data::RouteTable[route].Wprr[p++].Name = "WP" + std::to_string(w);
        }
    }
    // Counts the used slots over the whole record, not just up to NumRouteWaypoints; a number of 0
    // marks an empty slot.
    static int Count(int route)
    {
        int n = 0;
        for (int p = 1; p <= data::RoutePointSlots; ++p) n += data::RouteTable[route].Wprr[p].WaypointNumber != 0;
        return n;
    }
    QTemporaryDir dir;
    platform::ScriptedDialogs dialogs;
};

TEST_F(RoutesWindowTest, TheListShowsTheRoutesOfTheReceiversNumbering)
{
    // Lowrance numbers its routes 1 to 20 and Garmin 0 to 19, so row 2 is route 3 for the one and
    // route 2 for the other.
    for (auto [make, first] : {std::pair{"lowrance", 1}, {"garmin", 0}}) {
        core::TheSettings().GpsMake = make;
        // Set before the window is built, so that the swatch is drawn in this colour.
        data::RouteColor[first + 2] = 0x0000FF;  // red as a TColor
        TfmRoutes window;
        window.RefreshRouteList(false, 2);
        ASSERT_EQ(window.RoutesView->topLevelItemCount(), 20);
        EXPECT_EQ(window.RoutesView->topLevelItem(0)->text(0), QString("  %1").arg(first));
        EXPECT_EQ(window.RoutesView->topLevelItem(19)->text(0), QString("  %1").arg(first + 19));
        EXPECT_EQ(RouteEditor().SelectedRouteNumber, first + 2);
        const QImage swatch = window.RoutesView->topLevelItem(2)->icon(0).pixmap(12, 13).toImage();
        EXPECT_EQ(swatch.pixel(5, 0), 0xFFFFFFFFu);  // white top row
        // A TColor has red in its lowest byte and a QImage pixel has it above green and blue,
        // hence 0x0000FF against 0xFFFF0000.
        EXPECT_EQ(swatch.pixel(5, 6), 0xFFFF0000u);  // the route colour
    }
}

TEST_F(RoutesWindowTest, MovingARouteDownKeepsItSelectedAndTheColoursInPlace)
{
    core::TheSettings().GpsMake = "lowrance";
    data::RouteTable[5].Name = "FIVE";
    Fill(5, {1, 2});
    const int colour5 = data::RouteColor[5];
    TfmRoutes window;
    window.RefreshRouteList(false, 4);  // route 5
    window.bRouteDownClick();
    EXPECT_EQ(data::RouteTable[6].Name, "FIVE");
    EXPECT_EQ(Count(6), 2);
    // The colour belongs to the route number and does not travel with the route's points.
    EXPECT_EQ(data::RouteColor[5], colour5);
    // Route 6 is in row 5: the selection follows the moved route, and the detail list still shows
    // its two points.
    EXPECT_EQ(window.SelectedRow(), 5);
    EXPECT_EQ(RouteEditor().SelectedRouteNumber, 6);
    EXPECT_EQ(window.RouteDetailView->topLevelItemCount(), 2);
}

TEST_F(RoutesWindowTest, DeletingAPointAsksFirst)
{
    core::TheSettings().GpsMake = "lowrance";
    Fill(1, {1, 2, 3});
    TfmRoutes window;
    window.RefreshRouteList(false, 0);
    window.RouteDetailView->setCurrentItem(window.RouteDetailView->topLevelItem(1));
    // The answers are used in order: the first click gets No and changes nothing, the second gets
    // Yes.
    dialogs.messageAnswers = {platform::ModalResult::No, platform::ModalResult::Yes};
    window.bWpDeleteClick();
    EXPECT_EQ(Count(1), 3);
    window.bWpDeleteClick();
    EXPECT_EQ(Count(1), 2);
    // Waypoint 3 closes the gap and moves from slot 3 to slot 2.
    EXPECT_EQ(data::RouteTable[1].Wprr[2].WaypointNumber, 3);
    EXPECT_EQ(dialogs.Texts().back(), "Delete this Waypoint from the Route");
}

TEST_F(RoutesWindowTest, RoutePropertiesRefuseEntriesBeyondTheCapacity)
{
    // Room for three entries, of which two are taken, so exactly one more fits.
    core::TheSettings().NumRouteWaypoints = 3;
    Fill(2, {1, 2});
    TfmAddWp2Route dialog;
    dialog.LoadRoute(2);
    QListWidget* wp = dialog.ui->WpList;
    QListWidget* route = dialog.ui->RouteList;
    ASSERT_EQ(wp->count(), 4);
    EXPECT_EQ(wp->item(0)->text(), "0001 - WP1");

    // Two more do not fit in three: nothing is added.
    wp->item(2)->setSelected(true);
    wp->item(3)->setSelected(true);
    // 2 + 2 = 4 exceeds 3, and the selection is refused as a whole instead of being filled up to
    // the limit.
    dialog.IncludeBtnClick();
    EXPECT_EQ(route->count(), 2);
    EXPECT_EQ(dialogs.Texts().back(), "This Route is Full");

    // One is inserted before the selected entry.
    wp->item(2)->setSelected(false);
    route->item(1)->setSelected(true);
    // Only WP4 is still selected on the left, and entry 1 on the right is WP2, so the order
    // becomes WP1, WP4, WP2.
    dialog.bInsertClick();
    ASSERT_EQ(route->count(), 3);
    EXPECT_EQ(route->item(1)->text(), "0004 - WP4");
    // Writes the dialog's list to the route table, in the order shown and from slot 1 on.
    dialog.StoreRoute();
    EXPECT_EQ(data::RouteTable[2].Wprr[1].WaypointNumber, 1);
    EXPECT_EQ(data::RouteTable[2].Wprr[2].WaypointNumber, 4);
    EXPECT_EQ(data::RouteTable[2].Wprr[3].WaypointNumber, 2);
}

// Visibility and colour reach the global tables directly from the controls; StoreRoute is not
// called here.
TEST_F(RoutesWindowTest, ColourAndShowActAtOnce)
{
    TfmAddWp2Route dialog;
    dialog.LoadRoute(3);
    dialog.ui->bShow1->click();
    EXPECT_EQ(data::RouteShown[3], 0);
    // Takes the last entry by count, so the test does not depend on how many colours the box
    // offers.
    dialog.ui->color1->setCurrentIndex(dialog.ui->color1->count() - 1);
    EXPECT_EQ(data::RouteColor[3], dialog.ui->color1->GetSelectedColor());
}

}  // namespace
}  // namespace windows
