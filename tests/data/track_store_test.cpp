// Track store: list operations, derived tracks (reverse, filter, split), nearest searches,
// moving points on the map and waypoints made from track points.
#include "data/track_store.h"
#include "data/held_point.h"

#include "core/globals.h"
#include "core/unknown_values.h"
#include "data/object_tables.h"
#include "geodesy/datums.h"
#include "data/map_calibration.h"
#include "tests/support/object_store_fixture.h"
#include "tests/support/store_window_stand_ins.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using data::TrackTable;

// On the sphere of the distance routines one minute of arc is 1852 m.
constexpr double MetresPerDegree = 1852.0 * 60.0;

class TrackStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::TheMapSession().SphericalDistances = true;
        core::TheSettings().DistanceUnit = "Kilometers";
        core::TheMapSession().SourceDatumIndex = core::TheMapSession().DataFileDatumIndex = geodesy::Wgs84DatumIndex;
        core::TheProgramFiles().TimeZoneOffset = 0;
        testsupport::JoinStoresWithoutWindows();
        data::ClearAllTracks(false);
    }
    void TearDown() override
    {
        data::ClearAllTracks(false);
        testsupport::LeaveStoresWithoutWindows();
    }

    // Appends a point east along the equator, x metres from 0 E, y metres north.
    static void Add(int track, double xMetres, double yMetres = 0, int segment = 0, double date = 0)
    {
        ASSERT_NE(data::AddTrackPoint(track, segment, date, 100, xMetres / MetresPerDegree,
                                      yMetres / MetresPerDegree),
                  nullptr);
        ++TrackTable[track].PointCount;
    }

    struct P {
        double x, y;
        int segment;
    };
    static std::vector<P> Points(int track)
    {
        std::vector<P> out;
        for (auto* p = TrackTable[track].Head; p; p = p->Next)
            out.push_back({p->Lon * MetresPerDegree, p->Lat * MetresPerDegree, p->NewSegment});
        return out;
    }
    static std::vector<int> Segments(int track)
    {
        std::vector<int> out;
        for (const P& p : Points(track)) out.push_back(p.segment);
        return out;
    }
    static std::vector<double> Xs(int track)
    {
        std::vector<double> out;
        for (const P& p : Points(track)) out.push_back(std::round(p.x));
        return out;
    }
};

TEST_F(TrackStoreTest, AppendDeleteAndLinks)
{
    Add(2, 0);
    Add(2, 1000);
    Add(2, 2000);
    data::TTrackSlot& t = TrackTable[2];
    EXPECT_EQ(t.PointCount, 3);
    EXPECT_EQ(t.Head->Number, 1);
    EXPECT_EQ(t.Tail->Number, 3);
    EXPECT_EQ(t.Tail->PixelX, -777);
    EXPECT_EQ(data::GetLastTrackPoint(2), t.Tail);

    // Deleting the middle point with the flag makes the next one start a segment.
    data::DeleteTrackPoint(2, t.Head->Next, true);
    EXPECT_EQ(t.PointCount, 2);
    EXPECT_EQ(t.Head->Next, t.Tail);
    EXPECT_EQ(t.Tail->Prev, t.Head);
    EXPECT_EQ(t.Tail->NewSegment, 1);
    data::DeleteTrackPoint(2, t.Tail, false);
    data::DeleteTrackPoint(2, t.Head, false);
    EXPECT_EQ(t.Head, nullptr);
    EXPECT_EQ(t.Tail, nullptr);

    EXPECT_EQ(data::AddTrackPoint(76, 0, 0, 0, 1, 1), nullptr);
    EXPECT_EQ(data::AddMapTrackPoint(51, 0, 0, 0, 1, 1), nullptr);
}

// What may have freed or moved a track's points gives the track a generation it never had;
// adding points keeps it. The generation of another track stays.
TEST_F(TrackStoreTest, GenerationMovesWheneverPointsMayHaveGoneAndNeverComesBack)
{
    Add(2, 0);
    Add(2, 10);
    std::vector<std::uint64_t> seen{data::TrackPointsGeneration(2)};
    const std::uint64_t other = data::TrackPointsGeneration(5);
    auto moved = [&seen] {
        const std::uint64_t now = data::TrackPointsGeneration(2);
        const bool fresh = std::find(seen.begin(), seen.end(), now) == seen.end();
        seen.push_back(now);
        return fresh;
    };
    Add(2, 20);
    EXPECT_EQ(data::TrackPointsGeneration(2), seen.back()) << "appending";
    data::DeleteTrackPoint(2, TrackTable[2].Tail, false);
    EXPECT_TRUE(moved()) << "a point deleted";
    data::SwapTracks(2, 3);
    EXPECT_TRUE(moved()) << "swapped with another slot";
    data::SwapTracks(2, 3);
    EXPECT_TRUE(moved()) << "swapped back: not the first generation again";
    data::ClearTrack(2, false);
    EXPECT_TRUE(moved()) << "cleared";
    Add(2, 0);
    data::ClearAllTracks(false);
    EXPECT_TRUE(moved()) << "every track cleared";
    EXPECT_NE(data::TrackPointsGeneration(5), other);
    const std::uint64_t five = data::TrackPointsGeneration(5);
    Add(2, 0);
    data::DeleteTrackPoint(2, TrackTable[2].Head, false);
    EXPECT_EQ(data::TrackPointsGeneration(5), five) << "another track";
}

// A point held from a track is reached only while the track keeps the generation it was
// taken at; the holder's own deletion, followed, leaves its other points held.
TEST_F(TrackStoreTest, AHeldPointIsReachedOnlyWhileItsTrackKeepsItsPoints)
{
    Add(2, 0);
    Add(2, 10);
    Add(2, 20);
    data::HeldTrackPoint first(2, TrackTable[2].Head), last(2, TrackTable[2].Tail);
    EXPECT_EQ(first.Get(), TrackTable[2].Head);
    Add(2, 30);
    Add(4, 0);
    data::ClearTrack(4, false);
    EXPECT_EQ(first.Get(), TrackTable[2].Head) << "points added, another track cleared";

    const std::uint64_t before = first.TakenAt();
    data::TTrackPointRec* gone = last.Get();
    last.Release();
    data::DeleteTrackPoint(2, gone, false);
    EXPECT_EQ(first.Get(), nullptr) << "a point of its track deleted";
    EXPECT_FALSE(last.Holds());
    first.FollowOwnChange(before);
    EXPECT_EQ(first.Get(), TrackTable[2].Head) << "the holder's own deletion";

    data::SwapTracks(2, 3);
    EXPECT_EQ(first.Get(), nullptr) << "moved to another slot";
    first.FollowOwnChange(before);
    EXPECT_EQ(first.Get(), nullptr) << "a change of another holder is not followed";
    EXPECT_TRUE(data::HeldTrackPoint().Current());
    EXPECT_EQ(data::HeldTrackPoint().Get(), nullptr);
}

TEST_F(TrackStoreTest, InsertAfterTailBecomesTail)
{
    Add(1, 0);
    auto* p = data::InsertTrackPointAfter(TrackTable[1].Tail, 0, 0, -777, 0.01, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(TrackTable[1].Tail, p);
    EXPECT_EQ(TrackTable[1].Head->Next, p);
}

TEST_F(TrackStoreTest, ClearGivesTrackOneTheSettings)
{
    core::TheSettings().TrackColor = 0x00FF00;
    core::TheSettings().TrackWidth = 0;
    Add(1, 0);
    TrackTable[1].TrackName = "x";
    data::ClearTrack(1, false);
    EXPECT_EQ(TrackTable[1].Head, nullptr);
    EXPECT_EQ(TrackTable[1].TrackColor, 0x00FF00);
    EXPECT_EQ(TrackTable[1].TrackWidth, 1);  // below 1 read as 1
    EXPECT_TRUE(TrackTable[1].TrackShown);
    EXPECT_TRUE(TrackTable[1].TrackName.empty());
    data::ClearTrack(4, false);
    EXPECT_EQ(TrackTable[4].TrackColor, 0xFF0000);
    EXPECT_FALSE(TrackTable[4].TrackShown);
}

TEST_F(TrackStoreTest, LengthSkipsStepsIntoSegmentStarts)
{
    Add(3, 0);
    EXPECT_EQ(data::TrackLength(3), 0.0);
    Add(3, 1852);
    Add(3, 10000, 0, 1);  // not counted
    Add(3, 10000, 1852);
    EXPECT_NEAR(data::TrackLength(3), 2 * 1.852, 1e-6);
    EXPECT_EQ(data::TrackLength(9), 0.0);
}

TEST_F(TrackStoreTest, ReverseKeepsSegments)
{
    // Segments [0, 1000] [2000, 3000, 4000].
    Add(2, 0, 0, 1);
    Add(2, 1000);
    Add(2, 2000, 0, 1);
    Add(2, 3000);
    Add(2, 4000);
    TrackTable[2].TrackName = "Walk";
    TrackTable[2].TrackColor = 0x123456;
    data::ReverseTrack(2, 5);
    EXPECT_EQ(Xs(5), (std::vector<double>{4000, 3000, 2000, 1000, 0}));
    EXPECT_EQ(Segments(5), (std::vector<int>{1, 0, 0, 1, 0}));
    EXPECT_EQ(TrackTable[5].PointCount, 5);
    EXPECT_EQ(TrackTable[5].TrackName, "Reversed - Walk");
    EXPECT_EQ(TrackTable[5].TrackColor, 0x123456);
    EXPECT_FALSE(TrackTable[5].TrackSaved);  // in no file yet
}

TEST_F(TrackStoreTest, CopyAndSwap)
{
    Add(2, 0);
    Add(2, 500, 0, 1);
    data::CopyTrack(2, 3);
    EXPECT_EQ(Xs(3), (std::vector<double>{0, 500}));
    EXPECT_EQ(Segments(3), (std::vector<int>{0, 1}));
    EXPECT_TRUE(TrackTable[3].TrackShown);
    data::CopyTrack(3, 3);  // onto itself: nothing lost
    EXPECT_EQ(TrackTable[3].PointCount, 2);

    TrackTable[2].TrackName = "two";
    TrackTable[4].TrackName = "four";
    data::SwapTracks(2, 4);
    EXPECT_EQ(TrackTable[4].TrackName, "two");
    EXPECT_EQ(TrackTable[4].PointCount, 2);
    EXPECT_EQ(TrackTable[2].Head, nullptr);
}

struct FilterCase {
    const char* name;
    std::vector<std::vector<double>> points;  // x, y, segment
    double maxDistance, minDistance, maxDeviation, maxAngle;
    std::vector<double> keptX;
    std::vector<int> keptSegments;
};

TEST_F(TrackStoreTest, FilterCases)
{
    // Points run east along the equator from 10 km east of 0,0. After the first point the
    // stored leg bearing is 0, so the second point (bearing 90) always passes the angle test.
    const FilterCase cases[] = {
        {"straight line keeps first, second and last",
         {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {300, 0, 0}, {400, 0, 0}},
         10000, 10, 50, 30, {0, 100, 400}, {0, 0, 0}},
        {"maximum distance forces a point",
         {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {300, 0, 0}, {400, 0, 0}, {500, 0, 0}, {600, 0, 0}},
         250, 10, 50, 30, {0, 100, 400, 600}, {0, 0, 0, 0}},
        {"a right-angle corner is kept, before and after the turn",
         {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {200, 100, 0}, {200, 200, 0}},
         10000, 10, 1000, 30, {0, 100, 200, 200, 200}, {0, 0, 0, 0, 0}},
        {"points nearer than the minimum are dropped",
         {{0, 0, 0}, {5, 0, 0}, {10, 50, 0}, {400, 0, 0}},
         10000, 100, 1, 1, {0, 400}, {0, 0}},
        {"a dropped segment start passes to the next kept point",
         {{0, 0, 0}, {100, 0, 0}, {200, 0, 1}, {300, 0, 0}, {400, 0, 0}, {500, 0, 0}},
         250, 10, 50, 30, {0, 100, 400, 500}, {0, 0, 1, 0}},
    };
    for (const FilterCase& c : cases) {
        data::ClearTrack(2, false);
        for (const auto& p : c.points) Add(2, p[0] + 10000, p[1], int(p[2]));
        TrackTable[2].TrackName = "Morning";
        data::FilterTrack(2, 7, c.maxDistance, c.minDistance, c.maxDeviation, c.maxAngle);
        std::vector<double> xs;
        for (double x : Xs(7)) xs.push_back(x - 10000);
        EXPECT_EQ(xs, c.keptX) << c.name;
        EXPECT_EQ(Segments(7), c.keptSegments) << c.name;
        EXPECT_EQ(TrackTable[7].PointCount, int(c.keptX.size())) << c.name;
    }
    EXPECT_EQ(TrackTable[7].TrackName, "Morning- filtered");
    EXPECT_EQ(TrackTable[7].TrackColor, 0x808000);  // entry 7 of the nine colours
    EXPECT_EQ(TrackTable[7].TrackWidth, 2);
    EXPECT_NEAR(TrackTable[7].TrackLengthCache, 0.2, 1e-6);  // km, the step into 400 not counted
    EXPECT_FALSE(TrackTable[7].TrackSaved);
}

TEST_F(TrackStoreTest, FilterOfEmptySourceLeavesTargetAlone)
{
    Add(7, 0);
    data::FilterTrack(2, 7, 100, 1, 1, 1);
    EXPECT_EQ(TrackTable[7].PointCount, 1);
}

TEST_F(TrackStoreTest, SplitAtBreaksDropsSinglePointSegments)
{
    // 13 Jan 2024 08:00:00 and on, a minute per point: day number 45304 + 8/24.
    const double start = 45304.0 + 8.0 / 24.0, minute = 1.0 / 1440.0;
    const int segments[] = {0, 0, 1, 1, 0, 0};  // [a b] [c] [d e f]
    for (int i = 0; i < 6; ++i) Add(1, i * 100.0, 0, segments[i], start + i * minute);
    data::SplitTrackAtBreaks();
    EXPECT_EQ(TrackTable[2].PointCount, 2);
    EXPECT_EQ(TrackTable[2].TrackName, "13-Jan-24 08:00:00-08:01:00");
    EXPECT_EQ(TrackTable[3].PointCount, 3);  // the single point c vanished
    EXPECT_EQ(Xs(3), (std::vector<double>{300, 400, 500}));
    EXPECT_EQ(TrackTable[3].TrackName, "13-Jan-24 08:03:00-08:05:00");
    EXPECT_EQ(TrackTable[3].TrackColor, data::NewTrackColor(3));
    EXPECT_EQ(TrackTable[4].PointCount, 0);
    EXPECT_FALSE(TrackTable[2].TrackSaved);
    EXPECT_FALSE(TrackTable[3].TrackSaved);
    EXPECT_TRUE(TrackTable[4].TrackSaved);
}

TEST_F(TrackStoreTest, SplitStopsAtTrack75)
{
    for (int s = 0; s < 80; ++s) {
        Add(1, s * 1000.0, 0, 1, 45000);
        Add(1, s * 1000.0 + 10, 0, 0, 45000);
    }
    data::SplitTrackAtBreaks();
    EXPECT_EQ(TrackTable[2].PointCount, 2);
    EXPECT_EQ(TrackTable[75].PointCount, 2);
    EXPECT_EQ(std::round(TrackTable[75].Head->Lon * MetresPerDegree), 73000);
}

// Points come from a shared pool that reuses freed points: through appends, inserts,
// deletions, a split, a swap and clearing, every list holds the points of a plain model
// in its order both ways, with their values.
TEST_F(TrackStoreTest, ListsMatchAModelThroughEditsThatReusePoints)
{
    using Model = std::vector<std::pair<double, int>>;  // x metres, segment flag
    Model model[4];
    auto check = [&](int step) {
        for (int t = 1; t <= 3; ++t) {
            SCOPED_TRACE(testing::Message() << "step " << step << " track " << t);
            Model forward, backward;
            for (auto* p = TrackTable[t].Head; p; p = p->Next)
                forward.push_back({std::round(p->Lon * MetresPerDegree), int(p->NewSegment)});
            for (auto* p = TrackTable[t].Tail; p; p = p->Prev)
                backward.insert(backward.begin(), {std::round(p->Lon * MetresPerDegree), int(p->NewSegment)});
            EXPECT_EQ(forward, model[t]);
            EXPECT_EQ(backward, model[t]);
            EXPECT_EQ(TrackTable[t].PointCount, int(model[t].size()));
        }
    };
    auto nth = [](int track, int n) {
        auto* p = TrackTable[track].Head;
        while (n-- > 0) p = p->Next;
        return p;
    };
    for (int i = 0; i < 3000; ++i) {
        Add(1, i, 0, i % 700 == 0 ? 1 : 0);
        model[1].push_back({double(i), i % 700 == 0 ? 1 : 0});
    }
    check(0);
    // Every third point goes; freed points come back for the inserts after.
    for (int i = int(model[1].size()) - 1; i >= 0; i -= 3) {
        data::DeleteTrackPoint(1, nth(1, i), false);
        model[1].erase(model[1].begin() + i);
    }
    check(1);
    for (int i = 0; i < 500; ++i) {
        const int at = (i * 37) % int(model[1].size());
        ASSERT_NE(data::InsertTrackPointAfter(nth(1, at), 0, 0, 0, (10000.0 + i) / MetresPerDegree, 0), nullptr);
        ++TrackTable[1].PointCount;
        model[1].insert(model[1].begin() + at + 1, {10000.0 + i, 0});
    }
    check(2);
    data::DeleteTrackPoint(1, TrackTable[1].Head, true);
    model[1].erase(model[1].begin());
    model[1].front().second = 1;
    check(3);
    // Split: the segments of track 1 (each more than one point) into tracks 2, 3, ...
    data::SplitTrackAtBreaks();
    Model splitModel[4];
    int target = 1;
    for (const auto& point : model[1]) {
        if (target == 1 || point.second == 1) ++target;
        if (target <= 3) splitModel[target].push_back(point);
    }
    model[2] = splitModel[2];
    model[3] = splitModel[3];
    check(4);
    data::SwapTracks(1, 3);
    std::swap(model[1], model[3]);
    check(5);
    data::ClearTrack(3, false);
    model[3].clear();
    data::ClearAllTracks(false);  // no point left: the pool starts afresh
    model[1].clear();
    model[2].clear();
    check(6);
    Add(2, 5);
    model[2].push_back({5.0, 0});
    check(7);
}

// A point keeps its segment flag in four bits: -8..7 as given, other values as the value in
// that range that every reader treats alike (a segment start at 1, a polygon start at odd
// values and 4, a section start at any value but 0).
TEST_F(TrackStoreTest, SegmentFlagsBeyondTheStoredRangeKeepTheirMeaning)
{
    const std::pair<int, int> cases[] = {{0, 0},  {1, 1},  {4, 4},   {7, 7},         {-8, -8},
                                         {8, 2},  {9, 3},  {-9, 3},  {-10, 2},      {2147483647, 3}};
    for (auto [given, stored] : cases) Add(2, 0, 0, given);
    std::vector<int> expected;
    for (auto [given, stored] : cases) expected.push_back(stored);
    EXPECT_EQ(Segments(2), expected);
    for (auto [given, stored] : cases) {
        EXPECT_EQ(given == 1, stored == 1) << given;
        EXPECT_EQ(given % 2 != 0 || given == 4, stored % 2 != 0 || stored == 4) << given;
        EXPECT_EQ(given != 0, stored != 0) << given;
    }
}

// An altitude read from a file or typed is held as a float: one beyond its range is unknown,
// not an overflow.
TEST_F(TrackStoreTest, AltitudesBeyondTheStoredRangeAreUnknown)
{
    const double cases[] = {123.5, -1e30, 1e300, -1e300};
    for (double altitude : cases) ASSERT_NE(data::AddTrackPoint(3, 0, 0, altitude, 1, 1), nullptr);
    std::vector<float> stored;
    for (const data::TTrackPointRec* p = data::TrackTable[3].Head; p; p = p->Next) stored.push_back(p->Altitude);
    EXPECT_EQ(stored, (std::vector<float>{123.5f, -1e30f, core::NoAltitude, core::NoAltitude}));
}

TEST_F(TrackStoreTest, NearestPointAndLine)
{
    Add(1, 10000);
    Add(1, 11000);
    Add(1, 12000, 0, 1);
    Add(1, 12000, 1000);
    auto set = [](double& lat, double& lon, double x, double y) {
        lat = y / MetresPerDegree;
        lon = x / MetresPerDegree;
    };
    double lat, lon;
    set(lat, lon, 10900, 300);
    ASSERT_TRUE(data::FindClosestTrackPoint(lat, lon, nullptr));
    EXPECT_NEAR(lon * MetresPerDegree, 11000, 1e-6);
    set(lat, lon, 10900, 300);
    ASSERT_TRUE(data::FindClosestTrackPoint(lat, lon, TrackTable[1].Head->Next));
    EXPECT_NEAR(lon * MetresPerDegree, 10000, 1e-6);
    lat = 20, lon = 0;  // 999 km or more away: unchanged
    EXPECT_FALSE(data::FindClosestTrackPoint(lat, lon, nullptr));
    EXPECT_EQ(lat, 20);

    set(lat, lon, 10400, 30);
    ASSERT_TRUE(data::FindClosestTrackLine(lat, lon, nullptr));
    EXPECT_NEAR(lon * MetresPerDegree, 10400, 1e-3);
    EXPECT_NEAR(lat * MetresPerDegree, 0, 1e-3);
    // Beside the leg into the segment start, which does not count: the foot lies on the last leg.
    set(lat, lon, 11500, 200);
    ASSERT_TRUE(data::FindClosestTrackLine(lat, lon, nullptr));
    EXPECT_NEAR(lon * MetresPerDegree, 12000, 1e-3);
    EXPECT_NEAR(lat * MetresPerDegree, 200, 1e-3);
}

}  // namespace

// ---- moving points on the map and waypoints made from track points

namespace {

class TrackPointEditTest : public testsupport::ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        core::TheMapSession().SourceDatumIndex = geodesy::Wgs84DatumIndex;
        core::TheMapSession().MapImageKind = "normal";
        // A lat/lon map: image pixel (x, y) lies at lon 10 + x / 1000, lat 50 - y / 1000.
        data::Calibration().MapProjectionName = "Latitude/Longitude";
        data::Calibration().Fit.CalibrationFitType = '2';
        data::Calibration().Fit.CalLeftEasting = 10;
        data::Calibration().Fit.CalTopNorthing = 50;
        data::Calibration().Fit.CalEastingPerPixel = 0.001;
        data::Calibration().Fit.CalNorthingPerPixel = -0.001;
        data::ClearAllTracks(false);
        data::TrackHooks().RepositionTrackPointControls = [this] { ++repositions; };
    }
    void TearDown() override
    {
        data::ClearAllTracks(false);
        data::TrackHooks().RepositionTrackPointControls = nullptr;
        data::Calibration().Fit.CalibrationFitType = '0';
        ObjectStoreTest::TearDown();
    }
    static data::TTrackPointRec* Add(int track, double lat, double lon)
    {
        data::TTrackPointRec* p = data::AddTrackPoint(track, 0, 45000.25, 321, lon, lat);
        ++TrackTable[track].PointCount;
        return p;
    }

    testsupport::FakeControl control{data::MapObjectKind::TrackPoint, 0};
    int repositions = 0;
};

TEST_F(TrackPointEditTest, MovedByScreenPixelsAtTheZoom)
{
    core::TheMapSession().ZoomPercent = 50;  // one screen pixel is two image pixels
    data::TTrackPointRec* a = Add(1, 49.8004, 10.5003);
    data::TTrackPointRec* b = Add(1, 49.7, 10.6);
    b->Control = &control;
    a->PixelX = b->PixelX = 12;
    data::UpdateTrackFileButton(true);

    data::MoveTrackPoints(1, 10, -4, 1);  // only the point with a control
    EXPECT_EQ(a->Lon, 10.5003);
    EXPECT_NEAR(b->Lon, 10.6 + 20 * 0.001, 1e-12);
    EXPECT_NEAR(b->Lat, 49.7 + 8 * 0.001, 1e-12);
    EXPECT_EQ(b->PixelX, -777);
    EXPECT_EQ(a->PixelX, 12);
    EXPECT_FALSE(TrackTable[1].TrackSaved);
    EXPECT_EQ(repositions, 1);

    data::MoveTrackPoints(1, 10, -4, 0);  // every point; off-pixel positions keep their offset
    EXPECT_NEAR(a->Lon, 10.5003 + 0.02, 1e-12);
    EXPECT_NEAR(a->Lat, 49.8004 + 0.008, 1e-12);
    EXPECT_NEAR(b->Lon, 10.6 + 0.04, 1e-12);

    // Another track: marked unsaved itself; track 1's controls are not touched.
    data::TTrackPointRec* c = Add(3, 49.5, 10.5);
    data::MoveTrackPoints(3, -2, 0, 0);
    EXPECT_NEAR(c->Lon, 10.5 - 0.004, 1e-12);
    EXPECT_FALSE(TrackTable[3].TrackSaved);
    EXPECT_EQ(repositions, 2);
    b->Control = nullptr;
}

TEST_F(TrackPointEditTest, NothingMovesWithoutACalibratedMap)
{
    data::Calibration().Fit.CalibrationFitType = '0';
    data::TTrackPointRec* a = Add(1, 49.8, 10.5);
    data::UpdateTrackFileButton(true);
    data::MoveTrackPoints(1, 10, 10, 0);
    EXPECT_EQ(a->Lat, 49.8);
    EXPECT_EQ(a->Lon, 10.5);
    EXPECT_TRUE(TrackTable[1].TrackSaved);
    EXPECT_EQ(repositions, 0);
}

TEST_F(TrackPointEditTest, WaypointFromTrackPoint)
{
    clock.now = 45000.5;  // 15 Mar 2023 12:00 local
    // Two hours east of Greenwich: the track point's 06:00 UTC is the waypoint's 08:00 local.
    core::TheProgramFiles().TimeZoneOffset = clock.utcOffset = -120;
    core::TheSettings().DefaultWaypointSymbol = 18;
    core::TheMapSession().WaypointsSaved = true;
    data::WaypointTable[1].Name = "TP2";
    data::WaypointTable[1].Lat = data::WaypointTable[1].Lon = 1;
    const data::TTrackPointRec* p = Add(1, 49.8, 10.5);

    ASSERT_TRUE(data::CreateWaypointFromTrackPoint(p));
    const data::WayPoints& w = data::WaypointTable[2];
    EXPECT_EQ(w.Name, "TP2A");  // "TP2" is taken by slot 1
    EXPECT_EQ(w.Description, "TP - 15-Mar-23 12:00:00");
    EXPECT_EQ(w.Symbol, 18);
    EXPECT_EQ(w.Lat, 49.8);
    EXPECT_EQ(w.Lon, 10.5);
    EXPECT_EQ(w.Altitude, 321.0f);
    EXPECT_DOUBLE_EQ(w.Date, 45000.0 + 8.0 / 24);
    EXPECT_EQ(w.DisplayFormat, core::TheSettings().WaypointDisplayFormat);
    EXPECT_EQ(hooks.waypointControlsCreated, std::vector<int>{2});
    EXPECT_FALSE(core::TheMapSession().WaypointsSaved);

    core::TheSettings().WaypointCapacity = 2;  // both slots used now
    EXPECT_FALSE(data::CreateWaypointFromTrackPoint(p));
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"There are no more free Waypoints to Allocate"});
    EXPECT_EQ(hooks.waypointControlsCreated.size(), 1u);
    EXPECT_FALSE(data::CreateWaypointFromTrackPoint(nullptr));
}

}  // namespace
