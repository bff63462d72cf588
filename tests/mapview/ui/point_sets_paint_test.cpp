// Point sets rendered offscreen: markers of every shape and labels in every label mode at
// the pixel that the map's calibration points give (worked out here from those points);
// sets not shown, the "Show Points on Map" choice and the calibration panel; controls of
// set 1 made and freed by area; map comments hidden at and below the comment zoom.
#include "mapview/ui/map_objects_layer.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

#include "core/globals.h"
#include "data/object_tables.h"
#include "data/point_sets.h"
#include "data/polygons.h"
#include "data/calibration_engine.h"
#include "data/map_calibration.h"
#include "mapview/ui/object_symbols.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/object_store_fixture.h"
#include "tests/support/objects_layer_joins.h"

namespace mapview {
namespace {

// Image (0, 0) at 50 N 10 E and (1000, 800) at 49 N 11 E on a latitude/longitude map.
double PointSetsPaintLonOfImageX(double x) { return 10 + x / 1000; }
// Latitude falls as y grows, because image rows run downward: 800 rows span one degree, so y = 400
// is 49.5 N. This and the longitude helper are the exact inverse of the two calibration points set
// in SetUp, so changing those points means changing both formulas.
double PointSetsPaintLatOfImageY(double y) { return 50 - y / 800; }

// The alpha byte is part of the value, because QImage::pixel returns opaque colours from an RGB32
// image and the tests compare all 32 bits.
constexpr QRgb kPointSetsPaintWhite = 0xFFFFFFFF;
// These hold red in the lowest byte, the reverse of QRgb, so they go into the point set fields and
// are never compared with a pixel directly.
constexpr int kPointSetsPaintGreenT = 0x00FF00, kPointSetsPaintRedT = 0x0000FF;
// The viewport and the test image share this size, so a pane coordinate is also a pixel coordinate
// in the rendered image.
constexpr int kWidth = 400, kHeight = 300;

// Paints a MapObjectsLayer into plain images with no main window. SetUp calibrates a 1000 x 800
// map, OnePoint fills user set 1, View sets zoom and scroll, and Render and Ink give the pixels to
// check. The object tables and the map session are global, so what one test leaves in them would
// be seen by the next.
class PointSetsPaint : public testing::Test {
protected:
    void SetUp() override
    {
        data::ClearAllPointSets(false);
        data::ClearAllMapPointSets();
        core::TheMapSession().SourceDatumIndex = 0;
        core::TheMapSession().MapImageWidth = 1000, core::TheMapSession().MapImageHeight = 800;
        data::ClearCalibrationPoints(data::MaxCalPoints);
        data::Calibration().MapDatumName = "WGS 84";
        data::Calibration().MapProjectionName = "Latitude/Longitude";
        // Opposite corners of the image fix both scale and offset on each axis. They must be
        // entered before CalculateMapCalibration, which works from them.
        SetPoint(1, 0, 0, "50", "10");
        SetPoint(2, 1000, 800, "49", "11");
        data::CalculateMapCalibration();
        // Every expected pixel rests on this two-point fit. A failure here also keeps the test
        // body from running, so no marker check fails for the wrong reason.
        ASSERT_EQ(data::Calibration().Fit.CalibrationFitType, '2');
        layer = std::make_unique<MapObjectsLayer>();
        testsupport::JoinObjectsLayerWithoutMainWindow(*layer);
        // Comes last because View dereferences the layer.
        View(100, 0, 0);
    }
    void TearDown() override
    {
        // The layer is destroyed before its joins are left and before the points, which can carry
        // controls, are cleared.
        layer.reset();
        testsupport::LeaveObjectsLayerWithoutMainWindow();
        data::ClearAllPointSets(false);
        data::ClearAllMapPointSets();
        core::TheMapSession().ZoomPercent = 100;
    }
    static void SetPoint(int n, int x, int y, const char* latDeg, const char* lonDeg)
    {
        // The calibration fields are text, as typed. Minutes are fixed at 0 and the hemispheres at
        // N and E, so only whole degrees north and east can be given.
        auto& p = data::Calibration().CalPoints[std::size_t(n)];
        p.x = std::to_string(x), p.y = std::to_string(y);
        p.latdeg = latDeg, p.latmin = "0", p.latns = "N";
        p.longdeg = lonDeg, p.longmin = "0", p.longew = "E";
    }
    // Zoom is given to both the session and the layer, and the two must agree. The scroll offset
    // is in zoomed pixels: pane = image * zoom / 100 - offset, so image x 250 at 200 % with offset
    // 300 lands at 500 - 300 = 200.
    void View(double zoom, int sx, int sy)
    {
        core::TheMapSession().ZoomPercent = zoom;
        layer->SetViewport({zoom, sx, sy, kWidth, kHeight});
    }
    // A shown user set 1 with one point at image pixel (x, y).
    data::TPointSet& OnePoint(int x, int y, const std::string& name, int labelMode, int shape, int size = 3)
    {
        data::TPointSet& s = data::PointSetTable[1];
        data::AddPoint(1, name, "", 0, 0, "", "", PointSetsPaintLonOfImageX(x), PointSetsPaintLatOfImageY(y));
        // The tests raise the count themselves after each AddPoint. A second call without clearing
        // the set adds another point to it, which is why the loops below call ClearPointSet first.
        ++s.PointCount;
        s.SetShown = true;
        s.FillColor = kPointSetsPaintGreenT;
        s.FontColor = kPointSetsPaintRedT;
        s.LabelMode = labelMode;
        s.MarkerShape = shape;
        s.SymbolSize = size;
        s.FontSize = 10;
        return s;
    }
    // Each call starts from a fresh white image, so results of successive calls are independent.
    // Only point sets are painted here, not controls; userSets stands for the "Show Points on Map"
    // choice.
    QImage Render(bool userSets = true) const
    {
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        image.fill(kPointSetsPaintWhite);
        QPainter p(&image);
        layer->PaintPointSets(p, userSets);
        return image;
    }
    // Painted pixels inside the rectangle.
    static int Ink(const QImage& image, const QRect& area)
    {
        int n = 0;
        // Clipping keeps pixel() within the image when an area reaches past the edge. QRect's
        // bottom and right are inclusive, hence the <= in the loops.
        const QRect r = area.intersected(image.rect());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) n += image.pixel(x, y) != kPointSetsPaintWhite;
        return n;
    }
    std::unique_ptr<MapObjectsLayer> layer;
    platform::ScriptedDialogs dialogs;
};

// The pixel values expected for the two set colours, after conversion to QRgb byte order.
const QRgb kGreen = ColorFromTColor(kPointSetsPaintGreenT).rgb();
const QRgb kRed = ColorFromTColor(kPointSetsPaintRedT).rgb();

TEST_F(PointSetsPaint, MarkerShapesAtTheCalibratedPixel)
{
    // Image (250, 120) at 200 % with the window at (300, 100): pane (200, 140).
    View(200, 300, 100);
    const QPoint c(200, 140);
    struct Case {
        int shape;
        bool wide;        // reaches 2 x size beside the centre
        bool lowCorner;   // fills (x - 3, y + 3), outside the downward triangle
        bool drawn;
    };
    for (const Case k : {Case{0, false, true, true}, Case{1, true, true, true}, Case{2, false, true, true},
                         Case{3, true, true, true}, Case{4, false, false, true}, Case{9, false, false, false}}) {
        SCOPED_TRACE(k.shape);
        data::ClearPointSet(1, false);
        // Label mode 2 with an empty name leaves no text, so all ink in the image belongs to the
        // marker.
        OnePoint(250, 120, "", 2, k.shape, 5);
        const QImage image = Render();
        // Shape 9 matches no marker, and the point must then leave no ink at all.
        EXPECT_EQ(image.pixel(c), k.drawn ? kGreen : kPointSetsPaintWhite);
        // With size 5, an offset of 8 lies beyond the ordinary reach of 5 but within the doubled
        // reach of 10, so it separates shapes 1 and 3 from the rest.
        EXPECT_EQ(image.pixel(c + QPoint(8, 0)) != kPointSetsPaintWhite, k.wide);
        // This offset is about 4.2 pixels from the centre, so a disc or square of size 5 covers
        // it, while a triangle pointing down has already narrowed past it.
        EXPECT_EQ(image.pixel(c + QPoint(-3, 3)) != kPointSetsPaintWhite, k.lowCorner);
        // Size 5: nothing beyond 5 (10 for the wide shapes) pixels.
        EXPECT_EQ(Ink(image, image.rect()), Ink(image, QRect(c - QPoint(10, 5), c + QPoint(10, 5))));
        // The square runs from -5 to +5 inclusive, 11 pixels across. Testing opposite corners and
        // the pixel just outside catches a shift or a size that is off by one.
        if (k.shape == 2) {
            EXPECT_EQ(image.pixel(c + QPoint(-5, -5)), kRed);  // outline in the font colour
            EXPECT_EQ(image.pixel(c + QPoint(5, 5)), kRed);
            EXPECT_EQ(image.pixel(c + QPoint(6, 6)), kPointSetsPaintWhite);
        }
    }
}

TEST_F(PointSetsPaint, LabelModesPlaceTheText)
{
    const QPoint c(200, 150);  // image (200, 150) at 100 %
    const QRect marker(c - QPoint(3, 3), c + QPoint(3, 3));
    const QRect above(c.x() - 40, c.y() - 40, 81, 33);  // ends 8 above the centre
    const QRect left(c.x() - 80, c.y() - 4, 74, 15);    // ends 7 left of the centre
    // Starts 2 pixels past the marker's right edge, which is 3 from the centre, so any ink here
    // would be text on the wrong side.
    const QRect right(c.x() + 5, c.y() - 4, 80, 25);
    struct Case {
        const char* name;
        int mode;
        bool above, left, marker;
    };
    // Modes 0 and 7 both put the label above, 3 puts it to the left and 2 shows none. A name that
    // is empty or only spaces gives no label in modes 0 and 3, but the marker stays.
    for (const Case k : {Case{"Paris", 0, true, false, true}, Case{"Paris", 7, true, false, true},
                         Case{"Paris", 3, false, true, true}, Case{"Paris", 2, false, false, true},
                         Case{"", 0, false, false, true}, Case{"  ", 3, false, false, true}}) {
        SCOPED_TRACE(std::string(k.name) + " mode " + std::to_string(k.mode));
        data::ClearPointSet(1, false);
        OnePoint(200, 150, k.name, k.mode, 0);
        const QImage image = Render();
        EXPECT_EQ(Ink(image, above) > 0, k.above);
        EXPECT_EQ(Ink(image, left) > 0, k.left);
        EXPECT_EQ(Ink(image, right), 0);
        EXPECT_EQ(image.pixel(c), k.marker ? kGreen : kPointSetsPaintWhite);
        // Without a label, all ink must lie in the marker's 7 x 7 square, which also rules out
        // text in places the three areas do not cover.
        if (!k.above && !k.left) {
            EXPECT_EQ(Ink(image, image.rect()), Ink(image, marker));
        }
    }
}

TEST_F(PointSetsPaint, RotatedLabelIsCentredOnThePointWithoutMarker)
{
    const QPoint c(200, 150);
    for (const int angle : {0, 90}) {
        SCOPED_TRACE(angle);
        data::ClearPointSet(1, false);
        OnePoint(200, 150, "", 1, 0);  // blank: "???"
        // The set was just cleared, so Head is the one point added above.
        data::PointSetTable[1].Head->Rotation = angle;
        const QImage image = Render();
        // The text's ink balances around the point on both axes; no fill colour anywhere.
        const int l = Ink(image, QRect(0, 0, c.x(), kHeight)), r = Ink(image, QRect(c.x(), 0, kWidth, kHeight));
        const int t = Ink(image, QRect(0, 0, kWidth, c.y())), b = Ink(image, QRect(0, c.y(), kWidth, kHeight));
        // The left and right halves together cover the whole image, as do the top and bottom ones,
        // so this guards both divisions below against zero.
        ASSERT_GT(l + r, 0);
        EXPECT_NEAR(double(l) / (l + r), 0.5, 0.2);
        EXPECT_NEAR(double(t) / (t + b), 0.5, 0.25);
        int green = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) green += image.pixel(x, y) == kGreen;
        EXPECT_EQ(green, 0);
        // Turned a quarter, the text stands upright: taller than wide.
        const QRect box = [&] {
            // A default QRect is null, and uniting it with another rectangle yields that other
            // one, so the first painted pixel starts the box.
            QRect b;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    if (image.pixel(x, y) != kPointSetsPaintWhite) b |= QRect(x, y, 1, 1);
            return b;
        }();
        EXPECT_EQ(box.height() > box.width(), angle == 90);
    }
}

TEST_F(PointSetsPaint, WhatIsDrawnFollowsShownFlagsAndChoices)
{
    OnePoint(100, 100, "", 2, 0);
    // A map set, unlike the user set, is drawn here without its shown flag being set by the test.
    data::AddMapPoint(3, "", 0, 0, PointSetsPaintLonOfImageX(300), PointSetsPaintLatOfImageY(200));
    data::MapPointSetTable[3].FillColor = kPointSetsPaintGreenT;
    data::MapPointSetTable[3].LabelMode = 2;

    QImage image = Render();
    EXPECT_EQ(image.pixel(100, 100), kGreen);
    EXPECT_EQ(image.pixel(300, 200), kGreen);
    // "Show Points on Map" off: the map's sets only.
    image = Render(false);
    EXPECT_EQ(image.pixel(100, 100), kPointSetsPaintWhite);
    EXPECT_EQ(image.pixel(300, 200), kGreen);
    // A set not shown is not drawn.
    data::PointSetTable[1].SetShown = false;
    EXPECT_EQ(Render().pixel(100, 100), kPointSetsPaintWhite);
    // Nothing while the calibration panel is open.
    data::PointSetTable[1].SetShown = true;
    // The layer asks this hook when it paints, so no new viewport is needed. Both kinds of set
    // disappear, the map's own included.
    layer->Hooks().CalibrationPanelVisible = [] { return true; };
    EXPECT_EQ(Ink(Render(), QRect(0, 0, kWidth, kHeight)), 0);
}

TEST_F(PointSetsPaint, ControlsOfSetOneFollowTheArea)
{
    for (int i = 0; i < 5; ++i) {
        data::AddPoint(1, "p" + std::to_string(i), "", 0, 0, "", "", PointSetsPaintLonOfImageX(100 + 100 * i),
                       PointSetsPaintLatOfImageY(100));
        ++data::PointSetTable[1].PointCount;
    }
    // Lon/lat of image x 150..350, y 50..150: points 1 and 2.
    const data::PolyPoint area[4] = {{PointSetsPaintLonOfImageX(150), PointSetsPaintLatOfImageY(50)},
                                     {PointSetsPaintLonOfImageX(350), PointSetsPaintLatOfImageY(50)},
                                     {PointSetsPaintLonOfImageX(350), PointSetsPaintLatOfImageY(150)},
                                     {PointSetsPaintLonOfImageX(150), PointSetsPaintLatOfImageY(150)}};
    // The points lie at image x 100 to 500 in steps of 100, so only x 200 and x 300 fall within
    // 150..350.
    layer->ShowPointControlsInArea(1, area);
    std::string with;
    for (data::PointRecord* p = data::PointSetTable[1].Head; p; p = p->Next)
        if (p->Control) with += p->Name + " ";
    EXPECT_EQ(with, "p1 p2 ");
    // The controls sit centred on their points and are hit there.
    View(100, 50, 20);
    const HitResult hit = layer->HitTest(QPoint(300 - 50, 100 - 20));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.Point.Get()->Name, "p2");
    // Mode 0 frees every control.
    layer->ShowPointControlsInArea(0, area);
    for (data::PointRecord* p = data::PointSetTable[1].Head; p; p = p->Next) EXPECT_EQ(p->Control, nullptr);
    // The same pane pixel that hit p2 a moment ago.
    EXPECT_FALSE(layer->HitTest(QPoint(250, 80)));
}

TEST_F(PointSetsPaint, MapCommentsHiddenAtAndBelowTheCommentZoom)
{
    core::TheMapSession().MapCommentHideZoom = 49;
    data::MapComments& m = data::MapCommentTable[1];
    m.Lat = PointSetsPaintLatOfImageY(100), m.Lon = PointSetsPaintLonOfImageX(100);
    m.Text = "x";
    m.BoxColor = 0x00FFFF;
    m.Width = 80, m.Height = 40;
    // The control is made once, before the loop. Zoom only hides or shows it, so it must come back
    // at 50 after being hidden at 25 and 49.
    layer->CreateMapCommentControl(1);
    for (const double zoom : {25.0, 49.0, 50.0, 100.0}) {
        SCOPED_TRACE(zoom);
        View(zoom, 0, 0);
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        image.fill(kPointSetsPaintWhite);
        QPainter p(&image);
        layer->PaintControls(p);
        p.end();
        // Two pixels right of and below the comment's anchor, inside its box: 27 at 25 %, 52 at 50
        // %, 102 at 100 %.
        const int at = int(100 * zoom / 100) + 2;
        const bool shown = zoom > 49;
        EXPECT_EQ(image.pixel(at, at) != kPointSetsPaintWhite, shown);
        // Hit testing must agree with painting, so that a hidden comment cannot be clicked.
        EXPECT_EQ(bool(layer->HitTest(QPoint(at, at))), shown);
    }
}

}  // namespace
}  // namespace mapview
