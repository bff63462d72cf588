// The reset between tests reaches the owners of every layer, each registered beside its
// own state, and leaves the stores empty and saved.
#include "app/program_state.h"

#include "core/globals.h"
#include "data/object_tables.h"
#include "data/track_store.h"
#include "elevation/map_3d_export.h"
#include "gps/nmea_input.h"
#include "mapmaking/calibration_mode.h"
#include "mapview/night_vision.h"
#include "navigation/navigation.h"
#include "windows/track_control.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(ProgramState, ResetPutsBackTheStateOfEveryLayerAndEmptiesTheStores)
{
    // Starts from a known state, whatever ran before in the same process.
    ResetAllState();
    // From here each layer gets a value other than its default, so a layer that the reset misses
    // fails its own check below.
    core::TheSettings().GpsTrackCount = 5;
    data::WaypointTable[1].Name = "KEPT";
    data::TTrackPointRec* point = data::AddTrackPoint(1, 1, 45000, -777, -29.5, 45.3);
    ASSERT_NE(point, nullptr);
    // Set by hand, as adding the point does not count it.
    data::TrackTable[1].PointCount = 1;
    // The track is left unsaved on purpose: the reset must drop it all the same and set the flag
    // back.
    data::TrackTable[1].TrackSaved = false;
    gps::FixStateOf().FixSatellites = 7;
    mapview::NightVisionOn = true;
    navigation::NavigationStateOf().OriginLat = 45.3;
    mapmaking::CalibrationMode().CalPanelActive = true;
    windows::TrackControl().BoxTool = 2;
    elevation::Section3D().SectionSelectMode = true;

    ResetAllState();
    // The default here is 1 and not 0, so filling the settings with zeros would not do.
    EXPECT_EQ(core::TheSettings().GpsTrackCount, 1);
    EXPECT_EQ(data::WaypointTable[1].Name, "");
    EXPECT_EQ(data::TrackTable[1].Head, nullptr);
    EXPECT_TRUE(data::TrackTable[1].TrackSaved);
    EXPECT_EQ(gps::FixStateOf().FixSatellites, 0);
    EXPECT_FALSE(mapview::NightVisionOn);
    EXPECT_EQ(navigation::NavigationStateOf().OriginLat, 0);
    EXPECT_FALSE(mapmaking::CalibrationMode().CalPanelActive);
    EXPECT_EQ(windows::TrackControl().BoxTool, 0);
    EXPECT_FALSE(elevation::Section3D().SectionSelectMode);
}

}  // namespace
}  // namespace app
