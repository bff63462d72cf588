// Polygon tests and polygon area.
#include "data/polygons.h"

#include "data/track_store.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace data {

namespace {

// Pairs the two arrays, y array first in the parameters, x first in the result. The shortest of
// count, xs and ys decides the length: count 5 with 4 xs and 3 ys gives 3 points.
std::vector<PolyPoint> FromXY(int count, std::span<const double> ys, std::span<const double> xs)
{
    // A negative count must become 0 before the unsigned conversion, or it would turn into a huge
    // length.
    const std::size_t n = std::min<std::size_t>(std::max(count, 0), std::min(xs.size(), ys.size()));
    std::vector<PolyPoint> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = {xs[i], ys[i]};
    return v;
}

// Twice the signed area of triangle o-a-b: zero when the three lie on one line, otherwise the sign
// tells the side of o-a on which b lies. (0,0), (2,0), (1,3) gives 6.
double Cross(PolyPoint o, PolyPoint a, PolyPoint b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Tests only the bounding box, so p must already be known to lie on the line through a and b.
bool OnSegment(PolyPoint p, PolyPoint a, PolyPoint b)
{
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

int Sign(double v) { return (v > 0) - (v < 0); }

// Closed segments a-b and c-d share a point.
bool SegmentsIntersect(PolyPoint a, PolyPoint b, PolyPoint c, PolyPoint d)
{
    const int d1 = Sign(Cross(c, d, a)), d2 = Sign(Cross(c, d, b));
    const int d3 = Sign(Cross(a, b, c)), d4 = Sign(Cross(a, b, d));
    // Each segment's ends lie strictly on opposite sides of the other: a proper crossing.
    if (d1 * d2 < 0 && d3 * d4 < 0) return true;
    // What remains is touching or collinear overlap, where an end with a zero cross product lies
    // on the other segment.
    return (d1 == 0 && OnSegment(a, c, d)) || (d2 == 0 && OnSegment(b, c, d)) ||
           (d3 == 0 && OnSegment(c, a, b)) || (d4 == 0 && OnSegment(d, a, b));
}

}  // namespace

bool PointInPolygonCore(PolyPoint point, std::span<const PolyPoint> vertices)
{
    const std::size_t n = vertices.size();
    // Needed before the loop, since n - 1 would wrap around for an empty polygon.
    if (n == 0) return false;
    bool inside = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const double xi = vertices[i].x - point.x, yi = vertices[i].y - point.y;
        const double xj = vertices[j].x - point.x, yj = vertices[j].y - point.y;
        // A vertex level with the point counts as not above it, so a ray through a shared vertex
        // is not counted twice. Horizontal edges are skipped too, which keeps the divisor below
        // from being zero.
        if ((yi > 0) != (yj > 0)) {
            // Where the edge meets the point's level, relative to the point: i (2,-1) and j (4,1)
            // give (1*2 + 1*4) / 2 = 3, a crossing to the right.
            const double x = (yj * xi - yi * xj) / (yj - yi);
            if (x > 0) inside = !inside;
        }
    }
    return inside;
}

bool PointInPolygon(int count, std::span<const double> ys, std::span<const double> xs, double x,
                    double y)
{
    const auto v = FromXY(count, ys, xs);
    return PointInPolygonCore({x, y}, v);
}

bool PointInArea(int count, std::span<const PolyPoint> vertices, double x, double y)
{
    const std::size_t n = std::min<std::size_t>(std::max(count, 0), vertices.size());
    return PointInPolygonCore({x, y}, vertices.first(n));
}

bool PointInMapTrackArea(int mapTrack, double lon, double lat)
{
    if (mapTrack < 1 || mapTrack > MapTrackCount) return false;
    std::vector<PolyPoint> v;
    for (const TTrackPointRec* p = MapTrackTable[mapTrack].Head; p; p = p->Next) v.push_back({p->Lon, p->Lat});
    return PointInPolygonCore({lon, lat}, v);
}

// The vertex tests come first because a polygon wholly inside the other has no crossing edges.
bool PolygonsOverlap(std::span<const PolyPoint> a, std::span<const PolyPoint> b)
{
    for (const PolyPoint& p : a)
        if (PointInPolygonCore(p, b)) return true;
    for (const PolyPoint& p : b)
        if (PointInPolygonCore(p, a)) return true;
    // Polygons that cross like a plus sign have no vertex inside the other.
    if (a.size() < 2 || b.size() < 2) return false;
    for (std::size_t i = 0, j = a.size() - 1; i < a.size(); j = i++)
        for (std::size_t k = 0, l = b.size() - 1; k < b.size(); l = k++)
            if (SegmentsIntersect(a[j], a[i], b[l], b[k])) return true;
    return false;
}

bool PolygonsOverlapXY(int countA, std::span<const double> ysA, std::span<const double> xsA,
                       int countB, std::span<const double> ysB, std::span<const double> xsB)
{
    const auto a = FromXY(countA, ysA, xsA);
    const auto b = FromXY(countB, ysB, xsB);
    return PolygonsOverlap(a, b);
}

double ShoelaceArea(std::span<const PolyPoint> v)
{
    if (v.size() < 3) return 0.0;
    double sum = 0.0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const PolyPoint& p = v[i];
        const PolyPoint& q = v[(i + 1) % v.size()];
        // Square (0,0), (2,0), (2,2), (0,2) sums to 0+4+4+0 = 8, area 4; the opposite winding
        // gives -8, hence the absolute value.
        sum += p.x * q.y - q.x * p.y;
    }
    return std::fabs(sum) / 2.0;
}

}  // namespace data
