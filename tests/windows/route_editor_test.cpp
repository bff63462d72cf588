// The route editor's work on the route table: the detail rows with legs and bearings
// (distances and azimuths from PROJ's geod -I on the sphere of radius 6366707.0195 m, one
// minute of arc to the nautical mile), the route numbering of the list, and the edits.
#include "windows/route_editor.h"

#include "app/program_state.h"
#include "core/globals.h"
#include "data/object_tables.h"
#include "data/route_table.h"

#include <gtest/gtest.h>

namespace windows {
namespace {

// Fills the global route table directly, runs the route editor's functions on it and checks the
// rows they return or the points they leave, with no window involved. The program state is reset
// before and after each test, and the set-up fixes distances on the sphere, the unit and the
// capacities, which some tests then change. Points count from 1 and one with number 0 and no name
// is empty; reading one point more than was filled shows that an edit left no stray entry behind.
class RouteEditorTest : public testing::Test {
protected:
    void SetUp() override
    {
        app::ResetAllState();
        data::ClearRouteTable(0);
        core::TheMapSession().SphericalDistances = true;
        core::TheSettings().DistanceUnit = "Kilometers";
        core::TheSettings().NumRouteWaypoints = 50;
        core::TheSettings().NumRoutes = 20;
    }
    void TearDown() override { app::ResetAllState(); }
    static void Point(int route, int p, int waypoint, const char* name, double lat, double lon)
    {
        data::RouteWpRecord& r = data::RouteTable[route].Wprr[p];
        r.WaypointNumber = waypoint, r.Name = name, r.Lat = lat, r.Lon = lon;
    }
    static std::vector<int> Numbers(int route, int count)
    {
        std::vector<int> n;
        for (int p = 1; p <= count; ++p) n.push_back(data::RouteTable[route].Wprr[p].WaypointNumber);
        return n;
    }
};

TEST_F(RouteEditorTest, DetailRowsCarryLegsAccumulatedDistanceAndBearings)
{
    // geod -I +R=6366707.0195: 50N 10E -> 49.5N 10.6E 141.982519 deg 70303.551 m;
    // 49.5N 10.6E -> 49.2N 10.1E -132.456462 deg 49206.313 m.
    Point(3, 1, 7, "ALPHA", 50, 10);
    Point(3, 2, 0, "", 0, 0);             // an empty point in between is skipped
    Point(3, 3, 0, "BRAVO", 49.5, 10.6);  // no waypoint number but a name: listed
    Point(3, 4, 9, "CHARLIE", 49.2, 10.1);
    const auto rows = RouteDetailRows(3, 2.0);  // the map's variation: 2 degrees east
    ASSERT_EQ(rows.size(), 3u);
    // The first listed point has no leg before it, so its row carries the column headings: the
    // unit and "Bearing".
    EXPECT_EQ(rows[0].Point, 1);
    EXPECT_EQ(rows[0].LegDistance, "Km");
    EXPECT_EQ(rows[0].MagneticBearing, "Bearing");
    EXPECT_EQ(rows[1].Point, 3);
    EXPECT_EQ(rows[1].WaypointNumber, 0);
    // The leg runs from point 1 straight to point 3, past the empty one: 70303.551 m is 70.304 km.
    EXPECT_EQ(rows[1].LegDistance, "70.304");
    EXPECT_EQ(rows[1].TrueBearing, "142.0");
    // An easterly variation is subtracted from the true bearing: 142.0 - 2 = 140.0.
    EXPECT_EQ(rows[1].MagneticBearing, "140.0");
    EXPECT_EQ(rows[2].LegDistance, "49.206");
    // 70303.551 + 49206.313 = 119509.864 m.
    EXPECT_EQ(rows[2].AccDistance, "119.510");
    // A negative azimuth is brought into 0 to 360: -132.456 + 360 = 227.544.
    EXPECT_EQ(rows[2].TrueBearing, "227.5");
    EXPECT_EQ(rows[2].MagneticBearing, "225.5");

    // In nautical miles: 70303.551 m / 1852.
    core::TheSettings().DistanceUnit = "Nautical Miles";
    // The unit is read when the rows are built, so they must be built again after it changes.
    const auto nm = RouteDetailRows(3, 2.0);
    EXPECT_EQ(nm[0].AccDistance, "nm");
    EXPECT_EQ(nm[1].LegDistance, "37.961");
}

TEST_F(RouteEditorTest, AnEmptyFirstPointLeavesNoHeadingsAndNoFirstLeg)
{
    Point(1, 2, 4, "DELTA", 50, 10);
    Point(1, 3, 5, "ECHO", 49.5, 10.6);
    const auto rows = RouteDetailRows(1, 0);
    ASSERT_EQ(rows.size(), 2u);
    // The headings belong to point 1 and not to the first row, so with point 1 empty the first row
    // stays blank. The leg to the next point is still measured.
    EXPECT_EQ(rows[0].LegDistance, "");
    EXPECT_EQ(rows[0].TrueBearing, "");
    EXPECT_EQ(rows[1].LegDistance, "70.304");
    for (auto [unit, abbreviation] :
         {std::pair{"Kilometers", "Km"}, {"Miles", "Miles"}, {"Nautical Miles", "nm"}, {"Meters", ""}})
        EXPECT_EQ(RouteDistanceAbbreviation(unit), abbreviation);
}

TEST_F(RouteEditorTest, GarminAndMlrNumberTheListedRoutesFromZero)
{
    for (auto [make, first] : {std::pair{"garmin", 0}, {"mlr", 0}, {"lowrance", 1}, {"magellan", 1}}) {
        core::TheSettings().GpsMake = make;
        EXPECT_EQ(FirstListedRoute(), first) << make;
        // Rows count from 0: row 4 is route 4 for garmin but route 5 for lowrance.
        EXPECT_EQ(RouteOfRow(4), first + 4);
        EXPECT_EQ(ListedRouteCount(), 20);
    }
    core::TheSettings().NumRoutes = 100;
    core::TheSettings().GpsMake = "lowrance";
    EXPECT_EQ(ListedRouteCount(), 100);  // routes 1..100
    core::TheSettings().GpsMake = "garmin";
    EXPECT_EQ(ListedRouteCount(), 100);  // routes 0..99
}

TEST_F(RouteEditorTest, PointsMoveAndDeleteWithoutGaps)
{
    for (int p = 1; p <= 4; ++p) Point(2, p, 10 + p, "", 0, 0);
    // The first point has none above it to change places with, so the move is refused.
    EXPECT_FALSE(MoveRoutePointUp(2, 1));
    EXPECT_TRUE(MoveRoutePointUp(2, 3));
    EXPECT_EQ(Numbers(2, 5), (std::vector<int>{11, 13, 12, 14, 0}));
    EXPECT_FALSE(MoveRoutePointDown(2, 4));  // point 5 is empty
    EXPECT_TRUE(MoveRoutePointDown(2, 1));
    EXPECT_EQ(Numbers(2, 5), (std::vector<int>{13, 11, 12, 14, 0}));
    DeleteRoutePoint(2, 2);
    // The later points each move up one place and the last place is emptied.
    EXPECT_EQ(Numbers(2, 5), (std::vector<int>{13, 12, 14, 0, 0}));

    // Delete on the last point of a full route leaves that point empty.
    core::TheSettings().NumRouteWaypoints = 3;
    Point(2, 3, 99, "LAST", 1, 1);
    // 0 means that no point is free: all three places of the shortened route are filled.
    EXPECT_EQ(data::FirstFreeRoutePoint(2), 0);
    DeleteRoutePoint(2, 3);
    EXPECT_EQ(Numbers(2, 3), (std::vector<int>{13, 12, 0}));
    EXPECT_EQ(data::RouteTable[2].Wprr[3].Name, "");
    EXPECT_EQ(data::FirstFreeRoutePoint(2), 3);
}

TEST_F(RouteEditorTest, MovedRoutesKeepTheirSlotsColour)
{
    data::RouteTable[5].Name = "FIVE";
    data::RouteTable[6].Name = "SIX";
    Point(5, 1, 3, "W3", 1, 1);
    // The colours are read before the swap, because they must stay with the slot while name and
    // points move.
    const int colour5 = data::RouteColor[5], colour6 = data::RouteColor[6];
    SwapRoutes(5, 6);
    EXPECT_EQ(data::RouteTable[5].Name, "SIX");
    EXPECT_EQ(data::RouteTable[6].Name, "FIVE");
    EXPECT_EQ(data::RouteTable[6].Wprr[1].WaypointNumber, 3);
    EXPECT_EQ(data::RouteColor[5], colour5);
    EXPECT_EQ(data::RouteColor[6], colour6);

    data::RouteTable[6].RoutePointCount = 4;
    ClearRoute(6, 40000.5);
    EXPECT_EQ(data::RouteTable[6].RoutePointCount, 0);
    EXPECT_EQ(data::RouteTable[6].Wprr[1].WaypointNumber, 0);
    // Clearing stamps the given date even on point 255, far beyond the 50 points set as the
    // capacity.
    EXPECT_EQ(data::RouteTable[6].Wprr[255].Date, 40000.5);
    EXPECT_EQ(data::RouteTable[6].Wprr[1].BackColor, 65535);
}

TEST_F(RouteEditorTest, RoutePropertiesWriteBackNumbersUpToTheCapacity)
{
    Point(4, 1, 8, "OLD", 5, 5);
    Point(4, 2, 9, "GONE", 5, 5);
    core::TheSettings().NumRouteWaypoints = 3;
    // Four numbers for a capacity of three: the repeated 12 is kept and the 40 is dropped.
    WriteRouteWaypoints(4, "NEW", "Along the river", {12, 3, 12, 40});
    EXPECT_EQ(data::RouteTable[4].Name, "NEW");
    EXPECT_EQ(data::RouteTable[4].Description, "Along the river");
    EXPECT_EQ(Numbers(4, 4), (std::vector<int>{12, 3, 12, 0}));
    EXPECT_EQ(data::RouteTable[4].Wprr[1].Name, "");  // filled by linking afterwards

    // The number is padded to four digits, and reading an entry back gives the number without its
    // zeros; an empty entry gives 0, the number of an empty point.
    EXPECT_EQ(WaypointListEntry(12, "MILL"), "0012 - MILL");
    EXPECT_EQ(WaypointNumberOfEntry("0012 - MILL"), 12);
    EXPECT_EQ(WaypointNumberOfEntry("1000 - TOP"), 1000);
    EXPECT_EQ(WaypointNumberOfEntry(""), 0);
}

}  // namespace
}  // namespace windows
