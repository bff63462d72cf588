// Lowrance Mercator metres and epoch seconds against the values the USR files carry.
#include "geodesy/lowrance_mercator.h"

#include "tests/support/tool_output.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace geodesy {
namespace {

TEST(LowranceMercator, UsrValuesAndTheirInverse) {
    EXPECT_EQ(LatitudeToMercatorNorthing(0.0), 0);
    EXPECT_EQ(LatitudeToMercatorNorthing(45.0), 5602673);
    EXPECT_EQ(LatitudeToMercatorNorthing(-45.0), -5602673);
    EXPECT_EQ(LongitudeToMercatorEasting(1.0), 110946);  // 110946.25
    EXPECT_EQ(LongitudeToMercatorEasting(-180.0), -19970326);
    EXPECT_NEAR(MercatorNorthingToLatitude(5602673), 44.9999976, 5e-8);
    EXPECT_NEAR(MercatorEastingToLongitude(110946), 0.9999977, 5e-8);
    // The pole and beyond stay finite instead of overflowing.
    EXPECT_GT(LatitudeToMercatorNorthing(90.0), 50000000);
    EXPECT_LT(LatitudeToMercatorNorthing(-95.0), -50000000);
}

TEST(LowranceTime, SecondsSince1992) {
    EXPECT_EQ(DateTimeToLowranceTime(33604.0, 0.0), 0);
    EXPECT_EQ(DateTimeToLowranceTime(33604.0 + 1.0 / 24.0, 0.0), 3600);
    EXPECT_DOUBLE_EQ(LowranceTimeToDateTime(3600), 33604.0 + 1.0 / 24.0);
    EXPECT_DOUBLE_EQ(LowranceTimeToDateTime(-86400), 33603.0);
    // A date no int32 holds takes the current date instead.
    EXPECT_EQ(DateTimeToLowranceTime(1e9, 33605.0), 86400);
}

// The receiver's forms against PROJ's spherical Mercator on the same radius: the northing
// truncated toward zero, the easting rounded to the nearest metre.
TEST(LowranceReceiverMercator, MatchesProjTruncatedAndRounded) {
    if (!testsupport::HaveTool("proj")) GTEST_SKIP() << "proj-bin is not installed";
    const struct {
        double lat, lon;
    } cases[] = {{0.0, 0.0}, {10.0, 45.0}, {-33.86785, 151.20732}, {51.5, -0.12574}, {-12.3456, -77.0282},
                 {71.2, 179.9}, {-71.2, -179.9}, {89.8, 0.5}, {-89.9, 1.0}, {0.00001, -0.00001}};
    std::string input;
    for (const auto& c : cases) input += std::to_string(c.lon) + " " + std::to_string(c.lat) + "\n";
    std::istringstream out(testsupport::ToolOutput("printf '" + input +
                                                   "' | proj +proj=merc +R=6356752.3142 -f %.6f"));
    for (const auto& c : cases) {
        double x = 0, y = 0;
        ASSERT_TRUE(out >> x >> y) << c.lat;
        EXPECT_EQ(LatToLowranceMercator(c.lat), static_cast<std::int32_t>(std::trunc(y))) << c.lat;
        EXPECT_EQ(LonToLowranceMercator(c.lon), static_cast<std::int32_t>(std::nearbyint(x))) << c.lon;
        EXPECT_NEAR(RoundToFiveDecimals(LowranceMercatorToLat(LatToLowranceMercator(c.lat))), c.lat, 1.1e-5);
        EXPECT_NEAR(RoundToFiveDecimals(LowranceMercatorToLon(LonToLowranceMercator(c.lon))), c.lon, 1e-5);
    }
}

TEST(LowranceReceiverMercator, PolesAndHandWorkedValues) {
    EXPECT_EQ(LatToLowranceMercator(89.9), 0);  // the receiver's cut-off
    EXPECT_EQ(LatToLowranceMercator(95.0), 0);
    // -89.9 and below convert as -89.9: R x ln(tan(0.05 deg)) = -44776702.58, truncated.
    EXPECT_EQ(LatToLowranceMercator(-90.0), LatToLowranceMercator(-89.9));
    EXPECT_EQ(LatToLowranceMercator(-89.9), -44776702);
    EXPECT_EQ(LatToLowranceMercator(-0.000001), 0);  // -0.11 m truncates to 0
    EXPECT_EQ(LonToLowranceMercator(1.0), 110946);   // 110946.26 m
    EXPECT_DOUBLE_EQ(RoundToFiveDecimals(1.234566), 1.23457);
    EXPECT_DOUBLE_EQ(RoundToFiveDecimals(-2.0000049), -2.0);
}

}  // namespace
}  // namespace geodesy
