// Transverse Mercator, UTM and UPS: zones and bands by the rules, coordinates against
// GeographicLib's exact transverse Mercator (GeoConvert -u -p 3 on WGS 84), round trips.
#include "geodesy/transverse_mercator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace geodesy {
namespace {

// Projects points into UTM, UPS and plain transverse Mercator, turns them back, and compares both
// directions with fixed expectations. The reference test feeds the zone, easting and northing it
// has just computed into the inverse, so a row covers the way there and the way back. Two more
// tests pin the zone and band switches and the forcing of a zone or hemisphere, and the last one
// moves the origin latitude off the equator. Outputs and inputs are interleaved in these
// signatures: UtmToLatLon takes its latitude output before the easting and its longitude output
// after the northing.
constexpr int TransverseMercatorWgs84 = 118;

// Output of GeoConvert -u -p 3; the zone written as ours writes it.
struct UtmReference {
    double lat, lon;
    // Polar rows have two blanks where the zone number would stand, and the comparison is exact,
    // so the blanks count; "4Q" likewise has no leading zero.
    const char* zone;
    double easting, northing;
};
constexpr UtmReference References[] = {
    {0, 0, "31N", 166021.443, 0.000},
    {-0.1, 0, "31M", 166021.949, 9988931.724},
    {51.5, -0.1, "30U", 701277.665, 5709417.125},
    {60, 5, "32V", 276979.926, 6658157.202},
    {60, 2, "31V", 444223.733, 6651832.735},
    {78, 10, "33X", 384085.475, 8663320.201},
    {84.0001, 20, "  Z", 2228030.498, 1373491.357},
    {84.0001, -20, "  Y", 1771969.502, 1373491.357},
    {-80, 30, "36C", 441867.785, 1116915.044},
    {-80.0001, 30, "  B", 2556469.977, 2963834.272},
    {-80.0001, -30, "  A", 1443530.023, 2963834.272},
    {-33.86, 151.21, "56H", 334416.394, 6251925.360},
    {40.7, -74.0, "18T", 584482.352, 4505935.869},
    {-54.8, -68.3, "19F", 545000.053, 3927239.381},
    {64.14, -21.9, "27W", 456200.549, 7112924.461},
    {89.9, 45, "  Z", 2007850.571, 1992149.429},
    {-89.5, -120, "  A", 1951924.985, 1972243.877},
    {21.3, -157.8, "4Q", 624470.416, 2355823.576},
    {-45.0, 170.5, "59G", 460592.351, 5016928.012},
};

// The series is exact to about 1 mm within 3 degrees of the central meridian; the wider
// Norwegian zone (4 degrees out at 60 N) and the Svalbard zones are good to 5 mm.
TEST(Utm, AgreesWithAnExactTransverseMercator) {
    for (const UtmReference& r : References) {
        std::string zone;
        double e, n;
        LatLonToUtm(zone, e, n, r.lat, r.lon, TransverseMercatorWgs84);
        EXPECT_EQ(zone, r.zone) << r.lat << " " << r.lon;
        EXPECT_NEAR(e, r.easting, 0.005) << r.lat << " " << r.lon;
        EXPECT_NEAR(n, r.northing, 0.005) << r.lat << " " << r.lon;
        double lat, lon;
        UtmToLatLon(zone, "", lat, e, n, lon, TransverseMercatorWgs84);
        // Rounding to five decimals moves a value by at most half a step, 0.000005; the 1e-12
        // leaves room for floating-point noise.
        EXPECT_NEAR(lat, r.lat, 0.000005 + 1e-12);
        EXPECT_NEAR(lon, r.lon, 0.000005 + 1e-12);
        // Multiplies by 1e-5 instead of dividing by 1e5: the two can differ in the last bit, and
        // this comparison allows no difference.
        EXPECT_EQ(lat, std::nearbyint(lat * 1e5) * 1e-5);  // the 5-decimal rounding
    }
}

TEST(Utm, ZoneRulesAtTheirEdges) {
    struct Case {
        double lat, lon;
        const char* zone;
    };
    // A band starts at its lower edge: 72 is already X and 71.9999 still W, while 84 itself stays
    // in X. The widened zone 32 begins at exactly 3 E and ends below 64 N, and 180 and -180 both
    // give zone 1.
    for (const Case& c : {Case{72, 10, "32X"}, Case{71.9999, 10, "32W"}, Case{84, 20, "33X"},
                          Case{56, 3, "32V"}, Case{64, 3, "31W"}, Case{60, 2.9999, "31V"},
                          Case{-0.0001, 0, "31M"}, Case{72.0001, 41.9, "37X"},
                          Case{72.0001, 42, "38X"},
                          Case{10, 180, "1P"}, Case{10, -180, "1P"}}) {
        std::string zone;
        double e, n;
        LatLonToUtm(zone, e, n, c.lat, c.lon, TransverseMercatorWgs84);
        EXPECT_EQ(zone, c.zone) << c.lat << " " << c.lon;
    }
    EXPECT_EQ(UtmBandLetter(0), 'N');
    EXPECT_EQ(UtmBandLetter(56), 'V');
    EXPECT_EQ(UtmBandLetter(64), 'W');
    EXPECT_EQ(UtmBandLetter(-80), 'C');
}

TEST(Utm, ForcedZoneAndHemisphere) {
    std::string zone;
    double e, n, e32, n32;
    // 7 E belongs to zone 32, so the result "31U" can come only from the forced zone.
    LatLonToUtmInZone("31", zone, e, 51, 7, n, TransverseMercatorWgs84);
    EXPECT_EQ(zone, "31U");
    double x, y;
    LatLonToTm(x, y, TransverseMercatorWgs84, 51, 7, 0, 3, 0.9996);  // 4 degrees east of zone 31's meridian
    EXPECT_DOUBLE_EQ(e, x + 500000);
    EXPECT_DOUBLE_EQ(n, y);
    // An empty zone and "0" both leave the choice to the position.
    LatLonToUtmInZone("", zone, e32, 51, 7, n32, TransverseMercatorWgs84);
    EXPECT_EQ(zone, "32U");
    LatLonToUtmInZone("0", zone, e32, 51, 7, n32, TransverseMercatorWgs84);
    EXPECT_EQ(zone, "32U");

    double lat, lon;
    // Without a hemisphere argument the letter U, or a bare number, reads as north; an explicit
    // "S" overrides the letter. Easting 500000 lies on the central meridian, 32 * 6 - 183 = 9
    // degrees.
    UtmToLatLon("32U", "", lat, 500000, 5650000, lon, TransverseMercatorWgs84);
    EXPECT_GT(lat, 0);
    UtmToLatLon("32", "", lat, 500000, 5650000, lon, TransverseMercatorWgs84);
    EXPECT_GT(lat, 0);
    UtmToLatLon("32U", "S", lat, 500000, 5650000, lon, TransverseMercatorWgs84);
    EXPECT_LT(lat, 0);
    EXPECT_NEAR(lon, 9, 1e-9);
}

TEST(TransverseMercator, OriginLatitudeAndRoundTrip) {
    double x, y;
    LatLonToTm(x, y, 88, 49, -2, 49, -2, 0.9996012717);
    EXPECT_NEAR(x, 0, 1e-9);
    EXPECT_NEAR(y, 0, 1e-6);
    for (double lat : {-60.0, -10.0, 0.0, 35.0, 70.0})
        for (double dlon : {-3.0, 0.0, 2.5}) {
            LatLonToTm(x, y, 32, lat, 10 + dlon, 20, 10, 1.0);
            double lat2, lon2;
            TmToLatLon(lat2, lon2, 32, x, y, 20, 10, 1.0);
            EXPECT_NEAR(lat2, lat, 1e-8);
            EXPECT_NEAR(lon2, 10 + dlon, 1e-8);
        }
}

}  // namespace
}  // namespace geodesy
