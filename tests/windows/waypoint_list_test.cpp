// The waypoint list's engine: the name sort with routes and the navigation target following
// their waypoints, the commands on a temporary table of the selected waypoints, deletion,
// row texts and bulk changes.
#include "windows/bulk_changes.h"
#include "core/unknown_values.h"
#include "windows/list_hooks.h"
#include "windows/waypoint_list.h"

#include "core/globals.h"
#include "data/object_tables.h"
#include "geodesy/grid_dispatch.h"
#include "tests/support/object_store_fixture.h"
#include "tests/support/idle_hosts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace windows {
namespace {

// Writes each call down as a word and a number, in order, so a test can compare which controls
// were refreshed and in what sequence.
class RecordingListHooks final : public testing_support::IdleListHooks {
public:
    std::vector<std::string> calls;
    void PositionWaypointControl(int n) override { calls.push_back("position " + std::to_string(n)); }
    void SetWaypointCaptionVisible(int n) override { calls.push_back("caption " + std::to_string(n)); }
    void RedrawWaypointSymbol(int n) override { calls.push_back("wpsymbol " + std::to_string(n)); }
    void RedrawEventSymbol(int n) override { calls.push_back("evsymbol " + std::to_string(n)); }
    void PlaceEventControl(int n) override { calls.push_back("place " + std::to_string(n)); }
    void RenumberWaypointControl(int n) override { calls.push_back("renumber " + std::to_string(n)); }
};

// Works on the global waypoint, event and route tables without a window: a test fills slots, runs
// one engine function and looks the waypoints up again by name, since their numbers may have
// changed. Recording hooks stand where the map controls would be told of a change. The saved flags
// are checked as well, because a change that leaves them set would not count as unsaved.
class WaypointListEngine : public testsupport::ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        InstallListHooks(&listHooks);
        core::TheSettings().WaypointCapacity = 1000;
    }
    void TearDown() override
    {
        InstallListHooks(nullptr);
        // The controls are local objects of the tests and no longer exist here, so the pointers
        // are dropped before the base class handles the tables.
        for (auto& w : data::WaypointTable) w.Control = nullptr;
        for (auto& e : data::EventTable) e.Control = nullptr;
        ObjectStoreTest::TearDown();
    }
    static void Put(int n, const std::string& name, double lat = 0, double lon = 0)
    {
        data::WayPoints& w = data::WaypointTable[n];
        w.Name = name;
        // A 0 stands for the default, so Put(5, "Five") lands at 40.005, 10.005. This helper
        // cannot place a waypoint at exactly 0.
        w.Lat = lat ? lat : 40 + n * 0.001;
        w.Lon = lon ? lon : 10 + n * 0.001;
    }
    // Number of the waypoint that now carries the name.
    static int NumberOf(const std::string& name)
    {
        // Slots start at 1, which leaves 0 free for "not found". The name alone is no proof,
        // because a deleted waypoint keeps it.
        for (int n = 1; n <= data::WaypointSlots; ++n)
            if (data::WaypointTable[n].Name == name && data::IsUsedSlot(data::WaypointTable[n])) return n;
        return 0;
    }
    RecordingListHooks listHooks;
};

// One sort run: the table before by number, and where each name must be afterwards.
struct SortCase {
    const char* title;
    core::TReservedWaypointRange reserved;
    std::map<int, std::string> names;            // number -> name before
    std::map<std::string, int> expectedNumbers;  // name -> number after
};

TEST_F(WaypointListEngine, SortOrdersByNameAndRoutesAndTargetFollowTheirWaypoints)
{
    // Capitals come before small letters in byte order, hence ABC, Abc, abc. In the last case the
    // slots below and above the reserved range are sorted apart: AAA moves from 20 to 13, the
    // first number after the range, and not to 1, while M and Z take 1 and 2.
    const SortCase cases[] = {
        {"byte order, no reserved range",
         {0, 0},
         {{1, "abc"}, {2, "ABC"}, {3, "Abc"}},
         {{"ABC", 1}, {"Abc", 2}, {"abc", 3}}},
        {"smallest name moves to 1", {0, 0}, {{4, "Zulu"}, {7, "Alpha"}}, {{"Alpha", 1}, {"Zulu", 2}}},
        {"reserved range keeps its numbers",
         {10, 12},
         {{10, "R10"}, {11, "R11"}, {12, "R12"}, {20, "AAA"}, {5, "M"}, {3, "Z"}},
         {{"R10", 10}, {"R11", 11}, {"R12", 12}, {"AAA", 13}, {"M", 1}, {"Z", 2}}},
    };
    for (const SortCase& c : cases) {
        SCOPED_TRACE(c.title);
        // The tables are global, so the waypoints and route of the case before must go first.
        data::EmptyObjectTables();
        core::TheSettings().ReservedWaypointRange = c.reserved;
        for (const auto& [n, name] : c.names) Put(n, name);
        // A route through every waypoint and the navigation target on the last one.
        int point = 1;
        // The map runs in number order, so route point k belongs to the k-th entry. The check
        // after the sort walks the map in the same way.
        for (const auto& [n, name] : c.names) data::RouteTable[3].Wprr[point++].WaypointNumber = n;
        core::TheSettings().NavTargetWaypoint = c.names.rbegin()->first;
        // The name is kept because the number may belong to another waypoint after the sort.
        const std::string targetName = c.names.rbegin()->second;

        SortWaypointsByName();

        for (const auto& [name, n] : c.expectedNumbers) EXPECT_EQ(NumberOf(name), n) << name;
        point = 1;
        // The numbers in the route may have changed, but point k must still lead to the waypoint
        // with the same name.
        for (const auto& [n, name] : c.names)
            EXPECT_EQ(data::WaypointTable[data::RouteTable[3].Wprr[point++].WaypointNumber].Name, name);
        EXPECT_EQ(data::WaypointTable[core::TheSettings().NavTargetWaypoint].Name, targetName);
        EXPECT_FALSE(core::TheMapSession().WaypointsSaved);
    }
}

TEST_F(WaypointListEngine, SortKeepsAThousandWaypointsAndAFreedNamedSlot)
{
    // The names run backwards from W9999 in slot 1 to W9000 in slot 1000, so the sort has to turn
    // the full table round. They have equal length, so byte order is also number order.
    for (int n = 1; n <= data::WaypointSlots; ++n) Put(n, "W" + std::to_string(10000 - n));
    testsupport::FakeControl control(data::MapObjectKind::Waypoint, 1000);
    // The waypoint with the smallest name gets the control and must take it along to slot 1.
    data::WaypointTable[1000].Control = &control;
    SortWaypointsByName();
    int used = 0;
    for (int n = 1; n <= data::WaypointSlots; ++n) used += data::IsUsedSlot(data::WaypointTable[n]);
    EXPECT_EQ(used, 1000);
    EXPECT_EQ(data::WaypointTable[1].Name, "W9000");
    EXPECT_EQ(data::WaypointTable[1].Control, &control);
    // The other 999 waypoints move too but have no control, so a single renumbering is reported.
    EXPECT_EQ(listHooks.calls, std::vector<std::string>{"renumber 1"});

    // A deleted waypoint keeps its name, so its free slot sorts among the named ones.
    data::EmptyObjectTables();
    Put(1, "B");
    Put(2, "A");
    Put(3, "C");
    DeleteListedWaypoint(2);
    SortWaypointsByName();
    EXPECT_EQ(data::WaypointTable[1].Name, "A");
    // The free slot named A stays first and pushes B to 2 and C to 3; the sort does not close the
    // gap.
    EXPECT_FALSE(data::IsUsedSlot(data::WaypointTable[1]));
    EXPECT_EQ(NumberOf("B"), 2);
    EXPECT_EQ(NumberOf("C"), 3);
}

TEST_F(WaypointListEngine, SelectionCommandsSeeOnlyTheSelectionAndRestoreTableAndTargetAfterAFailure)
{
    // With 1 and 2 reserved, the temporary table has to start at number 3.
    core::TheSettings().ReservedWaypointRange = {1, 2};
    Put(5, "Five");
    Put(9, "Nine");
    Put(40, "Forty");
    core::TheSettings().NavTargetWaypoint = 9;
    core::TheSettings().ActiveRouteNumber = 4;
    std::vector<std::string> seen;
    // Takes the place of a transfer that breaks off: it notes which waypoints it can see and then
    // throws.
    auto failing = [&] {
        for (int n = 1; n <= data::WaypointSlots; ++n)
            if (data::IsUsedSlot(data::WaypointTable[n]))
                seen.push_back(std::to_string(n) + data::WaypointTable[n].Name);
        throw std::runtime_error("receiver gone");
    };
    EXPECT_THROW(RunOnWaypointSelection({40, 5, 9}, failing), std::runtime_error);
    // The selected waypoints are numbered in the order given, 40, 5, 9, and not by their old
    // numbers.
    EXPECT_EQ(seen, (std::vector<std::string>{"3Forty", "4Five", "5Nine"}));
    // The exception has passed through, yet the waypoints are back at their own numbers, and so
    // are the target and the active route.
    EXPECT_EQ(NumberOf("Five"), 5);
    EXPECT_EQ(NumberOf("Nine"), 9);
    EXPECT_EQ(NumberOf("Forty"), 40);
    EXPECT_EQ(core::TheSettings().NavTargetWaypoint, 9);
    EXPECT_EQ(core::TheSettings().ActiveRouteNumber, 4);
}

TEST_F(WaypointListEngine, DeletingAListedWaypointFreesItsSlotAndControlButKeepsItsName)
{
    int releases = 0;
    testsupport::FakeControl control(data::MapObjectKind::Waypoint, 3, &releases);
    Put(3, "Keep");
    data::WaypointTable[3].State = 1;
    data::WaypointTable[3].Control = &control;
    core::TheMapSession().WaypointsSaved = true;
    DeleteListedWaypoint(3);
    // Deleting a free slot again must do nothing; a second release of the control would raise the
    // count to 2.
    DeleteListedWaypoint(3);
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(data::IsUsedSlot(data::WaypointTable[3]));
    EXPECT_EQ(data::WaypointTable[3].Name, "Keep");
    EXPECT_EQ(data::WaypointTable[3].State, 0);
    EXPECT_FALSE(core::TheMapSession().WaypointsSaved);
}

TEST_F(WaypointListEngine, RowTexts)
{
    core::TheSettings().AltitudeUnit = "Meters";
    // Altitudes are held in feet: 1000.4 / 3.28084 is 304.9, shown as 305.
    EXPECT_EQ(WaypointAltitudeText(1000.4f), "305");  // 1000 ft
    // An unknown altitude gives an empty text, not a number.
    EXPECT_EQ(WaypointAltitudeText(core::NoAltitude), "");
    core::TheSettings().AltitudeUnit = "Feet";
    EXPECT_EQ(WaypointAltitudeText(1000.6f), "1001");

    core::TheMapSession().MapImageWidth = 200;
    core::TheMapSession().MapImageHeight = 100;
    core::TheMapSession().ZoomPercent = 50;  // the map is 100 x 50 pixels at this zoom
    // The far edge still belongs to the map: 100, 50 is on it, half a pixel further is not.
    EXPECT_EQ(OnMapText(100, 50), "Yes");
    EXPECT_EQ(OnMapText(100.5, 50), "No");
    EXPECT_EQ(OnMapText(0, -0.5), "No");

    core::TheMapSession().PositionFormat = "nzg";
    EXPECT_EQ(PositionColumnCaptions("Alt", false).First, "Easting");
    core::TheMapSession().PositionFormat = "f1";
    EXPECT_EQ(PositionColumnCaptions("Alt", false).First, "Easting");
    // The flag adds the zone to the heading, but not to the column texts compared further down,
    // which carry a zone in both cases.
    EXPECT_EQ(PositionColumnCaptions("Alt", true).First, "Zn   Easting");
    // "DEG" gives degree headings even while the session's position format is a grid.
    EXPECT_EQ(PositionColumnCaptions("DEG", true).Second, "Longitude");

    // The waypoint list rounds a grid value, the event list cuts it: find a place whose
    // easting has a fraction of at least one half.
    core::TheMapSession().PositionFormat = "utm";
    const int wgs84 = core::TheMapSession().SourceDatumIndex;
    // A step is about 0.8 m of easting at latitude 45, so the fraction changes every time and a
    // suitable place turns up after a few steps. The loop has no limit and ends by the break.
    for (double lon = 9.0;; lon += 0.00001) {
        std::string zone;
        double e = 0, n = 0;
        geodesy::LatLonToGrid("utm", zone, e, 45.0, lon, n, wgs84);
        if (e - std::floor(e) < 0.5) continue;
        const auto wp = PositionColumnTexts("Alt", 45.0, lon, wgs84, false);
        const auto ev = PositionColumnTexts("Alt", 45.0, lon, wgs84, true);
        // The fraction is at least one half, so rounding gives the next whole number: 500000.79
        // reads 500001 here and 500000 in the event list.
        EXPECT_EQ(wp.First, zone + "  " + std::to_string(static_cast<long long>(std::floor(e)) + 1));
        EXPECT_EQ(ev.First, zone + "  " + std::to_string(static_cast<long long>(std::floor(e))));
        break;
    }
}

TEST_F(WaypointListEngine, BulkChangesSetTheValueAndBringTheControlsUpToDate)
{
    Put(2, "A");
    Put(6, "B");
    // Differs from the 0 set further down, so that both the refused and the real change can be
    // told from the result.
    data::WaypointTable[2].FontStyle = 1;
    core::TheMapSession().WaypointsSaved = true;
    // NoBulkChange returns false and leaves the value and the saved flag alone. It makes no hook
    // call either, as the call list below shows.
    EXPECT_FALSE(ChangeWaypoints({2, 6}, WaypointValue::FontStyle, NoBulkChange));
    EXPECT_TRUE(core::TheMapSession().WaypointsSaved);
    EXPECT_EQ(data::WaypointTable[2].FontStyle, 1);

    // 0 is a proper value and must not be mistaken for "no change".
    EXPECT_TRUE(ChangeWaypoints({2, 6}, WaypointValue::FontStyle, 0));
    EXPECT_EQ(data::WaypointTable[2].FontStyle, 0);
    EXPECT_FALSE(core::TheMapSession().WaypointsSaved);
    EXPECT_EQ(listHooks.calls, (std::vector<std::string>{"position 2", "position 6"}));

    // The record grows from call to call, so it is emptied before the next comparison.
    listHooks.calls.clear();
    ChangeWaypoints({6}, WaypointValue::ProximityDistance, 0);
    EXPECT_TRUE(listHooks.calls.empty());  // the control is not touched
    ChangeWaypoints({6}, WaypointValue::DisplayFormat, 8);
    EXPECT_EQ(data::WaypointTable[6].DisplayFormat, 8);
    // The display format can change what the caption shows, so the caption is refreshed after the
    // control has been positioned.
    EXPECT_EQ(listHooks.calls, (std::vector<std::string>{"position 6", "caption 6"}));

    // Symbol positions become symbol numbers of the set.
    core::TheSettings().SymbolSetName = "lei15";
    ChangeWaypoints({2}, WaypointValue::Symbol, 4);
    EXPECT_EQ(data::WaypointTable[2].Symbol, 4);

    data::EventTable[3].Lat = 1;
    listHooks.calls.clear();
    core::TheMapSession().EventsSaved = true;
    ChangeEvents({3}, EventValue::SymbolSize, 25);
    EXPECT_EQ(data::EventTable[3].SymbolSize, 25);
    // The control is placed before its symbol is redrawn; the order is part of the check.
    EXPECT_EQ(listHooks.calls, (std::vector<std::string>{"place 3", "evsymbol 3"}));
    // Events have a saved flag of their own, apart from that of the waypoints.
    EXPECT_FALSE(core::TheMapSession().EventsSaved);
    ChangeEvents({3}, EventValue::BackColor, 0x123456);
    EXPECT_EQ(data::EventTable[3].BackColor, 0x123456);
}

}  // namespace
}  // namespace windows
