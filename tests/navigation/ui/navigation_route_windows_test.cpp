// The navigation control and "Set Active Route" windows offscreen: the route lines, Set
// forwards and reversed, the "No Routes are loaded" line, read-outs and arrival, and the
// warning without an active route, and the control window's place kept in the settings.
#include "navigation/ui/navigation_windows.h"

#include "app/program_state.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "data/object_tables.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/settings_fixture.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The settings file in a folder of its own: windows save their places there.
class RouteWindows : public SettingsFolderTest {
protected:
    void SetUp() override
    {
        SettingsFolderTest::SetUp();
        // The route table is shared by the whole process, so a record left by an earlier test
        // would add a row to the lists counted below.
        for (auto& r : data::RouteTable) r = data::RouteRecord{};
    }
    void TearDown() override
    {
        for (auto& r : data::RouteTable) r = data::RouteRecord{};
        // A route file dialog makes the program folder current, which goes with the test.
        QDir::setCurrent(savedCwd_);
        SettingsFolderTest::TearDown();
    }
    // Stands in for the real dialogs: each question is recorded in asked, and a file request with
    // no scripted answer comes back as not chosen.
    platform::ScriptedDialogs dialogs;

private:
    // Initialised with the fixture object, so before SetUp runs, and therefore holds the directory
    // that was current before the test changed anything.
    QString savedCwd_ = QDir::currentPath();
};

TEST_F(RouteWindows, SetActiveRouteListsRoutesAndFollowsTheChosenOne)
{
    // Collects what the window reports through its callback. It lives through both windows, so its
    // final content covers every click in the test.
    std::vector<bool> changes;
    {
        QPointer<navigation::TfmSetActiveRoute> empty =
            new navigation::TfmSetActiveRoute([&](bool on) { changes.push_back(on); });
        // The placeholder is an ordinary row that can be selected, which is why Set has to be
        // tried on it as well as with no selection.
        ASSERT_EQ(empty->RouteList->count(), 1);  // the route file asked for was not chosen
        EXPECT_EQ(empty->RouteList->item(0)->text(), "No Routes are loaded");
        ASSERT_EQ(dialogs.asked.size(), 1u);
        EXPECT_EQ(dialogs.asked[0].kind, "file");
        dialogs.asked.clear();
        empty->RouteList->setCurrentRow(0);
        empty->bSetClick();  // nothing, no message
        EXPECT_TRUE(dialogs.Texts().empty());
        EXPECT_TRUE(changes.empty());
        delete empty.data();
    }
    data::RouteTable[3].Name = "HARBOUR";
    data::RouteTable[3].Description = "In";
    // Waypoints 21, 22 and 23 in route order, so the two ends of the route can be told apart when
    // it is reversed.
    for (int j = 1; j <= 3; ++j) data::RouteTable[3].Wprr[j].WaypointNumber = 20 + j;
    data::RouteTable[12].Name = "OUT";
    data::RouteTable[12].Wprr[1].WaypointNumber = 5;
    QPointer<navigation::TfmSetActiveRoute> window =
        new navigation::TfmSetActiveRoute([&](bool on) { changes.push_back(on); });
    // Only the two filled records are listed. The number is padded to three digits, and the " * "
    // separator stays even when the description is empty, as for route 12.
    ASSERT_EQ(window->RouteList->count(), 2);
    EXPECT_EQ(window->RouteList->item(0)->text(), "003 - HARBOUR * In");
    EXPECT_EQ(window->RouteList->item(1)->text(), "012 - OUT * ");
    window->bSetClick();  // nothing selected
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Route Not Selected"});
    window->RouteList->setCurrentRow(0);
    window->cbReverse->setChecked(true);
    window->bSetClick();
    EXPECT_EQ(core::TheSettings().ActiveRouteNumber, 3);
    // Row 0 stands for record 3, so the row index is not the route number. Reversed, the route
    // begins at its last waypoint, 20 + 3 = 23.
    EXPECT_EQ(core::TheSettings().NavTargetWaypoint, 23);
    // One entry in all: neither the click on the placeholder nor the one without a selection
    // reported a change.
    EXPECT_EQ(changes, std::vector<bool>{true});
    delete window.data();
}

TEST_F(RouteWindows, NavigationControlShowsReadOutsAndArrival)
{
    // The links are left empty because the read-outs are handed over directly through ShowTexts;
    // no navigation has to run.
    QPointer<navigation::TfmNavControl> window = new navigation::TfmNavControl({});
    navigation::NavControlTexts t;
    t.NextWp = "BUOY";
    t.Distance = "1.250 Km";
    t.Cts = "91 Tr";
    t.Xte = "0.111 Left";
    t.ShowXte = true;
    t.Ete = "1:30:00";
    t.ShowTimes = true;
    // The one number among the texts: the window keeps it unformatted in RouteRemaining.
    t.RemainingDistance = 3.5;
    window->ShowTexts(t);
    EXPECT_EQ(window->NextWp->text(), "BUOY");
    EXPECT_EQ(window->xte->text(), "0.111 Left");
    EXPECT_EQ(window->ete->text(), "1:30:00");
    EXPECT_EQ(window->RouteRemaining, 3.5);
    window->ShowArrived();
    EXPECT_EQ(window->NextWp->text(), "Arrived");
    window->ClearDisplays();
    EXPECT_TRUE(window->distance->text().isEmpty());
    window->bShowRouteClick();
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"There is No Active Route Set"});
    delete window.data();
}

TEST_F(RouteWindows, NavigationControlKeepsItsPlace)
{
    // Gives the window a known screen on which both places used below, (100, 100) and (240, 130),
    // lie.
    core::SetScreenSize(1024, 768);
    {
        // The scope destroys the first window before the values are read back, so what follows
        // comes from the settings and not from a live window.
        const std::unique_ptr<navigation::TfmNavControl> first(new navigation::TfmNavControl({}));
        EXPECT_EQ(first->pos(), QPoint(100, 100));  // nothing stored yet
        first->move(240, 130);
        first->close();
    }
    // The default of -1 differs from both expected values, so a missing entry cannot pass for a
    // stored one.
    EXPECT_EQ(core::ReadIniInteger("Navigation Control", "Left", -1), 240);
    EXPECT_EQ(core::ReadIniInteger("Navigation Control", "Top", -1), 130);
    EXPECT_EQ(navigation::TfmNavControl({}).pos(), QPoint(240, 130));
    // Docked in a panel of the main window it leaves the stored place as it was.
    {
        QWidget panel;
        auto* docked = new navigation::TfmNavControl({});
        // With Qt::Widget it becomes a child whose position is relative to the panel. Storing (0,
        // 40) would therefore put the undocked window in the wrong place next time.
        docked->setParent(&panel, Qt::Widget);
        docked->move(0, 40);
        docked->close();
    }
    EXPECT_EQ(core::ReadIniInteger("Navigation Control", "Left", -1), 240);
    EXPECT_EQ(core::ReadIniInteger("Navigation Control", "Top", -1), 130);
}

TEST_F(RouteWindows, RouteDetailListsLegsAndNavigatesFromAPoint)
{
    // On the sphere 0.01 degree is 0.6 nautical miles, and 0.6 * 1.852 = 1.1112 km. The list shows
    // this as 1.111 for one leg and 2.222 for the running total of two.
    core::TheMapSession().SphericalDistances = true;
    core::TheSettings().NumRouteWaypoints = 50;
    data::RouteRecord& r = data::RouteTable[4];
    r.Name = "LINE";
    for (int j = 1; j <= 5; ++j) {
        r.Wprr[j].WaypointNumber = 30 + j;
        r.Wprr[j].Name = "P" + std::to_string(j);
        r.Wprr[j].Lon = 0.01 * j;  // 1.1112 km apart along the equator, due east
    }
    core::TheSettings().ActiveRouteNumber = 4;
    for (const bool reversed : {false, true}) {
        navigation::NavigationStateOf().ReverseRoute = reversed;
        QPointer<navigation::TfmRouteDetail> window = new navigation::TfmRouteDetail;
        window->ShowRoute("mm", 4);
        // Five waypoints make four legs, and the heading takes row 0. Row 2 is thus the leg from
        // 32 to 33.
        ASSERT_EQ(window->List->rowCount(), 5);
        EXPECT_EQ(window->List->item(0, 3)->text(), "Km");  // the heading row
        EXPECT_EQ(window->List->item(2, 3)->text(), "1.111");
        EXPECT_EQ(window->List->item(2, 4)->text(), "2.222");
        // Expected in both passes: the list keeps the stored order, eastwards, even when the route
        // is navigated in reverse.
        EXPECT_EQ(window->List->item(2, 5)->text(), "90.0");
        window->bNavToClick();  // no row chosen
        EXPECT_EQ(dialogs.Texts().back(), "There is No Waypoint Selected");
        window->List->selectRow(2);
        window->bNavToClick();
        const auto& points = navigation::NavigationStateOf().RoutePoints;
        // Row 2 ends at waypoint 33, where navigation starts. Forwards it goes on to 34 and 35,
        // reversed to 32 and 31; the 0 shows that nothing follows.
        const std::vector<int> expected = reversed ? std::vector<int>{33, 32, 31, 0} : std::vector<int>{33, 34, 35, 0};
        // Route points count from 1, so slot 0 is left out of the comparison.
        EXPECT_EQ(std::vector<int>(points.begin() + 1, points.begin() + 5), expected) << reversed;
        EXPECT_EQ(core::TheSettings().ActiveRouteNumber, 4);
        delete window.data();
    }
}

TEST_F(RouteWindows, RouteRemainingFromTheNavigationValues)
{
    QPointer<navigation::TfmRouteToGo> window = new navigation::TfmRouteToGo(25, 10);
    EXPECT_EQ(window->distance->text(), "25.000 Km");
    // 25 km at 10 km/h is 2.5 hours.
    EXPECT_EQ(window->ete->text(), "2:30:00");
    delete window.data();
    window = new navigation::TfmRouteToGo(-777, 10);  // before any navigation
    EXPECT_TRUE(window->distance->text().isEmpty());
    // The time stays blank although a speed of 10 is given, since it cannot be worked out without
    // a distance.
    EXPECT_TRUE(window->ete->text().isEmpty());
    delete window.data();
}

}  // namespace
