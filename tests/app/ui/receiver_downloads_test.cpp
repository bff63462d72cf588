// What a download from a receiver leaves behind, for each make's menu command run through
// the main window against the simulated receiver on a pseudo-terminal as port 1: a
// received track's length in Track Control, received routes marked changed so that the
// next route file is asked about, and the NMEA waypoint send while the moving map runs.
#include "app/ui/main_form.h"
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/ui/form_registry.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "data/route_table.h"
#include "data/track_store.h"
#include "geodesy/datums.h"
#include "gps/serial_link.h"
#include "gps/ui/download_wpl_window.h"
#include "gps/wpl_transfer.h"
#include "navigation/moving_map.h"
#include "platform/clock.h"
#include "platform/com_ports.h"
#include "platform/scripted_dialogs.h"
#include "tests/sim/garmin_pty_server.h"
#include "tests/sim/magellan_receiver.h"
#include "tests/sim/mlr_receiver.h"
#include "tests/sim/pty_server.h"
#include "tests/sim/silva_receiver.h"
#include "tests/support/event_waits.h"
#include "tests/support/gps_pty.h"
#include "tests/support/nmea_sentence.h"
#include "tests/support/program_fixture.h"
#include "tests/support/time_zone.h"
#include "windows/ui/track_control_window.h"

#include <QApplication>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Track Control's Distance cell of a track, as the user reads it.
std::string TrackControlDistance(int track)
{
    auto* window = dynamic_cast<windows::TfmTrackControl*>(core::GetForm("fmTrackControl"));
    if (!window) return "no Track Control";
    QTreeWidgetItem* row = window->TrackList->topLevelItem(track - 1);
    return row ? row->text(3).toStdString() : "no row";
}

// A Silva track point: valid, north and east, whole degrees and thousandths of minutes.
std::string SilvaPoint(int latDegrees, int latMinuteThousandths, int lonDegrees)
{
    return std::string{0, 0, 0, 0, static_cast<char>(0xE0), static_cast<char>(latDegrees),
                       static_cast<char>(latMinuteThousandths & 0xFF), static_cast<char>(latMinuteThousandths >> 8),
                       static_cast<char>(lonDegrees), 0, 0, 0, 0, 0, static_cast<char>(0x80)};
}

// The Magellan, MLR and Silva receivers behind one pseudo-terminal; each case talks to
// the make it configures. Distances in nautical miles: along a meridian a degree is 60 of
// them on the sphere by the definition of the unit.
struct ReceiverDownloads : testsupport::ProgramTest {
    std::string make;
    sim::MagellanReceiver magellan;
    sim::MlrReceiver mlr;
    sim::SilvaReceiver silva;
    std::string mlrOutput = "wpts";
    sim::PtyServer server{[this](std::string_view bytes) {
                              if (make == "magellan") return magellan.Feed(bytes);
                              if (make == "mlr") return mlr.Feed(bytes);
                              return silva.Feed(bytes);
                          },
                          [this] {
                              // An MLR receiver repeats its text output; the next pass goes once
                              // the program read the last (a port opened anew drops what waited).
                              if (make != "mlr" || server.Unread() > 0) return std::string();
                              return mlr.TextCycle(mlrOutput);
                          }};

    void SetUp() override
    {
        ProgramTest::SetUp();
        core::TheSettings().GpsComPort = 1;
        core::TheSettings().SerialDriver = 1;
        core::TheSettings().DistanceUnit = "Nautical Miles";
        core::TheMapSession().SphericalDistances = true;
        core::TheMapSession().SourceDatumIndex = geodesy::Wgs84DatumIndex;
        platform::ClearComPortDevices();
        platform::SetComPortDevice(1, server.DevicePath());
        core::TheMapSession().MapLoaded = core::TheMapSession().ImageLoaded = true;  // a map is open
    }
    void TearDown() override
    {
        gps::CloseGpsPort();
        platform::ClearComPortDevices();
        data::ClearAllTracks(false);
        ProgramTest::TearDown();
    }
    // A case of a table: the make, and the receiver's data set under the server's lock.
    void UseReceiver(const std::string& newMake, const std::function<void()>& fill)
    {
        server.WithLock([&] {
            make = newMake;
            magellan = {};
            mlr = {};
            silva = {};
            fill();
        });
        core::TheSettings().GpsMake = newMake;
    }
    // The MLR waypoint or route download from the menu into emptied stores, from a receiver
    // whose text output `fill` sets; the routes' question is answered OK.
    void MlrTextDownload(bool ofRoutes, const std::function<void()>& fill)
    {
        data::ClearWaypoints(true);
        data::ClearRoutes();
        dialogs.asked.clear();
        dialogs.messageAnswers.clear();
        UseReceiver("mlr", [&] {
            mlrOutput = "wpts";
            fill();
        });
        if (ofRoutes) dialogs.messageAnswers.push_back(platform::ModalResult::Ok);
        ASSERT_TRUE(core::RunCommand(ofRoutes ? "GetRoutesfromGPS3Click" : "GetWaypointsfromGPS2Click"));
    }
    // What an MLR text download stored: waypoints by name and the latitude each sentence
    // carries ("W00 4500.000N"), routes by number and points ("1 W00 W01").
    std::set<std::string> StoredMlrRecords(bool ofRoutes) const
    {
        std::set<std::string> stored;
        for (std::size_t k = 1; !ofRoutes && k < data::WaypointTable.size(); ++k) {
            const data::WayPoints& p = data::WaypointTable[k];
            if (!data::IsUsedSlot(p)) continue;
            const long thousandths = std::lround(std::fabs(p.Lat) * 60000);  // of a minute
            char lat[48];
            std::snprintf(lat, sizeof lat, "%02ld%02ld.%03ld%c", thousandths / 60000, thousandths / 1000 % 60,
                          thousandths % 1000, p.Lat < 0 ? 'S' : 'N');
            stored.insert(p.Name + " " + lat);
        }
        for (std::size_t r = 0; ofRoutes && r < data::RouteTable.size(); ++r) {
            const data::RouteRecord& rr = data::RouteTable[r];
            if (rr.RoutePointCount <= 0) continue;
            std::string points = std::to_string(r);
            for (int p = 1; p <= rr.RoutePointCount; ++p) points += " " + rr.Wprr[static_cast<std::size_t>(p)].Name;
            stored.insert(points);
        }
        return stored;
    }
    // An MLR text download that named nothing: the status of a whole list, and no box about
    // the GPS output (a loss, a noisy line, a failure).
    void ExpectMlrListWhole(bool ofRoutes)
    {
        EXPECT_EQ(form->StatusText(0), ofRoutes ? "Routes Received" : "Waypoints Received");
        for (const std::string& text : dialogs.Texts()) EXPECT_EQ(text.find("GPS"), std::string::npos) << text;
    }
};

// An MLR record sentence body as StoredMlrRecords gives it once stored.
std::string MlrRecordAsStored(const std::string& body)
{
    std::vector<std::string> fields;
    for (std::size_t at = 0; at != std::string::npos;) {
        const std::size_t comma = body.find(',', at);
        fields.push_back(body.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
        at = comma == std::string::npos ? comma : comma + 1;
    }
    if (fields[0] == "GPWPL") return core::TrimTrailingBlanks(fields[5].substr(0, 6)) + " " + fields[1] + fields[2];
    std::string route = std::to_string(std::stoi(fields[4]));
    for (std::size_t i = 5; i < fields.size(); ++i) route += " " + core::TrimTrailingBlanks(fields[i]);
    return route;
}

TEST_F(ReceiverDownloads, AReceivedTrackShowsItsLengthInTrackControl)
{
    struct Case {
        const char* make;
        const char* command;
        std::function<void(ReceiverDownloads&)> fill;
    };
    const Case cases[] = {
        {"magellan", "MagGetTrackfromGPSClick",
         [](ReceiverDownloads& t) {
             t.magellan.track = {"PMGNTRK,4500.000,N,01000.000,E,00010,M,083015.00,A,,140704",
                                 "PMGNTRK,4530.000,N,01000.000,E,00010,M,083115.00,A,,140704"};
         }},
        {"mlr", "GetTrackfromGPS2Click",
         [](ReceiverDownloads& t) {
             t.mlrOutput = "track";
             t.mlr.textTrack = {"GPWPL,4500.000,N,01000.000,E,TR00010A-000100-083015-140704",
                                "GPWPL,4530.000,N,01000.000,E,TR00020A-000100-083115-140704"};
         }},
        {"silva", "SilvaGetTrackfromGPS3Click",
         [](ReceiverDownloads& t) { t.silva.trackPoints = {SilvaPoint(45, 0, 10), SilvaPoint(45, 30000, 10)}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.make);
        data::ClearAllTracks(false);
        UseReceiver(c.make, [&] { c.fill(*this); });
        ASSERT_TRUE(core::RunCommand(c.command));
        ASSERT_EQ(data::TrackTable[1].PointCount, 2) << form->StatusText(0);
        EXPECT_NEAR(data::TrackTable[1].TrackLengthCache, 30.0, 1e-6);
        EXPECT_EQ(TrackControlDistance(1), "30.00");
        EXPECT_FALSE(data::TrackTable[1].TrackSaved);
        EXPECT_FALSE(gps::GpsPortIsOpen());
    }
}

// A download that came whole and brought no point into the empty track 1 (a receiver with
// no track log; an MLR log whose records have no position) changed nothing, so the exit
// question has nothing to ask about it.
TEST_F(ReceiverDownloads, ATrackDownloadThatBroughtNoPointLeavesTrackOneSaved)
{
    const struct {
        const char* make;
        const char* command;
        std::function<void(ReceiverDownloads&)> fill;
    } cases[] = {
        {"magellan", "MagGetTrackfromGPSClick", [](ReceiverDownloads&) {}},
        {"mlr", "GetTrackfromGPS2Click",
         [](ReceiverDownloads& t) {
             t.mlrOutput = "track";
             t.mlr.textTrack = {"GPWPL,0000.000,N,00000.000,E,TR00010A-000100-083015-140704",
                                "GPWPL,0000.000,N,00000.000,E,TR00020A-000100-083115-140704"};
         }},
        {"silva", "SilvaGetTrackfromGPS3Click", [](ReceiverDownloads&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.make);
        data::ClearAllTracks(false);
        UseReceiver(c.make, [&] { c.fill(*this); });
        ASSERT_TRUE(core::RunCommand(c.command));
        EXPECT_EQ(data::TrackTable[1].PointCount, 0) << form->StatusText(0);
        EXPECT_NE(form->StatusText(0).find("Received"), std::string::npos) << form->StatusText(0);
        EXPECT_TRUE(data::TrackTable[1].TrackSaved);
        EXPECT_FALSE(gps::GpsPortIsOpen());
    }
}

// A received track point without a time holds UTC now, in a zone east and one west of
// Greenwich alike (the system clock under TZ, UTC from the C++ library).
TEST_F(ReceiverDownloads, TrackPointsWithoutATimeHoldUtcNow)
{
    struct Case {
        const char* make;
        const char* command;
        std::function<void(ReceiverDownloads&)> fill;
    };
    const Case cases[] = {
        {"magellan", "MagGetTrackfromGPSClick",
         [](ReceiverDownloads& t) { t.magellan.track = {"PMGNTRK,4500.000,N,01000.000,E,00010,M,,A,,"}; }},
        {"mlr", "GetTrackfromGPS2Click",
         [](ReceiverDownloads& t) {
             t.mlrOutput = "track";
             t.mlr.textTrack = {"GPWPL,4500.000,N,01000.000,E,TR00010A-000100--------140704"};
         }},
    };
    for (const char* zone : {"EET-2", "EST5"}) {
        testsupport::ZoneGuard guard(zone);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(zone) + " " + c.make);
            data::ClearAllTracks(false);
            UseReceiver(c.make, [&] { c.fill(*this); });
            const double before = testsupport::UtcDaysNow();
            ASSERT_TRUE(core::RunCommand(c.command));
            const double after = testsupport::UtcDaysNow();
            ASSERT_EQ(data::TrackTable[1].PointCount, 1) << form->StatusText(0);
            EXPECT_GE(data::TrackTable[1].Head->Date, before - 1.0 / 86400);
            EXPECT_LE(data::TrackTable[1].Head->Date, after + 1.0 / 86400);
        }
    }
}

// Without a map the track download ends at the map check: an empty track 1 keeps its
// name and colour.
TEST_F(ReceiverDownloads, WithoutAMapTheSilvaTrackDownloadLeavesAnEmptyTrackAsItWas)
{
    UseReceiver("silva", [&] { silva.trackPoints = {SilvaPoint(45, 0, 10)}; });
    core::TheMapSession().MapLoaded = core::TheMapSession().ImageLoaded = false;
    data::TrackTable[1].TrackName = "Planned";
    data::TrackTable[1].TrackColor = 0x00FF00;

    ASSERT_TRUE(core::RunCommand("SilvaGetTrackfromGPS3Click"));
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"A Map must be Loaded to do this Operation"}));
    EXPECT_EQ(data::TrackTable[1].TrackName, "Planned");
    EXPECT_EQ(data::TrackTable[1].TrackColor, 0x00FF00);
    EXPECT_EQ(data::TrackTable[1].PointCount, 0);
}

// The Silva track download from the menu against a receiver that stops answering part
// way: track 1 keeps and counts the points that came, Track Control shows their length,
// the status says how many were taken, and the track, unsaved, is asked about before the
// next download would replace it.
TEST_F(ReceiverDownloads, ASilvaTrackCutShortKeepsItsPointsUnsaved)
{
    UseReceiver("silva", [&] {
        silva.trackPoints = {SilvaPoint(45, 0, 10), SilvaPoint(45, 30000, 10), SilvaPoint(46, 0, 10)};
        silva.unstreamedRecords = 1;
    });
    ASSERT_TRUE(core::RunCommand("SilvaGetTrackfromGPS3Click"));
    ASSERT_EQ(data::TrackTable[1].PointCount, 2) << form->StatusText(0);
    EXPECT_EQ(TrackControlDistance(1), "30.00");
    EXPECT_EQ(form->StatusText(0), "Get Track Point Error - 2 Track Points taken");
    EXPECT_FALSE(data::TrackTable[1].TrackSaved);
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"Failure to Get TrackPoint from the GPS"}));

    dialogs.asked.clear();
    dialogs.messageAnswers.push_back(platform::ModalResult::No);
    ASSERT_TRUE(core::RunCommand("SilvaGetTrackfromGPS3Click"));
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"This will clear the Track Points from Track 1"}));
    EXPECT_EQ(data::TrackTable[1].PointCount, 2);
}

// The receiver's deletes check for a map first, as every Brunton/Silva command: without
// one the user is told so and is not asked about the delete, and nothing reaches the
// receiver.
TEST_F(ReceiverDownloads, WithoutAMapTheSilvaDeletesAskNothing)
{
    UseReceiver("silva", [] {});
    core::TheMapSession().MapLoaded = core::TheMapSession().ImageLoaded = false;
    for (const char* command : {"SilvaDeleteWaypointsandRoutes1Click", "SilvaDeleteRoutes1Click"}) {
        SCOPED_TRACE(command);
        dialogs.asked.clear();
        dialogs.messageAnswers.push_back(platform::ModalResult::Yes);
        ASSERT_TRUE(core::RunCommand(command));
        EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"A Map must be Loaded to do this Operation"}));
        dialogs.messageAnswers.clear();
    }
    std::size_t packets = 0;
    server.WithLock([&] { packets = silva.packetsFromHost.size(); });
    EXPECT_EQ(packets, 0u);
}

TEST_F(ReceiverDownloads, ReceivedRoutesAreAskedAboutBeforeTheNextRouteFile)
{
    struct Case {
        const char* make;
        const char* command;
        std::function<void(ReceiverDownloads&)> fill;
    };
    const Case cases[] = {
        {"magellan", "MagGetRoutefromGPSClick",
         [](ReceiverDownloads& t) {
             t.magellan.product = "009";  // names without icons
             t.magellan.routes = {"PMGNRTE,1,1,c,01,CAMP,FORD"};
         }},
        {"mlr", "GetRoutesfromGPS3Click",
         [](ReceiverDownloads& t) {
             t.mlrOutput = "wpts";
             t.mlr.textWaypoints = {"GPWPL,4530.000,N,12215.000,W,CAMP  0", "GPWPL,4531.000,N,12215.000,W,FORD  0"};
             t.mlr.textRoutes = {"GPRTE,1,1,C,01,CAMP  ,FORD  "};
         }},
        {"silva", "silvaGetRoutesfromGPS4Click",
         [](ReceiverDownloads& t) {
             t.silva.records[10032] = std::string(10, '\0') + '\x02' + std::string(5, '\0');  // route 1: 2 points
             t.silva.records[10033] = std::string{5, 0, 7, 0} + std::string(12, '\0');
         }},
    };
    const std::string question =
        "The Routes Loaded have changes which have not been Saved\r\nContinue to Load New Route File";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.make);
        dialogs.messageAnswers.clear();
        data::ClearRoutes();
        data::UpdateRouteFileButton(true);  // as after a route file was saved
        UseReceiver(c.make, [&] { c.fill(*this); });
        dialogs.messageAnswers.push_back(platform::ModalResult::Ok);  // clear the routes first
        ASSERT_TRUE(core::RunCommand(c.command));
        ASSERT_EQ(data::RouteTable[1].RoutePointCount, 2) << form->StatusText(0);
        EXPECT_FALSE(core::TheMapSession().RoutesSaved);

        dialogs.asked.clear();
        dialogs.messageAnswers.push_back(platform::ModalResult::No);
        ASSERT_TRUE(core::RunCommand("LoadRoutesfromFile1Click"));
        ASSERT_EQ(dialogs.asked.size(), 1u);
        EXPECT_EQ(dialogs.asked[0].text, question);
        EXPECT_EQ(data::RouteTable[1].RoutePointCount, 2);  // No keeps them
    }
}

// MLR waypoints from the menu against a receiver on a clean line that sends each waypoint
// twice with a line of its own ("$PGRME") between the copies, or two waypoints of one
// sentence with the own line between them: every waypoint is stored once, and no loss or
// noisy line is named.
TEST_F(ReceiverDownloads, AnMlrReceiverSendingARecordTwiceWithItsOwnLineBetweenReadsClean)
{
    const std::string camp = "GPWPL,4530.000,N,12215.000,W,CAMP  0", ford = "GPWPL,4531.000,N,12215.000,W,FORD  0";
    const std::string own = "$PGRME,15.0,M,45.0,M,25.0,M";
    struct Case {
        const char* what;
        std::vector<std::string> waypoints;
        std::map<std::size_t, std::string> own;
        std::vector<std::string> stored;
    };
    const Case cases[] = {
        {"each waypoint twice", {camp, camp, ford, ford}, {{1, own}, {3, own}}, {"CAMP", "FORD"}},
        {"two waypoints of one sentence between others", {ford, camp, camp}, {{2, own}}, {"CAMP", "FORD"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data::ClearWaypoints(true);
        dialogs.asked.clear();
        UseReceiver("mlr", [&] {
            mlrOutput = "wpts";
            mlr.textWaypoints = c.waypoints;
            mlr.ownLinesBefore = c.own;
        });
        ASSERT_TRUE(core::RunCommand("GetWaypointsfromGPS2Click"));
        std::vector<std::string> names;
        for (std::size_t k = 1; k < data::WaypointTable.size(); ++k)
            if (data::IsUsedSlot(data::WaypointTable[k])) names.push_back(data::WaypointTable[k].Name);
        EXPECT_EQ(names, c.stored);
        EXPECT_EQ(form->StatusText(0), "Waypoints Received");
        // Boxes about the GPS output: a loss, a noisy line, a failure. (The map here has no
        // calibration to place the waypoints on.)
        for (const std::string& text : dialogs.Texts()) EXPECT_EQ(text.find("GPS"), std::string::npos) << text;
    }
}

// MLR waypoint sentence bodies, W00, W01, ..., a minute of latitude apart (60 at most).
std::vector<std::string> MlrWaypoints(int count = 12)
{
    std::vector<std::string> w;
    for (int i = 0; i < count; ++i) {
        char body[64];
        std::snprintf(body, sizeof body, "GPWPL,45%02d.000,N,12215.000,W,W%02d   0", i, i);
        w.push_back(body);
    }
    return w;
}

// MLR waypoints and routes from the menu against receivers on a clean line whose lists a
// first-key reader stores whole, read from records outside any run of copies: a record sent
// three times in a row, a record sent twice with a line of the receiver's own between the
// copies where that line comes from the second cycle on, changes its text, is followed by
// another, or another line varies elsewhere; and a list holding a run of two records twice
// with "$PGRMT" every third cycle and "$PGRMM" in three texts, whose first pass loses a
// record to a dropout from a "$PGRMM" cut short; a record before a run of two records sent
// four times, read from each of them and from the run's end; a record named as another
// between such runs, with own lines around it; runs of two records with own lines, whose
// first whole pass loses a record to a dropout from a "$PGRMM" cut short; and a list of records sent
// twice, three times and apart, without checksums, whose first pass loses the end of a
// record. Every record is stored once, and no loss or noisy line is named.
TEST_F(ReceiverDownloads, MlrDownloadsOfCleanListsWithCopiesAndOwnLinesStoreEveryRecord)
{
    const std::vector<std::string> w = MlrWaypoints();
    const std::string rme = "$PGRME,15.0,M,45.0,M,25.0,M", rmt = "$PGRMT,GPS 12 VER 4.57,P,P,R,R,P,,23,R";
    const std::vector<std::string> datum = {"$PGRMM,WGS 84", "$PGRMM,NAD27 CONUS", "$PGRMM,EUROPEAN 1950"};
    std::vector<std::string> twelveLastThrice(w.begin(), w.end());
    twelveLastThrice.insert(twelveLastThrice.end(), {w[11], w[11]});
    const std::vector<std::string> twiceAtTwo = {w[0], w[1], w[2], w[2], w[3], w[4]};
    const std::vector<std::string> routes = {"GPRTE,1,1,C,01,W00   ,W01   ", "GPRTE,1,1,C,02,W01   ,W02   ",
                                             "GPRTE,1,1,C,03,W02   ,W03   ", "GPRTE,1,1,C,03,W02   ,W03   ",
                                             "GPRTE,1,1,C,03,W02   ,W03   ", "GPRTE,1,1,C,04,W03   ,W04   ",
                                             "GPRTE,1,1,C,05,W04   ,W05   ", "GPRTE,1,1,C,06,W05   ,W00   "};
    // The run W01 W02 twice; the first pass's "$PGRMM" before W04 comes cut short and runs
    // into the line end of W04, which is lost.
    const std::vector<std::string> runTwice = {w[0], w[1], w[2], w[3], w[1], w[2], w[4], w[5]};
    const std::vector<std::string> cutDatum = {"$PGRMM,", datum[1], datum[2], datum[0], datum[1],
                                               datum[2],  datum[0], datum[1], datum[2]};
    // A record read once before a run of two records four times; the list comes round only
    // after the run.
    const std::vector<std::string> beforeARun = {w[1], w[0], w[1], w[2], w[1], w[2], w[1], w[2], w[1], w[2], w[2]};
    // Copies in a row and apart, and a second record named W02; the first pass cuts the W03
    // read first after 12 bytes.
    const std::string otherW02 = "GPWPL,4599.000,N,12215.000,W,W02   0";
    const std::vector<std::string> copies = {w[0], w[0], w[1], w[2], w[3], w[2], w[3], w[2], otherW02, w[3], w[3], w[3]};
    // A second W00 between runs of W00 W02, with own lines in some cycles and texts around
    // it: where it stands, lines of the receiver's own stand between W02 and W00 elsewhere.
    const std::string otherW00 = "GPWPL,4598.000,N,12215.000,W,W00   0";
    const std::vector<std::string> namedAlike = {w[0], w[2], w[0], w[2], w[0], w[2], otherW00, w[0], w[2]};
    const std::string rmt24 = "$PGRMT,GPS 12 VER 4.57,P,P,R,R,P,,24,R";
    // W00 W02 four times, W01 twice, W02; read from the second W01, the "$PGRMM" before the
    // third record comes cut short in the first whole pass, and that record is lost. The
    // datum line alternates its text from then on.
    const std::vector<std::string> runsOfTwo = {w[0], w[2], w[0], w[2], w[0], w[2], w[0], w[2], w[1], w[1], w[2]};
    const std::string rme47 = "$PGRME,15.0,M,47.0,M,25.0,M";
    std::vector<std::string> cutInPassOne = {datum[1], "$PGRMM,"};
    for (int pass = 2; pass < 30; ++pass) cutInPassOne.push_back(datum[pass % 2 ? 2 : 1]);
    struct Case {
        const char* what;
        std::vector<std::string> waypoints, routes = {};
        std::map<std::size_t, std::string> own = {};
        std::map<std::size_t, std::vector<std::string>> ownByPass = {};
        std::vector<std::size_t> starts = {0, 4};
        std::vector<std::map<std::size_t, std::string>> noiseByPass = {};  // the dropouts, pass by pass
        bool withoutChecksums = false;
    };
    const Case cases[] = {
        {"the last of twelve waypoints three times", twelveLastThrice},
        {"the last of twelve waypoints three times, an own line every third cycle", twelveLastThrice, {}, {}, {{5, {"", "", rmt}}}},
        {"a route sentence three times", {w[0], w[1]}, routes, {}, {}, {2, 7}},
        {"an own line between two copies from the second cycle on", twiceAtTwo, {}, {},
         {{3, {"", rme, rme, rme, rme, rme, rme, rme, rme, rme}}}},
        {"an own line between two copies in three texts", twiceAtTwo, {}, {}, {{3, datum}}},
        {"an own line between two copies and another after them", twiceAtTwo, {}, {{3, rme}, {4, rmt}}},
        {"an own line between two copies and another varying elsewhere", twiceAtTwo, {}, {{3, rme}},
         {{0, {datum[0], "", datum[1]}}}},
        {"a run of two twice, own lines in some cycles and texts, a dropout in the first pass", runTwice, {}, {},
         {{0, {"", "", rmt}}, {6, cutDatum}}, {0, 3}, {{{6, ""}}}},
        {"a record before a run of two records four times", beforeARun, {}, {}, {}, {0, 1, 10}},
        {"a record named as another between runs, own lines in some cycles and texts", namedAlike, {}, {},
         {{0, {rmt, rmt24, rmt}}, {2, {"", rmt}}, {5, {datum[0], datum[1], datum[2], datum[0], ""}}}, {5, 6}},
        {"copies in a row and apart without checksums, a record cut in the first pass", copies, {}, {}, {}, {3},
         {{{4, "$" + w[3].substr(0, 11) + "\r\n"}}}, true},
        {"runs of two, a record twice, own lines in some cycles and texts, a dropout in the pass after the first", runsOfTwo,
         {}, {{7, rme47}}, {{2, cutInPassOne}, {6, {rmt24, "", rmt24, rmt24, rmt24}}}, {9}, {{}, {{2, ""}}}},
    };
    for (const Case& c : cases)
        for (const std::size_t start : c.starts) {
            SCOPED_TRACE(std::string(c.what) + ", read from " + std::to_string(start));
            const bool ofRoutes = !c.routes.empty();
            MlrTextDownload(ofRoutes, [&] {
                mlr.textWaypoints = c.waypoints;
                mlr.textRoutes = c.routes;
                mlr.ownLinesBefore = c.own;
                mlr.ownLinesByPass = c.ownByPass;
                mlr.startAt = start;
                mlr.withoutChecksums = c.withoutChecksums;
                mlr.noiseByPass = c.noiseByPass;
            });
            if (HasFatalFailure()) return;
            // Each record once: a name stands as often as records of that name.
            std::multiset<std::string> expected, stored;
            const std::vector<std::string>& records = ofRoutes ? c.routes : c.waypoints;
            for (const std::string& b : std::set<std::string>(records.begin(), records.end()))
                expected.insert(ofRoutes ? b.substr(12, 2) : b.substr(29, 3));
            for (std::size_t k = 1; !ofRoutes && k < data::WaypointTable.size(); ++k)
                if (data::IsUsedSlot(data::WaypointTable[k])) stored.insert(data::WaypointTable[k].Name);
            for (std::size_t r = 0; ofRoutes && r < data::RouteTable.size(); ++r)
                if (data::RouteTable[r].RoutePointCount == 2) {
                    char number[4];
                    std::snprintf(number, sizeof number, "%02zu", r);
                    stored.insert(number);
                }
            EXPECT_EQ(stored, expected);
            ExpectMlrListWhole(ofRoutes);
        }
}

// MLR downloads from the menu against receivers whose line is damaged once, or whose list
// changes while the download reads: a list A X X X B (and A X X X X B) read from A, B's line
// cut in the first pass, for waypoints and for routes; a list of one waypoint edited during
// the download, and one of two left with one; a receiver without checksums sending "$GNGGA",
// "$GNRMC" and "$GPGBS" lines whose time changes every cycle; a waypoint read whole first
// whose later passes hold remains of it after a "$PGRME" cut short, differently in each
// pass; and a receiver without checksums whose waypoint comes once with a digit flipped and
// once with a blank lost from its comment; a record beside a run of two records sent four
// times, its line cut before its checksum once; and a run of three copies whose last copy's
// head is damaged once. Every record of the list (as it stands at the end where it changed)
// is stored once, nothing else, and no loss or noisy line is named but where a case names
// one.
TEST_F(ReceiverDownloads, MlrDownloadsOfLinesDamagedOnceOrListsEditedStoreTheList)
{
    const std::vector<std::string> w = MlrWaypoints();
    auto cut = [](const std::string& body, std::size_t bytes) { return sim::NmeaLine(body).substr(0, bytes) + "\r\n"; };
    const std::vector<std::string> run3 = {w[0], w[1], w[1], w[1], w[2]}, run4 = {w[0], w[1], w[1], w[1], w[1], w[2]};
    const std::vector<std::string> routes = {"GPRTE,1,1,C,01,W00   ,W01   ", "GPRTE,1,1,C,02,W01   ,W02   ",
                                             "GPRTE,1,1,C,02,W01   ,W02   ", "GPRTE,1,1,C,02,W01   ,W02   ",
                                             "GPRTE,1,1,C,03,W02   ,W00   "};
    const std::string movedW00 = "GPWPL,4559.000,N,12215.000,W,W00   0";
    // Lines that carry the time, a new one every cycle.
    std::vector<std::string> gga, rmc, gbs;
    for (int pass = 0; pass < 60; ++pass) {
        char time[8];
        std::snprintf(time, sizeof time, "0830%02d", pass);
        gga.push_back(std::string("$GNGGA,") + time + ",4530.000,N,12215.000,W,1,08,1.0,10.0,M,,,,");
        rmc.push_back(std::string("$GNRMC,") + time + ",A,4530.000,N,12215.000,W,0.0,0.0,140704,,");
        gbs.push_back(std::string("$GPGBS,") + time + ",1.2,0.9,2.1,,,,");
    }
    // W02 read whole in the first pass; from then on "$PGRME" runs into its remains, cut at
    // another byte in each pass.
    const std::string rme = "$PGRME,15.0,M,45.0,M,25.0,M";
    std::vector<std::map<std::size_t, std::string>> remains = {{{2, rme + "\r\n" + sim::NmeaLine(w[2])}}};
    for (std::size_t pass = 1; pass < 40; ++pass)
        remains.push_back({{2, rme.substr(0, 10) + sim::NmeaLine(w[2]).substr(20 + pass % 8)}});
    // Without checksums, W01 once with a digit of its longitude flipped, once with a blank
    // lost from its comment.
    const std::string commented = "GPWPL,4501.000,N,12215.000,W,W01   0MY  CAMP";
    std::string flipped = commented, shortened = commented;
    flipped[20] = '7';
    shortened.erase(shortened.find("  CAMP"), 1);
    // A record once beside a run of two records sent four times, its line cut before its
    // checksum in the first pass; and a record sent four times in all, once in a run of
    // three, whose last copy in the second pass has its head damaged.
    const std::vector<std::string> beforeARun = {w[2], w[1], w[0], w[1], w[2], w[1], w[2], w[1], w[2], w[1], w[2]},
                                   runOfThree = {w[0], w[0], w[1], w[1], w[1], w[0], w[1], w[0], w[1], w[0]};
    const std::string lineOfW0 = sim::NmeaLine(w[0]);
    std::string headOfW0 = lineOfW0;
    headOfW0[4] = 'X';
    struct Case {
        const char* what;
        std::vector<std::string> waypoints, routes = {};
        std::vector<std::map<std::size_t, std::string>> noiseByPass = {};
        bool withoutChecksums = false;
        std::map<std::size_t, std::vector<std::string>> ownByPass = {};
        std::vector<std::string> changedWaypoints = {};
        std::set<std::string> stored = {};  // waypoint bodies' names, or route numbers
        std::string named = {};              // the place named in the loss box, if any
    };
    const Case cases[] = {
        {"A X X X B, B cut in the first pass", run3, {}, {{{4, cut(w[2], 30)}}}, false, {}, {}, {"W00", "W01", "W02"}},
        {"A X X X X B, B cut in the first pass", run4, {}, {{{5, cut(w[2], 30)}}}, false, {}, {}, {"W00", "W01", "W02"}},
        {"routes A X X X B, B cut in the first pass", {w[0], w[1], w[2]}, routes, {{{7, cut(routes[4], 20)}}}, false, {},
         {}, {"01", "02", "03"}},
        {"one waypoint edited during the download", {w[0]}, {}, {}, false, {}, {movedW00}, {"W00 4559.000"}},
        {"two waypoints left with one", {w[0], w[1]}, {}, {}, false, {}, {w[1]}, {"W01"}},
        {"no checksums, lines carrying the time", {w[0], w[1], w[2], w[3]}, {}, {}, true,
         {{0, gbs}, {1, gga}, {3, rmc}}, {}, {"W00", "W01", "W02", "W03"}},
        // The own line came once, before W02, and no later pass bears it out: it may have
        // hidden a record, and its place is named.
        {"a waypoint read whole first, its remains after an own line later", {w[0], w[1], w[2], w[3], w[4], w[5]}, {},
         remains, false, {}, {}, {"W00", "W01", "W02", "W03", "W04", "W05"}, "1 after W01"},
        {"no checksums, a waypoint's digit flipped once, a blank lost once", {w[0], commented, w[2], w[3]}, {},
         {{}, {{1, "$" + flipped + "\r\n"}}, {}, {{1, "$" + shortened + "\r\n"}}}, true, {}, {},
         {"W00", "W01 MY  CAMP", "W02", "W03"}},
        {"a record beside a run of two sent four times, cut before its checksum in the first pass", beforeARun, {},
         {{{2, lineOfW0.substr(0, lineOfW0.size() - 5) + "\r\n"}}}, false, {}, {}, {"W00", "W01", "W02"}},
        {"a run of three copies, the last copy's head damaged in the second pass", runOfThree, {}, {{}, {{9, headOfW0}}},
         false, {}, {}, {"W00", "W01"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool ofRoutes = !c.routes.empty();
        MlrTextDownload(ofRoutes, [&] {
            mlr.textWaypoints = c.waypoints;
            mlr.textRoutes = c.routes;
            mlr.noiseByPass = c.noiseByPass;
            mlr.withoutChecksums = c.withoutChecksums;
            mlr.ownLinesByPass = c.ownByPass;
            if (!c.changedWaypoints.empty()) {
                mlr.changeAtPass = 1;
                mlr.changedWaypoints = c.changedWaypoints;
            }
        });
        if (HasFatalFailure()) return;
        std::set<std::string> stored;
        for (std::size_t k = 1; !ofRoutes && k < data::WaypointTable.size(); ++k) {
            const data::WayPoints& p = data::WaypointTable[k];
            if (!data::IsUsedSlot(p)) continue;
            // The name, with the comment where it has one, or the latitude where the list moved it.
            char lat[16];
            std::snprintf(lat, sizeof lat, "%02d%06.3f", static_cast<int>(p.Lat), (p.Lat - static_cast<int>(p.Lat)) * 60);
            stored.insert(p.Name + (!p.Description.empty() ? " " + p.Description
                                    : std::string(lat) == "4559.000" ? " 4559.000"
                                                                     : ""));
        }
        for (std::size_t r = 0; ofRoutes && r < data::RouteTable.size(); ++r)
            if (data::RouteTable[r].RoutePointCount == 2) {
                char number[4];
                std::snprintf(number, sizeof number, "%02zu", r);
                stored.insert(number);
            }
        EXPECT_EQ(stored, c.stored);
        if (!c.named.empty()) {
            EXPECT_EQ(form->StatusText(0), "Waypoints Received (1 damaged sentences skipped)");
            const std::vector<std::string> texts = dialogs.Texts();
            const std::string box = "Waypoints damaged in two passes of the GPS output, not received:\r\n" + c.named;
            EXPECT_NE(std::find(texts.begin(), texts.end(), box), texts.end());
            continue;
        }
        ExpectMlrListWhole(ofRoutes);
    }
}

// MLR downloads from the menu on receivers without checksums, whose line damages a record
// so that the damage leaves a line of the receiver's widths, or damages the first line
// only, or hides a record read whole once. The list -9Q U7 8O U7 8O K7EDOP: a dropout joins
// 8O's head to K7EDOP's identifier in the first pass (a K7EDOP at 8O's position) where every
// later pass sends the true K7EDOP, read from three places; the first line, -9Q, loses its
// line end, its head and key whole, or, on a receiver with checksums, is cut before its
// checksum. A route sentence read whole as the first line, then the receiver's "$PSLIB,,"
// run into what is left of it in every later pass, down to nothing; the same for a
// waypoint. Each true record is stored as sent (names with the latitude each sentence
// carries) and no variant, or the place of a record that may be lost is named; never
// "... Received" in silence after a loss.
TEST_F(ReceiverDownloads, MlrDownloadsStoreTheTrueRecordsPastVariantsAndDamagedFirstLines)
{
    const std::string q9 = "GPWPL,1234.567,N,01234.567,W,-9Q   5SOME PLACE", u7 = "GPWPL,2345.678,N,02345.678,E,U7    1",
                      o8 = "GPWPL,5507.499,S,05313.494,E,8O    2LAKE",
                      k7 = "GPWPL,5753.448,S,12459.363,E,K7EDOP3BGGEJNE VREJ YK       ";
    const std::vector<std::string> list = {q9, u7, o8, u7, o8, k7};
    const std::set<std::string> all = {"-9Q 1234.567N", "U7 2345.678N", "8O 5507.499S", "K7EDOP 5753.448S"};
    const std::string route = "GPRTE,1,1,C,82,1DU5-7";
    // The first pass: "$PSLIB,," and the record at `at`, whole; every later pass the own
    // line run into what is left of it, less each time, then nothing.
    auto ownLineIntoRemains = [](std::size_t at, const std::string& body) {
        const std::string line = "$" + body;
        std::vector<std::map<std::size_t, std::string>> passes = {{{at, "$PSLIB,,\r\n" + line + "\r\n"}}};
        for (const std::size_t kept : {line.size() - 6, line.size() - 7, std::size_t{1}, std::size_t{0}})
            passes.push_back({{at, "$PSLIB,," + line.substr(line.size() - kept) + "\r\n"}});
        for (int pass = 0; pass < 40; ++pass) passes.push_back({{at, "$PSLIB,,\r\n"}});
        return passes;
    };
    struct Case {
        const char* what;
        std::vector<std::string> waypoints, routes;
        std::vector<std::size_t> starts;
        std::vector<std::map<std::size_t, std::string>> noiseByPass;
        std::set<std::string> stored;  // waypoints: name and latitude; routes: number and points
        std::string named = {};        // the place named in the loss box, if any
        bool checksums = false;
    };
    const Case cases[] = {
        {"a one-pass variant of K7EDOP at 8O's position", list, {}, {0, 1, 3},
         {{{4, "$" + o8.substr(0, 29) + k7.substr(29) + "\r\n"}, {5, ""}}}, all},
        {"the first line's line end lost", list, {}, {0}, {{{0, "$" + q9}}}, all},
        {"the first line cut before its checksum", list, {}, {0}, {{{0, "$" + q9 + "\r\n"}}}, all, {}, true},
        {"a route sentence read whole first, then an own line run into its remains", {u7, o8}, {route}, {2},
         ownLineIntoRemains(2, route), {"82 1DU5-7"}},
        {"a waypoint read whole first, then an own line run into its remains", {u7, o8, k7}, {}, {2},
         ownLineIntoRemains(2, k7), {"U7 2345.678N", "8O 5507.499S"}, "1 after 8O"},
    };
    for (const Case& c : cases)
        for (const std::size_t start : c.starts) {
            SCOPED_TRACE(std::string(c.what) + ", read from " + std::to_string(start));
            const bool ofRoutes = !c.routes.empty();
            MlrTextDownload(ofRoutes, [&] {
                mlr.textWaypoints = c.waypoints;
                mlr.textRoutes = c.routes;
                mlr.startAt = start;
                mlr.withoutChecksums = !c.checksums;
                mlr.noiseByPass = c.noiseByPass;
            });
            if (HasFatalFailure()) return;
            EXPECT_EQ(StoredMlrRecords(ofRoutes), c.stored);
            const std::vector<std::string> texts = dialogs.Texts();
            if (!c.named.empty()) {
                EXPECT_EQ(form->StatusText(0), "Waypoints Received (1 damaged sentences skipped)");
                const std::string box = "Waypoints damaged in two passes of the GPS output, not received:\r\n" + c.named;
                EXPECT_NE(std::find(texts.begin(), texts.end(), box), texts.end());
                continue;
            }
            ExpectMlrListWhole(ofRoutes);
        }
}

// An MLR route download from the menu: the receiver (with checksums, its "$GPDTM",
// "$GPTXT" and "$PSLIB" lines among the records) holds routes 56 60 66 86 98 99, and five
// more, 27 67 72 before 60 and 35 and 31 after it, from the second pass on. The line opens
// at route 60's first sentence, which comes with two bytes above 0x7F in it; every later
// byte is sound. Reading on from 60's second sentence, the cycle up to its return, borne
// out by the two sentences after it, joins the first pass's tail to the new list's head: a
// list of nine routes the receiver never held. The new list, read twice, is stored whole.
TEST_F(ReceiverDownloads, AnMlrRouteListChangedAfterADamagedFirstLineIsStoredAsTheNewList)
{
    // A route's sentences, five points to a sentence: "27 27A 27B ..." as stored.
    std::map<int, std::string> asStored;
    auto route = [&](int number, int sentences) {
        std::vector<std::string> bodies;
        std::string& stored = asStored[number] = std::to_string(number);
        for (int s = 1; s <= sentences; ++s) {
            std::string body = "GPRTE," + std::to_string(sentences) + "," + std::to_string(s) + ",C," + std::to_string(number);
            for (int p = 0; p < 5; ++p) {
                const std::string name = std::to_string(number) + static_cast<char>('A' + (s - 1) * 5 + p);
                body += "," + (name + "    ").substr(0, 6);
                stored += " " + name;
            }
            bodies.push_back(body);
        }
        return bodies;
    };
    const std::map<int, int> sentences = {{27, 1}, {31, 2}, {35, 1}, {56, 2}, {60, 3}, {66, 3},
                                          {67, 2}, {72, 1}, {86, 3}, {98, 2}, {99, 1}};
    auto list = [&](const std::vector<int>& numbers) {
        std::vector<std::string> bodies;
        for (const int n : numbers) {
            if (n == 98) bodies.push_back("GPTXT,01,01,02,ANTSTATUS=OK");
            if (n == 99) bodies.push_back("PSLIB,,,J");
            for (const std::string& b : route(n, sentences.at(n))) bodies.push_back(b);
        }
        return bodies;
    };
    std::vector<std::string> waypoints = MlrWaypoints(11);
    waypoints.insert(waypoints.begin(), "GPDTM,W84,,0.0,N,0.0,E,0.0,W84");
    const std::vector<std::string> before = list({56, 60, 66, 86, 98, 99});
    const std::vector<std::string> after = list({27, 56, 67, 72, 60, 66, 35, 86, 98, 99, 31});
    const std::size_t firstOf60 = waypoints.size() + 2;
    std::string damaged = sim::NmeaLine(before[firstOf60 - waypoints.size()]);
    damaged.insert(20, "\xC3\xA9");
    MlrTextDownload(true, [&] {
        mlr.textWaypoints = waypoints;
        mlr.textRoutes = before;
        mlr.changeAtPass = 1;
        mlr.changedRoutes = after;
        mlr.startAt = firstOf60;
        mlr.noiseByPass = {{{firstOf60, damaged}}};
    });
    std::set<std::string> expected;
    for (const auto& [number, points] : asStored) expected.insert(points);
    EXPECT_EQ(StoredMlrRecords(true), expected);
    ExpectMlrListWhole(true);
}

// A time of day "hhmmss" so many seconds after noon.
std::string TimeAfterNoon(int seconds)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d%02d%02d", 12 + seconds / 3600 % 12, seconds / 60 % 60, seconds % 60);
    return text;
}

// MLR downloads from the menu on clean lines from receivers without checksums that mix in
// sentences of other kinds by their clock, whose text changes from one to the next: 50
// waypoints with "$GNGGA" (its time a second later each time) and "$PGRMZ" (an altitude
// counting up) before every 7th record, "$GPGSV" in three parts before every 13th and
// "$PGRME" before every 11th; routes with "$GPGBS" (a time) before every 7th record and
// "$GPDTM" before every 3rd while one route is deleted and another changed between
// passes; 50 waypoints with "$GNGGA" and "$PGRME" before every 7th record (or "$PGRME"
// before every 11th) while one waypoint is deleted. Read from the first record and from
// one in the middle, every
// record of the list as the receiver holds it at the end is stored, and no loss or noisy
// line is named. And four waypoints without checksums, 3P2Y and S0P each sent twice a
// cycle with I EQFIIADP between the first S0P and the second and I JLW last, "$PGRMM"
// after the first 3P2Y: read from the first S0P, whose line runs into the tail of
// I EQFIIADP's line in the second pass, every waypoint is stored, I EQFIIADP too (read
// whole in the other passes).
TEST_F(ReceiverDownloads, MlrDownloadsOfCleanLinesWithChangingSentencesStoreTheWholeList)
{
    const std::vector<std::string> fifty = MlrWaypoints(50);
    auto one = [](std::string body) { return [body](int) { return std::vector<std::string>{body}; }; };
    const sim::MlrReceiver::Interleaved gga{
        7, [](int n) {
            return std::vector<std::string>{"GNGGA," + TimeAfterNoon(n) +
                                            ",4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"};
        }};
    const sim::MlrReceiver::Interleaved altitude{
        7, [](int n) { return std::vector<std::string>{"PGRMZ," + std::to_string(240 + n) + ",f,3"}; }};
    const sim::MlrReceiver::Interleaved satellitesInThree{
        13, [](int) {
            return std::vector<std::string>{"GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00",
                                            "GPGSV,3,2,11,14,25,170,00,16,57,208,39,18,67,296,40,19,40,246,00",
                                            "GPGSV,3,3,11,22,42,067,42,24,14,311,43,27,05,244,00"};
        }};
    const sim::MlrReceiver::Interleaved positionError{11, one("PGRME,15.0,M,45.0,M,25.0,M")};
    const sim::MlrReceiver::Interleaved estimates{
        7, [](int n) { return std::vector<std::string>{"GPGBS," + TimeAfterNoon(n) + ".00,1.2,0.9,2.1,,,,"}; }};
    const sim::MlrReceiver::Interleaved datum{3, one("GPDTM,W84,,0.0,N,0.0,E,0.0,W84")};
    std::vector<std::string> routes;
    for (int r = 1; r <= 6; ++r) {
        char body[64];
        std::snprintf(body, sizeof body, "GPRTE,1,1,C,%02d,W%02d   ,W%02d   ", r, r, r + 1);
        routes.push_back(body);
    }
    std::vector<std::string> changedRoutes = routes;
    changedRoutes.erase(changedRoutes.begin() + 2);  // route 03 deleted
    changedRoutes[3] = "GPRTE,1,1,C,05,W09   ,W08   ";
    std::vector<std::string> withoutW17 = fifty, withoutW48 = fifty;
    withoutW17.erase(withoutW17.begin() + 17);
    withoutW48.erase(withoutW48.begin() + 48);
    // A receiver without checksums that sends these records and mixes in these sentences,
    // its list changed from pass `changeAt` on where `changed` holds the records.
    auto receiver = [](const std::vector<std::string>& waypoints, const std::vector<std::string>& routes,
                       const std::vector<sim::MlrReceiver::Interleaved>& interleaved, int changeAt = -1,
                       const std::vector<std::string>& changed = {}) {
        sim::MlrReceiver r;
        r.textWaypoints = waypoints;
        r.textRoutes = routes;
        r.withoutChecksums = true;
        r.interleaved = interleaved;
        r.changeAtPass = changeAt;
        (routes.empty() ? r.changedWaypoints : r.changedRoutes) = changed;
        return r;
    };
    const std::string p3 = "GPWPL,4807.038,N,01131.000,E,3P2Y  4", s0 = "GPWPL,1234.500,S,04512.250,W,S0P   7HARBOUR",
                      jl = "GPWPL,3300.120,N,11820.500,W,I JLW 2", eq = "GPWPL,5100.900,N,00012.300,E,I EQFIIADP";
    sim::MlrReceiver four = receiver({p3, s0, eq, s0, p3, jl}, {}, {});
    four.ownLinesBefore = {{1, "$PGRMM,WGS 84"}};
    four.noiseByPass = {{}, {{1, "$" + s0 + "IIADP\r\n"}, {2, ""}}};
    struct Case {
        const char* what;
        sim::MlrReceiver receiver;
        std::vector<std::string> last;  // the list at the end, of the download's kind
        std::vector<std::size_t> starts = {0, 23};
    };
    const Case cases[] = {
        {"50 waypoints among position, altitude, satellites and position error",
         receiver(fifty, {}, {gga, altitude, satellitesInThree, positionError}), fifty},
        {"routes among error estimates and a datum, one deleted and one changed",
         receiver(MlrWaypoints(12), routes, {estimates, datum}, 1, changedRoutes),
         changedRoutes,
         {0, 14}},
        {"50 waypoints among position and position error, W17 deleted",
         receiver(fifty, {}, {gga, {7, one("PGRME,15.0,M,45.0,M,25.0,M")}}, 1, withoutW17), withoutW17},
        {"50 waypoints among position and position error every 11th, W48 deleted",
         receiver(fifty, {}, {gga, positionError}, 2, withoutW48), withoutW48},
        {"four waypoints, S0P run into the tail of I EQFIIADP in the second pass", four, {p3, s0, eq, jl}, {1}},
    };
    for (const Case& c : cases)
        for (const std::size_t start : c.starts) {
            SCOPED_TRACE(std::string(c.what) + ", read from " + std::to_string(start));
            const bool ofRoutes = !c.receiver.textRoutes.empty();
            MlrTextDownload(ofRoutes, [&] {
                mlr = c.receiver;
                mlr.startAt = start;
            });
            if (HasFatalFailure()) return;
            std::set<std::string> expected;
            for (const std::string& b : c.last) expected.insert(MlrRecordAsStored(b));
            EXPECT_EQ(StoredMlrRecords(ofRoutes), expected);
            ExpectMlrListWhole(ofRoutes);
        }
}

// MLR downloads from the menu whose reading begins inside a run of three copies of one
// record, or on a receiver that holds one record: the reading stops on the copies as a
// first-key reader does, stores that record, and the status says that others could not be
// told; no box, since no loss is known.
TEST_F(ReceiverDownloads, MlrDownloadsReadingOnlyCopiesOfOneRecordSaySo)
{
    const std::vector<std::string> w = MlrWaypoints();
    std::vector<std::string> twelveLastThrice(w.begin(), w.end());
    twelveLastThrice.insert(twelveLastThrice.end(), {w[11], w[11]});
    const std::string point = "GPWPL,4500.000,N,01000.000,E,TR00010A-000100-083015-140704";
    const std::string note = " (one record sent over and over: any others could not be told)";
    struct Case {
        const char* what;
        const char* output;
        const char* command;
        std::vector<std::string> records, routes;
        std::size_t start;
        std::string status;
        std::set<std::string> stored;  // waypoint names, route numbers, or track points
    };
    const Case cases[] = {
        {"a receiver holding one waypoint", "wpts", "GetWaypointsfromGPS2Click", {w[0]}, {}, 0, "Waypoints Received", {"W00"}},
        {"read from the first of the last waypoint's three copies", "wpts", "GetWaypointsfromGPS2Click", twelveLastThrice,
         {}, 11, "Waypoints Received", {"W11"}},
        {"read from the first of a route sentence's three copies", "wpts", "GetRoutesfromGPS3Click", {w[0], w[1]},
         {"GPRTE,1,1,C,01,W00   ,W01   ", "GPRTE,1,1,C,02,W01   ,W00   ", "GPRTE,1,1,C,02,W01   ,W00   ",
          "GPRTE,1,1,C,02,W01   ,W00   ", "GPRTE,1,1,C,03,W00   ,W01   "},
         3, "Routes Received", {"02"}},
        {"read from the first of a track point's three copies", "track", "GetTrackfromGPS2Click",
         {point, point, point, "GPWPL,4530.000,N,01000.000,E,TR00020A-000100-083115-140704"}, {}, 0, "Track Received",
         {"1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data::ClearWaypoints(true);
        data::ClearRoutes();
        data::ClearAllTracks(false);
        dialogs.asked.clear();
        dialogs.messageAnswers.clear();
        const bool track = std::string(c.output) == "track";
        UseReceiver("mlr", [&] {
            mlrOutput = c.output;
            (track ? mlr.textTrack : mlr.textWaypoints) = c.records;
            mlr.textRoutes = c.routes;
            mlr.startAt = c.start;
        });
        if (!c.routes.empty()) dialogs.messageAnswers.push_back(platform::ModalResult::Ok);
        ASSERT_TRUE(core::RunCommand(c.command));
        std::set<std::string> stored;
        for (std::size_t k = 1; k < data::WaypointTable.size(); ++k)
            if (data::IsUsedSlot(data::WaypointTable[k])) stored.insert(data::WaypointTable[k].Name);
        for (std::size_t r = 0; r < data::RouteTable.size(); ++r)
            if (data::RouteTable[r].RoutePointCount > 0) {
                char number[4];
                std::snprintf(number, sizeof number, "%02zu", r);
                stored.insert(number);
            }
        if (track) stored.insert(std::to_string(data::TrackTable[1].PointCount));
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(form->StatusText(0), c.status + note);
        // Boxes about the GPS output: a loss, a noisy line, a failure.
        for (const std::string& text : dialogs.Texts()) EXPECT_EQ(text.find("GPS"), std::string::npos) << text;
    }
}

// The MLR waypoint download from the menu on a receiver without checksums whose list of
// three gains a waypoint every pass, the second line cut short in the first passes: no pass
// comes round, and the download ends by itself within a few dozen passes, naming the
// records it lost and storing only records the receiver sent, or naming the line too noisy
// and storing nothing, however many records the receiver is set to hold.
TEST_F(ReceiverDownloads, MlrDownloadOfAListThatGrowsEveryPassEndsByItself)
{
    const std::vector<std::string> w = MlrWaypoints(3);
    core::TheSettings().WaypointCapacity = data::WaypointSlots;
    MlrTextDownload(false, [&] {
        mlr.textWaypoints = w;
        mlr.withoutChecksums = true;
        mlr.growsEveryPass = true;
        // The second line cut in each of the first three passes: the download sees a cut one
        // wherever in them it starts reading.
        const std::map<std::size_t, std::string> cut{{1, "$" + w[1].substr(0, 20) + "\r\n"}};
        mlr.noiseByPass = {cut, cut, cut};
    });
    // It gives up after some 33 passes; a limit that grew with the list would read on to
    // some 175, as long as the receiver could hold records.
    int passes = 0;
    server.WithLock([&] { passes = mlr.PassesSent(); });
    EXPECT_LE(passes, 50);
    std::set<std::string> stored;
    for (std::size_t k = 1; k < data::WaypointTable.size(); ++k)
        if (data::IsUsedSlot(data::WaypointTable[k])) stored.insert(data::WaypointTable[k].Name);
    // The boxes about the GPS output: a loss, a noisy line, a failure.
    std::vector<std::string> texts = dialogs.Texts();
    std::erase_if(texts, [](const std::string& text) { return text.find("GPS") == std::string::npos; });
    for (const std::string& name : stored)
        EXPECT_TRUE(name == "W00" || name == "W01" || name == "W02" || (name.size() == 6 && name[0] == 'N')) << name;
    ASSERT_EQ(texts.size(), 1u) << form->StatusText(0);
    if (texts[0].ends_with("The line stayed too noisy to read a whole cycle of the GPS output")) {
        EXPECT_TRUE(stored.empty());
        return;
    }
    EXPECT_TRUE(form->StatusText(0).starts_with("Waypoints Received (")) << form->StatusText(0);
    EXPECT_TRUE(texts[0].starts_with("Waypoints damaged in two passes of the GPS output, not received:")) << texts[0];
}

// An MLR route of one sentence ("1 of 1", 4 points) that the receiver sends twice a cycle,
// on a clean line, edited on the receiver between its two sightings in one pass (before a
// route of its own, at the end of the list, or in a row): the route is stored in one of
// its versions, 4 points, never both sentences' points joined; one the receiver sends in
// two versions in every pass is named lost.
TEST_F(ReceiverDownloads, AnMlrRouteEditedBetweenItsTwoSightingsIsStoredInOneVersion)
{
    const std::string route = "GPRTE,1,1,C,01,W00   ,W01   ,W02   ,W03   ",
                      edited = "GPRTE,1,1,C,01,W04   ,W05   ,W06   ,W07   ", other = "GPRTE,1,1,C,02,W08   ,W09   ";
    const std::size_t waypoints = MlrWaypoints().size();
    struct Case {
        const char* what;
        std::vector<std::string> routes;
        std::size_t secondSighting;  // the route list's index of the route's second sentence
    };
    const Case cases[] = {
        {"apart, another route between", {route, other, route}, 2},
        {"apart, the other route last", {route, other, route, other}, 2},
        {"in a row", {other, route, route}, 2},
    };
    for (const Case& c : cases)
        for (const int editPass : {0, 1, 2})
            for (const std::size_t start : {std::size_t{0}, waypoints + c.secondSighting}) {
                SCOPED_TRACE(std::string(c.what) + ", edited in pass " + std::to_string(editPass) + ", read from " +
                             std::to_string(start));
                std::vector<std::string> after = c.routes;
                std::replace(after.begin(), after.end(), route, edited);
                MlrTextDownload(true, [&] {
                    mlr.textWaypoints = MlrWaypoints();
                    mlr.textRoutes = c.routes;
                    mlr.noiseByPass.assign(static_cast<std::size_t>(editPass) + 1, {});
                    mlr.noiseByPass.back()[waypoints + c.secondSighting] = sim::NmeaLine(edited);
                    mlr.changeAtPass = editPass + 1;
                    mlr.changedRoutes = after;
                    mlr.startAt = start;
                });
                if (HasFatalFailure()) return;
                const std::set<std::string> stored = StoredMlrRecords(true);
                EXPECT_TRUE(stored == (std::set<std::string>{MlrRecordAsStored(route), MlrRecordAsStored(other)}) ||
                            stored == (std::set<std::string>{MlrRecordAsStored(edited), MlrRecordAsStored(other)}))
                    << testing::PrintToString(stored);
                ExpectMlrListWhole(true);
            }
    // A receiver that sends both versions in every pass: the route is named lost, not stored.
    MlrTextDownload(true, [&] {
        mlr.textWaypoints = MlrWaypoints();
        mlr.textRoutes = {route, other, edited};
    });
    EXPECT_EQ(StoredMlrRecords(true), std::set<std::string>{MlrRecordAsStored(other)});
    EXPECT_EQ(form->StatusText(0), "Routes Received (1 damaged sentences skipped)");
    const std::vector<std::string> texts = dialogs.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "Route sentences damaged in two passes of the GPS output, not received:\r\n1 of Route 01"),
              texts.end())
        << testing::PrintToString(texts);
}

// The sentences of an MLR route, five points to a sentence, names padded to six characters.
std::vector<std::string> MlrRouteSentences(int number, const std::vector<std::string>& points)
{
    std::vector<std::string> bodies;
    const std::size_t count = (points.size() + 4) / 5;
    for (std::size_t s = 0; s < count; ++s) {
        std::string body = "GPRTE," + std::to_string(count) + "," + std::to_string(s + 1) + ",C," +
                           (number < 10 ? "0" : "") + std::to_string(number);
        for (std::size_t p = s * 5; p < std::min(points.size(), s * 5 + 5); ++p)
            body += "," + (points[p] + "      ").substr(0, 6);
        bodies.push_back(body);
    }
    return bodies;
}

// An MLR route of five sentences between two others, on a clean line, read from its second,
// third, fourth or fifth sentence, whose first and last sentences the receiver changes after
// the download read the last one and before the first came: no sentence number comes twice,
// yet the route is stored in one version (its new first sentence never joined to its old
// last one), and no loss is named.
TEST_F(ReceiverDownloads, AnMlrRouteReadFromInsideAndEditedAtBothEndsIsStoredInOneVersion)
{
    std::vector<std::string> points;
    for (char c = 'A'; c <= 'W'; ++c) points.push_back(std::string("24") + c);
    std::vector<std::string> edited = points;
    edited.front() = "24NEW";
    edited.back() = "24END";
    const std::vector<std::string> first = MlrRouteSentences(10, {"10A", "10B"}), last = MlrRouteSentences(31, {"31A"});
    auto list = [&](const std::vector<std::string>& route) {
        std::vector<std::string> bodies = first;
        for (const std::string& b : MlrRouteSentences(24, route)) bodies.push_back(b);
        bodies.push_back(last[0]);
        return bodies;
    };
    auto stored = [&](const std::vector<std::string>& route) {
        std::set<std::string> records = {MlrRecordAsStored(first[0]), MlrRecordAsStored(last[0])};
        std::string text = "24";
        for (const std::string& p : route) text += " " + p;
        records.insert(text);
        return records;
    };
    const std::vector<std::string> waypoints = MlrWaypoints(3);
    for (std::size_t sentence = 2; sentence <= 5; ++sentence) {
        SCOPED_TRACE("read from sentence " + std::to_string(sentence));
        MlrTextDownload(true, [&] {
            mlr.textWaypoints = waypoints;
            mlr.textRoutes = list(points);
            mlr.startAt = waypoints.size() + first.size() + sentence - 1;
            mlr.changeAtPass = 1;
            mlr.changedRoutes = list(edited);
        });
        if (HasFatalFailure()) return;
        const std::set<std::string> got = StoredMlrRecords(true);
        EXPECT_TRUE(got == stored(points) || got == stored(edited)) << testing::PrintToString(got);
        ExpectMlrListWhole(true);
    }
}

// MLR routes 10, 17, 24, 31 and 17 again (the receiver sends route 17 twice a cycle), on a
// clean line read from route 24's last sentence, route 17 gaining a sentence from the second
// pass on: the first reading meets route 17 in two versions, and the reading again begins
// at a copy of route 17 and comes round early, without routes 24 and 31. Those, read whole
// by the first reading, are stored as they are, and route 17 in one version; no loss is
// named.
TEST_F(ReceiverDownloads, AnMlrRouteSentTwiceThatGrowsLosesNoOtherRoute)
{
    auto points = [](int number, int count) {
        std::vector<std::string> names;
        for (int p = 0; p < count; ++p) names.push_back(std::to_string(number) + static_cast<char>('A' + p));
        return names;
    };
    auto asStored = [](int number, const std::vector<std::string>& names) {
        std::string text = std::to_string(number);
        for (const std::string& n : names) text += " " + n;
        return text;
    };
    const std::vector<std::string> r10 = points(10, 9), r17 = points(17, 9), grown = points(17, 14),
                                   r24 = points(24, 14), r31 = points(31, 5);
    auto list = [&](const std::vector<std::string>& route17) {
        std::vector<std::string> bodies;
        for (const auto& [number, names] : std::vector<std::pair<int, std::vector<std::string>>>{
                 {10, r10}, {17, route17}, {24, r24}, {31, r31}, {17, route17}})
            for (const std::string& b : MlrRouteSentences(number, names)) bodies.push_back(b);
        return bodies;
    };
    MlrTextDownload(true, [&] {
        mlr.textRoutes = list(r17);
        mlr.startAt = 6;
        mlr.changeAtPass = 1;
        mlr.changedRoutes = list(grown);
    });
    if (HasFatalFailure()) return;
    const std::set<std::string> others = {asStored(10, r10), asStored(24, r24), asStored(31, r31)};
    std::set<std::string> old = others, now = others;
    old.insert(asStored(17, r17));
    now.insert(asStored(17, grown));
    const std::set<std::string> got = StoredMlrRecords(true);
    EXPECT_TRUE(got == old || got == now) << testing::PrintToString(got);
    ExpectMlrListWhole(true);
}

// A Garmin receiver with two track logs: each becomes a track of its own with its length.
struct GarminTrackDownload : testsupport::ProgramTest {
    sim::GarminPtyServer receiver{sim::ModernProduct()};

    void SetUp() override
    {
        platform::InstallClock(&receiver.UseFakeClock());
        ProgramTest::SetUp();
        core::SetWaitHook(nullptr);  // waits move the receiver's clock
        core::TheSettings().GpsMake = "garmin";
        core::TheSettings().GpsComPort = 1;
        core::TheSettings().SerialDriver = 1;
        core::TheSettings().DistanceUnit = "Nautical Miles";
        core::TheMapSession().SphericalDistances = true;
        core::TheMapSession().SourceDatumIndex = core::TheMapSession().GpsDatumIndex = geodesy::Wgs84DatumIndex;
        platform::ClearComPortDevices();
        platform::SetComPortDevice(1, receiver.DevicePath());
        core::TheMapSession().MapLoaded = core::TheMapSession().ImageLoaded = true;
    }
    void TearDown() override
    {
        gps::CloseGpsPort();
        platform::ClearComPortDevices();
        data::ClearAllTracks(false);
        ProgramTest::TearDown();
        platform::InstallClock(nullptr);
    }
};

TEST_F(GarminTrackDownload, EachReceivedTrackShowsItsLengthInTrackControl)
{
    receiver.WithReceiver([](sim::GarminReceiver& r) {
        r.tracks = {{99, sim::D310("DAY 1")},           {34, sim::D301(45.0, 10.0, 86400, 10, true)},
                    {34, sim::D301(45.5, 10.0, 86460, 10, false)}, {99, sim::D310("DAY 2")},
                    {34, sim::D301(46.0, 10.0, 90000, 10, true)}, {34, sim::D301(46.25, 10.0, 90060, 10, false)}};
    });
    ASSERT_TRUE(core::RunCommand("GetTrackfromGPS1Click"));
    ASSERT_EQ(data::TrackTable[1].PointCount, 2) << form->StatusText(0);
    ASSERT_EQ(data::TrackTable[2].PointCount, 2);
    EXPECT_NEAR(data::TrackTable[1].TrackLengthCache, 30.0, 1e-4);
    EXPECT_NEAR(data::TrackTable[2].TrackLengthCache, 15.0, 1e-4);
    EXPECT_EQ(TrackControlDistance(1), "30.00");
    EXPECT_EQ(TrackControlDistance(2), "15.00");
}

// "Send Waypoints to GPS Using $GPWPL NMEA Sentence" while the moving map reads the same
// port: the moving map is stopped first and the sentence reaches the receiver, with
// either serial driver; the name goes as it stands.
// An NMEA receiver on COM1 (a pseudo-terminal), with either serial driver.
template <class Program>
struct NmeaReceiverOnCom1 : Program, ::testing::WithParamInterface<int> {
    testsupport::GpsPty receiver;

    void SetUp() override
    {
        Program::SetUp();
        core::TheSettings().GpsMake = "nmea";
        core::TheSettings().GpsComPort = 1;
        core::TheSettings().NmeaBaudRate = 4800;
        core::TheSettings().SerialDriver = this->GetParam();
        core::TheMapSession().NmeaOutputDatumIndex = core::TheMapSession().SourceDatumIndex;
        platform::ClearComPortDevices();
        platform::SetComPortDevice(1, receiver.DevicePath());
    }
    void TearDown() override
    {
        gps::CloseGpsPort();
        platform::ClearComPortDevices();
        Program::TearDown();
    }
};

struct WplSendWhileMovingMap : NmeaReceiverOnCom1<testsupport::ProgramTest> {
    void SetUp() override
    {
        NmeaReceiverOnCom1::SetUp();
        core::TheMapSession().MapLoaded = core::TheMapSession().ImageLoaded = true;
        data::ClearWaypoints(true);
        data::WayPoints& w = data::WaypointTable[1];
        w.Name = "Home by the lake", w.Lat = -33.5, w.Lon = 151.25;  // sent as it stands
    }
};

TEST_P(WplSendWhileMovingMap, TheMovingMapStopsAndTheSentenceGoesOut)
{
    ASSERT_TRUE(core::RunCommand("StartCommunication1Click"));
    ASSERT_TRUE(navigation::MovingMapStateOf().MovingMapOn);
    ASSERT_TRUE(gps::GpsPortIsOpen());

    dialogs.messageAnswers.push_back(platform::ModalResult::Ok);  // "This will Send the Waypoints to the GPS"
    ASSERT_TRUE(core::RunCommand("SendWplWaypoints1Click"));
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"This will Send the Waypoints to the GPS"});
    EXPECT_FALSE(navigation::MovingMapStateOf().MovingMapOn);
    EXPECT_EQ(receiver.ReceiveUntil("\r\n", 5000), "$GPWPL,3330.000,S,15115.000,E,Home by the lake*3A\r\n");
    EXPECT_EQ(form->StatusText(0), "Waypoints Sent");
    EXPECT_FALSE(gps::GpsPortIsOpen());
}

TEST_P(WplSendWhileMovingMap, APortThatCannotOpenIsSaid)
{
    platform::SetComPortDevice(1, dir.filePath("no-such-tty").toStdString());
    dialogs.messageAnswers.push_back(platform::ModalResult::Ok);
    ASSERT_TRUE(core::RunCommand("SendWplWaypoints1Click"));
    EXPECT_EQ(dialogs.Texts(),
              (std::vector<std::string>{"This will Send the Waypoints to the GPS", "Error opening com port"}));
    EXPECT_NE(form->StatusText(0), "Waypoints Sent");
}

INSTANTIATE_TEST_SUITE_P(BothDrivers, WplSendWhileMovingMap, ::testing::Values(1, 2),
                         [](const auto& info) { return "Driver" + std::to_string(info.param); });

// "Get Waypoints Using $GPWPL NMEA Sentence" into a program folder that cannot take the
// record of the received lines ("nmea_only.$$$" holds a folder): every waypoint is stored
// all the same, and the record's failure is said once, however many lines it misses.
struct WplDownload : NmeaReceiverOnCom1<testsupport::DemoMapTest> {};

TEST_P(WplDownload, EveryWaypointIsStoredWhenItsRecordCannotBeWritten)
{
    const std::string record = gps::WplRecordPath();
    std::filesystem::create_directory(record);
    const std::string sentences = testsupport::NmeaSentence("GPWPL,4518.000,N,02930.000,W,HOME") + "\r\n" +
                                  testsupport::NmeaSentence("GPWPL,4506.250,N,02915.500,W,CAMP") + "\r\n" +
                                  testsupport::NmeaSentence("GPWPL,4530.500,N,02901.250,W,PIER") + "\r\n";
    const auto stored = [] {
        int n = 0;
        for (int slot = 1; slot <= data::WaypointSlots; ++slot) n += data::IsUsedSlot(data::WaypointTable[std::size_t(slot)]);
        return n;
    };
    // The receiver sends once the window is up; the user closes it once all three came.
    bool closed = false;
    QTimer whenUp;
    QObject::connect(&whenUp, &QTimer::timeout, [&] {
        auto* window = dynamic_cast<gps::TfmDownloadWPL*>(QApplication::activeModalWidget());
        if (!window) return;
        whenUp.stop();
        receiver.Send(sentences);
        testsupport::ProcessUntil([&] { return stored() == 3; });
        window->bClose->click();
        closed = true;
    });
    whenUp.start(10);
    dialogs.messageAnswers.push_back(platform::ModalResult::Ok);  // "This will clear ALL the Waypoints from the Map"
    ASSERT_TRUE(core::RunCommand("GetWplWaypoints1Click"));
    ASSERT_TRUE(closed) << "the download window was not up";
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"This will clear ALL the Waypoints from the Map",
                                                         core::UnableToWriteText(record)}));
    struct Expected {
        const char* name;
        double lat, lon;
    } expected[] = {{"HOME", 45.3, -29.5}, {"CAMP", 45 + 6.25 / 60, -(29 + 15.5 / 60)}, {"PIER", 45 + 30.5 / 60, -(29 + 1.25 / 60)}};
    ASSERT_EQ(stored(), 3);
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const data::WayPoints& w = data::WaypointTable[i + 1];
        EXPECT_EQ(w.Name, expected[i].name);
        EXPECT_NEAR(w.Lat, expected[i].lat, 1e-9);
        EXPECT_NEAR(w.Lon, expected[i].lon, 1e-9);
    }
    EXPECT_EQ(form->StatusText(0), "Waypoints Received");
}

INSTANTIATE_TEST_SUITE_P(BothDrivers, WplDownload, ::testing::Values(1, 2),
                         [](const auto& info) { return "Driver" + std::to_string(info.param); });

}  // namespace
