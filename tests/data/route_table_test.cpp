// Route table routines and the blank map refit, against values worked out by hand.
#include "data/blank_map_refit.h"
#include "data/route_table.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/map_pixel.h"
#include "data/map_open_hooks.h"
#include "data/object_tables.h"
#include "data/track_store.h"
#include "data/map_calibration.h"
#include "tests/support/idle_hosts.h"
#include "tests/support/object_store_fixture.h"

namespace {

using data::RouteTable;
using data::WaypointTable;
using testsupport::ObjectStoreTest;

// Works on the global object tables from two sides: route points are cleared, copied from
// waypoints and linked to them, and the blank map is fitted to the positions the tables hold.
// Tests write into the tables, call a routine and read back tables, session and settings. For the
// map, ComputeBlankMapFit gives the bare scale and corner, while RefitBlankMapToData also writes
// the calibration that the pixel conversions then use. The map tests need the session's blank map
// flag and a map view hook in place first.
class RouteLinkingTest : public ObjectStoreTest {};

TEST_F(RouteLinkingTest, ClearRoutesNamesColoursAndPoints)
{
    // A fixed clock makes the date given to cleared points exact.
    clock.now = 41000.25;
    RouteTable[7].Name = "Mine";
    RouteTable[7].Wprr[3].WaypointNumber = 9;
    data::RouteShown[8] = 0;
    core::TheMapSession().RouteFileName = "r.rte";
    core::TheSettings().NavigationMode = 2;
    core::TheMapSession().RoutesSaved = false;
    data::ClearRoutes();
    EXPECT_EQ(RouteTable[7].Name, "R7");
    EXPECT_EQ(RouteTable[100].Name, "R100");
    // Routes 7 and 8 get 255 and 16711680, the same defaults an empty route file shows for routes
    // 0 and 1.
    EXPECT_EQ(data::RouteColor[7], 0x0000FF);
    EXPECT_EQ(data::RouteColor[8], 0xFF0000);
    EXPECT_EQ(data::RouteColor[6], 0x800080);
    EXPECT_EQ(data::RouteShown[8], 1);
    EXPECT_EQ(RouteTable[7].Wprr[3].WaypointNumber, 0);
    // The last slot of a route shows that clearing runs to the end of the points.
    EXPECT_EQ(RouteTable[55].Wprr[255].BackColor, 65535);
    EXPECT_DOUBLE_EQ(RouteTable[55].Wprr[255].Date, 41000.25);
    EXPECT_EQ(core::TheMapSession().RouteFileName, "");
    // Clearing the routes also resets the navigation mode, here from 2 to -1.
    EXPECT_EQ(core::TheSettings().NavigationMode, -1);
    ASSERT_FALSE(dialogs.asked.empty());  // offered to save the unsaved routes first
    EXPECT_EQ(dialogs.asked.front().text,
              "The Routes Loaded have changes which have not been Saved\r\n\r\nSave the Route File?");
}

TEST_F(RouteLinkingTest, FindByNameRules)
{
    // Trailing blanks are ignored in the comparison, but leading blanks and letter case count.
    WaypointTable[4].Name = "Camp  ";
    WaypointTable[4].Lat = 1;
    WaypointTable[600].Name = "Far";
    WaypointTable[600].Lat = 1;
    WaypointTable[2].Name = "Camp";  // a free slot that kept its name: no waypoint
    WaypointTable[3].Name = "Gone";
    EXPECT_EQ(data::FindWaypointByName("Camp"), 4);
    EXPECT_EQ(data::FindWaypointByName(" Camp"), 0);
    EXPECT_EQ(data::FindWaypointByName("camp"), 0);
    EXPECT_EQ(data::FindWaypointByName("   "), 0);
    EXPECT_EQ(data::FindWaypointByName("Far"), 0);  // beyond the capacity of 250
    EXPECT_EQ(data::FindWaypointSlotByName("Far"), 600);
    // The two searches report failure differently: 0 from FindWaypointByName, -1 from
    // FindWaypointSlotByName. A caller must test for the right one.
    EXPECT_EQ(data::FindWaypointSlotByName(""), -1);
    EXPECT_EQ(data::FindWaypointByName("Gone"), 0);
    EXPECT_EQ(data::FindWaypointSlotByName("Gone"), -1);
}

TEST_F(RouteLinkingTest, SetRoutePointRangesAndCopiedFields)
{
    data::WayPoints& w = WaypointTable[5];
    w.Name = "Five";
    w.Lat = 1.5;
    w.Lon = 2.5;
    w.Symbol = 8;
    w.State = 1;
    w.BackColor = 77;
    w.Altitude = 100.0f;
    // The arguments are waypoint, route and point, in that order.
    data::SetRoutePoint(5, 3, 2);
    const data::RouteWpRecord& p = RouteTable[3].Wprr[2];
    EXPECT_EQ(p.WaypointNumber, 5);
    EXPECT_EQ(p.Name, "Five");
    EXPECT_EQ(p.Symbol, 8);
    EXPECT_EQ(p.State, 1);
    EXPECT_EQ(p.BackColor, 77);
    EXPECT_DOUBLE_EQ(p.Lat, 1.5);
    EXPECT_FLOAT_EQ(p.Altitude, -777.0f);  // not carried

    WaypointTable[1000].Name = "Last";
    // Three calls with one argument out of range each: waypoint 1000, route 100 and point 256.
    // Route 100 does exist in the table but is refused all the same.
    data::SetRoutePoint(1000, 0, 1);
    data::SetRoutePoint(5, 100, 1);
    data::SetRoutePoint(5, 0, 256);
    EXPECT_EQ(RouteTable[0].Wprr[1].WaypointNumber, 0);
    EXPECT_EQ(RouteTable[100].Wprr[1].WaypointNumber, 0);
}

TEST_F(RouteLinkingTest, LinkByNameVisitsTheReceiversRoutes)
{
    WaypointTable[3].Name = "Hut";
    WaypointTable[3].Lat = 4.0;
    WaypointTable[6].Name = "Six";
    // The number of routes is 20 for both makes; what the make changes is whether they are counted
    // from 0 or from 1.
    core::TheSettings().NumRoutes = 20;
    core::TheSettings().NumRouteWaypoints = 50;
    // Both ends of the two ranges: 0 and 19 belong to the first, 20 to the second.
    for (int r : {0, 19, 20}) {
        RouteTable[static_cast<std::size_t>(r)].Wprr[1].Name = "Hut";
        RouteTable[static_cast<std::size_t>(r)].Wprr[2].Name = "Nowhere";
        RouteTable[static_cast<std::size_t>(r)].Wprr[2].WaypointNumber = 44;
        RouteTable[static_cast<std::size_t>(r)].Wprr[3].WaypointNumber = 6;  // blank name: by number
    }
    core::TheSettings().GpsMake = "garmin";
    data::LinkRoutePointsByName();
    // A name that matches sets the number and copies the position, as the latitude 4.0 in route 19
    // shows.
    EXPECT_EQ(RouteTable[0].Wprr[1].WaypointNumber, 3);
    EXPECT_DOUBLE_EQ(RouteTable[19].Wprr[1].Lat, 4.0);
    EXPECT_EQ(RouteTable[20].Wprr[1].WaypointNumber, 0);  // routes 0..19 only
    EXPECT_EQ(RouteTable[0].Wprr[2].WaypointNumber, 44);  // no match: kept
    EXPECT_EQ(RouteTable[0].Wprr[3].Name, "Six");

    // Route 20 still has its unlinked name from above, so the second run has something to find.
    core::TheSettings().GpsMake = "lowrance";
    data::LinkRoutePointsByName();
    EXPECT_EQ(RouteTable[20].Wprr[1].WaypointNumber, 3);  // routes 1..20
}

// Puts the session into the state a refit requires: blank map shown, no image file, zoom 100. The
// hook points at a member of this fixture, so TearDown must remove it before the object is gone.
class BlankMapRefitTest : public ObjectStoreTest {
protected:
    // The map window's scroll box: the start-up world map does not scroll.
    struct Window : testing_support::IdleMapView {
        bool noScroll = false;
        bool MapNoScroll() override { return noScroll; }
    } window;

    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        data::InstallMapViewHooks(&window);
        core::TheMapSession().BlankMapShown = true;
        core::TheMapSession().MapImageFileName.clear();
        core::TheMapSession().ZoomPercent = 100.0;
    }
    void TearDown() override
    {
        data::InstallMapViewHooks(nullptr);
        ObjectStoreTest::TearDown();
    }
};

TEST_F(BlankMapRefitTest, OneWaypointGivesAHalfDegreeBox)
{
    WaypointTable[1].Lat = 45.0;
    WaypointTable[1].Lon = 7.0;
    data::RefitBlankMapToData();
    data::BlankMapFit f;
    ASSERT_TRUE(data::ComputeBlankMapFit(f));
    // A single point has no extent, so the box becomes 45 plus and minus 0.25. It fills 1255.5 of
    // the 1395 rows, 90 percent, which leaves 69.75 rows above and below. The value is negative
    // because rows count downwards.
    EXPECT_DOUBLE_EQ(f.LatitudePerPixel, -0.5 / 1255.5);
    // Latitude decides the scale here: 1.116 * 0.5 / 1255.5 = 1 / 2250. The longitude box alone
    // would need just 0.5 / 2250.
    EXPECT_NEAR(f.LongitudePerPixel, 1.0 / 2250, 1e-15);
    EXPECT_NEAR(f.MapTopLatitude, 45.25 + 69.75 * 0.5 / 1255.5, 1e-12);
    // The left edge lies 125 columns, 5 percent of 2500, outside the box that starts at 6.75.
    EXPECT_NEAR(f.MapLeftLongitude, 6.75 - 125.0 / 2250, 1e-12);
    EXPECT_EQ(core::TheMapSession().LatLonGridSettings.LineIntervalText, core::GridIntervalNames[9]);  // 5 minutes
    EXPECT_DOUBLE_EQ(core::TheMapSession().LatLonGridSettings.LabelInterval, 5.0 / 60);

    // The map itself now follows the fit: a new 2500 x 1395 image calibrated from the
    // corner points (0, 0) and (2500, 1395).
    EXPECT_EQ(core::TheMapSession().MapImageWidth, 2500);
    EXPECT_EQ(core::TheMapSession().MapImageHeight, 1395);
    const data::TCalPoint& p1 = data::Calibration().CalPoints[1];
    EXPECT_EQ(p1.x, "0");
    EXPECT_EQ(p1.latdeg, "45");
    EXPECT_EQ(p1.latns, "N");
    const data::TCalPoint& p2 = data::Calibration().CalPoints[2];
    EXPECT_EQ(p2.x, "2500");
    EXPECT_EQ(p2.y, "1395");
    // The right edge is 6.75 - 125 / 2250 + 2500 / 2250, about 7.806, so the degree field holds 7.
    EXPECT_EQ(p2.longdeg, "7");
    EXPECT_NEAR(data::MapPixelToLat(0, 0), 45.25 + 69.75 * 0.5 / 1255.5, 1e-7);
    EXPECT_NEAR(data::MapPixelToLon(0, 0), 6.75 - 125.0 / 2250, 1e-7);
    EXPECT_NEAR(data::MapPixelToLat(0, 1395), 45.25 + 69.75 * 0.5 / 1255.5 - 1395 * 0.5 / 1255.5, 1e-7);
    EXPECT_NEAR(data::MapPixelToLon(2500, 0), 6.75 - 125.0 / 2250 + 2500.0 / 2250, 1e-7);
    // The waypoint's pixel, where its control follows it: x 125 + 562.5, y 69.75 + 627.75.
    int x = 0, y = 0;
    data::LatLonToImagePixel(x, y, 45.0, 7.0);
    // Image pixels are whole numbers, so a result on either side of 687.5 is accepted.
    EXPECT_NEAR(x, 687.5, 1);
    EXPECT_NEAR(y, 697.5, 1);
}

TEST_F(BlankMapRefitTest, WideDataKeepsTheAspectAndTracksCount)
{
    data::EventTable[1].Lat = 10.0;
    data::EventTable[1].Lon = -20.0;
    data::TTrackPointRec a, b;
    a.Lat = 11.0;
    a.Lon = 20.0;
    a.Next = &b;
    b.Lat = 0.0;  // 0,0 is skipped
    b.Lon = 0.0;
    data::TrackTable[3].Head = &a;
    data::BlankMapFit f;
    ASSERT_TRUE(data::ComputeBlankMapFit(f));
    // The chain lives on this test's stack, so the table must let go of it before the function
    // ends.
    data::TrackTable[3].Head = nullptr;
    // Now longitude decides: 40 degrees over 2250 columns is far coarser than 1 degree over 1255.5
    // rows, and the latitude scale follows through the factor 1.116.
    EXPECT_DOUBLE_EQ(f.LongitudePerPixel, 40.0 / 2250);
    EXPECT_DOUBLE_EQ(f.LatitudePerPixel, -(40.0 / 2250) / 1.116);
    EXPECT_DOUBLE_EQ(f.MapTopLatitude, 11.0 - f.LatitudePerPixel * 69.75);
}

TEST_F(BlankMapRefitTest, TheStartupWorldMapIsFittedByTheBlankMapsOwnFit)
{
    // Not scrolling and without image: the 1125-row fit (0.1 degree box, 62.5 rows above).
    window.noScroll = true;
    WaypointTable[1].Lat = 10.0;
    WaypointTable[1].Lon = 20.0;
    data::RefitBlankMapToData();
    // The 0.1 degree box fills 1125 rows, and the same step serves both directions, without the
    // 1.116 of the other fit.
    const double perPixel = 0.1 / 1125;
    EXPECT_NEAR(data::MapPixelToLat(0, 0), 10.05 + 62.5 * perPixel, 1e-7);
    EXPECT_NEAR(data::MapPixelToLon(0, 0), 19.95 - 125 * perPixel, 1e-7);
    EXPECT_EQ(core::TheMapSession().LatLonGridSettings.LineIntervalText, "30 Sec");
}

TEST_F(BlankMapRefitTest, NothingToFitOrNoBlankMap)
{
    // No real calibration holds this text, so it survives only if neither call writes the points.
    data::Calibration().CalPoints[1].x = "untouched";
    data::RefitBlankMapToData();  // no positions
    // Now there is a position to fit, so the cleared flag alone must stop the second call.
    WaypointTable[2].Lat = 1.0;
    core::TheMapSession().BlankMapShown = false;
    data::RefitBlankMapToData();
    EXPECT_EQ(data::Calibration().CalPoints[1].x, "untouched");
}

}  // namespace
