// The regional map's own map: its conversion against PROJ's cs2cs, and the regional rule
// that only calibration point 1 at pixel (0, 0) fixes the UTM meridian.
#include "navigation/regional_map.h"

#include <gtest/gtest.h>

#include "app/program_state.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/own_map_cases.h"

namespace {

using navigation::RegionalMapState;

// Each test gets its own map and dialog recorder, and SetUp resets the shared program state first,
// so no calibration or message carries over between tests.
class RegionalMapTest : public ::testing::Test {
protected:
    void SetUp() override { app::ResetAllState(); }

    // Parses the map text, then derives the calibration from it. A failed ASSERT returns from this
    // helper only, so the calling test goes on with an uncalibrated map.
    void Calibrate(const std::string& text)
    {
        map = RegionalMapState{};
        ASSERT_TRUE(data::ReadOwnMapText(text, {}, map.Map));
        navigation::CalculateRegionalCalibration(map);
    }

    RegionalMapState map;
    platform::ScriptedDialogs dialogs;
};

TEST_F(RegionalMapTest, PixelsAgreeWithProj)
{
    if (!testsupport::HaveTool("cs2cs")) GTEST_SKIP() << "cs2cs";
    for (const testsupport::OwnMapCase& c : testsupport::OwnMapCases()) {
        SCOPED_TRACE(c.name);
        Calibrate(testsupport::CaseMapText(c, "x.bmp"));
        for (const auto& [px, py] : {std::pair{250, 600}, std::pair{731, 77}, std::pair{-20, 900}}) {
            double lat = 0, lon = 0;
            ASSERT_TRUE(testsupport::CasePosition(c, px, py, lat, lon));
            int x = 0, y = 0;
            navigation::LatLonToRegionalPixel(map, lat, lon, x, y);
            // Both sides are whole numbers, so a tolerance of 0.5 admits only the exact pixel.
            EXPECT_NEAR(x, px, 0.5) << px << "," << py;
            EXPECT_NEAR(y, py, 0.5) << px << "," << py;
        }
    }
    EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(RegionalMapTest, UtmMeridianComesOnlyFromPointOneAtTheOrigin)
{
    using testsupport::GridPointLine;
    const std::string utm = "(UTM) Universal Transverse Mercator";
    Calibrate(testsupport::MapDataText(
        "x.bmp", "WGS 84", utm,
        {GridPointLine(1, 0, 0, "33", 480000, 5010000), GridPointLine(2, 1000, 800, "33", 485000, 5006000)}));
    // Zone 33 gives 33 * 6 - 183 = 15 degrees east.
    EXPECT_EQ(map.Map.Calibration.ProjParams.MapUtmCentralMeridian, 15);
    EXPECT_EQ(map.Map.Calibration.Fit.CalibrationFitType, '2');

    // Point 1 elsewhere leaves the meridian unknown: the map cannot be placed and says so.
    Calibrate(testsupport::MapDataText(
        "x.bmp", "WGS 84", utm,
        {GridPointLine(1, 10, 0, "33", 480050, 5010000), GridPointLine(2, 1000, 800, "33", 485000, 5006000)}));
    // Both points still fit the same grid of 5 m per pixel: 10 pixels right of the origin is
    // 480000 + 50. Only the pixel of point 1 differs, and that alone withholds the meridian.
    EXPECT_EQ(map.Map.Calibration.ProjParams.MapUtmCentralMeridian, geodesy::UtmCentralMeridianUnset);
    EXPECT_EQ(map.Map.Calibration.Fit.CalibrationFitType, '0');
    int x = 0, y = 0;
    navigation::LatLonToRegionalPixel(map, 45.2, 14.8, x, y);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
    // The recorder lives for the whole test, so this count covers both calibrations and the
    // conversion.
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text, "Error #3 calculating Map Calibration, probable Map calibration error.");
}

}  // namespace
