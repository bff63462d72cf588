// The position pointer of the moving map: the eleven pointer kinds, their outline rotated
// to the heading on the map, the user pointer files, and the end of the projected track
// line where the ray ahead of the position leaves the map image. Pixel arithmetic only.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace navigation {

struct TPoint {
    int x = 0;
    int y = 0;
    bool operator==(const TPoint&) const = default;
};

inline constexpr int PointerPolygonSize = 101;
using TPointerPolygon = std::array<TPoint, PointerPolygonSize>;

// "Arrow 1" .. "Cross Hair" (1..8) and "User 1".."User 3" (9..11).
inline constexpr int PointerKindCount = 11;
inline constexpr int CrossHairPointer = 8;
inline constexpr int FirstUserPointer = 9;

struct TUserPointer {
    int count = 0;
    std::array<TPoint, PointerPolygonSize> points{};
};

// Shape of a built-in kind (1..8) relative to the position; positive y points backwards.
// Kinds outside 1..8 give kind 1.
std::vector<TPoint> BuiltInPointerShape(int kind);
// Side of the pointer bitmap: round(base side x scale), made even.
int PointerBitmapSide(int kind, double scale);

// Reads "userPointer<n>.dat" from the folder: x and y as the first two comma fields of each
// line (missing: 0); blank lines, lines starting with ";" and lines over 1 KiB are skipped;
// at most 101 points.
TUserPointer ReadUserPointerFile(const std::string& folder, int n);

// The shape of a kind, user kinds from their files (kind 1 when a file gave no point).
std::vector<TPoint> PointerShape(int kind, const std::array<TUserPointer, 4>& userPointers);

// The 101-point outline in bitmap coordinates (centre at side / 2), rotated by
// headingOnMap degrees (clockwise from map up) and scaled; kind 8 is never rotated.
// Entries past the shape stay at the centre, closing the outline through it.
TPointerPolygon RotatedPointerPolygon(const std::vector<TPoint>& shape, int kind, double scale, int side,
                                      double headingOnMap);

// Where the ray from (x0, y0) at bearing b (degrees clockwise from map up, 0..360) leaves
// an image of imageWidth x imageHeight pixels; towards the right and bottom edges the end
// is also held to the screen (screen size plus the scroll position). Ends beyond the left
// or top edges are not clipped.
struct ProjectionArea {
    double imageWidth = 0, imageHeight = 0;  // at the current zoom
    int screenWidth = 0, screenHeight = 0;
    int hPos = 0, vPos = 0;
};
TPoint ProjectedLineEnd(int x0, int y0, double b, const ProjectionArea& area);

}  // namespace navigation
