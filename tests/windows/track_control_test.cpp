// Track Control's engine: the cells of a row and the sort of the slots by name.
#include "windows/track_control.h"

#include "app/program_state.h"
#include "core/globals.h"
#include "data/track_store.h"

#include <gtest/gtest.h>

namespace windows {
namespace {

class TrackControlTest : public testing::Test {
protected:
    void SetUp() override
    {
        app::ResetAllState();
        data::InitTrackLists();
        core::TheMapSession().SphericalDistances = true;
        core::TheSettings().DistanceUnit = "Kilometers";
    }
    void TearDown() override
    {
        data::ClearAllTracks(false);
        app::ResetAllState();
    }
    // A track of n points one hundredth of a degree of latitude apart (0.6 nautical mile each
    // on the sphere of one nautical mile per minute).
    static void Track(int t, const std::string& name, int n)
    {
        data::TrackTable[t].TrackName = name;
        for (int i = 0; i < n; ++i) {
            data::AddTrackPoint(t, i == 0, 45000, -777, 10, 50 + i * 0.01);
            ++data::TrackTable[t].PointCount;
        }
        data::TrackTable[t].TrackLengthCache = data::TrackLength(t);
    }
};

TEST_F(TrackControlTest, RowCellsOfATrackAndOfAnEmptySlot)
{
    Track(7, "RIVER WALK", 4);
    const TrackRowCells cells = TrackRow(7);
    EXPECT_EQ(cells.Number, " 7");
    EXPECT_EQ(cells.Description, "RIVER WALK");
    EXPECT_EQ(cells.Points, "4");
    EXPECT_EQ(cells.Distance, "3.33");  // 3 x 0.6 nautical miles of 1.852 km
    const TrackRowCells empty = TrackRow(8);
    EXPECT_EQ(empty.Description, "- - - -");
    EXPECT_EQ(empty.Points, "");
    EXPECT_EQ(empty.Distance, "");
}

TEST_F(TrackControlTest, SortingPutsNamesByCharacterCodeBeforeBlankSlots)
{
    Track(1, "walk", 2);  // the active track moves like any other
    Track(3, "Walk", 3);
    Track(5, "", 4);
    Track(9, "BIKE", 5);
    SortTracksByName();
    EXPECT_EQ(data::TrackTable[1].TrackName, "BIKE");
    EXPECT_EQ(data::TrackTable[1].PointCount, 5);
    EXPECT_EQ(data::TrackTable[2].TrackName, "Walk");
    EXPECT_EQ(data::TrackTable[3].TrackName, "walk");
    EXPECT_EQ(data::TrackTable[3].PointCount, 2);
    int blankWithPoints = 0;
    for (int t = 4; t <= data::TrackCount; ++t) blankWithPoints += data::TrackTable[t].PointCount == 4;
    EXPECT_EQ(blankWithPoints, 1);
    EXPECT_TRUE(TrackNameBefore("A", " "));
    EXPECT_FALSE(TrackNameBefore("", "A"));
    EXPECT_TRUE(TrackNameBefore("Z", "a"));
}

}  // namespace
}  // namespace windows
