// Pointer outlines, user pointer files and the projected line end.
#include "navigation/pointer_shapes.h"

#include "core/string_helpers.h"
#include "platform/program_folder.h"

#include <cmath>
#include <fstream>
#include <numbers>

namespace navigation {

namespace {

// Supplies the pointer's outline and the end of the line projected ahead of it, all in pixels. A
// kind number selects either a built-in outline or one read from a user file, and PointerShape
// hides that choice from the caller. RotatedPointerPolygon then scales and turns the outline
// around the centre of a bitmap, so it must be given the side that PointerBitmapSide worked out
// for the same kind and scale. ProjectedLineEnd stands apart and needs just a start point, a
// bearing and the sizes of image and screen.
struct BuiltIn {
    int baseSide;
    std::vector<TPoint> points;
};

const std::array<BuiltIn, 9>& BuiltIns()
{
    static const std::array<BuiltIn, 9> table{{
        {65, {}},  // index 0 unused
        {65, {{0, 0}, {11, 11}, {4, 11}, {4, 32}, {-4, 32}, {-4, 11}, {-11, 11}}},
        {50, {{0, 0}, {9, 22}, {0, 17}, {-9, 22}}},
        {65, {{0, 0},  {3, 3},   {3, 7},   {15, 7},  {15, 11}, {3, 13},   {1, 22},
              {5, 22}, {5, 26},  {0, 27},  {0, 24},  {0, 27},  {-5, 26},  {-5, 22},
              {-1, 22}, {-3, 13}, {-15, 11}, {-15, 7}, {-3, 7},  {-3, 3},   {0, 0}}},
        {65, {{0, 0},   {3, 3},   {5, 11},   {0, 11},   {5, 11},  {5, 11},  {5, 17},
              {0, 17},  {5, 17},  {5, 19},   {3, 29},   {-3, 29}, {-5, 19}, {-5, 17},
              {0, 17},  {-5, 17}, {-5, 11},  {-5, 11},  {0, 11},  {-5, 11}, {-3, 3}}},
        {50, {{0, 0}, {4, 5}, {4, 21}, {0, 22}, {-4, 21}, {-4, 5}, {0, 0}}},
        {50, {{0, 0},   {0, 3},   {0, 0},   {4, 0},    {5, 1},   {5, 2},    {6, 3},   {6, 5},   {5, 6},
              {5, 7},   {-5, 7},  {5, 7},   {5, 9},    {-5, 9},  {5, 9},    {5, 14},  {6, 15},  {6, 17},
              {5, 18},  {5, 19},  {-5, 19}, {5, 19},   {5, 20},  {-5, 20},  {-5, 18}, {-6, 17}, {-6, 15},
              {-5, 14}, {-5, 6},  {-6, 5},  {-6, 3},   {-5, 2},  {-5, 1},   {-4, 0}}},
        {20, {{0, 0}, {0, -7}, {5, 0}, {0, 7}, {-5, 0}, {0, -7}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
        {20, {{1, -7}, {1, -1}, {7, -1}, {7, 1}, {1, 1}, {1, 7}, {-1, 7}, {-1, 1}, {-7, 1}, {-7, -1}, {-1, -1},
              {-1, -7}, {1, -7}}},
    }};
    return table;
}

constexpr int UserPointerBaseSide = 85;
constexpr std::size_t MaxUserPointerLine = 1024;

int Round(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

std::vector<TPoint> BuiltInPointerShape(int kind)
{
    if (kind < 1 || kind > CrossHairPointer) kind = 1;
    return BuiltIns()[static_cast<std::size_t>(kind)].points;
}

int PointerBitmapSide(int kind, double scale)
{
    const int base = kind >= FirstUserPointer && kind <= PointerKindCount ? UserPointerBaseSide
                     : kind >= 1 && kind <= CrossHairPointer             ? BuiltIns()[static_cast<std::size_t>(kind)].baseSide
                                                                         : BuiltIns()[1].baseSide;
    int side = Round(base * scale);
    // An even side makes side / 2 the exact centre around which the outline turns. Kind 1 at scale
    // 1 goes from 65 to 66, with its centre at 33.
    if (side % 2 != 0) ++side;
    return side;
}

TUserPointer ReadUserPointerFile(const std::string& folder, int n)
{
    TUserPointer pointer;
    std::ifstream file(platform::ResolveFileNoCase(folder, "userPointer" + std::to_string(n) + ".dat"),
                       std::ios::binary);
    std::string line;
    // A file that cannot be opened ends the loop at once with count 0, which PointerShape answers
    // with kind 1. The count test keeps the writes inside the array.
    while (file && pointer.count < PointerPolygonSize && core::ReadTextLine(file, line)) {
        if (line.size() > MaxUserPointerLine) continue;
        const std::string text = core::TrimBlanks(line);
        if (text.empty() || text[0] == ';') continue;
        pointer.points[static_cast<std::size_t>(pointer.count++)] = {core::GetCommaInt(text, 1, 0),
                                                                     core::GetCommaInt(text, 2, 0)};
    }
    return pointer;
}

std::vector<TPoint> PointerShape(int kind, const std::array<TUserPointer, 4>& userPointers)
{
    if (kind >= FirstUserPointer && kind <= PointerKindCount) {
        // Entry 0 of the array is not used: kind 9 reads entry 1 and kind 11 reads entry 3.
        const TUserPointer& user = userPointers[static_cast<std::size_t>(kind - FirstUserPointer + 1)];
        if (user.count > 0) return {user.points.begin(), user.points.begin() + user.count};
        return BuiltInPointerShape(1);
    }
    return BuiltInPointerShape(kind);
}

TPointerPolygon RotatedPointerPolygon(const std::vector<TPoint>& shape, int kind, double scale, int side,
                                      double headingOnMap)
{
    const int half = side / 2;
    TPointerPolygon polygon;
    // Filling first gives the unused entries a valid point, so a short outline needs no separate
    // length.
    polygon.fill({half, half});
    const double a = headingOnMap * std::numbers::pi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    for (std::size_t i = 0; i < shape.size() && i < polygon.size(); ++i) {
        const double px = shape[i].x * scale, py = shape[i].y * scale;
        if (kind == CrossHairPointer)
            polygon[i] = {Round(px + half), Round(py + half)};
        else
            polygon[i] = {Round(px * c - py * s + half), Round(px * s + py * c + half)};
    }
    return polygon;
}

TPoint ProjectedLineEnd(int x0, int y0, double b, const ProjectionArea& area)
{
    const double W = area.imageWidth, H = area.imageHeight;
    // Going up one pixel moves the ray t pixels to the right, so x follows from a change in y
    // times t, and y from a change in x divided by t. The four branches below pick the edge the
    // bearing faces: top, right, bottom or left.
    const double t = std::tan(b * std::numbers::pi / 180.0);
    const TPoint start{x0, y0};
    // A division by a zero tangent leaves the start, as a division fault would.
    auto over = [&](double v, TPoint& p) {
        if (t == 0.0 || !std::isfinite(v / t)) {
            p = start;
            return false;
        }
        return true;
    };
    TPoint p{};
    if (b >= 315 || b <= 45) {
        p.y = 0;
        // From (100, 200) at 45 degrees t is 1, so the ray meets the top edge at x = 300.
        p.x = b == 0 ? x0 : Round(x0 + y0 * t);
        if (p.x > W) {
            if (b == 0 || b == 180) return start;
            // The ray leaves through the right edge before it reaches the top, so y is worked out
            // again there. With an image 250 wide the example above ends at (250, 50).
            p.x = static_cast<int>(W);
            if (!over(x0 - p.x, p)) return p;
            p.y = Round(y0 + (x0 - p.x) / t);
        }
    } else if (b < 135) {
        // The right end is the last visible column or the image edge, whichever comes first.
        p.x = area.screenWidth + area.hPos;
        if (p.x > W) p.x = static_cast<int>(W);
        // The tangent has no finite value at 90 degrees, so the level ray is set directly; 270
        // gets the same treatment below.
        if (b == 90) {
            p.y = y0;
        } else {
            if (!over(x0 - p.x, p)) return p;
            p.y = Round(y0 + (x0 - p.x) / t);
        }
        if (p.y > H) {
            if (b == 90 || b == 270) return start;
            p.y = static_cast<int>(H);
            // The bottom edge comes first, so x is taken from the ray at that height.
            p.x = Round(x0 + (y0 - p.y) * t);
        }
    } else if (b <= 225) {
        p.y = area.screenHeight + area.vPos;
        if (p.y > H) p.y = static_cast<int>(H);
        // From (100, 200) at 135 degrees t is -1; with the end held at y = 300, x becomes 200.
        p.x = Round(x0 + (y0 - p.y) * t);
        if (p.x > W) {
            if (b == 0 || b == 180) return start;
            p.x = static_cast<int>(W);
            if (!over(x0 - p.x, p)) return p;
            p.y = Round(y0 + (x0 - p.x) / t);
        }
    } else {
        p.x = 0;
        if (b == 270) {
            p.y = y0;
        } else {
            if (!over(x0 - p.x, p)) return p;
            // x0 - p.x is the whole way to the left edge. From (100, 200) at 300 degrees t is
            // about -1.732, so the line ends near y = 142.
            p.y = Round(y0 + (x0 - p.x) / t);
        }
        if (p.y > H) {
            if (b == 90 || b == 270) return start;
            p.y = static_cast<int>(H);
            p.x = Round(x0 + (y0 - p.y) * t);
        }
    }
    return p;
}

}  // namespace navigation
