// Projections checked against PROJ set up independently from proj-strings, plus the
// unset-parameter, failure and longitude-reduction rules of the binding.
#include "geodesy/projection_binding.h"

#include <gtest/gtest.h>
#include <proj.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "geodesy/datums.h"
#include "tests/support/user_locales.h"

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

struct Case {
    const char* name;
    Projection projection;
    ProjectionArgs args;
    const char* reference;  // PROJ definition of the same projection, or nullptr
    double lat, lon;
    double tolerance;  // metres against the reference

    bool Forward(double lat, double lon, double& x, double& y) const
    {
        return ProjectForward(projection, kWgs84, args, lat, lon, x, y);
    }
    bool Inverse(double x, double y, double& lat, double& lon) const
    {
        return ProjectInverse(projection, kWgs84, args, x, y, lat, lon);
    }
};

// Every projection with parameters of a real map and a position on it.
const std::vector<Case>& Bindings()
{
    static const std::vector<Case> cases = {
        {"lcc", Projection::LambertConformalConic, {33, 45, -96, 0},
         "+proj=lcc +lat_1=33 +lat_2=45 +lon_0=-96 +lat_0=0 +ellps=WGS84", 40.5, -80.25, 1e-3},
        {"laea (sphere of radius a)", Projection::LambertAzimuthal, {52, 10},
         "+proj=laea +lat_0=52 +lon_0=10 +R=6378137", 45.1, 25.7, 1e-3},
        {"equidistant conic, one parallel", Projection::EquidistantConic, {40, 60, 20, 0},
         "+proj=eqdc +lat_1=40 +lat_2=40 +lon_0=20 +lat_0=0 +ellps=WGS84", 55.3, 31.2, 1e-3},
        {"albers", Projection::Albers, {23, 29.5, 45.5, -96},
         "+proj=aea +lat_0=23 +lat_1=29.5 +lat_2=45.5 +lon_0=-96 +ellps=WGS84", 35.0, -75.0, 1e-3},
        {"polyconic", Projection::Polyconic, {-100}, "+proj=poly +lat_0=0 +lon_0=-100 +ellps=WGS84", 30.0, -110.0,
         1e-3},
        {"sinusoidal", Projection::Sinusoidal, {15}, "+proj=sinu +lon_0=15 +ellps=WGS84", -33.9, 18.4, 1e-3},
        {"mercator", Projection::Mercator, {}, "+proj=merc +lon_0=0 +k_0=1 +ellps=WGS84", 60.0, 24.9, 1e-3},
        {"van der grinten", Projection::VanDerGrinten, {0}, "+proj=vandg +lon_0=0 +R=6378137", 48.8, 2.3, 1e-2},
        {"vertical near-side perspective", Projection::NearSidePerspective, {35786000, 0, 0},
         "+proj=nsper +h=35786000 +lat_0=0 +lon_0=0 +R=6378137", 30.0, 20.0, 1e-2},
        // GCTP's rounded constants differ from PROJ's exact ones by about 5e-6.
        {"wagner iv", Projection::WagnerIV, {0}, "+proj=wag4 +lon_0=0 +R=6378137", 40.0, 100.0, 100},
        {"bonne", Projection::Bonne, {45, 5}, "+proj=bonne +lat_1=45 +lon_0=5 +ellps=WGS84", 50.0, -2.0, 1e-3},
        {"bonne, southern standard parallel", Projection::Bonne, {-45, 0},
         "+proj=bonne +lat_1=-45 +lon_0=0 +ellps=WGS84", -50.0, 10.0, 1e-3},
        // GCTP's Robinson is the standard one enlarged by pi / (2 * 1.3523); both
        // interpolate the same published table, by different schemes.
        {"robinson", Projection::Robinson, {0}, "+proj=robin +lon_0=0 +R=7408677", 40.0, 100.0, 1000},
        {"space oblique mercator", Projection::SpaceObliqueMercator, {5, 30}, nullptr, 40.0, -75.0, 0},
    };
    return cases;
}

TEST(ProjectionBinding, AgreesWithProjAndRoundTrips)
{
    for (const Case& c : Bindings()) {
        SCOPED_TRACE(c.name);
        double x = 0, y = 0;
        ASSERT_TRUE(c.Forward(c.lat, c.lon, x, y));
        if (c.reference) {
            double rx = 0, ry = 0;
            ASSERT_TRUE(ReferenceForward(c.reference, c.lat, c.lon, rx, ry));
            EXPECT_NEAR(x, rx, c.tolerance);
            EXPECT_NEAR(y, ry, c.tolerance);
        }
        double lat = 0, lon = 0;
        ASSERT_TRUE(c.Inverse(x, y, lat, lon));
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
                    ASSERT_TRUE(c.Forward(lat, lon, x, y)) << lat << "," << lon;
                    ASSERT_TRUE(c.Inverse(x, y, backLat, backLon)) << x << "," << y;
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
                const bool ok = c.Inverse(x, y, lat, lon);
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
            EXPECT_FALSE(c.Forward(lat, lon, x, y)) << lat << "," << lon;
            EXPECT_EQ(x, 0);
            EXPECT_EQ(y, 0);
        }
    }
}

TEST(ProjectionBinding, UnsetParametersFailWithZero)
{
    double x = 5, y = 5;
    EXPECT_FALSE(ProjectForward(Projection::LambertConformalConic, kWgs84, {777, 45, -96, 0}, 40, -90, x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // Only exactly 777 is unset.
    EXPECT_TRUE(ProjectForward(Projection::LambertConformalConic, kWgs84, {777.0000001, 45, -96, 0}, 40, -90, x, y));
    // The origin latitude of the Lambert conic is not required.
    EXPECT_TRUE(ProjectForward(Projection::LambertConformalConic, kWgs84, {33, 45, -96, 777}, 40, -90, x, y));
    // Albers refuses an unset origin latitude rather than using 777 degrees.
    x = y = 5;
    EXPECT_FALSE(ProjectForward(Projection::Albers, kWgs84, {777, 29.5, 45.5, -96}, 40, -90, x, y));
    EXPECT_EQ(x, 0);
    double lat = 5, lon = 5;
    EXPECT_FALSE(ProjectInverse(Projection::Albers, kWgs84, {777, 29.5, 45.5, -96}, 1000, 1000, lat, lon));
    EXPECT_EQ(lat, 0);
    EXPECT_EQ(lon, 0);
    EXPECT_FALSE(ProjectForward(Projection::EquidistantConic, kWgs84, {40, 777, 20, 0}, 50, 20, x, y));
    EXPECT_FALSE(ProjectForward(Projection::NearSidePerspective, kWgs84, {777, 0, 0}, 10, 10, x, y));
    EXPECT_FALSE(ProjectForward(Projection::SpaceObliqueMercator, kWgs84, {777, 30}, 10, 10, x, y));
    EXPECT_FALSE(ProjectForward(Projection::Bonne, kWgs84, {45, 777}, 10, 10, x, y));
    EXPECT_FALSE(ProjectInverse(Projection::Sinusoidal, kWgs84, {777}, 0, 0, lat, lon));
    // The Landsat numbers are 32-bit whole numbers; anything else fails as unset ones do.
    const std::vector<ProjectionArgs> notLandsatNumbers = {{5.5, 30}, {5, std::nan("")}, {1e300, 30}, {5, -3e9}};
    for (const ProjectionArgs& landsat : notLandsatNumbers) {
        x = y = lat = lon = 5;
        EXPECT_FALSE(ProjectForward(Projection::SpaceObliqueMercator, kWgs84, landsat, 10, 10, x, y));
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
        EXPECT_FALSE(ProjectInverse(Projection::SpaceObliqueMercator, kWgs84, landsat, 1000, 1000, lat, lon));
        EXPECT_EQ(lat, 0);
        EXPECT_EQ(lon, 0);
    }
}

TEST(ProjectionBinding, LibraryFailuresAreReported)
{
    double x = 5, y = 5;
    // Standard parallels symmetric about the equator do not define a cone.
    EXPECT_FALSE(ProjectForward(Projection::LambertConformalConic, kWgs84, {30, -30, 0, 0}, 10, 10, x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_FALSE(ProjectForward(Projection::Albers, kWgs84, {0, 30, -30, 0}, 10, 10, x, y));
    // Antipode of the azimuthal centre, far side of the perspective globe.
    EXPECT_FALSE(ProjectForward(Projection::LambertAzimuthal, kWgs84, {52, 10}, -52, -170, x, y));
    EXPECT_FALSE(ProjectForward(Projection::NearSidePerspective, kWgs84, {35786000, 0, 0}, 0, 180, x, y));
    EXPECT_EQ(x, 0);
    // Mercator at a pole.
    EXPECT_FALSE(ProjectForward(Projection::Mercator, kWgs84, {}, 90, 10, x, y));
    // Sinusoidal beyond the pole line: latitude 0 on the central meridian.
    double lat = 5, lon = 5;
    EXPECT_FALSE(ProjectInverse(Projection::Sinusoidal, kWgs84, {15}, 0, 1.1e7, lat, lon));
    EXPECT_EQ(lat, 0);
    EXPECT_EQ(lon, 15);
}

TEST(ProjectionBinding, DefinedValuesAndForms)
{
    double x, y, x2, y2;
    // Mercator: x = a * lambda on the equator.
    ASSERT_TRUE(ProjectForward(Projection::Mercator, kWgs84, {}, 0, 1, x, y));
    EXPECT_NEAR(x, kA * std::numbers::pi / 180, 1e-9);
    EXPECT_NEAR(y, 0, 1e-9);
    // Longitude difference: PROJ-based projections do not reduce it, GCTP ones do.
    ASSERT_TRUE(ProjectForward(Projection::Sinusoidal, kWgs84, {0}, 0, 190, x, y));
    EXPECT_NEAR(x, kA * 190 * std::numbers::pi / 180, 1e-6);
    ASSERT_TRUE(ProjectForward(Projection::Albers, kWgs84, {0, 29.5, 45.5, 0}, 40, 190, x, y));
    ASSERT_TRUE(ProjectForward(Projection::Albers, kWgs84, {0, 29.5, 45.5, 0}, 40, -170, x2, y2));
    EXPECT_DOUBLE_EQ(x, x2);
    EXPECT_DOUBLE_EQ(y, y2);
    // The one-parallel conic ignores the second parallel.
    ASSERT_TRUE(ProjectForward(Projection::EquidistantConic, kWgs84, {40, 50, 20, 0}, 55, 31, x, y));
    ASSERT_TRUE(ProjectForward(Projection::EquidistantConic, kWgs84, {40, -10, 20, 0}, 55, 31, x2, y2));
    EXPECT_EQ(x, x2);
    EXPECT_EQ(y, y2);
    // Bonne on the equator is exactly the sinusoidal.
    ASSERT_TRUE(ProjectForward(Projection::Bonne, kWgs84, {0, 12}, 47, 3, x, y));
    ASSERT_TRUE(ProjectForward(Projection::Sinusoidal, kWgs84, {12}, 47, 3, x2, y2));
    EXPECT_EQ(x, x2);
    EXPECT_EQ(y, y2);
    double lat, lon, lat2, lon2;
    ASSERT_TRUE(ProjectInverse(Projection::Bonne, kWgs84, {0, 12}, x, y, lat, lon));
    ASSERT_TRUE(ProjectInverse(Projection::Sinusoidal, kWgs84, {12}, x, y, lat2, lon2));
    EXPECT_EQ(lat, lat2);
    EXPECT_EQ(lon, lon2);
    // The azimuthal inverse at the centre is the centre.
    ASSERT_TRUE(ProjectInverse(Projection::LambertAzimuthal, kWgs84, {52, 10}, 0, 0, lat, lon));
    EXPECT_NEAR(lat, 52, 1e-12);
    EXPECT_NEAR(lon, 10, 1e-12);
    // Pass-through whatever the datum.
    ASSERT_TRUE(ProjectForward(Projection::LatLon, 7, {}, 12.5, -3.25, x, y));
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
    ASSERT_TRUE(ProjectForward(Projection::LambertConformalConic, kWgs84, {33, 45, -96, 0}, 40, -90, xa, ya));
    ASSERT_TRUE(ProjectForward(Projection::LambertConformalConic, kWgs84, {30, 50, -96, 0}, 40, -90, xb, yb));
    ASSERT_TRUE(ProjectForward(Projection::LambertConformalConic, clarke1866, {33, 45, -96, 0}, 40, -90, xc, yc));
    ASSERT_TRUE(ProjectForward(Projection::LambertConformalConic, kWgs84, {33, 45, -96, 0}, 40, -90, x, y));
    EXPECT_EQ(x, xa);
    EXPECT_EQ(y, ya);
    EXPECT_NE(ya, yb);
    EXPECT_GT(std::fabs(yc - ya), 1.0);
    ASSERT_TRUE(ProjectForward(Projection::Sinusoidal, kWgs84, {0}, 45, 10, xa, ya));
    ASSERT_TRUE(ProjectForward(Projection::Sinusoidal, clarke1866, {0}, 45, 10, xc, yc));
    EXPECT_GT(std::fabs(yc - ya), 1.0);
    double rx, ry;
    ASSERT_TRUE(ReferenceForward("+proj=sinu +lon_0=0 +ellps=clrk66", 45, 10, rx, ry));
    EXPECT_NEAR(xc, rx, 1e-3);
    EXPECT_NEAR(yc, ry, 1e-3);
}

// The set-up text PROJ reads for Mercator (inverse), Sinusoidal, Polyconic (inverse) and
// Bonne is written with a point whatever the locale: PROJ stops a number at a comma, so the
// ellipsoid would become a sphere and the standard parallel whole degrees, without an error.
// Each locale takes a datum and a parallel of its own, so its set-up is made under it, not
// kept from another; the reference is PROJ set up here from literal texts.
TEST(ProjectionBinding, SetUpsMadeUnderEveryLocaleAgreeWithProj)
{
    const struct {
        const char* datum;
        const char* ellipsoid;  // the datum's ellipsoid for PROJ
        double parallel;        // Bonne's standard parallel
        const char* parallelText;
    } sets[] = {
        {"Kertau 1948", "+a=6377304.063 +rf=300.8017", 41.5, "41.5"},
        {"Israeli", "+a=6378300.789 +rf=293.466", 42.25, "42.25"},
        {"NGO1948", "+a=6377492.0176 +rf=299.1528", 43.75, "43.75"},
    };
    std::size_t next = 0;
    testsupport::UnderEachUserLocale([&] {
        const auto& set = sets[next++ % std::size(sets)];
        const int datum = FindDatumIndex(set.datum);
        ASSERT_NE(datum, kWgs84) << set.datum;
        const std::string ellipsoid = set.ellipsoid;
        const struct {
            const char* name;
            Projection projection;
            ProjectionArgs args;
            std::string reference;
        } cases[] = {
            {"mercator", Projection::Mercator, {}, "+proj=merc +lon_0=0 +k_0=1 " + ellipsoid},
            {"sinusoidal", Projection::Sinusoidal, {5}, "+proj=sinu +lon_0=5 " + ellipsoid},
            {"polyconic", Projection::Polyconic, {5}, "+proj=poly +lat_0=0 +lon_0=5 " + ellipsoid},
            {"bonne", Projection::Bonne, {set.parallel, 5},
             "+proj=bonne +lat_1=" + std::string(set.parallelText) + " +lon_0=5 " + ellipsoid},
        };
        const double lat = 48.25, lon = 11.75;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            double x = 0, y = 0, rx = 0, ry = 0, backLat = 0, backLon = 0;
            ASSERT_TRUE(ProjectForward(c.projection, datum, c.args, lat, lon, x, y));
            ASSERT_TRUE(ReferenceForward(c.reference, lat, lon, rx, ry));
            EXPECT_NEAR(x, rx, 1e-3);
            EXPECT_NEAR(y, ry, 1e-3);
            ASSERT_TRUE(ProjectInverse(c.projection, datum, c.args, x, y, backLat, backLon));
            EXPECT_NEAR(backLat, lat, 1e-8);
            EXPECT_NEAR(backLon, lon, 1e-8);
        }
    });
}

}  // namespace
}  // namespace geodesy
