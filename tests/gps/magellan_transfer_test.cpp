// The Magellan link and commands against the simulated receiver on an in-process port
// with the fake clock: downloads with their field rules, the handshake and the
// acknowledgement of every uploaded sentence, time-outs, refusals, abort, short writes
// and deletes that need an explicit Yes.
#include "gps/magellan_commands.h"
#include "core/unknown_values.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/object_tables.h"
#include "data/track_dates.h"
#include "data/track_store.h"
#include "gps/magellan_link.h"
#include "gps/serial_link.h"
#include "tests/sim/magellan_receiver.h"
#include "tests/sim/sim_serial_port.h"
#include "tests/support/object_store_fixture.h"

#include <gtest/gtest.h>

namespace {

// Runs the Magellan commands against the simulated receiver inside the process, with time moved by
// the fake clock. Whatever the program writes to the wire goes to receiver.Feed, and the returned
// bytes are what the program reads next. A test sets the receiver's lists or faults first, runs a
// command, then checks the tables, the status line, the dialog texts and what the receiver
// recorded. Answers to questions must be queued before the command that asks them.
class MagellanTransferTest : public testsupport::ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        platform::InstallDialogs(&dialogs);
        core::SetWaitHook(nullptr);
        core::TheSettings().SerialDriver = 1;
        core::TheSettings().GpsMake = "magellan";
        core::TheSettings().SymbolSetName = "magellan";
        core::TheSettings().WaypointNameLength = 8;
        core::TheSettings().WaypointNameChars.reset();
        for (char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -"))
            core::TheSettings().WaypointNameChars.set(static_cast<unsigned char>(c));
        core::TheMapSession().SourceDatumIndex = 118;
        data::ClearAllTracks(false);
        // The lambda holds this, not a copy of the receiver, so a test can assign a new receiver
        // and the wire still reaches it.
        wire->device = [this](std::string_view bytes) { return receiver.Feed(bytes); };
    }
    void TearDown() override
    {
        gps::CloseGpsSerial();
        data::ClearAllTracks(false);
        platform::InstallDialogs(nullptr);
        ObjectStoreTest::TearDown();
    }
    // Sets just these four fields; altitude and description keep what the slot already held.
    void PutWaypoint(int slot, const std::string& name, double lat, double lon, int symbol = 0)
    {
        data::WayPoints& w = data::WaypointTable[static_cast<std::size_t>(slot)];
        w.Name = name;
        w.Lat = lat;
        w.Lon = lon;
        w.Symbol = static_cast<std::int16_t>(symbol);
    }

    // Shared with the port installed below, so a test can change the device, limit writes or see
    // whether the port is open while the program uses it.
    std::shared_ptr<sim::SimWire> wire = std::make_shared<sim::SimWire>();
    sim::SimPortInstall install{wire};
    sim::MagellanReceiver receiver;
};

TEST_F(MagellanTransferTest, DownloadedWaypointsFollowTheFieldRules)
{
    // The second sentence lies at 0,0 and takes no slot: HILL lands in slot 2 straight after HOME,
    // and the status line counts nothing as skipped.
    receiver.waypoints = {
        "PMGNWPL,3339.888,S,15101.186,E,0000000,F,HOME,FRONT GATE,ab",
        "PMGNWPL,0000.000,N,00000.000,E,0000100,F,NOWHERE,,a",
        "PMGNWPL,1230.000,N,00100.000,W,100,M,HILL,,c",
    };
    gps::MagellanGetWaypoints();
    const data::WayPoints& home = data::WaypointTable[1];
    EXPECT_EQ(home.Name, "HOME");
    // 3339.888 means 33 degrees and 39.888 minutes, and S makes it negative.
    EXPECT_NEAR(home.Lat, -(33 + 39.888 / 60), 1e-9);
    EXPECT_NEAR(home.Lon, 151 + 1.186 / 60, 1e-9);
    EXPECT_EQ(home.Altitude, core::NoAltitude);  // "0" is the protocol's "none"
    // In "ab" the first letter counts one full round of 26 and the second adds 1, giving 27.
    EXPECT_EQ(home.Symbol, 27);
    EXPECT_EQ(home.Description, "FRONT GATE");
    const data::WayPoints& hill = data::WaypointTable[2];
    EXPECT_EQ(hill.Name, "HILL");
    EXPECT_NEAR(hill.Lon, -1, 1e-12);
    EXPECT_EQ(hill.Altitude, 328);  // 100 m
    EXPECT_EQ(hill.Symbol, 2);
    EXPECT_EQ(receiver.commands, (std::vector<std::string>{"HANDOFF", "WAYPOINT"}));
    EXPECT_TRUE(receiver.acksFromHost.empty());  // no acknowledgements with the handshake off
    EXPECT_EQ(hooks.status[0], "Waypoints Received");
    EXPECT_TRUE(dialogs.Texts().empty());
    // The command has closed the port again by the time it returns.
    EXPECT_FALSE(wire->open);
}

TEST_F(MagellanTransferTest, WaypointsBeyondTheTableAreSkippedAndCounted)
{
    // The limit is the setting, not the size of the table: slot 3 exists and must stay unused
    // while the third sentence is only counted.
    core::TheSettings().WaypointCapacity = 2;
    receiver.waypoints = {"PMGNWPL,0100.000,N,00100.000,E,0,F,A,,a", "PMGNWPL,0200.000,N,00100.000,E,0,F,B,,a",
                          "PMGNWPL,0300.000,N,00100.000,E,0,F,C,,a"};
    gps::MagellanGetWaypoints();
    EXPECT_EQ(data::WaypointTable[2].Name, "B");
    EXPECT_FALSE(data::IsUsedSlot(data::WaypointTable[3]));
    EXPECT_EQ(hooks.status[0], "Waypoints Received (1 skipped)");
}

// Line noise on the download: a sentence is used only when its checksum holds and it
// has the fields of its kind; one that fails or is cut is skipped and counted, and junk before a sound sentence is
// dropped without losing it.
TEST_F(MagellanTransferTest, DamagedSentencesAreSkippedAndCounted)
{
    const std::string a = "PMGNWPL,0100.000,N,00100.000,E,0,F,ALPHA,,a";
    const std::string b = "PMGNWPL,0200.000,N,00100.000,E,0,F,BRAVO,,a";
    const std::string c = "PMGNWPL,0300.000,N,00100.000,E,0,F,CHARLIE,,a";
    const std::string d = "PMGNWPL,0400.000,N,00100.000,E,0,F,DELTA,,a";
    const std::string e = "PMGNWPL,0500.000,N,00100.000,E,0,F,ECHO,,a";
    const std::string f = "PMGNWPL,0600.000,N,00100.000,E,0,F,FOXTROT,,a";
    const std::string g = "PMGNWPL,0700.000,N,00100.000,E,0,F,GOLF,,a";
    receiver.waypoints = {a, b, c, d, e, f, g};
    std::string changed = sim::MagellanLine(b);
    // Turns 0200 into 3200, still a possible latitude, so nothing but the checksum can reveal the
    // change.
    changed[changed.find("0200")] = '3';                 // a changed digit under the old checksum
    // The key is the sentence's place in the list, counted from 0, and the text replaces the whole
    // line. Place 4 has no entry, so ECHO arrives as it is.
    receiver.damaged[0] = "\x7f\x13" + sim::MagellanLine(a);  // junk before a sound sentence
    receiver.damaged[1] = changed;
    receiver.damaged[2] = "$PMGNWPL,0300.000,N,001\r\n";  // cut before its checksum and name
    receiver.damaged[3] = "$" + d + "\r\n";             // no checksum, every field: used
    // Nothing follows the last comma, so the name is lost and the sentence counts as cut.
    receiver.damaged[5] = "$PMGNWPL,0600.000,N,00100.000,E,0,F,\r\n";        // cut right after a separator
    receiver.damaged[6] = sim::MagellanLine("PMGNWPL,0700.000,N,00100.000,E");  // too few fields to be one
    gps::MagellanGetWaypoints();
    std::vector<std::string> names;
    // Looks through as many slots as there were sentences, so a damaged one that was stored after
    // all would show up in the names.
    for (int k = 1; k <= 7; ++k)
        if (data::IsUsedSlot(data::WaypointTable[static_cast<std::size_t>(k)]))
            names.push_back(data::WaypointTable[static_cast<std::size_t>(k)].Name);
    EXPECT_EQ(names, (std::vector<std::string>{"ALPHA", "DELTA", "ECHO"}));
    // The four are BRAVO, CHARLIE, FOXTROT and GOLF. Junk ahead of ALPHA does not count, and
    // neither does the absent checksum of DELTA.
    EXPECT_EQ(hooks.status[0], "Waypoints Received (4 damaged sentences skipped)");

    // The track and route downloads count theirs the same way.
    receiver.track = {"PMGNTRK,0100.000,N,00100.000,E,00010,M,120000.00,A,,010124",
                      "PMGNTRK,0100.500,N,00100.000,E,00010,M,120010.00,A,,010124"};
    // Assigning the whole map also drops the waypoint damage set above. Here only the second point
    // is hit, with a checksum that does not match.
    receiver.damaged = {{1, "$PMGNTRK,0100.500,N,00100.000,E,00010,M,120010.00,A,,010124*00\r\n"}};
    gps::MagellanGetTrack();
    EXPECT_EQ(data::TrackTable[1].PointCount, 1);
    EXPECT_EQ(hooks.status[0], "Track Received (1) Points (1 damaged sentences skipped)");
}

TEST_F(MagellanTransferTest, SilenceTimesOutAfterTenSecondsAndStoresNothing)
{
    receiver.silent = true;
    const std::int64_t start = clock.ticks;
    gps::MagellanGetWaypoints();
    // The ticks are milliseconds; the second bound shows that the wait ends after one window and
    // is not repeated.
    EXPECT_GE(clock.ticks - start, 10000);
    EXPECT_LT(clock.ticks - start, 11000);
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"Failure to Get WayPoint from the GPS"}));
    EXPECT_FALSE(data::IsUsedSlot(data::WaypointTable[1]));
}

TEST_F(MagellanTransferTest, EveryAwaitedSentenceRestartsTheTimeOutWindow)
{
    // Sentences trickle in 6 s apart: the download lasts longer than 10 s yet succeeds.
    receiver.waypoints = {"PMGNWPL,0100.000,N,00100.000,E,0,F,A,,a", "PMGNWPL,0200.000,N,00100.000,E,0,F,B,,a"};
    std::string pending;
    // Replaces the device from SetUp: the receiver's answers are held in pending, and the wait
    // hook below hands them out.
    wire->device = [&](std::string_view bytes) {
        pending += receiver.Feed(bytes);
        return std::string();
    };
    platform::FakeClock& c = clock;
    std::int64_t next = 0;
    // The hook has to move the clock itself, or neither the 6 s gaps nor the time-out would ever
    // pass.
    core::SetWaitHook([&](int ms) {
        c.Sleep(ms);
        if (pending.empty()) return;
        if (c.ticks < next) return;
        // Takes one whole line including its line feed, so each delivery is a complete sentence.
        const std::size_t end = pending.find('\n') + 1;
        wire->toHost += pending.substr(0, end);
        pending.erase(0, end);
        // One gap of 6000 stays inside a 10000 window, but two add up to 12000, so a window that
        // did not restart would run out.
        next = c.ticks + 6000;
    });
    gps::MagellanGetWaypoints();
    // The hook refers to local variables of this test, so it must be gone before they are.
    core::SetWaitHook(nullptr);
    EXPECT_EQ(data::WaypointTable[2].Name, "B");
    EXPECT_TRUE(dialogs.Texts().empty());
}

TEST_F(MagellanTransferTest, UploadWaitsForTheAcknowledgementOfEverySentence)
{
    PutWaypoint(1, "home", -33.6648, 151.01977, 2);
    PutWaypoint(3, "SHOP", 1, 2, 99);  // beyond the symbol list: icon "a"
    // A map feature with a waypoint number is sent after the waypoints, with WaypointName as its
    // name and Name as its description.
    data::MapFeatureTable[5].Lat = 3;
    data::MapFeatureTable[5].Lon = 4;
    data::MapFeatureTable[5].WaypointNumber = 7;
    data::MapFeatureTable[5].WaypointName = "MF5";
    data::MapFeatureTable[5].Name = "TOWER";
    dialogs.messageAnswers.push_back(platform::ModalResult::Ok);
    gps::MagellanSendWaypoints("");
    // HANDON comes before the data so that the receiver acknowledges each sentence; a download
    // sends HANDOFF instead.
    EXPECT_EQ(receiver.commands.front(), "HANDON");
    EXPECT_EQ(receiver.commands.back(), "END");
    // The unused slot 2 is passed over, and "home" is sent in capitals.
    EXPECT_EQ(receiver.uploads, (std::vector<std::string>{
                                    "PMGNWPL,3339.888,S,15101.186,E,0000000,F,HOME,,c",
                                    "PMGNWPL,0100.000,N,00200.000,E,0000000,F,SHOP,,a",
                                    "PMGNWPL,0300.000,N,00400.000,E,0000000,F,MF5,TOWER,a",
                                }));
    EXPECT_EQ(receiver.badChecksums, 0);
    EXPECT_EQ(hooks.status[0], "Waypoints Sent");
}

TEST_F(MagellanTransferTest, UploadFromTheListSendsNoFeaturesAndNoEnd)
{
    PutWaypoint(1, "HOME", 1, 1);
    data::MapFeatureTable[5].Lat = 3;
    data::MapFeatureTable[5].WaypointNumber = 7;
    // With "wplist" no answer is queued, no feature goes out, and HANDON is the only command; the
    // empty argument in the test above also sends features and END.
    gps::MagellanSendWaypoints("wplist");
    EXPECT_EQ(receiver.uploads.size(), 1u);
    EXPECT_EQ(receiver.commands, (std::vector<std::string>{"HANDON"}));
}

TEST_F(MagellanTransferTest, RefusalsAndFailuresEndTheUploadWithTheirText)
{
    // Each case pairs a fault with the last text the user should see: a refusal, no reply at all,
    // and a write that takes only 5 bytes.
    struct Case {
        std::function<void()> fault;
        std::string message;
    } cases[] = {
        {[&] { receiver.refuseUploads = true; }, "The GPS is unable to process the uploaded Waypoint"},
        {[&] { receiver.silent = true; }, "Failure to Send Waypoint to the GPS"},
        {[&] { wire->writeLimit = 5; }, "Failure to Communicate with the GPS"},
    };
    for (const Case& c : cases) {
        // Faults would carry over from one case to the next, so the receiver, the write limit and
        // the recorded questions are all reset first.
        receiver = sim::MagellanReceiver{};
        wire->writeLimit = -1;
        dialogs.asked.clear();
        PutWaypoint(1, "HOME", 1, 1);
        PutWaypoint(2, "SHOP", 2, 2);
        // Applied after the reset, which would otherwise undo it.
        c.fault();
        dialogs.messageAnswers.push_back(platform::ModalResult::Ok);
        gps::MagellanSendWaypoints("");
        ASSERT_FALSE(dialogs.Texts().empty());
        EXPECT_EQ(dialogs.Texts().back(), c.message);
        // Two waypoints are waiting, so at most one upload shows that the first failure stops the
        // sending.
        EXPECT_LE(receiver.uploads.size(), 1u);
        EXPECT_EQ(hooks.status[0], "Send Waypoint Error");
    }
}

TEST_F(MagellanTransferTest, AbortEndsTheWait)
{
    receiver.silent = true;
    // Asks for the abort once the clock passes 3000, well before the 10000 time-out, so the text
    // must come from the abort and not from the silence.
    core::SetWaitHook([&](int ms) {
        clock.Sleep(ms);
        if (clock.ticks > 3000) gps::RequestMagellanAbort();
    });
    gps::MagellanGetWaypoints();
    // Removed here because SetUp's reset would come only with the next test.
    core::SetWaitHook(nullptr);
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"GPS Transfer Aborted at User Request"}));
    EXPECT_LT(clock.ticks, 10000);
}

TEST_F(MagellanTransferTest, RoutesRoundTripWithAndWithoutIcons)
{
    // "018" carries an icon letter after each name and "009" does not, so both layouts are sent
    // and read back.
    for (const std::string product : {"018", "009"}) {
        receiver = sim::MagellanReceiver{};
        receiver.product = product;
        data::RouteTable[2] = {};
        // Points are numbered from 1. They get the names A, B, C and the symbols 1, 2, 3, which
        // are sent as b, c, d.
        for (int p = 1; p <= 3; ++p) {
            data::RouteTable[2].Wprr[static_cast<std::size_t>(p)].WaypointNumber = p;
            data::RouteTable[2].Wprr[static_cast<std::size_t>(p)].Name = std::string(1, static_cast<char>('A' + p - 1));
            data::RouteTable[2].Wprr[static_cast<std::size_t>(p)].Symbol = static_cast<std::int16_t>(p);
        }
        gps::MagellanSendRoutes(2);
        // A sentence holds two points, so three points need two sentences and the second ends with
        // an empty name.
        const std::vector<std::string> expected =
            product == "018" ? std::vector<std::string>{"PMGNRTE,2,1,c,02,A,b,B,c", "PMGNRTE,2,2,c,02,C,d,"}
                             : std::vector<std::string>{"PMGNRTE,2,1,c,02,A,B", "PMGNRTE,2,2,c,02,C,"};
        EXPECT_EQ(receiver.uploads, expected) << product;

        receiver.routes = receiver.uploads;
        // Cleared so that the three points can only come from the download.
        data::RouteTable[2] = {};
        gps::MagellanGetRoutes(2);
        const data::RouteRecord& r = data::RouteTable[2];
        ASSERT_EQ(r.RoutePointCount, 3) << product;
        EXPECT_EQ(r.Wprr[1].Name, "A");
        EXPECT_EQ(r.Wprr[3].Name, "C");
    }
}

// A download of one route that the receiver's list does not hold names it missing; with a
// sentence damaged on the line it may have been that route's, so the download failed.
TEST_F(MagellanTransferTest, ARouteNotInTheListIsMissingUnlessASentenceWasDamaged)
{
    receiver.product = "009";  // names without icons
    // The list holds routes 1 and 2, so asking for 3 finds nothing on an undamaged line.
    receiver.routes = {"PMGNRTE,1,1,c,01,A,B", "PMGNRTE,1,1,c,02,C,D"};
    EXPECT_EQ(gps::MagellanGetRoutes(3), gps::RouteGet::Missing);
    EXPECT_EQ(hooks.status[0], "The selected Route does not exist in the GPS");

    receiver.damaged[1] = "$PMGNRTE,1,1,c,0\r\n";  // cut before its route number
    // The cut sentence could have belonged to route 3, so the program can no longer say that the
    // route is missing.
    EXPECT_EQ(gps::MagellanGetRoutes(3), gps::RouteGet::Failed);
    EXPECT_EQ(hooks.status[0], "Get Route Error - 0 Routes taken (1 damaged sentences skipped)");
    // Route 1 still succeeds on the same damaged line, because its own sentence arrived whole.
    EXPECT_EQ(gps::MagellanGetRoutes(1), gps::RouteGet::Received);
    EXPECT_EQ(data::RouteTable[1].RoutePointCount, 2);
}

TEST_F(MagellanTransferTest, SendingAllRoutesKeepsToTheConfiguredRouteAndPointCounts)
{
    receiver.product = "009";  // names without icons
    // The tables get three routes of three points, one more of each than these limits permit.
    core::TheSettings().NumRoutes = 2;
    core::TheSettings().NumRouteWaypoints = 2;
    for (int r = 1; r <= 3; ++r)
        for (int p = 1; p <= 3; ++p) {
            data::RouteTable[static_cast<std::size_t>(r)].Wprr[static_cast<std::size_t>(p)].WaypointNumber = p;
            data::RouteTable[static_cast<std::size_t>(r)].Wprr[static_cast<std::size_t>(p)].Name =
                std::string(1, static_cast<char>('A' + p - 1));
        }
    dialogs.messageAnswers.push_back(platform::ModalResult::Ok);
    // Route 0 stands for all routes, and unlike sending a single one it needs an answer.
    gps::MagellanSendRoutes(0);
    // "1,1" shows that the point limit is applied before the sentences are counted; a third point
    // would have made it two per route.
    EXPECT_EQ(receiver.uploads, (std::vector<std::string>{"PMGNRTE,1,1,c,01,A,B", "PMGNRTE,1,1,c,02,A,B"}));
    EXPECT_EQ(hooks.status[0], "Routes Sent");
}

TEST_F(MagellanTransferTest, ReceivedRouteNumbersAreCheckedAndTextNumbersTakeAFreeOne)
{
    receiver.product = "009";  // names without icons
    // 01 goes to slot 1, XX is no number and takes free slot 2, and 250 is the one counted as
    // skipped.
    receiver.routes = {"PMGNRTE,1,1,c,01,E,", "PMGNRTE,1,1,c,XX,A,B", "PMGNRTE,1,1,c,250,C,D"};
    dialogs.messageAnswers.push_back(platform::ModalResult::Ok);
    gps::MagellanGetRoutes(0);
    EXPECT_EQ(data::RouteTable[1].Name, "01");
    EXPECT_EQ(data::RouteTable[1].Wprr[1].Name, "E");
    EXPECT_EQ(data::RouteTable[2].Name, "XX");  // the first number not yet used
    EXPECT_EQ(data::RouteTable[2].RoutePointCount, 2);
    EXPECT_EQ(hooks.status[0], "Routes Received (1 skipped)");
}

TEST_F(MagellanTransferTest, TrackRoundTripAndDayChangeWithoutDates)
{
    double day = 0;
    ASSERT_TRUE(data::EncodeDayNumber(2004, 7, 14, 8, 30, 15, day));
    // The arguments after the date are altitude in feet, longitude, then latitude.
    ASSERT_TRUE(data::AddTrackPoint(1, 0, day, 121.4, 151.01977, -33.6648));
    ASSERT_TRUE(data::AddTrackPoint(1, 0, day + 1.0 / 1440, -777, 151.1, -33.7));
    data::TrackTable[1].PointCount = 2;
    dialogs.messageAnswers.push_back(platform::ModalResult::Ok);
    gps::MagellanSendTrack();
    ASSERT_EQ(receiver.uploads.size(), 2u);
    // 121.4 feet is 37.003 metres, written as 37.
    EXPECT_EQ(receiver.uploads[0], "PMGNTRK,3339.888,S,15101.186,E,37,M,083015.00,A,,140704");
    EXPECT_EQ(receiver.commands.back(), "END");

    // Serves the two uploaded points again, followed by two without a date whose times step back
    // across midnight.
    receiver.track = receiver.uploads;
    receiver.track.push_back("PMGNTRK,1000.000,N,01000.000,E,00000,M,235950.00,A,,");
    receiver.track.push_back("PMGNTRK,1000.000,N,01000.000,E,00000,M,000010.00,A,,");
    dialogs.messageAnswers.push_back(platform::ModalResult::Yes);
    gps::MagellanGetTrack();
    // The two points already in track 1 are replaced, not added to; otherwise the count would be
    // 6.
    ASSERT_EQ(data::TrackTable[1].PointCount, 4);
    const data::TTrackPointRec* p = data::TrackTable[1].Head;
    EXPECT_NEAR(p->Date, day, 1e-9);
    // 37 metres is 121.39 feet, so the fraction of the original 121.4 is lost on the way.
    EXPECT_EQ(p->Altitude, 121);  // 37 m
    // Moves on to the third point, the first without a date.
    p = p->Next->Next;
    // From 23:59:50 to 00:00:10 is 20 seconds forward, so the second time must have been given the
    // next day.
    EXPECT_NEAR(p->Next->Date - p->Date, 20.0 / 86400, 1e-7);
    EXPECT_EQ(p->Altitude, 0);  // a track altitude of 0 is kept
    EXPECT_EQ(hooks.status[0], "Track Received (4) Points");
}

TEST_F(MagellanTransferTest, FailedTrackDownloadLeavesTrackOne)
{
    // This point has to survive a download that gets no reply, so existing data must not be
    // cleared before new data has arrived.
    ASSERT_TRUE(data::AddTrackPoint(1, 0, 1, 0, 2, 3));
    data::TrackTable[1].PointCount = 1;
    receiver.silent = true;
    gps::MagellanGetTrack();
    EXPECT_EQ(data::TrackTable[1].PointCount, 1);
    ASSERT_NE(data::TrackTable[1].Head, nullptr);
}

TEST_F(MagellanTransferTest, DeletesRunOnlyOnAnExplicitYes)
{
    // Neither answer is a plain No, yet neither may count as consent.
    for (platform::ModalResult answer : {platform::ModalResult::Abort, platform::ModalResult::None}) {
        dialogs.messageAnswers.push_back(answer);
        gps::MagellanDeleteWaypoints();
    }
    EXPECT_TRUE(receiver.fromHost.empty());
    // The port was not even opened, so the question comes before any contact with the receiver.
    EXPECT_EQ(wire->opens, 0);
    // Pairs each delete function with the command it must send, so a mix-up between two of them
    // would show.
    const std::pair<void (*)(), const char*> deletes[] = {
        {gps::MagellanDeleteWaypoints, "DELETE,WAYPOINTS"},
        {gps::MagellanDeleteRoutes, "DELETE,ROUTES"},
        {gps::MagellanDeleteTrack, "DELETE,TRACK"},
        {gps::MagellanDeleteSavedFixes, "DELETE,FIX"},
    };
    for (auto [run, command] : deletes) {
        dialogs.messageAnswers.push_back(platform::ModalResult::Yes);
        run();
        EXPECT_EQ(receiver.commands.back(), command);
    }
    // One command per delete, so no handshake command or END goes with them.
    EXPECT_EQ(receiver.commands.size(), 4u);
}

}  // namespace
