// The on-map objects rendered offscreen: waypoints in every display format, a feature, a
// comment and tracks as lines, dots and filled polygons appear at the pixels that the
// map's two calibration points give (worked out here from those points, not through the
// program's conversion); drags store the dropped position; the calibration error box
// shows once per redraw; deletion and splitting of track points.
#include "mapview/ui/map_objects_layer.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>

#include "core/globals.h"
#include "data/object_tables.h"
#include "data/track_revision.h"
#include "data/track_store.h"
#include "data/calibration_engine.h"
#include "data/map_calibration.h"
#include "mapview/distance_tool.h"
#include "mapview/ui/object_canvas.h"
#include "mapview/ui/object_items.h"
#include "tests/support/object_store_fixture.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/objects_layer_joins.h"

namespace mapview {
namespace {

// Calibration points: image (0, 0) at 50 N 10 E and (1000, 800) at 49 N 11 E, on a
// latitude/longitude map. So image x = (lon - 10) x 1000 and y = (50 - lat) x 800.
constexpr double kLeftLon = 10, kTopLat = 50, kPxPerLon = 1000, kPxPerLat = 800;
double ImageX(double lon) { return (lon - kLeftLon) * kPxPerLon; }
double ImageY(double lat) { return (kTopLat - lat) * kPxPerLat; }
double ObjectsLayerLonOfImageX(double x) { return kLeftLon + x / kPxPerLon; }
double ObjectsLayerLatOfImageY(double y) { return kTopLat - y / kPxPerLat; }

constexpr QRgb kWhite = 0xFFFFFFFF, kBlack = 0xFF000000, kGray = 0xFF808080;
constexpr int kRedT = 0x0000FF, kYellowT = 0x00FFFF, kGreenT = 0x00FF00, kBlueT = 0xFF0000;

class ObjectsLayer : public testing::Test {
protected:
    void SetUp() override
    {
        core::TheSettings().SymbolSetName = "";
        core::TheMapSession().SourceDatumIndex = 0;
        core::TheMapSession().MapImageKind = "normal";
        core::TheMapSession().MapImageWidth = 1000;
        core::TheMapSession().MapImageHeight = 800;
        data::ClearCalibrationPoints(data::MaxCalPoints);
        data::Calibration().MapDatumName = "WGS 84";
        data::Calibration().MapProjectionName = "Latitude/Longitude";
        SetPoint(1, 0, 0, "50", "0", "10", "0");
        SetPoint(2, 1000, 800, "49", "0", "11", "0");
        data::CalculateMapCalibration();
        ASSERT_EQ(data::Calibration().Fit.CalibrationFitType, '2');
        layer = std::make_unique<MapObjectsLayer>();
        testsupport::JoinObjectsLayerWithoutMainWindow(*layer);
        View(100, 0, 0);
    }
    void TearDown() override
    {
        layer.reset();
        testsupport::LeaveObjectsLayerWithoutMainWindow();
        for (auto& t : data::TrackTable) data::FreeTrackPoints(t.Head, t.Tail), t = data::TTrackSlot{};
        core::TheMapSession().ZoomPercent = 100;
    }
    static void SetPoint(int n, int x, int y, const char* latDeg, const char* latMin, const char* lonDeg,
                         const char* lonMin)
    {
        auto& p = data::Calibration().CalPoints[static_cast<std::size_t>(n)];
        p.x = std::to_string(x), p.y = std::to_string(y);
        p.latdeg = latDeg, p.latmin = latMin, p.latns = "N";
        p.longdeg = lonDeg, p.longmin = lonMin, p.longew = "E";
    }
    void View(double zoom, int sx, int sy)
    {
        core::TheMapSession().ZoomPercent = zoom;
        layer->SetViewport({zoom, sx, sy, kWidth, kHeight});
    }
    // Pane pixel of a position at the current view, from the calibration points.
    QPoint Pane(double lat, double lon) const
    {
        const MapViewport& v = layer->Viewport();
        return QPoint(static_cast<int>(std::lround(ImageX(lon) * v.ZoomPercent / 100)) - v.ScrollX,
                      static_cast<int>(std::lround(ImageY(lat) * v.ZoomPercent / 100)) - v.ScrollY);
    }
    QImage Render(bool tracks = false, QRgb ground = kWhite) const
    {
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        image.fill(ground);
        QPainter p(&image);
        if (tracks) {
            layer->PaintMapTracks(p);
            layer->PaintTracks(p);
        }
        layer->PaintControls(p);
        return image;
    }
    int AddWaypoint(int slot, double lat, double lon, int format, int pointer)
    {
        data::WayPoints& w = data::WaypointTable[slot];
        w.Name = "Alpha";
        w.Description = "Described here";
        w.Lat = lat, w.Lon = lon;
        w.DisplayFormat = format;
        w.PointerDirection = pointer;
        w.ForeColor = kRedT;
        w.BackColor = kYellowT;
        w.SymbolSize = 17;
        w.Symbol = 0;
        layer->CreateWaypointControl(slot);
        return slot;
    }
    static QRgb Rgb(int tcolor) { return ColorFromTColor(tcolor).rgb(); }

    static constexpr int kWidth = 600, kHeight = 400;
    std::unique_ptr<MapObjectsLayer> layer;
    platform::ScriptedDialogs dialogs;
};

TEST_F(ObjectsLayer, WaypointInEveryDisplayFormatAtItsCalibratedPixel)
{
    View(200, 1000, 600);
    const double lat = 49.5, lon = 10.65;  // image (650, 400), map (1300, 800)
    const QPoint c = Pane(lat, lon);
    ASSERT_EQ(c, QPoint(300, 200));
    struct Case {
        int format, pointer;
        const char* caption;  // "" = no caption
        char place;           // c centred, a above, b below, r right, l left
    };
    for (const Case k : {Case{0, 0, "1", 'c'}, Case{1, 0, "Alpha", 'c'}, Case{2, 0, "1  :  Alpha", 'c'},
                         Case{3, 0, "Alpha", 'a'}, Case{4, 1, "Alpha", 'b'}, Case{5, 0, "", 'c'},
                         Case{6, 2, "Described here", 'r'}, Case{7, 3, "Alpha", 'l'}, Case{8, 0, "Alpha", 'a'}}) {
        SCOPED_TRACE(k.format);
        AddWaypoint(1, lat, lon, k.format, k.pointer);
        auto* item = dynamic_cast<WaypointItem*>(data::WaypointTable[1].Control);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->WCaption(), k.caption[0] ? k.caption : "1");
        const QImage image = Render();
        // The control: the symbol's centre cell is the back colour, its top cell row the fore
        // colour (symbol 0 is a ring); the pin's cross centre is black.
        switch (k.format) {
        case 3: EXPECT_EQ(image.pixel(c), kBlack); break;
        case 4: case 5: case 6:
            EXPECT_EQ(image.pixel(c), Rgb(kYellowT));
            EXPECT_EQ(image.pixel(c + QPoint(0, -6)), Rgb(kRedT));
            break;
        case 7: EXPECT_EQ(image.pixel(c + QPoint(0, -5)), QColor(255, 0, 0).rgb()); break;  // the red buoy
        case 8: EXPECT_EQ(image.pixel(c + QPoint(0, 2)), QColor(255, 255, 0).rgb()); break;  // the marker
        default: break;
        }
        if (!k.caption[0]) {
            // Symbol only: nothing outside the 17 x 17 control.
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    if (std::abs(x - c.x()) > 8 || std::abs(y - c.y()) > 8) {
                        ASSERT_EQ(image.pixel(x, y), kWhite) << x << "," << y;
                    }
            continue;
        }
        const QSize size = item->CaptionBounds().size();
        const int w = size.width(), h = size.height();
        const int top = c.y() - 8, left = c.x() - 8;  // the control
        QPoint at;
        switch (k.place) {
        case 'c': at = QPoint(c.x() - w / 2, top - (h - 17) / 2); break;
        case 'a': at = QPoint(c.x() - w / 2, top - h); break;
        case 'b': at = QPoint(c.x() - w / 2, top + 17); break;
        case 'r': at = QPoint(left + 17, top - (h - 17) / 2); break;
        case 'l': at = QPoint(left - w, top - (h - 17) / 2); break;
        }
        EXPECT_EQ(image.pixel(at), kBlack);                            // frame, top left
        EXPECT_EQ(image.pixel(at + QPoint(w - 1, h - 1)), kBlack);     // frame, bottom right
        EXPECT_EQ(image.pixel(at + QPoint(1, 1)), Rgb(kYellowT));      // ground
        EXPECT_EQ(image.pixel(at + QPoint(-1, -1)), kWhite);           // nothing beyond
        EXPECT_EQ(image.pixel(at + QPoint(w, h)), kWhite);
    }
}

TEST_F(ObjectsLayer, FeatureAndCommentAtTheirCalibratedPixels)
{
    View(50, 100, 50);
    data::MapFeatures& f = data::MapFeatureTable[7];
    f.Lat = ObjectsLayerLatOfImageY(320), f.Lon = ObjectsLayerLonOfImageX(400);
    f.FillColor = kGreenT;
    f.TextColor = 0;
    layer->CreateMapFeatureControl(7);
    data::MapComments& m = data::MapCommentTable[2];
    m.Lat = ObjectsLayerLatOfImageY(400), m.Lon = ObjectsLayerLonOfImageX(600);
    m.Text = "x";
    m.BoxColor = kYellowT;
    m.Width = 98, m.Height = 20;
    layer->CreateMapCommentControl(2);

    const QImage image = Render();
    const QPoint feature(400 / 2 - 100, 320 / 2 - 50);
    EXPECT_EQ(feature, Pane(f.Lat, f.Lon));
    EXPECT_EQ(image.pixel(feature + QPoint(-6, 0)), Rgb(kGreenT));
    EXPECT_EQ(image.pixel(feature + QPoint(6, 0)), Rgb(kGreenT));
    EXPECT_EQ(image.pixel(feature + QPoint(-10, 0)), kWhite);
    // The comment's top-left corner sits on its position; 98 x 20 at 50 % is 49 x 10.
    const QPoint corner(600 / 2 - 100, 400 / 2 - 50);
    EXPECT_EQ(image.pixel(corner), kBlack);
    EXPECT_EQ(image.pixel(corner + QPoint(48, 9)), kBlack);
    EXPECT_EQ(image.pixel(corner + QPoint(1, 1)), Rgb(kYellowT));
    EXPECT_EQ(image.pixel(corner + QPoint(-1, -1)), kWhite);
    EXPECT_EQ(image.pixel(corner + QPoint(49, 10)), kWhite);
    // Hit testing finds each object by its kind.
    EXPECT_EQ(layer->HitTest(feature).Kind, data::MapObjectKind::MapFeature);
    EXPECT_EQ(layer->HitTest(feature).Slot, 7);
    EXPECT_EQ(layer->HitTest(corner + QPoint(5, 5)).Kind, data::MapObjectKind::MapComment);
    EXPECT_FALSE(layer->HitTest(corner + QPoint(-20, -20)));
}

TEST_F(ObjectsLayer, TracksAsLinesDotsAndFilledPolygons)
{
    View(100, 0, 0);
    auto add = [](int t, double ix, double iy, int segment = 0) {
        data::AddTrackPoint(t, segment, 0, -777, ObjectsLayerLonOfImageX(ix), ObjectsLayerLatOfImageY(iy));
        ++data::TrackTable[t].PointCount;
    };
    data::TTrackSlot& line = data::TrackTable[2];
    line.TrackShown = true, line.TrackStyle = 0, line.TrackColor = kBlueT, line.TrackWidth = 1;
    add(2, 100, 80, 1);
    add(2, 500, 80);
    add(2, 500, 300, 1);  // a new segment: no line into it
    data::TTrackSlot& dots = data::TrackTable[3];
    dots.TrackShown = true, dots.TrackStyle = 1, dots.TrackColor = kRedT, dots.TrackWidth = 4;
    add(3, 200, 250, 1);
    data::TTrackSlot& area = data::TrackTable[4];
    area.TrackShown = true, area.TrackStyle = 10, area.TrackColor = kBlueT, area.FillColor = kGreenT;
    area.FillStyle = 0, area.TrackWidth = 1;
    for (auto [x, y] : {std::pair{300, 320}, {400, 320}, {400, 390}, {300, 390}}) add(4, x, y);
    data::TrackTable[5].TrackShown = false;  // hidden tracks draw nothing
    add(5, 50, 50, 1);
    add(5, 50, 350);

    const QImage image = Render(true, kGray);
    EXPECT_EQ(image.pixel(300, 80), Rgb(kBlueT));
    EXPECT_EQ(image.pixel(300, 84), kGray);
    EXPECT_EQ(image.pixel(500, 200), kGray);  // no line into the segment start
    EXPECT_EQ(image.pixel(200, 250), kWhite);  // the dot's white fill...
    EXPECT_EQ(image.pixel(196, 250), Rgb(kRedT));  // ...in a ring of radius 4
    EXPECT_EQ(image.pixel(350, 355), Rgb(kGreenT));
    EXPECT_EQ(image.pixel(300, 355), Rgb(kBlueT));
    EXPECT_EQ(image.pixel(295, 355), kGray);
    EXPECT_EQ(image.pixel(50, 200), kGray);
}

// A long track drawn again after scrolling, zooming and moving a point looks exactly as a
// drawing that starts afresh (the runs kept between paints skip only what is off screen),
// and a straight run of many points draws as its two ends do.
TEST_F(ObjectsLayer, TrackRedrawnAfterScrollAndEditMatchesAFreshDrawing)
{
    data::TTrackSlot& wave = data::TrackTable[2];
    wave.TrackShown = true, wave.TrackStyle = 0, wave.TrackColor = kBlueT, wave.TrackWidth = 2;
    for (int i = 0; i < 3000; ++i) {
        data::AddTrackPoint(2, i % 1000 == 0, 0, -777, ObjectsLayerLonOfImageX(i / 3.0),
                            ObjectsLayerLatOfImageY(400 + 350 * std::sin(i * 0.05)));
        ++wave.PointCount;
    }
    auto fresh = [&] {
        data::ResetTrackPixelCache();
        return Render(true);
    };
    for (auto [zoom, sx, sy] : {std::tuple{100.0, 0, 0}, {100.0, 400, 400}, {100.0, 200, 0}, {200.0, 900, 500},
                                {200.0, 1200, 900}, {50.0, 0, 0}}) {
        SCOPED_TRACE(std::to_string(zoom) + " " + std::to_string(sx) + "," + std::to_string(sy));
        View(zoom, sx, sy);
        Render(true);  // the view before, at this zoom
        View(zoom, sx + 150, sy + 60);
        const QImage again = Render(true);
        EXPECT_TRUE(again == fresh());
    }
    // A point far off screen moved into the view.
    View(100, 0, 0);
    Render(true);
    data::TTrackPointRec* p = wave.Head;
    for (int i = 0; i < 2500; ++i) p = p->Next;
    p->Lat = ObjectsLayerLatOfImageY(20), p->Lon = ObjectsLayerLonOfImageX(20);
    data::ForgetTrackPointPixel(*p);
    const QImage moved = Render(true);
    EXPECT_EQ(moved.pixel(20, 20), Rgb(kBlueT));
    EXPECT_TRUE(moved == fresh());

    data::ClearTrack(2, false);
    data::TTrackSlot& straight = data::TrackTable[3];
    straight.TrackShown = true, straight.TrackStyle = 0, straight.TrackColor = kBlueT, straight.TrackWidth = 2;
    auto line = [&](int step) {
        data::ClearTrack(3, false);
        for (int x = 0; x <= 300; x += step) {
            data::AddTrackPoint(3, x == 0, 0, -777, ObjectsLayerLonOfImageX(50 + x),
                                ObjectsLayerLatOfImageY(50 + x / 3.0 * 2));
            ++straight.PointCount;
        }
        return Render(true);
    };
    EXPECT_TRUE(line(3) == line(300));
}

TEST_F(ObjectsLayer, DragMovesAWaypointAndStoresWhereItWasDropped)
{
    View(200, 1000, 600);
    AddWaypoint(3, 49.5, 10.65, 4, 0);
    const QPoint c = Pane(49.5, 10.65);
    const HitResult hit = layer->HitTest(c);
    ASSERT_EQ(hit.Kind, data::MapObjectKind::Waypoint);
    ASSERT_EQ(hit.Slot, 3);
    layer->ObjectMouseDown(hit, Qt::LeftButton, Qt::ShiftModifier, c);
    EXPECT_FALSE(layer->ObjectMouseMove(c + QPoint(3, -3), Qt::LeftButton, Qt::ShiftModifier));
    EXPECT_FALSE(layer->ObjectMouseMove(c + QPoint(4, 0), Qt::LeftButton, Qt::NoModifier));  // no Shift
    EXPECT_TRUE(layer->ObjectMouseMove(c + QPoint(4, 0), Qt::LeftButton, Qt::ShiftModifier));
    layer->DragOver(c + QPoint(40, 60));
    core::TheMapSession().WaypointsSaved = true;
    layer->EndDrag(true);
    // New centre: map (1340, 860) -> image (670, 430).
    EXPECT_NEAR(data::WaypointTable[3].Lon, ObjectsLayerLonOfImageX(670), 1e-9);
    EXPECT_NEAR(data::WaypointTable[3].Lat, ObjectsLayerLatOfImageY(430), 1e-9);
    EXPECT_FALSE(core::TheMapSession().WaypointsSaved);
    EXPECT_NEAR(DistanceTool().DistanceOrigin.Lon, ObjectsLayerLonOfImageX(670), 1e-9);
    EXPECT_EQ(layer->HitTest(c + QPoint(40, 60)).Slot, 3);

    // Dropped outside the map: nothing moves.
    const HitResult again = layer->HitTest(c + QPoint(40, 60));
    layer->ObjectMouseDown(again, Qt::LeftButton, Qt::ShiftModifier, c + QPoint(40, 60));
    layer->ObjectMouseMove(c + QPoint(80, 60), Qt::LeftButton, Qt::ShiftModifier);
    layer->EndDrag(false);
    EXPECT_NEAR(data::WaypointTable[3].Lon, ObjectsLayerLonOfImageX(670), 1e-9);
}

TEST_F(ObjectsLayer, DraggedCommentKeepsItsTopLeftCorner)
{
    View(100, 0, 0);
    data::MapComments& m = data::MapCommentTable[1];
    m.Lat = ObjectsLayerLatOfImageY(300), m.Lon = ObjectsLayerLonOfImageX(200);
    m.Text = "note";
    layer->CreateMapCommentControl(1);
    const QPoint press(210, 305);
    const HitResult hit = layer->HitTest(press);
    ASSERT_EQ(hit.Bounds.topLeft(), QPoint(200, 300));
    layer->ObjectMouseDown(hit, Qt::LeftButton, Qt::ShiftModifier, press);
    ASSERT_TRUE(layer->ObjectMouseMove(press + QPoint(0, 5), Qt::LeftButton, Qt::ShiftModifier));
    // Carried by its centre, like every object; its top-left corner is what it stores.
    const QPoint drop = press + QPoint(37, 51);
    layer->DragOver(drop);
    layer->EndDrag(true);
    EXPECT_NEAR(m.Lon, ObjectsLayerLonOfImageX(drop.x() - hit.Bounds.width() / 2), 1e-9);
    EXPECT_NEAR(m.Lat, ObjectsLayerLatOfImageY(drop.y() - hit.Bounds.height() / 2), 1e-9);
}

TEST_F(ObjectsLayer, BrokenCalibrationReportsOncePerRedraw)
{
    data::Calibration().Fit.CalEastingPerPixel = 0;  // no longer invertible: every placement fails
    for (int n = 1; n <= 3; ++n) AddWaypoint(n, 49.5, 10.1 * n, 4, 0);
    const std::string text = "Error #2 calculating Waypoint position, possible Map calibration error.";
    auto count = [&] {
        const auto texts = dialogs.Texts();
        return std::count(texts.begin(), texts.end(), text);
    };
    EXPECT_EQ(count(), 1);
    layer->RepositionAll();
    EXPECT_EQ(count(), 2);
    // Parked controls are neither drawn nor hit.
    EXPECT_FALSE(layer->HitTest(QPoint(0, 0)));
}

TEST_F(ObjectsLayer, PopupDeleteAndSplitTrackPoints)
{
    View(100, 0, 0);
    for (int i = 0; i < 3; ++i) {
        data::TTrackPointRec* p = data::AddTrackPoint(1, i == 0, 0, -777, ObjectsLayerLonOfImageX(100 + 50 * i),
                                                      ObjectsLayerLatOfImageY(100));
        ++data::TrackTable[1].PointCount;
        layer->CreateTrackPointControl(p, "visible");
    }
    data::TTrackPointRec* middle = data::TrackTable[1].Head->Next;
    const HitResult hit = layer->HitTest(QPoint(150, 100));
    ASSERT_EQ(hit.TrackPoint.Get(), middle);
    const ObjectPressResult press = layer->ObjectMouseDown(hit, Qt::RightButton, Qt::NoModifier, QPoint(150, 100));
    EXPECT_TRUE(press.ShowPopup);
    EXPECT_EQ(press.PopupAt, QPoint(148 + 5, 98));  // the control's right edge and top
    layer->DeleteSplittrack1Click();
    EXPECT_EQ(data::TrackTable[1].PointCount, 2);
    EXPECT_EQ(data::TrackTable[1].Head->Next->NewSegment, 1);
    EXPECT_FALSE(layer->HitTest(QPoint(150, 100)));
    // On the last point only the point goes.
    data::TTrackPointRec* last = data::TrackTable[1].Tail;
    layer->ObjectMouseDown(layer->HitTest(QPoint(200, 100)), Qt::RightButton, Qt::NoModifier, QPoint(200, 100));
    layer->DeleteSplittrack1Click();
    EXPECT_EQ(data::TrackTable[1].PointCount, 1);
    EXPECT_NE(data::TrackTable[1].Tail, last);

    // A locked feature ignores a right press; a waypoint's popup delete frees its slot.
    data::MapFeatures& f = data::MapFeatureTable[1];
    f.Lat = ObjectsLayerLatOfImageY(300), f.Lon = ObjectsLayerLonOfImageX(300), f.Locked = 1;
    layer->CreateMapFeatureControl(1);
    EXPECT_FALSE(layer->ObjectMouseDown(layer->HitTest(QPoint(300, 300)), Qt::RightButton, 0, QPoint(300, 300)).ShowPopup);
    AddWaypoint(9, ObjectsLayerLatOfImageY(200), ObjectsLayerLonOfImageX(400), 4, 0);
    EXPECT_TRUE(layer->ObjectMouseDown(layer->HitTest(QPoint(400, 200)), Qt::RightButton, 0, QPoint(400, 200)).ShowPopup);
    layer->Delete1Click();
    EXPECT_FALSE(data::IsUsedSlot(data::WaypointTable[9]));
    EXPECT_EQ(data::WaypointTable[9].Control, nullptr);
    EXPECT_FALSE(layer->HitTest(QPoint(400, 200)));
}

TEST_F(ObjectsLayer, CanvasDrawingInImagePixelsLessTheOffsets)
{
    View(200, 300, 300);  // canvas drawing ignores the screen's zoom and scroll
    data::MapFeatures& f = data::MapFeatureTable[100];
    f.Lat = ObjectsLayerLatOfImageY(120), f.Lon = ObjectsLayerLonOfImageX(250), f.FillColor = kGreenT;
    f.SymbolFile = "no such symbol.bmp";  // missing: a numbered disc
    layer->CreateMapFeatureControl(100);
    AddWaypoint(4, ObjectsLayerLatOfImageY(60), ObjectsLayerLonOfImageX(150), 9, 0);  // format 9 prints nothing
    AddWaypoint(5, ObjectsLayerLatOfImageY(60), ObjectsLayerLonOfImageX(260), 5, 0);  // symbol only
    auto render = [&](bool colours) {
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        image.fill(kGray);
        QPainter p(&image);
        DrawMapFeatureToCanvas(50, 20, p, 100, colours);
        DrawWaypointToCanvas(50, 20, p, 4, colours);
        DrawWaypointToCanvas(50, 20, p, 5, colours);
        return image;
    };
    const QImage coloured = render(true), plain = render(false);
    const QPoint disc(250 - 50, 120 - 20);
    EXPECT_EQ(coloured.pixel(disc + QPoint(-4, 5)), Rgb(kGreenT));
    EXPECT_EQ(plain.pixel(disc + QPoint(-4, 5)), kWhite);
    EXPECT_EQ(coloured.pixel(disc + QPoint(-10, 0)), kGray);
    for (int y = 20; y < 60; ++y)
        for (int x = 60; x < 140; ++x) ASSERT_EQ(coloured.pixel(x, y), kGray) << x << "," << y;
    EXPECT_EQ(coloured.pixel(260 - 50, 60 - 20), Rgb(kYellowT));  // the symbol's centre cell
    // A hidden control is not printed.
    data::MapFeatureTable[100].Control->SetVisible(false);
    EXPECT_EQ(render(true).pixel(disc + QPoint(-4, 5)), kGray);
}


// A printed label holds the waypoint's caption as the map shows it: the name trimmed where
// the caption trims it, as it stands after the number.
TEST_F(ObjectsLayer, PrintedLabelHoldsTheMapCaption)
{
    // Width of the label box, from its frame on the row through the waypoint.
    auto boxWidth = [&](int format, const std::string& name) {
        AddWaypoint(6, ObjectsLayerLatOfImageY(200), ObjectsLayerLonOfImageX(300), format, 0);
        data::WaypointTable[6].Name = name;
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        image.fill(kGray);
        QPainter p(&image);
        DrawWaypointToCanvas(0, 0, p, 6, true);
        p.end();
        int left = -1, right = -1;
        for (int x = 0; x < kWidth; ++x)
            if (image.pixel(x, 200) == kBlack) {
                if (left < 0) left = x;
                right = x;
            }
        return right - left;
    };
    EXPECT_EQ(boxWidth(1, "Alpha     "), boxWidth(1, "Alpha"));
    EXPECT_GT(boxWidth(2, "Alpha     "), boxWidth(2, "Alpha"));
}

}  // namespace
}  // namespace mapview
