// The NMEA simulator: positions against great-circle steps worked out here on the
// nautical-mile sphere, the sentence fields, and gpsd's decoder reading every sentence.
#include "app/program_state.h"
#include "navigation/nmea_simulator.h"

#include "core/globals.h"
#include "gps/nmea_host.h"
#include "gps/nmea_input.h"
#include "gps/position_source.h"
#include "navigation/moving_map.h"
#include "platform/clock.h"
#include "tests/support/navigation_host_stubs.h"
#include "tests/support/nmea_host_stub.h"

#include <gtest/gtest.h>

#include <functional>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <unistd.h>

namespace {

// Full double precision matters here because the step tests below compare metres to within 1e-6.
constexpr double kPi = std::numbers::pi;
constexpr double kRad = kPi / 180.0;
// Half the circumference is 180 * 60 = 10800 minutes of arc, so dividing its length in metres by
// pi gives the radius, about 6366707 m.
constexpr double kEarthMetres = 1852.0 * 10800.0 / kPi;  // one minute of arc is one nautical mile

// Haversine distance and initial bearing on that sphere.
double Metres(double lat1, double lon1, double lat2, double lon2)
{
    // Haversine keeps its precision for steps of a few metres, where an arc cosine of a value
    // close to 1 would lose most of its digits.
    const double a = std::pow(std::sin((lat2 - lat1) * kRad / 2), 2) +
                     std::cos(lat1 * kRad) * std::cos(lat2 * kRad) * std::pow(std::sin((lon2 - lon1) * kRad / 2), 2);
    return 2 * kEarthMetres * std::asin(std::sqrt(a));
}
double Bearing(double lat1, double lon1, double lat2, double lon2)
{
    const double y = std::sin((lon2 - lon1) * kRad) * std::cos(lat2 * kRad);
    const double x = std::cos(lat1 * kRad) * std::sin(lat2 * kRad) -
                     std::sin(lat1 * kRad) * std::cos(lat2 * kRad) * std::cos((lon2 - lon1) * kRad);
    // atan2 gives -180 to 180 degrees; adding 360 before the remainder brings the result into 0 to
    // 360, so -45 becomes 315.
    return std::fmod(std::atan2(y, x) / kRad + 360.0, 360.0);
}

// Counts fields from 0, the sentence name, by stepping over n commas. The field ends at the next
// comma or at the star, so the last one comes back without the checksum. The sentence must hold at
// least n commas, because a failed find plus 1 wraps to 0 and starts again from the beginning.
std::string Field(const std::string& sentence, int n)
{
    std::size_t start = 0;
    for (int i = 0; i < n; ++i) start = sentence.find(',', start) + 1;
    const std::size_t end = sentence.find_first_of(",*", start);
    return sentence.substr(start, end - start);
}

// The same variation wherever the position is.
std::function<double(double, double)> Variation(double degrees)
{
    return [degrees](double, double) { return degrees; };
}

class NmeaSimulatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tick test writes to the shared simulator, settings and moving map states, so each
        // test starts from a reset program and does not depend on the order of the tests.
        app::ResetAllState();
    }
    // A private state for the tests that call the step functions directly; the tick test uses the
    // program's own one instead.
    navigation::TSimulatorState sim;
};

TEST_F(NmeaSimulatorTest, EachTickIsAGreatCircleStep)
{
    struct Case {
        double lat, lon, course, knots;
    };
    // The speeds make round steps: 3600 knots is one nautical mile a second and 36000 is ten,
    // 18520 m. The places cover both hemispheres, the date line, a high latitude and a standstill.
    const Case cases[] = {{51.5, -0.1, 37.0, 3600.0}, {-33.9, 151.2, 200.0, 7200.0}, {10.0, 179.99, 90.0, 36000.0},
                          {70.0, 20.0, 315.0, 360.0}, {0.0, 0.0, 0.0, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.lat << " " << c.lon);
        sim.SimLat = c.lat;
        sim.SimLon = c.lon;
        sim.SimCourse = c.course;
        sim.SimSpeed = c.knots;
        // Each pass measures from the position the previous one left, so the course is the initial
        // bearing of every single step, not of the whole path.
        for (int i = 0; i < 3; ++i) {
            const double lat = sim.SimLat, lon = sim.SimLon;
            navigation::SimulatorStep(sim, 1.0, Variation(777.0), 45000.0);
            // One second of travel along the course.
            EXPECT_NEAR(Metres(lat, lon, sim.SimLat, sim.SimLon), c.knots / 3600.0 * 1852.0, 1e-6);
            // A step of zero length has no direction to compare.
            if (c.knots > 0) {
                EXPECT_NEAR(Bearing(lat, lon, sim.SimLat, sim.SimLon), c.course, 1e-6);
            }
        }
        // Across the date line the longitude goes on from -180.
        if (c.lon == 179.99) {
            // Three steps of 10 miles are 0.5 degrees of arc, and dividing by cos(10) = 0.9848
            // gives 0.5077 degrees of longitude, ending near -179.5023. The tolerance is wide
            // because an eastward great circle leaves its parallel slightly.
            EXPECT_NEAR(sim.SimLon, 179.99 + 30.0 / 60.0 / std::cos(10.0 * kRad) - 360.0, 1e-3);
        }
    }
}

TEST_F(NmeaSimulatorTest, SentenceFields)
{
    sim.SimLat = 5.5;
    sim.SimLon = -33.25;
    sim.SimSpeed = 10;
    sim.SimCourse = 359;
    // 10 km/h for one second along 359 degrees; UTC 15 Mar 2023 13:14:15.
    const double utc = 45000.0 + (13 * 3600 + 14 * 60 + 15) / 86400.0;
    // The variation is the one at the new position.
    double askedLat = 0, askedLon = 0;
    // Records the position it is asked about, so that the test can tell the new position from the
    // old one.
    const auto variationAt = [&](double lat, double lon) {
        askedLat = lat;
        askedLon = lon;
        return -4.25;
    };
    const std::string s = navigation::SimulatorStep(sim, navigation::SimKnotsFactor("KPH"), variationAt, utc);
    EXPECT_EQ(askedLat, sim.SimLat);
    EXPECT_EQ(askedLon, sim.SimLon);
    // The course is almost due north, so a latitude above the starting 5.5 rules out a lookup made
    // before the move.
    EXPECT_GT(askedLat, 5.5);
    EXPECT_EQ(s.substr(0, 7), "$GPRMC,");
    EXPECT_EQ(Field(s, 1), "131415");
    EXPECT_EQ(Field(s, 2), "A");
    EXPECT_EQ(Field(s, 3), "530.001");  // 2.78 m north: 0.00149989 minutes
    EXPECT_EQ(Field(s, 4), "N");
    // 33.25 degrees is 33 degrees 15 minutes, with the sign moved to the next field. The westward
    // drift, about 5 cm, is lost in the rounding.
    EXPECT_EQ(Field(s, 5), "3315.000");
    EXPECT_EQ(Field(s, 6), "W");
    // 10 km/h divided by 1.852 is 5.3996: the sentence carries knots whatever unit the simulator
    // is set in.
    EXPECT_EQ(Field(s, 7), "5.3996");
    EXPECT_EQ(Field(s, 8), "359.0");
    EXPECT_EQ(Field(s, 9), "150323");
    // 4.25 is exact in binary, so this is a true tie, and it has to round away from zero.
    EXPECT_EQ(Field(s, 10), "4.3");  // |v| to one decimal
    EXPECT_EQ(Field(s, 11), "W");
    // The checksum covers what lies between the dollar sign and the star: dropping the first
    // character and the last three leaves size - 4. The returned sentence has no line ending, or
    // these offsets would be wrong.
    EXPECT_EQ(s.substr(s.size() - 3), "*" + navigation::SimSentenceChecksum(s.substr(1, s.size() - 4)));

    // No variation known: both fields empty. Speed 0 repeats the position.
    sim.SimSpeed = 0;
    sim.SimLat = 10.0 - 1e-7;  // minutes round to 60.000: carried into the degrees
    sim.SimLon = 0.0;
    const std::string still = navigation::SimulatorStep(sim, 1.0, Variation(777.0), utc);
    EXPECT_EQ(Field(still, 3), "1000.000");
    EXPECT_EQ(Field(still, 5), "000.000");
    EXPECT_EQ(Field(still, 7), "0.0000");
    // A variation of 777 counts as unknown. Its two fields stay in place but empty, so the commas
    // still give a reader the right field positions.
    EXPECT_EQ(still.substr(still.find("150323")), "150323,,*" + navigation::SimSentenceChecksum(still.substr(1, still.size() - 4)));
}

TEST_F(NmeaSimulatorTest, CourseAndSpeedButtons)
{
    sim.SimCourse = 359;
    navigation::StepSimCourse(sim, 1);
    // North is shown as 360, not 0, and the next step wraps to 1. Going back, 1 - 10 = -9 becomes
    // 351.
    EXPECT_EQ(sim.SimCourse, 360);
    navigation::StepSimCourse(sim, 1);
    EXPECT_EQ(sim.SimCourse, 1);
    navigation::StepSimCourse(sim, -10);
    EXPECT_EQ(sim.SimCourse, 351);
    navigation::StepSimSpeed(sim, 1);
    navigation::StepSimSpeed(sim, -20);
    // The speed stops at zero instead of turning negative, and the next step counts up from there.
    EXPECT_EQ(sim.SimSpeed, 0);
    navigation::StepSimSpeed(sim, 20);
    EXPECT_EQ(sim.SimSpeed, 20);
    EXPECT_DOUBLE_EQ(navigation::SimKnotsFactor("MPH"), 0.8689762419);
    EXPECT_DOUBLE_EQ(navigation::SimKnotsFactor("Knots"), 1.0);
}

TEST_F(NmeaSimulatorTest, GpsdDecodesEverySentence)
{
    if (std::system("command -v gpsdecode >/dev/null 2>&1") != 0) GTEST_SKIP() << "gpsdecode not installed";
    // The process number keeps test programs running at the same time from sharing one log.
    const std::string log =
        (std::filesystem::temp_directory_path() / ("simulator_" + std::to_string(::getpid()) + ".nmea")).string();
    std::vector<std::pair<double, double>> positions;
    {
        // The stream lives in its own block, so it is flushed and closed before gpsdecode reads
        // the file.
        std::ofstream out(log, std::ios::binary);
        sim.SimLat = -41.2;
        sim.SimLon = 174.8;
        sim.SimSpeed = 40;
        sim.SimCourse = 123;
        for (int i = 0; i < 20; ++i) {
            // Times advance one second per sentence from 06:00:00. The line ending is added here
            // because the step returns the bare sentence.
            out << navigation::SimulatorStep(sim, 1.0, Variation(22.5), 45000.25 + i / 86400.0) << "\r\n";
            positions.emplace_back(sim.SimLat, sim.SimLon);
        }
    }
    FILE* p = popen(("gpsdecode -j < '" + log + "' 2>&1").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::vector<std::pair<double, double>> decoded;
    char buf[2048];
    while (fgets(buf, sizeof buf, p)) {
        const std::string line = buf;
        const auto lat = line.find("\"lat\":"), lon = line.find("\"lon\":"), var = line.find("\"magvar\":");
        if (line.find("\"class\":\"TPV\"") == std::string::npos || lat == std::string::npos) continue;
        // The offsets skip the key with its quotes and colon: six characters for lat and lon, nine
        // for magvar.
        decoded.emplace_back(std::atof(line.c_str() + lat + 6), std::atof(line.c_str() + lon + 6));
        ASSERT_NE(var, std::string::npos);
        EXPECT_DOUBLE_EQ(std::atof(line.c_str() + var + 9), 22.5);
    }
    pclose(p);
    std::filesystem::remove(log);
    // gpsd reports from the second sentence on (the first opens its cycle); a sentence
    // with a bad checksum would be dropped.
    ASSERT_EQ(decoded.size(), positions.size() - 1);
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        // Rounding to 0.001 minute is off by at most 0.0005 / 60 = 8.3e-6 degrees, just inside the
        // tolerance.
        EXPECT_NEAR(decoded[i].first, positions[i + 1].first, 1e-5);  // minutes to three decimals
        EXPECT_NEAR(decoded[i].second, positions[i + 1].second, 1e-5);
    }
}

TEST_F(NmeaSimulatorTest, TickFeedsTheNmeaInput)
{
    struct RunningHost final : testsupport::NmeaHostStub {
        bool MovingMapOn() override { return true; }
        bool IgnoreValidDataFlag() override { return false; }
    } host;
    platform::FakeClock clock;
    platform::InstallClock(&clock);
    gps::InstallNmeaInputHost(&host);
    std::vector<gps::Fix> fixes;
    gps::PositionSubscription subscription(gps::ReceiverPositions(), [&](const gps::Fix& f) { fixes.push_back(f); });
    core::TheSettings().SpeedUnit = "Knots";
    navigation::TSimulatorState& live = navigation::SimulatorStateOf();
    live.SimLat = 45.0;
    live.SimLon = 7.0;
    live.SimSpeed = 3600;  // one nautical mile a second
    live.SimCourse = 0;
    struct Panel final : testsupport::MapPaneStub {
        std::string text;
        void SetStatusText(int panel, const std::string& t) override
        {
            if (panel == 1) text = t;
        }
    } panel;
    navigation::InstallMapPaneHost(&panel);
    // The host already reports the map as on, so this silence comes from the moving map state
    // itself.
    navigation::SimulatorTick();  // the moving map is off: nothing
    EXPECT_TRUE(fixes.empty());
    navigation::MovingMapStateOf().MovingMapOn = true;
    navigation::SimulatorTick();
    // The hosts and the clock are locals of this test, so they are uninstalled before the first
    // ASSERT, which could leave the function early and keep pointers to dead objects.
    navigation::InstallMapPaneHost(nullptr);
    gps::InstallNmeaInputHost(nullptr);
    platform::InstallClock(nullptr);
    EXPECT_EQ(panel.text, "<Simulator>");
    ASSERT_EQ(fixes.size(), 1u);
    // 3600 knots due north for a one-second tick is one minute of latitude.
    EXPECT_NEAR(fixes[0].latitude, 45.0 + 1.0 / 60.0, 1e-5);
    EXPECT_NEAR(fixes[0].speedKnots, 3600.0, 1e-9);
    // The sentence's time is the clock's UTC time: the logged points are distinct.
    EXPECT_NEAR(fixes[0].timeUtc, clock.UtcNow(), 1.0 / 86400.0);
}

}  // namespace
