// The index map's pointer test, outline points and drawing passes on hand-made outlines,
// and its zoom steps: counts and boxes worked out from the definitions.
#include "mapview/index_map_outlines.h"
#include "mapview/index_map_zoom.h"

#include <gtest/gtest.h>

#include <random>

#include "app/program_state.h"
#include "data/polygons.h"

namespace mapview {
namespace {

// Works on outlines made by hand, so the pointer test, the outline points, the drawing order and
// the zoom steps run without a window. In the pointer tests the outlines go into a list,
// Collected() is called once the list is complete, and UpdateMapsAtPointer then sets the
// UnderPointer flags in the list and the names, count and box in the pointer state. Both are
// carried from one call to the next, so the order of calls within a test matters. An outline's
// name is a title, the character \x01 and the map's path.
MapPolygonRecord Square(const std::string& name, double lat0, double lon0, double lat1, double lon1)
{
    MapPolygonRecord r;
    r.Name = name;
    r.PointCount = 4;
    r.Lat = {lat0, lat1, lat1, lat0};
    r.Lon = {lon0, lon0, lon1, lon1};
    return r;
}

// Fixed sizes in place of a real font let the expected box be worked out exactly on any machine.
NameBoxMetrics Metrics()
{
    // Every character 7 pixels wide, lines 13 pixels high.
    return {13, [](const std::string& text) { return int(text.size()) * 7; }};
}

// The pointer at the middle of a 400 x 300 visible area scrolled to (100, 50).
PointerPlace Centre(double lat, double lon) { return {300, 200, 100, 50, 400, 300, lat, lon}; }

class IndexPointerTest : public ::testing::Test {
protected:
    void SetUp() override { app::ResetAllState(); }
    IndexOutlineList list;
    IndexPointerState state;
};

TEST_F(IndexPointerTest, ManyMapsUnderThePointerListNinetyNineNamesAndCountThemAll)
{
    // The squares are nested and grow with i, from 9.99..11.01 in latitude for the first to
    // 8.5..12.5 for the last, so the point 10.5, 20.5 lies in all 150. The slash after \x01 also
    // ends the escape; a hex digit there would be read as part of it.
    for (int i = 1; i <= 150; ++i)
        list.Outlines.push_back(Square("Map " + std::to_string(i) + "\x01/maps/m" + std::to_string(i) + ".map",
                                       10 - i * 0.01, 20 - i * 0.01, 11 + i * 0.01, 21 + i * 0.01));
    list.Outlines.push_back(Square("Far\x01/maps/far.map", 40, 40, 41, 41));
    list.Collected();

    const PointerTestOutcome out =
        UpdateMapsAtPointer(list, Centre(10.5, 20.5), IndexNameListLimit, true, Metrics(), state);
    EXPECT_FALSE(out.nearEdge);
    EXPECT_TRUE(out.cacheInvalid);
    // The count goes on past the list's limit, so it must not be taken from the size of
    // PointerList.
    EXPECT_EQ(state.MapsAtPointer, 150);
    ASSERT_EQ(state.PointerList.size(), 99u);
    EXPECT_EQ(state.PointerList.front(), " Map 1 ");
    EXPECT_EQ(state.PointerList.back(), " Map 99 ");
    // The last map hit is remembered with its path, even though its name no longer fitted in the
    // list.
    EXPECT_EQ(state.LastMapAtPointer, "Map 150\x01/maps/m150.map");
    EXPECT_TRUE(state.PointerOverMap);
    EXPECT_TRUE(state.ShowList);
    EXPECT_EQ(state.ListHeight, 99 * 13 + 4);
    // The widest listed name sets the width: " Map 10 " has 8 characters, giving 8 * 7 + 5 = 61.
    EXPECT_EQ(state.ListWidth, int(std::string(" Map 10 ").size()) * 7 + 5);
    // Index 150 is the far map, the only one that the point misses.
    EXPECT_EQ(list.Outlines[150].UnderPointer, 0);
    EXPECT_EQ(list.Outlines[0].UnderPointer, 1);

    // The same place again changes no flag, so the cache stays.
    EXPECT_FALSE(
        UpdateMapsAtPointer(list, Centre(10.5, 20.5), IndexNameListLimit, true, Metrics(), state).cacheInvalid);
    // Without highlighting a change of flags leaves the cache too.
    EXPECT_FALSE(
        UpdateMapsAtPointer(list, Centre(40.5, 40.5), IndexNameListLimit, false, Metrics(), state).cacheInvalid);
    // The flags are brought up to date even with highlighting off; only the cache is spared.
    EXPECT_EQ(list.Outlines[0].UnderPointer, 0);
    EXPECT_EQ(state.PointerList, (std::vector<std::string>{" Far "}));
}

TEST_F(IndexPointerTest, NamesWithoutTitleAreListedByPathAndAnOffListStillHighlights)
{
    // An empty title falls back to the path, and a name without \x01 is shown whole.
    list.Outlines = {Square("\x01/maps/untitled.map", 0, 0, 1, 1), Square("Plain name", 0, 0, 1, 1)};
    list.Collected();
    UpdateMapsAtPointer(list, Centre(0.5, 0.5), IndexNameListLimit, true, Metrics(), state);
    EXPECT_EQ(state.PointerList, (std::vector<std::string>{" /maps/untitled.map ", " Plain name "}));

    // A limit of 0 switches off the names only; counting and flagging go on as before.
    UpdateMapsAtPointer(list, Centre(0.5, 0.5), 0, true, Metrics(), state);
    EXPECT_TRUE(state.PointerList.empty());
    EXPECT_TRUE(state.PointerOverMap);
    EXPECT_EQ(state.MapsAtPointer, 2);
}

TEST_F(IndexPointerTest, NameBoxSitsBesideThePointerAwayFromTheFarEdges)
{
    list.Outlines = {Square("A", 0, 0, 1, 1)};
    list.Collected();
    struct Case {
        int x, y, left, top;
    };
    // Visible area 400 x 300 at scroll (100, 50); " A " gives a box 3 x 7 + 5 = 26 wide,
    // 13 + 4 high. Right half: left of the pointer; within 20 of the bottom: above it.
    for (const Case& c : {Case{150, 100, 165, 113}, Case{450, 100, 450 - 26 - 8, 113},
                          Case{150, 310, 150 + 15, 310 + 13}, Case{150, 330, 150 + 15, 330 - 17 - 2}}) {
        // Only the pixel changes between cases. The position stays at 0.5, 0.5 inside the square,
        // so the box is shown each time and just its place differs. For x = 450 the left side is
        // 450 - 26 - 8 = 416, and for y = 330 the top is 330 - 17 - 2 = 311.
        PointerPlace place = Centre(0.5, 0.5);
        place.x = c.x;
        place.y = c.y;
        UpdateMapsAtPointer(list, place, IndexNameListLimit, true, Metrics(), state);
        EXPECT_EQ(state.ListLeft, c.left) << c.x << "," << c.y;
        EXPECT_EQ(state.ListTop, c.top) << c.x << "," << c.y;
        EXPECT_TRUE(state.ShowList);
    }
}

TEST_F(IndexPointerTest, PointerNearTheVisibleEdgeHidesTheBoxAndStopsTheTest)
{
    list.Outlines = {Square("A", 0, 0, 1, 1), Square("B", 0, 0, 1, 1)};
    list.Collected();
    // Paint-box pixels of the visible area (100..500, 50..350): inside by 3 keeps the box.
    struct Case {
        int x, y;
        bool nearEdge;
    };
    for (const Case& c : {Case{102, 200, true}, Case{103, 200, false}, Case{498, 200, true}, Case{497, 200, false},
                          Case{300, 52, true}, Case{300, 53, false}, Case{300, 348, true}, Case{300, 347, false}}) {
        // Cleared by hand because an earlier case may have set it. Without this, a flag left at 1
        // would look as if the test had gone on to the second map.
        list.Outlines[1].UnderPointer = 0;
        PointerPlace place = Centre(0.5, 0.5);
        place.x = c.x;
        place.y = c.y;
        const PointerTestOutcome out = UpdateMapsAtPointer(list, place, IndexNameListLimit, true, Metrics(), state);
        EXPECT_EQ(out.nearEdge, c.nearEdge) << c.x << "," << c.y;
        EXPECT_EQ(state.ShowList, !c.nearEdge) << c.x << "," << c.y;
        // The test ends at the first map found: the second keeps its old flag.
        EXPECT_EQ(list.Outlines[1].UnderPointer, c.nearEdge ? 0 : 1) << c.x << "," << c.y;
    }
}

TEST_F(IndexPointerTest, SkippingByBoundingBoxGivesTheFlagsOfThePlainTest)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> centre(-10, 10), radius(0.1, 4);
    for (int i = 0; i < 300; ++i) {
        MapPolygonRecord r;
        r.Name = "m" + std::to_string(i);
        r.PointCount = 3 + i % 20;
        const double cy = centre(random), cx = centre(random);
        for (int k = 0; k < r.PointCount; ++k) {
            // Each vertex has its own radius between 0.1 and 4, which makes jagged outlines whose
            // bounding boxes hold many points that lie outside the outline.
            const double a = 6.283185307179586 * k / r.PointCount, rr = radius(random);
            r.Lat[std::size_t(k)] = cy + rr * std::sin(a);
            r.Lon[std::size_t(k)] = cx + rr * std::cos(a);
        }
        list.Outlines.push_back(r);
    }
    list.Collected();
    for (int probe = 0; probe < 50; ++probe) {
        const double lat = centre(random), lon = centre(random);
        // The same list serves all probes, so an outline skipped by its box must also lose a flag
        // set by an earlier probe.
        UpdateMapsAtPointer(list, Centre(lat, lon), IndexNameListLimit, true, Metrics(), state);
        int count = 0;
        for (const MapPolygonRecord& r : list.Outlines) {
            // The arrays are passed as latitudes, then longitudes, but the point as longitude,
            // then latitude.
            const bool inside = data::PointInPolygon(r.PointCount, r.Lat, r.Lon, lon, lat);
            EXPECT_EQ(r.UnderPointer, inside ? 1 : 0);
            count += inside;
        }
        EXPECT_EQ(state.MapsAtPointer, count);
    }
}

TEST(IndexOutlinePoints, FastDrawUsesTheVerticesAndSlowDrawTwelvePointsAlongEachEdge)
{
    // A triangle with a vertical edge (lon 20), a sloped one and a flat one.
    MapPolygonRecord r;
    r.PointCount = 3;
    r.Lat = {10, 16, 10};
    r.Lon = {20, 20, 26};
    // Keeps each position in the order asked, so the points can be checked in degrees before they
    // are turned into whole pixels.
    std::vector<std::pair<double, double>> asked;
    const IndexPixelOf pixelOf = [&](double lat, double lon) {
        asked.emplace_back(lat, lon);
        return IndexPixel{int(lon * 10), int(lat * 10)};
    };
    // The last two arguments are subtracted: vertex 1 at 10, 20 gives pixel 200, 100 and ends up
    // at 100, 50.
    EXPECT_EQ(OutlinePoints(r, true, pixelOf, 100, 50), (std::vector<IndexPixel>{{100, 50}, {100, 110}, {160, 50}}));

    asked.clear();
    const std::vector<IndexPixel> points = OutlinePoints(r, false, pixelOf, 0, 0);
    // Three edges with 12 points each: eleven steps of a twelfth of the edge, counting its start,
    // and then the end vertex.
    ASSERT_EQ(points.size(), 36u);
    ASSERT_EQ(asked.size(), 36u);
    // Edge 1, vertical: latitudes 10 + j/2, longitude 20 throughout, then vertex 2.
    for (int j = 0; j <= 10; ++j) {
        EXPECT_DOUBLE_EQ(asked[std::size_t(j)].first, 10 + j * 0.5);
        EXPECT_EQ(asked[std::size_t(j)].second, 20.0);
    }
    // The end vertex is compared exactly because it is taken as it stands, not calculated. The
    // next edge starts on it again, so it is asked for twice in a row.
    EXPECT_EQ(asked[11], std::make_pair(16.0, 20.0));
    // Edge 2 from (16, 20) to (10, 26): slope -1, stepped in longitude on the line.
    for (int j = 0; j <= 10; ++j) {
        EXPECT_DOUBLE_EQ(asked[std::size_t(12 + j)].second, 20 + j * 0.5);
        // This latitude comes from the slope, so a small rounding error is allowed.
        EXPECT_NEAR(asked[std::size_t(12 + j)].first, 16 - j * 0.5, 1e-12);
    }
    // The closing edge back to vertex 1 ends on it.
    EXPECT_EQ(asked[35], std::make_pair(10.0, 20.0));
    EXPECT_EQ(points[35], (IndexPixel{200, 100}));
}

TEST(IndexOutlineDrawing, PassesDrawTheLoadedMapHatchedAndTheMapsUnderThePointerLast)
{
    // The first and last outlines share one name, to show which of them counts as loaded.
    std::vector<MapPolygonRecord> outlines = {Square("L\x01/a.map", 0, 0, 1, 1), Square("P", 0, 0, 1, 1),
                                              Square("Q", 0, 0, 1, 1), Square("L\x01/a.map", 0, 0, 1, 1)};
    outlines[1].UnderPointer = 1;
    using S = OutlineStyle;
    // With equal names the last one wins, and a name not in the list gives -1.
    EXPECT_EQ(LoadedOutline(outlines, "L\x01/a.map"), 3);
    EXPECT_EQ(LoadedOutline(outlines, "L\x01/b.map"), -1);

    std::vector<std::pair<int, S>> drawn;
    for (const OutlineStroke& s : OutlineDrawingOrder(outlines, true, "L\x01/a.map"))
        drawn.emplace_back(s.index, s.style);
    // Outline 1 is left out of the plain pass and comes last, so no other line covers it. Outline
    // 3 is drawn twice, plain and then as loaded, while its namesake 0 stays plain.
    EXPECT_EQ(drawn, (std::vector<std::pair<int, S>>{
                         {0, S::Plain}, {2, S::Plain}, {3, S::Plain}, {3, S::Loaded}, {1, S::UnderPointer}}));

    drawn.clear();
    for (const OutlineStroke& s : OutlineDrawingOrder(outlines, false, "L\x01/a.map"))
        drawn.emplace_back(s.index, s.style);
    // With the second argument false no UnderPointer stroke appears, although outline 1 still has
    // its flag. The single Loaded stroke is the eighth of twelve, so plain strokes follow it.
    ASSERT_EQ(drawn.size(), 12u);
    EXPECT_EQ(drawn[7], std::make_pair(3, S::Loaded));
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        if (i != 7) {
            EXPECT_EQ(drawn[i].second, S::Plain) << i;
        }
    }
}

TEST(IndexMapZoom, StepsAndStoredTexts)
{
    struct Case {
        double from, in, out;
    };
    // The step depends on the starting value and the direction: from 100 it is 50 going in but 10
    // going out, and from 50 it is 10 in but 5 out. The limits are tested on the starting value
    // too, so 995 still goes to 1045 and 6 to 1, while 1000 and 5 stay put.
    for (const Case& c : {Case{995, 1045, 945}, Case{1000, 1000, 950}, Case{100, 150, 90}, Case{99, 109, 89},
                          Case{50, 60, 45}, Case{49, 54, 44}, Case{6, 11, 1}, Case{5, 10, 5}}) {
        EXPECT_EQ(IndexZoomIn(c.from), c.in) << c.from;
        EXPECT_EQ(IndexZoomOut(c.from), c.out) << c.from;
    }
    EXPECT_EQ(IndexZoomFromText("150%"), 150);
    // Zero is no usable zoom and gives 100, the same as text without a number.
    EXPECT_EQ(IndexZoomFromText("0%"), 100);
    EXPECT_EQ(IndexZoomFromText("junk"), 100);
    EXPECT_EQ(IndexZoomText(150), "150%");
    // The centre of a 200-pixel view at 0..200 of 1000 (place 0.1) stays at 0.1 of 2000.
    const IndexAxis axis = ZoomIndexAxis(1000, 200, 0, 1000, 200);
    EXPECT_EQ(axis.range, 2000);
    // The centre moves to 0.1 * 2000 = 200, and taking off half of the 200-pixel view leaves 100.
    EXPECT_EQ(axis.position, 100);
}

}  // namespace
}  // namespace mapview
