// Cutting tracks and point sets to one cell, with crossing points worked out by hand on a
// cell of 1000 x 1000 mercator units at the origin (shrunk to 1..999 for tracks).
#include "mapmaking/cell_clipping.h"

#include "data/point_sets.h"
#include "data/track_store.h"
#include "geodesy/lowrance_mercator.h"
#include "mapmaking/feature_edit_state.h"
#include "mapmaking/mapcreate_region.h"
#include "tests/support/object_store_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mapmaking {
namespace {

// Runs the cell clipping on small hand-made tracks and point sets and compares what is left with
// crossings computed by hand. Test data is given in mercator units, stored as degrees, clipped
// from number 3 into number 1, and turned back into mercator units for the track comparison. Track
// 75 holds the working copy of a track clip, so a track of the user's found there leads to a
// question first. The crossing and distance arithmetic is also checked directly, without any
// stored objects.
struct EN {
    double east, north;
    int newSegment;
};

class CellClippingTest : public testsupport::ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        // Cell 0, 0 therefore covers 0 to 1000 both ways, which makes the expected crossings easy
        // to work out.
        grid.cellWidth = grid.cellHeight = 1000;
        grid.rows = grid.cols = 3;
    }
    static void AddTrack(int track, const std::vector<EN>& points)
    {
        for (const EN& p : points) {
            data::AddTrackPoint(track, p.newSegment, 45000.0, 12.0, geodesy::LowranceMercatorToLon(p.east),
                                geodesy::LowranceMercatorToLat(p.north));
            // Adding a point does not raise the track's count, so it is raised here; the clip and
            // the count checks below rely on it.
            ++data::TrackTable[std::size_t(track)].PointCount;
        }
    }
    static std::vector<EN> TrackOf(int track)
    {
        std::vector<EN> out;
        for (const data::TTrackPointRec* p = data::TrackTable[std::size_t(track)].Head; p; p = p->Next)
            out.push_back({double(geodesy::LonToLowranceMercator(p->Lon)),
                           std::round(geodesy::LowranceMercatorNorthing(p->Lat)), p->NewSegment});
        return out;
    }

    RegionGrid grid;
};

TEST_F(CellClippingTest, TrackPiecesWithCrossingsOnTheShrunkEdges)
{
    AddTrack(3, {
                    {-500, 500, 1},
                    {1500, 500, 0},  // straight through, no point inside
                    {500, 600, 1},
                    {500, 1500, 0},  // starts inside and leaves
                    {0, 300, 1},
                    {500, 300, 0},  // starts on the west border
                    {-100, -100, 1},
                    {-50, 2000, 0},  // passes by outside
                });
    ASSERT_TRUE(ClipTrackToCell(FeatureEdit(), 3, true, grid, 0, 0));
    // The first line runs from -500 to 1500 at north 500 and is cut to 1 and 999, its entry point
    // opening a new segment. The second leaves northwards and ends at 999. The third starts at
    // east 0, outside the shrunk cell by one unit, so it begins at 1. The last stays west of 0 and
    // adds nothing.
    const std::vector<EN> expected{{1, 500, 1},   {999, 500, 0}, {500, 600, 1},
                                   {500, 999, 0}, {1, 300, 1},   {500, 300, 0}};
    const auto got = TrackOf(1);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        // Going to degrees and back with rounding can shift a coordinate, hence the tolerance of
        // one unit.
        EXPECT_NEAR(got[i].east, expected[i].east, 1.0) << i;
        EXPECT_NEAR(got[i].north, expected[i].north, 1.0) << i;
        EXPECT_EQ(got[i].newSegment, expected[i].newSegment) << i;
    }
    // Crossing points take the altitude and time of the segment's start.
    EXPECT_FLOAT_EQ(data::TrackTable[1].Head->Altitude, 12.0f);
    EXPECT_EQ(data::TrackTable[75].PointCount, 6);
}

TEST_F(CellClippingTest, ShortSourceLeavesTrackOneAndAUserTrack75IsAskedAbout)
{
    AddTrack(1, {{500, 500, 1}, {600, 600, 0}});
    AddTrack(3, {{500, 500, 1}});
    // A source with a single point has no segment to cut: the call still succeeds and track 1
    // keeps its two points.
    ASSERT_TRUE(ClipTrackToCell(FeatureEdit(), 3, true, grid, 0, 0));
    EXPECT_EQ(data::TrackTable[1].PointCount, 2);

    ResetFeatureEditState();  // track 75 no longer counts as the editor's
    AddTrack(75, {{1, 1, 1}});
    // The answer must be queued before the call that asks. No ends the clip with false, and both
    // tracks stay as they were.
    dialogs.messageAnswers.push_back(platform::ModalResult::No);
    EXPECT_FALSE(ClipTrackToCell(FeatureEdit(), 1, true, grid, 0, 0));
    EXPECT_EQ(data::TrackTable[75].PointCount, 1);
    EXPECT_EQ(data::TrackTable[1].PointCount, 2);
}

TEST_F(CellClippingTest, SegmentCrossingTable)
{
    // a to b is the edge and q to p the segment tested against it. In the second case the segment
    // falls from x 5 to -5 while y goes from 3 to 6, so at x = 0 it is halfway, at 4.5. The
    // parallel case even overlaps the edge on x = 0 and still counts as no crossing.
    const struct {
        double ax, ay, bx, by, qx, qy, px, py;
        bool crosses;
        double x, y;
    } cases[] = {
        {0, 0, 0, 10, 5, 5, -5, 5, true, 0, 5},    {0, 0, 0, 10, 5, 3, -5, 6, true, 0, 4},  // 4.5 rounds to the even 4
        {0, 0, 0, 10, 5, 20, -5, 20, false, 0, 0},                                          // beyond the edge's end
        {0, 0, 0, 10, 0, 20, 0, -5, false, 0, 0},                                           // parallel
        {0, 0, 10, 0, 3, 7, 3, 1, false, 0, 0},                                             // the segment stops short
    };
    for (const auto& c : cases) {
        double x = -1, y = -1;
        EXPECT_EQ(SegmentCrossing(x, y, c.ax, c.ay, c.bx, c.by, c.qx, c.qy, c.px, c.py), c.crosses);
        if (!c.crosses) continue;
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
    EXPECT_DOUBLE_EQ(PointDistance(0, 0, 3, 4), 5.0);
}

TEST_F(CellClippingTest, PointsOnTheFullCellAsThePolygonTestDecides)
{
    const std::pair<double, double> points[] = {{0, 500}, {500, 500}, {1000, 500}, {1500, 500}};
    for (const auto& [e, n] : points) {
        // Each point is named after its easting, so the names left in set 1 tell which positions
        // were kept.
        data::AddPoint(3, std::to_string(int(e)), "c", 9, 1.0, "", "", geodesy::LowranceMercatorToLon(e),
                       geodesy::LowranceMercatorToLat(n));
        ++data::PointSetTable[3].PointCount;
    }
    ASSERT_TRUE(ClipPointsToCell(FeatureEdit(), 3, true, grid, 0, 0));
    std::vector<std::string> names;
    for (const data::PointRecord* p = data::PointSetTable[1].Head; p; p = p->Next) names.push_back(p->Name);
    EXPECT_EQ(names, (std::vector<std::string>{"0", "500"}));  // west edge in, east edge out
    // The 9 given to AddPoint arrives in set 1, so the clip carries over a point's attributes
    // along with its position.
    EXPECT_EQ(data::PointSetTable[1].Head->Rotation, 9);
    EXPECT_EQ(data::PointSetTable[1].LabelMode, 1);
}

}  // namespace
}  // namespace mapmaking
