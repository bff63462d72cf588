// Downloads from the receiver menus that the receiver cuts short, run through the main
// window against the simulated receivers on an in-process port: the receiver falls silent,
// or its link goes away, after the first record, in the middle or before the last. What
// stays on the map is what the status counts ("... - N Events taken"), it is marked unsaved
// so that the next clear, file or exit asks about it, and a download that kept nothing
// leaves the table as it was. Magellan keeps nothing of a cut list.
#include "app/ui/main_form.h"
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/ui/form_registry.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "data/route_table.h"
#include "data/track_store.h"
#include "gps/serial_link.h"
#include "gps/silva_link.h"
#include "platform/clock.h"
#include "platform/scripted_dialogs.h"
#include "tests/sim/garmin_receiver.h"
#include "tests/sim/lowrance_receiver.h"
#include "tests/sim/magellan_receiver.h"
#include "tests/sim/silva_receiver.h"
#include "tests/sim/sim_serial_port.h"
#include "tests/support/program_fixture.h"
#include "windows/ui/merge_events_dialog.h"
#include "windows/ui/routes_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTreeWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using sim::LowranceReceiver;

enum class Cut { Silence, LinkGone };
const char* CutName(Cut cut) { return cut == Cut::Silence ? "silence" : "link gone"; }

// The main window with a map open, its GPS port the simulated receiver's in-process wire,
// and the program's waits on a fake clock: a time-out means the receiver stayed silent.
struct DownloadsCutShort : testsupport::ProgramTest {
    platform::FakeClock clock;
    std::shared_ptr<sim::SimWire> wire = std::make_shared<sim::SimWire>();
    std::optional<sim::SimPortInstall> install;

    void SetUp() override
    {
        platform::InstallClock(&clock);
        ProgramTest::SetUp();
        install.emplace(wire);
        core::SetWaitHook(nullptr);
        core::TheSettings().GpsComPort = 1;
        core::TheSettings().SerialDriver = 1;
        core::TheMapSession().GpsDatumIndex = core::TheMapSession().SourceDatumIndex;
        core::TheMapSession().MapLoaded = core::TheMapSession().ImageLoaded = true;  // a map is open
    }
    void TearDown() override
    {
        gps::CloseGpsPort();
        install.reset();
        data::ClearAllTracks(false);
        ProgramTest::TearDown();
        platform::InstallClock(nullptr);
    }
    // The receiver answers through `feed` until `cutNow` says the request is the one the cut
    // falls on: from then on it answers nothing, and with the link gone no byte goes out.
    void Serve(const std::function<std::string(std::string_view)>& feed,
               const std::function<bool(std::string_view)>& cutNow, Cut cut)
    {
        wire->writeLimit = -1;
        auto cutDone = std::make_shared<bool>(false);
        wire->device = [this, feed, cutNow, cut, cutDone](std::string_view bytes) {
            if (!*cutDone && cutNow(bytes)) {
                *cutDone = true;
                if (cut == Cut::LinkGone) wire->writeLimit = 0;
            }
            return *cutDone ? std::string() : feed(bytes);
        };
    }
    // The slots used among 1..last: the count of a list.
    template <class Table>
    static int UsedSlots(const Table& table, int last)
    {
        int count = 0;
        for (int k = 1; k <= last; ++k) count += data::IsUsedSlot(table[static_cast<std::size_t>(k)]) ? 1 : 0;
        return count;
    }
    static int RoutesWithPoints()
    {
        int held = 0;
        for (const data::RouteRecord& r : data::RouteTable) held += r.RoutePointCount > 0;
        return held;
    }
};

// ---- Lowrance

std::string LowranceWaypoint(int number, double lat, double lon)
{
    std::string name = "WP" + std::to_string(number);
    name.resize(13, '\0');
    return LowranceReceiver::Le(number, 2) + LowranceReceiver::Le(1, 1) + LowranceReceiver::Le(2, 1) +
           LowranceReceiver::Le(sim::SimMercatorNorthing(lat), 4) + LowranceReceiver::Le(sim::SimMercatorEasting(lon), 4) +
           name + LowranceReceiver::Le(86400, 4);
}
std::string LowranceEvent(double lat, double lon)
{
    return LowranceReceiver::Le(sim::SimMercatorNorthing(lat), 4) + LowranceReceiver::Le(sim::SimMercatorEasting(lon), 4) +
           LowranceReceiver::Le(1, 1);
}
// A route record: point count, 13 name bytes, the waypoint numbers (from 0).
std::string LowranceRoute(const std::string& name, const std::vector<int>& numbers)
{
    std::string padded = name;
    padded.resize(13, '\0');
    std::string record = LowranceReceiver::Le(static_cast<int>(numbers.size()), 1) + padded;
    for (int n : numbers) record += LowranceReceiver::Le(n, 2);
    return record;
}

// Eight records of each list on the receiver (routes 3 and 6 empty); the download is cut
// when the request for record `at` (from 0) comes, so the records before it came.
TEST_F(DownloadsCutShort, LowranceListsKeepCountAndMarkWhatCame)
{
    constexpr int kRecords = 8;
    core::TheSettings().WaypointCapacity = kRecords;
    core::TheSettings().EventCapacity = 20;
    core::TheSettings().NumRoutes = kRecords;
    core::TheSettings().GpsMake = "lowrance";
    LowranceReceiver receiver;
    receiver.waypoints = kRecords;
    receiver.routes = kRecords;
    for (int n = 0; n < kRecords; ++n) {
        receiver.waypointRecords[n] = LowranceWaypoint(n, 45.0 + n * 0.01, -30.0 + n * 0.01);
        receiver.eventRecords.push_back(LowranceEvent(45.5 + n * 0.01, -29.5));
        receiver.routeRecords[n] = n == 3 || n == 6 ? LowranceRoute("", {}) : LowranceRoute("R" + std::to_string(n), {0, 1});
    }
    receiver.eventCount = kRecords;
    const auto routesBefore = [](int at) { return at - (at > 3) - (at > 6); };

    // The merge dialog's answer: by position, also off the map.
    const auto mergeByPosition = [] {
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<windows::TfmMergeEv*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->ByPosition->setChecked(true);
            dialog->NotonMap->setChecked(false);
            dialog->bOK->click();
        });
    };
    struct List {
        const char* command;
        int request;  // the command byte of the list's record requests
        const char* step;
        const char* records;
        std::function<int()> kept;   // what the table holds of the download
        std::function<bool()> saved;
        std::function<void()> before;  // what the table holds before, and the answers the command asks
        bool merge = false;
    };
    const List lists[] = {
        {"DownloadEvents1Click", 0x09, "Get Event Error", "Events", [] { return UsedSlots(data::EventTable, data::EventSlots); },
         [] { return core::TheMapSession().EventsSaved; },
         [this] {
             data::ClearEvents();
             dialogs.messageAnswers = {};
         }},
        {"MergeEventsfromGPS1Click", 0x09, "Get Event Error", "Events",
         [] { return UsedSlots(data::EventTable, data::EventSlots) - 1; }, [] { return core::TheMapSession().EventsSaved; },
         [&] {
             // One event of the user's, saved, at a place the receiver does not hold.
             data::ClearEvents();
             data::EventTable[5].Lat = 45.2;
             data::EventTable[5].Lon = -29.9;
             data::UpdateEventFileButton(true);
             mergeByPosition();
         },
         true},
        {"DownloadWaypoints1Click", 0x03, "Get Waypoint Error", "Waypoints",
         [] { return UsedSlots(data::WaypointTable, data::WaypointSlots); }, [] { return core::TheMapSession().WaypointsSaved; },
         [] { data::ClearWaypoints(true); }},
        {"GetRoutesfromGPS1Click", 0x05, "Get Route Error", "Routes", [] { return RoutesWithPoints(); },
         [] { return core::TheMapSession().RoutesSaved; },
         [this] { dialogs.messageAnswers = {platform::ModalResult::Ok}; }},
    };
    for (const List& list : lists)
        for (const int at : {0, 1, kRecords / 2, kRecords - 1})
            for (const Cut cut : {Cut::Silence, Cut::LinkGone}) {
                SCOPED_TRACE(std::string(list.command) + ", cut at record " + std::to_string(at) + ", " + CutName(cut));
                receiver.requests.clear();
                list.before();
                Serve([&](std::string_view bytes) { return receiver.Feed(bytes); },
                      [&, request = list.request](std::string_view bytes) {
                          if (bytes.size() < 3 || static_cast<unsigned char>(bytes[2]) != request) return false;
                          int asked = 0;
                          for (const sim::LowranceRequest& r : receiver.requests) asked += r.command == request;
                          return asked == at;
                      },
                      cut);
                ASSERT_TRUE(core::RunCommand(list.command));
                const int kept = list.records == std::string("Routes") ? routesBefore(at) : at;
                EXPECT_EQ(list.kept(), kept);
                EXPECT_EQ(form->StatusText(0), std::string(list.step) + " - " + std::to_string(kept) + " " + list.records + " taken");
                // Kept and unsaved, or nothing came and the saved state is as it was.
                EXPECT_EQ(list.saved(), kept == 0);
                if (list.merge) {
                    EXPECT_NEAR(data::EventTable[5].Lat, 45.2, 1e-9) << "the user's event stays";
                }
                EXPECT_FALSE(gps::GpsPortIsOpen());
            }
}

// ---- Garmin

// The download is cut once the host acknowledged record `after` of the list: the records
// after it never come. Six waypoints; a track log of a header and six points; two routes of
// two points with a link between them. A route is kept once the next header showed it ended.
TEST_F(DownloadsCutShort, GarminListsKeepCountAndMarkWhatCame)
{
    core::TheSettings().GpsMake = "garmin";
    core::TheSettings().WaypointNameLength = 10;
    sim::GarminReceiver receiver(sim::ModernProduct());
    for (int n = 0; n < 6; ++n) {
        receiver.waypoints.push_back({35, sim::D108("WP" + std::to_string(n), 45.1 + n * 0.01, -29.5, "", 18, 0, 0)});
        receiver.tracks.push_back({34, sim::D301(45.2 + n * 0.01, -29.5, 86400, 10, n == 0)});
    }
    receiver.tracks.insert(receiver.tracks.begin(), {99, sim::D310("DAY 1")});
    for (int r = 1; r <= 2; ++r)
        receiver.routes.insert(receiver.routes.end(),
                               {{29, sim::D201(r, "ROUTE" + std::to_string(r))},
                                {30, sim::D108("R" + std::to_string(r) + "A", 45.3, -29.6 + r * 0.1, "", 18, 0, 0)},
                                {98, sim::D210()},
                                {30, sim::D108("R" + std::to_string(r) + "B", 45.4, -29.6 + r * 0.1, "", 18, 0, 0)}});
    const auto trackPoints = [] {
        int points = 0;
        for (const data::TTrackSlot& t : data::TrackTable) points += t.PointCount;
        return points;
    };
    struct List {
        const char* command;
        std::vector<int> ids;  // of the list's records
        const char* step;
        const char* kind;
        std::function<int(int after)> kept;  // what the list keeps of `after` records
        std::function<int()> held;
        std::function<bool()> saved;
        int records;
    };
    // A list that kept nothing is as the clear before left it: saved.
    const List lists[] = {
        {"GetWaypointsfromGPS1Click", {35}, "Get Waypoint Error", "Waypoints", [](int after) { return after; },
         [] { return UsedSlots(data::WaypointTable, data::WaypointSlots); }, [] { return core::TheMapSession().WaypointsSaved; },
         6},
        {"GetTrackfromGPS1Click", {99, 34}, "Get Track Point Error", "Track Points", [](int after) { return after - 1; },
         trackPoints, [] { return data::TrackTable[1].TrackSaved; }, 7},
        {"GetRoutesfromGPS2Click", {29, 30, 98}, "Get Route Record Error", "Routes", [](int after) { return after >= 5 ? 1 : 0; },
         [] { return RoutesWithPoints(); }, [] { return core::TheMapSession().RoutesSaved; }, 8},
    };
    for (const List& list : lists)
        for (const int after : {1, list.records / 2, list.records - 1})
            for (const Cut cut : {Cut::Silence, Cut::LinkGone}) {
                SCOPED_TRACE(std::string(list.command) + ", cut after record " + std::to_string(after) + ", " + CutName(cut));
                data::ClearWaypoints(true);
                data::ClearAllTracks(false);
                dialogs.messageAnswers = {platform::ModalResult::Ok};  // the routes' question
                Serve([&](std::string_view bytes) { return receiver.Feed(bytes); },
                      [&, acknowledged = 0](std::string_view bytes) mutable {
                          // An acknowledgement: DLE, ACK, its size, the id acknowledged.
                          for (std::size_t at = bytes.find("\x10\x06\x02"); at != std::string_view::npos && at + 3 < bytes.size();
                               at = bytes.find("\x10\x06\x02", at + 1)) {
                              const int id = static_cast<unsigned char>(bytes[at + 3]);
                              if (std::find(list.ids.begin(), list.ids.end(), id) != list.ids.end()) ++acknowledged;
                          }
                          return acknowledged >= after;
                      },
                      cut);
                ASSERT_TRUE(core::RunCommand(list.command));
                const int kept = list.kept(after);
                EXPECT_EQ(list.held(), kept);
                EXPECT_EQ(form->StatusText(0), std::string(list.step) + " - " + std::to_string(kept) + " " + list.kind + " taken");
                EXPECT_EQ(list.saved(), kept == 0);
                EXPECT_FALSE(gps::GpsPortIsOpen());
            }
}

// ---- Brunton/Silva

// Routes 1, 2, 4 and 5 on the receiver (4 in two records), 3 empty: the download of all is
// cut at a record of a route, so that the routes before it came whole.
TEST_F(DownloadsCutShort, SilvaRoutesCountTheRoutesKept)
{
    core::TheSettings().GpsMake = "silva";
    core::TheSettings().WaypointCapacity = 20;
    sim::SilvaReceiver receiver;
    const auto numbers = [](std::initializer_list<int> values) {
        std::string out;
        for (int v : values) out += {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
        return out;
    };
    const auto route = [&](int r, int points) {
        receiver.records[gps::SilvaRouteHeaderIndex(r)] = std::string(10, '\0') + static_cast<char>(points) + std::string(5, '\0');
    };
    route(1, 2);
    receiver.records[gps::SilvaRouteRecordIndex(1, 0)] = numbers({5, 6, 0, 0, 0, 0, 0, 0});
    route(2, 2);
    receiver.records[gps::SilvaRouteRecordIndex(2, 0)] = numbers({6, 7, 0, 0, 0, 0, 0, 0});
    route(4, 10);
    receiver.records[gps::SilvaRouteRecordIndex(4, 0)] = numbers({1, 2, 3, 4, 5, 6, 7, 8});
    receiver.records[gps::SilvaRouteRecordIndex(4, 1)] = numbers({9, 10, 0, 0, 0, 0, 0, 0});
    route(5, 2);
    receiver.records[gps::SilvaRouteRecordIndex(5, 0)] = numbers({1, 2, 0, 0, 0, 0, 0, 0});
    const struct {
        int index;  // the record whose request the cut falls on
        int kept;
    } cuts[] = {
        {gps::SilvaRouteRecordIndex(2, 0), 1},
        {gps::SilvaRouteRecordIndex(4, 1), 2},
        {gps::SilvaRouteRecordIndex(5, 0), 3},
    };
    for (const auto& c : cuts)
        for (const Cut cut : {Cut::Silence, Cut::LinkGone}) {
            SCOPED_TRACE("cut at record " + std::to_string(c.index) + ", " + CutName(cut));
            receiver.packetMode = false;
            Serve([&](std::string_view bytes) { return receiver.Feed(bytes); },
                  [index = c.index](std::string_view bytes) {
                      return bytes.size() > 5 && static_cast<unsigned char>(bytes[0]) == 0x81 &&
                             static_cast<unsigned char>(bytes[1]) == 0x3C &&
                             (static_cast<unsigned char>(bytes[4]) | static_cast<unsigned char>(bytes[5]) << 8) == index;
                  },
                  cut);
            dialogs.messageAnswers = {platform::ModalResult::Ok};
            ASSERT_TRUE(core::RunCommand("silvaGetRoutesfromGPS4Click"));
            EXPECT_EQ(RoutesWithPoints(), c.kept);
            EXPECT_EQ(data::RouteTable[3].RoutePointCount, 0);
            EXPECT_EQ(form->StatusText(0), "Get Route Record Error - " + std::to_string(c.kept) + " Routes taken");
            EXPECT_FALSE(core::TheMapSession().RoutesSaved);
            EXPECT_FALSE(gps::GpsPortIsOpen());
        }

    // Get of route 4 alone from the route editor, cut in its second record: the user's route
    // 4 stays as it was.
    ASSERT_TRUE(core::RunCommand("Routes1Click"));
    auto* editor = dynamic_cast<windows::TfmRoutes*>(core::FindForm("fmRoutes"));
    ASSERT_NE(editor, nullptr);
    data::ClearRoutes();
    data::RouteTable[4].Name = "MINE";
    data::SetRoutePoint(3, 4, 1);
    data::RouteTable[4].RoutePointCount = 1;
    editor->RefreshRouteList(false, 0);
    for (int row = 0; row < editor->RoutesView->topLevelItemCount(); ++row)
        if (editor->RoutesView->topLevelItem(row)->text(0).trimmed() == "4")
            editor->RoutesView->setCurrentItem(editor->RoutesView->topLevelItem(row));
    for (const Cut cut : {Cut::Silence, Cut::LinkGone}) {
        SCOPED_TRACE(std::string("route 4 alone, ") + CutName(cut));
        receiver.packetMode = false;
        Serve([&](std::string_view bytes) { return receiver.Feed(bytes); },
              [](std::string_view bytes) {
                  return bytes.size() > 5 && static_cast<unsigned char>(bytes[1]) == 0x3C &&
                         (static_cast<unsigned char>(bytes[4]) | static_cast<unsigned char>(bytes[5]) << 8) ==
                             gps::SilvaRouteRecordIndex(4, 1);
              },
              cut);
        editor->findChild<QAbstractButton*>("bGet")->click();
        EXPECT_EQ(data::RouteTable[4].Name, "MINE");
        EXPECT_EQ(data::RouteTable[4].RoutePointCount, 1);
        EXPECT_EQ(data::RouteTable[4].Wprr[1].WaypointNumber, 3);
        EXPECT_EQ(form->StatusText(0), "Get Route Record Error - 0 Routes taken");
    }
}

// Waypoints and track 1 from a Brunton/Silva receiver that falls silent before the first
// record it announced: nothing came, so the list is the empty one it was, and saved.
TEST_F(DownloadsCutShort, SilvaListsCutAtTheFirstRecordStaySaved)
{
    core::TheSettings().GpsMake = "silva";
    sim::SilvaReceiver receiver;
    receiver.records[29] = std::string(16, '\x01');
    receiver.trackPoints = {std::string(15, '\x01')};
    receiver.unstreamedRecords = 1;
    const struct {
        const char* command;
        const char* status;
        std::function<bool()> saved;
    } lists[] = {
        {"SilvaGetWaypointsfromGPS3Click", "Get Waypoint Error - 0 Waypoints taken", [] { return core::TheMapSession().WaypointsSaved; }},
        {"SilvaGetTrackfromGPS3Click", "Get Track Point Error - 0 Track Points taken", [] { return data::TrackTable[1].TrackSaved; }},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.command);
        data::ClearWaypoints(true);
        data::ClearAllTracks(false);
        receiver.packetMode = false;
        Serve([&](std::string_view bytes) { return receiver.Feed(bytes); }, [](std::string_view) { return false; }, Cut::Silence);
        ASSERT_TRUE(core::RunCommand(list.command));
        EXPECT_EQ(form->StatusText(0), list.status);
        EXPECT_TRUE(list.saved());
        EXPECT_EQ(UsedSlots(data::WaypointTable, data::WaypointSlots), 0);
        EXPECT_EQ(data::TrackTable[1].PointCount, 0);
        EXPECT_FALSE(gps::GpsPortIsOpen());
    }
}

// ---- The route editor's Get of one route

// Get in the route editor against each make's receiver, which holds route 2 (waypoints 1
// and 2) and not route 3. Route 2 comes into the user's route 2; route 3, from a download
// that came whole, is emptied and named missing, the routes marked changed only when it
// held a point; a download cut short (Garmin before the route's header, Magellan at the
// route request, Brunton/Silva inside route 2) leaves route and saved mark as they were,
// and does not call the route missing: the link says it failed.
TEST_F(DownloadsCutShort, RouteEditorGetTakesAHeldRouteAndEmptiesOneTheReceiverLacks)
{
    core::TheSettings().WaypointCapacity = 20;
    core::TheSettings().WaypointNameLength = 10;
    data::ClearWaypoints(true);
    for (int w = 1; w <= 3; ++w) {
        data::WaypointTable[static_cast<std::size_t>(w)].Name = "W" + std::to_string(w);
        data::WaypointTable[static_cast<std::size_t>(w)].Lat = 45.1 + w * 0.01;
        data::WaypointTable[static_cast<std::size_t>(w)].Lon = -29.5;
    }
    sim::GarminReceiver garmin(sim::ModernProduct());
    garmin.routes = {{29, sim::D201(2, "LAKE")}, {30, sim::D108("W1", 45.11, -29.5, "", 18, 0, 0)}, {98, sim::D210()},
                     {30, sim::D108("W2", 45.12, -29.5, "", 18, 0, 0)}};
    sim::MagellanReceiver magellan;
    magellan.routes = {"PMGNRTE,1,1,c,2,W1,a,W2,a"};
    sim::SilvaReceiver silva;
    silva.records[gps::SilvaRouteHeaderIndex(2)] = std::string(10, '\0') + '\x02' + std::string(5, '\0');
    silva.records[gps::SilvaRouteRecordIndex(2, 0)] = std::string("\x01\0\x02\0", 4) + std::string(12, '\0');
    const auto ack = [](std::string_view bytes, int id) {  // DLE, ACK, its size, the id acknowledged
        return bytes.find(std::string("\x10\x06\x02") + static_cast<char>(id)) != std::string_view::npos;
    };
    const struct {
        const char* make;
        std::function<std::string(std::string_view)> feed;
        std::function<bool(std::string_view)> cutAt;
        bool asks;  // the editor asks before the download
        const char* received;
    } makes[] = {
        {"garmin", [&](std::string_view b) { return garmin.Feed(b); }, [&](std::string_view b) { return ack(b, 27); }, true,
         "Route 2 Received"},
        {"magellan", [&](std::string_view b) { return magellan.Feed(b); },
         [](std::string_view b) { return b.find("PMGNCMD,ROUTE") != std::string_view::npos; }, false, "Route received"},
        {"silva", [&](std::string_view b) { return silva.Feed(b); },
         [](std::string_view b) {
             return b.size() > 5 && static_cast<unsigned char>(b[1]) == 0x3C &&
                    (static_cast<unsigned char>(b[4]) | static_cast<unsigned char>(b[5]) << 8) == gps::SilvaRouteRecordIndex(2, 0);
         },
         false, "Route received"},
    };
    const std::string missing = "The selected Route does not exist in the GPS";
    ASSERT_TRUE(core::RunCommand("Routes1Click"));
    auto* editor = dynamic_cast<windows::TfmRoutes*>(core::FindForm("fmRoutes"));
    ASSERT_NE(editor, nullptr);
    // The user's route: waypoint 3, saved.
    const auto mine = [](int route) {
        data::RouteTable[static_cast<std::size_t>(route)].Name = "MINE";
        data::SetRoutePoint(3, route, 1);
        data::RouteTable[static_cast<std::size_t>(route)].RoutePointCount = 1;
        data::UpdateRouteFileButton(true);
    };
    const auto points = [](int route) {
        std::vector<int> numbers;
        for (int p = 1; p <= data::RoutePointSlots; ++p)
            if (const int w = data::RouteTable[static_cast<std::size_t>(route)].Wprr[static_cast<std::size_t>(p)].WaypointNumber)
                numbers.push_back(w);
        return numbers;
    };
    for (const auto& m : makes) {
        core::TheSettings().GpsMake = m.make;
        const auto get = [&](int route, const std::function<bool(std::string_view)>& cutAt, Cut cut) {
            silva.packetMode = false;  // as after a download that was cut
            Serve(m.feed, cutAt, cut);
            editor->RefreshRouteList(false, 0);
            for (int row = 0; row < editor->RoutesView->topLevelItemCount(); ++row)
                if (editor->RoutesView->topLevelItem(row)->text(0).trimmed() == QString::number(route))
                    editor->RoutesView->setCurrentItem(editor->RoutesView->topLevelItem(row));
            dialogs.asked.clear();
            dialogs.messageAnswers = {};
            if (m.asks) dialogs.messageAnswers.push_back(platform::ModalResult::Yes);
            editor->findChild<QAbstractButton*>("bGet")->click();
            std::vector<std::string> boxes = dialogs.Texts();
            if (m.asks && !boxes.empty() && boxes.front() == "Get the Selected Route from the GPS") boxes.erase(boxes.begin());
            return boxes;
        };
        const auto never = [](std::string_view) { return false; };
        {
            SCOPED_TRACE(std::string(m.make) + ", the route it holds");
            data::ClearRoutes();
            mine(2);
            const std::vector<std::string> boxes = get(2, never, Cut::Silence);
            EXPECT_EQ(std::count(boxes.begin(), boxes.end(), missing), 0);
            EXPECT_EQ(points(2), (std::vector<int>{1, 2}));
            EXPECT_EQ(form->StatusText(0), m.received);
            EXPECT_FALSE(core::TheMapSession().RoutesSaved);
        }
        {
            SCOPED_TRACE(std::string(m.make) + ", a route it lacks");
            data::ClearRoutes();
            mine(3);
            std::vector<std::string> boxes = get(3, never, Cut::Silence);
            EXPECT_EQ(std::count(boxes.begin(), boxes.end(), missing), 1);
            EXPECT_TRUE(points(3).empty());
            EXPECT_EQ(data::RouteTable[3].RoutePointCount, 0);
            EXPECT_EQ(form->StatusText(0), missing);
            EXPECT_FALSE(core::TheMapSession().RoutesSaved);
            // Again, the route empty now: nothing changes.
            data::UpdateRouteFileButton(true);
            boxes = get(3, never, Cut::Silence);
            EXPECT_EQ(std::count(boxes.begin(), boxes.end(), missing), 1);
            EXPECT_TRUE(core::TheMapSession().RoutesSaved);
        }
        for (const Cut cut : {Cut::Silence, Cut::LinkGone}) {
            SCOPED_TRACE(std::string(m.make) + ", cut short, " + CutName(cut));
            data::ClearRoutes();
            mine(2);
            const std::vector<std::string> boxes = get(2, m.cutAt, cut);
            EXPECT_EQ(std::find(boxes.begin(), boxes.end(), missing), boxes.end());
            EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [](const std::string& b) { return b.starts_with("Failure to"); }))
                << ::testing::PrintToString(boxes);
            EXPECT_EQ(data::RouteTable[2].Name, "MINE");
            EXPECT_EQ(points(2), std::vector<int>{3});
            EXPECT_EQ(form->StatusText(0).find("eceived"), std::string::npos) << form->StatusText(0);
            EXPECT_TRUE(core::TheMapSession().RoutesSaved);
            EXPECT_FALSE(gps::GpsPortIsOpen());
        }
    }
}

// ---- Magellan

// A list the receiver stops sending part way is not kept: the waypoints and routes were
// cleared when the user agreed, and track 1 stays as it was, saved. (The receiver sends a
// list whole on one request, the host answering nothing: a link gone is a silence.)
TEST_F(DownloadsCutShort, MagellanKeepsNothingOfACutList)
{
    core::TheSettings().GpsMake = "magellan";
    sim::MagellanReceiver receiver;
    for (int n = 0; n < 6; ++n) {
        const std::string lat = "45" + std::to_string(10 + n) + ".000";
        receiver.waypoints.push_back("PMGNWPL," + lat + ",N,02930.000,W,0000010,M,WP" + std::to_string(n) + ",,a");
        receiver.track.push_back("PMGNTRK," + lat + ",N,02930.000,W,00010,M,083015.00,A,,140704");
        receiver.routes.push_back("PMGNRTE,6," + std::to_string(n + 1) + ",c,1,WP0,a,WP1,a");
    }
    const struct {
        const char* command;
        platform::ModalResult answer;  // to the command's question
        std::function<int()> held;
    } lists[] = {
        {"MagGetWaypointsFromGPS1Click", platform::ModalResult::Ok, [] { return UsedSlots(data::WaypointTable, data::WaypointSlots); }},
        {"MagGetRoutefromGPSClick", platform::ModalResult::Ok, [] { return RoutesWithPoints(); }},
        {"MagGetTrackfromGPSClick", platform::ModalResult::Yes, [] { return data::TrackTable[1].PointCount - 1; }},
    };
    for (const auto& list : lists)
        for (const int after : {1, 3, 5}) {
            SCOPED_TRACE(std::string(list.command) + ", cut after " + std::to_string(after));
            data::ClearWaypoints(true);
            data::ClearRoutes();
            data::ClearAllTracks(false);
            ASSERT_TRUE(data::AddTrackPoint(1, 0, 45000, 10, -29.5, 45.5));
            data::TrackTable[1].PointCount = 1;
            data::TrackTable[1].TrackSaved = true;
            receiver.stopAfter = after;
            Serve([&](std::string_view bytes) { return receiver.Feed(bytes); }, [](std::string_view) { return false; },
                  Cut::Silence);
            dialogs.messageAnswers = {list.answer};
            ASSERT_TRUE(core::RunCommand(list.command));
            EXPECT_EQ(list.held(), 0);
            EXPECT_EQ(data::TrackTable[1].PointCount, 1);
            EXPECT_TRUE(data::TrackTable[1].TrackSaved);
            EXPECT_FALSE(gps::GpsPortIsOpen());
        }
}

}  // namespace
