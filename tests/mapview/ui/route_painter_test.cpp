// Routes drawn onto an image: segments between the linked waypoints at the pixels that the
// map's calibration points give (worked out here from those points), breaks at empty or
// dragged points, the selected route drawn again half as wide once more, hidden routes
// and the listed range, and the 100 % image pixels of printing and saving (mode 111).
#include "mapview/ui/route_painter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "core/globals.h"
#include "data/object_tables.h"
#include "mapview/ui/object_symbols.h"
#include "tests/support/lat_lon_map.h"
#include "tests/support/object_store_fixture.h"

namespace mapview {
namespace {

using testsupport::LatOfImageY;
using testsupport::LonOfImageX;

constexpr QRgb kRoutePainterWhite = 0xFFFFFFFF;
constexpr int kRoutePainterBlueT = 0xFF0000, kRoutePainterRedT = 0x0000FF;

class RoutePaint : public testing::Test {
protected:
    void SetUp() override
    {
        data::ClearRouteTable(0);
        for (int r = 0; r <= data::MaxRouteNumber; ++r) data::RouteShown[r] = 0;
        core::TheSettings().NumRouteWaypoints = 50;
        core::TheMapSession().ZoomPercent = 100;
        ASSERT_TRUE(testsupport::CalibrateLatLonMap());
        context.ClipLeft = -80, context.ClipTop = -80, context.ClipRight = 1080, context.ClipBottom = 880;
    }
    void TearDown() override
    {
        core::TheMapSession().ZoomPercent = 100;
    }
    // Waypoint slot w at image pixel (x, y).
    static void Waypoint(int w, int x, int y)
    {
        data::WaypointTable[w].Lat = LatOfImageY(y);
        data::WaypointTable[w].Lon = LonOfImageX(x);
    }
    // Route r through the waypoints, shown, in its colour.
    static void Route(int r, std::initializer_list<int> waypoints, int colour)
    {
        int p = 1;
        for (int w : waypoints) data::RouteTable[r].Wprr[p++].WaypointNumber = w;
        data::RouteShown[r] = 1;
        data::RouteColor[r] = colour;
    }
    QImage Render(int width = 500, int height = 400) const
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(kRoutePainterWhite);
        QPainter p(&image);
        DrawRoutes(p, context);
        return image;
    }
    // Painted pixels of the column x between y0 and y1.
    static int ColumnInk(const QImage& image, int x, int y0, int y1)
    {
        int n = 0;
        for (int y = y0; y <= y1; ++y) n += image.pixel(x, y) != kRoutePainterWhite;
        return n;
    }
    RouteDrawContext context;
};

const QRgb kBlue = ColorFromTColor(kRoutePainterBlueT).rgb();
const QRgb kRoutePainterRed = ColorFromTColor(kRoutePainterRedT).rgb();

TEST_F(RoutePaint, SegmentsRunBetweenTheLinkedWaypoints)
{
    Waypoint(1, 100, 100), Waypoint(2, 300, 100), Waypoint(3, 300, 250);
    Route(1, {1, 2, 3}, kRoutePainterBlueT);
    context.XOffset = 20, context.YOffset = 10;  // scrolled
    const QImage image = Render();
    EXPECT_EQ(image.pixel(200 - 20, 100 - 10), kBlue);
    EXPECT_EQ(image.pixel(300 - 20, 175 - 10), kBlue);
    EXPECT_EQ(image.pixel(200 - 20, 175 - 10), kRoutePainterWhite);  // no closing leg, no marks
    EXPECT_EQ(ColumnInk(image, 180, 0, 399), 2);         // the default width
}

TEST_F(RoutePaint, EmptyPointsAndDraggedWaypointsBreakTheLine)
{
    Waypoint(1, 100, 100), Waypoint(2, 200, 100), Waypoint(3, 300, 100), Waypoint(4, 400, 100);
    struct Case {
        const char* what;
        void (*change)(RouteDrawContext&);
        bool first, second, third;  // legs 1-2, 2-3, 3-4 drawn
    };
    const Case cases[] = {
        {"all linked", [](RouteDrawContext&) {}, true, true, true},
        {"waypoint 2 deleted", [](RouteDrawContext&) { data::WaypointTable[2] = data::ClearedWaypoint(); }, false,
         false, true},
        {"point 3 empty", [](RouteDrawContext&) { data::RouteTable[1].Wprr[3].WaypointNumber = 0; }, true, false,
         false},
        {"waypoint 4 dragged", [](RouteDrawContext& c) { c.DraggedWaypoint = 4; }, true, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SetUp();
        Waypoint(1, 100, 100), Waypoint(2, 200, 100), Waypoint(3, 300, 100), Waypoint(4, 400, 100);
        Route(1, {1, 2, 3, 4}, kRoutePainterBlueT);
        k.change(context);
        const QImage image = Render();
        EXPECT_EQ(image.pixel(150, 100) == kBlue, k.first);
        EXPECT_EQ(image.pixel(250, 100) == kBlue, k.second);
        EXPECT_EQ(image.pixel(350, 100) == kBlue, k.third);
    }
}

TEST_F(RoutePaint, TheSelectedRouteIsDrawnAgainHalfAsWideOnTop)
{
    // Route 1 across route 2: the selected one ends on top, 1.5 times as wide, halves to even.
    Waypoint(1, 50, 200), Waypoint(2, 450, 200), Waypoint(3, 250, 50), Waypoint(4, 250, 350);
    Route(1, {1, 2}, kRoutePainterBlueT);
    Route(2, {3, 4}, kRoutePainterRedT);
    for (auto [lineWidth, selectedWidth] : {std::pair{2, 3}, {3, 4}, {5, 8}}) {
        SCOPED_TRACE(lineWidth);
        context.LineWidth = lineWidth;
        context.SelectedRoute = -1;
        QImage image = Render();
        EXPECT_EQ(image.pixel(250, 200), kRoutePainterRed);  // drawn later
        EXPECT_EQ(ColumnInk(image, 100, 0, 399), lineWidth);
        context.SelectedRoute = 1;
        image = Render();
        EXPECT_EQ(image.pixel(250, 200), kBlue);
        EXPECT_EQ(ColumnInk(image, 100, 0, 399), selectedWidth);
    }
}

TEST_F(RoutePaint, HiddenRoutesAndRoutesOutsideTheListAreNotDrawn)
{
    Waypoint(1, 100, 100), Waypoint(2, 300, 100);
    Route(0, {1, 2}, kRoutePainterBlueT);  // route 0 is listed only for receivers that number from 0
    context.FirstRoute = 1;
    EXPECT_EQ(Render().pixel(200, 100), kRoutePainterWhite);
    context.FirstRoute = 0;
    EXPECT_EQ(Render().pixel(200, 100), kBlue);
    data::RouteShown[0] = 0;
    context.SelectedRoute = 0;
    EXPECT_EQ(Render().pixel(200, 100), kRoutePainterWhite);
}

TEST_F(RoutePaint, PrintingAndSavingDrawImagePixelsAt100Percent)
{
    // At 50 % zoom the screen pixels are halves; mode 111 draws at the image pixels, off
    // the window and unclipped, with the strip's corner as offset and the printer's width.
    Waypoint(1, 600, 500), Waypoint(2, 900, 500);
    Route(1, {1, 2}, kRoutePainterBlueT);
    core::TheMapSession().ZoomPercent = 50;
    context.ZoomPercent = 50;
    context.OtherScale = true;
    context.XOffset = 500, context.YOffset = 400;
    context.WidthBasis = 2.0, context.WidthScale = 2.6;  // round(5.2) = 5
    const QImage image = Render(500, 200);
    EXPECT_EQ(image.pixel(250, 100), kBlue);
    EXPECT_EQ(image.pixel(120, 100), kBlue);
    EXPECT_EQ(image.pixel(50, 100), kRoutePainterWhite);
    EXPECT_EQ(ColumnInk(image, 250, 0, 199), 5);
}

}  // namespace
}  // namespace mapview
