// Whole-pixel moves of the loaded map's calibration and the backup they return to.
#include <gtest/gtest.h>

#include "core/globals.h"
#include "data/map_calibration.h"
#include "data/map_pixel.h"
#include "mapmaking/move_calibration.h"

namespace mapmaking {
namespace {

class MoveCalibrationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto set = [](int n, const char* x, const char* y, const char* lat, const char* lon) {
            data::TCalPoint& p = data::Calibration().CalPoints[static_cast<std::size_t>(n)];
            p.x = x, p.y = y, p.latdeg = lat, p.latmin = "0", p.latns = "N", p.longdeg = lon, p.longmin = "0",
            p.longew = "E";
        };
        set(1, "0", "0", "48", "9");
        set(2, "1000", "1000", "47", "10");
        set(3, "500", "", "47", "9");  // no row: its column moves, the blank stays
        set(4, "300", "300", "47", "9");
        data::Calibration().CalPoints[4].include = false;  // excluded: never moves
    }
};

TEST_F(MoveCalibrationTest, IncludedNonBlankPixelsMoveAndTheImageSlides)
{
    const CalPixelBackup opening = TakeCalPixelBackup();
    for (int i = 0; i < 3; ++i) MoveCalibrationPixels(5, 0);
    MoveCalibrationPixels(0, -2);
    EXPECT_EQ(data::Calibration().CalPoints[1].x, "15");
    EXPECT_EQ(data::Calibration().CalPoints[1].y, "-2");
    EXPECT_EQ(data::Calibration().CalPoints[2].x, "1015");
    EXPECT_EQ(data::Calibration().CalPoints[3].x, "515");
    EXPECT_EQ(data::Calibration().CalPoints[3].y, "");
    EXPECT_EQ(data::Calibration().CalPoints[4].x, "300");
    // 48 N 9 E now lies 15 pixels right and 2 up of the image's corner.
    EXPECT_NEAR(data::MapPixelToLat(15, -2), 48.0, 1e-9);
    EXPECT_NEAR(data::MapPixelToLon(15, -2), 9.0, 1e-9);

    RestoreCalPixelBackup(opening);
    EXPECT_EQ(data::Calibration().CalPoints[1].x, "0");
    EXPECT_EQ(data::Calibration().CalPoints[2].y, "1000");
    EXPECT_NEAR(data::MapPixelToLon(0, 0), 9.0, 1e-9);
}

}  // namespace
}  // namespace mapmaking
