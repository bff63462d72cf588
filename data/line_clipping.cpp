// Segment clipping against the visible map rectangle.
#include "data/line_clipping.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace data {

namespace {


// Cuts line segments to a pixel rectangle and passes what remains to a canvas. DrawClippedLine
// hands its end points to ClipSegment, which sorts them with ClipRegion, moves them onto the edges
// in double precision and rounds them through ToPixel. GetVisibleMapArea computes a rectangle in
// the same left, top, right, bottom form.
int ToPixel(double v)
{
    if (std::isnan(v)) return 0;
    // Halves round away from zero, so 2.5 becomes 3; clamping first keeps the result within int.
    return static_cast<int>(std::lround(std::clamp(v, double(INT_MIN), double(INT_MAX))));
}

}  // namespace

int ClipRegion(double value, double low, double high)
{
    if (value < low) return -1;
    if (value > high) return 1;
    return 0;
}

bool ClipSegment(int& ix1, int& iy1, int& ix2, int& iy2, int left, int top, int right, int bottom)
{
    double x1 = ix1, y1 = iy1, x2 = ix2, y2 = iy2;
    int cx1 = ClipRegion(x1, left, right), cx2 = ClipRegion(x2, left, right);
    int cy1 = ClipRegion(y1, top, bottom), cy2 = ClipRegion(y2, top, bottom);
    if (cx1 == 0 && cx2 == 0 && cy1 == 0 && cy2 == 0) return true;

    if (x1 != x2) {
        if (cx1 != 0) {
            const double b = cx1 < 0 ? left : right;
            // With left at 5, the segment (0, 0) to (10, 20) gets y1 = 0 + 20 / 10 * 5 = 10.
            if (y1 != y2) y1 += (y2 - y1) / (x2 - x1) * (b - x1);
            x1 = b;
        }
        if (cx2 != 0 && x1 != x2) {
            const double b = cx2 < 0 ? left : right;
            // When both ends lie beyond the same side, b equals the moved x1, so y2 becomes y1 and
            // the segment shrinks to a point.
            if (y1 != y2) y2 = y1 + (y2 - y1) / (x2 - x1) * (b - x1);
            x2 = b;
        }
        // The side cuts may have moved both y values, so their regions are worked out again.
        cy1 = ClipRegion(y1, top, bottom);
        cy2 = ClipRegion(y2, top, bottom);
    }
    if (y1 != y2) {
        if (cy1 != 0) {
            const double b = cy1 < 0 ? top : bottom;
            if (x1 != x2) x1 += (x2 - x1) / (y2 - y1) * (b - y1);
            y1 = b;
        }
        if (cy2 != 0) {
            const double b = cy2 < 0 ? top : bottom;
            if (x1 != x2) x2 = x1 + (x2 - x1) / (y2 - y1) * (b - y1);
            y2 = b;
        }
    }
    ix1 = ToPixel(x1);
    iy1 = ToPixel(y1);
    ix2 = ToPixel(x2);
    iy2 = ToPixel(y2);
    // Judged on the rounded pixels that are drawn.
    return ClipRegion(iy1, top, bottom) == 0 && ClipRegion(iy2, top, bottom) == 0 &&
           ClipRegion(ix1, left, right) == 0 && ClipRegion(ix2, left, right) == 0;
}

void DrawClippedLine(int x1, int y1, int x2, int y2, int left, int top, int right, int bottom,
                     LineCanvas& canvas)
{
    // Taken before clipping changes the ends, so that a segment given as a single point is still
    // drawn.
    const bool hadLength = x1 != x2 || y1 != y2;
    if (!ClipSegment(x1, y1, x2, y2, left, top, right, bottom)) return;
    if (hadLength && x1 == x2 && y1 == y2) return;
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
}

void GetVisibleMapArea(const MapScrollMetrics& m, int& left, int& top, int& right, int& bottom)
{
    left = m.hPosition - VisibleAreaMargin;
    top = m.vPosition - VisibleAreaMargin;
    // Position 100, range 500 and client width 800 give a right edge of 100 + 500 + 80 = 680.
    right = m.hPosition + std::min(m.hRange, m.clientWidth) + VisibleAreaMargin;
    bottom = m.vPosition + std::min(m.vRange, m.clientHeight) + VisibleAreaMargin;
}

}  // namespace data
