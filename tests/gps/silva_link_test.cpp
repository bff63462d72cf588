// The Brunton/Silva link: packets, fields and record indexes worked out by hand from the
// protocol tables, and the exchange against the simulated receiver on an in-process port
// with the fake clock: identity through line noise, the 19,200 baud switch, resending on
// a wrong index or a damaged check byte, the 3.5 s time-out, records round-tripped, and
// the traffic log that the marker file turns on.
#include "gps/silva_link.h"

#include "core/globals.h"
#include "gps/serial_link.h"
#include "platform/clock.h"
#include "platform/scripted_dialogs.h"
#include "tests/sim/sim_serial_port.h"
#include "tests/sim/silva_receiver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Takes ints because values such as 0x81 do not fit a signed char, and a braced list of char would
// refuse to narrow them. Each value becomes one byte, unlike the 16-bit packing that record
// numbers need.
std::string SilvaLinkBytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values) out += static_cast<char>(v);
    return out;
}

TEST(SilvaPackets, HeadersFieldsAndIndexes)
{
    // A header is 0x81, the command, the data length and a check byte, which is command XOR
    // length: 0x3E ^ 0x12 = 0x2C. A packet adds the data and the XOR of the data bytes, in the
    // next check 0x0C ^ 0x2C = 0x20.
    EXPECT_EQ(gps::SilvaHeader(0x3E, 18), SilvaLinkBytes({0x81, 0x3E, 0x12, 0x2C}));
    EXPECT_EQ(gps::SilvaPacket(0x2B, "\x0C\x2C"), SilvaLinkBytes({0x81, 0x2B, 0x02, 0x29, 0x0C, 0x2C, 0x20}));
    // Whole degrees, then thousandths of a minute with the low byte first: 33.5 is 33 (0x21) and
    // 30,000 (0x7530). The sign is not in these bytes; it travels in the flags, 0x20 for north and
    // 0x40 for east, and zero counts as north or east.
    EXPECT_EQ(gps::SilvaEncodeLatitude(-33.5), SilvaLinkBytes({0x21, 0x30, 0x75}));
    EXPECT_EQ(gps::SilvaSignFlags(-33.5, 0), 0x40);
    EXPECT_EQ(gps::SilvaSignFlags(0, -1), 0x20);
    EXPECT_EQ(gps::SilvaEncodeLongitude(-1.9999999),
              SilvaLinkBytes({2, 0, 0}));  // 60.000 minutes carry into the degrees
    EXPECT_DOUBLE_EQ(gps::SilvaDecodeLatitude(SilvaLinkBytes({0x21, 0x30, 0x75}), 0x00), -33.5);
    EXPECT_DOUBLE_EQ(gps::SilvaDecodeLongitude(SilvaLinkBytes({0x97, 0x98, 0x3A}), 0x40), 151.25);
    EXPECT_EQ(gps::SilvaWaypointIndex(1), 29);
    EXPECT_EQ(gps::SilvaRouteHeaderIndex(1), 10032);
    // The first three records follow the header directly, since the next route's header comes at
    // 10036. From the fourth on they lie in a separate range, so an index cannot be found by
    // simply counting up from the header.
    const int records[] = {10033, 10034, 10035, 11062};
    for (int j = 0; j < 4; ++j) EXPECT_EQ(gps::SilvaRouteRecordIndex(1, j), records[j]);
    // XOR of the characters between "$" and "*", as in NMEA sentences, written as two hex digits.
    EXPECT_EQ(gps::SilvaChecksumHex("PSILSID"), "58");
    // Letters go to upper case, the point and the separators become spaces, and the result is cut
    // or filled to exactly eight characters; the fixed record layout depends on that length.
    EXPECT_EQ(gps::SilvaNameText("home.1,$*xyz"), "HOME 1  ");
}

TEST(SilvaPackets, GoldenWaypointWrite)
{
    // After the four header bytes come the index 29 (1D 00), latitude, longitude, the flags 0xC0
    // (valid, east, and south because 0x20 is clear), eight name characters and a zero. That is 2
    // + 16 = 18 bytes, the 0x12 of the header; 0x92 is their XOR.
    EXPECT_EQ(gps::SilvaPacket(0x3E, gps::SilvaWaypointRecord(1, "home.1", -33.5, 151.25)),
              SilvaLinkBytes({0x81, 0x3E, 0x12, 0x2C, 0x1D, 0x00, 0x21, 0x30, 0x75, 0x97, 0x98, 0x3A,
                              0xC0, 0x48, 0x4F, 0x4D, 0x45, 0x20, 0x31, 0x20, 0x20, 0x00, 0x92}));
    // 1992-01-02 00:00 UTC is 86,400 s; 100 ft = 30.48 m = 60.96 half metres -> 61.
    EXPECT_EQ(gps::SilvaWaypointSecondPart(1, gps::kSilvaEpoch + 1, 100),
              SilvaLinkBytes({0x1D, 0x00, 0x07, 0x80, 0x51, 0x01, 0x00, 0x3D, 0x00}));
    // Bytes 7 and 8 are the altitude. A plain conversion of -777 ft would give about -474 half
    // metres, but zero has to be sent.
    EXPECT_EQ(gps::SilvaWaypointSecondPart(1, gps::kSilvaEpoch, -777).substr(7), SilvaLinkBytes({0, 0}));
}

// Runs the link against the simulated receiver in one thread: a write to the wire calls Feed at
// once, and waiting moves the fake clock, so the time-outs cost no real time and can be measured
// in clock.ticks, in milliseconds.
class SilvaLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::TheSettings().SerialDriver = 1;
        core::TheSettings().GpsMake = "silva";
        core::TheSettings().GpsComPort = 1;
        core::TheSettings().GpsBaudRate = 4800;
        platform::InstallClock(&clock);
        platform::InstallDialogs(&dialogs);
        wire->device = [this](std::string_view bytes) { return receiver.Feed(bytes); };
    }
    void TearDown() override
    {
        // The port is closed while the fake clock and dialogs are still installed. Both are
        // members of the fixture and are destroyed after this, so they have to be uninstalled here
        // or the program would keep pointers to dead objects.
        gps::CloseGpsSerial();
        platform::InstallDialogs(nullptr);
        platform::InstallClock(nullptr);
    }
    // Packets that reached the receiver.
    std::size_t Sent() const { return receiver.packetsFromHost.size(); }

    platform::FakeClock clock;
    platform::ScriptedDialogs dialogs;
    std::shared_ptr<sim::SimWire> wire = std::make_shared<sim::SimWire>();
    // Reads wire, so it must remain declared after it.
    sim::SimPortInstall install{wire};
    sim::SilvaReceiver receiver;
};

TEST_F(SilvaLinkTest, OpensThroughNoiseAndStops)
{
    ASSERT_TRUE(gps::SilvaOpenLink(false));
    EXPECT_EQ(receiver.requestedBaud, 4800);
    EXPECT_EQ(wire->opens, 1);
    EXPECT_TRUE(receiver.packetMode);
    ASSERT_TRUE(gps::SilvaStopLink());
    EXPECT_EQ(receiver.stops, 1);
    EXPECT_EQ(receiver.packetsFromHost.back(), SilvaLinkBytes({0x81, 0x2B, 0x02, 0x29, 0x0C, 0x2C, 0x20}));
    EXPECT_TRUE(dialogs.Texts().empty());
}

TEST_F(SilvaLinkTest, SwitchesTo19200AndReopens)
{
    core::TheSettings().GpsBaudRate = 19200;
    ASSERT_TRUE(gps::SilvaOpenLink(false));
    EXPECT_EQ(receiver.requestedBaud, 19200);
    // One open more than at 4800: the receiver is first told the new rate over the port as it
    // stands, then the port is opened again at 19200 so that both sides match.
    EXPECT_EQ(wire->opens, 2);
    EXPECT_EQ(wire->baud, 19200);
}

TEST_F(SilvaLinkTest, NoIdentityFailsToCommunicate)
{
    wire->device = [](std::string_view) { return std::string(); };
    const std::int64_t start = clock.ticks;
    EXPECT_FALSE(gps::SilvaOpenLink(false));
    // The fake clock has to pass one full time-out of 3500 ms. A second attempt would bring the
    // total to at least 7000, so the upper limit below also proves that there was none.
    EXPECT_GE(clock.ticks - start, 3500);
    EXPECT_LT(clock.ticks - start, 4000);  // a time-out is not resent
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"Failure to Communicate with the GPS"}));
}

TEST_F(SilvaLinkTest, WrongRepliesAreResent)
{
    receiver.records[10032] = SilvaLinkBytes({0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20, 0, 0, 0, 0, 0});
    ASSERT_TRUE(gps::SilvaOpenLink(false));
    struct Case {
        int wrongIndex, badCheck;
        bool ok;
        std::size_t requests;
    };
    // Both faults can fall on the same reply, which is why two wrong indexes and one bad check
    // take three requests and not four: the first reply has both, the second a wrong index, the
    // third is good. Twelve wrong replies exceed the limit, and the link gives up after ten
    // requests.
    for (const Case c : {Case{1, 0, true, 2}, Case{0, 1, true, 2}, Case{2, 1, true, 3}, Case{12, 0, false, 10}}) {
        receiver.wrongIndexReplies = c.wrongIndex;
        receiver.badCheckReplies = c.badCheck;
        // Opening the link has already sent packets, and dialog texts pile up over the cases, so
        // both are compared as differences.
        const std::size_t before = Sent(), shown = dialogs.Texts().size();
        int points = 0;
        EXPECT_EQ(gps::SilvaReceiveRouteHeader(1, points), c.ok);
        EXPECT_EQ(Sent() - before, c.requests);
        if (c.ok)
            EXPECT_EQ(points, 20);
        else
            EXPECT_EQ(dialogs.Texts().back(), "Failure to Get Route Header from the GPS");
        EXPECT_EQ(dialogs.Texts().size() - shown, c.ok ? 0u : 1u);
        receiver.wrongIndexReplies = 0;
    }
}

TEST_F(SilvaLinkTest, SilenceTimesOutWithoutResending)
{
    ASSERT_TRUE(gps::SilvaOpenLink(false));
    // One answer is swallowed. Unlike a damaged reply, silence ends the exchange after a single
    // request, as the count of 1 shows.
    receiver.silentReplies = 1;
    const std::size_t before = Sent();
    const std::int64_t start = clock.ticks;
    EXPECT_FALSE(gps::SilvaDeleteRoute(3));
    EXPECT_EQ(Sent() - before, 1u);
    EXPECT_GE(clock.ticks - start, 3500);
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"Failure to Send Route Header to the GPS"}));
    EXPECT_TRUE(gps::SilvaDeleteRoute(11));  // no such route: nothing exchanged
    EXPECT_EQ(Sent() - before, 1u);
}

TEST_F(SilvaLinkTest, WaypointsAndRoutesRoundTrip)
{
    ASSERT_TRUE(gps::SilvaOpenLink(false));
    int count = 0;
    ASSERT_TRUE(gps::SilvaStartWaypointUpload(count));
    EXPECT_EQ(count, 0);
    const double date = 40000.5;
    // The argument order is a trap: sending takes altitude, date, longitude, latitude, while
    // SilvaReceiveWaypoint returns latitude, altitude, date, longitude. All are doubles, so the
    // compiler does not notice a swap.
    ASSERT_TRUE(gps::SilvaSendWaypoint(7, "Camp-2", 328.084, date, 151.25, -33.5));
    ASSERT_TRUE(gps::SilvaSendWaypoint(1000, "FAR", 0, date, 0, 0));  // beyond the receiver: passed over
    const int numbers[8] = {7, 5};
    ASSERT_TRUE(gps::SilvaSendRouteHeader(2, 2));
    // Record 3 is the first one outside the block next to the header, so this covers the second
    // index range; for route 2 it is 11072, ten above route 1's 11062.
    ASSERT_TRUE(gps::SilvaSendRouteRecord(2, 3, numbers));
    EXPECT_EQ(receiver.records.count(11072), 1u);
    ASSERT_TRUE(gps::SilvaStopLink());
    gps::SilvaClosePort();

    // The link is stopped, closed and opened again, so what is read below comes from the
    // receiver's records and not from anything left over from the upload.
    ASSERT_TRUE(gps::SilvaOpenLink(false));
    ASSERT_TRUE(gps::SilvaStartWaypointDownload(count));
    // Waypoint 1000 was accepted without an error but not stored, so one waypoint is left to
    // count.
    EXPECT_EQ(count, 1);
    int number = 0;
    std::string name;
    double lat = 0, lon = 0, altitude = 0, when = 0;
    ASSERT_TRUE(gps::SilvaReceiveWaypoint(number, name, lat, altitude, when, lon));
    EXPECT_EQ(number, 7);
    EXPECT_EQ(name, "CAMP-2");
    EXPECT_DOUBLE_EQ(lat, -33.5);
    EXPECT_DOUBLE_EQ(lon, 151.25);
    EXPECT_NEAR(altitude, 328.084, 1e-3);  // 100 m in half metres
    // The receiver keeps whole seconds since its epoch, so a date may come back up to half a
    // second off, here expressed in days.
    EXPECT_NEAR(when, date, 0.5 / 86400);
    int points = 0, got[8] = {};
    ASSERT_TRUE(gps::SilvaStartRouteDownload(count));
    EXPECT_EQ(count, 1);
    ASSERT_TRUE(gps::SilvaReceiveRouteHeader(2, points));
    EXPECT_EQ(points, 2);
    ASSERT_TRUE(gps::SilvaReceiveRouteRecord(2, 3, got));
    EXPECT_EQ(std::vector<int>(got, got + 8), std::vector<int>(numbers, numbers + 8));
}

TEST_F(SilvaLinkTest, TrackPointsStream)
{
    // 1992-01-01 00:01:00; valid, north, east, new segment; 1 deg 0.5', 2 deg; altitudes.
    receiver.trackPoints = {
        SilvaLinkBytes({60, 0, 0, 0, 0xF0, 1, 0x30, 0x75, 2, 0, 0, 0x14, 0, 0x00, 0x80}),
        SilvaLinkBytes({0, 0, 0, 0, 0x00, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0}),
        SilvaLinkBytes({0, 0, 0, 0, 0x80, 1, 0, 0, 1, 0, 0, 0, 0, 0xFE, 0xFF}),
    };
    ASSERT_TRUE(gps::SilvaOpenLink(false));
    int count = 0;
    ASSERT_TRUE(gps::SilvaStartTrackDownload(count));
    EXPECT_EQ(count, 3);
    double lat = 0, lon = 0, altitude = 0, when = 0;
    bool segment = false;
    ASSERT_TRUE(gps::SilvaReceiveTrackPoint(lat, lon, segment, altitude, when));
    EXPECT_DOUBLE_EQ(lat, 1.5);
    EXPECT_DOUBLE_EQ(lon, 2);
    EXPECT_TRUE(segment);
    EXPECT_DOUBLE_EQ(when, gps::kSilvaEpoch + 60.0 / 86400);
    EXPECT_DOUBLE_EQ(altitude, 10 * 3.28084);  // 0x8000: the second altitude, 20 half metres
    ASSERT_TRUE(gps::SilvaReceiveTrackPoint(lat, lon, segment, altitude, when));
    // The record holds 1 degree, but its valid bit is clear, so the point comes back as 0, 0. The
    // call still succeeds, which lets a caller skip the point and go on with the stream.
    EXPECT_EQ(lat, 0);
    EXPECT_EQ(lon, 0);
    ASSERT_TRUE(gps::SilvaReceiveTrackPoint(lat, lon, segment, altitude, when));
    // Flags 0x80 mean valid with the north and east bits clear, so both degrees turn negative. The
    // altitude is the last word, FE FF = -2 half metres, or -1 m; the first point falls back on
    // its earlier word because its last one is 0x8000.
    EXPECT_DOUBLE_EQ(lat, -1);
    EXPECT_DOUBLE_EQ(lon, -1);
    EXPECT_DOUBLE_EQ(altitude, -1 * 3.28084);
}

// Reads in binary so that the CR LF pairs of the log stay as written. A file that does not exist
// gives an empty string, the same as an empty file.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class SilvaLogTest : public SilvaLinkTest {
protected:
    void SetUp() override
    {
        SilvaLinkTest::SetUp();
        saved = core::TheProgramFiles().ProgramFolder;
        // A folder per test: ctest runs these tests side by side.
        core::TheProgramFiles().ProgramFolder = ::testing::TempDir() + "silva_log_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what an aborted earlier run may have left, since an old marker file would turn
        // the log on.
        std::filesystem::remove_all(core::TheProgramFiles().ProgramFolder);
        std::filesystem::create_directories(core::TheProgramFiles().ProgramFolder);
    }
    void TearDown() override
    {
        // The folder must be removed before ProgramFolder is restored; in the other order
        // remove_all would delete the real program folder.
        std::filesystem::remove_all(core::TheProgramFiles().ProgramFolder);
        core::TheProgramFiles().ProgramFolder = saved;
        SilvaLinkTest::TearDown();
    }
    std::string Log() const { return ReadFile(core::TheProgramFiles().ProgramFolder + "/silva.txt"); }
    std::string saved;
};

TEST_F(SilvaLogTest, MarkerFileStartsAnEmptyLogOfEveryAttempt)
{
    std::ofstream(core::TheProgramFiles().ProgramFolder + "/silva.txt") << "last session";
    std::ofstream(core::TheProgramFiles().ProgramFolder + "/SilvaDebug.DAT") << "";  // the name's case does not matter
    // The marker counts by its presence, even when empty. Finding it starts the log afresh, so the
    // text of the last session is gone before anything is exchanged.
    gps::InitSilvaLink();
    EXPECT_EQ(Log(), "");

    ASSERT_TRUE(gps::SilvaOpenLink(false));
    receiver.records[10032] = SilvaLinkBytes({0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20, 0, 0, 0, 0, 0});
    receiver.wrongIndexReplies = 1;
    int points = 0;
    ASSERT_TRUE(gps::SilvaReceiveRouteHeader(1, points));
    ASSERT_TRUE(gps::SilvaStopLink());
    const std::string log = Log();
    // rfind with position 0 tests whether the log starts with this text. Entries give the attempt
    // number, the step and the request in hex, then the response as received: the two 78 bytes are
    // the noise that the link skips before "$PSILDID".
    EXPECT_EQ(log.rfind("\r\n1 ** Get ID ($PSILDID)(24 50 53 49 4C 44 49 44)\r\n"
                        "24 50 53 49 4C 53 49 44 2A 35 38 0D 0A \r\n"
                        "\r\nGPS response\r\n"
                        "78 78 24 50 53 49 4C 44 49 44 2C 4D 55 4C 54 49 2D 4E 41 56 49 47 41 54 4F 52 2A 35 38 0D 0A "
                        "\r\n"
                        "\r\n1 ** Set Baudrate 4800 ($PSILNPA)(24 50 53 49 4C 4E 50 41)\r\n"
                        "24 50 53 49 4C 4E 50 50 2C 34 38 30 30 2A 36 38 0D 0A \r\n"
                        "\r\nGPS response\r\n24 50 53 49 4C 4E 50 41 2A 35 39 0D 0A \r\n",
                        0),
              0u);
    // The wrong index is answered by a second attempt; the read goes out twice.
    EXPECT_NE(log.find("\r\n1 ** Waiting for Route Header\r\n81 3C 02 3E 30 27 17 \r\n"), std::string::npos);
    EXPECT_NE(log.find("\r\n2 ** Waiting for Route Header\r\n81 3C 02 3E 30 27 17 \r\n"), std::string::npos);
    const std::string stop =
        "\r\n1 ** Stop Download\r\n81 2B 02 29 0C 2C 20 \r\n"
        "\r\nGPS response\r\n81 2B 02 29 0C 2C 20 \r\n";
    EXPECT_EQ(log.substr(log.size() - stop.size()), stop);
}

TEST_F(SilvaLogTest, RequestsBreakAtEachPacketAndEvery32Bytes)
{
    std::ofstream(core::TheProgramFiles().ProgramFolder + "/silvadebug.dat") << "";
    gps::InitSilvaLink();
    // The first row takes 32 bytes, 81 and 31 of the 01s, and the two left over go to the next.
    // The second 0x81 starts a new row before 32 bytes are reached, as it begins a packet.
    gps::SilvaDebugLog("label", "\x81" + std::string(33, '\x01') + "\x81\x02");
    std::string ones;
    for (int i = 0; i < 31; ++i) ones += "01 ";
    EXPECT_EQ(Log(), "\r\nlabel\r\n81 " + ones + "\r\n01 01 \r\n81 02 \r\n");
}

TEST_F(SilvaLogTest, NoMarkerNoLog)
{
    gps::InitSilvaLink();
    ASSERT_TRUE(gps::SilvaOpenLink(false));
    // Asks for the file itself, because Log() would return an empty string for a missing file as
    // well as for an empty one.
    EXPECT_FALSE(std::filesystem::exists(core::TheProgramFiles().ProgramFolder + "/silva.txt"));
}

}  // namespace
