// Point-in-polygon and polygon-overlap tests on plain coordinate pairs (degrees or pixels
// alike) and the shoelace area.
#pragma once

#include <span>

namespace data {

struct PolyPoint {
    double x = 0.0;
    double y = 0.0;
};

// Crossing test: the polygon is closed from the last vertex to the first; a point on an edge
// or vertex counts as the strict comparisons decide (on a left edge inside, on a right edge
// outside). No vertices contain nothing. Any number of vertices.
bool PointInPolygonCore(PolyPoint point, std::span<const PolyPoint> vertices);

// Vertex i is (xs[i], ys[i]) for i < count; the point is (x, y).
bool PointInPolygon(int count, std::span<const double> ys, std::span<const double> xs, double x,
                    double y);
bool PointInArea(int count, std::span<const PolyPoint> vertices, double x, double y);

// The vertices are the points of map track n as (longitude, latitude), all of them; the
// point is (longitude, latitude). False for a track number outside 1..50.
bool PointInMapTrackArea(int mapTrack, double lon, double lat);

// True when a vertex of one polygon lies inside the other or when two edges cross.
bool PolygonsOverlap(std::span<const PolyPoint> a, std::span<const PolyPoint> b);
bool PolygonsOverlapXY(int countA, std::span<const double> ysA, std::span<const double> xsA,
                       int countB, std::span<const double> ysB, std::span<const double> xsB);

// Half the absolute shoelace sum over the closed polygon; 0 for fewer than 3 vertices.
double ShoelaceArea(std::span<const PolyPoint> vertices);

}  // namespace data
