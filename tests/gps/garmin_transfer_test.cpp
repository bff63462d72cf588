// The Garmin link and sequences against the simulated receiver on an in-process port
// with the fake clock: identification, the acknowledgement order of every sequence,
// retries and their limits, time-outs, abort and short writes.
#include "gps/garmin_link.h"
#include "gps/garmin_sequences.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "gps/garmin_symbols.h"
#include "gps/serial_link.h"
#include "platform/clock.h"
#include "platform/scripted_dialogs.h"
#include "tests/sim/garmin_receiver.h"
#include "tests/sim/sim_serial_port.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

// The fixture runs the Garmin link in one process against a simulated receiver. The wire's device
// callback hands the bytes the host writes to the receiver and returns its answer, so an exchange
// ends without threads or hardware. Tests set the receiver's fault switches or records, call the
// gps functions, then judge the result by three traces: the packets in receiver->fromHost and
// receiver->uploads, the dialog texts and the ticks gone by on the fake clock.
class GarminSimTest : public ::testing::Test {
protected:
    // The settings are process-wide and TearDown does not put them back, so they are assigned
    // again before each test and a value changed by one test does not reach the next.
    void SetUp() override
    {
        core::SetWaitHook(nullptr);
        core::TheSettings().SerialDriver = 1;
        core::TheSettings().GpsComPort = 1;
        core::TheSettings().GpsBaudRate = 9600;
        core::TheSettings().GpsParity = 0;
        core::TheSettings().GpsStopBits = 0;
        core::TheSettings().GpsMake = "garmin";
        core::TheSettings().SymbolSetName = "garmin";
        core::TheSettings().WaypointNameLength = 10;
        platform::InstallClock(&clock);
        platform::InstallDialogs(&dialogs);
        Use(sim::ModernProduct());
    }
    void TearDown() override
    {
        // The port is closed while the clock and dialogs are still installed. Both are members of
        // the fixture, which dies after this, so the global pointers to them have to be taken back
        // here.
        gps::CloseGpsSerial();
        platform::InstallDialogs(nullptr);
        platform::InstallClock(nullptr);
    }
    void Use(sim::Product product)
    {
        receiver = std::make_unique<sim::GarminReceiver>(std::move(product));
        // The lambda looks up receiver when it is called, so a test may call Use again and the
        // same wire talks to the new product. The packets recorded so far go with the old
        // receiver.
        wire->device = [this](std::string_view bytes) { return receiver->Feed(bytes); };
    }
    // The ids of the ACK packets the host sent, in order, after the identification.
    std::vector<int> HostAcks(std::size_t from = 0) const
    {
        std::vector<int> acks;
        // Packet id 6 is an ACK and its first data byte is the id it acknowledges. Without the
        // cast to unsigned char, ids above 127 could come out negative: 253 would read as -3 where
        // char is signed.
        for (std::size_t i = from; i < receiver->fromHost.size(); ++i)
            if (receiver->fromHost[i].id == 6) acks.push_back(static_cast<unsigned char>(receiver->fromHost[i].data[0]));
        return acks;
    }
    // Fake milliseconds since a saved tick count. A wait of 3500 ms costs no real time.
    std::int64_t Elapsed(std::int64_t since) const { return clock.ticks - since; }

    platform::FakeClock clock;
    platform::ScriptedDialogs dialogs;
    // Must stay above install, whose initialiser uses it: members are built in the order they are
    // declared.
    std::shared_ptr<sim::SimWire> wire = std::make_shared<sim::SimWire>();
    sim::SimPortInstall install{wire};
    std::unique_ptr<sim::GarminReceiver> receiver;
};

TEST_F(GarminSimTest, IdentifiesAReceiverFromItsProtocolArray)
{
    ASSERT_TRUE(gps::GarminOpenPort(false));
    const gps::TGarminProtocolInfo& info = gps::GarminLink().Info;
    EXPECT_EQ(info.ProductId, 1000);
    EXPECT_EQ(info.SoftwareVersion, 300);
    EXPECT_EQ(info.ProductDescription, "Sim Modern");
    EXPECT_EQ(info.WaypointType, "D108");
    EXPECT_EQ(info.RouteProtocol, "A201");
    EXPECT_EQ(info.TrackType2, "D310");
    EXPECT_EQ(info.PvtType, "D800");
    // The product data (255) is acknowledged first and the protocol array (253) after it. With no
    // starting index given, HostAcks also shows these ACKs of the identification.
    EXPECT_EQ(HostAcks(), (std::vector<int>{255, 253}));
    EXPECT_TRUE(dialogs.Texts().empty());
}

TEST_F(GarminSimTest, TrafficLogHoldsEverySendAndResponse)
{
    const std::string saved = core::TheProgramFiles().ProgramFolder;
    core::TheProgramFiles().ProgramFolder = ::testing::TempDir();
    gps::SetGpsDebugLog(false, true);
    ASSERT_TRUE(gps::GarminOpenPort(false));
    gps::SetGpsDebugLog(true, false);
    // Binary mode keeps the CR LF pairs as they were written. Text mode could fold them into
    // single line feeds and the comparison below would fail.
    std::ifstream file(gps::GarminDebugLogPath(), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    // rfind with position 0 is a test for "starts with". The request reads DLE, id FE, size 00,
    // checksum 02, DLE ETX; the checksum brings the sum to a round 256, FE + 00 + 02 = 100 hex.
    // The reply is pinned only up to the id of its first packet, an ACK.
    EXPECT_EQ(text.str().rfind("\r\nRequest to GPS for Product ID\r\n10 FE 00 02 10 03 \r\n\r\nGPS response\r\n10 06 ", 0), 0u);
    // Removed before the program folder is put back, so that the path asked for here is still the
    // one read above.
    std::remove(gps::GarminDebugLogPath().c_str());
    core::TheProgramFiles().ProgramFolder = saved;
}

TEST_F(GarminSimTest, TableOnlyProductCostsTheShortTimeOut)
{
    // The two versions stand on either side of a boundary in the product table: 399 gives D101 and
    // 400 gives D102.
    for (int version : {399, 400}) {
        Use(sim::TableOnlyProduct(29, version));
        // The waits listed below add up to 350 + 100 + 600 + 300 = 1350 ms, which leaves 50 ms
        // under the limit.
        const std::int64_t start = clock.ticks;
        ASSERT_TRUE(gps::GarminOpenPort(false));
        // Port settling (350 ms), 100 ms before the array request, the 600 ms wait and
        // 300 ms after: far from the 3.5 s of a full time-out.
        EXPECT_LT(Elapsed(start), 1400);
        EXPECT_EQ(gps::GarminLink().Info.WaypointType, version == 399 ? "D101" : "D102");
        EXPECT_EQ(gps::GarminLink().Info.TrackProtocol, "A300");
        // The short wait holds for the protocol array request alone. Later exchanges need the full
        // time-out back.
        EXPECT_EQ(gps::GarminLink().ReplyTimeoutMs, 3500);
        gps::GarminClosePort();
    }
}

TEST_F(GarminSimTest, UnsupportedReceiversAreRefused)
{
    Use(sim::TableOnlyProduct(8, 100));
    EXPECT_FALSE(gps::GarminOpenPort(false));
    Use(sim::L002Product());
    EXPECT_FALSE(gps::GarminOpenPort(false));
    // The texts of both refusals collect in one list, in order. They differ, so the test also
    // tells which of the two checks turned the product away.
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"This Model of GPS is not supported",
                                                          "This Model of GPS is not supported ()"}));
    EXPECT_FALSE(wire->open);
}

TEST_F(GarminSimTest, SilenceFailsAfterTheReplyTimeOut)
{
    receiver->silent = true;
    const std::int64_t start = clock.ticks;
    EXPECT_FALSE(gps::GarminOpenPort(false));
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Failure to Communicate with the GPS"});
    EXPECT_GE(Elapsed(start), 3500);
    // The upper limit leaves room for opening the port but not for a second wait: two time-outs
    // would take 7000 ms. Silence is therefore not retried.
    EXPECT_LT(Elapsed(start), 4200);
}

TEST_F(GarminSimTest, WaypointDownloadAcknowledgesEveryRecordThenTheEnd)
{
    // A record is a pair of packet id and body; 35 is the id of a waypoint packet.
    receiver->waypoints = {{35, sim::D108("ONE", 1, 2, "", 18, 0, 0)}, {35, sim::D108("TWO", 3, 4, "", 18, 0, 0)}};
    ASSERT_TRUE(gps::GarminOpenPort(false));
    // Marks where the identification ends, so that its ACKs of 255 and 253 stay out of the list
    // compared below.
    const std::size_t from = receiver->fromHost.size();
    ASSERT_EQ(gps::GarminRequestWaypoints(), 2);
    gps::GarminWaypointValues w;
    ASSERT_TRUE(gps::GarminReceiveWaypoint(w));
    EXPECT_EQ(w.Name, "ONE");
    ASSERT_TRUE(gps::GarminReceiveWaypoint(w));
    EXPECT_EQ(w.Name, "TWO");
    EXPECT_EQ(w.Lat, 3);
    ASSERT_TRUE(gps::GarminEndWaypointDownload(false));
    // 27 is the packet with the record count, 35 stands once for each waypoint and 12 is the end
    // of the transfer.
    EXPECT_EQ(HostAcks(from), (std::vector<int>{27, 35, 35, 12}));
}

TEST_F(GarminSimTest, EmptyDownloadAcknowledgesTheRecordsPacket)
{
    ASSERT_TRUE(gps::GarminOpenPort(false));
    const std::size_t from = receiver->fromHost.size();
    ASSERT_EQ(gps::GarminRequestWaypoints(), 0);
    // True says that no record was received. The packet still waiting for its ACK is then the
    // record count (27) and not a waypoint (35), which would be the wrong id to acknowledge.
    ASSERT_TRUE(gps::GarminEndWaypointDownload(true));
    EXPECT_EQ(HostAcks(from), (std::vector<int>{27, 12}));
}

TEST_F(GarminSimTest, RouteAndTrackDownloadsAcknowledgeEachKindWithItsOwnId)
{
    // Route packets come in three kinds: 29 is a header, 30 a waypoint and 98 the link between two
    // waypoints.
    receiver->routes = {{29, sim::D201(1, "LAKE")}, {30, sim::D108("A", 1, 1, "", 18, 0, 0)}, {98, sim::D210()},
                        {30, sim::D108("B", 2, 2, "", 18, 0, 0)}};
    receiver->tracks = {{99, sim::D310("DAY 1")}, {34, sim::D301(1, 1, 86400, 10, true)}, {99, sim::D310("DAY 2")},
                        {34, sim::D301(2, 2, 86400, 10, true)}};
    ASSERT_TRUE(gps::GarminOpenPort(false));
    std::size_t from = receiver->fromHost.size();
    // The count covers packets, not waypoints: one header, two waypoints and one link make 4.
    ASSERT_EQ(gps::GarminRequestRoutes(), 4);
    std::vector<gps::GarminRouteRecordKind> kinds;
    for (int i = 0; i < 4; ++i) {
        gps::GarminRouteRecordKind kind;
        int number = 0;
        std::string name;
        gps::GarminWaypointValues w;
        ASSERT_TRUE(gps::GarminReceiveRouteRecord(kind, number, name, w));
        kinds.push_back(kind);
        if (i == 0) {
            EXPECT_EQ(name, "LAKE");
        }
    }
    ASSERT_TRUE(gps::GarminEndRouteDownload(false));
    EXPECT_EQ(HostAcks(from), (std::vector<int>{27, 29, 30, 98, 30, 12}));

    // Moved on past the route download, so its ACKs are not counted again for the tracks.
    from = receiver->fromHost.size();
    ASSERT_EQ(gps::GarminRequestTrack(), 4);
    std::vector<std::string> names;
    for (int i = 0; i < 4; ++i) {
        gps::GarminTrackRecordKind kind;
        gps::GarminTrackPointValues p;
        std::string name;
        ASSERT_TRUE(gps::GarminReceiveTrackRecord(kind, p, name));
        // One transfer may carry several tracks. A header record starts the next one and brings
        // its name; 34 is a track point.
        if (kind == gps::GarminTrackRecordKind::Header) names.push_back(name);
    }
    ASSERT_TRUE(gps::GarminEndTrackDownload(false));
    EXPECT_EQ(HostAcks(from), (std::vector<int>{27, 99, 34, 99, 34, 12}));
    EXPECT_EQ(names, (std::vector<std::string>{"DAY 1", "DAY 2"}));
}

TEST_F(GarminSimTest, AlmanacEndWaitsForTheTransferCompletePacket)
{
    receiver->almanac = {{31, sim::Almanac(1000, 1.0f)}};
    ASSERT_TRUE(gps::GarminOpenPort(false));
    const std::size_t from = receiver->fromHost.size();
    ASSERT_EQ(gps::GarminRequestAlmanac(), 1);
    gps::GarminAlmanac a;
    ASSERT_TRUE(gps::GarminReceiveAlmanac(a));
    EXPECT_EQ(a.Week, 1000);
    EXPECT_EQ(a.Values[0], 1.0f);
    ASSERT_TRUE(gps::GarminEndAlmanacDownload(false));
    // The ACK of 12 comes last, after the almanac record (31), so the end step has read the
    // closing packet before it returns.
    EXPECT_EQ(HostAcks(from), (std::vector<int>{27, 31, 12}));
}

TEST_F(GarminSimTest, UploadsAnnounceTheirRecordCounts)
{
    ASSERT_TRUE(gps::GarminOpenPort(false));
    // A route of 3 waypoints to an A201 receiver: header, 3 waypoints and 2 links.
    ASSERT_TRUE(gps::GarminSendRouteCount(4));
    ASSERT_TRUE(gps::GarminSendRouteHeader(2, "HIKE"));
    gps::GarminWaypointValues w;
    w.Lat = 1;
    w.Lon = 1;
    for (int i = 0; i < 3; ++i) {
        w.Name = "P" + std::to_string(i);
        ASSERT_TRUE(gps::GarminSendRouteWaypoint(w));
        // Links stand between waypoints, so 3 waypoints have 2 links. One more would break the
        // announced count of 6.
        if (i < 2) {
            ASSERT_TRUE(gps::GarminSendRouteLink());
        }
    }
    ASSERT_TRUE(gps::GarminSendRouteEnd());
    std::vector<int> ids;
    for (const sim::Packet& p : receiver->uploads) ids.push_back(p.id);
    EXPECT_EQ(ids, (std::vector<int>{27, 29, 30, 98, 30, 98, 30, 12}));
    // The caller passed 4, a header and 3 waypoints; the count on the wire also holds the links an
    // A201 receiver gets: 4 + 2 = 6.
    EXPECT_EQ(receiver->uploads[0].data, sim::Le(6, 2));
    // The route number in one byte, then a text field of 20 bytes: 4 letters, a NUL and 15 blanks.
    EXPECT_EQ(receiver->uploads[1].data, std::string(1, '\2') + "HIKE" + '\0' + std::string(15, ' '));

    receiver->uploads.clear();
    // The asker is a global hook that supplies the track name; GarminSendTrackCount hands it back
    // through its second argument for use in the header. It is taken out again below so that later
    // tests do not meet it.
    gps::SetGarminTrackNameAsker([] { return std::string("SAVED"); });
    std::string name;
    ASSERT_TRUE(gps::GarminSendTrackCount(2, name));
    EXPECT_EQ(name, "SAVED");
    ASSERT_TRUE(gps::GarminSendTrackHeader(name));
    gps::SetGarminTrackNameAsker(nullptr);
    // Two points and the track header make 3 records.
    EXPECT_EQ(receiver->uploads[0].data, sim::Le(3, 2));
    EXPECT_EQ(receiver->uploads[1], (sim::Packet{99, sim::D310("SAVED")}));
}

TEST_F(GarminSimTest, BadChecksumsAreRetriedSevenTimesThenTheCopyIsJudgedByItsHeader)
{
    receiver->waypoints = {{35, sim::D108("ONE", 1, 2, "", 18, 0, 0)}};
    ASSERT_TRUE(gps::GarminOpenPort(false));
    ASSERT_EQ(gps::GarminRequestWaypoints(), 1);
    // Three damaged copies cost three NAKs (21). The fourth copy is good, so the user sees
    // nothing.
    receiver->corruptReplies = 3;
    gps::GarminWaypointValues w;
    EXPECT_TRUE(gps::GarminReceiveWaypoint(w));
    EXPECT_TRUE(dialogs.Texts().empty());
    int naks = 0;
    for (const sim::Packet& p : receiver->fromHost) naks += p.id == 21;
    EXPECT_EQ(naks, 3);

    // The first transfer has to be closed before the next request, or the receiver would still be
    // in the middle of it.
    ASSERT_TRUE(gps::GarminEndWaypointDownload(false));
    ASSERT_EQ(gps::GarminRequestWaypoints(), 1);
    // One more than the retries allow: the first copy and its 7 repeats are bad. The eighth is not
    // answered by a NAK but fails the step.
    receiver->corruptReplies = 8;
    EXPECT_FALSE(gps::GarminReceiveWaypoint(w));
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"The Data returned from the GPS fails the Checksum"});
    naks = 0;
    for (const sim::Packet& p : receiver->fromHost) naks += p.id == 21;
    // fromHost still holds the packets of the first download, so its 3 NAKs are counted again.
    EXPECT_EQ(naks, 3 + 7);
}

TEST_F(GarminSimTest, ReceiverNaksAreAnsweredByResendingUpToSevenTimes)
{
    ASSERT_TRUE(gps::GarminOpenPort(false));
    gps::GarminWaypointValues w;
    w.Lat = w.Lon = 1;
    // Seven NAKs are used up by the count packet, whose eighth copy is accepted. The waypoint
    // after it then goes through at the first try.
    receiver->nakHostPackets = 7;
    ASSERT_TRUE(gps::GarminSendWaypointCount(1));
    ASSERT_TRUE(gps::GarminSendWaypoint(w));
    receiver->nakHostPackets = 8;
    const std::int64_t start = clock.ticks;
    EXPECT_FALSE(gps::GarminSendWaypointEnd());
    EXPECT_GE(Elapsed(start), 3500);  // the eighth NAK is dropped and the wait runs out
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Failure to Send End of Waypoint records to the GPS"});
}

TEST_F(GarminSimTest, OversizeRecordFailsAtOnce)
{
    receiver->waypoints = {{35, sim::D108("ONE", 1, 2, "", 18, 0, 0)}};
    ASSERT_TRUE(gps::GarminOpenPort(false));
    ASSERT_EQ(gps::GarminRequestWaypoints(), 1);
    receiver->oversize = true;
    gps::GarminWaypointValues w;
    EXPECT_FALSE(gps::GarminReceiveWaypoint(w));
    ASSERT_EQ(dialogs.Texts().size(), 1u);
    // Only the start of the text is compared. The single dialog shows that the record is reported
    // once, without a series of retries.
    EXPECT_EQ(dialogs.Texts()[0].rfind("Data record exceeds Max Record Length", 0), 0u);
}

TEST_F(GarminSimTest, FullSizeRecordPasses)
{
    receiver->waypoints = {{35, sim::D108(std::string(10, 'N'), 1, 2, std::string(191, 'c'), 18, 0, 0)}};
    // 255 is the largest size that fits the single size byte of a packet. Name and comment take 10
    // + 191 = 201 bytes, which leaves 54 for the other fields and the terminators.
    ASSERT_EQ(receiver->waypoints[0].data.size(), 255u);
    ASSERT_TRUE(gps::GarminOpenPort(false));
    ASSERT_EQ(gps::GarminRequestWaypoints(), 1);
    gps::GarminWaypointValues w;
    EXPECT_TRUE(gps::GarminReceiveWaypoint(w));
    // The whole record is read, but 40 of the 191 comment characters are kept.
    EXPECT_EQ(w.Comment, std::string(40, 'c'));
}

TEST_F(GarminSimTest, AbortFailsEveryLaterExchangeOfTheCommand)
{
    ASSERT_TRUE(gps::GarminOpenPort(false));
    // The request stays in force: it is made once, yet both commands below fail. They return -1,
    // which a caller can tell from the 0 of an empty download.
    gps::RequestGarminAbort();
    EXPECT_EQ(gps::GarminRequestWaypoints(), -1);
    EXPECT_EQ(gps::GarminRequestTrack(), -1);
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"GPS Transfer Aborted at User Request",
                                                          "GPS Transfer Aborted at User Request"}));
}

TEST_F(GarminSimTest, ShortWriteFailsTheStep)
{
    ASSERT_TRUE(gps::GarminOpenPort(false));
    // The count packet with its two data bytes needs at least 8 bytes on the line, so a write that
    // takes 3 cannot carry it.
    wire->writeLimit = 3;
    EXPECT_FALSE(gps::GarminSendWaypointCount(1));
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Failure to Send the Number of Waypoints to the GPS"});
}

TEST_F(GarminSimTest, UnexpectedPacketsAreDroppedUntilTheTimeOut)
{
    ASSERT_TRUE(gps::GarminOpenPort(false));
    // The exchange below accepts a waypoint packet and nothing else; the two zeros are unused
    // places in the list.
    gps::GarminLink().Expected = {gps::pidWaypoint, 0, 0};
    // A well-formed ACK of id 35 already waits on the line. Its frame is valid, so the id alone
    // decides that it is passed over.
    wire->toHost = sim::Frame(6, sim::Le(35, 2));
    // The ACK of the previous packet is what asks the receiver for the next record, so it is the
    // frame being sent here.
    EXPECT_FALSE(gps::GarminTransact("Get WayPoint from the GPS", gps::GarminAckFrame(27), false));
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Failure to Get WayPoint from the GPS"});
}

}  // namespace
