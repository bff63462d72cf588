// Point sets: list operations, copying, appending, swapping and sorting.
#include "data/point_sets.h"

#include "data/map_object_control.h"

#include "tests/support/store_window_stand_ins.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using data::PointSetTable;

class PointSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::JoinStoresWithoutWindows();
        data::ClearAllPointSets(false);
    }
    void TearDown() override
    {
        data::ClearAllPointSets(false);
        testsupport::LeaveStoresWithoutWindows();
    }
    // Adds a point and counts it, since AddPoint leaves PointCount to its caller; without this the
    // counts checked after appending or deleting would be wrong.
    static void Add(int set, const std::string& name)
    {
        ASSERT_NE(data::AddPoint(set, name, "", 0, 0, "", "", 1, 1), nullptr);
        ++PointSetTable[set].PointCount;
    }
    // Follows the Next links from the head; NamesBackwards follows Prev from the tail. Comparing
    // the two finds a link mended in one direction only.
    static std::vector<std::string> Names(int set)
    {
        std::vector<std::string> out;
        for (auto* p = PointSetTable[set].Head; p; p = p->Next) out.push_back(p->Name);
        return out;
    }
    // Walking back from the tail gives the same order reversed: the links agree.
    static std::vector<std::string> NamesBackwards(int set)
    {
        std::vector<std::string> out;
        for (auto* p = PointSetTable[set].Tail; p; p = p->Prev) out.insert(out.begin(), p->Name);
        return out;
    }
};

// SortPointSet takes no set number and works on set 1. It compares character codes, so capitals
// come first: B is 66, Z is 90, a is 97 and b is 98.
TEST_F(PointSetTest, SortIsOrdinalAndRelinksHeadAndTail)
{
    for (const char* n : {"b", "B", "a", "Zebra"}) Add(1, n);
    data::SortPointSet();
    EXPECT_EQ(Names(1), (std::vector<std::string>{"B", "Zebra", "a", "b"}));
    EXPECT_EQ(NamesBackwards(1), Names(1));
    // Only the first 35 characters count: these two keys are equal, so order is kept.
    data::ClearPointSet(1, false);
    // The names differ only in their 36th character, outside the compared key, so the one ending
    // in 2 must stay first.
    Add(1, std::string(35, 'x') + "2");
    Add(1, std::string(35, 'x') + "1");
    data::SortPointSet();
    EXPECT_EQ(Names(1).front().back(), '2');
}

TEST_F(PointSetTest, AppendCopySwapAndDelete)
{
    Add(2, "new1");
    Add(2, "new2");
    Add(3, "old");
    // The points are copied, not moved: set 2 still holds both when it is copied over set 3 a few
    // lines on. Appending also updates the count and shows the set.
    data::AppendPointSet(2, 3);
    EXPECT_EQ(Names(3), (std::vector<std::string>{"old", "new1", "new2"}));
    EXPECT_EQ(PointSetTable[3].PointCount, 3);
    EXPECT_TRUE(PointSetTable[3].SetShown);
    // Unlike appending, copying first discards what set 3 held, so "old" is gone.
    data::CopyPointSet(2, 3);
    EXPECT_EQ(Names(3), (std::vector<std::string>{"new1", "new2"}));
    data::AppendPointSet(3, 3);  // onto itself: nothing
    EXPECT_EQ(PointSetTable[3].PointCount, 2);

    PointSetTable[2].SetName = "two";
    // The name and the list change places together, and as set 5 was empty, set 2 ends without a
    // head.
    data::SwapPointSets(2, 5);
    EXPECT_EQ(PointSetTable[5].SetName, "two");
    EXPECT_EQ(PointSetTable[2].Head, nullptr);

    // Deleting the last point is the case where Tail must move back; walking from both ends shows
    // that it did.
    data::DeletePointSetPoint(5, PointSetTable[5].Tail);
    EXPECT_EQ(Names(5), (std::vector<std::string>{"new1"}));
    EXPECT_EQ(NamesBackwards(5), Names(5));
    EXPECT_EQ(PointSetTable[5].PointCount, 1);
    // Set number 76 is out of range: no point is made and the result is null.
    EXPECT_EQ(data::AddPoint(76, "x", "", 0, 0, "", "", 1, 1), nullptr);
}

// Deleting, clearing, swapping and sorting give a set a generation it never had; adding
// points keeps it.
TEST_F(PointSetTest, GenerationMovesWheneverPointsMayHaveGoneOrMoved)
{
    Add(1, "b");
    Add(1, "a");
    std::vector<std::uint64_t> seen{data::PointSetGeneration(1)};
    // Fresh means different from each generation seen so far, not just from the last. Code that
    // remembers a generation can then trust a match, because an old number does not come back.
    auto moved = [&seen] {
        const std::uint64_t now = data::PointSetGeneration(1);
        const bool fresh = std::find(seen.begin(), seen.end(), now) == seen.end();
        seen.push_back(now);
        return fresh;
    };
    Add(1, "c");
    // Adding at the end leaves existing points where they are, so pointers to them still hold and
    // the generation may stay.
    EXPECT_EQ(data::PointSetGeneration(1), seen.back()) << "appending";
    data::SortPointSet();
    EXPECT_TRUE(moved()) << "sorted";
    data::DeletePointSetPoint(1, PointSetTable[1].Head);
    EXPECT_TRUE(moved()) << "a point deleted";
    data::SwapPointSets(1, 2);
    EXPECT_TRUE(moved()) << "swapped";
    // Swapping back returns the earlier points to set 1, yet the number must be new here as well.
    data::SwapPointSets(1, 2);
    EXPECT_TRUE(moved()) << "swapped back";
    data::ClearPointSet(1, false);
    EXPECT_TRUE(moved()) << "cleared";
}

TEST_F(PointSetTest, DeleteSelectedRemovesPointsWithControls)
{
    struct Control final : data::MapObjectControl {
        int* released;
        explicit Control(int* r) : released(r) {}
        data::MapObjectKind Kind() const override { return data::MapObjectKind::Point; }
        int Tag() const override { return 0; }
        void SetHint(const std::string&) override {}
        void SetVisible(bool) override {}
        bool Visible() const override { return true; }
        int Width() const override { return 5; }
        int Height() const override { return 5; }
        void SetPosition(int, int) override {}
        void SetCaptionVisible(bool) override {}
        void RefreshCaption() override {}
        data::TTrackPointRec* TrackPoint() const override { return nullptr; }
        data::PointRecord* Point() const override { return nullptr; }
        void Release() override { ++*released; }
    };
    int released = 0;
    Control c1(&released), c2(&released);
    for (const char* n : {"a", "b", "c", "d"}) Add(1, n);
    // A point with a control counts as selected. Choosing the first and the last makes the
    // deletion mend both ends of the list.
    PointSetTable[1].Head->Control = &c1;
    PointSetTable[1].Tail->Control = &c2;
    data::DeleteSelectedPoints();
    EXPECT_EQ(Names(1), (std::vector<std::string>{"b", "c"}));
    // Each deleted point releases its control once. Both points are gone by now, so the list holds
    // no pointer to these locals when TearDown clears it.
    EXPECT_EQ(released, 2);
    EXPECT_EQ(PointSetTable[1].PointCount, 2);
}

}  // namespace
