// The moving map engine on a fake clock with a recording map: the screen-update decision,
// the scroll methods, pointer outlines rotated by hand, the projected line end of each
// sector, the track log (memory, distance units, segments, the file, each point's altitude
// from its own second while the next one comes in), invalid and nested fixes, the distance
// line and display following the mouse again after a fix, and the receiver's link opened
// for a run through a pseudo-terminal or a port that fails.
#include "navigation/moving_map.h"
#include "app/moving_map_link.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "core/unknown_values.h"
#include "data/map_file.h"
#include "data/map_opening.h"
#include "data/track_file.h"
#include "data/track_store.h"
#include "geodesy/datums.h"
#include "gps/nmea_input.h"
#include "gps/position_source.h"
#include "gps/serial_link.h"
#include "mapview/distance_tool.h"
#include "mapview/map_click_actions.h"
#include "navigation/moving_map_seams.h"
#include "navigation/nmea_simulator.h"
#include "navigation/track_log.h"
#include "platform/com_ports.h"
#include "tests/sim/sim_serial_port.h"
#include "tests/support/gps_pty.h"
#include "tests/support/lat_lon_map.h"
#include "tests/support/navigation_host_stubs.h"
#include "tests/support/nmea_host_stub.h"
#include "tests/support/nmea_sentence.h"
#include "tests/support/object_store_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using navigation::TPoint;

// The main window's side of a north-up map of 1000 pixels per degree at zoom 100, its
// north-west corner at 52 N 4 E (the map itself is calibrated in SetUp).
class RecordingMap final : public testsupport::MapPaneStub, public testsupport::MovingMapHostStub {
public:
    navigation::MapViewGeometry geometry;
    std::vector<std::pair<int, int>> scrolls;
    std::map<int, std::string> status;
    std::vector<std::pair<int, int>> zoomWindow;
    int invalidations = 0, guideBoxes = 0;
    bool active = true;
    std::vector<std::array<double, 4>> distanceLines;
    std::function<void()> onProcessMessages;

    RecordingMap()
    {
        geometry.clientWidth = 400;
        geometry.clientHeight = 300;
        geometry.hRange = geometry.vRange = 100000;
        geometry.imageWidth = geometry.imageHeight = 100000;
        geometry.screenWidth = 1024;
        geometry.screenHeight = 768;
    }
    void ProcessMessages() override
    {
        if (onProcessMessages) onProcessMessages();
    }
    std::string StatusText(int panel) override { return status[panel]; }
    void SetStatusText(int panel, const std::string& text) override { status[panel] = text; }
    void FollowPosition(int fullX, int fullY) override { zoomWindow.emplace_back(fullX, fullY); }
    navigation::MapViewGeometry Geometry() override { return geometry; }
    void ScrollTo(int h, int v) override
    {
        scrolls.emplace_back(h, v);
        geometry.hPos = h;
        geometry.vPos = v;
    }
    void InvalidateMap() override { ++invalidations; }
    void UpdateGuideBox() override { ++guideBoxes; }
    bool ApplicationActive() override { return active; }
    void DrawDistanceLine(double lat1, double lon1, double lat2, double lon2) override
    {
        distanceLines.push_back({lat1, lon1, lat2, lon2});
    }
};

class MovingMapTest : public testsupport::ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        ClearTracks();
        navigation::InstallMovingMapHost(&map);
        navigation::InstallMapPaneHost(&map);
        app::JoinMovingMapEngine();
        ASSERT_TRUE(testsupport::CalibrateLatLonMap(52, 4, 51, 5, 1000, 1000));
        core::TheMapSession().NmeaOutputDatumIndex = core::TheMapSession().SourceDatumIndex;
        data::MapFile().MapBorderPointCount = 0;  // no neat line: every position is on the map
        core::TheProgramFiles().ProgramFolder = folder.string();
        core::TheProgramFiles().AutoTrackLogFileName = TempPath("mmTrack.plt");
        core::TheSettings().AutoLogTrackToMap = true;
        core::TheSettings().AutoLogTrackToFile = false;
        core::TheSettings().TrackLogDistance = 0;
        core::TheSettings().TrackLogUnit = "Meters";
        core::TheSettings().PointerStyle = 0;
        core::TheSettings().PointerScale = 1.5;
        core::TheMapSession().ProjectTrackLine = false;
        core::TheSettings().AlwaysCheckForNewMap = false;
        core::TheSettings().GpsMake = "nmea";
        clock.ticks = 100000;
    }
    void TearDown() override
    {
        navigation::StopMovingMap();
        app::LeaveMovingMapEngine();
        navigation::InstallMovingMapHost(nullptr);
        navigation::InstallMapPaneHost(nullptr);
        ClearTracks();
        ObjectStoreTest::TearDown();
    }
    static void ClearTracks()
    {
        for (int t = 1; t <= data::TrackCount; ++t) data::ClearTrack(t, false);
        data::TrackTable = {};
    }
    // Positions from another program: the run opens no receiver link.
    void Start() { ASSERT_TRUE(navigation::StartMovingMap(2)); }
    // A fix one second after the last one.
    void Fix(double lat, double lon, double course = 777.0, std::int64_t afterMs = 1000,
             double altitudeFt = core::NoAltitude)
    {
        clock.ticks += afterMs;
        navigation::ProcessMovingMapFix(lat, lon, course, 45000.5 + clock.ticks / 86400000.0, altitudeFt);
    }
    const data::TTrackSlot& Track1() const { return data::TrackTable[1]; }
    std::vector<data::TTrackPointRec> Points1() const
    {
        std::vector<data::TTrackPointRec> points;
        for (const data::TTrackPointRec* p = Track1().Head; p; p = p->Next) points.push_back(*p);
        return points;
    }

    RecordingMap map;
};

TEST_F(MovingMapTest, ScreenUpdatesFollowTheRateAndSkipAnUnchangedPixelAndCourse)
{
    Start();
    Fix(51.9, 4.1, 45.0);  // pixel (100, 100)
    ASSERT_EQ(map.scrolls.size(), 1u);
    EXPECT_EQ(map.scrolls.back(), std::make_pair(100 - 200, 100 - 150));
    EXPECT_EQ(navigation::MovingMapStateOf().MapX, 100);

    Fix(51.8, 4.2, 45.0, 400);  // within the rate: no screen work
    EXPECT_EQ(map.scrolls.size(), 1u);
    Fix(51.7, 4.3, 45.0, 1000);  // the rate passed, a new pixel
    EXPECT_EQ(map.scrolls.size(), 2u);
    const int guideBoxes = map.guideBoxes;
    Fix(51.7, 4.3, 45.0, 5000);  // same pixel and course: nothing drawn
    EXPECT_EQ(map.scrolls.size(), 2u);
    EXPECT_EQ(map.guideBoxes, guideBoxes);
    Fix(51.7, 4.3, 46.0, 1000);  // the course changed
    EXPECT_EQ(map.scrolls.size(), 3u);
    // Every fix was logged (distance 0) whatever the screen did.
    EXPECT_EQ(Track1().PointCount, 5);
}

TEST_F(MovingMapTest, ScrollMethods)
{
    struct Case {
        int method;
        double course;
        int startH, startV;  // scroll position before the fix
        bool scrolls;
        int h, v;
    };
    // Position pixel (1000, 500); window 400 x 300 (half 200 x 150).
    const Case cases[] = {
        {0, 0.0, 0, 0, true, 800, 350},
        {1, 0.0, 800, 350, false, 0, 0},   // inside the middle half: stays
        {1, 0.0, 600, 350, true, 800, 350},  // right of the middle half
        {2, 90.0, 0, 0, true, 1000 - 100, 350},  // a quarter window left of centre
        {2, 0.0, 0, 0, true, 800, 500 - (75 + 150)},  // view ahead to the north
        {2, 180.0, 0, 0, true, 800, 500 - (-75 + 150)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "method " << c.method << " course " << c.course);
        navigation::StopMovingMap();
        navigation::ResetState();
        core::TheSettings().ScrollMethod = c.method;
        map.scrolls.clear();
        map.geometry.hPos = c.startH;
        map.geometry.vPos = c.startV;
        Start();
        Fix(51.5, 5.0, c.course);
        ASSERT_EQ(map.scrolls.size(), c.scrolls ? 1u : 0u);
        if (c.scrolls) {
            EXPECT_EQ(map.scrolls[0], std::make_pair(c.h, c.v));
        }
    }
}

TEST(PointerShapes, OutlinesRotatedByHand)
{
    struct Case {
        int kind;
        double heading;
        std::size_t index;
        TPoint expected;
    };
    // Scale 2: "Arrow 2" side 100, half 50, (9, 22) -> (18, 44) and (-9, 22) -> (-18, 44);
    // "Arrow 1" side 130, half 65, (4, 11) -> (8, 22); "Cross Hair" side 40, half 20,
    // (1, -7) -> (2, -14). x = px cos a - py sin a, y = px sin a + py cos a.
    const Case cases[] = {
        {2, 0.0, 1, {50 + 18, 50 + 44}},
        {2, 90.0, 1, {50 - 44, 50 + 18}},
        {2, 180.0, 1, {50 - 18, 50 - 44}},
        {2, 270.0, 3, {50 + 44, 50 + 18}},
        {1, 45.0, 2, {65 - 10, 65 + 21}},  // (8 - 22) / sqrt 2 = -9.90, (8 + 22) / sqrt 2 = 21.21
        {8, 90.0, 0, {20 + 2, 20 - 14}},   // never rotated
        {8, 217.0, 12, {20 + 2, 20 - 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " heading " << c.heading);
        const int side = navigation::PointerBitmapSide(c.kind, 2.0);
        const auto polygon = navigation::RotatedPointerPolygon(navigation::BuiltInPointerShape(c.kind), c.kind, 2.0,
                                                               side, c.heading);
        EXPECT_EQ(polygon[c.index], c.expected);
        // Past the shape the outline closes through the centre.
        EXPECT_EQ(polygon[100], (TPoint{side / 2, side / 2}));
    }
    EXPECT_EQ(navigation::PointerBitmapSide(2, 1.5), 76);
    EXPECT_EQ(navigation::PointerBitmapSide(7, 1.0), 20);
    EXPECT_EQ(navigation::PointerBitmapSide(10, 1.0), 86);  // user kinds: 85, made even
}

TEST(PointerShapes, ProjectedLineEndOfEachSector)
{
    navigation::ProjectionArea area;
    area.imageWidth = area.imageHeight = 1000;
    area.screenWidth = 800;
    area.screenHeight = 600;
    struct Case {
        double bearing;
        TPoint end;
    };
    // From (500, 500): tan 30 = 0.57735, tan 60 = 1.73205, tan 300 = -1.73205.
    const Case cases[] = {
        {0, {500, 0}},     {30, {789, 0}},  {45, {1000, 0}},   {60, {800, 327}},   {90, {800, 500}},
        {135, {600, 600}}, {180, {500, 600}}, {225, {400, 600}}, {270, {0, 500}},  {300, {0, 211}},
        {330, {211, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bearing);
        EXPECT_EQ(navigation::ProjectedLineEnd(500, 500, c.bearing, area), c.end);
    }
    // Beyond the right edge of a narrow image the end is held to it.
    area.imageWidth = 600;
    EXPECT_EQ(navigation::ProjectedLineEnd(500, 500, 30, area), (TPoint{600, 327}));
}

TEST_F(MovingMapTest, PointerAndProjectedLineFollowTheFix)
{
    core::TheMapSession().ProjectTrackLine = true;
    core::TheSettings().PointerStyle = 1;  // "Arrow 2"
    Start();
    Fix(51.5, 4.5, 90.0);  // pixel (500, 500), course east on a north-up map
    const auto& s = navigation::MovingMapStateOf();
    EXPECT_EQ(s.PointerSize, 76);
    EXPECT_EQ(s.PointerPolygon[1], (TPoint{38 - 33, 38 + 14}));
    // Towards the right edge: the screen width plus the scroll position.
    EXPECT_EQ(s.ProjectedLineEnd, (TPoint{1024 + map.geometry.hPos, 500}));
    // No course known yet at all: a ring (first x 777) and no projected line.
    navigation::StopMovingMap();
    navigation::ResetState();
    gps::FixStateOf().LastCourse = 777.0;
    Start();
    Fix(51.4, 4.4);
    EXPECT_EQ(s.PointerPolygon[0].x, 777);
    EXPECT_EQ(s.ProjectedLineEnd, (TPoint{400, 600}));
}

TEST_F(MovingMapTest, LogDistanceInEachUnit)
{
    // Fixes every 0.001 degree of latitude (111.2 m) northwards; one logged point per
    // "Track Log Distance" in the unit, the first fix always.
    struct Case {
        const char* unit;
        double distance;
        int logged;  // of 21 fixes over 2.224 km: fixes 0, 3, 6 ... 18 at 300 m
    };
    const Case cases[] = {
        {"Meters", 300, 7},  {"Kilometers", 0.3, 7},       {"Feet", 984.252, 7},
        {"Yards", 328.084, 7}, {"Miles", 0.3 / 1.609344, 7}, {"Nautical Miles", 0.3 / 1.852, 7},
        {"Meters", 0, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        navigation::StopMovingMap();
        navigation::ResetState();
        data::ClearTrack(1, false);
        data::TrackTable[1].PointCount = 0;
        core::TheSettings().TrackLogUnit = c.unit;
        core::TheSettings().TrackLogDistance = c.distance;
        Start();
        for (int i = 0; i <= 20; ++i) Fix(51.0 + i * 0.001, 4.5);
        EXPECT_EQ(Track1().PointCount, c.logged);
    }
    EXPECT_NEAR(core::MetersToUnit("Nautical Miles", 1852), 1.0, 1e-12);
    EXPECT_NEAR(core::MetersToUnit("Miles", 1609.344), 1.0, 1e-9);
    EXPECT_NEAR(core::MetersToUnit("Yards", 0.9144), 1.0, 1e-9);
    EXPECT_NEAR(core::MetersToUnit("Feet", 0.3048), 1.0, 1e-9);
}

TEST_F(MovingMapTest, FirstFixAfterAStartIsLoggedWithANewSegment)
{
    core::TheSettings().TrackLogDistance = 1000;
    Start();
    Fix(51.0, 4.5, 777.0, 1000, 123.0);
    Fix(51.0001, 4.5);  // 11 m: not logged
    navigation::StopMovingMap();
    Start();
    Fix(51.0002, 4.5);  // logged again, a new segment
    Fix(51.02, 4.5);    // 2.2 km on: logged, same segment
    const auto points = Points1();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].NewSegment, 1);
    EXPECT_EQ(points[1].NewSegment, 1);
    EXPECT_EQ(points[2].NewSegment, 0);
    EXPECT_DOUBLE_EQ(points[1].Lat, 51.0002);
    EXPECT_FLOAT_EQ(points[0].Altitude, 123.0f);
    EXPECT_EQ(Track1().TrackName.rfind("Track Log - ", 0), 0u);
    EXPECT_NEAR(Track1().TrackLengthCache, data::TrackLength(1), 1e-9);
    EXPECT_TRUE(Track1().TrackShown);
    EXPECT_FALSE(Track1().TrackSaved);
}

TEST_F(MovingMapTest, ZeroFixIsInvalidAndNestedFixesAreDropped)
{
    Start();
    Fix(0.0, 0.0, 120.0);
    EXPECT_EQ(Track1().PointCount, 0);
    EXPECT_EQ(gps::FixStateOf().LastCourse, 120.0);  // the course was taken before the check
    EXPECT_EQ(map.status[0], "Moving map is On");  // the running marker rewrites the panel
    EXPECT_TRUE(navigation::MovingMapStateOf().FixNotBusy);

    // A fix arriving while another is processed (pending messages) is dropped.
    int nested = 0;
    map.onProcessMessages = [&] {
        ++nested;
        navigation::ProcessMovingMapFix(51.3, 4.3, 777.0, 45000.6, core::NoAltitude);
    };
    Fix(51.2, 4.2);
    map.onProcessMessages = nullptr;
    EXPECT_GT(nested, 0);
    ASSERT_EQ(Track1().PointCount, 1);
    EXPECT_DOUBLE_EQ(Track1().Head->Lat, 51.2);
    EXPECT_DOUBLE_EQ(gps::FixStateOf().Lat, 51.2);
    EXPECT_TRUE(navigation::MovingMapStateOf().FixNotBusy);
}

TEST_F(MovingMapTest, ReceiverFixesReachTheEngineThroughThePositionSource)
{
    navigation::ConnectMovingMap();
    std::vector<double> speeds;
    navigation::Navigation().UpdateNavigationDisplays = [&](double knots, double, double) { speeds.push_back(knots); };
    Start();
    gps::Fix fix;
    fix.valid = gps::Fix::Position | gps::Fix::Time | gps::Fix::Speed;
    fix.latitude = 51.25;
    fix.longitude = 4.75;
    fix.timeUtc = 45000.25;
    fix.speedKnots = 7.5;
    gps::ReceiverPositions().Publish(fix);
    navigation::DisconnectMovingMap();
    gps::ReceiverPositions().Publish(fix);  // no longer subscribed
    ASSERT_EQ(Track1().PointCount, 1);
    EXPECT_DOUBLE_EQ(Track1().Head->Date, 45000.25);
    EXPECT_EQ(speeds, std::vector<double>{7.5});
    EXPECT_DOUBLE_EQ(navigation::MovingMapStateOf().SpeedKnots, 7.5);
}

TEST_F(MovingMapTest, ReplayedFixTakesThePositionButIsNotLogged)
{
    navigation::ConnectMovingMap();
    Start();
    gps::Fix fix;
    fix.valid = gps::Fix::Position | gps::Fix::Time;
    fix.latitude = 51.25;
    fix.longitude = 4.75;
    fix.timeUtc = 45000.25;
    fix.replayed = true;
    gps::ReceiverPositions().Publish(fix);
    EXPECT_EQ(Track1().PointCount, 0);
    EXPECT_EQ(gps::FixStateOf().Lat, 51.25);
    EXPECT_EQ(gps::FixStateOf().Lon, 4.75);
    fix.replayed = false;  // the same fix from the receiver is logged
    gps::ReceiverPositions().Publish(fix);
    navigation::DisconnectMovingMap();
    EXPECT_EQ(Track1().PointCount, 1);
}

TEST_F(MovingMapTest, ReceiverLinkIsOpenWhileTheRunLasts)
{
    testsupport::GpsPty pty;
    core::TheSettings().SerialDriver = 1;
    core::TheSettings().GpsComPort = 1;
    core::TheSettings().NmeaBaudRate = 4800;
    platform::SetComPortDevice(1, pty.DevicePath());
    EXPECT_TRUE(navigation::StartMovingMap(0));
    EXPECT_EQ(navigation::MovingMapStateOf().Input, navigation::MovingMapInput::Receiver);
    EXPECT_TRUE(gps::GpsPortIsOpen());
    navigation::StopMovingMap();
    EXPECT_FALSE(gps::GpsPortIsOpen());
    platform::ClearComPortDevices();
}

TEST_F(MovingMapTest, ReceiverLinkThatCannotOpenLeavesTheMovingMapOff)
{
    struct Case {
        const char* make;
        std::string firstMessage;
    };
    const Case cases[] = {
        {"nmea", "Error opening com port"},
        {"NMEA only", "The GPS Make is not known: \"NMEA only\""},  // a caption, not a make's keyword
    };
    auto wire = std::make_shared<sim::SimWire>();
    wire->failOpen = true;
    sim::SimPortInstall port(wire);
    WriteFile(TempPath("mmDepth.d1"), "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.make);
        dialogs.asked.clear();
        core::TheSettings().GpsMake = core::TheSettings().GpsMakeName = c.make;
        EXPECT_FALSE(navigation::StartMovingMap(0));
        const navigation::TMovingMapState& s = navigation::MovingMapStateOf();
        EXPECT_FALSE(s.MovingMapOn);
        EXPECT_FALSE(s.DepthFileFound);
        ASSERT_EQ(dialogs.asked.size(), 2u);
        EXPECT_EQ(dialogs.asked[0].text, c.firstMessage);
        EXPECT_EQ(dialogs.asked[1].text, "Could not Initialize Communications");
        EXPECT_EQ(wire->opens, 0);
    }
}

TEST_F(MovingMapTest, MapSearchOutsideTheMapBacksOff)
{
    // The map's neat line lies around 49..50 N, 10..11 E, away from the fixes.
    data::MapFile().MapBorderPointCount = 4;
    data::MapFile().MapBorderLat = {0, 50, 50, 49, 49};
    data::MapFile().MapBorderLon = {0, 10, 11, 11, 10};
    std::vector<std::int64_t> searches;
    navigation::MapChange().FindBetterMap = [&](const std::string&, int, double, double, double scale) {
        EXPECT_EQ(scale, -777.0);
        searches.push_back(clock.ticks);
        return false;
    };
    Start();
    const std::int64_t t0 = clock.ticks;
    for (int i = 0; i < 130; ++i) Fix(51.0 + i * 1e-5, 4.5);
    // Searches at once, then after 15, 30 and every 60 seconds.
    const std::vector<std::int64_t> expected{t0 + 1000, t0 + 16000, t0 + 46000, t0 + 106000};
    EXPECT_EQ(searches, expected);
    EXPECT_EQ(Track1().PointCount, 130);  // not switched: every fix still logged
}

TEST_F(MovingMapTest, PeriodicCheckPassesTheLoadedMapsScaleAsTheIndexReadsIt)
{
    // The index multiplies a map file's metres per pixel by its scale factor.
    data::MapFile().MapMetresPerPixelX = 12.5;
    data::MapFile().MapScaleFactor = 2.0;
    core::TheSettings().AlwaysCheckForNewMap = true;
    core::TheSettings().AlwaysCheckMapInterval = 120;
    std::vector<double> scales;
    navigation::MapChange().FindBetterMap = [&](const std::string&, int, double, double, double scale) {
        scales.push_back(scale);
        return false;
    };
    Start();
    Fix(51.5, 4.5);                // 101 s on the clock: not yet 120 s since tick 0
    Fix(51.5, 4.6, 777.0, 60000);  // 161 s: checked
    Fix(51.5, 4.7, 777.0, 60000);  // 60 s later: not again
    Fix(51.5, 4.8, 777.0, 60000);  // 120 s later: checked
    EXPECT_EQ(scales, (std::vector<double>{25.0, 25.0}));
}

// ---- the track log file

class TrackLogFileTest : public MovingMapTest {
protected:
    void SetUp() override
    {
        MovingMapTest::SetUp();
        navigation::Navigation().OpenAutopilot = [](bool) { return true; };
        core::TheSettings().AutoLogTrackToFile = true;
        core::TheSettings().AutoLogTrackToMap = false;
        clock.now = 45000.5;  // 15-Mar-23 12:00:00 local
        clock.utcOffset = 0;
    }
};

// The altitude in feet with one decimal, a point even where the user's decimal separator is
// a comma, and -777.0 when the fix had none.
TEST_F(TrackLogFileTest, NewLogHasTheHeaderAndOneLinePerPoint)
{
    core::DecimalSeparatorChar = ',';
    Start();
    clock.ticks += 1000;
    navigation::ProcessMovingMapFix(51.5, -0.125, 777.0, 45000.25, 1234.5);
    clock.ticks += 1000;
    navigation::ProcessMovingMapFix(-33.875, 151.25, 777.0, 45000.75, core::NoAltitude);
    const std::string expected =
        "Trovimapper Track Point File Version 2.0\r\n"
        "WGS 84\r\n"
        "Altitude is in Feet\r\n"
        "Reserved 3\r\n"
        "0,2,255,Track Log File - 15-Mar-23 12:00:00,1\r\n"
        "0\r\n"
        "  51.500000,  -0.125000,1,1234.5,45000.2500000, 15-Mar-23, 06:00:00\r\n"
        " -33.875000, 151.250000,0,-777.0,45000.7500000, 15-Mar-23, 18:00:00\r\n";
    core::DecimalSeparatorChar = '.';
    EXPECT_EQ(ReadFile(core::TheProgramFiles().AutoTrackLogFileName), expected);
    EXPECT_EQ(data::TrackTable[1].PointCount, 0);  // memory logging off

    // It reads back as a track.
    ASSERT_TRUE(data::ReadTrackFile(2, core::TheProgramFiles().AutoTrackLogFileName, false));
    ASSERT_EQ(data::TrackTable[2].PointCount, 2);
    EXPECT_NEAR(data::TrackTable[2].Head->Lat, 51.5, 1e-6);
    EXPECT_NEAR(data::TrackTable[2].Tail->Lon, 151.25, 1e-6);
    EXPECT_EQ(data::TrackTable[2].Tail->NewSegment, 0);
}

TEST_F(TrackLogFileTest, AnExistingLogKeepsItsBytes)
{
    // A log of an earlier day, its own header and a point: appended to, not started again.
    const std::string before = "Trovimapper Track Point File Version 2.0\r\nWGS 84\r\nAltitude is in Feet\r\n"
                               "Reserved 3\r\n0,2,255,my own log,1\r\n0\r\n"
                               "  11.000000,  21.000000,1,-777.0,45000.2500000, 15-Mar-23, 06:00:00\r\n";
    WriteFile(core::TheProgramFiles().AutoTrackLogFileName, before);
    Start();
    Fix(10.0, 20.0);
    const std::string after = ReadFile(core::TheProgramFiles().AutoTrackLogFileName);
    ASSERT_EQ(after.substr(0, before.size()), before);
    EXPECT_EQ(after.substr(before.size(), 24), "  10.000000,  20.000000,");
}

TEST_F(TrackLogFileTest, ALogThatCannotBeWrittenIsReportedOnceAndLeftAlone)
{
    // A folder where the log should be: it cannot be opened for appending (whoever runs
    // the test, the super-user included).
    std::filesystem::create_directory(core::TheProgramFiles().AutoTrackLogFileName);
    core::TheSettings().AutoLogTrackToMap = true;
    Start();
    Fix(10.0, 20.0);
    Fix(10.1, 20.0);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_NE(dialogs.asked[0].text.find("mmTrack.plt"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(core::TheProgramFiles().AutoTrackLogFileName));
    EXPECT_EQ(data::TrackTable[1].PointCount, 2);  // memory logging goes on
}

// A receiver through the decoders, each second's GGA before its RMC, at 51.5 N and
// 4.5 E plus a minute of longitude per second. While a fix is handled the next second
// comes in: its RMC is dropped, its GGA decoded. The point logged keeps its own second's
// altitude, in memory and in the file.
TEST_F(TrackLogFileTest, PointKeepsItsOwnSecondsAltitudeWhenTheNextGgaComesInFirst)
{
    struct RunningMapInput final : testsupport::NmeaHostStub {
        bool MovingMapOn() override { return true; }
    } input;
    gps::InstallNmeaInputHost(&input);
    core::TheSettings().AutoLogTrackToMap = true;
    auto rmc = [](int second) {
        char body[80];
        std::snprintf(body, sizeof body, "GPRMC,1200%02d,A,5130.000,N,004%02d.000,E,0.5,90.0,150323,,", second,
                      30 + second);
        return testsupport::NmeaSentence(body);
    };
    auto gga = [](int second, const char* metres) {
        char body[80];
        std::snprintf(body, sizeof body, "GPGGA,1200%02d,5130.000,N,004%02d.000,E,1,08,0.9,%s,M,46.9,M,,", second,
                      30 + second, metres);
        return testsupport::NmeaSentence(body);
    };
    struct Case {
        const char* metres;
        const char* nextMetres;
        float feet;  // metres x 3.2808, rounded
    };
    const Case cases[] = {
        {"100.0", "103.0", 328.0f},  // 328.08; the next second's 337.92
        {"236.8", "240.0", 777.0f},  // 776.89: a height, not the marker for none
        {"", "103.0", -777.0f},      // none given: none logged, not the next second's
    };
    Start();
    gps::ProcessNmeaLine(rmc(0));  // an RMC first: from then on a GGA gives no fix of its own
    std::vector<std::string> arriving;
    map.onProcessMessages = [&arriving] {
        for (const std::string& line : std::exchange(arriving, {})) gps::ProcessNmeaLine(line);
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const int own = 2 * static_cast<int>(i) + 2;
        arriving = {rmc(own + 1), gga(own + 1, cases[i].nextMetres)};
        gps::ProcessNmeaLine(gga(own, cases[i].metres));
        gps::ProcessNmeaLine(rmc(own));
        EXPECT_TRUE(arriving.empty());  // the next second came in while the fix was handled
    }
    map.onProcessMessages = nullptr;
    gps::InstallNmeaInputHost(nullptr);

    const std::vector<data::TTrackPointRec> points = Points1();
    std::vector<std::string> lines;
    std::istringstream file(ReadFile(core::TheProgramFiles().AutoTrackLogFileName));
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    // The dropped seconds left no point.
    ASSERT_EQ(points.size(), 1 + std::size(cases));
    ASSERT_EQ(lines.size(), 6 + 1 + std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].metres);
        const int own = 2 * static_cast<int>(i) + 2;
        const double date = 45000.5 + own / 86400.0;  // 15-Mar-23 12:00:ss
        const data::TTrackPointRec& point = points[i + 1];
        EXPECT_NEAR(point.Lon, 4.5 + own / 60.0, 1e-9);
        EXPECT_NEAR(point.Date, date, 1e-9);
        EXPECT_EQ(point.Altitude, cases[i].feet);
        double lat = 0, lon = 0, altitude = 0, fileDate = 0;
        int segment = -1;
        const std::string& line = lines[7 + i];
        ASSERT_EQ(std::sscanf(line.c_str(), "%lf,%lf,%d,%lf,%lf", &lat, &lon, &segment, &altitude, &fileDate), 5)
            << line;
        EXPECT_NEAR(lon, 4.5 + own / 60.0, 1e-6);
        EXPECT_NEAR(fileDate, date, 1e-7);
        EXPECT_EQ(altitude, cases[i].feet);
    }
}

}  // namespace

namespace {

TEST_F(MovingMapTest, UserPointerFiles)
{
    std::string text = "; my pointer\r\n\r\n3,-4\r\n5\r\n" + std::string(1100, '7') + ",1\r\n";
    for (int i = 0; i < 120; ++i) text += std::to_string(i) + "," + std::to_string(-i) + "\r\n";
    WriteFile(TempPath("userPointer2.dat"), text);
    WriteFile(TempPath("userPointer3.dat"), "; nothing but a comment\r\n");
    core::TheSettings().PointerStyle = 9;  // "User 2"
    Start();
    const auto& s = navigation::MovingMapStateOf();
    const navigation::TUserPointer& user2 = s.UserPointers[2];
    ASSERT_EQ(user2.count, 101);  // the long line skipped, at most 101 points
    EXPECT_EQ(user2.points[0], (TPoint{3, -4}));
    EXPECT_EQ(user2.points[1], (TPoint{5, 0}));  // a missing field reads 0
    EXPECT_EQ(user2.points[2], (TPoint{0, 0}));
    EXPECT_EQ(user2.points[100], (TPoint{98, -98}));
    // Missing or empty files give "Arrow 1".
    EXPECT_EQ(s.UserPointers[1].count, 0);
    EXPECT_EQ(navigation::PointerShape(11, s.UserPointers), navigation::BuiltInPointerShape(1));
    EXPECT_EQ(navigation::PointerShape(10, s.UserPointers).size(), 101u);
    EXPECT_EQ(s.PointerSize, 128);  // round(85 x 1.5) = 128
}

}  // namespace

namespace {

// Each fix reaches the regional map window's seam on the map's datum.
TEST_F(MovingMapTest, EveryFixReachesTheRegionalMap)
{
    std::vector<std::tuple<int, double, double>> shown;
    navigation::RegionalMap().ShowGpsPosition = [&shown](int datum, double lat, double lon) {
        shown.emplace_back(datum, lat, lon);
    };
    Start();
    Fix(51.5, 4.5);
    Fix(51.4, 4.4);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(std::get<0>(shown[1]), core::TheMapSession().SourceDatumIndex);
    EXPECT_DOUBLE_EQ(std::get<1>(shown[1]), 51.4);
    EXPECT_DOUBLE_EQ(std::get<2>(shown[1]), 4.4);
}

TEST_F(MovingMapTest, EachFixDrawsTheDistanceLineAndShowsItsDistanceAgain)
{
    struct Case {
        const char* name;
        bool lineTool, active, opening, origin, displayVisible;
        bool drawn, shown;
    };
    const Case cases[] = {
        {"all on", true, true, false, true, true, true, true},
        {"display hidden", true, true, false, true, false, true, false},
        {"line tool off", false, true, false, true, true, false, false},
        {"program in the background", true, false, false, true, true, false, false},
        {"map opening", true, true, true, true, true, false, false},
        {"no origin", true, true, false, false, true, false, false},
    };
    std::vector<std::array<double, 4>> shown;
    mapview::DistanceToolHooks& hooks = mapview::DistanceHooks();
    const mapview::DistanceToolHooks saved = hooks;
    bool displayVisible = false;
    hooks.DistanceDisplayVisible = [&displayVisible] { return displayVisible; };
    hooks.ShowDistanceAndBearing = [&shown](const mapview::LatLon& from, const mapview::LatLon& to) {
        shown.push_back({from.Lat, from.Lon, to.Lat, to.Lon});
    };
    Start();
    for (const Case& c : cases) {
        core::TheMapSession().CursorLineMode = c.lineTool;
        map.active = c.active;
        data::MapOpening = c.opening;
        mapview::DistanceTool().DistanceOrigin = c.origin ? mapview::LatLon{51.8, 4.2} : mapview::LatLon{};
        mapview::MapClicks().CursorLatitude = 51.7;
        mapview::MapClicks().CursorLongitude = 4.3;
        displayVisible = c.displayVisible;
        map.distanceLines.clear();
        shown.clear();
        Fix(51.5, 4.5);
        using Lines = std::vector<std::array<double, 4>>;
        const Lines expected{{51.8, 4.2, 51.7, 4.3}};
        EXPECT_EQ(map.distanceLines, c.drawn ? expected : Lines{}) << c.name;
        EXPECT_EQ(shown, c.shown ? expected : Lines{}) << c.name;
    }
    data::MapOpening = false;
    hooks = saved;
}

}  // namespace
