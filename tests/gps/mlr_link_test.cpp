// The MLR link: sentences and big-endian records worked from the tables, the text reader
// against the receiver's repeating output on an in-process port with the fake clock, and
// the binary fast dump through the simulated receiver on a pseudo-terminal, which starts
// the dump only once the line runs at 38,400 baud.
#include "gps/mlr_link.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "gps/serial_link.h"
#include "platform/clock.h"
#include "platform/com_ports.h"
#include "platform/scripted_dialogs.h"
#include "tests/sim/mlr_receiver.h"
#include "tests/sim/pty_server.h"
#include "tests/sim/sim_serial_port.h"

#include <gtest/gtest.h>

#include <termios.h>

namespace {

TEST(MlrText, SentencesAndRecords)
{
    core::TheSettings().WaypointNameLength = 8;
    EXPECT_EQ(gps::MlrWaypointBody("home", "Front gate", 3, -33.6648, 151.01977),
              "GPWPL,3339.888,S,15101.186,E,HOME  3FRONT GATE            ");
    EXPECT_EQ(gps::MlrWaypointBody("ab.c", "", 19, 0, 0), "GPWPL,0000.000,N,00000.000,E,AB C  J                      ");
    EXPECT_EQ(gps::MlrWaypointBody("X", "", 20, 0, 0).substr(35, 1), "0");  // no character beyond symbol 19
    const std::string names[5] = {"HOME", "SHOP", " "};
    EXPECT_EQ(sim::NmeaLine(gps::MlrRouteBody(1, 1, 3, names)), sim::NmeaLine("GPRTE,1,1,C,03,HOME  ,SHOP  "));
    EXPECT_EQ(gps::MlrMapProfileBody(1, 0, 0), "GPWPL,0000.000,N,00000.000,E,-------C---------------------");
    EXPECT_EQ(gps::MlrBigEndian32(std::string("\xC0\0\0\0", 4)) * (360.0 / 4294967296.0), -90.0);
    EXPECT_EQ(gps::MlrBigEndian24("\xFF\xFF\xFF"), 16777215);
    EXPECT_EQ(gps::MlrBigEndian16("\x01\x02"), 258);
    EXPECT_EQ(gps::MlrBigEndian32("\x01"), 0);
}

class MlrLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::SetWaitHook(nullptr);
        core::TheSettings().SerialDriver = 1;
        core::TheSettings().GpsMake = "mlr";
        core::TheSettings().GpsComPort = 1;
        core::TheSettings().GpsBaudRate = 4800;
        platform::InstallClock(&clock);
        platform::InstallDialogs(&dialogs);
        wire->device = [this](std::string_view bytes) { return receiver.Feed(bytes); };
    }
    void TearDown() override
    {
        gps::CloseGpsSerial();
        platform::InstallDialogs(nullptr);
        platform::InstallClock(nullptr);
    }

    platform::FakeClock clock;
    platform::ScriptedDialogs dialogs;
    std::shared_ptr<sim::SimWire> wire = std::make_shared<sim::SimWire>();
    sim::SimPortInstall install{wire};
    sim::MlrReceiver receiver;
};

TEST_F(MlrLinkTest, TextReaderTakesLinesByTheirFirstSixCharacters)
{
    receiver.textWaypoints = {"GPWPLX,0100.000,N,00100.000,E,X     0", "GPWPL,0100.000,N,00100.000,E,A     0"};
    receiver.textRoutes = {"GPRTE,1,1,C,01,A     "};
    ASSERT_TRUE(gps::MlrOpenPort(false));
    wire->toHost = receiver.TextCycle("other") + receiver.TextCycle("wpts");
    std::string line;
    ASSERT_TRUE(gps::MlrReadWaypointText(line));
    EXPECT_EQ(line, "$GPWPLX,0100.000,N,00100.000,E,X     0");  // its checksum checked and left off
    ASSERT_TRUE(gps::MlrReadRouteText(line));
    EXPECT_EQ(line.substr(0, 12), "$GPWPL,0100.");
    ASSERT_TRUE(gps::MlrReadRouteText(line));
    EXPECT_EQ(line.substr(0, 6), "$GPRTE");
}

// Inside a download every part of a line that is not a whole sentence is damaged,
// whatever its head says: it may hide any record. A sentence whose checksum holds is whole
// whatever its head and its fields hold, even without its "$" or with another sentence on
// its line (what stood between them is lost), as long as a known kind has its form;
// without a checksum only one that the line's end closes and that holds the fields its
// kind has is: no record once a record came with a checksum, no other kind once that kind
// did, and none that ends as a record does. Bytes of noise without a sentence's form are no
// damage, nor is a line of an unknown kind that came before just as it stands, unless it
// could stand in a record's place.
TEST_F(MlrLinkTest, DamagedPartsWhateverTheirHead)
{
    const std::string wpl = sim::NmeaLine("GPWPL,0100.000,N,00100.000,E,A     0");
    std::string badDigit = wpl;
    badDigit[8] = '2';
    std::string damagedHead = wpl;
    damagedHead.replace(1, 5, "GPWQL");
    const std::string unended = wpl.substr(0, wpl.size() - 2);  // its line end lost
    const std::string rmc = sim::NmeaLine("GPRMC,083015,A,4530.000,N,12215.000,W,,,140704,,");
    auto blankAfter = [](std::string line) { return line.insert(line.size() - 2, " "); };
    const std::string pgrme = "$PGRME,15.0,M,45.0,M,25.0,M\r\n";
    const struct {
        const char* what;
        std::string before;  // on the line ahead of a sound waypoint sentence
        int taken, damaged;  // waypoint sentences handed over, with the last; damaged parts
    } cases[] = {
        {"a failed checksum", badDigit, 1, 1},
        {"a damaged head", damagedHead, 1, 1},
        {"the $ lost: what stood before it may be lost too", wpl.substr(1), 2, 1},
        {"a damaged head without a checksum", "$GPWQL,0100.000,N,00100.000,E,A     0\r\n", 1, 1},
        {"a route sentence with a failed checksum", sim::NmeaLine("GPRTE,1,1,C,01,A").replace(7, 1, "2"), 1, 1},
        {"a line far too long", std::string(300, 'x') + "\r\n", 1, 1},
        {"a sound sentence of another kind", rmc, 1, 0},
        {"a sound sentence of a kind outside the known ones", sim::NmeaLine("GPTXT,01,01,02,ANTSTATUS=OK"), 1, 0},
        {"a sound route sentence with points named like heads", sim::NmeaLine("GPRTE,1,1,C,01,XGPWPL,1GPRMC"), 1, 0},
        {"the same without a checksum", "$GPRTE,1,1,C,01,XGPWPL,1GPRMC\r\n", 1, 0},
        {"bytes of noise", "\x7f\x13\r\n#%\r\n\r\n", 1, 0},
        {"a cut \"$\" run into a record through noise", "$\xFF\x00" + wpl.substr(1), 2, 1},
        {"bytes after the checksum", unended + "5\r\n", 2, 1},
        {"two waypoints on one line, the second's $ lost: what stood between them is lost", unended + wpl.substr(1), 3, 1},
        {"a cut route sentence run into a waypoint", "$GPRTE,1,1,C,01,A" + wpl.substr(1), 2, 1},
        {"a whole waypoint run into another kind", unended + "GPRMC,083015,A\r\n", 2, 1},
        {"another kind's end and the next waypoint's start lost", rmc.substr(0, 30) + wpl.substr(20), 1, 1},
        {"a whole sentence of another kind without a checksum",
         "$GPGGA,083015,4530.000,N,12215.000,W,1,05,1.5,10.0,M,,,,\r\n", 1, 0},
        {"a cut sentence of another kind without a checksum", "$GPGGA,083015,4530.000,N\r\n", 1, 1},
        {"a sound sentence of another kind run into the waypoint", rmc.substr(0, rmc.size() - 2), 1, 1},
        {"a blank after each checksum", blankAfter(rmc) + blankAfter(wpl), 2, 0},
        {"two lines run together whose checksum holds by chance",
         "$GPRMC,123519,A,4807.038,N,011T ,HOME  ,0WEST ,RIO   ,SYDNEY*5D\r\n", 1, 1},
        {"a waypoint without its checksum after one with it", wpl + wpl.substr(0, wpl.find('*')) + "\r\n", 2, 1},
        {"the same before any came with one", wpl.substr(0, wpl.find('*')) + "\r\n", 2, 0},
        {"older forms of known kinds", "$GPGLL,4916.45,N,12311.12,W\r\n$GPGSV,1,1,00\r\n", 1, 0},
        {"a line of its own in a form no reader knows, again", pgrme + pgrme + pgrme, 1, 1},
        {"another line of another kind in a form no reader knows", pgrme + "$PGRME,15.0,M,45.0,M,25.0\r\n", 1, 2},
        // Repeated noise is not the receiver's own line where it may stand in a record's place.
        {"a known kind out of its forms with a checksum, however often it comes",
         sim::NmeaLine("GPGSA,A,1") + sim::NmeaLine("GPGSA,A,1"), 1, 2},
        {"a known kind cut short, however often it comes", "$GPRMC,123519,A,48076\r\n$GPRMC,123519,A,48076\r\n", 1, 2},
        {"another kind run into a waypoint's end, however often it comes",
         "$PGRME,15.0,M,45.0,M1131.000,E,DLINEE0\r\n$PGRME,15.0,M,45.0,M1131.000,E,DLINEE0\r\n", 1, 2},
        {"another kind run into a route sentence's end, however often it comes",
         "$PGRME,15.0,M,C,75,HOME  ,RIO   \r\n$PGRME,15.0,M,C,75,HOME  ,RIO   \r\n", 1, 2},
        {"a known kind in its form run into a waypoint's end", "$GPGLL,4916.45,N,1231.000,E,DLINEE0\r\n", 1, 1},
        {"a known kind in its form whose last fields only look like a waypoint's end",
         "$GPGLL,4916.45,N,12311.12,W,225444.00\r\n", 1, 0},
        {"a line of its own of a kind that came with a checksum", sim::NmeaLine("PGRME,15.0,M,45.0,M,25.0,M") + pgrme + pgrme,
         1, 2},
        // Receivers leave the checksum off some kinds: each kind is judged by its own habit.
        {"a kind that never came with a checksum, in its form, from a receiver that sends them",
         wpl + "$GPGLL,4916.45,N,12311.12,W,225444,A\r\n$GPGLL,4916.45,N,12311.12,W,225445,A\r\n", 2, 0},
        {"a kind that came with a checksum, without one", sim::NmeaLine("GPGLL,4916.45,N,12311.12,W,225444,A") +
         "$GPGLL,4916.45,N,12311.12,W,225444,A\r\n", 1, 1},
        {"a route sentence without a checksum after a waypoint with one", wpl + "$GPRTE,1,1,C,01,A\r\n", 2, 1},
        {"a route sentence without a checksum whose route number is text: a cut run into names",
         "$GPRTE,3,2,C,77D-I,QQJJS ,6E7D-I,N4\r\n", 1, 1},
    };
    for (const auto& c : cases) {
        gps::MlrClosePort();
        ASSERT_TRUE(gps::MlrOpenPort(false));  // what the receiver showed of itself is forgotten
        wire->toHost = c.before + wpl;
        std::string line;
        int taken = 0, damaged = 0;
        while (wire->toHost.find_first_not_of("\r\n") != std::string::npos || !gps::MlrLink().Text.Pending.empty()) {
            ASSERT_TRUE(gps::MlrReadWaypointText(line)) << c.what;
            EXPECT_EQ(line, "$GPWPL,0100.000,N,00100.000,E,A     0") << c.what;
            ++taken;
            damaged += gps::MlrLink().DamagedBefore;
        }
        EXPECT_EQ(taken, c.taken) << c.what;
        EXPECT_EQ(damaged, c.damaged) << c.what;
    }
}

// A line that stays too noisy for any sentence to come whole says so, not that the
// receiver is set to the wrong output.
TEST_F(MlrLinkTest, NoiseThatNeverEndsIsNamed)
{
    ASSERT_TRUE(gps::MlrOpenPort(false));
    std::string bad = sim::NmeaLine("GPWPL,0100.000,N,00100.000,E,A     0");
    bad[8] = '2';
    for (int i = 0; i < 400; ++i) wire->toHost += bad;
    std::string line;
    EXPECT_FALSE(gps::MlrReadWaypointText(line));
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"Failure to Get WayPoint from the GPS\r\n\r\nThe line stayed "
                                                         "too noisy to read a whole cycle of the GPS output"}));
}

// Set to another output, the receiver sends no record: its hint, however damaged or
// unknown its lines.
TEST_F(MlrLinkTest, WrongOutputTimesOutWithItsHint)
{
    ASSERT_TRUE(gps::MlrOpenPort(false));
    for (int i = 0; i < 5; ++i)
        wire->toHost += receiver.TextCycle("other") + "$PGRME,15.0,M,45.0,M,25.0,M\r\n$GPGGA,083015,4530.0\r\n";
    const std::int64_t start = clock.ticks;
    std::string line;
    EXPECT_FALSE(gps::MlrReadWaypointText(line));
    EXPECT_GE(clock.ticks - start, 10000);
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"Failure to Get WayPoint from the GPS\r\n\r\nYou may need to "
                                                         "configure the GPS Data Output to WPTS+ROUTES"}));
}

TEST_F(MlrLinkTest, BinaryFrameCompletesAtItsAnnouncedLength)
{
    ASSERT_TRUE(gps::MlrOpenPort(false));
    const std::string frame = sim::MlrFrame('W', {sim::MlrWaypointRecord("A", 0, -90, 10, 0),
                                                  sim::MlrWaypointRecord("B", 0, 90, -10, 0)});
    ASSERT_EQ(frame.size(), 54u);
    // Noise on the line before the dump, with a false frame start in it.
    wire->toHost = "no\x8Bise before the dump" + sim::MlrDebutFrame() + frame + sim::MlrFinFrame();
    std::string got;
    ASSERT_TRUE(gps::MlrReadWaypointBlock(got));
    EXPECT_EQ(got, sim::MlrDebutFrame());  // the noise before it dropped
    ASSERT_TRUE(gps::MlrReadWaypointBlock(got));
    EXPECT_EQ(got, frame);
    ASSERT_TRUE(gps::MlrReadWaypointBlock(got));
    EXPECT_EQ(got, sim::MlrFinFrame());
}

TEST_F(MlrLinkTest, AbortFailsTheRead)
{
    ASSERT_TRUE(gps::MlrOpenPort(false));
    gps::RequestMlrAbort();
    std::string line;
    EXPECT_FALSE(gps::MlrReadTrackText(line));
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"GPS Transfer Aborted at User Request"}));
}

TEST(MlrPty, FastDumpReopensAtBothSpeeds)
{
    platform::ScriptedDialogs dialogs;
    platform::InstallDialogs(&dialogs);
    core::SetWaitHook(nullptr);
    core::TheSettings().SerialDriver = 1;
    core::TheSettings().GpsComPort = 1;
    core::TheSettings().GpsBaudRate = 9600;
    sim::MlrReceiver receiver;
    for (int i = 0; i < 300; ++i)
        receiver.waypointRecords.push_back(sim::MlrWaypointRecord("W" + std::to_string(i), 0, 45.5, -122.25, 100));
    int master = -1;
    sim::PtyServer server([&](std::string_view bytes) { return receiver.Feed(bytes); },
                          [&] {
                              termios tio{};
                              tcgetattr(master, &tio);
                              const speed_t speed = cfgetospeed(&tio);
                              return receiver.Idle(speed == B38400 ? 38400 : speed == B4800 ? 4800 : 9600);
                          });
    master = server.Master();
    sim::PtyClock portClock(server);
    platform::InstallClock(&portClock);  // pauses take no real time, the receiver answers first
    platform::SetComPortDevice(1, server.DevicePath());
    ASSERT_TRUE(gps::MlrOpenPort(false));
    ASSERT_TRUE(gps::MlrStartFastDump(gps::kMlrFastWaypointRequest));
    std::vector<std::string> frames;
    std::string frame;
    while (gps::MlrReadWaypointBlock(frame)) {
        frames.push_back(frame);
        if (frame.find("FIN") != std::string::npos && frame.size() == 11) break;
    }
    ASSERT_TRUE(gps::MlrEndFastDump());
    gps::MlrClosePort();
    ASSERT_EQ(frames.size(), 4u);  // DEBUT, 255 records, 45 records, FIN
    EXPECT_EQ(frames[1].size(), 6u + 255 * 22 + 4);
    EXPECT_EQ(frames[2].substr(6, 3), "W25");
    server.WithLock([&] {
        EXPECT_EQ(receiver.endBaud, 4800);
        EXPECT_EQ(receiver.fromHost, (std::vector<std::string>{"$PMLR,24,02,0301,039B", "$PMLR,06,00,02A9"}));
    });
    EXPECT_TRUE(dialogs.Texts().empty());
    platform::ClearComPortDevices();
    platform::InstallDialogs(nullptr);
}

}  // namespace
