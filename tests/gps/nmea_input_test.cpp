// NMEA input: fix values of each sentence kind worked out from the sentence definitions,
// the checksum rules, the RMC > GGA > GLL precedence, depth, the exchange file, and a
// recorded log decoded by gpsd's decoder as an independent reference.
#include "gps/nmea_input.h"
#include "data/map_calibration.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "gps/gps_window_links.h"
#include "gps/nmea_host.h"
#include "gps/position_source.h"
#include "platform/clock.h"
#include "tests/support/nmea_host_stub.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <random>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

std::string Sentence(const std::string& body, bool lowerCase = false)
{
    unsigned x = 0;
    for (unsigned char c : body) x ^= c;
    char sum[4];
    std::snprintf(sum, sizeof sum, lowerCase ? "%02x" : "%02X", x);
    return "$" + body + "*" + sum;
}

struct Fix {
    double lat, lon, course, time;
    std::string timeText;
};
struct Nav {
    double knots, course, magnetic;
};

class RecordingHost final : public testsupport::NmeaHostStub {
public:
    bool movingMap = true;
    bool ignoreValid = false;
    std::string panel;
    std::vector<Fix> fixes;
    std::vector<Nav> navs;
    std::vector<std::string> readouts;
    std::string caption;

    bool MovingMapOn() override { return movingMap; }
    bool IgnoreValidDataFlag() override { return ignoreValid; }
    // The order in which the moving map takes a fix: velocity first, then the position.
    void Take(const gps::Fix& fix)
    {
        if (fix.Has(gps::Fix::Speed)) navs.push_back({fix.speedKnots, fix.CourseOr777(), fix.MagneticCourseOr777()});
        if (fix.Has(gps::Fix::Position))
            fixes.push_back(
                {fix.latitude, fix.longitude, fix.CourseOr777(), fix.timeUtc, gps::FixStateOf().FixTimeText});
    }
    std::string StatusPanelText(int) override { return panel; }
    void SetStatusPanelText(int, const std::string& t) override { panel = t; }
    void ShowDepthCaption(const std::string& c) override { caption = c; }
    void ShowAltitudeReadout(const std::string& t) override { readouts.push_back(t); }
};

class NmeaInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The map's entered variation stands for the variation model.
        data::Calibration().MapMagVariationText = {"11", "0", "E"};
        gps::InstallNmeaInputHost(&host);
        subscription = std::make_unique<gps::PositionSubscription>(gps::ReceiverPositions(),
                                                                   [this](const gps::Fix& f) { host.Take(f); });
        platform::InstallClock(&clock);
        clock.now = 45000.5;
        clock.utcOffset = 0;
        gps::FixState& fixState = gps::FixStateOf();
        fixState.DataLampColour = fixState.FixLampColour = core::clBlack;  // the lamps blink from line to line
        fixState.DepthSeen = false;
        fixState.DecoderLastCourse = 0;
        fixState.DataLampColour = fixState.FixLampColour = core::clBlack;  // the lamps blink from their last state
        core::TheSettings().CheckNmeaChecksum = false;
        core::TheSettings().UseDepthSentence = false;
        core::TheSettings().GpsMake = "nmea";
        core::TheSettings().AltitudeUnit = "Feet";
    }
    void TearDown() override
    {
        subscription.reset();
        data::Calibration().MapMagVariationText = {};
        gps::InstallNmeaInputHost(nullptr);
        platform::InstallClock(nullptr);
        gps::InstallFixStatusView(nullptr);
    }
    RecordingHost host;
    std::unique_ptr<gps::PositionSubscription> subscription;
    platform::FakeClock clock;
};

constexpr double kTol = 1e-9;

TEST_F(NmeaInputTest, RmcFixValues)
{
    gps::ProcessNmeaLine(Sentence("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W") + "\r\n");
    ASSERT_EQ(host.fixes.size(), 1u);
    EXPECT_NEAR(host.fixes[0].lat, 48 + 7.038 / 60, kTol);
    EXPECT_NEAR(host.fixes[0].lon, 11 + 31.0 / 60, kTol);
    EXPECT_DOUBLE_EQ(host.fixes[0].course, 84.4);
    // The sentence's own date: 23 March 1994 is day 34416 after 30 December 1899.
    EXPECT_NEAR(host.fixes[0].time, 34416 + (12 * 3600 + 35 * 60 + 19) / 86400.0, 1e-9);
    EXPECT_EQ(host.fixes[0].timeText, "123519");
    EXPECT_DOUBLE_EQ(gps::FixStateOf().MagVar, -3.1);  // west is negative
    ASSERT_EQ(host.navs.size(), 1u);
    EXPECT_DOUBLE_EQ(host.navs[0].knots, 22.4);
    EXPECT_NEAR(host.navs[0].magnetic, 87.5, kTol);
    EXPECT_EQ(host.panel, "<nmea> <$gprmc>");
    EXPECT_EQ(gps::FixStateOf().DataLampColour, core::clWhite);
}

TEST_F(NmeaInputTest, RmcSouthWestWithoutCourseAndVariation)
{
    gps::ProcessNmeaLine(Sentence("GPRMC,000001,A,3351.5000,S,15112.2500,W,0.0,,,,"));
    ASSERT_EQ(host.fixes.size(), 1u);
    EXPECT_NEAR(host.fixes[0].lat, -(33 + 51.5 / 60), kTol);
    EXPECT_NEAR(host.fixes[0].lon, -(151 + 12.25 / 60), kTol);
    EXPECT_EQ(host.fixes[0].course, 777);
    EXPECT_EQ(gps::FixStateOf().MagVar, 11.0);  // from the variation model
    EXPECT_EQ(host.navs[0].magnetic, 777);
}

TEST_F(NmeaInputTest, InvalidFixesAndMissingFields)
{
    gps::ProcessNmeaLine(Sentence("GPRMC,123519,V,4807.038,N,01131.000,E,0,0,230394,,"));
    EXPECT_TRUE(host.fixes.empty());
    EXPECT_EQ(host.panel, "<nmea> <$gprmc><no fix>");
    gps::ProcessNmeaLine(Sentence("GPRMC,123519,A,,N,01131.000,E,0,0,230394,,"));
    EXPECT_TRUE(host.fixes.empty());
    gps::ProcessNmeaLine("$GPRMC,1,A,2");  // too few commas
    EXPECT_TRUE(host.fixes.empty());

    host.ignoreValid = true;
    gps::ProcessNmeaLine(Sentence("GPRMC,123519,V,4807.038,N,01131.000,E,0,0,230394,,"));
    EXPECT_EQ(host.fixes.size(), 1u);

    gps::ResetNmeaInput();
    host.ignoreValid = false;
    host.fixes.clear();
    gps::ProcessNmeaLine(Sentence("GPGGA,123519,4807.038,N,01131.000,E,0,00,,,M,,M,,"));
    EXPECT_TRUE(host.fixes.empty());
    EXPECT_EQ(host.panel, "<nmea> <$gpgga><no fix>");
    gps::ProcessNmeaLine(Sentence("GPGLL,0000.00,N,00000.00,E,225444,A"));
    EXPECT_TRUE(host.fixes.empty());

    // A fix quality with an empty position, or a position out of range, is no fix: no
    // fix is published, the lamp turns red and the panel says "<no fix>".
    const char* const noPosition[] = {
        "GPGGA,123519,,,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",
        "GPGGA,123519,4807.038,N,,,1,08,0.9,545.4,M,46.9,M,,",
        "GPGGA,123519,9107.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",
        "GPGGA,123519,4807.038,N,18131.000,E,1,08,0.9,545.4,M,46.9,M,,",
        "GPRMC,123519,A,9107.038,S,01131.000,E,0,0,230394,,",
        "GPRMC,123519,A,4807.038,N,18100.000,W,0,0,230394,,",
        "GPGLL,9116.45,N,12311.12,W,225444,A",
    };
    host.ignoreValid = true;
    for (const char* body : noPosition) {
        gps::ResetNmeaInput();
        host.panel = "<nmea> ";
        gps::FixStateOf().FixLampColour = core::clWhite;  // the lamp shows the next sentence's colour
        gps::ProcessNmeaLine(Sentence(body));
        EXPECT_TRUE(host.fixes.empty()) << body;
        EXPECT_TRUE(host.panel.ends_with("<no fix>")) << body << ": " << host.panel;
        if (!std::string_view(body).starts_with("GPGLL")) {  // GLL has no fix status: its lamp is always green
            EXPECT_EQ(gps::FixStateOf().FixLampColour, core::clRed) << body;
        }
    }
    gps::ProcessNmeaLine(Sentence("GPGGA,123519,,,,,1,08,0.9,545.4,M,46.9,M,,"));
    EXPECT_EQ(host.panel, "<nmea> <$gpgga><no fix>");
}

TEST_F(NmeaInputTest, GgaFixWindowValuesAndAltitude)
{
    struct View : gps::FixStatusView {
        std::string text;
        void ShowFixStatus(const std::string& q, int s, const std::string& st, int age, double h) override
        {
            std::ostringstream o;
            o << q << "|" << s << "|" << st << "|" << age << "|" << h;
            text = o.str();
        }
        void ShowFixPosition(double, double, double, double) override {}
    } view;
    gps::InstallFixStatusView(&view);
    gps::ProcessNmeaLine(Sentence("GPGGA,123519,4807.038,N,01131.000,W,2,08,0.9,545.4,M,46.9,M,3.4,0120"));
    EXPECT_EQ(view.text, "DGPS Fix|8|0120|3|0.9");
    EXPECT_EQ(gps::FixStateOf().AltitudeFt, 1789.0f);  // 545.4 m x 3.2808 = 1789.35 ft
    ASSERT_EQ(host.fixes.size(), 1u);
    EXPECT_NEAR(host.fixes[0].lon, -(11 + 31.0 / 60), kTol);
    EXPECT_EQ(host.fixes[0].course, 777);
    // No station: "----".
    gps::ProcessNmeaLine(Sentence("GPGGA,123520,4807.038,N,01131.000,W,1,05,1.5,12.0,M,46.9,M,,"));
    EXPECT_EQ(view.text, "GPS Fix|5|----|0|1.5");
    // Out-of-range numbers from a damaged sentence are held, not wrapped.
    gps::ProcessNmeaLine(Sentence("GPGGA,123521,4807.038,N,01131.000,W,1,05,1.5,9e300,M,46.9,M,3e12,"));
    EXPECT_EQ(gps::FixStateOf().DgpsAge, 2147483647);
    EXPECT_GT(gps::FixStateOf().AltitudeFt, 1e38f);
}

TEST_F(NmeaInputTest, GllAndVtg)
{
    gps::ProcessNmeaLine(Sentence("GPGLL,4916.45,N,12311.12,W,225444,A"));
    ASSERT_EQ(host.fixes.size(), 1u);
    EXPECT_NEAR(host.fixes[0].lat, 49 + 16.45 / 60, kTol);
    EXPECT_NEAR(host.fixes[0].lon, -(123 + 11.12 / 60), kTol);
    EXPECT_EQ(host.fixes[0].course, 777);

    struct VtgCase {
        const char* body;
        double course, magnetic, variation;
    } cases[] = {
        {"GPVTG,054.7,T,034.4,M,005.5,N,010.2,K", 54.7, 34.4, 20.3},
        {"GPVTG,010.0,T,015.0,M,005.5,N,010.2,K", 10.0, 15.0, -5.0},  // west keeps its sign
        {"GPVTG,350.0,T,010.0,M,005.5,N,010.2,K", 350.0, 10.0, -20.0},
        {"GPVTG,100.0,T,,M,005.5,N,010.2,K", 100.0, 89.0, 11.0},      // variation from the model
        {"GPVTG,,T,100.0,M,005.5,N,010.2,K", 111.0, 100.0, 11.0},
    };
    for (const VtgCase& c : cases) {
        host.navs.clear();
        gps::ProcessNmeaLine(Sentence(c.body));
        ASSERT_EQ(host.navs.size(), 1u) << c.body;
        EXPECT_NEAR(host.navs[0].course, c.course, kTol) << c.body;
        EXPECT_NEAR(host.navs[0].magnetic, c.magnetic, kTol) << c.body;
        EXPECT_NEAR(gps::FixStateOf().MagVar, c.variation, kTol) << c.body;
        EXPECT_DOUBLE_EQ(host.navs[0].knots, 5.5);
        EXPECT_NEAR(gps::FixStateOf().LastCourse, c.course, kTol);
    }

    // The km/h field stands in for a missing knots field; with neither the speed is unknown.
    struct SpeedCase {
        const char* body;
        double knots;
    } const speeds[] = {
        {"GPVTG,054.7,T,034.4,M,,N,010.2,K", 10.2 / 1.852},
        {"GPVTG,054.7,T,034.4,M,,N,,K", 777.0},
        {"GPVTG,054.7,T,034.4,M,000.0,N,,K", 0.0},
    };
    for (const SpeedCase& c : speeds) {
        host.navs.clear();
        gps::ProcessNmeaLine(Sentence(c.body));
        ASSERT_EQ(host.navs.size(), 1u) << c.body;
        EXPECT_NEAR(host.navs[0].knots, c.knots, kTol) << c.body;
    }
}

TEST_F(NmeaInputTest, ChecksumRules)
{
    core::TheSettings().CheckNmeaChecksum = true;
    const std::string rmc = "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W";
    struct {
        std::string line;
        bool ok;
    } cases[] = {
        {Sentence(rmc), true},
        {Sentence(rmc, true), true},  // lower-case hex digits
        {"$" + rmc + "*6B", false},
        {"$" + rmc, false},  // RMC must carry a checksum
        {"$gprmc" + rmc.substr(5), false},  // whatever the case of its address
        {"$" + rmc + "*6", false},
        {Sentence("GPGLL,4916.45,N,12311.12,W,225444,A"), true},
        {"$GPGLL,4916.45,N,12311.12,W,225444,A*00", false},  // checked whatever the kind
        {"$GPGLL,4916.45,N,12311.12,W,225444,A", true},
    };
    for (const auto& c : cases) EXPECT_EQ(gps::NmeaChecksumOk(c.line), c.ok) << c.line;

    gps::ProcessNmeaLine("$" + rmc + "*6B");
    EXPECT_TRUE(host.fixes.empty());
    EXPECT_EQ(host.panel, "<nmea> <$gprmc><CSum Error>");
    gps::ProcessNmeaLine("$GPGLL,4916.45,N,12311.12,W,225444,A*00");
    EXPECT_TRUE(host.fixes.empty());
    // Another program's sentences are decoded whatever their case, and checked alike.
    gps::ProcessExternalNmeaSentence("$gprmc" + rmc.substr(5));
    EXPECT_TRUE(host.fixes.empty());
    core::TheSettings().CheckNmeaChecksum = false;
    gps::ProcessNmeaLine("$" + rmc + "*6B");
    EXPECT_EQ(host.fixes.size(), 1u);
}

// The checksum rule written out from its definition: with a "*", exactly two hex digits
// end the line and equal the XOR of the bytes after the first one up to the "*"; without
// one, only RMC, RMA and GGA (an address of either case) are refused.
bool ChecksumByDefinition(const std::string& line)
{
    const std::size_t star = line.find('*');
    if (star == std::string::npos) {
        const std::string kind = core::UpperCaseText(line.size() >= 6 ? line.substr(3, 3) : "");
        return kind != "RMC" && kind != "RMA" && kind != "GGA";
    }
    if (line.size() != star + 3 || !std::isxdigit(static_cast<unsigned char>(line[star + 1])) ||
        !std::isxdigit(static_cast<unsigned char>(line[star + 2])))
        return false;
    unsigned sum = 0;
    for (std::size_t i = 1; i < star; ++i) sum ^= static_cast<unsigned char>(line[i]);
    return sum == std::stoul(line.substr(star + 1), nullptr, 16);
}

// Sentences of each kind damaged at random (seeded): NmeaChecksumOk and the decoders take
// exactly the lines that the definition takes, and refuse the others.
TEST_F(NmeaInputTest, ChecksumAcceptanceFollowsTheDefinitionOnDamagedSentences)
{
    core::TheSettings().CheckNmeaChecksum = true;
    struct Kind {
        const char* name;
        const char* body;
        std::ptrdiff_t commasRead;  // fewer commas: the decoder leaves the line unread
    } const kinds[] = {
        {"rmc", "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W", 11},
        {"gga", "GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", 7},
        {"gll", "GPGLL,4916.45,N,12311.12,W,225444,A", 4},
        {"vtg", "GPVTG,054.7,T,034.4,M,005.5,N,010.2,K", 7},
    };
    std::mt19937 random(20261216);
    const auto pick = [&random](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    std::string bytes = "$*,.0123456789ABCDEFabcdefGPRMCAgpmca \x01\xE9";
    bytes += '\0';
    int accepted = 0, refused = 0;
    for (int round = 0; round < 20000; ++round) {
        const Kind& kind = kinds[pick(std::size(kinds))];
        std::string line = Sentence(kind.body, pick(2) == 1);
        for (std::size_t damage = pick(4); damage > 0; --damage) {
            const std::size_t at = pick(line.size() + 1);
            switch (pick(4)) {
            case 0: if (at < line.size()) line[at] = bytes[pick(bytes.size())]; break;
            case 1: line.insert(at, 1, bytes[pick(bytes.size())]); break;
            case 2: if (at < line.size()) line.erase(at, 1); break;
            default: line.erase(at); break;
            }
        }
        const bool expected = ChecksumByDefinition(line);
        ASSERT_EQ(gps::NmeaChecksumOk(line), expected) << line;
        host.panel.clear();
        gps::DecodeNmeaSentence(kind.name, line);
        const bool read = std::count(line.begin(), line.end(), ',') >= kind.commasRead;
        ASSERT_EQ(host.panel.find("<CSum Error>") != std::string::npos, read && !expected) << kind.name << " " << line;
        ++(expected ? accepted : refused);
    }
    EXPECT_GT(accepted, 4000);
    EXPECT_GT(refused, 4000);
    // The lines the random ones seldom make.
    for (const char* line : {"", "*", "*00", "$*00", "$*0", "$GPRMC", "$gpgga", "$gpGgA,1,2", "$GPRMC*", "$GPGLL*0g",
                             "$GPGLL,1*00*00", "$GPRMA,1"})
        EXPECT_EQ(gps::NmeaChecksumOk(line), ChecksumByDefinition(line)) << line;
}

// A log of sentences keeps a last line without its line end only when it cannot have been
// cut: it ends in a checksum that holds. Every shorter piece of a sentence is cut off.
TEST(LoggedSentence, IsWholeOnlyWithTheChecksumThatEndsIt)
{
    const std::string rmc = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A";
    for (std::size_t n = 0; n <= rmc.size(); ++n)
        EXPECT_EQ(gps::IsChecksummedSentence(rmc.substr(0, n)), n == rmc.size()) << rmc.substr(0, n);
    struct {
        std::string line;
        bool whole;
    } const cases[] = {
        {"\x7f\x01" + rmc, true},                            // line noise before the sentence, logged as it came
        {rmc.substr(0, rmc.size() - 1) + "a", true},           // lower-case hex digits
        {rmc.substr(0, rmc.size() - 1) + "B", false},          // a checksum that does not hold
        {rmc.substr(1), false},                                // no sentence start
        {"!AIVDM,1,1,,B,177KQJ5000G?tO`K>RA1wUbN0TKH,0*5C", true},
        {"$GPGLL,4916.45,N,12311.12,W,225444,A", false},       // no checksum: it may have been cut
        {"\x10\x33\x04\x01\x02\x03\x04\xc2\x10\x03", false},  // a binary frame
    };
    for (const auto& c : cases) EXPECT_EQ(gps::IsChecksummedSentence(c.line), c.whole) << c.line;
}

TEST_F(NmeaInputTest, PrecedenceRmcOverGgaOverGll)
{
    const std::string gll = Sentence("GPGLL,4916.45,N,12311.12,W,225444,A");
    const std::string gga = Sentence("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
    const std::string rmc = Sentence("GPRMC,123520,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");
    const std::string vtg = Sentence("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K");
    gps::ProcessNmeaLine(gll);
    EXPECT_EQ(host.fixes.size(), 1u);
    gps::ProcessNmeaLine(gga);
    gps::ProcessNmeaLine(gll);  // GGA seen: GLL no longer used
    EXPECT_EQ(host.fixes.size(), 2u);
    gps::ProcessNmeaLine(rmc);
    EXPECT_EQ(host.fixes.size(), 3u);
    gps::FixStateOf().AltitudeFt = 0;
    gps::ProcessNmeaLine(gga);  // RMC seen: GGA only refreshes the fix window and altitude
    gps::ProcessNmeaLine(vtg);
    EXPECT_EQ(host.fixes.size(), 3u);
    EXPECT_EQ(host.navs.size(), 1u);
    EXPECT_EQ(gps::FixStateOf().AltitudeFt, 1789.0f);
    EXPECT_EQ(gps::FixStateOf().FixSatellites, 8);
}

TEST_F(NmeaInputTest, LineCleanupGarbageAndGluedSentences)
{
    const std::string gga = Sentence("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
    const std::string rmc = Sentence("GPRMC,123520,A,1000.000,S,02000.000,W,1.0,45.0,230394,,");
    gps::ProcessNmeaLine("\x01\x02garbage" + gga + "\r\n");
    ASSERT_EQ(host.fixes.size(), 1u);
    EXPECT_NEAR(host.fixes[0].lat, 48 + 7.038 / 60, kTol);
    gps::ProcessNmeaLine("noise" + gga.substr(0, 20) + rmc + "\r\n");  // a torn GGA glued to an RMC
    ASSERT_EQ(host.fixes.size(), 2u);
    EXPECT_NEAR(host.fixes[1].lat, -10, kTol);
    EXPECT_EQ(host.fixes[1].timeText, "123520");
    gps::ProcessNmeaLine("$GPRM\r\n");  // 7 characters or fewer: ignored
    gps::ProcessNmeaLine(rmc);
    host.movingMap = false;
    gps::ProcessNmeaLine(rmc);
    EXPECT_EQ(host.fixes.size(), 3u);
}

// Odd number fields read exactly as the shared comma-field reader reads them (the
// decoder's quick path for plain decimals must agree with it, sign of zero included).
TEST_F(NmeaInputTest, OddSpeedAndCourseFieldsReadAsTheSharedFieldReader)
{
    const std::vector<std::string> fields = {
        "-0.0", "+5", " 7.5 ", "1e2", "5x", "12345678901234567890", "00000000000000000001.5",
        "0.12345678901234567890123456", "1.2.3", ".5", "5.", "-", "-.25", "1.25E-1", "9e400",
    };
    auto same = [](double a, double b) { return a == b && std::signbit(a) == std::signbit(b); };
    for (const std::string& f : fields) {
        host.fixes.clear();
        host.navs.clear();
        gps::ProcessNmeaLine("$GPRMC,123519,A,4807.038,N,01131.000,E," + f + "," + f + ",230394,,\r\n");
        ASSERT_EQ(host.fixes.size(), 1u) << f;
        const double knots = core::GetCommaFloat(f, 1, 0.0), course = core::GetCommaFloat(f, 1, 777.0);
        EXPECT_TRUE(same(host.navs[0].knots, knots)) << f << ": " << host.navs[0].knots << " vs " << knots;
        EXPECT_TRUE(same(host.fixes[0].course, course)) << f << ": " << host.fixes[0].course << " vs " << course;
    }
}

// A carriage return inside a line (a receiver's or a cable's stray byte) is dropped before
// anything else: the sentence decodes, checksum included, as if it were not there.
TEST_F(NmeaInputTest, StrayCarriageReturnInsideALineDecodesAsIfAbsent)
{
    core::TheSettings().CheckNmeaChecksum = true;
    const std::string rmc = Sentence("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");
    gps::ProcessNmeaLine(rmc + "\r\n");
    std::string torn = rmc;
    torn.insert(30, "\r");  // inside the longitude
    torn.insert(8, "\r");   // inside the time
    gps::ProcessNmeaLine("xx\r" + torn + "\r\n");
    ASSERT_EQ(host.fixes.size(), 2u);
    EXPECT_EQ(host.fixes[1].lat, host.fixes[0].lat);
    EXPECT_EQ(host.fixes[1].lon, host.fixes[0].lon);
    EXPECT_EQ(host.fixes[1].course, 84.4);
    EXPECT_EQ(host.fixes[1].timeText, "123519");
    EXPECT_EQ(host.navs[1].knots, 22.4);
    EXPECT_EQ(host.panel.find("CSum"), std::string::npos);
}

TEST_F(NmeaInputTest, MagellanStandstillKeepsCourse)
{
    core::TheSettings().GpsMake = "magellan";
    gps::ProcessNmeaLine(Sentence("GPRMC,123519,A,4807.038,N,01131.000,E,5.0,090.0,230394,,"));
    gps::ProcessNmeaLine(Sentence("GPRMC,123520,A,4807.038,N,01131.000,E,0.0,010.0,230394,,"));
    ASSERT_EQ(host.fixes.size(), 2u);
    EXPECT_EQ(host.fixes[1].course, 90.0);
    core::TheSettings().GpsMake = "nmea";
    gps::ProcessNmeaLine(Sentence("GPRMC,123521,A,4807.038,N,01131.000,E,0.0,010.0,230394,,"));
    EXPECT_EQ(host.fixes[2].course, 10.0);
}

TEST_F(NmeaInputTest, FixDateIsTheSentencesOwnElseTheUtcDayNearestTheComputersTime)
{
    // Day 45000 is 15 March 2023; day 45292 is 1 January 2024.
    constexpr double S = 1 / 86400.0;
    struct Case {
        double utcNow;
        const char* body;
        double expected;
    } const cases[] = {
        // An RMC carries its date: used whatever the computer's date.
        {45001 + 30 * S, "GPRMC,235959,A,4807.038,N,01131.000,E,1.0,1.0,010124,,", 45292 + 86399 * S},
        {45000.5, "GPRMC,235959,A,4807.038,N,01131.000,E,1.0,1.0,311299,,", 36525 + 86399 * S},
        // No date, or a damaged one: the computer's UTC day, moved by a day when the time of
        // day is more than 12 hours away from the computer's.
        {45001 + 30 * S, "GPRMC,235959,A,4807.038,N,01131.000,E,1.0,1.0,,,", 45000 + 86399 * S},
        {45001 + 30 * S, "GPRMC,235959,A,4807.038,N,01131.000,E,1.0,1.0,320124,,", 45000 + 86399 * S},
        {45001 + 30 * S, "GPGGA,235959,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", 45000 + 86399 * S},
        {45000 + 86390 * S, "GPGGA,000005,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", 45001 + 5 * S},
        {45000.5, "GPGGA,235959,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", 45000 + 86399 * S},
        {45000.5, "GPGGA,000001,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", 45000 + 1 * S},
    };
    for (const Case& c : cases) {
        gps::ResetNmeaInput();
        host.fixes.clear();
        clock.now = c.utcNow;
        clock.utcOffset = 0;
        gps::ProcessNmeaLine(Sentence(c.body));
        ASSERT_EQ(host.fixes.size(), 1u) << c.body;
        EXPECT_NEAR(host.fixes[0].time, c.expected, 1e-9) << c.body;
    }
    // Local 00:30 on day 45001 at UTC+1: UTC is 23:30 of day 45000.
    clock.now = 45001 + 30 / 1440.0;
    clock.utcOffset = -60;
    // Daylight saving changes during the run: the new offset applies at once.
    clock.utcOffset = -120;
    EXPECT_NEAR(gps::NmeaTimeToDateTime(""), 45001 + 30 / 1440.0 - 2 / 24.0, 1e-9);  // blank: UTC now
}

TEST_F(NmeaInputTest, DepthSentences)
{
    gps::ProcessNmeaLine(Sentence("SDDBT,12.3,f,3.7,M,2.0,F"));
    EXPECT_TRUE(host.readouts.empty());  // "Use Depth Sentence" off
    core::TheSettings().UseDepthSentence = true;
    gps::ProcessNmeaLine(Sentence("SDDBT,12.3,f,3.7,M,2.0,F"));
    EXPECT_EQ(host.caption, "Depth");
    EXPECT_NEAR(gps::FixStateOf().AltitudeFt, 3.7 * 3.2808, 1e-4);
    gps::ProcessNmeaLine(Sentence("SDDBT,12.3,f,,M,,F"));  // feet only
    EXPECT_NEAR(gps::FixStateOf().AltitudeFt, 12.3, 1e-4);
    EXPECT_EQ(host.readouts.back(), "12.3ft");
    core::TheSettings().AltitudeUnit = "Meters";
    gps::ProcessNmeaLine(Sentence("SDDBT,12.3,f,,M,,F"));
    EXPECT_EQ(host.readouts.back(), "3.7m");
    gps::ProcessNmeaLine(Sentence("SDDPT,4.1,0.5"));
    EXPECT_NEAR(gps::FixStateOf().AltitudeFt, 4.1 * 3.2808, 1e-4);
    gps::ProcessNmeaLine(Sentence("SDDPT,,0.5"));
    EXPECT_EQ(host.readouts.back(), "???");
    // Once depth is in use, GGA leaves the altitude alone.
    gps::ProcessNmeaLine(Sentence("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"));
    EXPECT_NE(gps::FixStateOf().AltitudeFt, 1789.0f);
}

TEST_F(NmeaInputTest, ExchangeFileIsReadWhileItsFlagExists)
{
    const std::string folder = ::testing::TempDir() + "/trovim-nmea-exchange";
    std::filesystem::create_directories(folder);
    const std::string saved = core::TheProgramFiles().ProgramFolder;
    core::TheProgramFiles().ProgramFolder = folder;
    {
        std::ofstream dat(folder + "/mmfile.dat", std::ios::binary);
        dat << "  " << Sentence("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,") << "\r\n"
            << Sentence("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K") << "\r\n"
            << Sentence("GPGLL,4916.45,N,12311.12,W,225444,A") << "\r\n"
            << Sentence("IIRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W") << "\r\n";
    }
    gps::ReadPositionExchangeFile();
    EXPECT_TRUE(host.fixes.empty());  // no flag file: nothing read
    std::ofstream(folder + "/mmfile.flg") << "";
    gps::ReadPositionExchangeFile();
    // GGA moves the map; VTG counts as GGA seen, so the GLL is skipped; only $GP talkers.
    ASSERT_EQ(host.fixes.size(), 1u);
    EXPECT_EQ(host.navs.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(folder + "/mmfile.flg"));
    core::TheProgramFiles().ProgramFolder = saved;
    std::filesystem::remove_all(folder);
}

TEST_F(NmeaInputTest, ExternalSentencesAndPvt)
{
    gps::ProcessExternalNmeaSentence(" " + Sentence("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"));
    ASSERT_EQ(host.fixes.size(), 1u);
    gps::ProcessExternalNmeaSentence(Sentence("SDDBT,12.3,f,3.7,M,2.0,F"));
    EXPECT_EQ(host.caption, "");
    data::Calibration().MapMagVariationText = {"5", "0", "W"};
    gps::ProcessPvtFix(10, 20, 100, 2, 123.6);
    EXPECT_EQ(gps::FixStateOf().AltitudeFt, 124.0f);
    EXPECT_NEAR(host.navs.back().knots, 53.99568035, 1e-9);
    EXPECT_NEAR(host.navs.back().magnetic, 7, kTol);
    EXPECT_EQ(host.fixes.back().course, 2);
}

// Days from 30 December 1899 to a civil date (proleptic Gregorian).
double DayNumber(int y, int m, int d)
{
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097.0 + doe - 719468 + 25569;  // 1970-01-01 is day 25569
}

// ---- gpsd's decoder as the reference: positions, speeds, courses and times of a recorded log.
std::map<std::string, std::map<std::string, double>> GpsdecodeFixes(const std::string& log)
{
    std::map<std::string, std::map<std::string, double>> byTime;
    FILE* p = popen(("gpsdecode -j < '" + log + "' 2>/dev/null").c_str(), "r");
    if (!p) return byTime;
    char buf[2048];
    while (fgets(buf, sizeof buf, p)) {
        const std::string line = buf;
        if (line.find("\"class\":\"TPV\"") == std::string::npos) continue;
        auto number = [&](const std::string& key) {
            const auto at = line.find("\"" + key + "\":");
            return at == std::string::npos ? NAN : std::atof(line.c_str() + at + key.size() + 3);
        };
        const auto date = line.find("\"time\":\"") + 8;
        const auto t = line.find("T", date);
        const std::string hhmmss = line.substr(t + 1, 2) + line.substr(t + 4, 2) + line.substr(t + 7, 2);
        const double day = DayNumber(std::atoi(line.c_str() + date), std::atoi(line.c_str() + date + 5),
                                     std::atoi(line.c_str() + date + 8));
        const double time = day + (std::atoi(line.c_str() + t + 1) * 3600 + std::atoi(line.c_str() + t + 4) * 60 +
                                   std::atoi(line.c_str() + t + 7)) / 86400.0;
        byTime[hhmmss] = {{"lat", number("lat")}, {"lon", number("lon")}, {"speed", number("speed")},
                          {"track", number("track")}, {"time", time}};
    }
    pclose(p);
    return byTime;
}

TEST_F(NmeaInputTest, RecordedLogAgreesWithGpsdecode)
{
    if (std::system("command -v gpsdecode >/dev/null 2>&1") != 0) GTEST_SKIP() << "gpsdecode not installed";
    const std::string log = std::string(TROVIM_FIXTURES_DIR) + "/gps/track.nmea";
    const auto reference = GpsdecodeFixes(log);
    ASSERT_GT(reference.size(), 30u);
    std::ifstream in(log, std::ios::binary);
    std::string line;
    std::map<std::string, Nav> navByTime;
    while (std::getline(in, line)) {
        const std::size_t before = host.navs.size();
        gps::ProcessNmeaLine(line + "\n");
        if (host.navs.size() > before && line.find("RMC") != std::string::npos)
            navByTime[gps::FixStateOf().FixTimeText] = host.navs.back();
    }
    int compared = 0;
    for (const Fix& f : host.fixes) {
        const auto it = reference.find(f.timeText);
        if (it == reference.end()) continue;
        ++compared;
        EXPECT_NEAR(f.lat, it->second.at("lat"), 1e-8) << f.timeText;
        EXPECT_NEAR(f.lon, it->second.at("lon"), 1e-8) << f.timeText;
        EXPECT_NEAR(f.time, it->second.at("time"), 1e-6) << f.timeText;  // the date across midnight too
        const Nav& nav = navByTime.at(f.timeText);
        EXPECT_NEAR(nav.knots * 1852.0 / 3600.0, it->second.at("speed"), 1e-3) << f.timeText;
        if (nav.knots > 0) {
            EXPECT_NEAR(nav.course, it->second.at("track"), 1e-6) << f.timeText;
        }
    }
    EXPECT_GT(compared, 30);
}

}  // namespace
