// Point-in-polygon, overlap and shoelace area.
#include "data/polygons.h"

#include "data/track_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using data::PolyPoint;

const std::vector<PolyPoint> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

TEST(PointInPolygon, CrossingRuleCases)
{
    struct Case {
        PolyPoint p;
        bool inside;
    } cases[] = {
        {{5, 5}, true}, {{15, 5}, false}, {{0, 5}, true},  // left edge inside
        {{10, 5}, false},                                   // right edge outside
        {{5, -0.001}, false}, {{9.999, 9.999}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(data::PointInPolygonCore(c.p, square), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_FALSE(data::PointInPolygonCore({0, 0}, {}));
    EXPECT_FALSE(data::PointInArea(0, square, 5, 5));
}

TEST(PointInPolygon, SeparateCoordinateArraysAndConcaveShape)
{
    // A "U": the notch (4..6 wide, from y 3 up) is outside.
    const std::vector<double> xs = {0, 10, 10, 6, 6, 4, 4, 0};
    const std::vector<double> ys = {0, 0, 10, 10, 3, 3, 10, 10};
    EXPECT_TRUE(data::PointInPolygon(8, ys, xs, 2, 5));
    EXPECT_FALSE(data::PointInPolygon(8, ys, xs, 5, 5));
    EXPECT_TRUE(data::PointInPolygon(8, ys, xs, 5, 1));
}

TEST(PointInPolygon, LargePolygonIsNotCutTo100Vertices)
{
    // A regular 400-gon of radius 100: a point near the boundary between vertices 300 and
    // 301 is inside only when every vertex is used.
    std::vector<PolyPoint> ring;
    for (int i = 0; i < 400; ++i) {
        const double a = 2 * M_PI * i / 400;
        ring.push_back({100 * std::cos(a), 100 * std::sin(a)});
    }
    EXPECT_TRUE(data::PointInPolygonCore({0, -99.9}, ring));
    EXPECT_TRUE(data::PointInArea(400, ring, 0, -99.9));

    data::ClearAllMapTracks();
    for (const PolyPoint& v : ring) data::AddMapTrackPoint(3, 0, 0, -777, v.x / 1000, v.y / 1000);
    EXPECT_TRUE(data::PointInMapTrackArea(3, 0, -0.0999));
    EXPECT_FALSE(data::PointInMapTrackArea(3, 0, -0.1001));
    EXPECT_FALSE(data::PointInMapTrackArea(51, 0, 0));
    data::ClearAllMapTracks();
}

TEST(PolygonsOverlap, VerticesInsideOrCrossingEdges)
{
    const std::vector<PolyPoint> inner = {{2, 2}, {4, 2}, {4, 4}};
    const std::vector<PolyPoint> apart = {{20, 20}, {30, 20}, {30, 30}};
    // A plus sign: a tall and a wide bar, no vertex of either inside the other.
    const std::vector<PolyPoint> tall = {{4, -5}, {6, -5}, {6, 15}, {4, 15}};
    const std::vector<PolyPoint> wide = {{-5, 4}, {15, 4}, {15, 6}, {-5, 6}};
    EXPECT_TRUE(data::PolygonsOverlap(square, inner));
    EXPECT_TRUE(data::PolygonsOverlap(inner, square));
    EXPECT_FALSE(data::PolygonsOverlap(square, apart));
    EXPECT_TRUE(data::PolygonsOverlap(tall, wide));
    EXPECT_FALSE(data::PolygonsOverlap(square, {}));

    const std::vector<double> tx = {4, 6, 6, 4}, ty = {-5, -5, 15, 15};
    const std::vector<double> wx = {-5, 15, 15, -5}, wy = {4, 4, 6, 6};
    EXPECT_TRUE(data::PolygonsOverlapXY(4, ty, tx, 4, wy, wx));
}

TEST(Area, Shoelace)
{
    EXPECT_DOUBLE_EQ(data::ShoelaceArea(square), 100.0);
    EXPECT_DOUBLE_EQ(data::ShoelaceArea(std::vector<PolyPoint>{{0, 0}, {3, 0}, {0, 4}}), 6.0);
    EXPECT_EQ(data::ShoelaceArea(std::vector<PolyPoint>{{0, 0}, {3, 0}}), 0.0);
}

}  // namespace
