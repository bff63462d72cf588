// Track replay: the interval of each speed, the read-out cadence of the track's display
// interval, speeds of equal time stamps, the end of the track, and a replay that neither
// logs nor moves the track log.
#include "app/program_state.h"
#include "navigation/track_replay.h"
#include "app/moving_map_link.h"

#include "core/globals.h"
#include "data/track_store.h"
#include "gps/nmea_input.h"
#include "gps/position_source.h"
#include "navigation/moving_map.h"
#include "navigation/moving_map_seams.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Readouts {
    std::string speed, altitude, heading, distance;
};

class RecordingReplayView final : public navigation::ReplayView {
public:
    std::vector<Readouts> readouts;
    int steps = 0, stops = 0;
    void ShowReadouts(const std::string& s, const std::string& a, const std::string& h, const std::string& d) override
    {
        readouts.push_back({s, a, h, d});
    }
    void DrawStep(double, double, double, double) override { ++steps; }
    void Stopped() override { ++stops; }
    bool Closing() override { return false; }
    void KeepInView(double, double) override {}
    void RepaintMap() override {}
};

class TrackReplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::InstallClock(&clock);
        app::ResetAllState();
        core::TheSettings().DistanceUnit = "Kilometers";
        core::TheSettings().SpeedUnit = "KPH";
        core::TheSettings().AltitudeUnit = "Feet";
        app::JoinMovingMapEngine();
        data::ClearTrack(3, false);
    }
    void TearDown() override
    {
        data::ClearTrack(3, false);
        data::TrackTable[3] = {};
        app::LeaveMovingMapEngine();
        platform::InstallClock(nullptr);
    }
    // Points 0.01 degree of latitude apart (1.112 km), one minute apart.
    void MakeTrack(int points, int interval, bool equalTimes = false)
    {
        for (int i = 0; i < points; ++i)
            data::AddTrackPoint(3, i == 0, 45000.0 + (equalTimes ? 0 : i / 1440.0), i == 2 ? -777.0 : 100.0 + i, 5.0,
                                50.0 + i * 0.01);
        data::TrackTable[3].PointCount = points;
        data::TrackTable[3].PointInterval = interval;
        replay.ReplayTrack = 3;
        navigation::RewindReplay(replay);
    }
    platform::FakeClock clock;
    navigation::TReplayState replay;
    RecordingReplayView view;
};

TEST(ReplayInterval, SpeedsAndBounds)
{
    const std::pair<int, int> cases[] = {{1, 10000}, {10, 10000 / 32}, {100, 10}, {2, 10000 / 3}, {50, 10000 / 354}};
    for (auto [speed, ms] : cases) EXPECT_EQ(navigation::ReplayInterval(speed), ms) << speed;
    EXPECT_EQ(navigation::SteppedReplaySpeed(95, 10), 100);
    EXPECT_EQ(navigation::SteppedReplaySpeed(5, -10), 1);
    EXPECT_EQ(navigation::SteppedReplaySpeed(1, -1), 1);
    EXPECT_EQ(navigation::SteppedReplaySpeed(100, 1), 100);
}

TEST_F(TrackReplayTest, ReadoutsEveryNthPointAndAtSegmentStarts)
{
    MakeTrack(12, 5);
    data::TrackTable[3].Head->Next->Next->Next->Next->Next->Next->NewSegment = 1;  // point 6
    int checks = 0;
    navigation::Navigation().CheckProximityWaypoints = [&](double, double) { ++checks; };
    for (int i = 0; i < 12; ++i) navigation::ReplayTick(replay, view);
    // Point 0 (segment start), 5, 6 (segment start) and 11.
    ASSERT_EQ(view.readouts.size(), 4u);
    EXPECT_EQ(checks, 4);
    // The distance counts every step; the speed is the last step's: 1.112 km in a minute.
    // 0.01 degree of latitude is 1.112 km (to 0.2 % whatever the earth radius).
    EXPECT_NEAR(std::stod(view.readouts[1].distance), 5 * 1.112, 0.01);
    EXPECT_EQ(view.readouts[1].distance.substr(view.readouts[1].distance.size() - 3), " Km");
    EXPECT_NEAR(std::stod(view.readouts[1].speed), 66.7, 0.15);
    EXPECT_EQ(view.readouts[1].heading, "0.0");
    EXPECT_NEAR(std::stod(view.readouts[3].distance), 11 * 1.112, 0.025);
    EXPECT_EQ(view.readouts[0].speed, "");  // no step yet
    EXPECT_EQ(view.readouts[0].altitude, "100");
    // The end of the track stops the replay and clears the position.
    EXPECT_EQ(view.stops, 1);
    EXPECT_FALSE(replay.CurrentPoint.Holds());
    EXPECT_EQ(gps::FixStateOf().Lat, 0.0);
    EXPECT_EQ(replay.ReplayCount, 12);
    // Nothing was logged or drawn into track 1.
    EXPECT_EQ(data::TrackTable[1].PointCount, 0);
}

TEST_F(TrackReplayTest, TrackClearedOrReloadedDuringTheReplayEndsIt)
{
    for (bool reloaded : {false, true}) {
        SCOPED_TRACE(reloaded ? "reloaded" : "cleared");
        view.stops = 0;
        MakeTrack(6, 1);
        navigation::ReplayTick(replay, view);
        navigation::ReplayTick(replay, view);
        data::ClearTrack(3, false);  // frees the points the replay was walking
        if (reloaded) {
            // The freed points' memory is taken again by the new points of the track.
            for (int i = 0; i < 6; ++i) data::AddTrackPoint(3, i == 0, 45001.0, 100.0, 6.0, 51.0 + i * 0.01);
            data::TrackTable[3].PointCount = 6;
        }
        navigation::ReplayTick(replay, view);
        EXPECT_FALSE(replay.CurrentPoint.Holds());
        EXPECT_EQ(view.stops, 1);
        EXPECT_FALSE(replay.Running);
        data::ClearTrack(3, false);
    }
}

TEST_F(TrackReplayTest, EqualTimesLeaveTheSpeedBlankAndMissingAltitudeShowsDashes)
{
    MakeTrack(3, 0, true);
    for (int i = 0; i < 3; ++i) navigation::ReplayTick(replay, view);
    ASSERT_EQ(view.readouts.size(), 3u);
    EXPECT_EQ(view.readouts[1].speed, "");
    EXPECT_EQ(view.readouts[2].altitude, "----");
    EXPECT_EQ(view.steps, 2);
    core::TheSettings().AltitudeUnit = "Meters";
    EXPECT_EQ(navigation::ReplayAltitudeText(1000.4), "305");
    core::TheSettings().DistanceUnit = "Nautical Miles";
    EXPECT_EQ(navigation::ReplayDistanceText(1852), "1.000 nm");
}

TEST_F(TrackReplayTest, ReplayedPointsGoOutThroughThePositionSource)
{
    MakeTrack(2, 0);
    std::vector<gps::Fix> fixes;
    gps::PositionSubscription consumer(gps::ReceiverPositions(), [&](const gps::Fix& f) { fixes.push_back(f); });
    navigation::ReplayTick(replay, view);
    navigation::ReplayTick(replay, view);  // the last point ends the replay and clears the position
    ASSERT_EQ(fixes.size(), 3u);
    for (const gps::Fix& f : fixes) EXPECT_TRUE(f.replayed);
    EXPECT_TRUE(fixes[0].Has(gps::Fix::Position));
    EXPECT_EQ(fixes[0].latitude, 50.0);
    EXPECT_EQ(fixes[0].longitude, 5.0);
    EXPECT_EQ(fixes[1].latitude, 50.01);
    EXPECT_FALSE(fixes[2].Has(gps::Fix::Position));
    EXPECT_FALSE(fixes[0].Has(gps::Fix::Time) || fixes[0].Has(gps::Fix::Speed) || fixes[0].Has(gps::Fix::Course));
}

TEST_F(TrackReplayTest, PositionFollowsThePointAndTheLegStartIsTaken)
{
    MakeTrack(3, 0);
    std::vector<double> starts;
    navigation::Navigation().SetLegStart = [&](double lat, double) {
        starts.push_back(lat);
        return false;
    };
    navigation::ReplayTick(replay, view);
    EXPECT_DOUBLE_EQ(gps::FixStateOf().Lat, 50.0);
    EXPECT_DOUBLE_EQ(gps::FixStateOf().Lon, 5.0);
    navigation::ReplayTick(replay, view);
    EXPECT_DOUBLE_EQ(gps::FixStateOf().Lat, 50.01);
    EXPECT_EQ(starts.size(), 2u);
    // A busy tick does nothing.
    replay.Busy = true;
    navigation::ReplayTick(replay, view);
    EXPECT_EQ(replay.ReplayCount, 2);
}

}  // namespace
