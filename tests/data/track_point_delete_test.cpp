// Deleting the selected (controlled) or marked points of track 1: links and count stay
// whole, the length is recomputed and the track is marked changed.
#include "data/track_store.h"

#include "app/program_state.h"
#include "core/globals.h"
#include "tests/support/object_store_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace data {
namespace {

// Builds a six-point track in slot 1 for each test, deletes points by control or by mark, and
// checks what is left. Latitudes run from 50.00 to 50.05 in steps of 0.01, so a latitude
// identifies a point in the expected lists. The helpers read the shared track table directly, so
// they show the state left by the latest deletion.
class TrackPointDeleteTest : public testsupport::ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        InitTrackLists();
        // On the sphere one minute of arc is 1.852 km, which lets the expected length be worked
        // out by hand.
        core::TheMapSession().SphericalDistances = true;
        core::TheSettings().DistanceUnit = "Kilometers";
        for (int i = 0; i < 6; ++i) {
            AddTrackPoint(1, i == 0, 45000, -777, 10, 50 + i * 0.01);
            // AddTrackPoint leaves the count to its caller.
            ++TrackTable[1].PointCount;
        }
    }
    void TearDown() override
    {
        ClearAllTracks(false);
        ObjectStoreTest::TearDown();
    }
    static std::vector<double> Lats()
    {
        std::vector<double> lats, back;
        for (const TTrackPointRec* p = TrackTable[1].Head; p; p = p->Next) lats.push_back(p->Lat);
        for (const TTrackPointRec* p = TrackTable[1].Tail; p; p = p->Prev) back.insert(back.begin(), p->Lat);
        EXPECT_EQ(lats, back);  // both directions agree
        return lats;
    }
    static std::vector<int> Starts()
    {
        std::vector<int> flags;
        for (const TTrackPointRec* p = TrackTable[1].Head; p; p = p->Next) flags.push_back(p->NewSegment);
        return flags;
    }
    // Counts from zero and does not check for the end of the list, so n must be below the number
    // of points left.
    static TTrackPointRec* Nth(int n)
    {
        TTrackPointRec* p = TrackTable[1].Head;
        while (n-- > 0) p = p->Next;
        return p;
    }
};

TEST_F(TrackPointDeleteTest, SelectedPointsGoWithTheirControls)
{
    int releases = 0;
    for (int n : {0, 2, 3, 5}) Nth(n)->Control = new testsupport::FakeControl(MapObjectKind::TrackPoint, 0, &releases);
    std::vector<testsupport::FakeControl*> controls;
    // Collected before the deletion, since the points that lead to the controls are gone
    // afterwards.
    for (int n : {0, 2, 3, 5}) controls.push_back(static_cast<testsupport::FakeControl*>(Nth(n)->Control));
    EXPECT_EQ(DeleteSelectedTrackPoints(), 4);
    EXPECT_EQ(releases, 4);
    for (auto* c : controls) delete c;
    EXPECT_EQ(Lats(), (std::vector<double>{50.01, 50.04}));
    EXPECT_EQ(TrackTable[1].PointCount, 2);
    // From 50.01 to 50.04 is 0.03 degrees, or 1.8 minutes: 3.3336 km.
    EXPECT_NEAR(TrackTable[1].TrackLengthCache, 3 * 0.6 * 1.852, 1e-9);
    EXPECT_FALSE(TrackTable[1].TrackSaved);
}

TEST_F(TrackPointDeleteTest, MarkedPointsAndAWholeTrack)
{
    Nth(1)->Marked = 1;
    Nth(4)->Marked = 1;
    EXPECT_EQ(DeleteMarkedTrackPoints(), 2);
    EXPECT_EQ(Lats(), (std::vector<double>{50.0, 50.02, 50.03, 50.05}));
    EXPECT_EQ(Starts(), (std::vector<int>{1, 0, 0, 0}));  // no gaps where points went
    for (TTrackPointRec* p = TrackTable[1].Head; p; p = p->Next) p->Marked = 1;
    EXPECT_EQ(DeleteMarkedTrackPoints(), 4);
    EXPECT_EQ(TrackTable[1].Head, nullptr);
    EXPECT_EQ(TrackTable[1].Tail, nullptr);
    EXPECT_EQ(TrackTable[1].PointCount, 0);
    EXPECT_EQ(TrackTable[1].TrackLengthCache, 0.0);
}

// A section whose first points go starts at its first point left; the head likewise.
TEST_F(TrackPointDeleteTest, DeletedSectionStartsPassToTheNextPointLeft)
{
    Nth(3)->NewSegment = 1;  // sections 0..2 and 3..5
    // Point 4 goes along with section start 3, so the flag has to pass over a deleted neighbour to
    // reach point 5.
    for (int n : {0, 3, 4}) Nth(n)->Marked = 1;
    EXPECT_EQ(DeleteMarkedTrackPoints(), 3);
    EXPECT_EQ(Lats(), (std::vector<double>{50.01, 50.02, 50.05}));
    EXPECT_EQ(Starts(), (std::vector<int>{1, 0, 1}));
}

}  // namespace
}  // namespace data
