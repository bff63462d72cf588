// National, regional and user grids: PROJ's tmerc/lcc with the same constants as the
// independent reference, the Ordnance Survey worked example, the lettered squares at their
// edges and the failures of invalid references.
#include "geodesy/national_grids.h"

#include <gtest/gtest.h>
#include <proj.h>

#include <string>

#include "geodesy/datum_conversion.h"
#include "geodesy/transverse_mercator.h"
#include "tests/support/user_locales.h"

namespace geodesy {
namespace {

// Checks grid conversions in both directions against PROJ, against published coordinates and
// against references that must be refused. Table rows pair a conversion with a PROJ definition of
// the same projection, and small adapters give functions of other shapes the signature the tables
// need. The datum index passed to a conversion names the datum of the latitude and longitude.
// Giving a grid its own datum leaves the projection alone to be compared, and the French test adds
// the datum shift. The lettered grids are tested at the point where rounding to whole metres
// carries a position off the grid.
constexpr int NationalGridsOsgb = 88, Ireland65 = 49, Rt90 = 102, Ntf = 82, Ch1903 = 24, NationalGridsWgs84 = 118,
              Agd66 = 12, Nad83 = 76;

// Builds the transformation from the definition on each call and destroys it again, so nothing is
// shared between rows. False means that PROJ could not read the definition, and x and y are then
// left unset, which is why callers assert on the result.
bool ProjForward(const char* definition, double lat, double lon, double& x, double& y) {
    PJ* pj = proj_create(PJ_DEFAULT_CTX, definition);
    if (!pj) return false;
    // PROJ wants longitude before latitude and both in radians, the reverse of the argument order
    // used here. Swapped or in degrees, the point would still project, but to the wrong place.
    const PJ_COORD c = proj_trans(pj, PJ_FWD, proj_coord(proj_torad(lon), proj_torad(lat), 0, 0));
    proj_destroy(pj);
    x = c.xy.x;
    y = c.xy.y;
    return true;
}

using Forward = bool (*)(double&, double&, int, double, double);

// The "bng" code gives metres from the true origin at 49 N 2 W, so the false origin is added here
// to match +x_0 and +y_0 in the PROJ text. For the Ordnance Survey point, 251409.903 becomes
// 651409.903 and 413177.270 becomes 313177.270.
bool BngFull(double& e, double& n, int datum, double lat, double lon) {
    LatLonToTmByCode("bng", e, n, 0, lat, lon, datum);
    e += 400000;
    n -= 100000;
    return true;
}
// Same adaptation for the Irish grid, whose true origin at 53.5 N 8 W carries the false
// coordinates 200000 and 250000.
bool IrishFull(double& e, double& n, int datum, double lat, double lon) {
    LatLonToTmByCode("ig", e, n, 0, lat, lon, datum);
    e += 200000;
    n += 250000;
    return true;
}
// The wrapped call reports no result to this adapter, so it returns a constant true to fit the
// Forward signature. For this row the coordinates are the real check.
bool Swedish(double& e, double& n, int datum, double lat, double lon) {
    LatLonToSwedishGrid(e, n, datum, lat, lon);
    return true;
}

// TM within 3 degrees of its meridian: the series agrees with PROJ's exact TM to 1 mm.
// LCC through GCTP: to 1 mm as well.
TEST(NationalGrids, AgreeWithProj) {
    // One projection at one position. The tolerance is in metres on the grid, the same for easting
    // and northing.
    struct Case {
        const char* name;
        Forward forward;
        int datum;
        double lat, lon;
        const char* proj;
        double tolerance;
    };
    // The ellipsoid in a row's PROJ text has to belong to the row's datum index, and the false
    // origin has to be the one the conversion adds. Change one without the other and the row fails
    // by far more than a millimetre, though neither projection is at fault.
    const Case cases[] = {
        {"BNG", BngFull, NationalGridsOsgb, 57.1, -4.2,
         "+proj=tmerc +lat_0=49 +lon_0=-2 +k=0.9996012717 +x_0=400000 +y_0=-100000 +ellps=airy", 0.001},
        {"Irish", IrishFull, Ireland65, 52.2, -9.5,
         "+proj=tmerc +lat_0=53.5 +lon_0=-8 +k=1.000035 +x_0=200000 +y_0=250000 +ellps=mod_airy", 0.001},
        {"Swedish", Swedish, Rt90, 63.8, 18.1,
         "+proj=tmerc +lat_0=0 +lon_0=15.80827778 +k=1 +x_0=1500000 +y_0=0 +ellps=bessel", 0.001},
        {"Italy 1", LatLonToItaly1, 101, 45.46, 9.19, "+proj=tmerc +lon_0=9 +k=0.9996 +x_0=1500000 +ellps=intl", 0.001},
        {"Italy 2", LatLonToItaly2, 101, 41.9, 12.5, "+proj=tmerc +lon_0=15 +k=0.9996 +x_0=2520000 +ellps=intl", 0.001},
        {"Vicmap", LatLonToVicmap, Agd66, -37.8, 144.96,
         "+proj=tmerc +lon_0=145 +k=1 +x_0=500000 +y_0=10000000 +ellps=aust_SA", 0.001},
        {"Vicgrid", LatLonToVicgrid, Agd66, -37.8, 144.96,
         "+proj=lcc +lat_0=-37 +lon_0=145 +lat_1=-36 +lat_2=-38 +x_0=2500000 +y_0=4500000 "
         "+ellps=aust_SA",
         0.001},
        {"Montana", LatLonToMontanaSp, Nad83, 46.6, -112.0,
         "+proj=lcc +lat_0=44.25 +lon_0=-109.5 +lat_1=45 +lat_2=49 +x_0=600000 +ellps=GRS80", 0.001},
        {"France I", LatLonToFrenchLambertI, Ntf, 49.6, 3.1,
         "+proj=lcc +lat_0=49.5 +lon_0=2.33722917 +lat_1=48.5985228 +lat_2=50.3959117 "
         "+x_0=600000 +y_0=1200000 +a=6378249.2 +rf=293.466021",
         0.001},
        {"France II", LatLonToFrenchLambertII, Ntf, 46.1, 1.5,
         "+proj=lcc +lat_0=46.8 +lon_0=2.33722917 +lat_1=45.8989244 +lat_2=47.6960144 "
         "+x_0=600000 +y_0=2200000 +a=6378249.2 +rf=293.466021",
         0.001},
        {"France III", LatLonToFrenchLambertIII, Ntf, 43.3, 5.4,
         "+proj=lcc +lat_0=44.1 +lon_0=2.33722917 +lat_1=43.1992914 +lat_2=44.9960939 "
         "+x_0=600000 +y_0=3200000 +a=6378249.2 +rf=293.466021",
         0.001},
        {"France IV", LatLonToFrenchLambertIV, Ntf, 42.0, 9.0,
         "+proj=lcc +lat_0=42.165 +lon_0=2.33722917 +lat_1=41.5603877 +lat_2=42.7676633 "
         "+x_0=234.358 +y_0=4185861.369 +a=6378249.2 +rf=293.466021",
         0.001},
        {"Swiss", LatLonToSwissGrid, Ch1903, 47.37, 8.54,
         "+proj=somerc +lat_0=46.952405555 +lon_0=7.439583333 +k_0=1 +x_0=600000 +y_0=200000 "
         "+ellps=bessel",
         0.001},
    };
    for (const Case& c : cases) {
        double e, n, pe, pn;
        // An assertion, because pe and pn hold nothing usable if PROJ refuses the text. The
        // conversion under test is only expected to succeed, so that both coordinates of its row
        // are still reported and the later rows still run.
        ASSERT_TRUE(ProjForward(c.proj, c.lat, c.lon, pe, pn)) << c.name;
        EXPECT_TRUE(c.forward(e, n, c.datum, c.lat, c.lon)) << c.name;
        EXPECT_NEAR(e, pe, c.tolerance) << c.name;
        EXPECT_NEAR(n, pn, c.tolerance) << c.name;
    }
}

// The counterpart of ProjForward: metres go in as easting, northing, and the answer comes back in
// radians with longitude first. It is turned to degrees and handed out latitude first, as the
// conversions under test do.
bool ProjInverse(const char* definition, double x, double y, double& lat, double& lon) {
    PJ* pj = proj_create(PJ_DEFAULT_CTX, definition);
    if (!pj) return false;
    const PJ_COORD c = proj_trans(pj, PJ_INV, proj_coord(x, y, 0, 0));
    proj_destroy(pj);
    lon = proj_todeg(c.lp.lam);
    lat = proj_todeg(c.lp.phi);
    return true;
}

// Gives the Swedish inverse the bool result that the Inverse signature needs. As in the forward
// adapter, true says nothing about the answer.
bool SwedishInverse(double& lat, double& lon, int datum, double e, double n) {
    SwedishGridToLatLon(lat, lon, datum, e, n);
    return true;
}

// The inverses against PROJ's own inverse from a grid position, so a fault shared by a
// forward and its inverse cannot hide in a round trip. 1e-8 degrees is about 1 mm.
TEST(NationalGrids, InversesAgreeWithProj) {
    using Inverse = bool (*)(double&, double&, int, double, double);
    // Like the forward table, but starting from grid metres. There is no tolerance field because
    // one limit in degrees serves all the rows.
    struct Case {
        const char* name;
        Inverse inverse;
        int datum;
        double e, n;
        const char* proj;
    };
    // The inputs are round grid metres written out by hand, not results of the forward
    // conversions, so an inverse is judged without help from its forward partner.
    const Case cases[] = {
        {"Swedish", SwedishInverse, Rt90, 1628000, 7075000,
         "+proj=tmerc +lat_0=0 +lon_0=15.80827778 +k=1 +x_0=1500000 +y_0=0 +ellps=bessel"},
        {"Italy 1", Italy1ToLatLon, 101, 1515000, 5035000, "+proj=tmerc +lon_0=9 +k=0.9996 +x_0=1500000 +ellps=intl"},
        {"Italy 2", Italy2ToLatLon, 101, 2312000, 4641000, "+proj=tmerc +lon_0=15 +k=0.9996 +x_0=2520000 +ellps=intl"},
        {"Vicmap", VicmapToLatLon, Agd66, 320000, 5812000,
         "+proj=tmerc +lon_0=145 +k=1 +x_0=500000 +y_0=10000000 +ellps=aust_SA"},
        {"Vicgrid", VicgridToLatLon, Agd66, 2320000, 4411000,
         "+proj=lcc +lat_0=-37 +lon_0=145 +lat_1=-36 +lat_2=-38 +x_0=2500000 +y_0=4500000 +ellps=aust_SA"},
        {"Montana", MontanaSpToLatLon, Nad83, 410000, 260000,
         "+proj=lcc +lat_0=44.25 +lon_0=-109.5 +lat_1=45 +lat_2=49 +x_0=600000 +ellps=GRS80"},
        {"France I", FrenchLambertIToLatLon, Ntf, 655000, 1211000,
         "+proj=lcc +lat_0=49.5 +lon_0=2.33722917 +lat_1=48.5985228 +lat_2=50.3959117 "
         "+x_0=600000 +y_0=1200000 +a=6378249.2 +rf=293.466021"},
        {"France II", FrenchLambertIIToLatLon, Ntf, 530000, 2133000,
         "+proj=lcc +lat_0=46.8 +lon_0=2.33722917 +lat_1=45.8989244 +lat_2=47.6960144 "
         "+x_0=600000 +y_0=2200000 +a=6378249.2 +rf=293.466021"},
        {"France III", FrenchLambertIIIToLatLon, Ntf, 850000, 3120000,
         "+proj=lcc +lat_0=44.1 +lon_0=2.33722917 +lat_1=43.1992914 +lat_2=44.9960939 "
         "+x_0=600000 +y_0=3200000 +a=6378249.2 +rf=293.466021"},
        {"France IV", FrenchLambertIVToLatLon, Ntf, 550000, 4190000,
         "+proj=lcc +lat_0=42.165 +lon_0=2.33722917 +lat_1=41.5603877 +lat_2=42.7676633 "
         "+x_0=234.358 +y_0=4185861.369 +a=6378249.2 +rf=293.466021"},
        {"Swiss", SwissGridToLatLon, Ch1903, 512000, 117000,
         "+proj=somerc +lat_0=46.952405555 +lon_0=7.439583333 +k_0=1 +x_0=600000 +y_0=200000 "
         "+ellps=bessel"},
    };
    for (const Case& c : cases) {
        double lat, lon, plat, plon;
        ASSERT_TRUE(ProjInverse(c.proj, c.e, c.n, plat, plon)) << c.name;
        EXPECT_TRUE(c.inverse(lat, lon, c.datum, c.e, c.n)) << c.name;
        EXPECT_NEAR(lat, plat, 1e-8) << c.name;
        // The same limit in degrees is tighter on the ground for longitude, which shrinks with the
        // cosine of latitude: at the Swedish row, near 64 N, 1e-8 degrees is about half a
        // millimetre.
        EXPECT_NEAR(lon, plon, 1e-8) << c.name;
    }
}

// The Swiss grid's set-up text for PROJ keeps its point whatever the locale: with a comma
// PROJ would take the origin in whole degrees on a sphere, about 106 km off. 47 N 7.5 E on
// CH-1903 is 604594.493 205292.271 by PROJ's proj tool (somerc on the Bessel ellipsoid).
TEST(SwissAndNewZealandGrids, SwissGridUnderEveryLocale) {
    testsupport::UnderEachUserLocale([] {
        double e = 0, n = 0, lat = 0, lon = 0;
        // A failed assertion here leaves only this lambda, not the test body. The reference
        // figures are rounded to the millimetre, hence a limit of 2 mm rather than 1.
        ASSERT_TRUE(LatLonToSwissGrid(e, n, Ch1903, 47, 7.5));
        EXPECT_NEAR(e, 604594.493, 0.002);
        EXPECT_NEAR(n, 205292.271, 0.002);
        ASSERT_TRUE(SwissGridToLatLon(lat, lon, Ch1903, e, n));
        EXPECT_NEAR(lat, 47, 1e-8);
        EXPECT_NEAR(lon, 7.5, 1e-8);
    });
}

// The New Zealand Map Grid is a complex polynomial series, not a plain projection: PROJ's
// nzmg carries the same published coefficients, good to a few millimetres inside the grid.
TEST(NationalGrids, NewZealandMapGridAgreesWithProj) {
    // The conversions under test take no datum index, so the positions are given directly on the
    // grid's own datum, and the PROJ text uses the matching international ellipsoid.
    const char* nzmg = "+proj=nzmg +lat_0=-41 +lon_0=173 +x_0=2510000 +y_0=6023150 +ellps=intl";
    struct Point {
        double lat, lon;
    };
    for (const Point p : {Point{-36.85, 174.76}, Point{-41.29, 174.78}, Point{-45.87, 170.5}}) {
        double e, n, pe, pn;
        ASSERT_TRUE(ProjForward(nzmg, p.lat, p.lon, pe, pn));
        ASSERT_TRUE(LatLonToNzmg(e, n, p.lat, p.lon));
        EXPECT_NEAR(e, pe, 0.01) << p.lat;
        EXPECT_NEAR(n, pn, 0.01) << p.lat;
        double lat, lon, plat, plon;
        ASSERT_TRUE(ProjInverse(nzmg, pe, pn, plat, plon));
        // Both inverses start from PROJ's grid position, not from e and n, so an error in the
        // forward series cannot be undone by the inverse. The limit of 1e-7 degrees is about 11
        // mm, in line with the 10 mm allowed on the grid.
        ASSERT_TRUE(NzmgToLatLon(lat, lon, pe, pn));
        EXPECT_NEAR(lat, plat, 1e-7) << p.lat;
        EXPECT_NEAR(lon, plon, 1e-7) << p.lat;
    }
}

// The Ordnance Survey's worked example: 52 39 27.2531 N, 1 43 4.5177 E on OSGB 1936 is
// E 651409.903, N 313177.270.
TEST(BritishGrid, OrdnanceSurveyWorkedExample) {
    // Degrees, minutes and seconds become about 52.6575703 and 1.7179216 degrees.
    const double lat = 52 + 39 / 60.0 + 27.2531 / 3600, lon = 1 + 43 / 60.0 + 4.5177 / 3600;
    std::string square;
    double e, n;
    // The whole-metre position is split into a lettered 100 km square and the offset within it:
    // easting 651410 leaves 51410 and northing 313177 leaves 13177, with "TG" standing for the
    // hundreds of kilometres.
    ASSERT_TRUE(LatLonToBng(square, e, n, lat, lon, NationalGridsOsgb));
    EXPECT_EQ(square, "TG");
    EXPECT_EQ(e, 51410);  // 51409.903 to the whole metre
    EXPECT_EQ(n, 13177);
    double x, y;
    // The same point before rounding and lettering, so the projection itself is held to a
    // millimetre and not just to the metre that the square and offsets can show.
    LatLonToTmByCode("bng", x, y, 0, lat, lon, NationalGridsOsgb);
    EXPECT_NEAR(x + 400000, 651409.903, 0.001);
    EXPECT_NEAR(y - 100000, 313177.270, 0.001);
    double lat2, lon2;
    ASSERT_TRUE(BngToLatLon(square, lat2, lon2, e, n, NationalGridsOsgb));
    // The offsets were rounded to whole metres, which moves the point by up to half a metre on
    // each axis. A degree is taken as 111000 m of latitude and, at this latitude, about 67000 m of
    // longitude.
    EXPECT_NEAR((lat2 - lat) * 111000, 0, 1);
    EXPECT_NEAR((lon2 - lon) * 67000, 0, 1);
}

TEST(BritishGrid, OuterBoundaryAndInvalidSquares) {
    // Positions whose whole-metre easting or northing lands on the outer boundary lines.
    for (const auto& [x, y] : {std::pair{999999.7, 500000.0}, std::pair{300000.0, 2499999.8},
                               std::pair{-0.7, 500000.0}}) {
        double lat, lon;
        // The pairs are full grid coordinates, so the false origin is taken off before the
        // inverse. Easting 999999.7 still lies inside the line, but rounds to 1000000, which has
        // no square; -0.7 rounds to -1.
        TmByCodeToLatLon("bng", lat, lon, 0, x - 400000, y + 100000, NationalGridsOsgb);
        std::string square;
        double e = 5, n = 5;
        EXPECT_FALSE(LatLonToBng(square, e, n, lat, lon, NationalGridsOsgb)) << x << " " << y;
        // A refusal overwrites all three results with "--" and zeros. The starting value of 5
        // shows that the zeros were written and not just left over.
        EXPECT_EQ(square, "--");
        EXPECT_EQ(e, 0);
        EXPECT_EQ(n, 0);
    }
    for (const char* bad : {"", "--", "T", "TI", "IT", "TQX"}) {
        double lat = 5, lon = 5;
        EXPECT_FALSE(BngToLatLon(bad, lat, lon, 100, 100, NationalGridsOsgb)) << bad;
        EXPECT_EQ(lat, 0);
        EXPECT_EQ(lon, 0);
    }
    double lat, lon;
    // An offset has to stay inside its 100 km square. Otherwise a valid pair of letters would name
    // a point in a neighbouring square.
    EXPECT_FALSE(BngToLatLon("TQ", lat, lon, 100001, 5, NationalGridsOsgb));
    EXPECT_FALSE(BngToLatLon("TQ", lat, lon, 5, -1, NationalGridsOsgb));
}

TEST(IrishGrid, DublinSquareEdgesAndInvalidLetters) {
    std::string square;
    double e, n;
    // The Irish grid uses a single letter for its 100 km square, and the offsets are again whole
    // metres.
    ASSERT_TRUE(LatLonToIrishGrid(square, e, n, 53.35, -6.26, Ireland65));
    EXPECT_EQ(square, "O");
    EXPECT_EQ(e, 15855);
    EXPECT_EQ(n, 34719);
    double lat, lon;
    ASSERT_TRUE(IrishGridToLatLon("O", lat, lon, e, n, Ireland65));
    // Half a metre of rounding is about 0.0000045 degrees of latitude and 0.0000075 of longitude
    // here, so 1e-5 is just wide enough for the round trip.
    EXPECT_NEAR(lat, 53.35, 1e-5);
    EXPECT_NEAR(lon, -6.26, 1e-5);

    // Inside the grid by less than half a metre, these round to easting 400000 and northing
    // 500000, where no lettered square is given.
    for (const auto& [x, y] : {std::pair{399999.8, 200000.0}, std::pair{200000.0, 499999.6}}) {
        TmByCodeToLatLon("ig", lat, lon, 0, x - 200000, y - 250000, Ireland65);
        EXPECT_FALSE(LatLonToIrishGrid(square, e, n, lat, lon, Ireland65));
        EXPECT_EQ(square, "--");
    }
    for (const char* bad : {"I", "", "--", "OO"}) {
        lat = lon = 5;
        EXPECT_FALSE(IrishGridToLatLon(bad, lat, lon, 100, 100, Ireland65)) << bad;
        EXPECT_EQ(lat, 0);
        EXPECT_EQ(lon, 0);
    }
}

TEST(FrenchGrids, ConvertToNtfFirst) {
    double e1, n1, e2, n2;
    ASSERT_TRUE(LatLonToFrenchLambertII(e1, n1, NationalGridsWgs84, 48.85, 2.35));
    double lat = 48.85, lon = 2.35;
    // ConvertDatum changes lat and lon in place. Projecting the result as NTF must give the same
    // figures as handing over the WGS 84 position, which shows that the conversion is done inside,
    // before the projection.
    ConvertDatum(NationalGridsWgs84, Ntf, lat, lon);
    ASSERT_TRUE(LatLonToFrenchLambertII(e2, n2, Ntf, lat, lon));
    EXPECT_DOUBLE_EQ(e1, e2);
    EXPECT_DOUBLE_EQ(n1, n2);
    EXPECT_NEAR(e1, 600000, 10000);  // Paris lies by the zone's meridian
    double lat2, lon2;
    // The inverse has to shift back from NTF to WGS 84 as well. Without that step the answer would
    // miss by the whole datum shift, far beyond 1e-7 degrees, which is about a centimetre.
    ASSERT_TRUE(FrenchLambertIIToLatLon(lat2, lon2, NationalGridsWgs84, e1, n1));
    EXPECT_NEAR(lat2, 48.85, 1e-7);
    EXPECT_NEAR(lon2, 2.35, 1e-7);
}

TEST(SwissAndNewZealandGrids, OriginsRangesAndFailures) {
    double e, n;
    // At the projection's origin the result is the false origin itself, so a wrong constant shows
    // up directly.
    ASSERT_TRUE(LatLonToSwissGrid(e, n, Ch1903, 46.952405555, 7.439583333));
    EXPECT_NEAR(e, 600000, 0.001);
    EXPECT_NEAR(n, 200000, 0.001);
    // Too far west for the Swiss grid: the call fails and clears e and n, which still held the
    // origin's coordinates.
    EXPECT_FALSE(LatLonToSwissGrid(e, n, Ch1903, 46.9, 4.9));
    EXPECT_EQ(e, 0);
    EXPECT_EQ(n, 0);
    double lat, lon;
    ASSERT_TRUE(SwissGridToLatLon(lat, lon, Ch1903, 683000, 248000));
    ASSERT_TRUE(LatLonToSwissGrid(e, n, Ch1903, lat, lon));
    EXPECT_NEAR(e, 683000, 0.001);
    EXPECT_NEAR(n, 248000, 0.001);

    ASSERT_TRUE(LatLonToNzmg(e, n, -41, 173));
    EXPECT_NEAR(e, 2510000, 0.001);
    EXPECT_NEAR(n, 6023150, 0.001);
    // The sign of the longitude matters: 173 W lies across the 180 degree meridian from the grid
    // and is refused, with zeros for results.
    EXPECT_FALSE(LatLonToNzmg(e, n, -41, -173));
    EXPECT_EQ(e, 0);
    EXPECT_EQ(n, 0);
    ASSERT_TRUE(NzmgToLatLon(lat, lon, 2667000, 6484000));  // near Auckland
    EXPECT_NEAR(lat, -36.85, 0.05);
    EXPECT_NEAR(lon, 174.76, 0.05);
    lat = lon = 5;
    // Absurd grid metres must be refused, not run through the series to some meaningless position.
    EXPECT_FALSE(NzmgToLatLon(lat, lon, 9e9, -9e9));
    EXPECT_EQ(lat, 0);
    EXPECT_EQ(lon, 0);
}

TEST(UserAndPlaneGrids, UnsetParametersAndCodes) {
    double e = 5, n = 5;
    // The value 777 marks a parameter as unset. Here it stands in the false northing, below in the
    // first parameter of the inverse, and one such value is enough to refuse the conversion.
    EXPECT_FALSE(LatLonToUserTm(e, n, NationalGridsWgs84, 0, 9, 0.9996, 500000, 777, 50, 9));
    EXPECT_EQ(e, 0);
    EXPECT_EQ(n, 0);
    // With scale 0.9996, meridian 9 and false easting 500000 the user grid is UTM zone 32, so it
    // must agree with the UTM conversion.
    ASSERT_TRUE(LatLonToUserTm(e, n, NationalGridsWgs84, 0, 9, 0.9996, 500000, 0, 50, 9));
    std::string zone;
    double ue, un;
    LatLonToUtm(zone, ue, un, 50, 9, NationalGridsWgs84);
    EXPECT_DOUBLE_EQ(e, ue);
    EXPECT_DOUBLE_EQ(n, un);
    double lat, lon;
    EXPECT_FALSE(UserTmToLatLon(lat, lon, NationalGridsWgs84, 777, 9, 0.9996, 500000, 0, e, n));
    ASSERT_TRUE(UserTmToLatLon(lat, lon, NationalGridsWgs84, 0, 9, 0.9996, 500000, 0, e, n));
    EXPECT_NEAR(lat, 50, 1e-8);

    double x = 7, y = 7;
    // 49 N 2 W is the true origin of "bng", so both results are zero. The 123 is ignored, since
    // only the "utm" code below takes its meridian from that argument.
    ASSERT_TRUE(LatLonToTmByCode("bng", x, y, 123, 49, -2, NationalGridsOsgb));
    EXPECT_NEAR(x, 0, 1e-9);
    EXPECT_NEAR(y, 0, 1e-6);
    x = y = 7;
    // Codes are matched whole and by case. An unknown one leaves x and y as they were, unlike the
    // grid conversions above, which clear their results on failure.
    EXPECT_FALSE(LatLonToTmByCode("BNG", x, y, 0, 49, -2, NationalGridsOsgb));
    EXPECT_FALSE(LatLonToTmByCode("utmxyz", x, y, 0, 49, -2, NationalGridsOsgb));
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 7);
    // For "utm" the argument is the central meridian in degrees, not a zone number, and the false
    // easting is left for the caller to add.
    ASSERT_TRUE(LatLonToTmByCode("utm", x, y, 9, 50, 9, NationalGridsWgs84));
    EXPECT_NEAR(x + 500000, ue, 1e-6);
}

}  // namespace
}  // namespace geodesy
