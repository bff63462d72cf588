// The Garmin position stream: D800 frames from the simulated receiver decoded into the
// fix handed to the position consumer, with the speed and heading rules and the status
// texts of bad frames.
#include "gps/garmin_sequences.h"

#include "gps/nmea_host.h"
#include "gps/nmea_input.h"
#include "gps/position_source.h"
#include "platform/clock.h"
#include "tests/sim/garmin_receiver.h"
#include "tests/support/nmea_host_stub.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Fix {
    double lat, lon, course;
};

class PvtHost final : public testsupport::NmeaHostStub {
public:
    std::string panel;
    std::vector<Fix> fixes;
    std::vector<double> knots;
    bool MovingMapOn() override { return true; }
    // The fixes the decoder publishes to the receiver's subscribers.
    gps::PositionSubscription subscription{gps::ReceiverPositions(), [this](const gps::Fix& f) {
        if (f.Has(gps::Fix::Position)) fixes.push_back({f.latitude, f.longitude, f.CourseOr777()});
        if (f.Has(gps::Fix::Speed)) knots.push_back(f.speedKnots);
    }};
    std::string StatusPanelText(int) override { return panel; }
    void SetStatusPanelText(int, const std::string& t) override { panel = t; }
};

// A received line: the serial layer has undone the DLE doubling.
std::string Line(const std::string& d800)
{
    std::string frame = sim::Frame(51, d800), line;
    for (std::size_t i = 0; i < frame.size(); ++i) {
        line += frame[i];
        if (i > 0 && i + 2 < frame.size() && frame[i] == 16 && frame[i + 1] == 16) ++i;
    }
    return line;
}

class GarminPvtTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gps::InstallNmeaInputHost(&host);
        platform::InstallClock(&clock);
        gps::FixStateOf().PositionDecodeBusy = false;
        gps::FixStateOf().LastCourse = 123;
        gps::FixStateOf().DataLampColour = gps::FixStateOf().FixLampColour = core::clBlack;
    }
    void TearDown() override
    {
        gps::InstallNmeaInputHost(nullptr);
        platform::InstallClock(nullptr);
    }
    PvtHost host;
    platform::FakeClock clock;
};

TEST_F(GarminPvtTest, SpeedAndHeadingFromTheVelocities)
{
    const struct {
        float east, north;
        double heading, kmh;
    } cases[] = {
        {1, 1, 45, 3.6 * std::sqrt(2.0)},      {1, -1, 135, 3.6 * std::sqrt(2.0)},
        {-1, -1, 225, 3.6 * std::sqrt(2.0)},   {-1, 1, 315, 3.6 * std::sqrt(2.0)},
        {0.08f, 0.05f, 123, 0},                 // both below 0.09 m/s: standing, last heading kept
        {0.5f, 0.2f, 123, 3.6 * std::sqrt(0.29)},  // moving at 0.7 m/s or less: last heading kept
    };
    for (const auto& c : cases) {
        gps::FixStateOf().LastCourse = 123;
        host.fixes.clear();
        host.knots.clear();
        gps::DecodeGarminPvtPacket(Line(sim::D800(3, 45.5, -122.25, c.east, c.north, 100, -20)));
        ASSERT_EQ(host.fixes.size(), 1u);
        EXPECT_NEAR(host.fixes[0].lat, 45.5, 1e-9);
        EXPECT_NEAR(host.fixes[0].lon, -122.25, 1e-9);
        EXPECT_NEAR(host.fixes[0].course, c.heading, 1e-4);
        EXPECT_NEAR(host.knots[0], c.kmh * 0.5399568035, 1e-4);
    }
    EXPECT_NEAR(gps::FixStateOf().AltitudeFt, std::nearbyint(80 * 3.2808398950131233596), 1);
    // The status text blinks: every other frame shows the fix text.
    EXPECT_EQ(host.panel, "");
    gps::DecodeGarminPvtPacket(Line(sim::D800(3, 45.5, -122.25, 0, 0, 100, -20)));
    EXPECT_EQ(host.panel, "< pvt > 3D fix");
}

TEST_F(GarminPvtTest, BadFramesOnlyChangeTheStatusText)
{
    gps::DecodeGarminPvtPacket(Line(sim::D800(3, 90, 0, 0, 0, 0, 0)));
    EXPECT_TRUE(host.fixes.empty());  // the pole is not handed on

    std::string shortRecord = Line(sim::D800(3, 1, 1, 0, 0, 0, 0).substr(0, 60));
    gps::DecodeGarminPvtPacket(shortRecord);
    EXPECT_EQ(host.panel, "< pvt > <<invalid data>>");

    std::string bad = Line(sim::D800(3, 1, 1, 0, 0, 0, 0));
    bad[bad.size() - 3] ^= 1;
    gps::DecodeGarminPvtPacket(bad);
    EXPECT_EQ(host.panel, "< pvt > <<checksum error>>");

    gps::FixStateOf().PositionDecodeBusy = true;
    gps::DecodeGarminPvtPacket(Line(sim::D800(3, 1, 1, 0, 0, 0, 0)));
    EXPECT_EQ(host.panel, "<busy>");
    EXPECT_TRUE(host.fixes.empty());
    gps::FixStateOf().PositionDecodeBusy = false;
}

}  // namespace
