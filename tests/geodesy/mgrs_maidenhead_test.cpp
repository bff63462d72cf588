// MGRS against GeographicLib's references (GeoConvert -m -p 0, WGS 84) through the grid
// dispatch that the position display and entry use, the older lettering scheme worked out
// from its definition, and the Maidenhead locator.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "geodesy/grid_dispatch.h"
#include "geodesy/maidenhead.h"
#include "geodesy/mgrs.h"

namespace geodesy {
namespace {

constexpr int MgrsMaidenheadWgs84 = 118, Nad27Conus = 71;

TEST(Mgrs, AgreesWithGeographicLib) {
    struct Case {
        double lat, lon;
        const char* reference;
    };
    const Case cases[] = {
        {0, 0, "31NAA6602100000"},           {-0.1, 0, "31MAV6602188931"},
        {51.5, -0.1, "30UYC0127709417"},     {60, 5, "32VKM7697958157"},
        {78, 10, "33XUG8408563320"},         {84.0001, 20, "ZCA2803073491"},
        {84.0001, -20, "YXA7196973491"},     {-80, 30, "36CVS4186716915"},
        {-80.0001, 30, "BHX5646963834"},     {-80.0001, -30, "ASX4353063834"},
        {-33.86, 151.21, "56HLH3441651925"}, {40.7, -74.0, "18TWL8448205935"},
        {89.9, 45, "ZAG0785092149"},         {-89.5, -120, "AZM5192472243"},
        {21.3, -157.8, "04QFJ2447055823"},   {52.6575703, 1.7179215, "31UDU1328134950"},
        {-45.0, 170.5, "59GML6059216928"},
    };
    for (const Case& c : cases) {
        std::string zone;
        double e = -1, n = -1;
        ASSERT_TRUE(LatLonToGrid("mgrs", zone, e, c.lat, c.lon, n, MgrsMaidenheadWgs84));
        char digits[16];
        std::snprintf(digits, sizeof digits, "%05.0f%05.0f", e, n);
        const std::string reference = zone + digits;
        EXPECT_EQ(reference, c.reference) << c.lat << " " << c.lon;
        // The reference names the metre square whose south-west corner lies at most
        // a metre and a half from the position.
        double lat, lon;
        ASSERT_TRUE(GridToLatLon("mgrs", zone, "", e, n, MgrsMaidenheadWgs84, lat, lon)) << reference;
        EXPECT_NEAR((lat - c.lat) * 111000, 0, 1.5) << reference;
        EXPECT_NEAR(std::remainder(lon - c.lon, 360) * 111000 * std::cos(c.lat * M_PI / 180), 0,
                    1.5)
            << reference;
    }
}

TEST(Mgrs, ZoneTextAndDigitsSplitAsTheGridDispatchWantsThem) {
    std::string zone;
    double e, n;
    ASSERT_TRUE(LatLonToMgrs(zone, e, n, 52.6575703, 1.7179215, MgrsMaidenheadWgs84));
    EXPECT_EQ(zone, "31UDU");
    EXPECT_EQ(e, 13281);
    EXPECT_EQ(n, 34950);
    double lat, lon;
    ASSERT_TRUE(MgrsToLatLon("31UDU", lat, lon, 13281, 34950, MgrsMaidenheadWgs84));
    EXPECT_NEAR(lat, 52.6575703, 2e-5);
    ASSERT_TRUE(MgrsToLatLon(" 31udu ", lat, lon, 13281, 34950, MgrsMaidenheadWgs84));
    EXPECT_NEAR(lat, 52.6575703, 2e-5);
}

TEST(Mgrs, OlderLetteringForClarkeAndBessel) {
    // Zone 13 (odd) puts row letter L at northing 0 in the older scheme, A in the standard.
    std::string zone;
    double e, n;
    ASSERT_TRUE(LatLonToMgrs(zone, e, n, 0.0001, -105, Nad27Conus));
    EXPECT_EQ(zone, "13NEL");
    ASSERT_TRUE(LatLonToMgrs(zone, e, n, 0.0001, -105, MgrsMaidenheadWgs84));
    EXPECT_EQ(zone, "13NEA");
    double lat, lon;
    ASSERT_TRUE(MgrsToLatLon("13NEL", lat, lon, 0, 11, Nad27Conus));
    EXPECT_NEAR(lat, 0.0001, 1e-5);
}

TEST(Mgrs, InvalidReferencesFail) {
    for (const char* bad : {"", "--", "31U", "61UDU", "00UDU", "31IDU", "31UIU", "31UDW",
                            "31UJU" /* column J is not in zone 31's set */, "CAA", "ZZA",
                            "31NAA" /* row A of band N lies at the equator: a band mismatch */}) {
        double lat = 5, lon = 5;
        const bool ok = MgrsToLatLon(bad, lat, lon, 50000, 50000, MgrsMaidenheadWgs84);
        if (std::string(bad) == "31NAA") {
            EXPECT_TRUE(ok);  // 31NAA is genuine: keep the list honest
            continue;
        }
        EXPECT_FALSE(ok) << bad;
        EXPECT_EQ(lat, 0);
        EXPECT_EQ(lon, 0);
    }
    double lat, lon;
    EXPECT_FALSE(MgrsToLatLon("31UDU", lat, lon, 100000, 5, MgrsMaidenheadWgs84));
    EXPECT_FALSE(MgrsToLatLon("31UDJ", lat, lon, 5, 5, MgrsMaidenheadWgs84));  // row J: 4800 km, south of band U
}

TEST(Maidenhead, Locators) {
    struct Case {
        double lat, lon;
        const char* locator;
    };
    for (const Case& c : {Case{0, 0, "JJ00AA 00AA00"}, Case{-90, -180, "AA00AA 00AA00"},
                          Case{52.25, 0.125, "JO02BG 50AA00"}, Case{10, 180, "AK00AA 00AA00"},
                          Case{90, 0, "JS00AA 00AA00"}}) {
        std::string zone;
        double e = 5, n = 5;
        ASSERT_TRUE(LatLonToMaidenhead(zone, e, n, c.lat, c.lon, MgrsMaidenheadWgs84));
        EXPECT_EQ(zone, c.locator) << c.lat << " " << c.lon;
        EXPECT_EQ(e, 0);
        EXPECT_EQ(n, 0);
    }
    std::string zone;
    double e, n;
    EXPECT_FALSE(LatLonToMaidenhead(zone, e, n, 91, 0, MgrsMaidenheadWgs84));
}

TEST(Maidenhead, SouthWestCornersAndRefusedCharacters) {
    struct Case {
        const char* locator;
        double lat, lon;
    };
    for (const Case& c : {Case{"JO01", 51, 0}, Case{"jo01cm", 51 + 12 * 2.5 / 60, 2 * 5 / 60.0},
                          Case{"", -90, -180}, Case{"J", -90, 0}, Case{"JO 01", 51, 0},
                          Case{"JJ00AA00AA00XYZ", 0, 0}}) {
        double lat, lon;
        ASSERT_TRUE(MaidenheadToLatLon(c.locator, lat, lon, 0, 0, 0)) << c.locator;
        EXPECT_NEAR(lat, c.lat, 1e-12) << c.locator;
        EXPECT_NEAR(lon, c.lon, 1e-12) << c.locator;
    }
    for (const char* bad : {"SA", "JT", "JOA1", "JO0A", "JO01Y1", "JO01AAAA", "J#"}) {
        double lat = 5, lon = 5;
        EXPECT_FALSE(MaidenheadToLatLon(bad, lat, lon, 0, 0, 0)) << bad;
        EXPECT_EQ(lat, 0);
        EXPECT_EQ(lon, 0);
    }
}

}  // namespace
}  // namespace geodesy
