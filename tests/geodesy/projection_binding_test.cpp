// Projection wrappers checked against PROJ set up independently from proj-strings,
// plus the unset-parameter, failure and longitude-reduction rules of the wrappers.
#include "geodesy/projection_binding.h"

#include <gtest/gtest.h>
#include <proj.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "geodesy/datums.h"

namespace geodesy {
namespace {

constexpr int kWgs84 = Wgs84DatumIndex;
constexpr double kA = 6378137.0;

// Forward of a PROJ definition, degrees in, metres out.
bool ReferenceForward(const std::string& def, double lat, double lon, double& x, double& y)
{
    PJ_CONTEXT* ctx = proj_context_create();
    proj_log_level(ctx, PJ_LOG_NONE);
    PJ* pj = proj_create(ctx, def.c_str());
    bool ok = pj != nullptr;
    if (ok) {
        PJ_COORD r = proj_trans(pj, PJ_FWD, proj_coord(proj_torad(lon), proj_torad(lat), 0, 0));
        ok = proj_errno(pj) == 0 && std::isfinite(r.xy.x);
        x = r.xy.x;
        y = r.xy.y;
        proj_destroy(pj);
    }
    proj_context_destroy(ctx);
    return ok;
}

using Forward = std::function<bool(double&, double&, double, double)>;
using Inverse = std::function<bool(double&, double&, double, double)>;

struct Case {
    const char* name;
    Forward fwd;
    Inverse inv;
    const char* reference;  // PROJ definition of the same projection, or nullptr
    double lat, lon;
    double tolerance;  // metres against the reference
};

// Every binding with parameters of a real map and a position on it.
const std::vector<Case>& Bindings()
{
    static const std::vector<Case> cases = {
        {"lcc",
         [](double& x, double& y, double la, double lo) { return LatLonToLamcc(x, y, kWgs84, 33, 45, -96, 0, la, lo); },
         [](double& la, double& lo, double x, double y) { return LamccToLatLon(la, lo, kWgs84, 33, 45, -96, 0, x, y); },
         "+proj=lcc +lat_1=33 +lat_2=45 +lon_0=-96 +lat_0=0 +ellps=WGS84", 40.5, -80.25, 1e-3},
        {"laea (sphere of radius a)",
         [](double& x, double& y, double la, double lo) { return LatLonToLaea(x, y, kWgs84, 52, 10, la, lo); },
         [](double& la, double& lo, double x, double y) { return LaeaToLatLon(la, lo, kWgs84, 52, 10, x, y); },
         "+proj=laea +lat_0=52 +lon_0=10 +R=6378137", 45.1, 25.7, 1e-3},
        {"equidistant conic, one parallel",
         [](double& x, double& y, double la, double lo) {
             return LatLonToEquidistantConic(x, y, kWgs84, 40, 60, 20, 0, la, lo);
         },
         [](double& la, double& lo, double x, double y) {
             return EquidistantConicToLatLon(la, lo, kWgs84, 40, 60, 20, 0, x, y);
         },
         "+proj=eqdc +lat_1=40 +lat_2=40 +lon_0=20 +lat_0=0 +ellps=WGS84", 55.3, 31.2, 1e-3},
        {"albers",
         [](double& x, double& y, double la, double lo) {
             return LatLonToAlbers(x, y, kWgs84, 23, 29.5, 45.5, -96, la, lo);
         },
         [](double& la, double& lo, double x, double y) {
             return AlbersToLatLon(la, lo, kWgs84, 23, 29.5, 45.5, -96, x, y);
         },
         "+proj=aea +lat_0=23 +lat_1=29.5 +lat_2=45.5 +lon_0=-96 +ellps=WGS84", 35.0, -75.0, 1e-3},
        {"polyconic",
         [](double& x, double& y, double la, double lo) { return LatLonToPolyconic(x, y, kWgs84, -100, la, lo); },
         [](double& la, double& lo, double x, double y) { return PolyconicToLatLon(la, lo, kWgs84, -100, x, y); },
         "+proj=poly +lat_0=0 +lon_0=-100 +ellps=WGS84", 30.0, -110.0, 1e-3},
        {"sinusoidal",
         [](double& x, double& y, double la, double lo) { return LatLonToSinusoidal(x, y, kWgs84, 15, la, lo); },
         [](double& la, double& lo, double x, double y) { return SinusoidalToLatLon(la, lo, kWgs84, 15, x, y); },
         "+proj=sinu +lon_0=15 +ellps=WGS84", -33.9, 18.4, 1e-3},
        {"mercator", [](double& x, double& y, double la, double lo) { return LatLonToMercator(x, y, kWgs84, la, lo); },
         [](double& la, double& lo, double x, double y) { return MercatorToLatLon(la, lo, kWgs84, x, y); },
         "+proj=merc +lon_0=0 +k_0=1 +ellps=WGS84", 60.0, 24.9, 1e-3},
        {"van der grinten",
         [](double& x, double& y, double la, double lo) { return LatLonToVanDerGrinten(x, y, kWgs84, 0, la, lo); },
         [](double& la, double& lo, double x, double y) { return VanDerGrintenToLatLon(la, lo, kWgs84, 0, x, y); },
         "+proj=vandg +lon_0=0 +R=6378137", 48.8, 2.3, 1e-2},
        {"vertical near-side perspective",
         [](double& x, double& y, double la, double lo) { return LatLonToVnsp(x, y, kWgs84, 35786000, 0, 0, la, lo); },
         [](double& la, double& lo, double x, double y) { return VnspToLatLon(la, lo, kWgs84, 35786000, 0, 0, x, y); },
         "+proj=nsper +h=35786000 +lat_0=0 +lon_0=0 +R=6378137", 30.0, 20.0, 1e-2},
        {"wagner iv",
         [](double& x, double& y, double la, double lo) { return LatLonToWagnerIV(x, y, kWgs84, 0, la, lo); },
         [](double& la, double& lo, double x, double y) { return WagnerIVToLatLon(la, lo, kWgs84, 0, x, y); },
         // GCTP's rounded constants differ from PROJ's exact ones by about 5e-6.
         "+proj=wag4 +lon_0=0 +R=6378137", 40.0, 100.0, 100},
        {"bonne", [](double& x, double& y, double la, double lo) { return LatLonToBonne(x, y, kWgs84, 45, 5, la, lo); },
         [](double& la, double& lo, double x, double y) { return BonneToLatLon(la, lo, kWgs84, 45, 5, x, y); },
         "+proj=bonne +lat_1=45 +lon_0=5 +ellps=WGS84", 50.0, -2.0, 1e-3},
        {"bonne, southern standard parallel",
         [](double& x, double& y, double la, double lo) { return LatLonToBonne(x, y, kWgs84, -45, 0, la, lo); },
         [](double& la, double& lo, double x, double y) { return BonneToLatLon(la, lo, kWgs84, -45, 0, x, y); },
         "+proj=bonne +lat_1=-45 +lon_0=0 +ellps=WGS84", -50.0, 10.0, 1e-3},
        // GCTP's Robinson is the standard one enlarged by pi / (2 * 1.3523); both
        // interpolate the same published table, by different schemes.
        {"robinson",
         [](double& x, double& y, double la, double lo) { return LatLonToRobinson(x, y, kWgs84, 0, la, lo); },
         [](double& la, double& lo, double x, double y) { return RobinsonToLatLon(la, lo, kWgs84, 0, x, y); },
         "+proj=robin +lon_0=0 +R=7408677", 40.0, 100.0, 1000},
        {"space oblique mercator",
         [](double& x, double& y, double la, double lo) { return LatLonToSom(x, y, kWgs84, 5, 30, la, lo); },
         [](double& la, double& lo, double x, double y) { return SomToLatLon(la, lo, kWgs84, 5, 30, x, y); }, nullptr,
         40.0, -75.0, 0},
    };
    return cases;
}

TEST(ProjectionBinding, AgreesWithProjAndRoundTrips)
{
    for (const Case& c : Bindings()) {
        SCOPED_TRACE(c.name);
        double x = 0, y = 0;
        ASSERT_TRUE(c.fwd(x, y, c.lat, c.lon));
        if (c.reference) {
            double rx = 0, ry = 0;
            ASSERT_TRUE(ReferenceForward(c.reference, c.lat, c.lon, rx, ry));
            EXPECT_NEAR(x, rx, c.tolerance);
            EXPECT_NEAR(y, ry, c.tolerance);
        }
        double lat = 0, lon = 0;
        ASSERT_TRUE(c.inv(lat, lon, x, y));
        EXPECT_NEAR(lat, c.lat, 1e-6);
        EXPECT_NEAR(lon, c.lon, 1e-6);
    }
}

// Every binding, after others have set up theirs, converts positions around its own and
// back: the set-up kept for one row never serves another.
TEST(ProjectionBinding, EveryBindingConvertsForwardAndBackInTurn)
{
    for (int round = 0; round < 2; ++round)
        for (const Case& c : Bindings())
            for (const double dLat : {-4.0, 0.0, 3.5})
                for (const double dLon : {-6.0, 0.0, 5.25}) {
                    SCOPED_TRACE(c.name);
                    const double lat = c.lat + dLat, lon = c.lon + dLon;
                    double x = 0, y = 0, backLat = 0, backLon = 0;
                    ASSERT_TRUE(c.fwd(x, y, lat, lon)) << lat << "," << lon;
                    ASSERT_TRUE(c.inv(backLat, backLon, x, y)) << x << "," << y;
                    EXPECT_NEAR(backLat, lat, 1e-6);
                    EXPECT_NEAR(backLon, lon, 1e-6);
                }
}

TEST(ProjectionBinding, PositionsOutsideTheRangeFailAsAnyFailure)
{
    // Metres far outside any projection of the earth, around its edges (the pole line of
    // Robinson lies at pi / 2 a), and values that are no number.
    const double nan = std::nan(""), inf = HUGE_VAL;
    std::vector<double> metres = {nan, inf, -inf, 1e300, -1e300, 1e19, -1e19};
    for (const double f : {0.0, 0.5, 1.0, 1.35, 1.5, 1.5707, 1.5709, 1.6, 2.0, 2.8, 3.1, 3.2, 5.0, 50.0, 1e4})
        metres.insert(metres.end(), {f * kA, -f * kA});
    const std::vector<std::pair<double, double>> badPositions = {
        {nan, 0}, {0, nan}, {inf, 0}, {0, -inf}, {90.5, 0}, {-1000, 10}, {1e300, 0}, {0, 1e300}, {0, -1e19}};

    for (const Case& c : Bindings()) {
        SCOPED_TRACE(c.name);
        for (const double x : metres)
            for (const double y : metres) {
                double lat = 5, lon = 5;
                const bool ok = c.inv(lat, lon, x, y);
                const bool finite = std::isfinite(x) && std::isfinite(y) && std::fabs(x) < 1e18 && std::fabs(y) < 1e18;
                if (!finite) {
                    EXPECT_FALSE(ok) << x << "," << y;
                }
                if (ok) {
                    EXPECT_TRUE(std::isfinite(lon)) << x << "," << y;
                    EXPECT_LE(std::fabs(lat), 90.0) << x << "," << y;
                } else {
                    EXPECT_EQ(lat, 0) << x << "," << y;  // as every failed conversion
                }
            }
        for (const auto& [lat, lon] : badPositions) {
            double x = 5, y = 5;
            EXPECT_FALSE(c.fwd(x, y, lat, lon)) << lat << "," << lon;
            EXPECT_EQ(x, 0);
            EXPECT_EQ(y, 0);
        }
    }
}

TEST(ProjectionBinding, UnsetParametersFailWithZero)
{
    double x = 5, y = 5;
    EXPECT_FALSE(LatLonToLamcc(x, y, kWgs84, 777, 45, -96, 0, 40, -90));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // Only exactly 777 is unset.
    EXPECT_TRUE(LatLonToLamcc(x, y, kWgs84, 777.0000001, 45, -96, 0, 40, -90));
    // The origin latitude of the Lambert conic is not required.
    EXPECT_TRUE(LatLonToLamcc(x, y, kWgs84, 33, 45, -96, 777, 40, -90));
    // Albers refuses an unset origin latitude rather than using 777 degrees.
    x = y = 5;
    EXPECT_FALSE(LatLonToAlbers(x, y, kWgs84, 777, 29.5, 45.5, -96, 40, -90));
    EXPECT_EQ(x, 0);
    double lat = 5, lon = 5;
    EXPECT_FALSE(AlbersToLatLon(lat, lon, kWgs84, 777, 29.5, 45.5, -96, 1000, 1000));
    EXPECT_EQ(lat, 0);
    EXPECT_EQ(lon, 0);
    EXPECT_FALSE(LatLonToEquidistantConic(x, y, kWgs84, 40, 777, 20, 0, 50, 20));
    EXPECT_FALSE(LatLonToVnsp(x, y, kWgs84, 777, 0, 0, 10, 10));
    EXPECT_FALSE(LatLonToSom(x, y, kWgs84, 777, 30, 10, 10));
    EXPECT_FALSE(LatLonToBonne(x, y, kWgs84, 45, 777, 10, 10));
    EXPECT_FALSE(SinusoidalToLatLon(lat, lon, kWgs84, 777, 0, 0));
}

TEST(ProjectionBinding, LibraryFailuresAreReported)
{
    double x = 5, y = 5;
    // Standard parallels symmetric about the equator do not define a cone.
    EXPECT_FALSE(LatLonToLamcc(x, y, kWgs84, 30, -30, 0, 0, 10, 10));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_FALSE(LatLonToAlbers(x, y, kWgs84, 0, 30, -30, 0, 10, 10));
    // Antipode of the azimuthal centre, far side of the perspective globe.
    EXPECT_FALSE(LatLonToLaea(x, y, kWgs84, 52, 10, -52, -170));
    EXPECT_FALSE(LatLonToVnsp(x, y, kWgs84, 35786000, 0, 0, 0, 180));
    EXPECT_EQ(x, 0);
    // Mercator at a pole.
    EXPECT_FALSE(LatLonToMercator(x, y, kWgs84, 90, 10));
    // Sinusoidal beyond the pole line: latitude 0 on the central meridian.
    double lat = 5, lon = 5;
    EXPECT_FALSE(SinusoidalToLatLon(lat, lon, kWgs84, 15, 0, 1.1e7));
    EXPECT_EQ(lat, 0);
    EXPECT_EQ(lon, 15);
}

TEST(ProjectionBinding, DefinedValuesAndForms)
{
    double x, y, x2, y2;
    // Mercator: x = a * lambda on the equator.
    ASSERT_TRUE(LatLonToMercator(x, y, kWgs84, 0, 1));
    EXPECT_NEAR(x, kA * std::numbers::pi / 180, 1e-9);
    EXPECT_NEAR(y, 0, 1e-9);
    // Longitude difference: PROJ-based wrappers do not reduce it, GCTP ones do.
    ASSERT_TRUE(LatLonToSinusoidal(x, y, kWgs84, 0, 0, 190));
    EXPECT_NEAR(x, kA * 190 * std::numbers::pi / 180, 1e-6);
    ASSERT_TRUE(LatLonToAlbers(x, y, kWgs84, 0, 29.5, 45.5, 0, 40, 190));
    ASSERT_TRUE(LatLonToAlbers(x2, y2, kWgs84, 0, 29.5, 45.5, 0, 40, -170));
    EXPECT_DOUBLE_EQ(x, x2);
    EXPECT_DOUBLE_EQ(y, y2);
    // The one-parallel conic ignores the second parallel.
    ASSERT_TRUE(LatLonToEquidistantConic(x, y, kWgs84, 40, 50, 20, 0, 55, 31));
    ASSERT_TRUE(LatLonToEquidistantConic(x2, y2, kWgs84, 40, -10, 20, 0, 55, 31));
    EXPECT_EQ(x, x2);
    EXPECT_EQ(y, y2);
    // Bonne on the equator is exactly the sinusoidal.
    ASSERT_TRUE(LatLonToBonne(x, y, kWgs84, 0, 12, 47, 3));
    ASSERT_TRUE(LatLonToSinusoidal(x2, y2, kWgs84, 12, 47, 3));
    EXPECT_EQ(x, x2);
    EXPECT_EQ(y, y2);
    double lat, lon, lat2, lon2;
    ASSERT_TRUE(BonneToLatLon(lat, lon, kWgs84, 0, 12, x, y));
    ASSERT_TRUE(SinusoidalToLatLon(lat2, lon2, kWgs84, 12, x, y));
    EXPECT_EQ(lat, lat2);
    EXPECT_EQ(lon, lon2);
    // The azimuthal inverse at the centre is the centre.
    ASSERT_TRUE(LaeaToLatLon(lat, lon, kWgs84, 52, 10, 0, 0));
    EXPECT_NEAR(lat, 52, 1e-12);
    EXPECT_NEAR(lon, 10, 1e-12);
    // Pass-through whatever the datum.
    ASSERT_TRUE(LatLonProjForward(x, y, 7, 12.5, -3.25));
    EXPECT_EQ(x, -3.25);
    EXPECT_EQ(y, 12.5);
}

TEST(ProjectionBinding, InterleavedParametersAndEllipsoids)
{
    // Kept set-ups must never leak into a call with other parameters or another ellipsoid.
    int clarke1866 = -1;
    for (int i = 1; i <= BuiltInDatumCount && clarke1866 < 0; ++i)
        if (DatumTable[i].EllipsoidIndex == 4) clarke1866 = i;
    ASSERT_GT(clarke1866, 0);
    double xa, ya, xb, yb, xc, yc, x, y;
    ASSERT_TRUE(LatLonToLamcc(xa, ya, kWgs84, 33, 45, -96, 0, 40, -90));
    ASSERT_TRUE(LatLonToLamcc(xb, yb, kWgs84, 30, 50, -96, 0, 40, -90));
    ASSERT_TRUE(LatLonToLamcc(xc, yc, clarke1866, 33, 45, -96, 0, 40, -90));
    ASSERT_TRUE(LatLonToLamcc(x, y, kWgs84, 33, 45, -96, 0, 40, -90));
    EXPECT_EQ(x, xa);
    EXPECT_EQ(y, ya);
    EXPECT_NE(ya, yb);
    EXPECT_GT(std::fabs(yc - ya), 1.0);
    ASSERT_TRUE(LatLonToSinusoidal(xa, ya, kWgs84, 0, 45, 10));
    ASSERT_TRUE(LatLonToSinusoidal(xc, yc, clarke1866, 0, 45, 10));
    EXPECT_GT(std::fabs(yc - ya), 1.0);
    double rx, ry;
    ASSERT_TRUE(ReferenceForward("+proj=sinu +lon_0=0 +ellps=clrk66", 45, 10, rx, ry));
    EXPECT_NEAR(xc, rx, 1e-3);
    EXPECT_NEAR(yc, ry, 1e-3);
}

}  // namespace
}  // namespace geodesy
