// The map outlines of the index map window: the list the map search index fills, the
// pointer test that marks the maps under the pointer and lays out their name box, the
// points each outline is drawn through and the order of the three drawing passes.
// Positions are latitude and longitude on the index map's datum.
#pragma once

#include "mapview/map_index.h"

#include <functional>
#include <string>
#include <vector>

namespace mapview {

// "Show Map List at Pointer" on: the box lists up to one name fewer than this.
inline constexpr int IndexNameListLimit = 100;
// Without "Fast Draw" each edge is drawn through this many points, its end vertex included.
inline constexpr int CurvedEdgePoints = 12;

// The smallest latitude/longitude box around an outline; an outline with a vertex that is
// no number gets an unbounded box, so that the pointer test never skips it.
struct OutlineBounds {
    double minLat = 0, maxLat = 0, minLon = 0, maxLon = 0;
    bool Misses(double lat, double lon) const { return lat < minLat || lat > maxLat || lon < minLon || lon > maxLon; }
};
OutlineBounds BoundsOf(const MapPolygonRecord& outline);

// The window's outline list with the box of each outline, kept in step by Collected().
struct IndexOutlineList {
    std::vector<MapPolygonRecord> Outlines;  // at most MaxIndexOutlines
    std::vector<OutlineBounds> Bounds;

    int OutlineCount() const { return int(Outlines.size()); }
    void ClearMapOutlines();
    // The search has appended records: boxes for them.
    void Collected();
};

// The part of Name before the character 1 (when it is not the first character), else the
// path after it (at most 1000 characters), else the whole name.
std::string OutlineDisplayName(const std::string& name);

// What the pointer test finds and the name box it lays out (paint-box pixels).
struct IndexPointerState {
    bool PointerOverMap = false;
    std::vector<std::string> PointerList;  // each name with one blank before and after
    int ListWidth = 0, ListHeight = 0, ListTop = 0, ListLeft = 0;
    bool ShowList = false;
    int MapsAtPointer = 0;
    std::string LastMapAtPointer;
};

// Where the pointer is: paint-box pixel, scroll position, client size of the scroll box,
// and the position of the pixel.
struct PointerPlace {
    int x = 0, y = 0;
    int scrollX = 0, scrollY = 0;
    int clientWidth = 0, clientHeight = 0;
    double lat = 0, lon = 0;
};

// The name box's text measures on the paint box's canvas.
struct NameBoxMetrics {
    int textHeight = 0;
    std::function<int(const std::string&)> textWidth;
};

struct PointerTestOutcome {
    // The pointer is within 3 pixels of the visible area's edge: the box is hidden and
    // the outlines after the one that found it keep their flags.
    bool nearEdge = false;
    // A flag changed while highlighting: the view cache must be rebuilt.
    bool cacheInvalid = false;
};

// Sets UnderPointer of each outline (outlines whose box misses the position are not
// tested further), counts the maps under the pointer and lists at most listLimit - 1 names.
PointerTestOutcome UpdateMapsAtPointer(IndexOutlineList& list, const PointerPlace& place, int listLimit, bool highlight,
                                       const NameBoxMetrics& metrics, IndexPointerState& state);

// Paint-box pixel of a position at the current zoom; (-1, -1) when it cannot be converted.
struct IndexPixel {
    int x = 0, y = 0;
    friend bool operator==(const IndexPixel&, const IndexPixel&) = default;
};
using IndexPixelOf = std::function<IndexPixel(double lat, double lon)>;

// The polygon an outline is drawn as, relative to the visible area's top-left corner:
// its vertices with fastDraw, else 12 points per edge along the edge's straight line in
// degrees (closing edge included).
std::vector<IndexPixel> OutlinePoints(const MapPolygonRecord& outline, bool fastDraw, const IndexPixelOf& pixelOf,
                                      int scrollX, int scrollY);

// How one outline is drawn in a pass.
enum class OutlineStyle {
    Plain,         // thin red
    UnderPointer,  // blue, two pixels
    Loaded,        // the main window's map: hatched, two-pixel border
};
struct OutlineStroke {
    int index = 0;  // into the list
    OutlineStyle style = OutlineStyle::Plain;
};
// Index of the outline of the map loaded in the main window (title, character 1, path;
// the last equal one), or -1.
int LoadedOutline(const std::vector<MapPolygonRecord>& outlines, const std::string& loadedName);
// The strokes of the three passes in drawing order.
std::vector<OutlineStroke> OutlineDrawingOrder(const std::vector<MapPolygonRecord>& outlines, bool highlight,
                                               const std::string& loadedName);

}  // namespace mapview
