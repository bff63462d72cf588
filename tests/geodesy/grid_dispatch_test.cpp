// Grid and projection dispatch: exact code and key matching, presets kept for unknown
// codes, the map's projection settings, names and captions, and round trips by key.
#include "geodesy/grid_dispatch.h"

#include <gtest/gtest.h>

#include <string>

#include "data/map_calibration.h"

namespace geodesy {
namespace {

// Rows of DatumTable; the bare datum numbers in the calls below index the same table.
constexpr int Wgs84 = 118, Osgb = 88;

TEST(GridDispatch, ExactCodesAndPresets) {
    // Wrong case, a trailing blank and an empty string all count as unknown codes. The presets are
    // set afresh on each pass, so a write by any one code would show.
    for (const char* code : {"UTM", "deg", "", "utm "}) {
        std::string zone = "--";
        double e = 0, n = 0;
        EXPECT_FALSE(LatLonToGrid(code, zone, e, 51.5, -0.1, n, Wgs84)) << code;
        EXPECT_EQ(zone, "--");
        EXPECT_EQ(e, 0);
        EXPECT_EQ(n, 0);
    }
    std::string zone = "--";
    double e = 0, n = 0;
    ASSERT_TRUE(LatLonToGrid("utm", zone, e, 51.5, -0.1, n, Wgs84));
    // Longitude -0.1 lies in the zone from 6 W to 0, number 30, and latitude 51.5 in band U, which
    // runs from 48 to 56.
    EXPECT_EQ(zone, "30U");
    // Reset because the UTM call left "30U" here, which would hide whether the next grid writes a
    // zone.
    zone = "--";
    ASSERT_TRUE(LatLonToGrid("sg", zone, e, 59.3, 18.1, n, 102));
    EXPECT_EQ(zone, "--");  // the Swedish grid writes no zone
    EXPECT_FALSE(LatLonToGrid("lamcc", zone, e, 45, 5, n, Wgs84));  // parameter form only
}

TEST(GridDispatch, ParameterFormAddsTheFalseOrigin) {
    std::string zone = "--";
    double e = 0, n = 0;
    // Both standard parallels unset: the projection fails and the false origin remains.
    EXPECT_FALSE(LatLonToGridWithParams("lamcc", zone, e, 45, 5, n, Wgs84, 0, 3, 777, 777, 1,
                                        700000, 6600000));
    // Unlike an unknown code, a failed projection does change the outputs, so callers must check
    // the result and not the numbers.
    EXPECT_EQ(e, 700000);
    EXPECT_EQ(n, 6600000);
    // The point is the projection's own origin, so its plane coordinates are 0 and only the false
    // origin is left.
    ASSERT_TRUE(LatLonToGridWithParams("laee", zone, e, 52, 10, n, Wgs84, 52, 10, 0, 0, 1,
                                       4321000, 3210000));
    EXPECT_NEAR(e, 4321000, 1e-6);
    EXPECT_NEAR(n, 3210000, 1e-6);
    ASSERT_TRUE(LatLonToGridWithParams("user", zone, e, 0, 9, n, Wgs84, 0, 9, 0, 0, 0.9996,
                                       500000, 0));
    EXPECT_NEAR(e, 500000, 1e-6);
}

TEST(GridDispatch, NamesAndCaptions) {
    EXPECT_EQ(GridCodeToName("italy2"), "Italy 2");
    EXPECT_EQ(GridCodeToName("ig"), "Irish");
    EXPECT_EQ(GridCodeToName("xyz"), "???");
    // The parameter form accepts this code, yet it has no display name.
    EXPECT_EQ(GridCodeToName("laee"), "???");
    EXPECT_EQ(GridCodeToMenuCaption("utm"), "Display Position in the UTM Grid");
    EXPECT_EQ(GridCodeToMenuCaption("xyz"), "Display Position in the  Grid");
    // The key is the first five characters with the trailing blank removed: "(IG) " becomes
    // "(IG)", while "(ITA1)" loses its closing bracket.
    EXPECT_EQ(ProjectionKey("(IG) Irish Grid"), "(IG)");
    EXPECT_EQ(ProjectionKey("(ITA1) Italy Grid Zone 1"), "(ITA1");
    EXPECT_EQ(ProjectionKey("Transverse Mercator"), "Trans");
}

class ProjectionDispatch : public testing::Test {};

TEST_F(ProjectionDispatch, KeysMatchExactlyAndReadTheMapSettings) {
    double x = 5, y = 5;
    // Keys are compared untrimmed, so callers need the form ProjectionKey returns. The preset 5
    // shows that an unknown key writes nothing.
    EXPECT_FALSE(ProjectionForward("(IG) ", x, y, 53.5, -8, Wgs84));
    EXPECT_EQ(x, 5);
    ASSERT_TRUE(ProjectionForward("(IG)", x, y, 53.5, -8, Wgs84));
    // 53.5 N 8 W is the Irish Grid's origin; a result of 0 shows that the grid's false origin is
    // left out of the plane coordinates.
    EXPECT_NEAR(x, 0, 1e-6);
    EXPECT_NEAR(y, 0, 1e-6);

    geodesy::MapProjection().ProjOriginLat = 0;
    geodesy::MapProjection().ProjCentralMeridian = 9;
    geodesy::MapProjection().ProjFalseEasting = 500000;
    geodesy::MapProjection().ProjFalseNorthing = 0;
    // A scale of 777 makes the projection fail. Here the outputs become 0 without the false
    // easting, whereas LatLonToGridWithParams leaves the false origin in them.
    geodesy::MapProjection().ProjScaleFactor = 777;
    EXPECT_FALSE(ProjectionForward("Trans", x, y, 50, 9, Wgs84));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    geodesy::MapProjection().ProjScaleFactor = 0.9996;
    ASSERT_TRUE(ProjectionForward("Trans", x, y, 50, 9, Wgs84));
    EXPECT_NEAR(x, 500000, 1e-6);

    geodesy::MapProjection().MapUtmCentralMeridian = 9;
    ASSERT_TRUE(ProjectionForward("(UTM)", x, y, 50, 9, Wgs84));
    EXPECT_NEAR(x, 0, 1e-6);  // the plane: no false easting
    // The zone is not worked out from the longitude: without a central meridian in the map
    // settings the key fails.
    geodesy::MapProjection().MapUtmCentralMeridian = geodesy::UtmCentralMeridianUnset;
    EXPECT_FALSE(ProjectionForward("(UTM)", x, y, 50, 9, Wgs84));
}

TEST_F(ProjectionDispatch, GridKeysRoundTrip) {
    // The settings outlive a test, and the one above leaves this meridian unset, which would make
    // the "(UTM)" row fail.
    geodesy::MapProjection().MapUtmCentralMeridian = -3;
    struct Case {
        const char* key;
        int datum;
        double lat, lon;
    };
    for (const Case& c : {Case{"(UTM)", Wgs84, 52, -1}, Case{"(BNG)", Osgb, 55, -3},
                          Case{"(IG)", 49, 53, -7}, Case{"(NZG)", 38, -41.3, 174.8},
                          Case{"(SG)", 102, 59.3, 18.1}, Case{"(SUI)", 24, 46.5, 7.5},
                          Case{"(I) F", 82, 49.6, 3.1}, Case{"(II)", Wgs84, 48.85, 2.35},
                          Case{"(III)", 82, 43.3, 5.4}, Case{"(IV)", 82, 42, 9},
                          Case{"(MT0)", 76, 46.6, -112}, Case{"(ITA1", 101, 45.5, 9.2},
                          Case{"(ITA2", 101, 41.9, 12.5}, Case{"(VICM", 12, -37.8, 145},
                          Case{"(VICG", 12, -37.8, 145}, Case{"Latit", Wgs84, 10, 20}}) {
        double x, y, lat, lon;
        // Must stop the test on failure, since the inverse would otherwise read x and y unset.
        ASSERT_TRUE(ProjectionForward(c.key, x, y, c.lat, c.lon, c.datum)) << c.key;
        ASSERT_TRUE(ProjectionInverse(c.key, lat, lon, x, y, c.datum)) << c.key;
        // 1e-7 degree of latitude is about a centimetre on the ground.
        EXPECT_NEAR(lat, c.lat, 1e-7) << c.key;
        EXPECT_NEAR(lon, c.lon, 1e-7) << c.key;
    }
    double lat = 5, lon = 5;
    EXPECT_FALSE(ProjectionInverse("Nope", lat, lon, 1, 1, Wgs84));
    EXPECT_EQ(lat, 5);
}

}  // namespace
}  // namespace geodesy
