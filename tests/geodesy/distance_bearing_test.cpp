// Distance and bearing formulas against values worked out from their definitions, and
// the true/magnetic bearing conversions with a hand-entered variation.
#include "geodesy/distance_bearing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/globals.h"
#include "geodesy/datums.h"
#include "geodesy/magnetic_variation.h"
#include "platform/clock.h"

namespace app {
namespace {

class DistanceBearing : public testing::Test {
protected:
    void SetUp() override
    {
        core::TheMapSession().SphericalDistances = true;
        core::TheSettings().DistanceUnit = "Kilometers";
        core::TheMapSession().SourceDatumIndex = geodesy::Wgs84DatumIndex;
    }
};

// Central angle by the spherical law of cosines, in minutes of arc.
double ArcMinutes(double lat1, double lon1, double lat2, double lon2)
{
    const double d = std::numbers::pi / 180;
    return std::acos(std::sin(lat1 * d) * std::sin(lat2 * d) +
                     std::cos(lat1 * d) * std::cos(lat2 * d) * std::cos((lon2 - lon1) * d)) /
           d * 60;
}

TEST_F(DistanceBearing, GreatCircleDistanceInEachUnit)
{
    EXPECT_NEAR(geodesy::DistanceInUnit("meters", 0, 0, 0, 1), 111120, 1e-6);
    EXPECT_NEAR(geodesy::DistanceInUnit("", 0, 0, 0, 1), 111.12, 1e-9);
    core::TheSettings().DistanceUnit = "Nautical Miles";
    EXPECT_NEAR(geodesy::DistanceInUnit("", 0, 0, 0, 1), 60, 1e-9);
    EXPECT_NEAR(geodesy::DistanceInUnit("", 51.5, -0.1, 40.7, -74), ArcMinutes(51.5, -0.1, 40.7, -74), 1e-6);
    core::TheSettings().DistanceUnit = "Miles";
    EXPECT_NEAR(geodesy::DistanceInUnit("", 0, 0, 0, 1), 60 * 1.852 * 0.621371192237334, 1e-9);
    core::TheSettings().DistanceUnit = "Furlongs";  // any other name: kilometres
    EXPECT_NEAR(geodesy::DistanceInUnit("", 0, 0, 0, 1), 111.12, 1e-9);
    // Only all four zero, or coincident points, give 0.
    EXPECT_GT(geodesy::DistanceInUnit("", 10, 5, -5, -10), 0);
    EXPECT_EQ(geodesy::DistanceInUnit("", 0, 0, 0, 0), 0);
    EXPECT_EQ(geodesy::DistanceInUnit("", 12, 34, 12, 34), 0);
}

TEST_F(DistanceBearing, EllipsoidalModeUsesGeocentricLatitudes)
{
    core::TheMapSession().SphericalDistances = false;
    const double f = 1 / 298.257223563;
    const double geocentric =
        std::atan((1 - f) * (1 - f) * std::tan(50 * std::numbers::pi / 180)) * 180 / std::numbers::pi;
    EXPECT_NEAR(geodesy::DistanceInUnit("meters", 0, 10, 50, 10), geocentric * 60 * 1852, 1e-6);
}

TEST_F(DistanceBearing, InitialBearings)
{
    struct {
        double lat1, lon1, lat2, lon2, bearing;
    } cases[] = {
        {0, 0, 0, 1, 90},
        {0, 0, 0, -1, 270},
        {0, 0, 1, 0, 0},
        {0, 0, -1, 0, 180},
        // London to New York, from the spherical formula atan2 form.
        {51.5, -0.1, 40.7, -74, 288.33606},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bearing);
        EXPECT_NEAR(geodesy::BearingDegrees(c.lat1, c.lon1, c.lat2, c.lon2), c.bearing, 1e-3);
    }
}

TEST_F(DistanceBearing, RhumbLines)
{
    core::TheSettings().DistanceUnit = "Nautical Miles";
    // Along the equator the distance is the longitude difference in minutes.
    EXPECT_NEAR(geodesy::RhumbLineDistance(0, 10, 0, 12.5), 150, 1e-9);
    // The shorter way across the antimeridian.
    EXPECT_NEAR(geodesy::RhumbLineDistance(0, 170, 0, -170), 1200, 1e-9);
    EXPECT_NEAR(geodesy::RhumbLineBearing(0, 170, 0, -170), 90, 1e-9);
    EXPECT_NEAR(geodesy::RhumbLineBearing(0, -170, 0, 170), 270, 1e-9);
    // Due north: distance is the latitude difference.
    EXPECT_NEAR(geodesy::RhumbLineDistance(10, 20, 30, 20), 1200, 1e-9);
    EXPECT_NEAR(geodesy::RhumbLineBearing(30, 20, 10, 20), 180, 1e-9);
    // A 45-degree loxodrome: the longitude change equals the Mercator latitude change.
    const double d = std::numbers::pi / 180;
    const double dLon = std::log(std::tan(std::numbers::pi / 4 + 30 * d / 2)) / d;
    EXPECT_NEAR(geodesy::RhumbLineBearing(0, 0, 30, dLon), 45, 1e-9);
    EXPECT_NEAR(geodesy::RhumbLineDistance(0, 0, 30, dLon), 30 * 60 * std::sqrt(2.0), 1e-6);
}

TEST_F(DistanceBearing, FloatMod)
{
    const double twoPi = 2 * std::numbers::pi;
    EXPECT_DOUBLE_EQ(geodesy::FloatMod(-twoPi, twoPi), twoPi);
    EXPECT_DOUBLE_EQ(geodesy::FloatMod(-1, twoPi), twoPi - 1);
    EXPECT_DOUBLE_EQ(geodesy::FloatMod(7, 3), 1);
}

TEST_F(DistanceBearing, MagneticBearings)
{
    const double map = -3.5;  // 3 30 W entered with the map
    EXPECT_DOUBLE_EQ(geodesy::MagneticVariationAt(10, 10, map), -3.5);
    EXPECT_DOUBLE_EQ(geodesy::TrueToMagneticBearing(777, 358, 10, 10, map), 1.5);
    EXPECT_DOUBLE_EQ(geodesy::TrueToMagneticBearing(-777, 358, 10, 10, map), 1.5);
    EXPECT_DOUBLE_EQ(geodesy::TrueToMagneticBearing(0, 123, 10, 10, map), 123);
    EXPECT_DOUBLE_EQ(geodesy::TrueToMagneticBearing(10, 0, 10, 10, map), 350);
    EXPECT_DOUBLE_EQ(geodesy::MagneticToTrueBearing(1.5, 10, 10, map), 358);

    // No variation with the map: the model for today's date, and -777 when it has none.
    platform::FakeClock clock;
    clock.now = 45823.0;  // 15 June 2025
    platform::InstallClock(&clock);
    const double model = geodesy::ComputeDeclination(15, 6, 2025, 50, 10);
    EXPECT_DOUBLE_EQ(geodesy::TrueToMagneticBearing(777, 100, 50, 10, 777), 100 - model);
    EXPECT_EQ(geodesy::TrueToMagneticBearing(777, 100, 85, 10, 777), -777);
    EXPECT_EQ(geodesy::MagneticToTrueBearing(100, 85, 10, 777), -777);
    platform::InstallClock(nullptr);
}

}  // namespace
}  // namespace app
