// Times given to a track's points: start plus n intervals, the shown time turned into the
// stored one, an empty track left alone; whole seconds of a picked date-time.
#include "windows/track_times.h"

#include "app/program_state.h"
#include "core/globals.h"
#include "data/track_store.h"
#include "tests/support/store_window_stand_ins.h"

#include <gtest/gtest.h>

#include <cmath>

namespace windows {
namespace {

constexpr double kTen = 45000 + 10.0 / 24;  // 15 March 2023 10:00:00

class TrackTimesTest : public testing::Test {
protected:
    void SetUp() override
    {
        app::ResetAllState();
        testsupport::JoinStoresWithoutWindows();
        data::InitTrackLists();
        for (int i = 0; i < 3; ++i) {
            data::AddTrackPoint(4, i == 0, 0, -777, 10, 50 + i * 0.01);
            ++data::TrackTable[4].PointCount;
        }
    }
    void TearDown() override
    {
        data::ClearAllTracks(false);
        testsupport::LeaveStoresWithoutWindows();
        app::ResetAllState();
    }
    static long SecondsAfterTen(const data::TTrackPointRec* p) { return std::lround((p->Date - kTen) * 86400); }
};

TEST_F(TrackTimesTest, PointOneGetsTheStartPlusOneInterval)
{
    ASSERT_TRUE(GiveTrackTimes(4, kTen, 1));
    const data::TTrackPointRec* p = data::TrackTable[4].Head;
    EXPECT_EQ(SecondsAfterTen(p), 1);
    EXPECT_EQ(SecondsAfterTen(p->Next), 2);
    EXPECT_EQ(SecondsAfterTen(p->Next->Next), 3);

    ASSERT_TRUE(GiveTrackTimes(4, kTen, 0));  // every point the start
    EXPECT_EQ(SecondsAfterTen(data::TrackTable[4].Tail), 0);

    core::TheProgramFiles().TimeZoneOffset = -60;  // local is UTC + 1 h: stored = shown - 1 h
    ASSERT_TRUE(GiveTrackTimes(4, kTen, 0.5));
    EXPECT_EQ(std::lround((data::TrackTable[4].Head->Date - kTen) * 86400 * 2), -7200 + 1);

    EXPECT_FALSE(GiveTrackTimes(9, kTen, 1));
}

TEST_F(TrackTimesTest, PickedTimesHaveWholeSeconds)
{
    EXPECT_DOUBLE_EQ(WholeSeconds(kTen + 1.75 / 86400), kTen + 1.0 / 86400);
    EXPECT_DOUBLE_EQ(WholeSeconds(kTen + 59.0 / 86400 - 1e-12), kTen + 59.0 / 86400);
}

}  // namespace
}  // namespace windows
