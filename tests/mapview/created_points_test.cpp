// Points made by the create tools: the first point of a new track or point set names it
// with the date and time when it has no name, and the tool windows hear of every new point.
#include "mapview/map_click_actions.h"

#include "core/globals.h"
#include "data/point_sets.h"
#include "data/track_store.h"
#include "tests/support/lat_lon_map.h"
#include "tests/support/object_store_fixture.h"
#include "mapview/distance_tool.h"

#include <gtest/gtest.h>

namespace mapview {
namespace {

class CreatedPointsTest : public testsupport::ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        ASSERT_TRUE(testsupport::CalibrateLatLonMap());
        clock.now = 45000.5;  // 15 March 2023 12:00 local
        data::InitTrackLists();
        data::InitPointSetLists();
        // The main window's side, which these tests do not build: no calibration point
        // armed, no map click notification, the show-track and show-point items unchecked,
        // the distance display hidden with its line loose, and nothing to repaint.
        ClickHooks().CalibrationPointArmed = [](int) { return false; };
        ClickHooks().MapClickNotify = [] { return false; };
        ClickHooks().TracksShown = [] { return false; };
        ClickHooks().PointsShown = [] { return false; };
        ClickHooks().RepaintOverlays = [] {};
        DistanceHooks().DistanceDisplayVisible = [] { return false; };
        DistanceHooks().CursorLineAttached = [] { return false; };
        DistanceHooks().RepaintMap = [] {};
    }
    void TearDown() override
    {
        ClickHooks() = {};
        DistanceHooks() = {};
        data::ClearAllTracks(false);
        data::ClearAllPointSets(false);
        ObjectStoreTest::TearDown();
    }
    static void Click(int tool, int x, int y)
    {
        core::TheMapSession().MapToolMode = tool;
        MapClick click;
        click.imageX = click.paneX = x;
        click.imageY = click.paneY = y;
        RunMapClick(click);
    }
};

TEST_F(CreatedPointsTest, TheFirstPointNamesAnUnnamedTrackOrSet)
{
    int trackPoints = 0, points = 0;
    ClickHooks().TrackPointCreated = [&](data::TTrackPointRec*) { ++trackPoints; };
    ClickHooks().PointCreated = [&](data::PointRecord*) { ++points; };
    Click(kToolTrackPoint, 100, 100);
    EXPECT_EQ(data::TrackTable[1].TrackName, "15-Mar-23 12:00:00");
    clock.now += 1.0 / 24;
    Click(kToolTrackPoint, 200, 100);
    EXPECT_EQ(data::TrackTable[1].TrackName, "15-Mar-23 12:00:00");  // named once
    EXPECT_EQ(trackPoints, 2);

    data::PointSetTable[1].SetName = "WELLS";
    Click(kToolPoint, 100, 200);
    EXPECT_EQ(data::PointSetTable[1].SetName, "WELLS");  // a name stays
    EXPECT_EQ(points, 1);
    data::ClearPointSet(1, false);
    data::PointSetTable[1].SetName.clear();
    Click(kToolPoint, 100, 200);
    EXPECT_EQ(data::PointSetTable[1].SetName, "15-Mar-23 13:00:00");
}

}  // namespace
}  // namespace mapview
