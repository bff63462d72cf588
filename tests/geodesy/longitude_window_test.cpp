// The band of longitudes a map is fitted on: only a map within half the world across the
// meridian opposite its centre is moved east; world maps keep their written edges.
#include "geodesy/longitude_window.h"

#include <gtest/gtest.h>

#include <vector>

namespace geodesy {
namespace {

TEST(LongitudeWindow, MovesOnlyMapsAcrossTheOppositeMeridian)
{
    struct Case {
        const char* name;
        std::vector<double> lons;
        double cm;
        double west;
    };
    const Case cases[] = {
        {"Fiji across 180", {179.8, -179.8, 180.0}, 0, 0},
        {"written past 180", {179.8, 180.2}, 0, 0},
        {"around Greenwich", {-1, 1}, 0, -180},
        {"world by its edges", {-180, 180}, 0, -180},
        {"world through cm", {-170, 0, 170}, 0, -180},
        {"more than half the world", {100, -60}, 0, -180},
        {"one side only", {170, 175}, 0, -180},
        {"centred on 180", {179.8, -179.8}, 180, 0},
        {"across 0 on a map centred on 180", {-0.2, 0.2}, 180, 180},
    };
    for (const Case& c : cases) EXPECT_EQ(FitLongitudeWindow(c.lons, c.cm).west, c.west) << c.name;
}

TEST(LongitudeWindow, BringsLongitudesIntoTheBand)
{
    struct Case {
        double lon, west, expected;
    };
    const Case cases[] = {
        {-179.8, 0, 180.2}, {180.2, 0, 180.2}, {0, 0, 0},         {360, 0, 360},      {-180, -180, -180},
        {180, -180, 180},   {190, -180, -170}, {-900, -180, -180}, {539.5, -180, 179.5}, {-0.5, 0, 359.5},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(IntoWindow(c.lon, {c.west}), c.expected) << c.lon << " into " << c.west;
}

}  // namespace
}  // namespace geodesy
