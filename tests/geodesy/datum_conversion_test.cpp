// Datum conversion: the skipped cases, the user datum's arc-second shift, round trips, and a
// cross-check of every built-in datum against PROJ's cart + helmert pipeline.
#include "geodesy/datum_conversion.h"

#include <gtest/gtest.h>
#include <proj.h>

#include <cmath>
#include <cstdio>

#include "core/globals.h"
#include "geodesy/datums.h"

namespace geodesy {
namespace {

constexpr double MetresPerDegree = 111320.0;

struct AutoShift {
    AutoShift(double lat, double lon) {
        core::TheMapSession().AutoShiftLatSeconds = lat;
        core::TheMapSession().AutoShiftLonSeconds = lon;
    }
    ~AutoShift() { core::TheMapSession().AutoShiftLatSeconds = core::TheMapSession().AutoShiftLonSeconds = 0; }
};

TEST(ConvertDatum, SkippedCasesLeaveThePositionAlone) {
    struct Case {
        int source, target;
        double lat, lon;
    };
    for (const Case& c : {Case{32, 118, 0, 0}, Case{118, 32, 0, 0}, Case{1000, 32, 50, 5},
                          Case{32, 1000, 50, 5}, Case{32, 32, 50, 5}, Case{118, 76, 50, 5},
                          Case{118, 14, -30, 140}, Case{118, 32, 86, 5}, Case{118, 32, -86, 5},
                          Case{-1, 32, 50, 5}, Case{32, 500, 50, 5}}) {
        double lat = c.lat, lon = c.lon;
        ConvertDatum(c.source, c.target, lat, lon);
        EXPECT_EQ(lat, c.lat) << c.source << "->" << c.target;
        EXPECT_EQ(lon, c.lon) << c.source << "->" << c.target;
    }
    double lat = 0, lon = 0;
    ConvertDatumWithShift(0, 32, lat, 10, 10, 10, 10, lon);
    EXPECT_EQ(lat, 0);
    EXPECT_EQ(lon, 0);
}

TEST(ConvertDatum, ConvertsNearTheAntimeridianAndWithShiftBeyondThePolarCut) {
    for (double lon0 : {179.5, -179.5, 180.0}) {
        double lat = 40, lon = lon0;
        ConvertDatum(118, 32, lat, lon);
        EXPECT_NE(lat, 40) << lon0;
        double lat2 = 40, lon2 = lon0;
        ConvertDatumWithShift(118, 32, lat2, 0, 0, 0, 0, lon2);
        EXPECT_DOUBLE_EQ(lat, lat2);
        EXPECT_DOUBLE_EQ(lon, lon2);
        // ED50 -> WGS 84 moves east here by about 100 m at most.
        EXPECT_LT(std::fabs(std::remainder(lon - lon0, 360.0)), 0.01);
    }
    double lat = 86, lon = 5;
    ConvertDatumWithShift(118, 32, lat, 0, 0, 0, 0, lon);
    EXPECT_NE(lat, 86);
}

TEST(ConvertDatum, UserDatumMovesByTheArcSecondShift) {
    AutoShift shift(3.6, -7.2);
    double lat = 50, lon = 5;
    ConvertDatum(0, 118, lat, lon);
    EXPECT_NEAR(lat, 50.001, 1e-12);
    EXPECT_NEAR(lon, 4.998, 1e-12);
    ConvertDatum(118, 0, lat, lon);
    EXPECT_NEAR(lat, 50, 1e-12);
    EXPECT_NEAR(lon, 5, 1e-12);
    lat = 50, lon = 5;
    ConvertDatumWithShift(0, 118, lat, 36, 0, 0, 0, lon);  // its own shift, not the global
    EXPECT_NEAR(lat, 50.01, 1e-12);
}

// WGS 84 = position on datum 0 + its shift / 3600, so a change of shift alone moves a
// position by the old shift less the new one (3.6" = 0.001 degree).
TEST(ConvertDatum, UserDatumOnBothSidesMovesByTheShiftChange) {
    struct Case {
        const char* what;
        int datum;
        double lat, lon, fromLatSeconds, fromLonSeconds, toLatSeconds, toLonSeconds, wantLat, wantLon;
    };
    for (const Case& c : {
             Case{"shift to none", 0, 45, 10, 3.6, -7.2, 0, 0, 45.001, 9.998},
             Case{"none to shift", 0, 45, 10, 0, 0, 3.6, -7.2, 44.999, 10.002},
             Case{"shift to shift", 0, -33, 151, 3.6, 3.6, -3.6, 7.2, -32.998, 150.999},
             Case{"beyond the polar cut", 0, 86, 10, 0, 7.2, 0, 0, 86, 10.002},
             Case{"same shift", 0, 45, 10, 3.6, -7.2, 3.6, -7.2, 45, 10},
             Case{"empty position", 0, 0, 0, 3.6, -7.2, 0, 0, 0, 0},
             Case{"shifts of a table datum are not its own", 118, 45, 10, 3.6, -7.2, 0, 0, 45, 10},
         }) {
        double lat = c.lat, lon = c.lon;
        ConvertDatumWithShift(c.datum, c.datum, lat, c.fromLatSeconds, c.fromLonSeconds, c.toLatSeconds,
                              c.toLonSeconds, lon);
        EXPECT_NEAR(lat, c.wantLat, 1e-12) << c.what;
        EXPECT_NEAR(lon, c.wantLon, 1e-12) << c.what;
    }
}

// Dropping the height on each step does not cancel exactly: the round trip misses by a
// centimetre or two for most datums and by about 0.25 m for the largest shift (Midway
// Astro 1961, 1.5 km).
TEST(ConvertDatum, RoundTripReturnsWithinTheMethodsResidual) {
    for (int datum = 1; datum <= BuiltInDatumCount; ++datum)
        for (double lon : {-120.0, -90.0, 0.0, 45.0, 90.0, 170.0}) {
            double lat = 47.25, l = lon;
            ConvertDatum(datum, 118, lat, l);
            ConvertDatum(118, datum, lat, l);
            const double tolerance = 0.3;
            EXPECT_NEAR(lat, 47.25, tolerance / MetresPerDegree) << datum;
            EXPECT_NEAR(l, lon, tolerance / MetresPerDegree) << datum;
        }
}

TEST(ConvertDatum, OsgbShiftAtGreenwich) {
    double lat = 51.5, lon = 0;
    ConvertDatum(88, 118, lat, lon);
    const double north = (lat - 51.5) * MetresPerDegree;
    const double east = lon * MetresPerDegree * std::cos(51.5 * M_PI / 180);
    EXPECT_NEAR(north, 51, 2);
    EXPECT_NEAR(east, -110, 2);
}

// PROJ's three-parameter transformation with heights, from the same constants.
struct ProjShift {
    PJ_CONTEXT* context = proj_context_create();
    ~ProjShift() { proj_context_destroy(context); }
    // datum -> WGS 84; h receives the ellipsoidal height the point gets on WGS 84.
    void ToWgs84(int datum, double& lat, double& lon, double& h) const {
        const TEllipsoidRec& e = DatumEllipsoid(datum);
        const TDatumRec& d = DatumTable[datum];
        char definition[400];
        std::snprintf(definition, sizeof definition,
                      "+proj=pipeline +step +proj=cart +a=%.4f +rf=%.10f "
                      "+step +proj=helmert +x=%d +y=%d +z=%d "
                      "+step +inv +proj=cart +ellps=WGS84",
                      e.SemiMajorAxis, e.InverseFlattening, d.DX, d.DY, d.DZ);
        PJ* pj = proj_create(context, definition);
        ASSERT_NE(pj, nullptr);
        PJ_COORD c = proj_coord(proj_torad(lon), proj_torad(lat), 0, 0);
        c = proj_trans(pj, PJ_FWD, c);
        proj_destroy(pj);
        lat = proj_todeg(c.lpz.phi);
        lon = proj_todeg(c.lpz.lam);
        h = c.lpz.z;
    }
};

// Taking the shifted point back onto the surface (no height) costs latitude in proportion
// to the height the shift gives it: about e2 * sin(2 lat) / 2 * h, at most 0.0034 * h.
// Longitude is unaffected.
TEST(ConvertDatum, EveryBuiltInDatumAgreesWithProjWithinTheHeightTerm) {
    ProjShift proj;
    for (int datum = 1; datum <= BuiltInDatumCount; ++datum)
        for (const auto& [lat0, lon0] : {std::pair{51.5, 0.5}, std::pair{-33.9, 151.2},
                                         std::pair{10.0, -75.0}, std::pair{64.0, -150.0}}) {
            double lat = lat0, lon = lon0, pLat = lat0, pLon = lon0, h;
            ConvertDatum(datum, 118, lat, lon);
            proj.ToWgs84(datum, pLat, pLon, h);
            const double tolerance = 0.0034 * std::fabs(h) + 0.01;
            EXPECT_NEAR((lat - pLat) * MetresPerDegree, 0, tolerance) << DatumTable[datum].Name;
            EXPECT_NEAR((lon - pLon) * MetresPerDegree, 0, 0.001) << DatumTable[datum].Name;
        }
    // The figure quoted for Great Britain: about 0.15 m.
    double lat = 51.5, lon = 0, pLat = 51.5, pLon = 0, h;
    ConvertDatum(88, 118, lat, lon);
    proj.ToWgs84(88, pLat, pLon, h);
    EXPECT_LT(std::fabs(lat - pLat) * MetresPerDegree, 0.2);
}

TEST(ConvertDatum, MeridianOfNinetyDegreesAgreesWithItsNeighbours) {
    for (double meridian : {90.0, -90.0}) {
        double lat = 20, lon = meridian;
        ConvertDatum(112, 118, lat, lon);
        double latN = 20, lonN = meridian + 1e-7;
        ConvertDatum(112, 118, latN, lonN);
        EXPECT_NEAR(lat, latN, 1e-8);
        EXPECT_NEAR(lon, lonN - 1e-7, 1e-8);
    }
}

}  // namespace
}  // namespace geodesy
