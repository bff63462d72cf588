// The elevation profile: stepping against PROJ's geod on the sphere of one nautical mile per
// minute, the point counts of the definition, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "app/program_state.h"
#include "core/globals.h"
#include "data/track_store.h"
#include "elevation/elevation_profile.h"
#include "tests/support/store_window_stand_ins.h"
#include "tests/support/tool_output.h"

namespace {

using namespace elevation;

// Checks the stepping along a bearing and the making of a profile track. ProfileSteps is tested
// alone against geod, then MakeElevationProfile writes into the track lists, whose linked points
// Count walks. The stores are global, so SetUp resets them and joins them without windows before
// creating the lists, and TearDown empties the lists before the stores are left.
class ElevationProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::ResetAllState();
        testsupport::JoinStoresWithoutWindows();
        data::InitTrackLists();
    }
    void TearDown() override
    {
        data::ClearAllTracks(false);
        testsupport::LeaveStoresWithoutWindows();
    }

    static int Count(int track)
    {
        int n = 0;
        for (auto* p = data::TrackTable[std::size_t(track)].Head; p; p = p->Next) ++n;
        return n;
    }
};

TEST_F(ElevationProfileTest, MeridianStepsMatchGeodOnTheSphere)
{
    if (!testsupport::HaveTool("geod")) GTEST_SKIP() << "geod is not installed";
    const auto steps = ProfileSteps({49, 6}, 0, 1000, 5000, 0, true);
    ASSERT_EQ(steps.size(), 5u);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Step i lies (i + 1) spacings from the start, so steps[0] is compared with geod at 1000
        // m: the start itself is not in the result.
        std::istringstream out(testsupport::ToolOutput("echo 49 6 0 " + std::to_string(1000 * (i + 1)) +
                                                       " | geod +a=6366707.0194937 +es=0 -f %.10f"));
        double lat = 0, lon = 0;
        out >> lat >> lon;
        EXPECT_NEAR(steps[i].Lat, lat, 1e-7);
        EXPECT_NEAR(steps[i].Lon, lon, 1e-9);
    }
    // On the ellipsoid the latitude is made geocentric and back: still on the meridian.
    const auto ellipsoid = ProfileSteps({-30, 20}, 180, 1000, 3000, 1 / 298.257223563, false);
    ASSERT_EQ(ellipsoid.size(), 3u);
    EXPECT_NEAR(ellipsoid[2].Lon, 20, 1e-9);
    // 3000 m is about 0.027 degrees, so heading south from -30 must pass -30.02.
    EXPECT_LT(ellipsoid[2].Lat, -30.02);
}

TEST_F(ElevationProfileTest, PointCountsAndAltitudes)
{
    struct Case {
        double metres, spacing;
        int points;
    };
    // 1 km at 100 m: ten steps (the last on the end) and the end; 950 m steps past the end once.
    const Case cases[] = {{1000, 100, 11}, {950, 100, 11}, {250, 1000, 2}};
    for (const auto& c : cases) {
        // Metres to degrees of latitude on that sphere: 1000 / 1852 / 60 is about 0.009.
        const double dLat = c.metres / 1852.0 / 60.0;
        core::TheMapSession().SphericalDistances = true;
        ProfileRequest request{2, {10, 20}, {10 + dLat, 20}, c.spacing, 40000};
        int calls = 0;
        // The callback returns its own call number as the height, so the last point's altitude
        // tells how often it was asked.
        ASSERT_EQ(MakeElevationProfile(request, [&](double, double) { return float(++calls); }), ProfileResult::Done);
        // The same track is used for each case, so the points of the run before must be gone.
        EXPECT_EQ(Count(2), c.points) << c.metres;
        EXPECT_EQ(data::TrackTable[2].PointCount, c.points);
        EXPECT_EQ(data::TrackTable[2].Tail->Lat, 10 + dLat);
        EXPECT_EQ(data::TrackTable[2].Tail->Altitude, float(c.points));
        EXPECT_TRUE(data::TrackTable[2].TrackShown);
        EXPECT_EQ(data::TrackTable[2].TrackName.rfind("Elevation profile - ", 0), 0u);
    }
}

TEST_F(ElevationProfileTest, RefusalsLeaveTheTrack)
{
    data::AddTrackPoint(3, 1, 0, 0, 1, 1);
    data::TrackTable[3].PointCount = 1;
    struct Case {
        ProfileRequest request;
        ProfileResult result;
    };
    const Case cases[] = {
        {{3, {10, 20}, {10.1, 20}, 0, 0}, ProfileResult::NoDistance},
        {{3, {10, 20}, {10.1, 20}, -5, 0}, ProfileResult::NoDistance},
        {{3, {0, 0}, {0, 0}, 100, 0}, ProfileResult::NoPoints},
        {{3, {0, 0}, {5.4, 0}, 50, 0}, ProfileResult::TooManyPoints},
    };
    for (const auto& c : cases) {
        // No height callback is given: these refusals are decided without one. The last case is
        // about 600 km at 50 m, some 12000 steps.
        EXPECT_EQ(MakeElevationProfile(c.request, {}), c.result);
        EXPECT_EQ(Count(3), 1);
    }
}

}  // namespace
