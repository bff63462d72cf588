// The geometry of the simulated receiver screens against values worked from the
// receiver's Mercator formulas: initial ranges, the unit factor, placement and the wrap
// at the date line.
#include "gps/sim_gps_screen.h"

#include "tests/support/user_locales.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(SimGpsScreen, InitialRangeFallsBackPerMake)
{
    const struct {
        gps::SimScreenKind kind;
        const char* initial;
        const char* expected;
    } cases[] = {
        {gps::SimScreenKind::Garmin, "100", "150"},  // no Garmin entry is "100": entry 9
        {gps::SimScreenKind::Garmin, "0.5", "0.5"},
        {gps::SimScreenKind::Lowrance, "100", "100"},
        {gps::SimScreenKind::Lowrance, "7", "10"},  // entry 16
    };
    for (const auto& c : cases) {
        const bool lowrance = c.kind == gps::SimScreenKind::Lowrance;
        const gps::SimScreen s = gps::SimScreen::Create(
            c.kind, lowrance ? gps::LoadLowranceZoomRanges() : gps::LoadGarminZoomRanges(), c.initial);
        EXPECT_EQ(s.RangeText(), c.expected) << c.initial;
    }
    EXPECT_EQ(gps::LoadGarminZoomRanges().size(), 12u);
    EXPECT_EQ(gps::LoadLowranceZoomRanges().size(), 32u);
}

TEST(SimGpsScreen, ZoomStopsAtBothEnds)
{
    gps::SimScreen s = gps::SimScreen::Create(gps::SimScreenKind::Lowrance, gps::LoadLowranceZoomRanges(), "2000");
    EXPECT_FALSE(s.Zoom(+1));
    EXPECT_EQ(s.RangeText(), "2000");
    s = gps::SimScreen::Create(gps::SimScreenKind::Lowrance, gps::LoadLowranceZoomRanges(), "0.1");
    EXPECT_FALSE(s.Zoom(-1));
    EXPECT_TRUE(s.Zoom(+1));
    EXPECT_EQ(s.RangeText(), "0.15");
}

TEST(SimGpsScreen, PlacementScaleAndDateLine)
{
    // "Miles" at range 1: 1000 / 65 / 0.6214 = 24.76 units a pixel, so 1609 units east
    // lands 65 pixels right of the centre, off the screen; 800 units lands 32 pixels right.
    gps::SimScreen s = gps::SimScreen::Create(gps::SimScreenKind::Lowrance, gps::LoadLowranceZoomRanges(), "1");
    s.UpdateScale("Miles");
    EXPECT_NEAR(s.scaleX, 1000.0 / 65 / 0.621371192237334, 1e-9);
    EXPECT_EQ(s.scaleY, -s.scaleX);
    const double r = 6356752.3142, deg = 180 / 3.14159265358979323846;
    s.centreX = gps::SimMercatorX(10.0);
    s.centreY = gps::SimMercatorY(45.0);
    int x = 0, y = 0;
    EXPECT_FALSE(s.Place(45.0, 10.0 + 1609 / r * deg, x, y));
    EXPECT_EQ(x, 32 + 65);
    EXPECT_TRUE(s.Place(45.0, 10.0 + 800 / r * deg, x, y));
    EXPECT_EQ(x, 32 + 32);
    EXPECT_EQ(y, 50);
    // North is up.
    EXPECT_TRUE(s.Place(45.0 + 400 / r * deg / std::cos(45.0 / deg), 10.0, x, y));
    EXPECT_LT(y, 50);
    EXPECT_FALSE(s.Place(0, 0, x, y));  // no position

    // -179.9 wraps next to 179.9: 0.2 degrees (22188 units) east, 24 pixels at range 60 km.
    gps::SimScreen w = gps::SimScreen::Create(gps::SimScreenKind::Lowrance, gps::LoadLowranceZoomRanges(), "60");
    w.UpdateScale("Kilometers");
    w.centreX = gps::SimMercatorX(179.9);
    w.centreY = gps::SimMercatorY(-17.0);
    EXPECT_EQ(gps::SimMercatorX(-179.9), gps::kMercatorWrap - 19959232);
    ASSERT_TRUE(w.Place(-17.0, -179.9, x, y));
    EXPECT_EQ(x, 32 + 24);
}

// The ranges are texts with a point ("0.5", "1.5"): read by the user's locale they would
// be 0 and 1, and the screen's scale wrong.
TEST(SimGpsScreen, FractionalRangesScaleUnderEveryLocale)
{
    testsupport::UnderEachUserLocale([] {
        gps::SimScreen garmin = gps::SimScreen::Create(gps::SimScreenKind::Garmin, gps::LoadGarminZoomRanges(), "0.5");
        garmin.UpdateScale("Kilometers");
        EXPECT_NEAR(garmin.scaleX, 500.0 / 90, 1e-12);
        gps::SimScreen lowrance =
            gps::SimScreen::Create(gps::SimScreenKind::Lowrance, gps::LoadLowranceZoomRanges(), "1.5");
        lowrance.UpdateScale("Kilometers");
        EXPECT_NEAR(lowrance.scaleX, 1500.0 / 65, 1e-12);
    });
}

}  // namespace
