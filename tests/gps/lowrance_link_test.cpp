// The Lowrance/Eagle protocol: request packets worked by hand from the packet table, the
// reply parser's resynchronisation, and every operation against the simulated receiver
// on an in-process port with the fake clock (limits, range texts, time-out, checksum,
// mismatched replies, abort, short writes, the traffic log).
#include "gps/lowrance_link.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "gps/gps_window_links.h"
#include "gps/serial_link.h"
#include "platform/clock.h"
#include "platform/scripted_dialogs.h"
#include "tests/sim/lowrance_receiver.h"
#include "tests/sim/sim_serial_port.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

std::string Hex(std::string_view bytes)
{
    static const char* const digits = "0123456789ABCDEF";
    std::string out;
    // The loop variable is unsigned so that a byte such as FE gives the indexes 15 and 14; as a
    // signed char it could be negative and index before the digits.
    for (unsigned char b : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Takes ints because a braced list of chars would reject values above 127 such as 0xAA as
// narrowing. It also keeps zero bytes, which a plain string literal would cut at.
std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values) out += static_cast<char>(v);
    return out;
}

TEST(LowrancePacket, RequestsWorkedFromThePacketTable)
{
    // 55 + 81 + 0D = E3, checksum 1D; the initialise request carries 00 in byte 3.
    EXPECT_EQ(Hex(gps::BuildLowrancePacket(gps::lowInitialise, {})), "55 81 0D 00 00 00 00 1D");
    // The header checksum brings the sum of all eight header bytes to 100 hex, which is 0 in a
    // byte: 55 + 81 + 0E + 03 = E7, and E7 + 19 = 100.
    EXPECT_EQ(Hex(gps::BuildLowrancePacket(gps::lowProductInfo, {})), "55 81 0E 03 00 00 00 19");
    EXPECT_EQ(Hex(gps::BuildLowrancePacket(gps::lowGetEventCount, {})), "55 81 08 03 00 00 00 1F");
    // A request with data has a second checksum, over the data alone. The header carries the
    // length 2 in byte 4 (55 + 81 + 03 + 03 + 02 = DE, checksum 22). The data is the number 5, low
    // byte first, and 05 + FB = 100.
    EXPECT_EQ(Hex(gps::BuildLowrancePacket(gps::lowGetWaypoint, gps::IntToLowranceBytes(5, 2))),
              "55 81 03 03 02 00 00 22 05 00 FB");
    EXPECT_EQ(Hex(gps::IntToLowranceBytes(-2, 4)), "FE FF FF FF");
    // An unsupported width gives an empty string, not a truncated number.
    EXPECT_EQ(gps::IntToLowranceBytes(1, 3), "");
    // Lower-case letters become dashes and are not raised to capitals. Digits and the marks ( ) /
    // . ' pass. The 11 characters are padded with zeros to the fixed 13 bytes.
    EXPECT_EQ(Hex(gps::LowranceWireName("Ab(1)/x.Y'z")), "41 2D 28 31 29 2F 2D 2E 59 27 2D 00 00");
    // A name of 13 or more characters fills the field, so no closing zero can be counted on.
    EXPECT_EQ(gps::LowranceWireName("ABCDEFGHIJKLMNOP"), "ABCDEFGHIJKLM");
}

TEST(LowranceReplyParser, FindsTheReplyToItsCommand)
{
    const std::string good = sim::LowranceReceiver::Reply(0x09, Bytes({9, 2, 0, 1, 2, 3, 4, 5, 6, 7, 8, 27}));
    std::string brokenHeader = good.substr(0, 8);
    // Flipping one bit of the eighth header byte leaves the start bytes, command and length right,
    // so the checksum alone can give this header away.
    brokenHeader[7] = static_cast<char>(brokenHeader[7] ^ 1);
    // The header built here is sound and names the awaited command, so its length of 13 is the one
    // reason to reject it. A parser that accepted it would swallow the start of the good reply as
    // data.
    std::string tooLong = sim::LowranceReceiver::Reply(0x09, std::string(13, '\x55'));
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"plain", good},
        {"noise before the start", Bytes({0, 0xAA, 0x81, 3}) + good},
        {"a header with a bad checksum", brokenHeader + good},
        {"a reply to another command, its data full of 55", sim::LowranceReceiver::Reply(0x08, "\x55\x55\x55") + good},
        {"a length above the largest reply", tooLong.substr(0, 8) + good},
    };
    for (const auto& c : cases) {
        gps::LowranceReplyParser parser(0x09);
        // Counts the bytes before the one that completes the reply. The check below that used + 1
        // equals the size therefore proves that the parser finished on the very last byte, not on
        // something inside the leading junk.
        std::size_t used = 0;
        while (used < c.bytes.size() && !parser.Feed(static_cast<unsigned char>(c.bytes[used]))) ++used;
        ASSERT_TRUE(parser.Complete()) << c.what;
        EXPECT_EQ(used + 1, c.bytes.size()) << c.what;
        EXPECT_EQ(Hex(parser.Data()), "09 02 00 01 02 03 04 05 06 07 08 1B") << c.what;
        EXPECT_EQ(parser.Checksum(), gps::LowranceChecksum(parser.Data())) << c.what;
    }
    // A reply without data must complete too; a parser that waited for a first data byte would run
    // into the time-out instead.
    gps::LowranceReplyParser empty(0x04);
    const std::string zero = sim::LowranceReceiver::Reply(0x04, {});
    for (unsigned char b : zero) empty.Feed(b);
    EXPECT_TRUE(empty.Complete());
    EXPECT_TRUE(empty.Data().empty());
}

// Joins the link under test to a simulated receiver through an in-process wire. A test sets the
// receiver's figures before opening, because opening reads them, and switches its faults on
// afterwards, so that opening itself succeeds.
class LowranceSimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Settings, hook, clock and dialogs are process-wide, so each test sets them afresh and
        // does not inherit what another test left.
        core::SetWaitHook(nullptr);
        core::TheSettings().SerialDriver = 1;
        core::TheSettings().GpsComPort = 1;
        core::TheSettings().GpsBaudRate = 9600;
        core::TheSettings().GpsParity = 0;
        core::TheSettings().GpsStopBits = 0;
        core::TheSettings().GpsMake = "lowrance";
        platform::InstallClock(&clock);
        platform::InstallDialogs(&dialogs);
        // Whatever the link writes is fed to the receiver, and what the receiver returns becomes
        // the answer on the wire. Tests replace this function to act in the middle of a request.
        wire->device = [this](std::string_view bytes) { return receiver.Feed(bytes); };
    }
    // The port is closed first, while the fake clock and the dialogs are still installed. Both are
    // then uninstalled because they are members of this fixture and are about to be destroyed.
    void TearDown() override
    {
        gps::CloseGpsSerial();
        platform::InstallDialogs(nullptr);
        platform::InstallClock(nullptr);
    }
    void Open()
    {
        ASSERT_TRUE(gps::LowranceOpenPort(false));
        // Tests compare the whole list of dialog texts, so anything shown while opening is dropped
        // here.
        dialogs.asked.clear();
    }

    platform::FakeClock clock;
    platform::ScriptedDialogs dialogs;
    std::shared_ptr<sim::SimWire> wire = std::make_shared<sim::SimWire>();
    // Declared after the wire because it is built from it; swapping the two would hand over a
    // pointer not yet initialised.
    sim::SimPortInstall install{wire};
    sim::LowranceReceiver receiver;
};

TEST_F(LowranceSimTest, LimitsComeFromTheProductInformation)
{
    receiver.waypoints = 1000;
    receiver.events = 300;
    receiver.routes = 30;
    receiver.trails = 4;
    receiver.trackVersion = 0;
    ASSERT_TRUE(gps::LowranceOpenPort(false));
    const gps::TReceiverLimits& l = gps::LowranceLink().Limits;
    EXPECT_EQ(l.LimitWaypoints, 1000);
    EXPECT_EQ(l.LimitEvents, 300);
    EXPECT_EQ(l.LimitRoutes, 30);
    EXPECT_EQ(l.LimitPlotTrails, 4);
    EXPECT_EQ(l.TrackProtocolVersion, 0);
    // Opening sends exactly two requests, initialise and then product information. It is an ASSERT
    // because the lines below index both.
    ASSERT_EQ(receiver.requests.size(), 2u);
    EXPECT_EQ(receiver.requests[0].command, 0x0D);
    EXPECT_EQ(receiver.requests[0].marker, 0);
    EXPECT_EQ(receiver.requests[1].command, 0x0E);
    EXPECT_EQ(receiver.requests[1].marker, 3);
}

TEST_F(LowranceSimTest, NumbersOutsideTheLimitsAreRefusedUnsent)
{
    receiver.waypoints = 10;
    receiver.events = 5;
    receiver.routes = 2;
    Open();
    // Opening has already sent requests, so the count is taken here and compared again after the
    // refusals.
    const std::size_t sent = receiver.requests.size();
    gps::LowranceWaypoint w;
    gps::LowranceRoute r;
    int symbol = 0;
    double lat = 0, lon = 0;
    std::int32_t n = 0, e = 0;
    int deltas = 0;
    // Numbers start at 0, so a limit of 10 allows 0 to 9: 10 is refused here and 9 is accepted at
    // the end of the test.
    EXPECT_FALSE(gps::LowranceGetWaypoint(10, w));
    EXPECT_FALSE(gps::LowranceSetWaypoint(-1, w));
    EXPECT_FALSE(gps::LowranceGetRoute(2, r));
    EXPECT_FALSE(gps::LowranceGetEvent(5, symbol, lon, lat));
    EXPECT_FALSE(gps::LowranceSetEventCount(6));
    // The receiver's number of trails is left at its default, under which trail 1 is out of range;
    // the test that uses trail 1 raises it to 2.
    EXPECT_FALSE(gps::LowranceGetTrackInfo(1, n, e, deltas));
    EXPECT_EQ(receiver.requests.size(), sent);
    EXPECT_EQ(dialogs.Texts(),
              (std::vector<std::string>{"The Waypoint Number is out of Range", "The Waypoint Number is out of Range",
                                        "The Route Number is out of Range", "The Event Number is out of Range",
                                        "The Number of Events is out of Range", "The Track Number is out of Range"}));
    // The count may equal the limit; 0 is allowed too.
    EXPECT_TRUE(gps::LowranceSetEventCount(5));
    EXPECT_TRUE(gps::LowranceSetEventCount(0));
    EXPECT_TRUE(gps::LowranceGetWaypoint(9, w));
}

TEST_F(LowranceSimTest, WaypointGoesOutFilteredAndComesBackRounded)
{
    Open();
    gps::LowranceWaypoint w;
    w.Status = 1;
    w.Symbol = 28;  // above the receiver's symbols: sent as 0
    // The outer blanks are trimmed, the inner one stays and the lower-case letters turn to dashes,
    // which gives "C--- ----".
    w.Name = "  Camp site  ";
    w.Lat = -33.86785;
    w.Lon = 151.20732;
    // On the wire a date is a count of seconds from day 33604. The 1000.5 days here become 1000 *
    // 86400 + 43200 = 86443200.
    w.Date = 33604.0 + 1000.5;
    ASSERT_TRUE(gps::LowranceSetWaypoint(4, w));
    const std::string& rec = receiver.waypointRecords.at(4);
    // The record is the number (2 bytes), status (1), symbol (1), northing (4), easting (4), name
    // (13) and date (4), together 29. The offsets used below follow from this.
    ASSERT_EQ(rec.size(), 29u);
    EXPECT_EQ(Hex(rec.substr(0, 4)), "04 00 01 00");
    EXPECT_EQ(sim::LowranceReceiver::FromLe(rec.substr(4, 4), true), sim::SimMercatorNorthing(-33.86785));
    EXPECT_EQ(sim::LowranceReceiver::FromLe(rec.substr(8, 4), true), sim::SimMercatorEasting(151.20732));
    // The explicit length keeps the trailing zeros in the comparison; without it the string would
    // end at the first one.
    EXPECT_EQ(rec.substr(12, 13), std::string("C--- ----\0\0\0\0", 13));
    EXPECT_EQ(sim::LowranceReceiver::FromLe(rec.substr(25, 4), false), 1000 * 86400 + 43200);

    gps::LowranceWaypoint back;
    ASSERT_TRUE(gps::LowranceGetWaypoint(4, back));
    EXPECT_EQ(back.Name, "C--- ----");
    EXPECT_EQ(back.Status, 1);
    EXPECT_EQ(back.Symbol, 0);
    EXPECT_NEAR(back.Lat, -33.86785, 1.1e-5);
    // The position travels as whole-number northing and easting, so it comes back near the one
    // sent, not equal to it. The latitude is then rounded to five decimals, hence a whole number
    // once multiplied by 100000.
    EXPECT_DOUBLE_EQ(back.Lat * 100000, std::nearbyint(back.Lat * 100000));
    EXPECT_NEAR(back.Lon, 151.20732, 1e-5);
    EXPECT_DOUBLE_EQ(back.Date, 33604.0 + 1000.5);

    // A blank name becomes "WPT " and the 1-based number; an early date the earliest one.
    gps::LowranceWaypoint blank;
    blank.Date = 1.0;
    ASSERT_TRUE(gps::LowranceSetWaypoint(0, blank));
    EXPECT_EQ(receiver.waypointRecords.at(0).substr(12, 13), std::string("WPT 1\0\0\0\0\0\0\0\0", 13));
    // 86400 seconds is one full day after day 33604, so the earliest date sent is day 33605, not
    // zero.
    EXPECT_EQ(sim::LowranceReceiver::FromLe(receiver.waypointRecords.at(0).substr(25, 4), false), 86400);
    EXPECT_TRUE(dialogs.Texts().empty());
}

TEST_F(LowranceSimTest, RoutesEventsAndTrailRecords)
{
    receiver.trails = 2;
    Open();
    // 260 does not fit in one byte, so it shows that waypoint numbers travel as two.
    gps::LowranceRoute route{"", {3, 7, 260}};
    ASSERT_TRUE(gps::LowranceSendRoute(1, route));
    gps::LowranceRoute back;
    ASSERT_TRUE(gps::LowranceGetRoute(1, back));
    EXPECT_EQ(back.Name, "R---- 2");  // "Route 2", filtered
    EXPECT_EQ(back.Waypoints, (std::vector<int>{3, 7, 260}));

    ASSERT_TRUE(gps::LowranceSetEventCount(2));
    // Longitude comes before latitude in the event calls, both here and when reading back. The two
    // values differ widely, so a swap would fail the checks below.
    ASSERT_TRUE(gps::LowranceSetEvent(1, 12, -0.12574, 51.5));
    EXPECT_EQ(gps::LowranceGetEventCount(), 2);
    int symbol = 0;
    double lat = 0, lon = 0;
    ASSERT_TRUE(gps::LowranceGetEvent(1, symbol, lon, lat));
    EXPECT_EQ(symbol, 12);
    EXPECT_NEAR(lat, 51.5, 1.1e-5);
    EXPECT_NEAR(lon, -0.12574, 1e-5);

    ASSERT_TRUE(gps::LowranceSendTrackInfo(1, -5000000, 16000000, 2));
    // The call takes the east changes first and then the north ones, while the receiver's pairs
    // hold north first. The first point, east -3 and north 32767, is therefore expected as {32767,
    // -3}.
    ASSERT_TRUE(gps::LowranceSendTrackPoints(1, {-3, 70000}, {32767, -1}));
    // 70000 goes out as its low 16 bits (4464).
    EXPECT_EQ(receiver.trailDeltas, (std::vector<std::pair<int, int>>{{32767, -3}, {-1, 4464}}));
    std::int32_t n = 0, e = 0;
    int deltas = 0;
    ASSERT_TRUE(gps::LowranceGetTrackInfo(1, n, e, deltas));
    EXPECT_EQ(n, -5000000);
    EXPECT_EQ(e, 16000000);
    EXPECT_EQ(deltas, 2);
    std::vector<int> es, ns;
    ASSERT_TRUE(gps::LowranceGetTrackPoints(1, 2, es, ns));
    // 32767 is the largest signed 16-bit value, and -1 shows that the sign is restored on reading.
    EXPECT_EQ(ns, (std::vector<int>{32767, -1}));
    EXPECT_EQ(es, (std::vector<int>{-3, 4464}));
    EXPECT_TRUE(dialogs.Texts().empty());
}

TEST_F(LowranceSimTest, SilenceTimesOutAfterFourSeconds)
{
    Open();
    receiver.silentReplies = 1;
    // Time is measured on the fake clock, so the four-second wait costs the test no real time.
    const std::int64_t start = clock.ticks;
    EXPECT_EQ(gps::LowranceGetEventCount(), -1);
    EXPECT_GT(clock.ticks - start, 4000);
    EXPECT_LT(clock.ticks - start, 4100);
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Failure to Get the Number of Events (Icons) from the GPS"});
    // Never repeated.
    EXPECT_EQ(receiver.requests.back().command, 0x08);
    // The whole request list is searched, so a repeat anywhere would be seen, not just one at the
    // end.
    EXPECT_EQ(std::count_if(receiver.requests.begin(), receiver.requests.end(),
                            [](const sim::LowranceRequest& r) { return r.command == 0x08; }),
              1);
}

TEST_F(LowranceSimTest, DamagedAndStrayRepliesAreHandled)
{
    receiver.eventCount = 7;
    Open();
    // The noise holds 81, the second byte of a header, without the 55 that must come before it.
    // All three disturbances precede one good reply, and the parser has to get past them in a
    // single wait.
    receiver.noiseBeforeReply = Bytes({0x01, 0x81, 0xFF});
    receiver.badHeaderChecksum = true;
    receiver.otherCommandFirst = true;
    EXPECT_EQ(gps::LowranceGetEventCount(), 7);
    EXPECT_TRUE(dialogs.Texts().empty());

    // A damaged header is skipped and the search goes on, but damaged data in a matching reply
    // ends the operation with an error.
    receiver.badDataChecksum = true;
    EXPECT_EQ(gps::LowranceGetEventCount(), -1);
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"The Data returned from the GPS fails the Checksum"});

    // An empty or short reply completes at once and fails: its record is not read half.
    for (const bool empty : {true, false}) {
        dialogs.asked.clear();
        receiver.emptyReply = empty;
        // Both settings are written on each pass so that just one fault is active: first no data
        // at all, then a reply four bytes short.
        receiver.shortenReply = empty ? 0 : 4;
        receiver.waypointRecords[3] = std::string("\x03\x00\x01\x02", 4) + std::string(21, 'A') + "\x10\x00\x00\x00";
        const std::int64_t start = clock.ticks;
        gps::LowranceWaypoint w;
        EXPECT_FALSE(gps::LowranceGetWaypoint(3, w));
        // The wait ends with the reply that came; filling up the missing bytes would have taken
        // the full 4000 ticks.
        EXPECT_LT(clock.ticks - start, 100);
        EXPECT_EQ(w.Name, "");
        EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"The Data returned from the GPS is incomplete"});
    }
    // A trail block with fewer changes than asked fails the same way.
    dialogs.asked.clear();
    receiver.trailDeltas.assign(10, {1, 2});
    // Ten changes are stored and ten are asked for, but the reply carries nine.
    receiver.trailShortBy = 1;
    std::vector<int> es, ns;
    EXPECT_FALSE(gps::LowranceGetTrackPoints(0, 10, es, ns));
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"The Data returned from the GPS is incomplete"});
}

TEST_F(LowranceSimTest, RepliesWaitingBeforeARequestArePassedOver)
{
    using sim::LowranceReceiver;
    // The data of a route reply repeats the command, then gives the route number in two bytes,
    // then the record.
    const auto routeReply = [](int number, const std::string& record) {
        return LowranceReceiver::Reply(0x05, "\x05" + LowranceReceiver::Le(number, 2) + record);
    };
    // The name takes 13 bytes, five letters and eight zeros, and one two-byte waypoint number
    // follows. The numbers 4 and 9 tell the two routes apart in the checks below.
    const std::string north = std::string("\x01NORTH", 6) + std::string(8, '\0') + LowranceReceiver::Le(4, 2);
    const std::string south = std::string("\x01SOUTH", 6) + std::string(8, '\0') + LowranceReceiver::Le(9, 2);
    receiver.routeRecords[0] = north;
    receiver.routeRecords[1] = south;
    const struct {
        const char* what;
        std::string waiting;  // on the line after route 1 was taken
        bool inDoubt;         // the two replies to route 1's request differ
    } cases[] = {
        {"a copy of the reply taken", routeReply(0, north), false},
        {"a reply to another command", LowranceReceiver::Reply(0x08, "\x08\x03\x00"), false},
        {"noise", Bytes({0x00, 0x81, 0xFE}), false},
        // Only what waits is read: the request goes out at once, not after the reply time-out.
        {"a stray sync byte", Bytes({0x55}), false},
        {"a reply's header whose data never comes", routeReply(0, north).substr(0, 8), false},
        {"a route reply with other data", routeReply(0, south), true},
    };
    Open();
    // The port stays open from case to case, and the case that leaves a reply in doubt stands
    // last.
    for (const auto& c : cases) {
        dialogs.asked.clear();
        gps::LowranceRoute first, second;
        ASSERT_TRUE(gps::LowranceGetRoute(0, first)) << c.what;
        ASSERT_EQ(first.Waypoints, std::vector<int>{4}) << c.what;
        // The bytes are put on the wire after the first request was answered, so they are already
        // waiting when the second request is made.
        wire->toHost += c.waiting;
        const std::size_t sent = receiver.requests.size();
        const std::int64_t start = clock.ticks;
        // The second route must arrive in every case except the one in doubt. There the same
        // request has two answers that disagree, and nothing tells which one was right.
        EXPECT_EQ(gps::LowranceGetRoute(1, second), !c.inDoubt) << c.what;
        EXPECT_LT(clock.ticks - start, 100) << c.what;
        EXPECT_EQ(gps::LowranceLink().EarlierReplyInDoubt, c.inDoubt) << c.what;
        // What was waiting must be used up in the refused case as well, so that it cannot be taken
        // for a later answer.
        EXPECT_TRUE(wire->toHost.empty()) << c.what;
        if (c.inDoubt) {
            // Nothing more is asked: the transfer stops.
            EXPECT_EQ(receiver.requests.size(), sent) << c.what;
            EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"The GPS sent two different replies to one request"})
                << c.what;
        } else {
            EXPECT_EQ(second.Waypoints, std::vector<int>{9}) << c.what;
            EXPECT_TRUE(dialogs.Texts().empty()) << c.what;
        }
    }
}

TEST_F(LowranceSimTest, AbortEndsTheWaitAndShortWritesFail)
{
    gps::InitLowranceLink();
    Open();
    receiver.silentReplies = 1;
    // Asks for the abort while the request is being written, that is after the operation has begun
    // and before it waits. With the receiver silent, the abort is what ends the wait before the
    // 4000 ticks are over.
    wire->device = [this](std::string_view bytes) {
        gps::RequestTransferAbortOfMake("lowrance");
        return receiver.Feed(bytes);
    };
    const std::int64_t start = clock.ticks;
    EXPECT_EQ(gps::LowranceGetEventCount(), -1);
    EXPECT_LT(clock.ticks - start, 100);
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"GPS Transfer Aborted at User Request"});

    gps::LowranceClosePort();
    // The ordinary device is put back before reopening; the one above would ask for an abort again
    // at the first request of the opening.
    wire->device = [this](std::string_view bytes) { return receiver.Feed(bytes); };
    Open();  // opening clears the abort
    // Four bytes are fewer than the eight of a header, so the request cannot go out whole. The
    // limit is set after opening, which has requests of its own to send.
    wire->writeLimit = 4;
    EXPECT_FALSE(gps::LowranceSetEventCount(1));
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Failure to Set the Number of Events (Icons) into the GPS"});
}

TEST_F(LowranceSimTest, TrafficLogWhenTheMarkerFileExists)
{
    // The folder goes, with the marker and the log, and the program folder comes back
    // however the test ends.
    const struct ProgramFolderForTheTest {
        // The member initialisers run before the constructor body, so the old folder is saved
        // before it is replaced.
        std::string saved = core::TheProgramFiles().ProgramFolder, folder = ::testing::TempDir() + "lowrance_log";
        ProgramFolderForTheTest()
        {
            // Clears what an interrupted earlier run may have left, since an old log would upset
            // the check on how the text begins.
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
            core::TheProgramFiles().ProgramFolder = folder;
        }
        ~ProgramFolderForTheTest()
        {
            core::TheProgramFiles().ProgramFolder = saved;
            // The overload with an error code does not throw on a failed removal; an exception
            // leaving a destructor would end the whole test program.
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    } programFolder;
    // The temporary stream creates an empty file and closes it at the end of the statement, so the
    // marker exists before the link is initialised and opened.
    std::ofstream(programFolder.folder + "/lowdebug.dat") << "";
    gps::InitLowranceLink();
    Open();
    // Binary mode keeps the CR LF pairs as written, which the comparisons below spell out.
    std::ifstream in(gps::LowranceDebugLogPath(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Searching backwards from position 0 can match at the start alone, so this checks that the
    // log begins with the initialise request.
    EXPECT_EQ(text.str().rfind("\r\nRequest to GPS to Initialise comms\r\n55 81 0D 00 00 00 00 1D - \r\n", 0), 0u);
    // The reply's header has 03 in byte 3 where the request had 00, so its checksum is three
    // lower: 1A, not 1D.
    EXPECT_NE(text.str().find("\r\nGPS response\r\n55 81 0D 03 00 00 00 1A - \r\n"), std::string::npos);
}

}  // namespace
