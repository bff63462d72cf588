// The track profile: sections, distances, speeds, altitudes, axis steps and the pick.
#include <gtest/gtest.h>

#include <cmath>

#include "app/program_state.h"
#include "core/globals.h"
#include "data/track_store.h"
#include "elevation/track_profile.h"

namespace {

using namespace elevation;

class TrackProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::ResetAllState();
        data::InitTrackLists();
        core::TheMapSession().SphericalDistances = true;
    }
    void TearDown() override { data::ClearAllTracks(false); }
    // Points along the equator every 0.001 degree of longitude (111.2 m on the sphere of the
    // nautical mile: 0.06 nm), one second apart.
    static void Add(int track, int newSegment, int i, float feet)
    {
        data::AddTrackPoint(track, newSegment, 45000 + i / 86400.0, feet, i * 0.001, 0);
        ++data::TrackTable[std::size_t(track)].PointCount;
    }
};

TEST_F(TrackProfileTest, SectionsDistancesSpeedsAndAltitudes)
{
    // Three segments of 3 points; the middle point of segment 2 has no altitude.
    for (int i = 0; i < 9; ++i) Add(5, i % 3 == 0, i, i == 4 ? -777.0f : 1000.0f);
    ProfileUnits units;
    units.Time = "Seconds";
    const TrackProfile all = BuildTrackProfile(5, 0, units, [](double, double) { return -777.0f; });
    ASSERT_EQ(all.Points.size(), 9u);
    EXPECT_EQ(all.Sections, 3);
    const double legMetres = 0.06 * 1852;
    EXPECT_NEAR(all.DistMax, 8 * legMetres, 1e-6);
    EXPECT_NEAR(all.TimeMax, 8, 1e-6);
    EXPECT_NEAR(all.Points[1].Speed, legMetres * 3.6, 1e-4);  // km/h over one second
    EXPECT_EQ(all.Points[0].Speed, 0);
    EXPECT_EQ(all.Points[3].Section, 2);
    EXPECT_EQ(all.Points[0].Altitude, 305);  // Round(1000 ft in metres)
    EXPECT_EQ(all.Points[4].Altitude, -777);
    EXPECT_EQ(all.AltMin, 0);
    EXPECT_EQ(all.AltMax, 305);
    EXPECT_NEAR(all.Points[1].Heading, 90, 1e-9);

    // One section starts from 0; a point without altitude takes the ground elevation.
    const TrackProfile second = BuildTrackProfile(5, 2, units, [](double, double) { return 3280.84f; });
    ASSERT_EQ(second.Points.size(), 3u);
    EXPECT_EQ(second.Points[0].Distance, 0);
    EXPECT_EQ(second.Points[0].Time, 0);
    EXPECT_NEAR(second.DistMax, 2 * legMetres, 1e-6);
    EXPECT_EQ(second.Points[1].Altitude, 1000);

    // The same time twice: no speed.
    data::AddTrackPoint(6, 1, 45000, -777, 0, 0);
    data::AddTrackPoint(6, 0, 45000, -777, 0.001, 0);
    const TrackProfile still = BuildTrackProfile(6, 0, units, {});
    EXPECT_EQ(still.Points[1].Speed, 0);
    EXPECT_EQ(still.SpeedMax, -999999);
}

TEST_F(TrackProfileTest, AxisSteps)
{
    struct Case {
        double v, step;
        int decimals;
    };
    const Case cases[] = {{0.0005, 0.0005, 0}, {0.0015, 0.002, 3}, {0.007, 0.01, 2},    {0.3, 0.5, 1},      {0.9, 1, 0},
                          {15, 20, 0},         {12000, 50000, 0},  {150000, 200000, 0}, {300000, 500000, 0}};
    for (const auto& c : cases) {
        const AxisStep s = AxisStepFor(c.v);
        EXPECT_EQ(s.Step, c.step) << c.v;
        EXPECT_EQ(s.Decimals, c.decimals) << c.v;
    }
}

TEST_F(TrackProfileTest, NearestPointPick)
{
    std::vector<TProfilePoint> points(3);
    points[0].Distance = 0;
    points[1].Distance = 10;
    points[2].Distance = 20;
    EXPECT_EQ(NearestProfilePoint(points, false, -5), 0);
    EXPECT_EQ(NearestProfilePoint(points, false, 4), 0);
    EXPECT_EQ(NearestProfilePoint(points, false, 5), 1);  // halfway: the later point
    EXPECT_EQ(NearestProfilePoint(points, false, 16), 2);
    EXPECT_EQ(NearestProfilePoint(points, false, 99), 2);
    EXPECT_EQ(NearestProfilePoint({}, false, 1), -1);
}

}  // namespace
