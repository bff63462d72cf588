// Lowrance Mercator metres and epoch seconds against the values the USR files carry.
#include "geodesy/lowrance_mercator.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace geodesy
