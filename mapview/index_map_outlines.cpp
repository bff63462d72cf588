// The index map's outline list, pointer test and outline drawing plan.
#include "mapview/index_map_outlines.h"

#include "core/units.h"
#include "data/polygons.h"
#include "platform/cp1252.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace mapview {

namespace {

// Keeps a bounding box for each map outline, finds the outlines under the pointer, and turns
// outlines into pixel points and an ordered list of strokes. Collected computes the boxes once
// records have been added, and UpdateMapsAtPointer uses them to avoid the full polygon test. That
// test leaves its result in each outline's UnderPointer flag, which OutlineDrawingOrder reads when
// highlighting, so the pointer test has to run before the order is asked for.
constexpr double VerticalSlope = 777777.0;  // LineThroughPoints' slope of equal longitudes
constexpr int EdgeMargin = 3;               // pointer this close to the visible edge: no box

// A negative count gives an empty span, and one that is too large stops at MaxOutlinePoints, so
// callers can loop over the result without checking PointCount.
std::span<const double> Vertices(const std::array<double, MaxOutlinePoints>& values, int count)
{
    return std::span<const double>(values.data(), std::size_t(std::clamp(count, 0, MaxOutlinePoints)));
}

}  // namespace

OutlineBounds BoundsOf(const MapPolygonRecord& outline)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    // The box starts inside out, so the first vertex sets all four sides. An outline without
    // vertices keeps it that way and misses every finite position.
    OutlineBounds box{inf, -inf, inf, -inf};
    const auto lats = Vertices(outline.Lat, outline.PointCount);
    const auto lons = Vertices(outline.Lon, outline.PointCount);
    for (std::size_t i = 0; i < lats.size(); ++i) {
        // std::min and std::max would pass over a NaN vertex and leave a box that is too small.
        if (!std::isfinite(lats[i]) || !std::isfinite(lons[i])) return {-inf, inf, -inf, inf};
        box.minLat = std::min(box.minLat, lats[i]);
        box.maxLat = std::max(box.maxLat, lats[i]);
        box.minLon = std::min(box.minLon, lons[i]);
        box.maxLon = std::max(box.maxLon, lons[i]);
    }
    return box;
}

void IndexOutlineList::ClearMapOutlines()
{
    Outlines.clear();
    Bounds.clear();
}

void IndexOutlineList::Collected()
{
    if (Outlines.size() > MaxIndexOutlines) Outlines.resize(MaxIndexOutlines);
    Bounds.resize(Outlines.size());
    // All boxes are computed again, not just those of the new records, so a record changed in
    // place also gets a fitting box.
    for (std::size_t i = 0; i < Outlines.size(); ++i) Bounds[i] = BoundsOf(Outlines[i]);
}

std::string OutlineDisplayName(const std::string& name)
{
    const std::size_t mark = name.find('\x01');
    if (mark == std::string::npos) return name;
    // With "Alps", character 1 and "a.map", the mark is at 4 and "Alps" is returned; a mark at 0
    // falls through to the path.
    if (mark > 0) return name.substr(0, mark);
    return platform::PathAsText(name.substr(1, 1000));  // a map without a title: its file, in letters
}

PointerTestOutcome UpdateMapsAtPointer(IndexOutlineList& list, const PointerPlace& place, int listLimit, bool highlight,
                                       const NameBoxMetrics& metrics, IndexPointerState& state)
{
    PointerTestOutcome outcome;
    state.PointerOverMap = false;
    state.PointerList.clear();
    state.ListWidth = 0;
    state.MapsAtPointer = 0;
    state.LastMapAtPointer.clear();
    // The edge tests need coordinates within the visible area, whereas ListLeft and ListTop stay
    // in paint-box pixels.
    const int vx = place.x - place.scrollX, vy = place.y - place.scrollY;
    const int h = metrics.textHeight;
    int n = 0;
    for (std::size_t i = 0; i < list.Outlines.size(); ++i) {
        MapPolygonRecord& outline = list.Outlines[i];
        // An outline that has no box yet goes straight to the polygon test instead of being
        // skipped.
        const bool inside = !(i < list.Bounds.size() && list.Bounds[i].Misses(place.lat, place.lon)) &&
                            data::PointInPolygon(outline.PointCount, Vertices(outline.Lat, outline.PointCount),
                                                 Vertices(outline.Lon, outline.PointCount), place.lon, place.lat);
        if (!inside) {
            // Only a change of the flag invalidates the cache, so moving about within the same
            // outlines costs no rebuild.
            if (outline.UnderPointer == 1) {
                outline.UnderPointer = 0;
                outcome.cacheInvalid |= highlight;
            }
            continue;
        }
        if (outline.UnderPointer == 0) {
            outline.UnderPointer = 1;
            outcome.cacheInvalid |= highlight;
        }
        state.PointerOverMap = true;
        ++state.MapsAtPointer;
        ++n;
        state.LastMapAtPointer = outline.Name;
        // Hits beyond the limit still count in MapsAtPointer and set LastMapAtPointer, but no
        // longer enlarge the box.
        if (n < listLimit) {
            const std::string line = " " + OutlineDisplayName(outline.Name) + " ";
            state.PointerList.push_back(line);
            const int width = metrics.textWidth ? metrics.textWidth(line) : 0;
            state.ListWidth = std::max(state.ListWidth, width + 5);
            // Three names with a text height of 13 give 43.
            state.ListHeight = n * h + 4;
        }
        // Tested only after a hit. Near the edge with no outline under the pointer, the loop runs
        // to its end and updates the flags as usual. With a client width of 400, 397 still counts
        // as inside and 398 does not.
        if (vx < EdgeMargin || vx > place.clientWidth - EdgeMargin || vy < EdgeMargin ||
            vy > place.clientHeight - EdgeMargin) {
            state.ShowList = false;
            outcome.nearEdge = true;
            return outcome;
        }
        // Placed again after each hit because the box may have grown. With x at 500 and a width of
        // 120, the left side is 372 in the right half of the view and 515 in the left half.
        state.ListLeft = vx > place.clientWidth / 2 ? place.x - state.ListWidth - 8 : place.x + 15;
        state.ListTop = vy > place.clientHeight - state.ListHeight - 20 ? place.y - state.ListHeight - 2 : place.y + 13;
        if (state.ListTop < 2) state.ListTop = 2;
    }
    state.ShowList = state.PointerOverMap;
    return outcome;
}

std::vector<IndexPixel> OutlinePoints(const MapPolygonRecord& outline, bool fastDraw, const IndexPixelOf& pixelOf,
                                      int scrollX, int scrollY)
{
    std::vector<IndexPixel> points;
    const int n = std::clamp(outline.PointCount, 0, MaxOutlinePoints);
    auto add = [&](double lat, double lon) {
        const IndexPixel p = pixelOf(lat, lon);
        points.push_back({p.x - scrollX, p.y - scrollY});
    };
    if (fastDraw) {
        // One point per vertex; the first is not repeated, so closing the shape is left to the
        // drawing.
        for (int k = 0; k < n; ++k) add(outline.Lat[std::size_t(k)], outline.Lon[std::size_t(k)]);
        return points;
    }
    points.reserve(std::size_t(n) * CurvedEdgePoints);
    for (int k = 1; k <= n; ++k) {
        // The remainder closes the ring: with 4 vertices, edge 4 runs from vertex 3 back to vertex
        // 0.
        const std::size_t from = std::size_t(k - 1), to = std::size_t(k % n);
        const double lat0 = outline.Lat[from], lon0 = outline.Lon[from];
        const double lat1 = outline.Lat[to], lon1 = outline.Lon[to];
        double s = 0, c = 0;
        core::LineThroughPoints(s, c, lon0, lat0, lon1, lat1);
        // j runs from 0 to 10 and gives 11 points; the exact end vertex added after the loop is
        // the twelfth. The last piece therefore spans two twelfths of the edge.
        for (int j = 0; j <= CurvedEdgePoints - 2; ++j) {
            // Slopes below 1, negative ones included, step along longitude. The others step along
            // latitude, where s is at least 1 and can be divided by.
            if (s < 1) {
                const double lon = lon0 + j * (lon1 - lon0) / CurvedEdgePoints;
                add(s * lon + c, lon);
            } else {
                const double lat = lat0 + j * (lat1 - lat0) / CurvedEdgePoints;
                // For equal longitudes the slope is only a marker, so the longitude is taken
                // directly instead of being solved from it.
                add(lat, s == VerticalSlope ? lon0 : (lat - c) / s);
            }
        }
        add(lat1, lon1);
    }
    return points;
}

int LoadedOutline(const std::vector<MapPolygonRecord>& outlines, const std::string& loadedName)
{
    int found = -1;
    for (std::size_t i = 0; i < outlines.size(); ++i)
        if (outlines[i].Name == loadedName) found = int(i);
    return found;
}

std::vector<OutlineStroke> OutlineDrawingOrder(const std::vector<MapPolygonRecord>& outlines, bool highlight,
                                               const std::string& loadedName)
{
    const int loaded = LoadedOutline(outlines, loadedName);
    const int count = int(outlines.size());
    std::vector<OutlineStroke> strokes;
    if (!highlight) {
        // Every pass draws every outline; the loaded one is hatched in the second.
        for (int pass = 1; pass <= 3; ++pass)
            for (int i = 0; i < count; ++i)
                strokes.push_back({i, pass == 2 && i == loaded ? OutlineStyle::Loaded : OutlineStyle::Plain});
        return strokes;
    }
    for (int i = 0; i < count; ++i)
        if (outlines[std::size_t(i)].UnderPointer == 0) strokes.push_back({i, OutlineStyle::Plain});
    // The loaded outline also gets a stroke from one of the two loops, depending on its flag. If
    // it is under the pointer, that stroke comes after the hatched one.
    if (loaded >= 0) strokes.push_back({loaded, OutlineStyle::Loaded});
    for (int i = 0; i < count; ++i)
        if (outlines[std::size_t(i)].UnderPointer == 1) strokes.push_back({i, OutlineStyle::UnderPointer});
    return strokes;
}

}  // namespace mapview
