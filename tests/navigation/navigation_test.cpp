// Navigation on spherical distances near the equator, where one thousandth of a degree is
// 0.06 nautical miles = 111.12 m along a meridian or the equator: the first-fix rules, leg
// switching by arrival and by passing abeam, "End of Route" once, proximity and alarm-zone
// alarms with their re-arming, cross-track side, course to steer and time en route.
#include "navigation/navigation.h"

#include "core/globals.h"
#include "data/track_store.h"
#include "gps/nmea_input.h"
#include "tests/support/object_store_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct Alarm {
    std::string kind;
    int waypoint;
    std::string text;
    bool operator==(const Alarm&) const = default;
};

class RecordingView final : public navigation::NavigationView {
public:
    std::vector<Alarm> alarms;
    bool navOpen = false;
    int arrivals = 0;
    std::vector<navigation::NavControlTexts> texts;
    std::vector<navigation::SpeedReadout> speeds;
    bool MovingMapControlOpen() override { return true; }
    void ShowSpeedReadout(const navigation::SpeedReadout& r) override { speeds.push_back(r); }
    void ShowNavigationArrow(const std::string& kind, int waypoint, const std::string& text) override
    {
        alarms.push_back({kind, waypoint, text});
    }
    bool NavControlOpen() override { return navOpen; }
    void ShowArrivalState() override { ++arrivals; }
    void ShowNavControlTexts(const navigation::NavControlTexts& t) override { texts.push_back(t); }
    void RepaintMap() override {}
    void RefreshNavControl() override {}
    void ClearNavControl() override {}
    void ShowPlainNavControlCaption() override {}
};

class NavigationTest : public testsupport::ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        core::TheMapSession().SphericalDistances = true;
        core::TheSettings().DistanceUnit = "Kilometers";
        core::TheSettings().RouteWaypointProximity = 300;
        core::TheSettings().NumRouteWaypoints = 50;
        navigation::InstallNavigationView(&view);
        // Waypoints 1..4: east along the equator, then north, then east again.
        Place(1, 0, 0.010, "ONE");
        Place(2, 0, 0.020, "TWO");
        Place(3, 0.010, 0.020, "THREE");
    }
    void TearDown() override
    {
        navigation::InstallNavigationView(nullptr);
        ObjectStoreTest::TearDown();
    }
    static void Place(int n, double lat, double lon, const std::string& name)
    {
        data::WaypointTable[n].Lat = lat;
        data::WaypointTable[n].Lon = lon;
        data::WaypointTable[n].Name = name;
    }
    // The per-fix order of the moving map.
    static void Fix(double lat, double lon)
    {
        gps::FixStateOf().Lat = lat;
        gps::FixStateOf().Lon = lon;
        navigation::SetStartPoints(lat, lon);
        navigation::CheckRouteLeg(lat, lon);
        navigation::CheckProximityWaypoints(lat, lon);
        navigation::CheckAlarmZones(lat, lon);
    }
    static void StartRoute(std::vector<int> points)
    {
        navigation::StartRouteNavigation(4, points.data(), static_cast<int>(points.size()));
    }

    RecordingView view;
};

const Alarm NextLeg{"routewp", 1, "Starting next Leg "};

// Leg 1 runs east from (0, 0.001) to waypoint 1 at (0, 0.010).
TEST_F(NavigationTest, LegSwitchesByArrivalOrByPassingAbeam)
{
    struct Case {
        const char* unit;
        double lat, lon;
        bool switches;
    } cases[] = {
        {"Kilometers", 0, 0.0075, true},        // 277.8 m <= 300 m
        {"Kilometers", 0, 0.0072, false},       // 311.1 m
        {"Miles", 0, 0.0075, false},            // 911 ft > 300 ft
        {"Miles", 0, 0.0092, true},             // 291.7 ft
        {"Nautical Miles", 0, 0.0092, true},    // same feet
        {"Kilometers", 0.0030, 0.0101, true},   // 333 m north, just past abeam: bearing test
        {"Kilometers", 0.0030, 0.0099, false},  // 333 m north, not yet abeam
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " " + std::to_string(c.lat) + " " + std::to_string(c.lon));
        core::TheSettings().DistanceUnit = c.unit;
        view.alarms.clear();
        StartRoute({1, 2, 3});
        Fix(0, 0.001);
        Fix(c.lat, c.lon);
        if (c.switches) {
            EXPECT_EQ(view.alarms, std::vector<Alarm>{NextLeg});
            EXPECT_EQ(core::TheSettings().NavTargetWaypoint, 2);
            EXPECT_EQ(core::TheSettings().ActiveRouteLeg, 2);
            EXPECT_EQ(navigation::NavigationStateOf().PreviousWaypoint, 1);
            EXPECT_EQ(navigation::NavigationStateOf().LegStartLon, 0.010);
        } else {
            EXPECT_TRUE(view.alarms.empty());
            EXPECT_EQ(core::TheSettings().NavTargetWaypoint, 1);
        }
    }
}

TEST_F(NavigationTest, EndOfRouteIsAnnouncedOnceAndAnEmptyEntryEndsTheRoute)
{
    StartRoute({1, 2, 0, 3});
    view.navOpen = true;
    Fix(0, 0.001);
    Fix(0, 0.0099);  // waypoint 1 reached
    Fix(0, 0.0199);  // waypoint 2 reached; the next entry is empty
    Fix(0, 0.0199);
    Fix(0, 0.0200);
    const std::vector<Alarm> expected{NextLeg, {"routeend", 2, "End of Route"}};
    EXPECT_EQ(view.alarms, expected);
    EXPECT_EQ(view.arrivals, 3);  // the window keeps showing arrival
    EXPECT_EQ(core::TheSettings().NavTargetWaypoint, 2);

    // A man-overboard target never shows the arrival state.
    data::WaypointTable[1].DisplayFormat = 7;
    navigation::StartWaypointNavigation(1);
    view.arrivals = 0;
    Fix(0, 0.005);
    Fix(0, 0.0099);
    EXPECT_EQ(view.arrivals, 0);
}

TEST_F(NavigationTest, FirstFixNearTheStartOfANavigation)
{
    // A route begun within 100 m of its first waypoint heads for the second.
    StartRoute({1, 2, 3});
    Fix(0, 0.0095);  // 55.6 m from waypoint 1
    EXPECT_EQ(core::TheSettings().NavTargetWaypoint, 2);
    EXPECT_EQ(core::TheSettings().ActiveRouteLeg, 2);
    EXPECT_EQ(navigation::NavigationStateOf().OriginLon, 0.010);

    // A single target: "End of Route" once while inside 100 m, the origin only outside.
    navigation::StartWaypointNavigation(1);
    view.alarms.clear();
    navigation::SetStartPoints(0, 0.0095);
    navigation::SetStartPoints(0, 0.0096);
    EXPECT_EQ(view.alarms, (std::vector<Alarm>{{"routeend", 1, "End of Route"}}));
    EXPECT_EQ(navigation::NavigationStateOf().OriginLon, 0.0);
    navigation::SetStartPoints(0, 0.0085);  // 166.7 m
    EXPECT_EQ(navigation::NavigationStateOf().OriginLon, 0.0085);

    // A man-overboard target starts from its own position, without an alarm.
    data::WaypointTable[1].DisplayFormat = 7;
    navigation::StartWaypointNavigation(1);
    view.alarms.clear();
    navigation::SetStartPoints(0, 0.0095);
    EXPECT_TRUE(view.alarms.empty());
    EXPECT_EQ(navigation::NavigationStateOf().OriginLon, 0.010);
    EXPECT_EQ(navigation::NavigationStateOf().LegStartLon, 0.010);
}

TEST_F(NavigationTest, ProximityAlarmOncePerEntryAndRearmedOutside)
{
    Place(50, 0.5, 0.5, "BUOY");
    data::WaypointTable[50].ProximityDistance = 100;  // metres
    for (const double lat : {0.5005, 0.5004, 0.5009, 0.5010, 0.5008}) Fix(lat, 0.5);
    // 55.6 m in, 44.4 m in, 100.0 m is not inside, 111.1 m out, 88.9 m in again.
    const Alarm a{"wp", 50, "Approaching Proximity Waypoint BUOY"};
    EXPECT_EQ(view.alarms, (std::vector<Alarm>{a, a}));
}

TEST_F(NavigationTest, AlarmZoneHasNoWaypointAndRearmsOutside)
{
    const double square[][2] = {{1, 1}, {1, 2}, {2, 2}, {2, 1}};
    for (const auto& p : square) data::AddMapTrackPoint(7, 0, 0, 0, p[1], p[0]);
    data::MapTrackTable[7].TrackStyle = 20;
    for (const double lat : {0.5, 1.5, 1.6, 2.5, 1.5}) Fix(lat, 1.5);
    const Alarm a{"az", 0, "Entering Alarm Zone"};
    EXPECT_EQ(view.alarms, (std::vector<Alarm>{a, a}));
    data::ClearAllMapTracks();
}

TEST_F(NavigationTest, ReadOutsOfALeg)
{
    StartRoute({1, 2, 3});
    Fix(0, 0.001);
    view.navOpen = true;
    // North of an eastbound leg: left of it, 0.001 deg = 0.11112 km off.
    const navigation::NavigationValues v = navigation::ComputeNavigationValues(0.001, 0.005, 90, 10);
    EXPECT_EQ(v.CrossTrackSide, "Left");
    EXPECT_NEAR(v.CrossTrackKm, 0.11112, 1e-4);
    EXPECT_NEAR(v.LegBearing, 90.0, 1e-9);
    EXPECT_NEAR(v.BearingToTarget, 90.0 + 11.3099, 1e-3);  // atan(1/5) south of east
    EXPECT_NEAR(v.DistanceKm, 0.11112 * std::sqrt(26.0), 1e-4);
    EXPECT_EQ(v.DestId, "1");
    EXPECT_EQ(v.OriginId, "0");
    EXPECT_EQ(navigation::ComputeNavigationValues(-0.001, 0.005, 90, 10).CrossTrackSide, "Right");

    // The remaining route: 1.1112 km per leg after the target.
    EXPECT_NEAR(navigation::RouteRemainingDistance(), 2.2224, 1e-4);

    gps::FixStateOf().Lat = 0.001;
    gps::FixStateOf().Lon = 0.005;
    gps::FixStateOf().MagVar = 10;
    core::TheSettings().BearingUnit = "Magnetic";
    navigation::UpdateNavigationDisplays(10, 90, 80);
    ASSERT_EQ(view.texts.size(), 1u);
    EXPECT_EQ(view.texts[0].Cts, "91 Mg");
    EXPECT_EQ(view.texts[0].Xte, "0.111 Left");
    EXPECT_EQ(view.texts[0].NextWp, "ONE");
    gps::FixStateOf().MagVar = 777;  // unknown variation: true bearing
    navigation::UpdateNavigationDisplays(10, 90, 80);
    EXPECT_EQ(view.texts[1].Cts, "101 Tr");
}

TEST_F(NavigationTest, SpeedReadOutsInTheChosenUnits)
{
    const struct {
        const char* speedUnit;
        const char* altitudeUnit;
        double course;
        float feet;
        const char *speed, *courseText, *altitude;
    } cases[] = {
        {"KPH", "Meters", 777, 1000.0f, "18.5", "???", "305m"},
        {"MPH", "Feet", 90.4, 1000.0f, "11.5", "90", "1000ft"},
        {"Knots", "Feet", 359.6, -777.0f, "10.0", "360", "???"},
    };
    for (const auto& c : cases) {
        core::TheSettings().SpeedUnit = c.speedUnit;
        core::TheSettings().AltitudeUnit = c.altitudeUnit;
        gps::FixStateOf().AltitudeFt = c.feet;
        navigation::UpdateNavigationDisplays(10, c.course, 777);
        ASSERT_FALSE(view.speeds.empty());
        EXPECT_EQ(view.speeds.back().Speed, c.speed) << c.speedUnit;
        EXPECT_EQ(view.speeds.back().Course, c.courseText) << c.course;
        EXPECT_EQ(view.speeds.back().MagCourse, "???");
        EXPECT_EQ(view.speeds.back().Altitude, c.altitude) << c.feet;
    }
}

TEST(NavigationTimes, TimeEnRouteShowsWholeHoursAndPaddedMinutesAndSeconds)
{
    const std::pair<double, const char*> cases[] = {
        {1.5, "1:30:00"}, {2.5, "2:30:00"}, {0.25, "0:15:00"}, {10.0 + 1.0 / 3600.0 + 1e-9, "10:00:01"}};
    for (const auto& [hours, text] : cases) EXPECT_EQ(navigation::TimeEnRouteText(hours), text) << hours;
}

}  // namespace

namespace {

class RouteWindowsEngine : public testsupport::ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        core::TheSettings().NumRoutes = 20;
        core::TheSettings().NumRouteWaypoints = 50;
        core::TheSettings().DistanceUnit = "Kilometers";
        // Route 2: points 1..5 hold waypoints 11..15, with an empty point between 2 and 3.
        data::RouteRecord& r = data::RouteTable[2];
        r.Name = "COAST";
        r.Description = "Along the coast";
        const int points[] = {11, 12, 0, 13, 14, 15};
        for (int j = 0; j < 6; ++j) r.Wprr[j + 1].WaypointNumber = points[j];
        data::RouteTable[7].Name = "EMPTY START";
        data::RouteTable[7].Wprr[2].WaypointNumber = 4;
    }
};

TEST_F(RouteWindowsEngine, ChoicesAndActiveRouteForwardsAndReversed)
{
    EXPECT_EQ(navigation::ActiveRouteChoices(), std::vector<std::string>{"002 - COAST * Along the coast"});
    navigation::SetActiveRoute(2, false);
    const auto& points = navigation::NavigationStateOf().RoutePoints;
    EXPECT_EQ(std::vector<int>(points.begin() + 1, points.begin() + 7), (std::vector<int>{11, 12, 13, 14, 15, 0}));
    EXPECT_EQ(core::TheSettings().NavTargetWaypoint, 11);
    EXPECT_EQ(core::TheSettings().ActiveRouteNumber, 2);
    navigation::SetActiveRoute(2, true);
    EXPECT_EQ(std::vector<int>(points.begin() + 1, points.begin() + 7), (std::vector<int>{15, 14, 13, 12, 11, 0}));
    EXPECT_TRUE(navigation::NavigationStateOf().ReverseRoute);

    // "Navigate To" the third listed point: forwards to the end, reversed back to the start.
    const std::vector<int> listed{11, 12, 13, 14, 15};
    navigation::NavigateAlongListFrom(listed, 13, false);
    EXPECT_EQ(std::vector<int>(points.begin() + 1, points.begin() + 5), (std::vector<int>{13, 14, 15, 0}));
    EXPECT_EQ(core::TheSettings().ActiveRouteNumber, 2);
    EXPECT_EQ(core::TheSettings().ActiveRouteLeg, 1);
    navigation::NavigateAlongListFrom(listed, 13, true);
    EXPECT_EQ(std::vector<int>(points.begin() + 1, points.begin() + 5), (std::vector<int>{13, 12, 11, 0}));

    navigation::DisableNavigation();
    EXPECT_EQ(core::TheSettings().NavTargetWaypoint, -1);
    EXPECT_EQ(points[1], 0);
}

TEST_F(RouteWindowsEngine, RouteRemainingTexts)
{
    const navigation::RouteRemainingTexts t = navigation::RemainingTexts(25, 10);
    EXPECT_EQ(t.Distance, "25.000 Km");
    EXPECT_EQ(t.Ete, "2:30:00");
    EXPECT_FALSE(t.Eta.empty());
    EXPECT_EQ(navigation::RemainingTexts(-777, 10).Distance, "");  // before any navigation
    EXPECT_EQ(navigation::RemainingTexts(25, 0).Ete, "");
    core::TheSettings().DistanceUnit = "Nautical Miles";
    EXPECT_EQ(navigation::RemainingTexts(2, 3.704).Ete, "1:00:00");  // 2 nm = 3.704 km
}

}  // namespace
