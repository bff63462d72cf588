// The autopilot sentences: fields and checksums worked out by hand, positions with the
// minutes carry, unknown values as empty fields, and a three-leg route run on a fake
// clock whose output, captured on a pseudo-terminal, is read back by gpsd's decoder.
#include "navigation/autopilot.h"

#include "core/globals.h"
#include "core/settings_store.h"
#include "data/track_dates.h"
#include "gps/nmea_input.h"
#include "gps/serial_link.h"
#include "navigation/navigation.h"
#include "platform/com_ports.h"
#include "tests/support/gps_pty.h"
#include "tests/support/object_store_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

TEST(AutopilotFields, ChecksumAndPositionFields)
{
    EXPECT_EQ(navigation::NmeaChecksum("GPAPB"), "44");
    EXPECT_EQ(navigation::NmeaChecksum("AB"), "03");  // below 16: a leading zero
    const struct {
        double lat, lon;
        const char* fields;
    } cases[] = {
        {-0.5, -0.25, "0030.000,S,00015.000,W"},
        {51.99999999, 4.5, "5200.000,N,00430.000,E"},  // 59.9999994' carries into the degrees
        {-33.8568, 151.215, "3351.408,S,15112.900,E"},
        {0, 0, ",,,"},
        {0, 0.001, "0000.000,N,00000.060,E"},
    };
    for (const auto& c : cases) EXPECT_EQ(navigation::FormatNmeaPosition(c.lat, c.lon), c.fields) << c.lat;
}

double Utc(int hour, int minute, int second)
{
    double days = 0;
    data::EncodeDayNumber(2026, 12, 12, hour, minute, second, days);
    return days;
}

TEST(AutopilotFields, SentencesOfAKnownAndOfAnUnknownCycle)
{
    navigation::AutopilotInput in;
    in.ValidFix = in.HasTarget = true;
    in.SteerSide = "Left";  // left of the leg: steer right
    in.Passed = true;
    in.VmgKmh = in.SpeedKmh = 18.52;  // 10 knots
    in.LegBearing = 90;
    in.BearingToTarget = 101.3;
    in.DistanceKm = 1.852;
    in.TargetLat = 0;
    in.TargetLon = 0.01;
    in.DestId = "3";
    in.OriginId = "0";
    in.XteKm = 0.1852;
    in.MagVar = -2.5;
    in.Course = 95;
    in.Lat = 0.001;
    in.Lon = 0.005;
    const std::array<std::string, 4> known{
        "$GPAPB,A,A,0.10,R,N,V,A,80.0,M,3,91.3,M,91.3,M*38",
        "$GPRMB,A,0.10,R,0,3,0000.000,N,00000.600,E,1.00,101.3,10.00,A*08",
        "$GPRMC,210509,A,0000.060,N,00000.300,E,10.00,95.0,121226,2.5,W*50",
        "$GPBWC,210509,0000.000,N,00000.600,E,101.3,T,91.3,M,1.00,N,3*30",
    };
    EXPECT_EQ(navigation::BuildAutopilotSentences(in, Utc(21, 5, 9), 80, 91.3), known);

    // Caps: 9.99 nm of cross-track error, 999.90 nm of range.
    in.XteKm = 100;
    in.DistanceKm = 5000;
    const auto capped = navigation::BuildAutopilotSentences(in, Utc(21, 5, 9), 80, 91.3);
    EXPECT_NE(capped[1].find(",9.99,R,"), std::string::npos) << capped[1];
    EXPECT_NE(capped[1].find(",999.90,101.3,"), std::string::npos) << capped[1];

    // No fix and no target: nothing claims to be valid, nothing unknown is filled in.
    const std::array<std::string, 4> unknown{
        "$GPAPB,V,V,,,N,V,V,,M,,,M,,M*47",
        "$GPRMB,V,,,,,,,,,,,,V*66",
        "$GPRMC,210510,V,,,,,10.00,90.0,121226,2.5,W*74",
        "$GPBWC,210510,,,,,,T,,M,,N,*11",
    };
    navigation::AutopilotInput none;
    none.SpeedKmh = 18.52;
    none.Course = 90;
    none.MagVar = -2.5;
    EXPECT_EQ(navigation::BuildAutopilotSentences(none, Utc(21, 5, 10), -777, -777), unknown);
}

// Waypoints 1..4 make three legs: east along the equator, north, east again.
class AutopilotRunTest : public testsupport::ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        core::TheMapSession().SphericalDistances = true;
        core::TheSettings().DistanceUnit = "Kilometers";
        core::TheSettings().RouteWaypointProximity = 150;
        core::TheSettings().ApActive = true;
        core::TheSettings().GpsComPort = 1;
        core::TheSettings().ApComPort = 2;
        core::TheProgramFiles().ProgramFolder = folder.string();
        platform::SetComPortDevice(2, pty.DevicePath());
        gps::FixStateOf().MagVar = -2.5;
        const double points[][2] = {{0, 0.010}, {0, 0.020}, {0.010, 0.020}, {0.010, 0.030}};
        for (int i = 0; i < 4; ++i) {
            data::WaypointTable[i + 1].Lat = points[i][0];
            data::WaypointTable[i + 1].Lon = points[i][1];
            data::WaypointTable[i + 1].Name = "WP" + std::to_string(i + 1);
        }
        const int route[] = {1, 2, 3, 4};
        navigation::StartRouteNavigation(1, route, 4);
        clock.now = Utc(21, 5, 9);
        clock.ticks = 0;
    }
    void TearDown() override
    {
        navigation::ReleaseAutopilotPort();
        gps::CloseGpsPort();
        ObjectStoreTest::TearDown();
    }
    // One second later, a fix at (lat, lon) as the decoders hand it over: the read-outs of
    // the last position first, then the position's checks.
    void Fix(double lat, double lon, double course)
    {
        clock.ticks += 1000;
        clock.now += 1.0 / 86400.0;
        navigation::UpdateNavigationDisplays(10, course, 777);
        gps::FixStateOf().Lat = lat;
        gps::FixStateOf().Lon = lon;
        navigation::SetStartPoints(lat, lon);
        navigation::CheckRouteLeg(lat, lon);
    }
    static std::vector<std::string> Lines(const std::string& bytes)
    {
        std::vector<std::string> lines;
        std::istringstream in(bytes);
        for (std::string line; std::getline(in, line);) {
            EXPECT_EQ(line.back(), '\r');
            line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }

    // What the program wrote to a port so far: a marker sent after it through the same
    // write queue comes out after it, so the read ends once all of it has come.
    static std::string WrittenBefore(testsupport::GpsPty& port, const std::function<void(const std::string&)>& write)
    {
        static const std::string marker = "<end of output>\r\n";
        write(marker);
        std::string got = port.ReceiveUntil(marker);
        EXPECT_TRUE(got.ends_with(marker)) << got;
        if (got.ends_with(marker)) got.resize(got.size() - marker.size());
        return got;
    }
    // What the program wrote to the autopilot's port so far (the port the sentences go to).
    std::string Output(testsupport::GpsPty& port)
    {
        return WrittenBefore(port, [](const std::string& m) { navigation::WriteAutopilotSentence(m); });
    }

    testsupport::GpsPty pty;
};

std::string Xor(const std::string& sentence)
{
    unsigned x = 0;
    for (std::size_t i = 1; i < sentence.size() && sentence[i] != '*'; ++i)
        x ^= static_cast<unsigned char>(sentence[i]);
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", x);
    return hex;
}

TEST_F(AutopilotRunTest, ThreeLegRouteOnItsOwnPortReadByGpsd)
{
    ASSERT_TRUE(navigation::OpenAutopilotOutput(false));
    EXPECT_TRUE(navigation::AutopilotStateOf().AutopilotPortOpen);
    std::vector<std::pair<double, double>> track;
    for (int i = 1; i <= 10; ++i) track.emplace_back(0, 0.001 * i);
    for (int i = 1; i <= 10; ++i) track.emplace_back(0.001 * i, 0.020);
    for (int i = 1; i <= 10; ++i) track.emplace_back(0.010, 0.020 + 0.001 * i);
    std::string captured;
    for (std::size_t i = 0; i < track.size(); ++i) {
        Fix(track[i].first, track[i].second, i < 10 || i >= 20 ? 90 : 0);
        captured += Output(pty);  // as a plotter reads: the line buffer never fills
    }
    EXPECT_EQ(core::TheSettings().NavTargetWaypoint, 4);
    EXPECT_TRUE(navigation::NavigationStateOf().Arrived);

    const std::vector<std::string> lines = Lines(captured);
    ASSERT_EQ(lines.size(), 4 * track.size());
    const std::vector<std::string> firstTwo{
        "$GPAPB,V,V,,,N,V,V,,M,,,M,,M*47",
        "$GPRMB,V,,,,,,,,,,,,V*66",
        "$GPRMC,210510,V,,,,,10.00,90.0,121226,2.5,W*74",
        "$GPBWC,210510,,,,,,T,,M,,N,*11",
        "$GPAPB,A,A,0.00,,N,V,V,92.5,M,1,92.5,M,92.5,M*78",
        "$GPRMB,A,0.00,,0,1,0000.000,N,00000.600,E,0.54,90.0,10.00,V*74",
        "$GPRMC,210511,A,0000.000,N,00000.060,E,10.00,90.0,121226,2.5,W*5F",
        "$GPBWC,210511,0000.000,N,00000.600,E,90.0,T,92.5,M,0.54,N,1*04",
    };
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 8), firstTwo);
    for (const std::string& line : lines) EXPECT_EQ(line.substr(line.size() - 2), Xor(line)) << line;
    // The last leg runs to waypoint 4 from waypoint 3.
    EXPECT_EQ(lines[lines.size() - 3].rfind("$GPRMB,A,", 0), 0u);
    EXPECT_NE(lines[lines.size() - 3].find(",3,4,0000.600,N,00001.800,E,"), std::string::npos)
        << lines[lines.size() - 3];

    if (std::system("command -v gpsdecode >/dev/null 2>&1") != 0) GTEST_SKIP() << "gpsdecode not installed";
    const std::string capture = TempPath("capture.nmea");
    {
        std::ofstream out(capture, std::ios::binary);
        for (const std::string& line : lines)
            if (line.rfind("$GPRMC", 0) == 0) out << line << "\r\n";
    }
    FILE* p = popen(("gpsdecode -j -D 2 < '" + capture + "' 2>&1").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::vector<std::string> times;
    char buf[4096];
    while (fgets(buf, sizeof buf, p)) {
        const std::string line = buf;
        EXPECT_EQ(line.find("checksum"), std::string::npos) << line;
        const auto t = line.find("\"time\":\"");
        if (line.find("\"class\":\"TPV\"") != std::string::npos && t != std::string::npos)
            times.push_back(line.substr(t + 8, 24));
    }
    pclose(p);
    // gpsd reports from the second valid sentence on: the first cycle had no fix (status
    // "V", no TPV) and the second opens gpsd's cycle.
    ASSERT_EQ(times.size(), track.size() - 2);
    EXPECT_EQ(times.front(), "2026-12-12T21:05:12.000Z");
    EXPECT_EQ(times.back(), "2026-12-12T21:05:39.000Z");
}

TEST_F(AutopilotRunTest, IntervalSwitchesLogAndTheSharedPort)
{
    core::TheSettings().ApOutputInterval = 2;
    core::TheSettings().ApSendSentence = {false, true, false, true};  // RMB and BWC only
    core::TheSettings().LogAutopilotOutput = true;
    ASSERT_TRUE(navigation::OpenAutopilotOutput(false));
    for (int i = 1; i <= 4; ++i) Fix(0, 0.001 * i, 90);
    std::vector<std::string> lines = Lines(Output(pty));
    ASSERT_EQ(lines.size(), 4u);  // every other second, two sentences
    EXPECT_EQ(lines[0].rfind("$GPRMB", 0), 0u);
    EXPECT_EQ(lines[1].rfind("$GPBWC", 0), 0u);
    // The log is appended to, cycle after cycle.
    EXPECT_EQ(ReadFile(TempPath("apLog.txt")),
              lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2] + "\r\n" + lines[3] + "\r\n");
    navigation::ReleaseAutopilotPort();

    // The same port number as the receiver: nothing opened, the GPS port carries it.
    core::TheSettings().ApOutputInterval = 0;
    core::TheSettings().ApSendSentence = {false, false, true, false};
    core::TheSettings().GpsComPort = 2;
    ASSERT_TRUE(gps::OpenGpsPort(true));
    ASSERT_TRUE(navigation::OpenAutopilotOutput(false));
    EXPECT_FALSE(navigation::AutopilotStateOf().AutopilotPortOpen);
    Fix(0, 0.005, 90);
    Fix(0, 0.005, 90);  // an interval of 0 sends on every fix
    lines = Lines(Output(pty));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].rfind("$GPRMC", 0), 0u);
}

// Ports named by device path (their port numbers then read as 1) are compared as the
// devices they open: two receivers' worth of pseudo-terminals, one for each role.
TEST_F(AutopilotRunTest, PortsNamedByDevicePathAreComparedAsDevices)
{
    testsupport::GpsPty receiver;
    core::TheSettings().GpsComPort = core::TheSettings().ApComPort = 1;
    core::WriteIniString("GPS Communication", "Com Port", receiver.DevicePath());
    core::WriteIniString("AutoPilot Communication", "Com Port", pty.DevicePath());
    ASSERT_TRUE(gps::OpenGpsPort(true));
    ASSERT_TRUE(navigation::OpenAutopilotOutput(false));
    EXPECT_TRUE(navigation::AutopilotStateOf().AutopilotPortOpen);
    Fix(0, 0.001, 90);
    EXPECT_EQ(Lines(Output(pty)).size(), 4u);
    const auto toReceiver = [](const std::string& m) { gps::WriteGpsPort(m); };
    EXPECT_EQ(WrittenBefore(receiver, toReceiver), "");  // nothing goes back to the receiver
    navigation::ReleaseAutopilotPort();

    // Both name the receiver's device: the GPS port carries the output.
    core::WriteIniString("AutoPilot Communication", "Com Port", receiver.DevicePath());
    ASSERT_TRUE(navigation::OpenAutopilotOutput(false));
    EXPECT_FALSE(navigation::AutopilotStateOf().AutopilotPortOpen);
    Fix(0, 0.002, 90);
    EXPECT_EQ(Lines(Output(receiver)).size(), 4u);
    // The autopilot's own port was closed before: whatever it had sent is there by now.
    EXPECT_EQ(pty.Receive(1 << 20, 0), "");
}

}  // namespace
