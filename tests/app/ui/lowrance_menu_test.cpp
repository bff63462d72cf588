// The "Lowrance " menu and "Simulated GPS" as a user meets them: make "lowrance", the
// simulated receiver's pseudo-terminal as port 1, the commands run by name; the simulated
// screen follows waypoint changes and the tool-mode-4 click; a USR file replaces only the
// kinds of object it holds.
#include "data/route_table.h"
#include "app/program_state.h"
#include "app/ui/form_catalogue.h"
#include "core/ui/form_registry.h"
#include "core/ui/small_dialogs.h"
#include "app/ui/main_form.h"
#include "core/command_registry.h"
#include "core/globals.h"
#include "data/object_stores.h"
#include "data/data_file_fields.h"
#include "data/lowrance_usr_file.h"
#include "data/object_tables.h"
#include "data/track_store.h"
#include "gps/lowrance_link.h"
#include "gps/serial_link.h"
#include "gps/ui/sim_gps_windows.h"
#include "mapview/distance_tool.h"
#include "mapview/map_click_actions.h"
#include "platform/com_ports.h"
#include "platform/scripted_dialogs.h"
#include "windows/ui/merge_events_dialog.h"
#include "tests/sim/lowrance_receiver.h"
#include "tests/sim/pty_server.h"
#include "tests/support/program_fixture.h"
#include "tests/support/time_zone.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace {

// Runs the Lowrance commands by name against a simulated receiver and checks what reached it and
// what came back. A command opens port 1, which SetUp points at the pseudo-terminal; the server
// hands the bytes to the receiver, and the tests read the outcome from the object tables, the
// status texts, the scripted dialogs and the receiver's list of requests. The receiver is shared
// with the server, so the tests touch its state inside WithLock. Answers to windows and messages
// must be queued before the command runs, because the command blocks until it has them.
struct LowranceMenuTest : testsupport::DemoMapTest {
    sim::LowranceReceiver receiver;
    // Declared after the receiver because its callback uses it: members are destroyed in reverse
    // order, so the server is gone before the receiver it feeds.
    sim::PtyServer server{[this](std::string_view bytes) { return receiver.Feed(bytes); }};

    void SetUp() override
    {
        DemoMapTest::SetUp();
        // The tests fill the tables themselves: the demo map's waypoints, events and routes go.
        data::ClearRoutes();
        data::ClearEvents();
        data::ClearWaypoints(true);
        core::TheSettings().GpsMake = "lowrance";
        core::TheSettings().GpsComPort = 1;
        core::TheSettings().SerialDriver = 1;
        // With the receiver's datum set to that of the map, a position sent and the same position
        // in the tables can be compared without a datum shift between them.
        core::TheMapSession().GpsDatumIndex = core::TheMapSession().SourceDatumIndex;
        // Ports set by an earlier test are dropped first, so that port 1 is the one device known.
        platform::ClearComPortDevices();
        platform::SetComPortDevice(1, server.DevicePath());
        core::TheSettings().WaypointCapacity = 3;                 // after the window read its settings
        // The range lies above the slots these tests fill (1, 2 and 5), so none of their waypoints
        // counts as reserved.
        core::TheSettings().ReservedWaypointRange = {100, 120};
    }
    void TearDown() override
    {
        // topLevelWidgets returns a list of its own, so closing windows inside the loop does not
        // disturb the walk over it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<gps::SimGpsWindow*>(w)) w->close();  // the simulated screen's close box
        // The port is closed while the pseudo-terminal still exists: the server is a member and
        // goes only after TearDown has returned.
        gps::CloseGpsPort();
        platform::ClearComPortDevices();
        DemoMapTest::TearDown();
    }
};

TEST_F(LowranceMenuTest, WaypointCommandsReachTheReceiver)
{
    // The name field has a fixed width of 13 bytes: the four letters of CAMP and nine zero bytes
    // after them.
    std::string name = "CAMP";
    name.resize(13, '\0');
    server.WithLock([&] {
        // The record is 2 + 2 + 4 + 4 + 13 + 4 = 29 bytes long. The receiver counts waypoints from
        // 0 and the table from 1, so its number 1 is expected in WaypointTable[2] below.
        receiver.waypointRecords[1] = sim::LowranceReceiver::Le(1, 2) + sim::LowranceReceiver::Le(0, 2) +
                                      sim::LowranceReceiver::Le(sim::SimMercatorNorthing(45.5), 4) +
                                      sim::LowranceReceiver::Le(sim::SimMercatorEasting(-122.25), 4) + name +
                                      sim::LowranceReceiver::Le(0, 4);
    });
    ASSERT_TRUE(core::RunCommand("DownloadWaypoints1Click"));
    EXPECT_EQ(data::WaypointTable[2].Name, "CAMP");
    EXPECT_EQ(form->StatusText(0), "Waypoints Received");
    // The command opens the port for its own use and has to close it again, otherwise the upload
    // that follows would start with the port taken.
    EXPECT_FALSE(gps::GpsPortIsOpen());

    dialogs.messageAnswers.push_back(platform::ModalResult::Ok);
    ASSERT_TRUE(core::RunCommand("UploadWayPoints1Click"));
    EXPECT_EQ(form->StatusText(0), "Waypoints Sent");
    // Requests of the download are in the same list, so the count takes command 0x04 alone. One is
    // expected because the table holds one waypoint, the one just downloaded.
    int sets = 0;
    server.WithLock([&] {
        for (const sim::LowranceRequest& r : receiver.requests) sets += r.command == 0x04;
    });
    EXPECT_EQ(sets, 1);
    EXPECT_EQ(dialogs.Texts().size(), 1u) << testing::PrintToString(dialogs.Texts());  // the confirmation only
}

// A delete that fails part way says so and shows the waypoint count, as the other
// waypoint commands do: the receiver holds one waypoint, the second number is refused.
TEST_F(LowranceMenuTest, AFailedDeleteShowsTheWaypointCount)
{
    server.WithLock([&] { receiver.waypoints = 1; });
    // Blanked so that the text found there afterwards can only come from this command.
    form->SetStatusText(2, "");
    dialogs.messageAnswers = {platform::ModalResult::Yes, platform::ModalResult::Yes};
    ASSERT_TRUE(core::RunCommand("ClearUnResWaypoints1Click"));
    EXPECT_EQ(form->StatusText(0), "Waypoint Error");
    // The table was emptied in SetUp, hence 0, and 3 is the capacity set there.
    EXPECT_EQ(form->StatusText(2), "Waypoints Used : 0 of 3");
    int sets = 0;
    server.WithLock([&] {
        for (const sim::LowranceRequest& r : receiver.requests) sets += r.command == 0x04;
    });
    EXPECT_EQ(sets, 1);  // waypoint 1 emptied, then the range stopped it
    EXPECT_FALSE(gps::GpsPortIsOpen());
}

TEST_F(LowranceMenuTest, SimulatedScreenFollowsWaypointsAndTheMarkClick)
{
    ASSERT_TRUE(core::RunCommand("SimulatedGPS1Click"));
    QWidget* screen = nullptr;
    // Looked for among all widgets by object name; the visibility test keeps a window of that name
    // that was made but not shown from being taken for the open screen.
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == "fmSimLowrance" && w->isVisible()) screen = w;
    ASSERT_NE(screen, nullptr);
    // The button on the main form mirrors the screen: down while it is open, and up again after
    // the close at the end of this test.
    EXPECT_TRUE(form->Button("bShowGPS")->isDown());
    auto* sim = qobject_cast<gps::SimGpsWindow*>(screen);
    ASSERT_NE(sim, nullptr);

    mapview::ClickHooks().CentreSimulatedScreen(45.5, -122.25);  // what a tool-mode-4 click passes on
    EXPECT_EQ(sim->Screen().centreX, gps::SimMercatorX(-122.25));
    // Taken after the centring and before the waypoint is set, so that a difference between the
    // two plots comes from the waypoint. The waypoint is put exactly at the centre, where it is
    // sure to be in view.
    const QImage before = sim->Plot();
    data::WaypointTable[1].Lat = 45.5;
    data::WaypointTable[1].Lon = -122.25;
    // The table was written directly, past the commands that edit waypoints, so the test itself
    // asks for the refresh through the store's hook.
    data::StoreSimulator().SimGpsRefresh();
    EXPECT_NE(sim->Plot(), before);

    screen->close();
    EXPECT_FALSE(gps::SimScreenOpen());
    EXPECT_FALSE(form->Button("bShowGPS")->isDown());
}

// The mark tool's click marks a position; once the tool is off (its own crosses gone)
// the map shows the marked position's red cross only while a simulated screen is open
// (that screen's centre).
TEST_F(LowranceMenuTest, TheMarkedPositionsCrossShowsWhileTheSimulatedScreenIsOpen)
{
    QAbstractButton* mark = form->Button("bGPScenter2");
    ASSERT_NE(mark, nullptr);
    // The button toggles: this click turns the tool on (mode 4), and the second one after the mark
    // turns it off (mode 0).
    mark->click();
    ASSERT_EQ(core::TheMapSession().MapToolMode, 4);
    const QPoint at(200, 150);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The last but one argument is the set of buttons still held once the event has happened:
        // the left one at the press, none at the release.
        QMouseEvent event(type, at, form->Map3->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form->Map3, &event);
    }
    EXPECT_TRUE(mapview::DistanceTool().MarkedPosition.IsSet());
    mark->click();
    ASSERT_EQ(core::TheMapSession().MapToolMode, 0);
    // Counts red pixels at one sample on each arm. A sample lies 8 pixels along and 1 across,
    // inside the 10 by 3 pixel arm but off its middle line, so 4 means the whole cross is drawn
    // and 0 means none of it.
    auto redArms = [&] {
        const QImage shown = form->Map3->grab().toImage();
        int red = 0;  // the cross's arms, 10 pixels each way, 3 wide
        for (const QPoint& arm : {QPoint(8, 1), QPoint(-8, -1), QPoint(1, 8), QPoint(-1, -8)})
            red += shown.pixel(at + arm) == qRgb(255, 0, 0);
        return red;
    };
    // The position is still marked here, so the missing cross is due to the closed screen and not
    // to a lost mark.
    EXPECT_EQ(redArms(), 0);

    ASSERT_TRUE(core::RunCommand("SimulatedGPS1Click"));
    ASSERT_TRUE(gps::SimScreenOpen());
    EXPECT_EQ(redArms(), 4);

    for (QWidget* w : QApplication::topLevelWidgets())
        if (dynamic_cast<gps::SimGpsWindow*>(w)) w->close();
    // Closing the screen must also repaint the map, or the cross would be left standing.
    EXPECT_EQ(redArms(), 0);
}

TEST_F(LowranceMenuTest, MergeEventsByPositionKeepsThePlacesAlreadyHeld)
{
    core::TheSettings().EventCapacity = 10;
    // Slot 1 has to be free and slot 2 held for the two ways of merging to give different results.
    for (auto& e : data::EventTable) e = data::ClearedEvent();
    data::EventTable[2].Lat = 45.5;
    data::EventTable[2].Lon = -122.25;
    data::EventTable[2].Symbol = 1;
    // An event as the receiver sends it: northing and easting in 4 bytes each, then the symbol in
    // 1, together 9 bytes.
    const auto event = [](double lat, double lon, int symbol) {
        return sim::LowranceReceiver::Le(sim::SimMercatorNorthing(lat), 4) +
               sim::LowranceReceiver::Le(sim::SimMercatorEasting(lon), 4) + sim::LowranceReceiver::Le(symbol, 1);
    };
    server.WithLock([&] {
        receiver.eventCount = 2;
        receiver.eventRecords = {event(45.5, -122.25, 1), event(45.75, -122.5, 2)};
    });
    // Queued before the command runs: the merge window is modal and runs its own event loop, in
    // which the timer fires and finds it as the active modal widget. A timer started after
    // RunCommand would come too late.
    const auto answer = [](bool ok) {
        QTimer::singleShot(0, [ok] {
            auto* dialog = qobject_cast<windows::TfmMergeEv*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->ByPosition->setChecked(true);
            dialog->NotonMap->setChecked(false);
            (ok ? dialog->bOK : dialog->bCancel)->click();
        });
    };
    const auto used = [] {
        std::vector<double> lats;
        // Table slots count from 1 up to and including EventSlots, so slot 0 is left out.
        for (int k = 1; k <= data::EventSlots; ++k)
            if (data::IsUsedSlot(data::EventTable[static_cast<std::size_t>(k)])) lats.push_back(data::EventTable[static_cast<std::size_t>(k)].Lat);
        return lats;
    };

    answer(false);
    // The command itself counts as run even when its window is cancelled, so the proof that
    // nothing happened is the empty list of requests.
    ASSERT_TRUE(core::RunCommand("MergeEventsfromGPS1Click"));
    bool asked = false;
    server.WithLock([&] { asked = !receiver.requests.empty(); });
    EXPECT_FALSE(asked) << "Cancel asks the receiver nothing";

    // By number the receiver's first event would take the free slot 1 and its second would
    // be dropped for the held slot 2; by position the held place is kept and the new one added.
    answer(true);
    ASSERT_TRUE(core::RunCommand("MergeEventsfromGPS1Click"));
    const std::vector<double> lats = used();
    ASSERT_EQ(lats.size(), 2u);
    // Smallest and largest are compared so that the slot given to the new event does not matter.
    // The wide tolerance allows for positions sent as whole metres: one metre of latitude is about
    // 0.00001 degree.
    EXPECT_NEAR(std::min(lats[0], lats[1]), 45.5, 1e-4);
    EXPECT_NEAR(std::max(lats[0], lats[1]), 45.75, 1e-4);
    // A much tighter limit than above: the held event must still have the very latitude set here,
    // not one that came back rounded from the receiver.
    EXPECT_NEAR(data::EventTable[2].Lat, 45.5, 1e-9);
    for (auto& e : data::EventTable) e = data::ClearedEvent();
}

TEST_F(LowranceMenuTest, SendTrackSaysWhenNotEveryPointFits)
{
    core::TheSettings().TrackPointCapacity = 4;
    // Five points for a capacity of 4, at longitudes 7.000 to 7.004, so one point is left over.
    for (int k = 0; k < 5; ++k) ASSERT_NE(data::AddTrackPoint(1, 0, 45000.0, 0, 7.0 + k * 0.001, 46.0), nullptr);
    data::TrackTable[1].PointCount = 5;
    const std::string question = "Only the first 4 of 5 Track Points fit into the GPS (4 Points). Send them?";

    dialogs.messageAnswers.push_back(platform::ModalResult::Cancel);
    ASSERT_TRUE(core::RunCommand("SendPlotTrailtoGPS1Click"));
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{question});
    std::size_t trailPoints = 0;
    // Cancel at the question must end the command before any point is sent.
    server.WithLock([&] { trailPoints = receiver.trailDeltas.size(); });
    EXPECT_EQ(trailPoints, 0u);

    dialogs.messageAnswers.push_back(platform::ModalResult::Ok);
    ASSERT_TRUE(core::RunCommand("SendPlotTrailtoGPS1Click"));
    // The receiver holds a trail as a start position and one delta for each further point, so 4
    // points arrive as 3 deltas and the start is added here.
    server.WithLock([&] { trailPoints = receiver.trailDeltas.size() + 1; });
    EXPECT_EQ(trailPoints, 4u);
    EXPECT_EQ(form->StatusText(0), "Track Sent (4) Points (1 skipped)");
    EXPECT_FALSE(gps::GpsPortIsOpen());
    data::ClearAllTracks(false);
}

// With several plot trails the trail is asked once the download may go ahead: after the
// map check and the question about track 1, never before them.
TEST_F(LowranceMenuTest, TheTrailIsAskedOnceTheMapAndTheQuestionAllowTheDownload)
{
    core::TheSettings().GpsTrackCount = 2;
    // A start position and one delta make a trail of two points, which is the count expected after
    // the download.
    server.WithLock([&] {
        receiver.trails = 2;
        receiver.trailNorthing = sim::SimMercatorNorthing(46.0);
        receiver.trailEasting = sim::SimMercatorEasting(7.0);
        receiver.trailDeltas = {{100, 100}};
    });
    // Track 1 must hold a point, because the question whether to go on is about what it already
    // holds.
    ASSERT_NE(data::AddTrackPoint(1, 0, 45000.0, 0, 7.5, 46.5), nullptr);
    data::TrackTable[1].PointCount = 1;
    int asked = 0;
    // The trail window, whenever it shows, is answered with trail 2.
    QTimer answer;
    // A repeating timer, not a single shot, so that a window shown too early is counted in asked
    // as well. While no such window is modal the cast gives null and the tick does nothing.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* w = dynamic_cast<core::TfmPlotNumber*>(QApplication::activeModalWidget())) {
            ++asked;
            w->TrailNumber->setValue(2);
            w->accept();
        }
    });
    answer.start(5);
    auto trailRequests = [&] {
        std::vector<std::string> trails;
        server.WithLock([&] {
            for (const sim::LowranceRequest& r : receiver.requests)
                if (r.command == 0x12) trails.push_back(r.data);
        });
        return trails;
    };

    // First refusal: without a map the command stops at its message, before the question about
    // track 1 and before the trail window.
    core::TheMapSession().MapLoaded = false;
    ASSERT_TRUE(core::RunCommand("DownloadPlotTrail1Click"));
    core::TheMapSession().MapLoaded = true;
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"A Map must be Loaded to do this Operation"});
    EXPECT_EQ(asked, 0);

    // Second refusal: No to the question keeps the one point of track 1, and again the trail
    // window does not come up.
    dialogs.messageAnswers.push_back(platform::ModalResult::No);
    ASSERT_TRUE(core::RunCommand("DownloadPlotTrail1Click"));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(data::TrackTable[1].PointCount, 1);

    dialogs.messageAnswers.push_back(platform::ModalResult::Yes);
    ASSERT_TRUE(core::RunCommand("DownloadPlotTrail1Click"));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(trailRequests(), std::vector<std::string>{std::string(1, '\1')});  // trail 2, numbered from 0
    // Two and not three: the downloaded trail replaced the point that track 1 held.
    EXPECT_EQ(data::TrackTable[1].PointCount, 2);
    EXPECT_EQ(form->StatusText(0), "Track Received (2) Points");
    data::ClearAllTracks(false);
}

// The trail window is kept between downloads: the next one opens at the number chosen
// last, in the same window; Cancel downloads nothing.
TEST_F(LowranceMenuTest, TheTrailWindowOpensAtTheNumberChosenLast)
{
    core::TheSettings().GpsTrackCount = 3;
    server.WithLock([&] {
        receiver.trails = 3;
        receiver.trailNorthing = sim::SimMercatorNorthing(46.0);
        receiver.trailEasting = sim::SimMercatorEasting(7.0);
        receiver.trailDeltas = {{100, 100}};
    });
    // With track 1 empty there is no question to answer before the trail window.
    data::ClearAllTracks(false);
    std::vector<core::TfmPlotNumber*> windows;
    std::vector<int> shownAtOpen;
    bool cancel = false;
    QTimer answer;
    // Records the window and the number it opens at before changing anything. Accept and reject
    // both hide the window, so a later tick does not record the same opening again.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* w = dynamic_cast<core::TfmPlotNumber*>(QApplication::activeModalWidget())) {
            windows.push_back(w);
            shownAtOpen.push_back(w->TrailNumber->value());
            if (cancel) {
                w->reject();
            } else {
                w->TrailNumber->setValue(3);
                w->accept();
            }
        }
    });
    answer.start(5);
    ASSERT_TRUE(core::RunCommand("DownloadPlotTrail1Click"));
    ASSERT_EQ(data::TrackTable[1].PointCount, 2);
    // Emptied again for two reasons: the second download raises no question either, and a count of
    // 0 at the end shows that Cancel fetched nothing.
    data::ClearAllTracks(false);
    cancel = true;
    ASSERT_TRUE(core::RunCommand("DownloadPlotTrail1Click"));
    ASSERT_EQ(windows.size(), 2u);
    // The first opening shows 1. The 3 chosen there is what the second opening starts from.
    EXPECT_EQ(shownAtOpen, (std::vector<int>{1, 3}));
    EXPECT_EQ(windows[0], windows[1]);
    EXPECT_EQ(data::TrackTable[1].PointCount, 0);
}

// A downloaded trail carries no times: its points hold UTC now, in a zone east and one
// west of Greenwich alike (the system clock under TZ, UTC from the C++ library).
TEST_F(LowranceMenuTest, TrailPointsHoldUtcNowInEveryZone)
{
    server.WithLock([&] {
        receiver.trailNorthing = sim::SimMercatorNorthing(46.0);
        receiver.trailEasting = sim::SimMercatorEasting(7.0);
        receiver.trailDeltas = {{100, 100}, {-50, 20}};
    });
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* w = dynamic_cast<core::TfmPlotNumber*>(QApplication::activeModalWidget())) w->accept();
    });
    answer.start(5);
    // In the POSIX notation the sign is reversed: EET-2 is two hours east of Greenwich and EST5
    // five hours west. Local time taken for UTC would be off by 2/24 or 5/24 of a day, far more
    // than the second allowed below.
    for (const char* zone : {"EET-2", "EST5"}) {
        SCOPED_TRACE(zone);
        testsupport::ZoneGuard guard(zone);
        // Also done in the second round, so that the points of the first zone are neither asked
        // about nor counted.
        data::ClearAllTracks(false);
        const double before = testsupport::UtcDaysNow();
        ASSERT_TRUE(core::RunCommand("DownloadPlotTrail1Click"));
        const double after = testsupport::UtcDaysNow();
        ASSERT_EQ(data::TrackTable[1].PointCount, 3);
        for (const data::TTrackPointRec* p = data::TrackTable[1].Head; p; p = p->Next) {
            // Dates count in days, so 1.0 / 86400 is one second, a margin for rounding on both
            // sides of the two clock readings.
            EXPECT_GE(p->Date, before - 1.0 / 86400);
            EXPECT_LE(p->Date, after + 1.0 / 86400);
        }
    }
    data::ClearAllTracks(false);
}

// USR file bytes written here from the layout: little-endian counts, positions as
// northing and easting in metres on the receiver's sphere.
struct UsrBytes {
    std::string out;
    // Low byte first: 258, which is 0x0102, is written as 02 01.
    void I16(int v) { out += {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)}; }
    void I32(long v)
    {
        // Converted to unsigned before the shift so that negative values, such as western
        // eastings, come out in two's complement: -2 is written as FE FF FF FF.
        for (int i = 0; i < 4; ++i) out += static_cast<char>(static_cast<unsigned long>(v) >> (8 * i) & 0xFF);
    }
    void Text(const std::string& s)
    {
        // The length goes before the characters as a 32-bit count, with no closing zero: CAMP
        // takes 4 + 4 bytes.
        I32(static_cast<long>(s.size()));
        out += s;
    }
    void Position(double lat, double lon)
    {
        // Mercator on a sphere: the logarithm of tan(lat / 2 + 45 degrees) times the radius.
        // Latitude 0 gives tan 45 = 1 and so northing 0; towards 90 degrees the value grows
        // without limit. The northing is written before the easting.
        I32(std::lround(std::log(std::tan((lat * 0.017453292 + 3.141592654 * 0.5) * 0.5)) * 6356752.3142));
        I32(std::lround(lon * 6356752.3142 * 0.017453292));
    }
};

// Builds a file with at most one waypoint, one event and one trail. A kind left out still writes
// its count of 0, because the sections follow each other without marks and a missing count would
// shift the rest.
std::string UsrFileOf(bool waypoint, bool event, bool track)
{
    UsrBytes b;
    b.I16(2), b.I16(0);
    b.I16(waypoint ? 1 : 0);
    if (waypoint) {
        b.I16(0), b.Position(45.5, -122.25), b.I32(0), b.Text("CAMP"), b.Text(""), b.I32(0);
        b.out += {16, 39}, b.I32(0);
    }
    b.I16(0);  // routes
    b.I16(event ? 1 : 0);
    // The comma joins both writes into one statement, so the if covers the position and the four
    // bytes after it.
    if (event) b.Position(45.75, -122.5), b.out += {17, 39, 0, 0};
    b.I16(track ? 1 : 0);
    if (track) {
        b.Text("TRAIL"), b.out += '\1', b.I16(2), b.I16(2), b.I16(2);
        // Each of the two positions is followed by one byte, 0 and then 1. The zero is appended as
        // a character; as a string literal it would end at once and add nothing.
        b.Position(45.5, -122.25), b.out += '\0', b.Position(45.6, -122.25), b.out += '\1';
    }
    return b.out;
}

TEST_F(LowranceMenuTest, AUsrFileReplacesOnlyWhatItHolds)
{
    const std::string waypointQuestion =
        "The Waypoints Loaded have changes which have not been Saved\r\nContinue to Load New Waypoint File";
    const std::string eventQuestion =
        "The Events Loaded have changes which have not been Saved\r\nContinue to Load New Event File";
    // For each file, asked lists the questions expected: one for a kind that the file holds and
    // that has unsaved changes, none for a kind it lacks.
    struct Case {
        const char* what;
        bool waypoint, event, track;
        std::vector<std::string> asked;
    } cases[] = {
        {"a trail only", false, false, true, {}},
        {"a waypoint and a trail", true, false, true, {waypointQuestion}},
        {"an event only", false, true, false, {eventQuestion}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data::ClearWaypoints(true);
        data::ClearEvents();
        data::ClearAllTracks(false);
        // Routes are reported as saved, while waypoints and events are reported as unsaved below,
        // so questions can come from those two kinds alone.
        data::UpdateRouteFileButton(true);
        // Slot 5, because the waypoint of the file lands in slot 1: what was replaced and what was
        // loaded can then be told apart. The event in slot 2 serves the same end.
        data::WayPoints& w = data::WaypointTable[5];
        w.Name = "UNSAVED", w.Lat = 45.1, w.Lon = -122.1;
        data::UpdateWaypointFileButton(false);
        data::EventTable[2].Lat = 45.2, data::EventTable[2].Lon = -122.2;
        data::UpdateEventFileButton(false);
        const std::string path = dir.filePath("case.usr").toStdString();
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before the command reads it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << UsrFileOf(c.waypoint, c.event, c.track);

        dialogs.asked.clear();
        for (std::size_t k = 0; k < c.asked.size(); ++k) dialogs.messageAnswers.push_back(platform::ModalResult::Yes);
        dialogs.AcceptFile(path);
        ASSERT_TRUE(core::RunCommand("LowranceLoadUSRFile1Click"));
        // The title of the file dialog is recorded with the messages and comes first: the file
        // must be chosen before its contents can decide what to ask.
        std::vector<std::string> expected{"Load Lowrance USR File"};
        expected.insert(expected.end(), c.asked.begin(), c.asked.end());
        EXPECT_EQ(dialogs.Texts(), expected);
        EXPECT_EQ(form->StatusText(0), "USR File Loaded");

        // What the file held replaced the loaded objects and is saved; the rest stays
        // loaded and unsaved, so the offer to save still comes.
        EXPECT_EQ(data::WaypointTable[5].Name, c.waypoint ? "" : "UNSAVED");
        EXPECT_EQ(data::WaypointTable[1].Name, c.waypoint ? "CAMP" : "");
        // Loading from the file marks a kind as saved, and a kind that the file lacks keeps its
        // unsaved mark: for the trail alone this is false, for the waypoint and trail true.
        EXPECT_EQ(core::TheMapSession().WaypointsSaved, c.waypoint);
        EXPECT_EQ(data::IsUsedSlot(data::EventTable[2]), !c.event);
        EXPECT_EQ(data::IsUsedSlot(data::EventTable[1]), c.event);
        EXPECT_EQ(core::TheMapSession().EventsSaved, c.event);
        EXPECT_EQ(data::TrackTable[1].PointCount, c.track ? 2 : 0);
    }
    data::ClearAllTracks(false);
}

// Saving counts the points of every route, and writes as many routes as the receiver takes.
TEST_F(LowranceMenuTest, AUsrSaveCountsEveryRoutesPoints)
{
    // The receiver takes one route, yet routes 0 and 3 are filled, so that counting and writing
    // can be checked apart.
    core::TheSettings().NumRoutes = 1;
    data::RouteTable[0].Wprr[1].Name = "A";
    data::RouteTable[3].Wprr[1].Name = "B";
    data::RouteTable[3].Wprr[2].Name = "C";
    const std::string path = dir.filePath("saved.usr").toStdString();
    dialogs.AcceptFile(path);
    ASSERT_TRUE(core::RunCommand("LowranceSaveUSRFile1Click"));
    // The test never sets these counts, so the save must have worked them out, for route 3 as
    // well, which is not written.
    EXPECT_EQ(data::RouteTable[0].RoutePointCount, 1);
    EXPECT_EQ(data::RouteTable[3].RoutePointCount, 2);
    data::UsrFile file;
    std::string bytes, error;
    ASSERT_TRUE(data::ReadWholeFile(path, bytes));
    ASSERT_TRUE(data::ParseUsrFile(bytes, file, error)) << error;
    // Read back with the parser: the file holds route 0 with its one point, and route 3 is left
    // out by the limit of one.
    ASSERT_EQ(file.Routes.size(), 1u);
    EXPECT_EQ(file.Routes[0].Points.size(), 1u);
}

}  // namespace
