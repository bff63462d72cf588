// The MLR commands on the stores: the text download against the receiver's repeating
// output, the fast dumps through the simulated receiver on a pseudo-terminal, uploads
// and the reset.
#include "gps/mlr_commands.h"
#include "core/unknown_values.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/object_tables.h"
#include "data/route_table.h"
#include "data/track_dates.h"
#include "data/track_store.h"
#include "gps/mlr_link.h"
#include "gps/serial_link.h"
#include "platform/com_ports.h"
#include "tests/gps/mlr_commands_fixture.h"
#include "tests/sim/mlr_receiver.h"
#include "tests/sim/pty_server.h"
#include "tests/sim/sim_serial_port.h"
#include "tests/support/object_store_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include <termios.h>

namespace {

TEST_F(MlrCommandsTest, TextDownloadStopsWhenTheOutputRepeats)
{
    receiver.textWaypoints = {"GPWPL,0300.000,N,00100.000,E,C     0", "GPWPL,0100.000,N,00100.000,E,A     0",
                              "GPWPL,3339.888,S,15101.186,E,HOME  3FRONT GATE            "};
    receiver.textRoutes = {"GPRTE,1,1,C,01,A     ,C     "};
    gps::MlrGetWaypoints();
    EXPECT_EQ(data::WaypointTable[1].Name, "A");
    EXPECT_EQ(data::WaypointTable[2].Name, "C");
    const data::WayPoints& home = data::WaypointTable[3];
    EXPECT_EQ(home.Name, "HOME");
    EXPECT_EQ(home.Symbol, 3);
    EXPECT_EQ(home.Description, "FRONT GATE");
    EXPECT_NEAR(home.Lat, -(33 + 39.888 / 60), 1e-9);
    EXPECT_FALSE(data::IsUsedSlot(data::WaypointTable[4]));
    EXPECT_EQ(hooks.status[0], "Waypoints Received");
}

// Line noise in every pass of the text output: a sentence whose checksum fails or that
// was cut short is skipped, counted and named by the record before it; so is one without
// a checksum from a receiver that sends them; junk in front of a sound sentence does not
// lose it.
TEST_F(MlrCommandsTest, DamagedTextSentencesAreSkippedAndNamed)
{
    receiver.textWaypoints = {"GPWPL,0100.000,N,00100.000,E,A     0", "GPWPL,0200.000,N,00100.000,E,B     0",
                              "GPWPL,0300.000,N,00100.000,E,C     0", "GPWPL,0400.000,N,00100.000,E,D     0",
                              "GPWPL,0500.000,N,00100.000,E,E     0", "GPWPL,0600.000,N,00100.000,E,F     0"};
    std::string changed = sim::NmeaLine(receiver.textWaypoints[1]);
    changed[changed.find("0200")] = '3';  // a changed digit under the old checksum
    receiver.damagedText = {{1, changed},
                            {2, "\x7f\x13" + sim::NmeaLine(receiver.textWaypoints[2])},
                            {3, "$GPWPL,0400.000,N,00100.000,E\r\n"},  // cut before the identifier
                            {4, "$GPWPL,0500.000,N,00100.000,E,\r\n"},  // cut right after a separator
                            {5, "$GPWPL,0600.000,N,00100.000,E,F     0\r\n"}};  // its checksum lost
    gps::MlrGetWaypoints();
    std::vector<std::string> names;
    for (int k = 1; k <= 6; ++k)
        if (data::IsUsedSlot(data::WaypointTable[static_cast<std::size_t>(k)]))
            names.push_back(data::WaypointTable[static_cast<std::size_t>(k)].Name);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(hooks.status[0], "Waypoints Received (4 damaged sentences skipped)");
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"Waypoints damaged in two passes of the GPS output, not "
                                                         "received:\r\n1 after A\r\n3 after C"}));
    dialogs.asked.clear();

    // The track by text counts its own the same way.
    receiver.textTrack = {"GPWPL,0100.000,N,00100.000,E,TR00010A--------------------",
                          "GPWPL,0100.000,N,00200.000,E,TR00020A--------------------"};
    receiver.damagedText = {{1, "$GPWPL,0100.000,N,00200.000,E,TR00020A----------*00\r\n"}};
    output = "track";
    gps::MlrGetTrack();
    EXPECT_EQ(data::TrackTable[1].PointCount, 1);
    EXPECT_EQ(hooks.status[0], "Track Received (1 damaged sentences skipped)");
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"Track Points damaged in two passes of the GPS output, not "
                                                         "received:\r\n1 after TR0001"}));
}

// The receiver repeats its output, so a sentence damaged in one pass is had again from
// the next; only one damaged in both passes is lost, and a message names where it stood.
// A "$" inside a name is part of the name.
TEST_F(MlrCommandsTest, WaypointsDamagedInOnePassAreReadFromTheNext)
{
    std::vector<std::string> bodies, all;
    for (int i = 0; i < 12; ++i) {
        const std::string name = i == 4 ? "HO$E" : (i < 10 ? "W0" : "W") + std::to_string(i);
        bodies.push_back("GPWPL," + std::to_string(1000 + i * 100) + ".000,N,00100.000,E," + (name + "      ").substr(0, 6) +
                         "0");
        all.push_back(name);
    }
    std::string badSum = sim::NmeaLine(bodies[6]);
    badSum[badSum.find("1600")] = '7';  // a changed digit under the old checksum
    std::string dollarBad = sim::NmeaLine(bodies[4]);
    dollarBad[dollarBad.find("1400")] = '5';
    const std::string cut = "$GPWPL,1600.000,N,00100.000,E\r\n";
    const std::string runTogether = "$GPWPL,1600.000,N,001";  // its line end lost: the next sentence follows on
    auto without = [&](std::vector<std::size_t> lost) {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < all.size(); ++i)
            if (std::find(lost.begin(), lost.end(), i) == lost.end()) names.push_back(all[i]);
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::string lostText = "Waypoints damaged in two passes of the GPS output, not received:";
    struct Case {
        const char* what;
        std::map<std::size_t, std::string> noise;
        int passes;  // the passes that carry the noise, -1 every one
        std::vector<std::size_t> lost;
        std::string status, message;
    } cases[] = {
        {"clean, with a $ in a name", {}, -1, {}, "Waypoints Received", ""},
        {"checksum fails once", {{6, badSum}}, 1, {}, "Waypoints Received", ""},
        {"cut short once", {{6, cut}}, 1, {}, "Waypoints Received", ""},
        {"run into the next sentence once", {{6, runTogether}}, 1, {}, "Waypoints Received", ""},
        {"the first and the last damaged once", {{0, cut}, {11, badSum}}, 1, {}, "Waypoints Received", ""},
        {"checksum fails in every pass", {{6, badSum}}, -1, {6}, "Waypoints Received (1 damaged sentences skipped)",
         lostText + "\r\n1 after W05"},
        {"the sentence with the $ damaged in every pass", {{4, dollarBad}}, -1, {4},
         "Waypoints Received (1 damaged sentences skipped)", lostText + "\r\n1 after W03"},
        {"the first and the last damaged in every pass", {{0, cut}, {11, cut}}, -1, {0, 11},
         "Waypoints Received (2 damaged sentences skipped)", lostText + "\r\n2 after W10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data::ClearWaypoints(true);
        dialogs.asked.clear();
        receiver = sim::MlrReceiver{};
        receiver.textWaypoints = bodies;
        receiver.damagedText = c.noise;
        receiver.damagedPasses = c.passes;
        gps::MlrGetWaypoints();
        EXPECT_EQ(StoredNames(), without(c.lost));
        EXPECT_EQ(hooks.status[0], c.status);
        EXPECT_EQ(dialogs.Texts(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    }
}

// The track and the routes by text read the next pass the same way; a damaged waypoint
// sentence loses nothing of the routes.
TEST_F(MlrCommandsTest, TrackAndRoutesDamagedInOnePassAreReadFromTheNext)
{
    const std::vector<std::string> track = {"GPWPL,0100.000,N,00100.000,E,TR00010A--------------------",
                                            "GPWPL,0100.000,N,00200.000,E,TR00020A--------------------",
                                            "GPWPL,0100.000,N,00300.000,E,TR00030A--------------------"};
    const std::vector<std::string> waypoints = {"GPWPL,0100.000,N,00100.000,E,A     0",
                                                "GPWPL,0200.000,N,00100.000,E,B     0"};
    const std::vector<std::string> routes = {"GPRTE,2,1,C,02,A     ,B     ", "GPRTE,2,2,C,02,A     ",
                                             "GPRTE,1,1,C,03,B     "};
    auto badChecksum = [](const std::string& body) {
        std::string line = sim::NmeaLine(body);
        line[line.size() - 3] ^= 1;
        return line;
    };
    struct Case {
        const char* what;
        std::string output;
        std::size_t damaged;  // index in the output pass: waypoints first, then routes
        int passes;
        int points;          // track points, or route 2's points and route 3's
        std::string status, message;
    } cases[] = {
        {"track point damaged once", "track", 1, 1, 3, "Track Received", ""},
        {"track point damaged in every pass", "track", 1, -1, 2, "Track Received (1 damaged sentences skipped)",
         "Track Points damaged in two passes of the GPS output, not received:\r\n1 after TR0001"},
        {"route sentence damaged once", "wpts", 3, 1, 4, "Routes Received", ""},
        {"route sentence damaged in every pass: route 02 named, not stored cut short", "wpts", 3, -1, 1,
         "Routes Received (1 damaged sentences skipped)",
         "Route sentences damaged in two passes of the GPS output, not received:\r\n1 after Route 02/1\r\n1 of Route 02"},
        // A damaged line may hide a route sentence run into it, whatever its head says.
        {"waypoint sentence damaged in every pass", "wpts", 1, -1, 4, "Routes Received (1 damaged sentences skipped)",
         "Route sentences damaged in two passes of the GPS output, not received:\r\n1 after A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data::ClearRoutes();
        data::ClearAllTracks(false);
        dialogs.asked.clear();
        receiver = sim::MlrReceiver{};
        receiver.textTrack = track;
        receiver.textWaypoints = waypoints;
        receiver.textRoutes = routes;
        const std::vector<std::string> pass = c.output == "track" ? track : std::vector<std::string>{
                                                  waypoints[0], waypoints[1], routes[0], routes[1], routes[2]};
        receiver.damagedText = {{c.damaged, badChecksum(pass[c.damaged])}};
        receiver.damagedPasses = c.passes;
        output = c.output;
        if (c.output == "track") {
            gps::MlrGetTrack();
            EXPECT_EQ(data::TrackTable[1].PointCount, c.points);
        } else {
            dialogs.messageAnswers.push_back(platform::ModalResult::Ok);
            gps::MlrGetRoutes(-1);
            EXPECT_EQ(data::RouteTable[2].RoutePointCount + data::RouteTable[3].RoutePointCount, c.points);
        }
        EXPECT_EQ(hooks.status[0], c.status);
        std::vector<std::string> messages = dialogs.Texts();
        if (c.output != "track") messages.erase(messages.begin());  // the question before the routes are cleared
        EXPECT_EQ(messages, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    }
}

// A pass ends only when the output came round, never at a record that repeats inside one
// cycle: a name used twice (the program's own upload cuts "BRIDGE1" and "BRIDGE2" to
// "BRIDGE"), a sentence sent twice in a row, with the line opened at different records.
// Damage is known whatever the sentence's head says, and what is damaged in both passes
// is named where it stands in the later pass, even when it moved or a new record came in.
TEST_F(MlrCommandsTest, RepeatsInsideACycleAndDamagedHeads)
{
    auto body = [](const std::string& name, int place) {
        return "GPWPL," + std::to_string(1000 + place * 100) + ".000,N,00100.000,E," + (name + "      ").substr(0, 6) +
               "0";
    };
    // Twelve waypoints W00..W11; `twice` gives the names that two of them share.
    auto output = [&](std::vector<std::size_t> twice) {
        std::vector<std::string> bodies;
        for (std::size_t i = 0; i < 12; ++i) {
            const bool shared = std::find(twice.begin(), twice.end(), i) != twice.end();
            bodies.push_back(body(shared ? "BRIDGE" : "W" + std::string(i < 10 ? "0" : "") + std::to_string(i),
                                  static_cast<int>(i)));
        }
        return bodies;
    };
    auto names = [](const std::vector<std::string>& bodies, std::vector<std::string> lost = {}) {
        std::vector<std::string> n;
        for (const std::string& b : bodies) {
            const std::string name = core::TrimBlanks(b.substr(29, 6));
            if (std::find(lost.begin(), lost.end(), name) == lost.end()) n.push_back(name);
        }
        std::sort(n.begin(), n.end());
        return n;
    };
    const std::vector<std::string> plain = output({});
    auto damagedHead = [](const std::string& b) {
        std::string line = sim::NmeaLine(b);
        line.replace(1, 5, "GPWQL");
        return line;
    };
    auto lostDollar = [](const std::string& b) { return sim::NmeaLine(b).substr(1); };
    std::vector<std::string> moved = plain;  // W06 goes to the end of the waypoints
    std::rotate(moved.begin() + 6, moved.begin() + 7, moved.end());
    // W00 and W01 go to the middle, out of the second pass. Read from W10 on: a record moved
    // past the sentence where the passes begin is the accepted limit of a repeating output.
    std::vector<std::string> first = plain;
    std::rotate(first.begin(), first.begin() + 2, first.begin() + 8);
    std::vector<std::string> newBefore = plain;  // a waypoint came in just before W06
    newBefore.insert(newBefore.begin() + 6, body("NEW", 20));
    const std::string lostText = "Waypoints damaged in two passes of the GPS output, not received:";
    struct Case {
        const char* what;
        std::vector<std::string> bodies;
        std::size_t startAt, startCut;
        std::vector<std::size_t> twice;                  // sentences sent twice in a row
        std::map<std::size_t, std::string> damaged;      // by place in the pass
        std::map<std::string, std::string> damagedBody;  // by sentence, wherever it stands
        int passes;                                      // the passes that carry the damage, -1 every one
        std::vector<std::string> later;                  // the waypoints from the second pass on
        std::vector<std::string> stored;
        std::string status, message;
    } cases[] = {
        {"a name used twice early", output({1, 3}), 0, 0, {}, {}, {}, -1, {}, names(output({1, 3})),
         "Waypoints Received", ""},
        {"a name used twice early, output starting at the second", output({1, 3}), 3, 0, {}, {}, {}, -1, {},
         names(output({1, 3})), "Waypoints Received", ""},
        {"a name used twice in the middle, the line opened inside the second", output({5, 6}), 6, 9, {}, {}, {}, -1,
         {}, names(output({5, 6})), "Waypoints Received", ""},
        {"a name used twice late", output({9, 11}), 10, 0, {}, {}, {}, -1, {}, names(output({9, 11})),
         "Waypoints Received", ""},
        {"the first and the last share a name", output({0, 11}), 11, 0, {}, {}, {}, -1, {}, names(output({0, 11})),
         "Waypoints Received", ""},
        {"a sentence sent twice, output starting at it", plain, 4, 0, {4}, {}, {}, -1, {}, names(plain),
         "Waypoints Received", ""},
        {"a sentence sent twice, output starting after it", plain, 5, 0, {4}, {}, {}, -1, {}, names(plain),
         "Waypoints Received", ""},
        {"the first sentence sent twice", plain, 0, 0, {0}, {}, {}, -1, {}, names(plain), "Waypoints Received", ""},
        {"a name used twice, sentences without checksums", output({2, 8}), 5, 0, {}, {}, {}, -1, {},
         names(output({2, 8})), "Waypoints Received", ""},
        {"a damaged head once", plain, 0, 0, {}, {{6, damagedHead(plain[6])}}, {}, 1, {}, names(plain),
         "Waypoints Received", ""},
        {"a lost $ once", plain, 2, 0, {}, {{6, lostDollar(plain[6])}}, {}, 1, {}, names(plain),
         "Waypoints Received", ""},
        {"a damaged head in every pass", plain, 0, 0, {}, {{6, damagedHead(plain[6])}}, {}, -1, {},
         names(plain, {"W06"}), "Waypoints Received (1 damaged sentences skipped)", lostText + "\r\n1 after W05"},
        // Its checksum still holds the sentence, but what stood before it may be lost too.
        {"a lost $ in every pass", plain, 0, 0, {}, {{6, lostDollar(plain[6])}}, {}, -1, {}, names(plain),
         "Waypoints Received (1 damaged sentences skipped)", lostText + "\r\n1 after W05"},
        {"damaged in both passes, moved between them", plain, 0, 0, {}, {}, {{plain[6], damagedHead(plain[6])}}, -1,
         moved, names(plain, {"W06"}), "Waypoints Received (1 damaged sentences skipped)",
         lostText + "\r\n1 after W05"},
        {"damaged in both passes, a new waypoint before it in the second: the first pass's list", plain, 0, 0, {}, {},
         {{plain[6], damagedHead(plain[6])}}, -1, newBefore, names(plain, {"W06"}),
         "Waypoints Received (1 damaged sentences skipped)", lostText + "\r\n1 after W05"},
        {"two damaged in both passes, moved out of the second", plain, 10, 0, {}, {},
         {{plain[0], damagedHead(plain[0])}, {plain[1], damagedHead(plain[1])}}, -1, first,
         names(plain, {"W00", "W01"}), "Waypoints Received (2 damaged sentences skipped)",
         lostText + "\r\n2 after W07"},
        {"damaged in the first pass, moved and whole in the second", plain, 0, 0, {}, {},
         {{plain[6], damagedHead(plain[6])}}, 1, moved, names(plain), "Waypoints Received", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data::ClearWaypoints(true);
        dialogs.asked.clear();
        receiver = sim::MlrReceiver{};
        receiver.textWaypoints = c.bodies;
        receiver.textRoutes = {"GPRTE,1,1,C,01,W00   ,W01   "};
        receiver.startAt = c.startAt;
        receiver.startCut = c.startCut;
        receiver.withoutChecksums = std::string(c.what).ends_with("without checksums");
        receiver.sentTwice = c.twice;
        receiver.damagedText = c.damaged;
        receiver.damagedBodies = c.damagedBody;
        receiver.damagedPasses = c.passes;
        if (!c.later.empty()) {
            receiver.changeAtPass = c.later == first ? 2 : 1;
            receiver.changedWaypoints = c.later;
        }
        gps::MlrGetWaypoints();
        std::vector<std::string> stored = StoredNames();
        std::sort(stored.begin(), stored.end());
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(hooks.status[0], c.status);
        EXPECT_EQ(dialogs.Texts(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    }
}

// Routes read whole past waypoints that share a name and a route sentence sent twice,
// wherever the output starts, and are stored at their full length.
TEST_F(MlrCommandsTest, RoutesReadWholePastRepeatsInsideACycle)
{
    std::vector<std::string> route1, expected1;
    for (int t = 1; t <= 3; ++t) {
        std::string body = "GPRTE,3," + std::to_string(t) + ",C,01";
        for (int p = 0; p < 5; ++p) {
            const std::string name = "P" + std::to_string(t) + std::to_string(p);
            body += "," + name;
            expected1.push_back(name);
        }
        route1.push_back(body);
    }
    const std::vector<std::string> waypoints = {"GPWPL,0100.000,N,00100.000,E,BRIDGE0", "GPWPL,0200.000,N,00100.000,E,A     0",
                                                "GPWPL,0300.000,N,00100.000,E,BRIDGE0"};
    const std::vector<std::string> routes = {route1[0], route1[1], route1[2], "GPRTE,1,1,C,02,A     ,BRIDGE"};
    struct Case {
        std::size_t startAt;
        std::vector<std::size_t> twice;
    } cases[] = {{0, {}}, {2, {}}, {3, {}}, {4, {}}, {6, {}}, {4, {4}}, {5, {4}}, {0, {2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startAt * 10 + (c.twice.empty() ? 0 : c.twice[0] + 1));
        data::ClearRoutes();
        dialogs.asked.clear();
        receiver = sim::MlrReceiver{};
        receiver.textWaypoints = waypoints;
        receiver.textRoutes = routes;
        receiver.startAt = c.startAt;
        receiver.sentTwice = c.twice;
        dialogs.messageAnswers.push_back(platform::ModalResult::Ok);
        gps::MlrGetRoutes(-1);
        std::vector<std::string> names;
        for (int p = 1; p <= data::RouteTable[1].RoutePointCount; ++p)
            names.push_back(data::RouteTable[1].Wprr[static_cast<std::size_t>(p)].Name);
        EXPECT_EQ(names, expected1);
        EXPECT_EQ(data::RouteTable[2].RoutePointCount, 2);
        EXPECT_EQ(hooks.status[0], "Routes Received");
        EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Clear ALL the Routes from the Map"});
    }
}

// Six waypoints W00..W05 at 10 to 15 degrees north, and routes 01 (all six) and 02 (W03,
// W01) in three sentences: the output of the noisy-line tests.
std::vector<std::string> NoisyLineWaypoints()
{
    std::vector<std::string> waypoints;
    for (int i = 0; i < 6; ++i)
        waypoints.push_back("GPWPL," + std::to_string(1000 + i * 100) + ".000,N,00100.000,E,W0" + std::to_string(i) +
                            "   0");
    return waypoints;
}
std::vector<std::string> NoisyLineRoutes()
{
    return {"GPRTE,2,1,C,01,W00   ,W01   ,W02   ,W03   ,W04   ", "GPRTE,2,2,C,01,W05   ",
            "GPRTE,1,1,C,02,W03   ,W01   "};
}

// Noise that a noisy line makes of the repeating output, in both downloads: two lines run
// together at every kind of junction (the line end of one and the "$" of the next lost,
// with or without junk between, the first whole or cut), a receiver without checksums
// that mixes other sentences in, a list of one record, a sentence sent twice in one pass
// only, and records edited between passes. Each ends with every record, stored once and
// as one whole pass read it, or with the loss counted and named; no sound download names
// a loss. On a line too noisy for any pass to come whole, what no other pass shows is
// named rather than read for ever.
TEST_F(MlrCommandsTest, NoisyLinesLoseNothingInSilence)
{
    const std::vector<std::string> waypoints = NoisyLineWaypoints(), routes = NoisyLineRoutes();
    const std::string home = "GPWPL,3339.888,S,15101.186,E,HOME  3";
    auto bad = [](const std::string& body) {
        std::string line = sim::NmeaLine(body);
        line[line.size() - 3] ^= 1;
        return line;
    };
    std::vector<std::string> w04Moved = waypoints;  // late in the pass: the first pass is settled before it comes
    w04Moved[4].replace(6, 4, "1450");
    auto without = [&](const std::string& name) {
        std::vector<std::string> left;
        for (const std::string& w : waypoints)
            if (w.find("," + name + " ") == std::string::npos) left.push_back(w);
        return left;
    };
    std::vector<std::string> route2Changed = routes;
    route2Changed[2] = "GPRTE,1,1,C,02,W04   ";
    // A dropout from inside a sentence into its checksum or up to its line end leaves a
    // line of a record's form: this receiver sends checksums, so one without is cut short.
    // `to`: the bytes of the sentence's end kept, from its line end back.
    auto dropout = [](const std::string& body, std::size_t from, std::size_t kept) {
        const std::string line = sim::NmeaLine(body);
        return line.substr(0, from) + line.substr(line.size() - 2 - kept);
    };
    const std::string all = "W00 W01 W02 W03 W04 W05", routed = "01: W00 W01 W02 W03 W04 W05 | 02: W03 W01";
    const std::string lostWaypoints = "Waypoints damaged in two passes of the GPS output, not received:";
    const std::string lostRoutes = "Route sentences damaged in two passes of the GPS output, not received:";
    // W02 sent twice in the first pass, the copy damaged; then in every pass a waypoint
    // damaged at a new place.
    std::vector<std::map<std::size_t, std::string>> noiseAtNewPlaces = {{{2, sim::NmeaLine(waypoints[2]) + bad(waypoints[2])}}};
    for (int pass = 1; pass < 40; ++pass) {
        const std::size_t at = static_cast<std::size_t>(pass * 5 % 6);
        noiseAtNewPlaces.push_back({{at, bad(waypoints[at])}});
    }
    struct Case {
        const char* what;
        char download = 'W';  // 'W' waypoints, 'R' routes
        std::vector<std::size_t> run = {};  // pass index 0-5 waypoints, 6-8 route sentences
        std::size_t cut = 0;
        std::string junk = "";
        int runPasses = 1;
        std::size_t startAt = 0;
        std::vector<std::map<std::size_t, std::string>> noise = {};
        bool withoutChecksums = false;
        std::map<std::size_t, std::string> other = {};
        std::vector<std::string> changedWaypoints = {}, changedRoutes = {};
        std::vector<std::string> only = {};  // the receiver holds only these waypoints
        std::string stored = "", status = "", message = "";
        double w04Lat = 14;  // as the pass stored read it
    } cases[] = {
        {.what = "waypoint into waypoint at the pass's first", .run = {0}, .stored = all},
        {.what = "waypoint into waypoint at the pass's second, junk between", .run = {1}, .junk = "\x13\x7f",
         .stored = all},
        {.what = "waypoint cut into waypoint", .run = {1}, .cut = 20, .stored = all},
        {.what = "waypoint into waypoint at the first as read", .run = {2}, .startAt = 2, .stored = all},
        {.what = "waypoint into route", .run = {5}, .stored = all},
        {.what = "waypoint cut into route", .run = {5}, .cut = 25, .stored = all},
        {.what = "route into the next pass's first waypoint", .run = {8}, .stored = all},
        {.what = "route cut into waypoint, junk between", .run = {8}, .cut = 12, .junk = "\x7f", .stored = all},
        {.what = "route into route", .run = {6}, .stored = all},
        {.what = "waypoint into waypoint in every pass: both whole, what stood between them named", .run = {1},
         .runPasses = -1, .stored = all, .status = " (1 damaged sentences skipped)",
         .message = lostWaypoints + "\r\n1 after W01"},
        {.what = "waypoint cut into waypoint in every pass", .run = {1}, .cut = 20, .runPasses = -1,
         .stored = "W00 W02 W03 W04 W05", .status = " (1 damaged sentences skipped)",
         .message = lostWaypoints + "\r\n1 after W00"},
        {.what = "routes: waypoint into route", .download = 'R', .run = {5}, .stored = routed},
        {.what = "routes: waypoint cut into route", .download = 'R', .run = {5}, .cut = 25, .stored = routed},
        {.what = "routes: route into route", .download = 'R', .run = {6}, .stored = routed},
        {.what = "routes: route into route, junk between", .download = 'R', .run = {6}, .junk = "\x13",
         .stored = routed},
        {.what = "routes: route cut into route", .download = 'R', .run = {6}, .cut = 30, .stored = routed},
        {.what = "routes: route into the next pass's first waypoint", .download = 'R', .run = {8}, .stored = routed},
        {.what = "routes: waypoint into waypoint at the pass's first", .download = 'R', .run = {0}, .stored = routed},
        {.what = "routes: route cut into route in every pass: route 01 named, not stored cut short", .download = 'R',
         .run = {6}, .cut = 30, .runPasses = -1, .stored = "01: | 02: W03 W01", .status = " (1 damaged sentences skipped)",
         .message = lostRoutes + "\r\n1 after W05\r\n1 of Route 01"},
        {.what = "a waypoint's name and checksum lost up to the line end", .noise = {{{3, dropout(waypoints[3], 32, 0)}}},
         .stored = all},
        {.what = "a waypoint's name and checksum lost up to the checksum's digits", .noise = {{{3, dropout(waypoints[3], 32, 2)}}},
         .stored = all},
        {.what = "a waypoint's name and checksum lost up to the checksum's last digit",
         .noise = {{{3, dropout(waypoints[3], 33, 1)}}}, .stored = all},
        {.what = "the first sentence read lost its checksum", .startAt = 2, .noise = {{{2, dropout(waypoints[2], 32, 0)}}},
         .stored = all},
        {.what = "routes: a route sentence cut after a name up to the line end", .download = 'R',
         .noise = {{{6, dropout(routes[0], 30, 0)}}}, .stored = routed},
        {.what = "routes: a route sentence cut inside a name up to the checksum's digits", .download = 'R',
         .noise = {{{8, dropout(routes[2], 20, 2)}}}, .stored = routed},
        {.what = "a route sentence run into the next pass's first waypoint up to its line end", .startAt = 3,
         .noise = {{{8, sim::NmeaLine(routes[2]).substr(0, 20)}}, {{0, "\r\n"}}}, .stored = all},
        {.what = "no checksums, other sentences mixed in", .withoutChecksums = true,
         .other = {{2, "GPRMC,083015,A,4530.000,N,12215.000,W,0.0,0.0,140704,,"}, {6, "GPGGA,083015,4530.000,N,12215.000,W,1,05,1.5,10.0,M,,,,"}},
         .stored = all},
        {.what = "whole sentences of kinds in the known list and outside it",
         .other = {{1, "GPTXT,01,01,02,ANTSTATUS=OK"}, {3, "GNGGA,083015,4530.000,N,12215.000,W,1,05,1.5,10.0,M,,,,"},
                   {5, "PGRME,15.0,M,45.0,M,25.0,M"}, {7, "GPDTM,W84,,0.0,N,0.0,E,0.0,W84"}, {8, "PSLIB,,,J"}},
         .stored = all},
        {.what = "routes: whole sentences of kinds in the known list and outside it", .download = 'R',
         .other = {{0, "PGRMZ,93,f,3"}, {6, "GPTXT,01,01,02,ANTSTATUS=OK"}, {7, "GPGGA,083015,4530.000,N,12215.000,W,1,05,1.5,10.0,M,,,,"}},
         .stored = routed},
        {.what = "routes: no checksums, other sentences mixed in", .download = 'R', .withoutChecksums = true,
         .other = {{0, "GPGSA,A,3,04,05,,,,,,,,,,,2.5,1.3,2.1"}, {7, "GPRMC,083015,A,4530.000,N,12215.000,W,0.0,0.0,140704,,"}},
         .stored = routed},
        // A receiver of one waypoint sends nothing but its copies: no loss is known, but
        // whether a longer list held them as a run could not be told.
        {.what = "one waypoint, a later copy damaged", .noise = {{}, {{0, bad(home)}}}, .only = {home},
         .stored = "HOME", .status = " (one record sent over and over: any others could not be told)"},
        {.what = "one waypoint damaged in the second pass and the third", .noise = {{}, {{0, bad(home)}}, {{0, bad(home)}}},
         .only = {home}, .stored = "HOME", .status = " (one record sent over and over: any others could not be told)"},
        {.what = "sent twice in the first pass only: a copy damaged there, a neighbour in the second",
         .noise = {{{2, sim::NmeaLine(waypoints[2]) + bad(waypoints[2])}}, {{3, bad(waypoints[3])}}}, .stored = all},
        {.what = "sent twice in the first pass only, then noise at a new place in every pass: the copy is named",
         .noise = noiseAtNewPlaces, .stored = all, .status = " (1 damaged sentences skipped)",
         .message = lostWaypoints + "\r\n1 after W02"},
        {.what = "sent twice in the first pass only, then noise at a new place in nine passes: the clean passes after them",
         .noise = std::vector<std::map<std::size_t, std::string>>(noiseAtNewPlaces.begin(), noiseAtNewPlaces.begin() + 10),
         .stored = all},
        {.what = "a waypoint edited between passes, a line damaged in the first: the whole second pass",
         .noise = {{{2, bad(waypoints[2])}}}, .changedWaypoints = w04Moved, .stored = all, .w04Lat = 14 + 50 / 60.0},
        {.what = "a waypoint edited between passes, a clean line", .changedWaypoints = w04Moved, .stored = all},
        // A record damaged in two passes beside one deleted between them: the third pass,
        // whole, is the output.
        {.what = "damaged in two passes, the record after it deleted", .noise = {{{2, bad(waypoints[2])}}, {{2, bad(waypoints[2])}}},
         .changedWaypoints = without("W03"), .stored = "W00 W01 W02 W04 W05"},
        {.what = "damaged in two passes, the record before it deleted", .noise = {{{2, bad(waypoints[2])}}, {{1, bad(waypoints[2])}}},
         .changedWaypoints = without("W01"), .stored = "W00 W02 W03 W04 W05"},
        {.what = "damaged in two passes, the record two after it deleted", .noise = {{{2, bad(waypoints[2])}}, {{2, bad(waypoints[2])}}},
         .changedWaypoints = without("W04"), .stored = "W00 W01 W02 W03 W05"},

        {.what = "routes: a route edited between passes, a line damaged in the first: the whole second pass",
         .download = 'R', .noise = {{{7, bad(routes[1])}}}, .changedRoutes = route2Changed,
         .stored = "01: W00 W01 W02 W03 W04 W05 | 02: W04"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data::ClearWaypoints(true);
        data::ClearRoutes();
        dialogs.asked.clear();
        receiver = sim::MlrReceiver{};
        receiver.textWaypoints = c.only.empty() ? waypoints : c.only;
        receiver.textRoutes = c.only.empty() ? routes : std::vector<std::string>{};
        receiver.runTogether = c.run;
        receiver.runCut = c.cut;
        receiver.runJunk = c.junk;
        receiver.runPasses = c.runPasses;
        receiver.startAt = c.startAt;
        receiver.noiseByPass = c.noise;
        receiver.withoutChecksums = c.withoutChecksums;
        receiver.otherBefore = c.other;
        if (!c.changedWaypoints.empty() || !c.changedRoutes.empty()) receiver.changeAtPass = 1;
        receiver.changedWaypoints = c.changedWaypoints;
        receiver.changedRoutes = c.changedRoutes;
        giveUpAt = clock.ticks + 30 * 60 * 1000;
        std::string stored;
        std::vector<std::string> messages;
        if (c.download == 'W') {
            gps::MlrGetWaypoints();
            for (const std::string& name : StoredNames()) stored += (stored.empty() ? "" : " ") + name;
            for (std::size_t k = 1; k < data::WaypointTable.size(); ++k) {  // each as one pass read it
                const data::WayPoints& w = data::WaypointTable[k];
                if (data::IsUsedSlot(w) && w.Name.starts_with("W0")) {
                    EXPECT_NEAR(w.Lat, w.Name == "W04" ? c.w04Lat : 10 + (w.Name[2] - '0'), 1e-9) << w.Name;
                    EXPECT_EQ(w.Description, "") << w.Name;
                }
            }
            EXPECT_EQ(hooks.status[0], "Waypoints Received" + c.status);
            messages = dialogs.Texts();
        } else {
            dialogs.messageAnswers.push_back(platform::ModalResult::Ok);
            gps::MlrGetRoutes(-1);
            for (int r : {1, 2}) {
                stored += r == 1 ? "01:" : " | 02:";
                const data::RouteRecord& route = data::RouteTable[static_cast<std::size_t>(r)];
                for (int p = 1; p <= route.RoutePointCount; ++p) stored += " " + route.Wprr[static_cast<std::size_t>(p)].Name;
            }
            EXPECT_EQ(hooks.status[0], "Routes Received" + c.status);
            messages = dialogs.Texts();
            messages.erase(messages.begin());  // the question before the routes are cleared
        }
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(messages, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    }
}

// A dropout that takes a line's end and the start of the next record's sentence, ending
// anywhere in it, leaves one damaged line with one head: of another kind, of a route
// sentence, or of a waypoint run into a route sentence. Whatever its head, it may hide a
// record, so the next pass is read and the download ends whole.
TEST_F(MlrCommandsTest, DropoutsIntoTheNextRecordLoseNothing)
{
    const std::vector<std::string> waypoints = NoisyLineWaypoints(), routes = NoisyLineRoutes();
    const std::string rmc = sim::NmeaLine("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");
    const std::string lastRoute = sim::NmeaLine(routes[2]);
    struct Sweep {
        const char* what;
        char download;
        std::size_t cutAt, into;  // the sentence (pass index) the dropout cuts, the one it runs into
        std::string cut;          // what is left of the first
    } sweeps[] = {
        {"$GPRMC cut into a waypoint", 'W', 3, 3, rmc.substr(0, 30)},
        {"$GPRTE cut before its * into the next pass's first waypoint", 'W', 8, 0,
         lastRoute.substr(0, lastRoute.find('*'))},
        {"routes: $GPWPL cut into a route sentence", 'R', 5, 6, sim::NmeaLine(waypoints[5]).substr(0, 25)},
    };
    for (const Sweep& sweep : sweeps) {
        const std::string into = sim::NmeaLine(sweep.into < 6 ? waypoints[sweep.into] : routes[sweep.into - 6]);
        for (std::size_t from = 1; from + 4 < into.size(); ++from) {
            SCOPED_TRACE(std::string(sweep.what) + ", the dropout ending at " + std::to_string(from));
            StartCase(waypoints, routes);
            // The cut sentence is another kind's, sent only before the record it runs into.
            const bool other = sweep.cutAt == sweep.into;
            if (other) receiver.noiseByPass = {{{sweep.into, sweep.cut + into.substr(from)}}};
            else if (sweep.into == 0) receiver.noiseByPass = {{{sweep.cutAt, sweep.cut}}, {{0, into.substr(from)}}};
            else receiver.noiseByPass = {{{sweep.cutAt, sweep.cut}, {sweep.into, into.substr(from)}}};
            giveUpAt = clock.ticks + 30 * 60 * 1000;
            if (sweep.download == 'W') {
                gps::MlrGetWaypoints();
                EXPECT_EQ(StoredNames(), (std::vector<std::string>{"W00", "W01", "W02", "W03", "W04", "W05"}));
                EXPECT_EQ(hooks.status[0], "Waypoints Received");
                EXPECT_TRUE(dialogs.Texts().empty());
            } else {
                dialogs.messageAnswers.push_back(platform::ModalResult::Ok);
                gps::MlrGetRoutes(-1);
                EXPECT_EQ(data::RouteTable[1].RoutePointCount, 6);
                EXPECT_EQ(data::RouteTable[2].RoutePointCount, 2);
                EXPECT_EQ(hooks.status[0], "Routes Received");
                EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Clear ALL the Routes from the Map"});
            }
        }
    }
}

// A point name may end in a sentence's head: a route sentence that holds it stays one
// sentence, with a checksum or without, and no download names a loss.
TEST_F(MlrCommandsTest, PointsNamedLikeSentenceHeads)
{
    const std::vector<std::string> waypoints = {"GPWPL,1000.000,N,00100.000,E,XGPWPL0", "GPWPL,1100.000,N,00100.000,E,1GPRMC0",
                                                "GPWPL,1200.000,N,00100.000,E,AGPRTE0"};
    const std::vector<std::string> routes = {"GPRTE,1,1,C,01,XGPWPL,1GPRMC,AGPRTE", "GPRTE,1,1,C,02,1GPRMC,XGPWPL"};
    for (const bool withoutChecksums : {false, true}) {
        SCOPED_TRACE(withoutChecksums ? "without checksums" : "with checksums");
        StartCase(waypoints, routes);
        receiver.withoutChecksums = withoutChecksums;
        gps::MlrGetWaypoints();
        EXPECT_EQ(StoredNames(), (std::vector<std::string>{"1GPRMC", "AGPRTE", "XGPWPL"}));
        EXPECT_EQ(hooks.status[0], "Waypoints Received");
        EXPECT_TRUE(dialogs.Texts().empty());
        dialogs.messageAnswers.push_back(platform::ModalResult::Ok);
        gps::MlrGetRoutes(-1);
        std::vector<std::string> names;
        for (int r : {1, 2})
            for (int p = 1; p <= data::RouteTable[static_cast<std::size_t>(r)].RoutePointCount; ++p)
                names.push_back(data::RouteTable[static_cast<std::size_t>(r)].Wprr[static_cast<std::size_t>(p)].Name);
        EXPECT_EQ(names, (std::vector<std::string>{"XGPWPL", "1GPRMC", "AGPRTE", "1GPRMC", "XGPWPL"}));
        EXPECT_EQ(hooks.status[0], "Routes Received");
        EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Clear ALL the Routes from the Map"});
    }
}

// Noise that comes the same in more than one pass is not the receiver's own line where it
// may stand in a record's place: a dropout from a line of another kind into W03's end, a
// known kind cut short with W03 lost after it, a line of an unknown form where another
// pass held W03, a route sentence cut inside its route number. In two passes the pass
// after them is read; in every pass the record is named.
TEST_F(MlrCommandsTest, RepeatedNoiseIsDamageNotTheReceiversOwnLine)
{
    const std::vector<std::string> waypoints = NoisyLineWaypoints(), routes = NoisyLineRoutes();
    const std::string all = "W00 W01 W02 W03 W04 W05", routed = "01: W00 W01 W02 W03 W04 W05 | 02: W03 W01";
    const std::string intoEnd = "$PGRME,15.0,M,45.0,M00.000,E,W03   0\r\n", cutRmc = "$GPRMC,123519,A,48076\r\n",
                      unknownForm = "$PGRME,15.0,M,45.0,MW03   0\r\n",
                      routeCut = "$GPRTE,2,1,C,00   ,W01   ,W02   ,W03   ,W04   \r\n";
    std::string w05Bad = sim::NmeaLine(waypoints[5]);
    w05Bad[w05Bad.size() - 3] ^= 1;
    const std::string lostW03 = "Waypoints damaged in two passes of the GPS output, not received:\r\n1 after W02";
    struct Case {
        const char* what;
        char download = 'W';
        bool withoutChecksums = false;
        std::vector<std::map<std::size_t, std::string>> noise = {};  // by pass
        std::map<std::size_t, std::string> everyPass = {};
        std::string stored, status = "", message = "";
    } cases[] = {
        {.what = "another kind run into a waypoint's end, in two passes", .withoutChecksums = true,
         .noise = {{{3, intoEnd}}, {{3, intoEnd}}}, .stored = all},
        {.what = "another kind run into a waypoint's end, in every pass", .withoutChecksums = true,
         .everyPass = {{3, intoEnd}}, .stored = "W00 W01 W02 W04 W05", .status = " (1 damaged sentences skipped)",
         .message = lostW03},
        {.what = "a known kind cut short, the waypoint after it lost, in two passes", .noise = {{{3, cutRmc}}, {{3, cutRmc}}},
         .stored = all},
        {.what = "a known kind cut short, the waypoint after it lost, in every pass", .everyPass = {{3, cutRmc}},
         .stored = "W00 W01 W02 W04 W05", .status = " (1 damaged sentences skipped)", .message = lostW03},
        {.what = "a line of an unknown form in two passes, where the pass before held the waypoint",
         .noise = {{{5, w05Bad}}, {{3, unknownForm}}, {{3, unknownForm}}}, .stored = all},
        {.what = "routes: a route sentence cut inside its route number, in two passes", .download = 'R',
         .withoutChecksums = true, .noise = {{{6, routeCut}}, {{6, routeCut}}}, .stored = routed},
        {.what = "routes: a route sentence cut inside its route number, in every pass", .download = 'R',
         .withoutChecksums = true, .everyPass = {{6, routeCut}}, .stored = "02: W03 W01",
         .status = " (1 damaged sentences skipped)",
         .message = "Route sentences damaged in two passes of the GPS output, not received:\r\n1 after W05\r\n1 of Route 01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartCase(waypoints, routes);
        receiver.withoutChecksums = c.withoutChecksums;
        receiver.noiseByPass = c.noise;
        receiver.damagedText = c.everyPass;
        giveUpAt = clock.ticks + 30 * 60 * 1000;
        std::string stored;
        std::vector<std::string> messages;
        if (c.download == 'W') {
            gps::MlrGetWaypoints();
            for (const std::string& name : StoredNames()) stored += (stored.empty() ? "" : " ") + name;
            EXPECT_EQ(hooks.status[0], "Waypoints Received" + c.status);
            messages = dialogs.Texts();
        } else {
            dialogs.messageAnswers.push_back(platform::ModalResult::Ok);
            gps::MlrGetRoutes(-1);
            for (std::size_t r = 0; r < data::RouteTable.size(); ++r) {
                const data::RouteRecord& route = data::RouteTable[r];
                if (route.RoutePointCount <= 0) continue;
                stored += (stored.empty() ? "" : " | ") + std::string(r < 10 ? "0" : "") + std::to_string(r) + ":";
                for (int p = 1; p <= route.RoutePointCount; ++p) stored += " " + route.Wprr[static_cast<std::size_t>(p)].Name;
            }
            EXPECT_EQ(hooks.status[0], "Routes Received" + c.status);
            messages = dialogs.Texts();
            messages.erase(messages.begin());  // the question before the routes are cleared
        }
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(messages, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    }
}

// A dropout from a line of the receiver's own into a record's remains, byte for byte the
// same in more than one pass, ending at every place of the record's line, with and without
// checksums: the own line "$PGRME" before DLINEE (O') runs into DLINEE's remains in the
// first two passes of the waypoint output, and into route 01's first sentence in every
// pass of the route output. A pass that held the remains where another pass was damaged
// is not the output until a later pass bears that place out; a route whose count names a
// sentence that never came is named, not stored cut short. None ends in silence without a
// record. (Where the remains end in a checksum that holds for "$PGRME" by chance, the
// receiver's own "$PGRME" lines are damage from then on, and DLINEE's place is named.)
// Prints how many cut places recover every record.
TEST_F(MlrCommandsTest, ADropoutRepeatedAtOnePlaceLosesNothingInSilence)
{
    const std::string own = "$PGRME,15.0,M,45.0,M,25.0,M\r\n", ownCut = own.substr(0, 20);
    const std::vector<std::string> waypoints = {
        "GPWPL,3339.888,S,15101.186,E,HOME  3FRONT GATE", "GPWPL,3351.000,S,15112.000,E,SYDNEY0",
        "GPWPL,2254.000,S,04312.000,W,RIO   0", "GPWPL,0000.000,N,17959.999,E,DLINEE5EAST OF 180",
        "GPWPL,0000.000,N,01000.000,E,EQUATR0"};
    const std::vector<std::string> routes = {"GPRTE,2,1,C,01,HOME  ,SYDNEY,RIO   ,DLINEE,EQUATR", "GPRTE,2,2,C,01,HOME  ",
                                             "GPRTE,1,1,C,02,RIO   ,HOME  "};
    const std::string lostRoutes = "Route sentences damaged in two passes of the GPS output, not received:";
    for (const bool checksums : {true, false}) {
        auto line = [&](const std::string& body) { return checksums ? sim::NmeaLine(body) : "$" + body + "\r\n"; };
        // The waypoints: O HOME SYDNEY RIO O' DLINEE EQUATR, O' run into DLINEE in two passes.
        const std::string dline = line(waypoints[3]);
        int recovered = 0, places = 0, silent = 0;
        for (std::size_t cut = 1; cut + 2 <= dline.size(); ++cut, ++places) {
            SCOPED_TRACE(std::string(checksums ? "with" : "without") + " checksums, waypoints, cut at " + std::to_string(cut));
            StartCase(waypoints, {});
            int pass = 0;
            textCycle = [&] {
                std::string out = own;
                for (std::size_t i = 0; i < waypoints.size(); ++i) {
                    if (i == 3) out += pass < 2 ? ownCut + dline.substr(cut) : own + dline;
                    else out += line(waypoints[i]);
                }
                ++pass;
                return out;
            };
            giveUpAt = clock.ticks + 30 * 60 * 1000;
            gps::MlrGetWaypoints();
            const std::vector<std::string> messages = dialogs.Texts();
            const bool whole = StoredNames() == std::vector<std::string>{"DLINEE", "EQUATR", "HOME", "RIO", "SYDNEY"} &&
                               hooks.status[0] == "Waypoints Received" && messages.empty();
            const bool named = hooks.status[0].starts_with("Waypoints Received (") && messages.size() == 1 &&
                               messages[0].starts_with("Waypoints damaged in two passes of the GPS output, not received:");
            recovered += whole ? 1 : 0;
            silent += !whole && !named ? 1 : 0;
            EXPECT_TRUE(whole || named) << hooks.status[0];
        }
        std::printf("waypoints %s checksums: %d of %d cut places recover, %d lose a waypoint in silence\n",
                    checksums ? "with" : "without", recovered, places, silent);
        // The routes: O' run into route 01's first sentence in every pass, the dropout ending
        // in its head, its counts, its route number or its first name.
        const std::string rline = line(routes[0]);
        recovered = places = silent = 0;
        for (std::size_t cut = 1; cut <= rline.find(",SYDNEY"); ++cut, ++places) {
            SCOPED_TRACE(std::string(checksums ? "with" : "without") + " checksums, routes, cut at " + std::to_string(cut));
            StartCase(waypoints, {});
            textCycle = [&] {
                std::string out = own;
                for (const std::string& w : waypoints) out += line(w);
                return out + ownCut + rline.substr(cut) + line(routes[1]) + line(routes[2]);
            };
            giveUpAt = clock.ticks + 30 * 60 * 1000;
            dialogs.messageAnswers.push_back(platform::ModalResult::Ok);
            gps::MlrGetRoutes(-1);
            // Its sentence whole in the line, its checksum holding, route 01 is stored whole.
            const int points = data::RouteTable[1].RoutePointCount;
            EXPECT_TRUE(points == 0 || points == 6) << points;
            EXPECT_EQ(data::RouteTable[2].RoutePointCount, 2);
            const std::vector<std::string> messages = dialogs.Texts();
            const bool named = hooks.status[0].starts_with("Routes Received (") && messages.size() == 2 &&
                               messages[1].starts_with(lostRoutes) && messages[1].find("\r\n1 of Route 01") != std::string::npos;
            EXPECT_TRUE(points == 6 || named) << hooks.status[0] << " | " << (messages.size() > 1 ? messages[1] : "");
            recovered += points == 6 || named ? 1 : 0;
            silent += points != 6 && hooks.status[0] == "Routes Received" ? 1 : 0;
        }
        std::printf("routes %s checksums: %d of %d cut places store route 01 whole or name it lost, %d store it cut "
                    "short in silence\n",
                    checksums ? "with" : "without", recovered, places, silent);
    }
}

// Noise repeated byte for byte at one place in some of the first five passes, the others
// clean: a "$GPRMC" or the receiver's own "$PGRME" run into W03's remains, the dropout
// ending at every place of W03's line. The known kind out of its form is damage in every
// pass it stands; the own line's remains, once seen, are the receiver's own line by their
// form, but a pass holding them is whole only where another pass bears them out at their
// place, and never where a clean pass held W03 there, even behind the damage of the own
// line first seen. Each ends with every waypoint, or, where four of five passes are
// damaged, with W03's place named. (A dropout whose remains end in a checksum that holds by
// chance leaves no mark at all, and is left out.) Prints how many cut places recover.
TEST_F(MlrCommandsTest, NoiseRepeatedAtOnePlaceInSomePassesIsReadFromTheOthers)
{
    const std::vector<std::string> waypoints = NoisyLineWaypoints();
    const std::string own = "$PGRME,15.0,M,45.0,M,25.0,M\r\n";
    const std::string rmc = "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W";
    struct Row {
        const char* what;
        bool ownLine;       // the receiver's own line before W03, else a $GPRMC
        const char* passes; // "X" where the noise strikes, of the first five
        bool namedToo = false;
    } rows[] = {
        {"a known kind in passes 0, 2 and 4", false, "X.X.X"},
        {"a known kind in passes 0, 1 and 3", false, "XX.X."},
        {"a known kind in passes 1, 2 and 3", false, ".XXX."},
        {"a known kind in two passes", false, "X..X."},
        {"a known kind in four passes", false, "XXXX.", true},
        {"an own line in passes 0, 2 and 4", true, "X.X.X"},
        {"an own line in passes 0, 1 and 3", true, "XX.X."},
        {"an own line in passes 0, 2 and 3", true, "X.XX."},
        {"an own line in passes 1, 2 and 4", true, ".XX.X"},
        {"an own line in passes 0 and 1", true, "XX..."},
    };
    const std::string lost = "Waypoints damaged in two passes of the GPS output, not received:\r\n1 after W02";
    for (const Row& row : rows)
        for (const bool checksums : {true, false}) {
            auto line = [&](const std::string& body) { return checksums ? sim::NmeaLine(body) : "$" + body + "\r\n"; };
            const std::string before = row.ownLine ? own : line(rmc), w03 = line(waypoints[3]);
            int places = 0, recovered = 0, named = 0;
            for (std::size_t cut = 1; cut + 2 <= w03.size(); ++cut) {
                const std::string remains = before.substr(0, 20) + w03.substr(cut);
                const std::size_t star = remains.find('*');
                if (star != std::string::npos && star + 5 == remains.size() &&
                    remains.substr(star + 1, 2) == sim::NmeaLine(remains.substr(1, star - 1)).substr(star + 1, 2))
                    continue;
                SCOPED_TRACE(std::string(row.what) + (checksums ? ", with" : ", without") + " checksums, cut at " +
                             std::to_string(cut));
                StartCase(waypoints, {});
                int pass = 0;
                textCycle = [&] {
                    std::string out;
                    for (std::size_t i = 0; i < waypoints.size(); ++i)
                        out += i != 3 ? line(waypoints[i]) : pass < 5 && row.passes[pass] == 'X' ? remains : before + w03;
                    ++pass;
                    return out;
                };
                giveUpAt = clock.ticks + 30 * 60 * 1000;
                gps::MlrGetWaypoints();
                const std::vector<std::string> messages = dialogs.Texts();
                ++places;
                recovered += StoredNames().size() == waypoints.size() && messages.empty() ? 1 : 0;
                named += messages.size() == 1 && messages[0].starts_with(lost.substr(0, 20)) ? 1 : 0;
                // Remains that keep nothing of W03 but its line end and one character tell
                // no reader whether W03 was deleted: it is named.
                const bool traceless = w03.size() - cut <= 3;
                if ((row.namedToo || traceless) && !messages.empty()) {
                    std::vector<std::string> stored = StoredNames();
                    std::erase(stored, "W03");
                    EXPECT_EQ(stored, (std::vector<std::string>{"W00", "W01", "W02", "W04", "W05"}));
                    EXPECT_EQ(hooks.status[0], "Waypoints Received (1 damaged sentences skipped)");
                    EXPECT_EQ(messages, std::vector<std::string>{lost});
                    continue;
                }
                EXPECT_EQ(StoredNames(), (std::vector<std::string>{"W00", "W01", "W02", "W03", "W04", "W05"}));
                EXPECT_EQ(hooks.status[0], "Waypoints Received");
                EXPECT_TRUE(messages.empty());
            }
            std::printf("%s %s checksums: %d of %d cut places recover, %d named, %d lose W03 in silence\n", row.what,
                        checksums ? "with" : "without", recovered, places, named, places - recovered - named);
        }
}

// The remains of a line of the receiver's own run into W03 (a dropout from "$PGRME" into
// W03's line, byte for byte the same) in some passes, the others clean, on a receiver
// without checksums, reading begun at W04 just after them: the own line and W03 stand at
// the end of every pass. Where a pass held W03 whole, W03 is stored or its place named;
// never lost in silence. Where the pass that held it came before the remains borne out,
// it is stored. Each dropout ends at every place of W03's line. (The remains in the first
// three passes bear each other out before any pass holds W03: that limit is named.)
TEST_F(MlrCommandsTest, OwnLineRemainsInSomePassesNeverLoseARecordInSilence)
{
    const std::vector<std::string> waypoints = NoisyLineWaypoints();
    const std::string own = "$PGRME,15.0,M,45.0,M,25.0,M\r\n";
    struct Row {
        const char* passes;   // "X" where the remains stand, of the passes after the one the line opened in
        bool onward = false;  // and in every pass after them
        bool stored = true;   // W03 is stored at every cut place, else stored or named
    } rows[] = {{".XXX."}, {".XXXX", true, false}, {"X.XX."}, {"XX.X."}, {"XX.XX", false, false}, {"X.X.X"}, {".X.XX"},
                {"..XXX"}};
    for (const Row& row : rows) {
        const std::string w03 = "$" + waypoints[3] + "\r\n";
        int places = 0, recovered = 0, named = 0;
        for (std::size_t cut = 1; cut + 2 <= w03.size(); ++cut) {
            const std::string remains = own.substr(0, 20) + w03.substr(cut);
            SCOPED_TRACE(std::string(row.passes) + (row.onward ? " onward" : "") + ", cut at " + std::to_string(cut));
            StartCase(waypoints, {});
            int pass = 0;
            textCycle = [&] {
                const std::size_t p = static_cast<std::size_t>(pass++);
                const bool struck = p >= 1 && (p <= 5 ? row.passes[p - 1] == 'X' : row.onward);
                std::string out;
                for (std::size_t i = p == 0 ? 4 : 0; i < waypoints.size(); ++i)
                    out += i != 3 ? "$" + waypoints[i] + "\r\n" : struck ? remains : own + w03;
                return out;
            };
            giveUpAt = clock.ticks + 30 * 60 * 1000;
            gps::MlrGetWaypoints();
            const std::vector<std::string> messages = dialogs.Texts();
            ++places;
            const bool whole =
                StoredNames().size() == waypoints.size() && messages.empty() && hooks.status[0] == "Waypoints Received";
            const bool namedW03 =
                messages.size() == 1 &&
                messages[0] == "Waypoints damaged in two passes of the GPS output, not received:\r\n1 after W02" &&
                hooks.status[0] == "Waypoints Received (1 damaged sentences skipped)";
            recovered += whole ? 1 : 0;
            named += namedW03 ? 1 : 0;
            // Remains that keep nothing of W03 but its line end and one character tell no
            // reader whether W03 was deleted: it is named.
            const bool traceless = w03.size() - cut <= 3;
            EXPECT_TRUE(whole || (namedW03 && (!row.stored || traceless)))
                << hooks.status[0] << " | " << (messages.empty() ? "" : messages[0]);
        }
        std::printf("remains in passes %s%s: %d of %d cut places recover, %d named\n", row.passes,
                    row.onward ? " and on" : "", recovered, places, named);
    }
}

// A clean line whose receiver sends a line of its own only in some cycles, or with a text
// that changes from cycle to cycle (a datum taking three values in turn), reads clean from
// wherever the line opens, at a cost of two passes more at most.
TEST_F(MlrCommandsTest, OwnLinesInSomeCyclesOrOfChangingTextReadClean)
{
    const std::vector<std::string> waypoints = NoisyLineWaypoints();
    struct Row {
        const char* what;
        std::vector<std::string> texts;  // by cycle, in turn; empty: none that cycle
    } rows[] = {
        {"every second cycle", {"$PSLIB,,,J", ""}},
        {"every second cycle, from the first", {"", "$PSLIB,,,J"}},
        {"every third cycle", {"", "", "$PGRME,15.0,M,45.0,M,25.0,M"}},
        {"a datum in three values", {"$PGRMM,WGS 84", "$PGRMM,NAD27 CONUS", "$PGRMM,EUROPEAN 1950"}},
    };
    for (const Row& row : rows)
        for (std::size_t before = 0; before < waypoints.size(); ++before)
            for (std::size_t start = 0; start < waypoints.size(); ++start) {
                SCOPED_TRACE(std::string(row.what) + ", before W0" + std::to_string(before) + ", read from W0" +
                             std::to_string(start));
                StartCase(waypoints, {});
                int pass = 0;
                textCycle = [&] {
                    const std::size_t p = static_cast<std::size_t>(pass++);
                    const std::string& text = row.texts[p % row.texts.size()];
                    std::string out;
                    for (std::size_t i = p == 0 ? start : 0; i < waypoints.size(); ++i)
                        out += (i == before && !text.empty() ? text + "\r\n" : "") + "$" + waypoints[i] + "\r\n";
                    return out;
                };
                giveUpAt = clock.ticks + 30 * 60 * 1000;
                gps::MlrGetWaypoints();
                EXPECT_EQ(StoredNames().size(), waypoints.size());
                EXPECT_EQ(hooks.status[0], "Waypoints Received");
                EXPECT_TRUE(dialogs.Texts().empty()) << (dialogs.Texts().empty() ? "" : dialogs.Texts()[0]);
                EXPECT_LE(pass, 6);
            }
}

// The same receivers after a damaged first pass: the line opens inside W00 and the line
// of its own at the end of the cycle comes cut short and run into the route sentence after
// it. Every pass until the mending limit then brings in a line seen for the first time
// (one text of the datum, or the line of some cycles), with and without checksums; the
// receiver's later lines bear them out, and the download reads clean.
TEST_F(MlrCommandsTest, NewOwnLinesPassAfterPassAfterADamagedFirstPassReadClean)
{
    const std::vector<std::string> w = NoisyLineWaypoints();
    const std::string route = "GPRTE,1,1,C,80,W01   ";
    const std::vector<std::string> datum = {"$PGRMM,WGS 84", "$PGRMM,NAD27 CONUS", "$PGRMM,EUROPEAN 1950"};
    for (const bool checksums : {false, true})
        for (const bool sometimes : {false, true}) {
            SCOPED_TRACE(std::string(checksums ? "with" : "without") + " checksums" +
                         (sometimes ? ", a line before W01 every third cycle" : ""));
            StartCase({w[0], w[1]}, {});
            int pass = 0;
            textCycle = [&] {
                const std::size_t p = static_cast<std::size_t>(pass++);
                auto line = [&](const std::string& body) { return checksums ? sim::NmeaLine(body) : "$" + body + "\r\n"; };
                if (p == 0) {
                    const std::string first = line(w[0]);
                    return first.substr(first.size() - 6) + line(w[1]) + datum[1].substr(0, 7) + line(route).substr(1);
                }
                return line(w[0]) + (sometimes && p % 3 == 2 ? "$PSLIB,,,J\r\n" : "") + line(w[1]) +
                       datum[(p + 1) % 3] + "\r\n" + line(route);
            };
            giveUpAt = clock.ticks + 30 * 60 * 1000;
            gps::MlrGetWaypoints();
            EXPECT_EQ(StoredNames(), (std::vector<std::string>{"W00", "W01"}));
            EXPECT_EQ(hooks.status[0], "Waypoints Received");
            EXPECT_TRUE(dialogs.Texts().empty()) << (dialogs.Texts().empty() ? "" : dialogs.Texts()[0]);
        }
}

// A line of its own that the receiver sends before every third of twelve records (its
// position error every few lines) costs at most one pass more than the same output without
// it, from wherever the line opens, with and without checksums: the same line at places
// with other records around it is no record's remains. (At two or three places of a
// shorter list it may cost more: the noise property's bounds give what was measured.)
TEST_F(MlrCommandsTest, AnOwnLineAtManyPlacesCostsOnePassMore)
{
    std::vector<std::string> waypoints;
    for (int i = 0; i < 12; ++i)
        waypoints.push_back("GPWPL," + std::to_string(1000 + i * 100) + ".000,N,00100.000,E,P" +
                            std::to_string(10 + i) + "   0");
    for (const bool checksums : {true, false})
        for (std::size_t start = 0; start < waypoints.size(); ++start) {
            std::ptrdiff_t read[2] = {};  // the waypoint sentences the download read
            for (const bool own : {false, true}) {
                SCOPED_TRACE(std::string(checksums ? "with" : "without") + " checksums, read from " +
                             std::to_string(start) + (own ? ", own lines" : ""));
                StartCase(waypoints, {});
                receiver.withoutChecksums = !checksums;
                receiver.startAt = start;
                if (own)
                    for (std::size_t i = 1; i < waypoints.size(); i += 3)
                        receiver.ownLinesBefore[i] = "$PGRME,15.0,M,45.0,M,25.0,M";
                std::string sent;
                textCycle = [&] {
                    const std::string pass = receiver.TextCycle(output);
                    sent += pass;
                    return pass;
                };
                giveUpAt = clock.ticks + 30 * 60 * 1000;
                gps::MlrGetWaypoints();
                const std::string consumed = sent.substr(0, sent.size() - wire->toHost.size());
                for (std::size_t at = consumed.find("GPWPL"); at != std::string::npos;
                     at = consumed.find("GPWPL", at + 1))
                    ++read[own ? 1 : 0];
                EXPECT_EQ(StoredNames().size(), waypoints.size());
                EXPECT_EQ(hooks.status[0], "Waypoints Received");
                EXPECT_TRUE(dialogs.Texts().empty());
            }
            EXPECT_LE(read[1], read[0] + static_cast<std::ptrdiff_t>(waypoints.size()));
        }
}

// A clean line whose first line is a whole line of the receiver's own reads one pass, as
// one opened at a record does: 500 waypoints without checksums and the receiver's
// "$PGRME" after every seventh of them, the first after the first record. Opened at that
// line, inside it, or inside the record before it, the download reads no more lines than
// one opened at the record after it, and the lines between the two openings.
TEST_F(MlrCommandsTest, AWholeOwnLineReadFirstIsNoDamage)
{
    std::vector<std::string> waypoints;
    for (int i = 0; i < 500; ++i) {
        char body[64];
        std::snprintf(body, sizeof body, "GPWPL,%02d%02d.000,N,00100.000,E,P%05d0", 10 + i / 60, i % 60, i);
        waypoints.push_back(body);
    }
    core::TheSettings().WaypointCapacity = 500;
    const std::string own = "$PGRME,15.0,M,45.0,M,25.0,M";
    struct Opening {
        const char* what;
        std::size_t startAt, startCut;
        std::size_t linesBefore;  // the whole lines read before the baseline's first one
    } openings[] = {
        {"at the record after the own line (the baseline)", 1, own.size() + 2, 0},
        {"just before the own line", 1, 0, 1},
        {"inside the own line", 1, 5, 1},
        {"inside the record before the own line", 0, 10, 2},
    };
    std::size_t baseline = 0;
    for (const Opening& o : openings) {
        SCOPED_TRACE(o.what);
        StartCase(waypoints, {});
        receiver.withoutChecksums = true;
        for (std::size_t i = 1; i < waypoints.size(); i += 7) receiver.ownLinesBefore[i] = own;
        receiver.startAt = o.startAt;
        receiver.startCut = o.startCut;
        std::string sent;
        textCycle = [&] {
            const std::string pass = receiver.TextCycle(output);
            sent += pass;
            return pass;
        };
        giveUpAt = clock.ticks + 30 * 60 * 1000;
        gps::MlrGetWaypoints();
        const std::string consumed = sent.substr(0, sent.size() - wire->toHost.size());
        const auto lines = static_cast<std::size_t>(std::count(consumed.begin(), consumed.end(), '\n'));
        EXPECT_EQ(StoredNames().size(), waypoints.size());
        EXPECT_EQ(hooks.status[0], "Waypoints Received");
        EXPECT_TRUE(dialogs.Texts().empty()) << (dialogs.Texts().empty() ? "" : dialogs.Texts()[0]);
        if (baseline == 0) baseline = lines;
        EXPECT_LE(lines, baseline + o.linesBefore);
    }
}

// A receiver that sends a record twice in a row (two waypoints of one sentence, or every
// sentence twice), with a line of its own between the copies, on a clean line: read from
// every sentence, with and without checksums, it stores what the same receiver without
// the own line stores, names nothing, and costs at most two passes more. Between two
// copies the own line has the same sentence on both sides, and the rest of the cycle
// stands between those two sentences too.
TEST_F(MlrCommandsTest, ARecordSentTwiceWithAnOwnLineBetweenReadsClean)
{
    const std::vector<std::string> w = NoisyLineWaypoints();
    struct Row {
        const char* what;
        std::vector<std::string> list;
        std::vector<std::size_t> ownBefore;  // the own line goes before these sentences of a pass
        std::vector<std::string> routes = {};
    } rows[] = {
        {"two waypoints of one sentence", {w[0], w[0]}, {1}},
        {"two of one sentence, then another", {w[0], w[0], w[1]}, {1}},
        {"two of one sentence between others", {w[0], w[1], w[1], w[2]}, {2}},
        {"six waypoints, one of them twice", {w[0], w[1], w[2], w[2], w[3], w[4], w[5]}, {3}},
        {"every sentence twice, two waypoints", {w[0], w[0], w[1], w[1]}, {1, 3}},
        {"every sentence twice, six waypoints",
         {w[0], w[0], w[1], w[1], w[2], w[2], w[3], w[3], w[4], w[4], w[5], w[5]},
         {1, 3, 5, 7, 9, 11}},
    };
    for (const Row& row : rows)
        for (const bool checksums : {true, false})
            for (std::size_t start = 0; start < row.list.size(); ++start) {
                int passes[2] = {};
                std::vector<std::string> stored[2];
                for (const bool own : {false, true}) {
                    SCOPED_TRACE(std::string(row.what) + (checksums ? ", with" : ", without") +
                                 " checksums, read from " + std::to_string(start) + (own ? ", own line between" : ""));
                    StartCase(row.list, {});
                    receiver.withoutChecksums = !checksums;
                    receiver.startAt = start;
                    if (own)
                        for (std::size_t at : row.ownBefore)
                            receiver.ownLinesBefore[at] = "$PGRME,15.0,M,45.0,M,25.0,M";
                    textCycle = [&] {
                        ++passes[own];
                        return receiver.TextCycle(output);
                    };
                    giveUpAt = clock.ticks + 30 * 60 * 1000;
                    gps::MlrGetWaypoints();
                    stored[own] = StoredNames();
                    // Copies of one record alone: whether a longer list held them as a run
                    // could not be told.
                    const bool oneRecord = std::set<std::string>(row.list.begin(), row.list.end()).size() == 1;
                    EXPECT_EQ(hooks.status[0],
                              "Waypoints Received" +
                                  std::string(oneRecord ? " (one record sent over and over: any others could not be told)" : ""));
                    EXPECT_TRUE(dialogs.Texts().empty()) << dialogs.Texts()[0];
                }
                EXPECT_EQ(stored[1], stored[0]);
                EXPECT_EQ(stored[0].size(), std::set<std::string>(row.list.begin(), row.list.end()).size());
                EXPECT_LE(passes[1], passes[0] + 2);
            }
}

// The line opens at a record R of two or of six waypoints, so that the first pass holds R
// whole; from then on the receiver's own "$PGRME" before R runs into R's remains (byte for
// byte the same dropout, ending at every place of R's line) in the passes marked "X", and
// R comes whole after it in those marked "." ("c": the own line cut short, R whole; "r":
// the own line whole, R cut short), with and without checksums. R is never lost in
// silence: the download stores every waypoint, names R's place, or, where damage stands
// at R's place in every pass and no pass from R comes round, says the line stayed too
// noisy and stores nothing. Where the remains read as a line of the receiver's own, R's
// first whole reading is kept. (Remains that end in a checksum holding by chance leave no
// mark at all, and are left out.) Prints how many cut places store every waypoint.
TEST_F(MlrCommandsTest, TheRecordReadFirstIsNeverLostToOwnLineRemains)
{
    const std::string own = "$PGRME,15.0,M,45.0,M,25.0,M\r\n";
    const std::vector<std::string> six = NoisyLineWaypoints();
    struct Row {
        const char* sightings;  // of the own line, from the pass after the first
        char onward;            // after them
    } rows[] = {{"X", 'X'}, {"XXX", '.'}, {"XXXX", '.'}, {"XX.X", 'X'}, {"XXcX", 'X'}, {"XXrX", '.'}, {"X.X", 'X'}};
    for (const std::size_t n : {std::size_t{2}, std::size_t{6}})
        for (const std::size_t r : {std::size_t{0}, n / 2, n - 1})
            for (const bool checksums : {true, false})
                for (const Row& row : rows) {
                    if (r == n / 2 && r == n - 1) continue;
                    const std::vector<std::string> waypoints(six.begin(), six.begin() + static_cast<std::ptrdiff_t>(n));
                    auto line = [&](const std::string& body) {
                        return checksums ? sim::NmeaLine(body) : "$" + body + "\r\n";
                    };
                    const std::string whole = line(waypoints[r]);
                    int places = 0, stored = 0, named = 0;
                    for (std::size_t cut = 1; cut + 2 <= whole.size(); ++cut) {
                        SCOPED_TRACE(std::to_string(n) + " waypoints, the line opened at W0" + std::to_string(r) +
                                     (checksums ? ", with" : ", without") + " checksums, sightings " + row.sightings +
                                     " then " + row.onward + ", cut at " + std::to_string(cut));
                        const std::string remains = own.substr(0, 20) + whole.substr(cut);
                        const std::size_t star = remains.find('*');
                        if (star != std::string::npos && star + 5 == remains.size() &&
                            remains.substr(star + 1, 2) ==
                                sim::NmeaLine(remains.substr(1, star - 1)).substr(star + 1, 2))
                            continue;
                        StartCase(waypoints, {});
                        int pass = 0;
                        textCycle = [&] {
                            const std::size_t p = static_cast<std::size_t>(pass++);
                            const std::size_t sightings = std::string_view(row.sightings).size();
                            const char k = p == 0 ? '-' : p <= sightings ? row.sightings[p - 1] : row.onward;
                            std::string out;
                            for (std::size_t i = p == 0 ? r : 0; i < waypoints.size(); ++i) {
                                if (i != r || k == '-')
                                    out += line(waypoints[i]);
                                else if (k == 'X')
                                    out += remains;
                                else if (k == 'c')
                                    out += own.substr(0, 15) + "\r\n" + whole;
                                else if (k == 'r')
                                    out += own + whole.substr(0, 15) + "\r\n";
                                else
                                    out += own + whole;
                            }
                            return out;
                        };
                        giveUpAt = clock.ticks + 30 * 60 * 1000;
                        gps::MlrGetWaypoints();
                        const std::vector<std::string> messages = dialogs.Texts();
                        const bool all =
                            StoredNames().size() == n && hooks.status[0] == "Waypoints Received" && messages.empty();
                        const bool namedR =
                            hooks.status[0] == "Waypoints Received (1 damaged sentences skipped)" &&
                            messages.size() == 1 &&
                            messages[0].starts_with("Waypoints damaged in two passes of the GPS output, not received:");
                        const bool tooNoisy =
                            StoredNames().empty() && messages.size() == 1 &&
                            messages[0].ends_with("The line stayed too noisy to read a whole cycle of the GPS output");
                        ++places;
                        stored += all ? 1 : 0;
                        named += namedR ? 1 : 0;
                        EXPECT_TRUE(all || namedR || tooNoisy) << hooks.status[0] << " | " << StoredNames().size()
                                                               << " stored" << (messages.empty() ? "" : messages[0]);
                    }
                    std::printf(
                        "%zu waypoints from W0%zu %s checksums, %s then %c: %d of %d cut places store every "
                        "waypoint, %d name R\n",
                        n, r, checksums ? "with" : "without", row.sightings, row.onward, stored, places, named);
                }
}

// The line opens at W01 of two waypoints, read whole; in the next two passes W00 comes
// damaged, then sent twice, and a dropout from the receiver's "$PGRME" before W01 takes all
// of W01 (byte for byte the same in both), leaving the own line cut short. W00, W00, the
// remains, W00 reads like a list of W00 alone whose receiver sends a line every second
// cycle: but the remains, borne out nowhere, may hide W01, so W01 is not taken for gone.
// The download stores both waypoints or names W01's place, never W00 alone in silence.
TEST_F(MlrCommandsTest, ARecordReadFirstIsNotTakenForGoneByUnconfirmedOwnLines)
{
    const std::vector<std::string> w = NoisyLineWaypoints();
    const std::string own = "$PGRME,15.0,M,45.0,M,25.0,M\r\n", remains = "$PGRME,15.0,M,45.0,M,25.0,\r\n";
    StartCase({w[0], w[1]}, {});
    int pass = 0;
    textCycle = [&] {
        const int p = pass++;
        std::string w00 = sim::NmeaLine(w[0]);
        if (p == 0) return sim::NmeaLine(w[1]);
        if (p == 1) return w00.insert(10, "*,!") + remains;
        if (p == 2) return w00 + w00 + remains;
        return w00 + own + sim::NmeaLine(w[1]);
    };
    giveUpAt = clock.ticks + 30 * 60 * 1000;
    gps::MlrGetWaypoints();
    const std::vector<std::string> messages = dialogs.Texts();
    const bool both = StoredNames() == std::vector<std::string>{"W00", "W01"} && messages.empty();
    const bool named = StoredNames() == std::vector<std::string>{"W00"} && messages.size() == 1 &&
                       messages[0].starts_with("Waypoints damaged in two passes of the GPS output, not received:");
    EXPECT_TRUE(both || named) << hooks.status[0] << " | " << StoredNames().size() << " stored"
                               << (messages.empty() ? "" : " | " + messages[0]);
}

// A pass read from the middle of the list spans a boundary of its cycles, so the first pass
// and the next may differ by a change at each of two boundaries. With no pass whole, the
// first is mended from the next only where the two may be one list: reading begins at W02,
// W05 changes (moved, or deleted), then W01 moves, damaged in the first pass; no damage of
// the next pass stands where W05 did. Mending W01 from the next pass would store a list the
// receiver never held.
TEST_F(MlrCommandsTest, ANamedLossStoresRecordsOfOneList)
{
    std::vector<std::string> before;
    for (int i = 0; i < 8; ++i)
        before.push_back("GPWPL," + std::to_string(1000 + i * 100) + ".000,N,00100.000,E,W0" + std::to_string(i) + "   0");
    std::vector<std::string> w05Moved = before, w05Deleted = before;
    w05Moved[5].replace(6, 4, "1550");
    w05Deleted.erase(w05Deleted.begin() + 5);
    for (const std::vector<std::string>& w05Changed : {w05Moved, w05Deleted}) {
        SCOPED_TRACE(w05Changed.size() == before.size() ? "W05 moved" : "W05 deleted");
        StartCase({}, {});
        std::vector<std::string> w01Moved = w05Changed;
        w01Moved[1].replace(6, 4, "1150");
        int pass = 0;
        textCycle = [&] {
            const std::vector<std::string>& list = pass == 0 ? before : pass == 1 ? w05Changed : w01Moved;
            std::string out;
            for (std::size_t i = pass == 0 ? 2 : 0; i < list.size(); ++i) {
                std::string line = sim::NmeaLine(list[i]);
                const bool w01 = list[i].find("W01") != std::string::npos, w07 = list[i].find("W07") != std::string::npos;
                if ((pass == 1 && w01) || (pass >= 1 && w07)) line[line.size() - 3] ^= 1;  // its checksum fails
                out += line;
            }
            ++pass;
            return out;
        };
        giveUpAt = clock.ticks + 30 * 60 * 1000;
        gps::MlrGetWaypoints();
        EXPECT_EQ(StoredNames(), (std::vector<std::string>{"W00", "W02", "W03", "W04", "W05", "W06", "W07"}));
        for (std::size_t k = 1; k < data::WaypointTable.size(); ++k)
            if (data::WaypointTable[k].Name == "W05") {
                EXPECT_NEAR(data::WaypointTable[k].Lat, 15, 1e-9);  // as the first pass read it
            }
        EXPECT_EQ(hooks.status[0], "Waypoints Received (1 damaged sentences skipped)");
        EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{
                                       "Waypoints damaged in two passes of the GPS output, not received:\r\n1 after W00"});
    }
}

// A list may hold a run of records twice, with others between the copies: read from any
// record outside the run, the download comes round only where the whole list does. (From
// inside a copy no reader can tell where the cycle ends before it has read two.)
TEST_F(MlrCommandsTest, AListHoldingARunTwiceIsReadWholeFromOutsideIt)
{
    std::vector<std::string> waypoints;
    for (int i = 0; i < 18; ++i)
        waypoints.push_back("GPWPL," + std::to_string(1000 + i * 100) + ".000,N,00100.000,E,P" + std::to_string(10 + i) +
                            "   0");
    waypoints.insert(waypoints.begin() + 12, waypoints.begin() + 5, waypoints.begin() + 7);  // P15 P16 again after P21
    std::vector<std::string> expected;
    for (int i = 0; i < 18; ++i) expected.push_back("P" + std::to_string(10 + i));
    for (std::size_t start = 0; start < waypoints.size(); ++start) {
        if (start == 5 || start == 6 || start == 12 || start == 13) continue;
        for (const std::size_t cut : {std::size_t{0}, std::size_t{9}}) {  // the line opened at the record or inside the one before
            if (cut > 0 && start == 0) continue;
            SCOPED_TRACE("read from " + std::to_string(start) + ", cut " + std::to_string(cut));
            StartCase(waypoints, {});
            receiver.startAt = cut > 0 ? start - 1 : start;
            receiver.startCut = cut;
            giveUpAt = clock.ticks + 30 * 60 * 1000;
            gps::MlrGetWaypoints();
            EXPECT_EQ(StoredNames(), expected);
            EXPECT_EQ(hooks.status[0], "Waypoints Received");
            EXPECT_TRUE(dialogs.Texts().empty());
        }
    }
}

// A receiver without checksums sends one waypoint, HOME; for one cycle SHOP is added before
// it, after a line of the receiver's own, and taken back; from then on that line and one
// never sent before stand before HOME, every cycle the same. SHOP was the receiver's list
// changing: HOME is stored as where SHOP is deleted from the list (there SHOP is read first:
// the new line at its place may be a dropout's remains of it in both, so it may be named as
// maybe lost), and the line is never named too noisy. So it is with the line damaged once
// (HOME cut short, SHOP's head damaged, HOME's line end lost); noise that strikes HOME in
// every pass still fails loudly and stores nothing.
TEST_F(MlrCommandsTest, ARecordAddedForACycleAndTakenBackReadsAsADeletedOne)
{
    const std::string home = "$GPWPL,3339.888,S,15101.186,E,HOME  3FRONT GATE\r\n",
                      shop = "$GPWPL,3340.001,S,15102.500,E,SHOP  4\r\n", datum = "$PGRMM,WGS 84\r\n",
                      error = "$PGRME,15.0,M,45.0,M,25.0,M\r\n";
    const std::string cut = home.substr(0, 20) + "\r\n", runOn = home.substr(0, home.size() - 2);
    const std::string badHead = "$GPWPX" + shop.substr(6);
    struct Row {
        const char* what;
        bool deleted;  // SHOP stands in the first cycle, not in the second
        int damagedPass = -1;  // the pass damaged (-1 none, 99 each from the third)
        const std::string* damaged = nullptr;  // what HOME or SHOP is sent as there
    } rows[] = {
        {"added and taken back", false},
        {"deleted", true},
        {"HOME cut short in the third pass", false, 2, &cut},
        {"SHOP's head damaged", false, 1, &badHead},
        {"HOME's line end lost in the fourth pass", false, 3, &runOn},
        {"HOME cut short in every pass from the third", false, 99, &cut},
    };
    std::map<bool, std::string> outcome;  // of the clean line, by whether SHOP was deleted
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        StartCase({}, {});
        int pass = 0;
        textCycle = [&] {
            const int p = pass++;
            const bool damaged = p == row.damagedPass || (row.damagedPass == 99 && p >= 2);
            const std::string& homeSent = damaged && row.damaged != &badHead ? *row.damaged : home;
            if (row.deleted) return p == 0 ? datum + shop + home : datum + error + homeSent;
            if (p == 0) return home;
            if (p == 1) return datum + (damaged ? *row.damaged : shop) + home;
            return datum + error + homeSent;
        };
        giveUpAt = clock.ticks + 30 * 60 * 1000;
        gps::MlrGetWaypoints();
        const std::vector<std::string> messages = dialogs.Texts();
        if (row.damagedPass == 99) {
            EXPECT_TRUE(StoredNames().empty());
            EXPECT_EQ(hooks.status[0], "Get Waypoint Error");
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_TRUE(messages[0].ends_with("The line stayed too noisy to read a whole cycle of the GPS output")) << messages[0];
            continue;
        }
        EXPECT_EQ(StoredNames(), std::vector<std::string>{"HOME"});
        EXPECT_TRUE(hooks.status[0].starts_with("Waypoints Received")) << hooks.status[0];
        EXPECT_TRUE(messages.empty() ||
                    messages == std::vector<std::string>{
                                    "Waypoints damaged in two passes of the GPS output, not received:\r\n1 after HOME"})
            << messages[0];
        if (row.damagedPass < 0) outcome[row.deleted] = hooks.status[0] + (messages.empty() ? "" : " | " + messages[0]);
    }
    EXPECT_EQ(outcome[false], outcome[true]);
}

// The list holds W01 before W02 twice, a line of the receiver's own between them at the
// second place; NEW stands between them at the first for one cycle, or from the start and
// is then deleted. The receiver's line stood where it stands while NEW was read at the
// other place: NEW was deleted, not hidden there, and the download stores the list of a
// pass and names no loss, from wherever the line opens, with and without checksums.
TEST_F(MlrCommandsTest, ARecordGoneWhereTheRecordsAroundItStandTwiceIsDeletedNotLost)
{
    const std::vector<std::string> list = {"GPWPL,3037.249,N,06728.161,W,W01   1", "GPWPL,0233.825,S,09528.916,E,W02   2",
                                           "GPWPL,7652.468,N,10848.858,W,W00   0", "GPWPL,3037.249,N,06728.161,W,W01   1",
                                           "GPWPL,0233.825,S,09528.916,E,W02   2", "GPWPL,5147.340,N,14016.034,W,W03   3"};
    const std::string added = "GPWPL,0101.000,N,00101.000,E,NEW   0", own = "$PGRMT,GPS 12 VER 4.57,P,P,R,R,P,,24,R\r\n";
    for (const bool checksums : {true, false})
        for (const int addedIn : {0, 1, 2})
            for (std::size_t start = 0; start < list.size(); ++start) {
                SCOPED_TRACE(std::string(checksums ? "with" : "without") + " checksums, NEW in pass " +
                             std::to_string(addedIn) + ", read from " + std::to_string(start));
                StartCase({}, {});
                int pass = 0;
                textCycle = [&] {
                    const int p = pass++;
                    auto line = [&](const std::string& body) { return checksums ? sim::NmeaLine(body) : "$" + body + "\r\n"; };
                    std::string out;
                    for (std::size_t i = p == 0 ? start : 0; i < list.size(); ++i)
                        out += (i == 1 && p == addedIn ? line(added) : "") + (i == 4 ? own : "") + line(list[i]);
                    return out;
                };
                giveUpAt = clock.ticks + 30 * 60 * 1000;
                gps::MlrGetWaypoints();
                const std::vector<std::string> messages = dialogs.Texts();
                // The list of a pass: without NEW, or with it where the reading settled in its pass.
                const std::vector<std::string> without = {"W00", "W01", "W02", "W03"}, with = {"NEW", "W00", "W01", "W02", "W03"};
                EXPECT_TRUE(StoredNames() == without || StoredNames() == with) << StoredNames().size() << " stored";
                EXPECT_EQ(hooks.status[0], "Waypoints Received");
                EXPECT_TRUE(messages.empty()) << messages[0];
            }
}

// A list of twelve records that holds two, W00 four times and W01 eight, from a receiver
// that mixes in sentences by its clock (a counter before every third record, a datum line
// before every fifth, a position with the time before every seventh); NEW is added after
// W01 for one cycle, as late as the fourth, and taken back. The reading waits for cycles as
// long as the list with its copies, not as the records it holds once: the download stores
// the list of a pass and names no loss or noisy line, from wherever outside a run of
// copies the line opens, with and without checksums. Noise that cuts every fifth record
// short, at another place each pass, still ends the download loudly: too noisy with
// nothing stored, or naming what it lost.
TEST_F(MlrCommandsTest, AListOfManyCopiesWithSentencesMixedInReadsCleanAfterARecordComesAndGoes)
{
    const std::string w00 = "GPWPL,1840.947,S,11441.007,W,W00   2C0", w01 = "GPWPL,6604.642,S,06954.203,W,W01   0";
    const std::vector<std::string> list = {w01, w00, w00, w00, w00, w01, w01, w01, w01, w01, w01, w01};
    const std::string added = "GPWPL,0101.000,N,00101.000,E,NEW   0";
    const std::vector<std::string> without = {"W00", "W01"}, with = {"NEW", "W00", "W01"};
    for (const bool checksums : {false, true})
        for (const int addedIn : {1, 2, 3, -1})
            for (const std::size_t start : {0u, 4u}) {
                const bool noisy = addedIn < 0;
                SCOPED_TRACE(std::string(checksums ? "with" : "without") + " checksums, " +
                             (noisy ? std::string("every fifth record cut short") : "NEW in pass " + std::to_string(addedIn)) +
                             ", read from " + std::to_string(start));
                StartCase({}, {});
                int pass = 0, sent = 0;
                textCycle = [&] {
                    const int p = pass++;
                    auto line = [&](const std::string& body) {
                        std::string mixed;
                        if (sent % 3 == 0) mixed += "$PGRMZ," + std::to_string(240 + sent / 3) + ",f,3\r\n";
                        if (sent % 5 == 0) mixed += "$GPDTM,W84,,0.0,N,0.0,E,0.0,W84\r\n";
                        if (sent % 7 == 0)
                            mixed += "$GNGGA,12" + std::to_string(1000 + sent / 7).substr(1) +
                                     ",4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,\r\n";
                        ++sent;
                        const std::string whole = checksums ? sim::NmeaLine(body) : "$" + body + "\r\n";
                        return mixed + (noisy && sent % 5 == 0 ? whole.substr(0, 20) + "\r\n" : whole);
                    };
                    std::string out;
                    for (std::size_t i = p == 0 ? start : 0; i < list.size(); ++i)
                        out += line(list[i]) + (i == 0 && p == addedIn ? line(added) : "");
                    return out;
                };
                giveUpAt = clock.ticks + 30 * 60 * 1000;
                gps::MlrGetWaypoints();
                const std::vector<std::string> messages = dialogs.Texts();
                if (noisy) {
                    const bool tooNoisy = StoredNames().empty() && hooks.status[0] == "Get Waypoint Error" &&
                                          messages.size() == 1 &&
                                          messages[0].ends_with("The line stayed too noisy to read a whole cycle of the GPS output");
                    const bool namedLoss = hooks.status[0].starts_with("Waypoints Received (") && messages.size() == 1 &&
                                           messages[0].starts_with("Waypoints damaged in two passes of the GPS output");
                    EXPECT_TRUE(tooNoisy || namedLoss) << hooks.status[0] << ", " << StoredNames().size() << " stored";
                    EXPECT_TRUE(std::ranges::includes(without, StoredNames())) << StoredNames().size() << " stored";
                    continue;
                }
                EXPECT_TRUE(StoredNames() == without || StoredNames() == with) << StoredNames().size() << " stored";
                EXPECT_EQ(hooks.status[0], "Waypoints Received");
                EXPECT_TRUE(messages.empty()) << messages[0];
            }
}

// What a receiver sends on a clean line in forms the downloads read name no loss and cost
// at most one pass more than a list of the known kinds: route sentences as the route
// download reads them (a route named by text or by nothing, an empty name ending its
// points, six names in one sentence), older forms of the known kinds, lines of its own
// without checksums that come the same every pass, in forms no reader knows too, blanks
// after each checksum, and a kind sent without a checksum by a receiver that checksums
// its records (no pass more at all). Lines of its own in forms no reader knows are borne
// out at their place by a third pass: one at the end of the cycle costs the first
// sentence of a fourth.
TEST_F(MlrCommandsTest, CleanLinesInEveryFormTheReceiverSendsNameNoLoss)
{
    const std::vector<std::string> waypoints = NoisyLineWaypoints(), routes = NoisyLineRoutes();
    const std::string all = "W00 W01 W02 W03 W04 W05";
    const std::map<std::size_t, std::string> own = {
        {0, "$PGRME,15.0,M,45.0,M,25.0,M"}, {2, "$PGRMM,WGS 84"}, {3, "$PGRMT,GPS 12 VER 4.57,P,P,R,R,P,,23,R"}, {7, "$PSLIB,,,J"}};
    const std::map<std::size_t, std::string> older = {{1, "$GPGLL,4916.45,N,12311.12,W"}, {4, "$GPGSV,1,1,00"}};
    std::map<std::size_t, std::string> positions;  // a receiver that leaves the checksum off its positions
    for (std::size_t i = 0; i < 9; ++i) positions[i] = "$GPGLL,4916.45,N,12311.12,W,22544" + std::to_string(i) + ",A";
    struct Case {
        const char* what;
        char download = 'W';
        std::vector<std::string> routes = {};  // else the usual ones
        std::map<std::size_t, std::string> own = {};
        std::map<std::size_t, std::string> other = {};
        bool withoutChecksums = false;
        std::string afterChecksum = "";
        std::string stored = "";
        int passes = 2;  // what the line handed over at most
    } cases[] = {
        {.what = "routes: a route named by text, one named by nothing, an empty name, six names", .download = 'R',
         .routes = {"GPRTE,1,1,C,AB,W00   ,W01   ", "GPRTE,1,1,C,,W02   ", "GPRTE,1,1,C,05,W00   ,,W01   ",
                    "GPRTE,1,1,C,06,W00   ,W01   ,W02   ,W03   ,W04   ,W05   "},
         .stored = "01: W02 | 02: W00 W01 | 05: W00 | 06: W00 W01 W02 W03 W04 W05"},
        {.what = "lines of its own without checksums", .own = own, .stored = all, .passes = 4},
        {.what = "routes: lines of its own without checksums", .download = 'R', .own = own,
         .stored = "01: W00 W01 W02 W03 W04 W05 | 02: W03 W01", .passes = 3},
        {.what = "lines of its own from a receiver without checksums", .own = own, .withoutChecksums = true,
         .stored = all, .passes = 4},
        {.what = "older forms of known kinds from a receiver without checksums", .own = older, .withoutChecksums = true,
         .stored = all},
        {.what = "older forms of known kinds with checksums",
         .other = {{1, "GPGLL,4916.45,N,12311.12,W"}, {4, "GPGSV,1,1,00"}, {5, "GPGSV,1,1,00,1"}}, .stored = all},
        {.what = "older forms of known kinds without checksums from a receiver that sends them", .own = older,
         .stored = all, .passes = 3},
        {.what = "a blank after each checksum", .other = {{2, "PGRMZ,246,f,3"}, {4, "GPGSA,A,3,04,05,,,,,,,,,,,2.5,1.3,2.1"}},
         .afterChecksum = " ", .stored = all},
        {.what = "records with checksums, a position without one before each", .own = positions, .stored = all},
        {.what = "routes: records with checksums, a position without one before each", .download = 'R', .own = positions,
         .stored = "01: W00 W01 W02 W03 W04 W05 | 02: W03 W01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartCase(waypoints, c.routes.empty() ? routes : c.routes);
        receiver.ownLinesBefore = c.own;
        receiver.otherBefore = c.other;
        receiver.withoutChecksums = c.withoutChecksums;
        receiver.afterChecksum = c.afterChecksum;
        int passes = 0;
        textCycle = [&] {
            ++passes;
            return receiver.TextCycle(output);
        };
        giveUpAt = clock.ticks + 30 * 60 * 1000;
        std::string stored;
        if (c.download == 'W') {
            gps::MlrGetWaypoints();
            for (const std::string& name : StoredNames()) stored += (stored.empty() ? "" : " ") + name;
            EXPECT_EQ(hooks.status[0], "Waypoints Received");
            EXPECT_TRUE(dialogs.Texts().empty());
        } else {
            dialogs.messageAnswers.push_back(platform::ModalResult::Ok);
            gps::MlrGetRoutes(-1);
            for (std::size_t r = 0; r < data::RouteTable.size(); ++r) {
                const data::RouteRecord& route = data::RouteTable[r];
                if (route.RoutePointCount <= 0) continue;
                stored += (stored.empty() ? "" : " | ") + std::string(r < 10 ? "0" : "") + std::to_string(r) + ":";
                for (int p = 1; p <= route.RoutePointCount; ++p) stored += " " + route.Wprr[static_cast<std::size_t>(p)].Name;
            }
            EXPECT_EQ(hooks.status[0], "Routes Received");
            EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Clear ALL the Routes from the Map"});
        }
        EXPECT_EQ(stored, c.stored);
        EXPECT_LE(passes, c.passes);
    }
}

// A track point's identifier: altitude, time and date, each "------" when absent; a time
// or date cut short by the end of the identifier, or unreadable, is the time or day of now.
TEST(MlrTrackFields, AltitudeTimeAndDateAsFarAsTheyReach)
{
    const std::string whole = "TR00010A-000123-083015-140704";
    const double now = 45000.75;  // 15 Mar 2023, 18:00
    double day = 0, time = 0;
    data::EncodeDayNumber(2004, 7, 14, 0, 0, 0, day);
    data::EncodeDayNumber(1899, 12, 30, 8, 30, 15, time);
    const struct {
        std::string field;
        double altitude, date;  // -1: left as it was
    } cases[] = {
        {whole, 123 * 3.2808, day + time},
        {whole.substr(0, 26), 123 * 3.2808, 45000 + time},  // the date cut to 3 characters
        {whole.substr(0, 24), 123 * 3.2808, 45000 + time},  // to 1
        {whole.substr(0, 23), 123 * 3.2808, -1},            // no date field at all
        {"TR00010A-000123-0830AB-140704", 123 * 3.2808, day + 0.75},
        {"TR00010A------------------------", -1, -1},
        {"TR0001", -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        double altitude = -1, date = -1;
        gps::DecodeMlrTrackFields(c.field, now, altitude, date);
        EXPECT_NEAR(altitude, c.altitude, 1e-9);
        EXPECT_NEAR(date, c.date, 1e-9);
    }
}

TEST_F(MlrCommandsTest, TrackOutputAsksForTheOtherSetting)
{
    receiver.textTrack = {"GPWPL,0300.000,N,00100.000,E,TR0001"};
    output = "track";
    gps::MlrGetWaypoints();
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"Please configure the GPS Data Output to WPTS+ROUTES"}));
    EXPECT_FALSE(data::IsUsedSlot(data::WaypointTable[1]));
}

TEST_F(MlrCommandsTest, TextTrackRecordsAndTheirFields)
{
    receiver.textTrack = {"GPWPL,0100.000,N,00100.000,E,TR00020C-000100-083015-140704",
                          "GPWPL,0100.000,N,00200.000,E,TR00010A--------------------",
                          "GPWPL,0000.000,N,00000.000,E,TR00030A--------------------"};
    output = "track";
    gps::MlrGetTrack();
    ASSERT_EQ(data::TrackTable[1].PointCount, 2);
    const data::TTrackPointRec* first = data::TrackTable[1].Head;
    EXPECT_NEAR(first->Lon, 2, 1e-12);  // sorted by record name
    EXPECT_EQ(first->Altitude, core::NoAltitude);
    const data::TTrackPointRec* second = first->Next;
    EXPECT_EQ(second->NewSegment, 1);
    EXPECT_NEAR(second->Altitude, 328.08, 1e-3);
    EXPECT_NEAR(second->Date, 38182 + (8 * 3600 + 30 * 60 + 15) / 86400.0, 1e-7);  // 14 July 2004 08:30:15
    EXPECT_EQ(hooks.status[0], "Track Received");
}

TEST_F(MlrCommandsTest, TextRoutesAreStoredOnceTheOutputRepeats)
{
    receiver.textWaypoints = {"GPWPL,0100.000,N,00100.000,E,A     0"};
    receiver.textRoutes = {"GPRTE,1,1,C,02,A     ,B     ", "GPRTE,1,1,C,250,C     "};
    dialogs.messageAnswers.push_back(platform::ModalResult::Ok);
    gps::MlrGetRoutes(-1);
    ASSERT_EQ(data::RouteTable[2].RoutePointCount, 2);
    EXPECT_EQ(data::RouteTable[2].Wprr[2].Name, "B");
    EXPECT_EQ(hooks.status[0], "Routes Received (1 skipped)");
}

// A route of more than nine sentences keeps its points in sentence order (10 after 9).
TEST_F(MlrCommandsTest, RouteSentencesAreOrderedByNumber)
{
    for (const int sentences : {10, 11, 100}) {
        SCOPED_TRACE(sentences);
        data::ClearRoutes();
        receiver = sim::MlrReceiver{};
        receiver.textWaypoints = {"GPWPL,0100.000,N,00100.000,E,A     0"};
        std::vector<std::string> expected;
        for (int t = 1; t <= sentences; ++t) {
            const std::string name = "P" + std::to_string(t);
            receiver.textRoutes.push_back("GPRTE," + std::to_string(sentences) + "," + std::to_string(t) + ",C,05," +
                                          name);
            expected.push_back(name);
        }
        dialogs.messageAnswers.push_back(platform::ModalResult::Ok);
        gps::MlrGetRoutes(-1);
        const data::RouteRecord& route = data::RouteTable[5];
        std::vector<std::string> names;
        for (int p = 1; p <= route.RoutePointCount; ++p) names.push_back(route.Wprr[static_cast<std::size_t>(p)].Name);
        EXPECT_EQ(names, expected);
        EXPECT_EQ(hooks.status[0], "Routes Received");
    }
}

// Fast dumps through the simulated receiver on the in-process line.
TEST_F(MlrCommandsTest, FastWaypointFramesCutShortAreRefusedAndTheKeptOnesCounted)
{
    struct Case {
        int frame;
        std::size_t at, bytes;
        int kept;
    } cases[] = {
        {1, 10, 10, 2},  // the next frame's header would be read as a record's altitude
        {1, 10, 2, 2},   // the next frame's first bytes taken: it does not start where it should
        {2, 30, 3, 4},   // the last record frame takes bytes of the FIN frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame * 100 + static_cast<int>(c.bytes));
        data::ClearWaypoints(true);
        dialogs.asked.clear();
        receiver.waypointRecords.clear();
        for (int i = 0; i < 6; ++i)
            receiver.waypointRecords.push_back(sim::MlrWaypointRecord("W" + std::to_string(i), 100, 45.5, -122.25, 100));
        receiver.recordsPerFrame = 2;
        receiver.cutFrame = c.frame;
        receiver.cutAt = c.at;
        receiver.cutBytes = c.bytes;
        output = "fast";
        gps::MlrGetWaypointsFast();
        for (int k = 1; k <= 6; ++k) {
            const data::WayPoints& w = data::WaypointTable[static_cast<std::size_t>(k)];
            EXPECT_EQ(data::IsUsedSlot(w), k <= c.kept) << k;
            if (k <= c.kept) {
                EXPECT_NEAR(w.Altitude, 32.808399, 1e-4) << k;
            }
        }
        EXPECT_EQ(hooks.status[0], c.kept > 0 ? "Get Waypoint Error - " + std::to_string(c.kept) + " Waypoints taken"
                                              : std::string("Get Waypoint Error"));
        EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"The Data returned from the GPS is damaged"}));
        EXPECT_FALSE(wire->open);
    }
}

// A frame is whole at its own length (6 + n records + 4): each read ends there and the
// next read's 10 s start then. At Stop and at a time-out every whole frame is kept and
// the status says how many; a frame half in is not.
TEST_F(MlrCommandsTest, FastDumpsKeepEveryWholeFrame)
{
    using Silence = sim::MlrReceiver::Silence;
    std::vector<Silence> trickle;  // the first frame of 2 waypoints (54 bytes) over about 5 s, then 5.5 s of silence
    for (std::size_t b = 1; b < 54; ++b) trickle.push_back({1, b, 95});
    trickle.push_back({2, 0, 5500});
    struct Case {
        const char* what;
        char kind;
        int records, perFrame;
        std::vector<Silence> silences;
        int stallAfterFrames;  // -1: the dump ends with its FIN frame
        int stopAfterMs;       // -1: Stop is not pressed
        int kept;
        std::string status, message;
    } cases[] = {
        {"stalled waypoint dump, stopped", 'W', 10, 10, {}, 1, 3000, 10, "Get Waypoint Error - 10 Waypoints taken",
         "GPS Transfer Aborted at User Request"},
        {"stalled track dump, stopped", 'T', 30, 10, {}, 3, 3000, 30, "Get Track Point Error - 30 Track Points taken",
         "GPS Transfer Aborted at User Request"},
        {"stalled track dump, timed out", 'T', 30, 10, {}, 3, -1, 30, "Get Track Point Error - 30 Track Points taken",
         "Failure to Get TrackPoint from the GPS"},
        {"stopped with a frame half in", 'W', 10, 5, {{2, 40, 20000}}, -1, 3000, 5, "Get Waypoint Error - 5 Waypoints taken",
         "GPS Transfer Aborted at User Request"},
        {"a trickled frame, then 5.5 s of silence", 'W', 4, 2, trickle, -1, -1, 4, "Waypoints Received", ""},
        {"pauses of up to 8 s between and inside frames", 'T', 8, 2,
         {{1, 0, 8000}, {2, 0, 8000}, {3, 20, 8000}, {3, 21, 40}, {3, 33, 1200}, {4, 5, 300}, {5, 0, 7900}}, -1, -1, 8,
         "Track Received", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data::ClearWaypoints(true);
        data::ClearAllTracks(false);
        dialogs.asked.clear();
        receiver = sim::MlrReceiver{};
        std::vector<std::string>& records = c.kind == 'W' ? receiver.waypointRecords : receiver.trackRecords;
        for (int i = 0; i < c.records; ++i)
            records.push_back(c.kind == 'W' ? sim::MlrWaypointRecord("W" + std::to_string(i), 100, 45.5, i, 100)
                                            : sim::MlrTrackRecord(86400, 45.5, i, 100, false));
        receiver.recordsPerFrame = static_cast<std::size_t>(c.perFrame);
        receiver.silences = c.silences;
        receiver.stopAfterFrames = c.stallAfterFrames;
        stopAfterMs = c.stopAfterMs;
        output = "fast";
        std::vector<double> longitudes;
        if (c.kind == 'W') {
            gps::MlrGetWaypointsFast();
            for (std::size_t k = 1; k < data::WaypointTable.size(); ++k)
                if (data::IsUsedSlot(data::WaypointTable[k])) longitudes.push_back(data::WaypointTable[k].Lon);
        } else {
            gps::MlrGetTrackFast();
            for (const data::TTrackPointRec* p = data::TrackTable[1].Head; p; p = p->Next) longitudes.push_back(p->Lon);
        }
        EXPECT_EQ(longitudes.size(), static_cast<std::size_t>(c.kept));
        for (std::size_t i = 0; i < longitudes.size(); ++i) EXPECT_NEAR(longitudes[i], static_cast<double>(i), 1e-6);
        EXPECT_EQ(hooks.status[0], c.status);
        EXPECT_EQ(dialogs.Texts(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
        EXPECT_FALSE(wire->open);
    }
}

// Where a frame ends comes from its length, never from record bytes: a waypoint at
// 2227.3 m (altitude 00 57 01, the unused byte 0) or a track point at 2150.5 m (00 54 01,
// flag 0) whose longitude ends in 0x8B carries the bytes of a frame header.
TEST_F(MlrCommandsTest, RecordBytesThatReadLikeAFrameHeaderAreData)
{
    const double lon = 0x0C00008B * (360.0 / 4294967296.0);
    for (const char kind : {'W', 'T'}) {
        SCOPED_TRACE(kind);
        data::ClearWaypoints(true);
        data::ClearAllTracks(false);
        dialogs.asked.clear();
        receiver = sim::MlrReceiver{};
        const std::uint32_t decimetres = kind == 'W' ? 22273 : 21505;
        for (int i = 0; i < 12; ++i) {
            const double x = i == 5 ? lon : i;
            const std::uint32_t dm = i == 5 ? decimetres : 100;
            if (kind == 'W')
                receiver.waypointRecords.push_back(sim::MlrWaypointRecord("W" + std::to_string(i), 100, 45.5, x, dm));
            else
                receiver.trackRecords.push_back(sim::MlrTrackRecord(86400, 45.5, x, dm, false));
        }
        receiver.recordsPerFrame = 6;
        output = "fast";
        double foundLon = 0, foundFeet = 0;
        int count = 0;
        if (kind == 'W') {
            gps::MlrGetWaypointsFast();
            count = static_cast<int>(StoredNames().size());
            foundLon = data::WaypointTable[6].Lon;
            foundFeet = data::WaypointTable[6].Altitude;
            EXPECT_EQ(hooks.status[0], "Waypoints Received");
        } else {
            gps::MlrGetTrackFast();
            count = data::TrackTable[1].PointCount;
            const data::TTrackPointRec* p = data::TrackTable[1].Head;
            for (int i = 0; i < 5 && p; ++i) p = p->Next;
            ASSERT_NE(p, nullptr);
            foundLon = p->Lon;
            foundFeet = p->Altitude;
            EXPECT_EQ(hooks.status[0], "Track Received");
        }
        EXPECT_EQ(count, 12);
        EXPECT_NEAR(foundLon, lon, 1e-9);
        EXPECT_NEAR(foundFeet, decimetres / 10.0 / 0.3048, 1e-3);
        EXPECT_TRUE(dialogs.Texts().empty());
    }
}

TEST_F(MlrCommandsTest, FastDumpEndsAtTheEndFrameNotAtANameHoldingItsLetters)
{
    receiver.waypointRecords = {sim::MlrWaypointRecord("FINISH", 100, 45.5, -122.25, 100),
                                sim::MlrWaypointRecord("FIN", 100, 45.6, -122.25, 100),
                                sim::MlrWaypointRecord("DEBUT", 100, 45.7, -122.25, 100)};
    output = "fast";
    gps::MlrGetWaypointsFast();
    EXPECT_EQ(data::WaypointTable[1].Name, "FINISH");
    EXPECT_EQ(data::WaypointTable[2].Name, "FIN");
    EXPECT_EQ(data::WaypointTable[3].Name, "DEBUT");
    EXPECT_EQ(hooks.status[0], "Waypoints Received");
    EXPECT_TRUE(dialogs.Texts().empty());
    EXPECT_EQ(receiver.endBaud, 4800);
}

TEST_F(MlrCommandsTest, FastTrackFailureKeepsThePointsReceived)
{
    ASSERT_TRUE(data::AddTrackPoint(1, 0, 1, 0, 2, 3));
    data::TrackTable[1].PointCount = 1;
    for (int i = 0; i < 5; ++i) receiver.trackRecords.push_back(sim::MlrTrackRecord(86400, 45, 7 + i, 10, false));
    receiver.recordsPerFrame = 2;
    receiver.stopAfterFrames = 2;  // the receiver falls silent before its last frame
    output = "fast";
    gps::MlrGetTrackFast();
    ASSERT_EQ(data::TrackTable[1].PointCount, 4);
    EXPECT_NEAR(data::TrackTable[1].Head->Lon, 7, 1e-3);
    EXPECT_EQ(hooks.status[0], "Get Track Point Error - 4 Track Points taken");
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"Failure to Get TrackPoint from the GPS"}));
}

TEST_F(MlrCommandsTest, FailedFastTrackDumpLeavesTrackOne)
{
    ASSERT_TRUE(data::AddTrackPoint(1, 0, 1, 0, 2, 3));
    data::TrackTable[1].PointCount = 1;
    output = "other";  // no fast dump comes
    gps::MlrGetTrackFast();
    EXPECT_EQ(data::TrackTable[1].PointCount, 1);
    EXPECT_EQ(hooks.status[0], "Get Track Point Error");
    ASSERT_FALSE(dialogs.Texts().empty());
    EXPECT_EQ(dialogs.Texts().back(), "Failure to Get TrackPoint from the GPS");
}

TEST_F(MlrCommandsTest, RoutesGoFivePointsASentenceFromRouteZero)
{
    for (int p = 1; p <= 7; ++p) {
        data::RouteTable[0].Wprr[static_cast<std::size_t>(p)].WaypointNumber = p;
        data::RouteTable[0].Wprr[static_cast<std::size_t>(p)].Name = "P" + std::to_string(p);
    }
    dialogs.messageAnswers.push_back(platform::ModalResult::Ok);
    const std::int64_t start = clock.ticks;
    gps::MlrSendRoutes(-1);
    auto line = [](const char* body) { return sim::NmeaLine(body).substr(0, sim::NmeaLine(body).size() - 2); };
    EXPECT_EQ(receiver.fromHost, (std::vector<std::string>{line("GPRTE,2,1,C,00,P1    ,P2    ,P3    ,P4    ,P5    "),
                                                           line("GPRTE,2,2,C,00,P6    ,P7    ")}));
    EXPECT_GE(clock.ticks - start, 1000);  // paced 500 ms a sentence
}

TEST_F(MlrCommandsTest, FailedTextTrackLeavesTrackOne)
{
    ASSERT_TRUE(data::AddTrackPoint(1, 0, 1, 0, 2, 3));
    data::TrackTable[1].PointCount = 1;
    output = "other";  // no track records: the read times out
    for (void (*command)() : {gps::MlrGetTrack, gps::MlrGetMapProfile}) {
        hooks.status[0].clear();
        command();
        EXPECT_EQ(data::TrackTable[1].PointCount, 1);
        EXPECT_EQ(hooks.status[0], "Get Track Point Error");
    }
}

TEST_F(MlrCommandsTest, ResetNeedsBothAnswers)
{
    dialogs.messageAnswers = {platform::ModalResult::Ok, platform::ModalResult::No};
    gps::MlrResetGps();
    EXPECT_TRUE(receiver.fromHost.empty());
    dialogs.messageAnswers = {platform::ModalResult::Ok, platform::ModalResult::Yes};
    gps::MlrResetGps();
    EXPECT_EQ(receiver.fromHost, (std::vector<std::string>{"$PML4,"}));
}

class MlrPtyCommandsTest : public testsupport::ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        platform::InstallDialogs(&dialogs);
        core::SetWaitHook(nullptr);
        core::TheSettings().SerialDriver = 1;
        core::TheSettings().GpsComPort = 1;
        core::TheSettings().GpsBaudRate = 9600;
        core::TheMapSession().SourceDatumIndex = 118;
        data::ClearAllTracks(false);
    }
    void TearDown() override
    {
        gps::CloseGpsSerial();
        platform::ClearComPortDevices();
        data::ClearAllTracks(false);
        platform::InstallDialogs(nullptr);
        ObjectStoreTest::TearDown();
    }
};

TEST_F(MlrPtyCommandsTest, FastDumpsTakeWholeFrames)
{
    core::TheSettings().WaypointCapacity = 1000;
    sim::MlrReceiver pty;
    for (int i = 0; i < 300; ++i)
        pty.waypointRecords.push_back(sim::MlrWaypointRecord("W" + std::to_string(i), i ? 100 : 0, 45.5, -122.25, 100));
    for (int i = 0; i < 3; ++i)
        pty.trackRecords.push_back(sim::MlrTrackRecord(86400, i ? 45 : 0, i ? 7 : 0, 10, i == 2));
    int master = -1;
    sim::PtyServer server([&](std::string_view bytes) { return pty.Feed(bytes); },
                          [&] {
                              termios tio{};
                              tcgetattr(master, &tio);
                              const speed_t speed = cfgetospeed(&tio);
                              return pty.Idle(speed == B38400 ? 38400 : speed == B4800 ? 4800 : 9600);
                          });
    master = server.Master();
    sim::PtyClock portClock(server);
    platform::InstallClock(&portClock);  // pauses take no real time, the receiver answers first
    platform::SetComPortDevice(1, server.DevicePath());
    gps::MlrGetWaypointsFast();
    gps::MlrGetTrackFast();
    EXPECT_EQ(data::WaypointTable[300].Name, "W299");
    EXPECT_NEAR(data::WaypointTable[300].Altitude, 32.808399, 1e-4);
    EXPECT_NEAR(data::WaypointTable[2].Date, 29226 + 100 / 86400.0, 1e-6);      // 1980-01-06 + 100 s
    EXPECT_NEAR(data::WaypointTable[1].Date, platform::GetClock().Now(), 1.0);  // time 0: now
    ASSERT_EQ(data::TrackTable[1].PointCount, 3);                               // the point at 0,0 too
    EXPECT_EQ(data::TrackTable[1].Head->Next->Next->NewSegment, 1);
    server.WithLock([&] { EXPECT_EQ(pty.endBaud, 4800); });
    EXPECT_TRUE(dialogs.Texts().empty());
    gps::CloseGpsSerial();  // while the receiver's clock is installed
}

}  // namespace
