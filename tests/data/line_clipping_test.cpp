// Clipping of segments to the visible map rectangle.
#include "data/line_clipping.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Segment {
    int x1, y1, x2, y2;
};

struct ClipCase {
    const char* name;
    Segment in;
    bool accepted;
    Segment out;  // checked when accepted
};

TEST(ClipSegment, CasesAgainstSquare)
{
    const ClipCase cases[] = {
        {"inside unchanged", {10, 20, 30, 40}, true, {10, 20, 30, 40}},
        {"left end cut", {-50, 50, 50, 50}, true, {0, 50, 50, 50}},
        {"both ends cut, diagonal", {-50, -50, 150, 150}, true, {0, 0, 100, 100}},
        {"vertical through bottom", {40, 50, 40, 300}, true, {40, 50, 40, 100}},
        {"outside above, collapses to a point", {10, -20, 50, -10}, true, {90, 0, 90, 0}},
        {"outside to the right", {150, 10, 200, 90}, false, {}},
        // An offset of about -39980: clamped at -32767 it would put the cut at y 7283.
        {"large negative offset", {-100000, 40050, 50, 50}, true, {0, 70, 50, 50}},
    };
    for (const ClipCase& c : cases) {
        Segment s = c.in;
        const bool ok = data::ClipSegment(s.x1, s.y1, s.x2, s.y2, 0, 0, 100, 100);
        EXPECT_EQ(ok, c.accepted) << c.name;
        if (ok && c.accepted) {
            EXPECT_EQ(s.x1, c.out.x1) << c.name;
            EXPECT_EQ(s.y1, c.out.y1) << c.name;
            EXPECT_EQ(s.x2, c.out.x2) << c.name;
            EXPECT_EQ(s.y2, c.out.y2) << c.name;
        }
    }
}

TEST(ClipSegment, LongLineKeepsItsCourseExactly)
{
    // From (-40000, 0) to (60000, 1000): the line y = (x + 40000) / 100 meets x = 0 at
    // y = 400 and leaves x = 1000 at y = 410.
    int x1 = -40000, y1 = 0, x2 = 60000, y2 = 1000;
    ASSERT_TRUE(data::ClipSegment(x1, y1, x2, y2, 0, 0, 1000, 1000));
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(y1, 400);
    EXPECT_EQ(x2, 1000);
    EXPECT_EQ(y2, 410);
}

struct RecordingCanvas : data::LineCanvas {
    std::vector<Segment> lines;
    int x = 0, y = 0;
    void MoveTo(int nx, int ny) override { x = nx, y = ny; }
    void LineTo(int nx, int ny) override
    {
        lines.push_back({x, y, nx, ny});
        x = nx, y = ny;
    }
};

TEST(DrawClippedLine, DrawsClippedPartOnly)
{
    RecordingCanvas canvas;
    data::DrawClippedLine(-50, 50, 50, 50, 0, 0, 100, 100, canvas);
    data::DrawClippedLine(150, 10, 200, 90, 0, 0, 100, 100, canvas);  // rejected
    data::DrawClippedLine(10, -20, 50, -10, 0, 0, 100, 100, canvas);  // outside: shrinks to a point
    ASSERT_EQ(canvas.lines.size(), 1u);
    EXPECT_EQ(canvas.lines[0].x1, 0);
    EXPECT_EQ(canvas.lines[0].x2, 50);
}

TEST(GetVisibleMapArea, WidenedByMargin)
{
    data::MapScrollMetrics m{1000, 500, 5000, 4000, 800, 600};
    int l, t, r, b;
    data::GetVisibleMapArea(m, l, t, r, b);
    EXPECT_EQ(l, 920);
    EXPECT_EQ(t, 420);
    EXPECT_EQ(r, 1880);
    EXPECT_EQ(b, 1180);
    // A map narrower than the window: the range limits the width.
    m.hRange = 300;
    data::GetVisibleMapArea(m, l, t, r, b);
    EXPECT_EQ(r, 1000 + 300 + 80);
}

}  // namespace
