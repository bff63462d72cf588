// "Waypoint from a List" opens "Navigate to Waypoint" modally: the used waypoints by number,
// and Set making the chosen one the only target of navigation.
#include "core/ui/form_registry.h"
#include "app/ui/form_catalogue.h"
#include "app/ui/main_form.h"
#include "core/command_registry.h"
#include "data/object_tables.h"
#include "navigation/navigation.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/program_fixture.h"
#include "windows/ui/navigate_to_waypoint_window.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Fills waypoint slots directly, runs the list command, works the window it opens and then checks
// the settings, the navigation state and the menu. Open queues the user's actions before running
// the command, because the command returns only after the window closes. A closed window is freed
// once DeleteClosed delivers its deferred deletion, which is when the QPointer from Open is
// expected to turn null. One test replaces a route in progress with a single target, the other
// cancels with a row chosen.
struct NavigateToWaypointCommand : testsupport::ProgramTest {
    platform::ScriptedDialogs dialogs;
    static void AddWaypoint(int slot, const char* name, const char* description)
    {
        data::WayPoints& wp = data::WaypointTable[slot];
        wp.Lat = 45, wp.Lon = 7;
        wp.Name = name;
        wp.Description = description;
    }
    // Runs the command; act works the window in its modal loop, as a user would.
    static QPointer<windows::TfmSetWpRoute> Open(std::function<void(windows::TfmSetWpRoute&)> act)
    {
        QPointer<windows::TfmSetWpRoute> opened;
        bool seen = false;
        // A zero timer fires once an event loop runs, here the window's modal loop, so it must be
        // queued before RunCommand blocks. A failed ASSERT leaves only this lambda, with seen
        // still false, and the check after the command reports it.
        QTimer::singleShot(0, [&opened, &seen, act] {
            auto* window = dynamic_cast<windows::TfmSetWpRoute*>(QApplication::activeModalWidget());
            ASSERT_TRUE(window && window->objectName() == "fmSetWpRoute") << "not opened modally";
            opened = window;
            seen = true;
            act(*window);
        });
        EXPECT_TRUE(core::RunCommand("WaypointfromaList1Click"));
        EXPECT_TRUE(seen);
        EXPECT_FALSE(opened && opened->isVisible()) << "the command returns once the window closed";
        return opened;
    }
    static void DeleteClosed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(NavigateToWaypointCommand, SetMakesTheChosenWaypointTheOnlyTarget)
{
    AddWaypoint(7, "BUOY", "Red one");
    // A description of spaces counts as none: the row reads "0012 - PIER" without the star.
    AddWaypoint(12, "PIER", "  ");
    AddWaypoint(1000, "LAST", "");
    // Following a route, part way along it.
    navigation::TNavigationState& n = navigation::NavigationStateOf();
    // The values set here and below differ from those expected afterwards, so each later check
    // proves that Set wrote the field.
    core::TheSettings().ActiveRouteNumber = 4, core::TheSettings().NavTargetWaypoint = 31,
    core::TheSettings().ActiveRouteLeg = 3;
    n.RoutePoints[1] = 30, n.RoutePoints[2] = 31, n.RoutePoints[3] = 32;
    n.PreviousWaypoint = 30;
    n.LegStartLat = n.LegStartLon = n.OriginLat = n.OriginLon = 1;
    n.LegPassed = n.Arrived = true;

    QPointer<windows::TfmSetWpRoute> window = Open([](windows::TfmSetWpRoute& w) {
        ASSERT_EQ(w.WpList->count(), 3);
        EXPECT_EQ(w.WpList->item(0)->text(), "0007 - BUOY * Red one");
        EXPECT_EQ(w.WpList->item(1)->text(), "0012 - PIER");
        EXPECT_EQ(w.WpList->item(2)->text(), "1000 - LAST");

        w.bSet->click();  // nothing chosen: nothing changes, the window stays
        EXPECT_EQ(core::TheSettings().NavTargetWaypoint, 31);
        EXPECT_TRUE(w.isVisible());

        // Row 1 holds slot 12, so a target of 12 shows that the waypoint's number is taken and not
        // the row's index.
        w.WpList->setCurrentRow(1);
        w.bSet->click();
    });
    EXPECT_EQ(core::TheSettings().NavTargetWaypoint, 12);
    EXPECT_EQ(core::TheSettings().ActiveRouteNumber, -1);
    EXPECT_EQ(core::TheSettings().ActiveRouteLeg, 1);
    EXPECT_EQ(n.PreviousWaypoint, -1);
    EXPECT_EQ(n.RoutePoints[1], 12);
    // Route points count from 1 here; the old 31 and 32 in places 2 and 3 must be gone, or the
    // route would go on after the new target.
    for (std::size_t i = 2; i < n.RoutePoints.size(); ++i) ASSERT_EQ(n.RoutePoints[i], 0) << i;
    EXPECT_EQ(n.LegStartLat, 0);
    EXPECT_EQ(n.LegStartLon, 0);
    EXPECT_EQ(n.OriginLat, 0);
    EXPECT_EQ(n.OriginLon, 0);
    EXPECT_FALSE(n.LegPassed);
    EXPECT_FALSE(n.Arrived);
    EXPECT_TRUE(form->Item("CancelNavigation1")->isEnabled());
    EXPECT_TRUE(form->Item("CancelNavigation2")->isEnabled());
    EXPECT_FALSE(form->Item("NavigateTo")->isEnabled());
    EXPECT_FALSE(form->Item("NavigateTo1")->isEnabled());
    DeleteClosed();
    EXPECT_FALSE(window);
    EXPECT_TRUE(dialogs.Texts().empty());
}

TEST_F(NavigateToWaypointCommand, CancelLeavesNavigationAlone)
{
    AddWaypoint(5, "HOME", "");
    QPointer<windows::TfmSetWpRoute> window = Open([](windows::TfmSetWpRoute& w) {
        // A row is chosen first, so the target staying at -1, meaning none, shows that Cancel
        // ignores the choice.
        w.WpList->setCurrentRow(0);
        w.bCancel->click();
    });
    DeleteClosed();
    EXPECT_FALSE(window);
    EXPECT_EQ(core::TheSettings().NavTargetWaypoint, -1);
    EXPECT_FALSE(form->Item("CancelNavigation1")->isEnabled());
}

}  // namespace
