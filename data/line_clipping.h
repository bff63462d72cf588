// Clipping of map line segments to a pixel rectangle before they reach a canvas, and the
// visible part of the map (widened by a margin) that the overlays clip against.
#pragma once


namespace data {

// A canvas that draws straight lines with its current pen (the map window wraps its painter).
class LineCanvas {
public:
    virtual ~LineCanvas() = default;
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
};

// -1 below low, 1 above high, 0 inside (both bounds belong to the inside).
int ClipRegion(double value, double low, double high);

// Clips the segment to left..right, top..bottom in place; true when what is left lies in the
// rectangle. Computed in double precision and rounded once at the end. A segment wholly
// outside may come back accepted as a single point (both ends equal).
bool ClipSegment(int& x1, int& y1, int& x2, int& y2, int left, int top, int right, int bottom);

// Draws the clipped segment; nothing for a rejected one, nor for a segment that clipping
// shrank to a single point (it lies outside the rectangle).
void DrawClippedLine(int x1, int y1, int x2, int y2, int left, int top, int right, int bottom,
                     LineCanvas& canvas);

// What the map window's scroll box reports: scroll positions, scroll ranges, client size.
struct MapScrollMetrics {
    int hPosition = 0, vPosition = 0;
    int hRange = 0, vRange = 0;
    int clientWidth = 0, clientHeight = 0;
};

inline constexpr int VisibleAreaMargin = 80;

// The visible part of the map image at the current zoom, widened by 80 pixels on every side:
// the client area, or the zoomed image where it is smaller.
void GetVisibleMapArea(const MapScrollMetrics& m, int& left, int& top, int& right, int& bottom);


}  // namespace data
