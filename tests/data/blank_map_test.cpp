// The blank maps: the start-up world map, its image, and the fit to the loaded objects,
// with expected values worked out from the box, scale and grid step rules by hand.
#include "app/program_state.h"
#include "data/blank_map.h"

#include <gtest/gtest.h>

#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "images/map_image_loader.h"
#include "data/map_pixel.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "data/point_sets.h"
#include "data/track_store.h"
#include "data/map_calibration.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/map_open_recorder.h"

namespace mapmaking {
namespace {

// Puts the program back to a state with no waypoints, events, tracks or point sets. The fit test
// calls it once per case, because the stores are global and a waypoint left by one case would
// widen the box of the next.
void FreshState()
{
    app::ResetAllState();
    core::FileDialogs();
    data::ClearWaypoints(true);
    data::ClearEvents();
    data::ClearAllTracks(false);
    data::ClearAllPointSets(false);
}

TEST(BlankMap, NewBlankMapWithoutObjectsIsTheWorld)
{
    FreshState();
    testing_support::MapOpenRecorder window;
    platform::ScriptedDialogs dialogs;
    data::CreateBlankMap(false);
    // The world covers 360 degrees over 2500 columns and 180 degrees over 1250 rows, so both axes
    // have the same 0.144 degree per pixel.
    EXPECT_TRUE(core::TheMapSession().BlankMapShown);
    EXPECT_EQ(core::TheMapSession().MapImageWidth, 2500);
    EXPECT_EQ(core::TheMapSession().MapImageHeight, 1250);
    // Calibration fields hold text, so the pixel numbers are compared as strings. Point 2 is the
    // lower right corner, where the sign of latitude -90 is carried by the letter S.
    EXPECT_EQ(data::Calibration().CalPoints[2].x, "2500");
    EXPECT_EQ(data::Calibration().CalPoints[2].y, "1250");
    EXPECT_EQ(data::Calibration().CalPoints[2].latns, "S");
    EXPECT_NEAR(data::MapPixelToLat(0, 0), 90, 1e-9);
    EXPECT_NEAR(data::MapPixelToLon(0, 0), -180, 1e-9);
    EXPECT_NEAR(data::MapPixelToLat(2500, 1250), -90, 1e-9);
    EXPECT_EQ(core::TheMapSession().LatLonGridSettings.LineIntervalText, "10 Deg");
    EXPECT_EQ(core::TheMapSession().LatLonGridSettings.LabelIntervalText, "30 Deg");
    EXPECT_TRUE(images::LoadedImageState().loaded);
    EXPECT_TRUE(dialogs.asked.empty());
}

TEST(BlankMap, FitToTheLoadedObjects)
{
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> waypoints;
        double top, left, perPixel;
        const char* grid;
    };
    // One waypoint gives a box 0.1 degree on each side, and the scale is the larger of 0.1/1125
    // and 0.1/2250. The box may fill 1125 of 1250 rows and 2250 of 2500 columns, which leaves the
    // 62.5 rows and 125 columns of margin used below.
    const double small = 0.1 / 1125;
    const Case cases[] = {
        // Box widened to 9.95..10.05 and 19.95..20.05; step 0.1/14 degree -> "30 Sec".
        {"one waypoint", {{10, 20}}, 10.05 + 62.5 * small, 19.95 - 125 * small, small, "30 Sec"},
        // Spans 40 and 90; scale max(40/1125, 90/2250) = 0.04; step 90/14 -> "10 Deg".
        {"two far apart", {{0, 10}, {40, 100}}, 40 + 62.5 * 0.04, 10 - 125 * 0.04, 0.04, "10 Deg"},
        // A waypoint at exactly 0,0 is no object.
        {"zero position ignored", {{10, 20}, {0, 0}}, 10.05 + 62.5 * small, 19.95 - 125 * small, small, "30 Sec"},
    };
    for (const Case& c : cases) {
        FreshState();
        testing_support::MapOpenRecorder window;
        platform::ScriptedDialogs dialogs;
        data::CreateBlankMap(false);
        for (std::size_t i = 0; i < c.waypoints.size(); ++i) {
            // Waypoints are stored from index 1, so list entry 0 goes to table entry 1.
            data::WaypointTable[i + 1].Lat = c.waypoints[i].first;
            data::WaypointTable[i + 1].Lon = c.waypoints[i].second;
        }
        data::ScaleBlankMapToData();
        // The fitted image is 1395 rows high in every case, whatever the shape of the box, and
        // calibration point 2 has to move down with it.
        EXPECT_EQ(core::TheMapSession().MapImageHeight, 1395) << c.name;
        EXPECT_EQ(data::Calibration().CalPoints[2].y, "1395") << c.name;
        EXPECT_NEAR(data::MapPixelToLat(0, 0), c.top, 1e-7) << c.name;
        EXPECT_NEAR(data::MapPixelToLon(0, 0), c.left, 1e-7) << c.name;
        // 1250 rows of latitude are spread over 1395 pixel rows.
        EXPECT_NEAR(data::MapPixelToLat(0, 1395), c.top - 1250 * c.perPixel, 1e-7) << c.name;
        // Columns keep the full scale: for the two far apart waypoints the left edge is 10 - 5 = 5
        // degrees and the right edge 5 + 2500 x 0.04 = 105.
        EXPECT_NEAR(data::MapPixelToLon(2500, 0), c.left + 2500 * c.perPixel, 1e-7) << c.name;
        EXPECT_EQ(core::TheMapSession().LatLonGridSettings.LineIntervalText, c.grid) << c.name;
        EXPECT_EQ(core::TheMapSession().LatLonGridSettings.LabelIntervalText, c.grid) << c.name;
    }
}

}  // namespace
}  // namespace mapmaking
