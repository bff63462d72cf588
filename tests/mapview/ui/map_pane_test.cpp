// The map pane in the main window with the shipped demo map: the map file round trip,
// objects placed where the map's calibration corners put them, the overlay order, a
// rendered view, zoom keeping the centre, and clicks that make objects by tool mode.
#include "mapview/ui/map_pane.h"
#include "core/unknown_values.h"
#include "mapview/position_markers.h"
#include "mapview/ui/position_marker_painter.h"

#include "core/command_registry.h"
#include "core/globals.h"
#include "core/ui/color_combo.h"
#include "core/startup_state.h"
#include "data/elevation_source.h"
#include "data/map_pixel.h"
#include "data/object_stores.h"
#include "app/ui/main_form.h"
#include "mapview/ui/map_scroll_box.h"
#include "data/map_file.h"
#include "data/map_opening.h"
#include "data/map_pixel.h"
#include "data/object_tables.h"
#include "data/place_names.h"
#include "data/track_store.h"
#include "geodesy/datums.h"
#include "geodesy/ui/edit_position_window.h"
#include "images/map_image_loader.h"
#include "mapview/distance_tool.h"
#include "mapview/map_click_actions.h"
#include "app/ui/install_map_window.h"
#include "mapview/ui/object_items.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/kvf_test_writer.h"
#include "tests/support/program_fixture.h"

#include <gtest/gtest.h>

#include <array>

#include "core/command_registry.h"

#include <QAbstractButton>
#include <QScrollBar>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <tuple>

namespace mapview {
namespace {

const std::string kDemo = std::string(TROVIM_SOURCE_DIR) + "/resources/demo/demo.map";

// The demo map's corners as its calibration points give them, worked out by hand:
// pixel (0, 0) = 45.6 N 30 W, (1200, 900) = 45.0 N 29 W.
QPointF ExpectedImagePixel(double lat, double lon) { return {(lon + 30.0) * 1200.0, (45.6 - lat) / 0.6 * 900.0}; }

// The pane pixel of an image pixel at the current zoom and scroll.
QPoint PanePoint(const MapPane& pane, QPointF image)
{
    const PaneView view = pane.View();
    return {int(std::lround(image.x() * core::TheMapSession().ZoomPercent / 100)) - view.h,
            int(std::lround(image.y() * core::TheMapSession().ZoomPercent / 100)) - view.v};
}

class MapPaneTest : public testsupport::DemoMapTest {
protected:
    void SetUp() override
    {
        DemoMapTest::SetUp();
        // Each test starts from empty, saved tracks and saved objects: a track point or
        // waypoint clicked by an earlier test must not bring up an unsaved-data question.
        data::InitTrackFlags();
        data::ClearAllTracks(false);
        core::TheMapSession().WaypointsSaved = core::TheMapSession().EventsSaved = core::TheMapSession().RoutesSaved =
            true;
        core::TheMapSession().KeepMapObjects = false;
        form->resize(900, 700);
    }
    static std::vector<int> Waypoints()
    {
        std::vector<int> used;
        for (int n = 1; n <= data::WaypointSlots; ++n)
            if (data::IsUsedSlot(data::WaypointTable[std::size_t(n)])) used.push_back(n);
        return used;
    }
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // A click released on the pane at an image pixel (100 %).
    void ClickAt(QPointF image, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        const PaneView view = pane->View();
        const QPoint at(int(std::lround(image.x() * core::TheMapSession().ZoomPercent / 100)) - view.h,
                        int(std::lround(image.y() * core::TheMapSession().ZoomPercent / 100)) - view.v);
        pane->MouseDown(Qt::LeftButton, keys, at);
        pane->MouseUp(Qt::LeftButton, keys, at);
    }

};

TEST_F(MapPaneTest, DemoMapOpensWithItsObjectsAndWritesBackUnchanged)
{
    EXPECT_TRUE(core::TheMapSession().MapLoaded);
    EXPECT_EQ(core::TheMapSession().MapImageWidth, 1200);
    EXPECT_EQ(core::TheMapSession().MapImageHeight, 900);
    EXPECT_EQ(Waypoints().size(), 5u);
    EXPECT_EQ(data::RouteTable[1].Wprr[4].Name.substr(0, 10), "North Cape");
    EXPECT_EQ(data::MapTrackTable[1].PointCount, 120);
    // The file as the program writes it, but for the image path found beside it.
    std::string expected = ReadFile(kDemo);
    const std::size_t image = expected.find("demo.png");
    expected.replace(image, 8, core::TheMapSession().MapImageFileName);
    EXPECT_EQ(data::FormatMapFile(), expected);
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{});
}

TEST_F(MapPaneTest, ObjectsSitWhereTheCalibrationPutsThemAtEveryZoom)
{
    for (const char* zoom : {"100", "50", "200"}) {
        ASSERT_TRUE(pane->SelectZoomText(zoom));
        pane->ZoomComboChange();
        const double z = core::TheMapSession().ZoomPercent / 100;
        for (int n : Waypoints()) {
            const data::WayPoints& wp = data::WaypointTable[std::size_t(n)];
            auto* item = dynamic_cast<ObjectItem*>(wp.Control);
            ASSERT_NE(item, nullptr) << n;
            const QPointF expected = ExpectedImagePixel(wp.Lat, wp.Lon) * z;
            EXPECT_NEAR(item->Bounds().center().x(), expected.x(), 1.5) << zoom << " waypoint " << n;
        }
        const data::MapFeatures& mf = data::MapFeatureTable[1];
        auto* feature = dynamic_cast<ObjectItem*>(mf.Control);
        ASSERT_NE(feature, nullptr);
        const QPointF expected = ExpectedImagePixel(mf.Lat, mf.Lon) * z;
        EXPECT_NEAR(feature->Bounds().center().x(), expected.x(), 1.5) << zoom;
        EXPECT_NEAR(feature->Bounds().center().y(), expected.y(), 1.5) << zoom;
    }
}

TEST_F(MapPaneTest, RenderedViewShowsTheImageAndTheObjectsOnTop)
{
    const MapViewState state = pane->ViewState();
    const PaneView& view = state.view;
    QImage image(view.clientWidth, view.clientHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    pane->Renderer().PaintImage(painter, state);
    const QRgb sea = image.pixel(5, 5);
    EXPECT_EQ(sea, qRgb(170, 211, 223));  // the image's top-left pixel at 100 %
    pane->Renderer().PaintOverlays(painter, state);
    painter.end();
    // The waypoint symbol covers its pixel: it is no longer the island's colour.
    const data::WayPoints& summit = data::WaypointTable[std::size_t(Waypoints()[2])];
    const QPointF p = ExpectedImagePixel(summit.Lat, summit.Lon) - QPointF(view.h, view.v);
    EXPECT_NE(image.pixel(p.toPoint()), qRgb(206, 230, 180));
}

// The calibration marks (and the labels of the map's points) under the overlays, and the
// plotted positions between the active route's leg and the navigation line: the marks'
// box, then the overlays' box, as the main window stacks them.
TEST_F(MapPaneTest, OverlaysPaintInTheirFixedOrder)
{
    std::vector<OverlaySlot> order;
    pane->Options().ShowTracks = pane->Options().ShowRoutes = [] { return true; };
    for (int slot = 0; slot < int(OverlaySlot::Count); ++slot)
        pane->SetOverlay(OverlaySlot(slot), [&order, slot](QPainter&, const OverlayContext&) {
            order.push_back(OverlaySlot(slot));
        });
    QImage image(100, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    const auto paint = [&] {
        order.clear();
        pane->Renderer().PaintMarks(painter, pane->ViewState());
        pane->Renderer().PaintOverlays(painter, pane->ViewState());
    };
    paint();
    using enum OverlaySlot;
    std::vector<OverlaySlot> expected = {CalibrationMarks, MapOutlines,    MarkedPositionCross, DistanceBearingLine,
                                         MapCreateTileGrid, ElevationSection, MapTracks,        UserTracks,
                                         LiveTrackTail,    PointSets,        Routes,            ActiveRouteLeg,
                                         PositionMarkers,  NavigationMarks,  CompassRose,       MovingMapOverlays,
                                         Grids};
    EXPECT_EQ(order, expected);

    // Tracks hidden: the user's and the moving map's line on from track 1 go together; the
    // map's own tracks stay.
    pane->Options().ShowTracks = [] { return false; };
    paint();
    for (OverlaySlot hidden : {UserTracks, LiveTrackTail}) std::erase(expected, hidden);
    EXPECT_EQ(order, expected);
}

TEST_F(MapPaneTest, SearchCircleAndCrosshairFallOnTheCalibratedPixels)
{
    // 1000 m on a map of 10 m per pixel at 50 %: a radius of 50 map pixels.
    EXPECT_EQ(SearchRadiusPixels(1000, 10, 50), 50);
    const double zoom = core::TheMapSession().ZoomPercent, metres = data::MapFile().MapMetresPerPixelX;
    core::TheMapSession().ZoomPercent = 50;
    data::MapFile().MapMetresPerPixelX = 10;
    data::SearchCircle& circle = data::SearchCircleState();
    circle.Lat = 45.3;
    circle.Lon = -29.5;
    circle.RadiusMetres = 1000;
    circle.Draw = true;
    circle.Hatch = false;
    ThePositionMarkers().SearchCentreColor = core::clBlue;
    const QPointF centre = ExpectedImagePixel(45.3, -29.5) * 0.5;  // (300, 225)
    QImage image(700, 500, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawPlottedPositionMarkers(painter, 0, 0);
    painter.end();
    const int x = int(centre.x()), y = int(centre.y());
    EXPECT_EQ(image.pixel(x + 49, y), qRgb(255, 0, 0));   // the circle's edge, 3 pixels wide
    EXPECT_EQ(image.pixel(x - 49, y), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(x + 54, y), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(x + 44, y), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(x + 17, y), qRgb(0, 0, 255));   // the crosshair's end
    EXPECT_EQ(image.pixel(x + 19, y), qRgb(255, 255, 255));
    core::TheMapSession().ZoomPercent = zoom;
    data::MapFile().MapMetresPerPixelX = metres;
}

// "No plotted position" and "no search circle" are (-1, -1) only: a position on the
// meridian of 1 W or on the parallel of 1 S is a position like any other and is marked.
TEST_F(MapPaneTest, APlottedPositionOrSearchCentreOnOneDegreeSouthOrWestIsMarked)
{
    // The demo image calibrated from 0 42' S 1 30' W (top left) to 1 18' S 0 30' W
    // (bottom right): 600 image pixels a degree across, 1500 down.
    std::ifstream in(Path("demo/demo.map"), std::ios::binary);
    std::string line, text;
    const char* corners[] = {
        "Point01,xy,    0,    0,in, deg,   0, 42.0000,S,   1, 30.0000,W, grid,   ,           ,           ,N",
        "Point02,xy, 1200,    0,in, deg,   0, 42.0000,S,   0, 30.0000,W, grid,   ,           ,           ,N",
        "Point03,xy, 1200,  900,in, deg,   1, 18.0000,S,   0, 30.0000,W, grid,   ,           ,           ,N",
        "Point04,xy,    0,  900,in, deg,   1, 18.0000,S,   1, 30.0000,W, grid,   ,           ,           ,N"};
    for (int n = 1; std::getline(in, line) && line.rfind("Map Feature", 0) != 0; ++n) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        text += (n >= 10 && n <= 13 ? corners[n - 10] : line) + "\r\n";
    }
    std::ofstream(Path("demo/south_west.map"), std::ios::binary) << text;
    dialogs.AcceptFile(Path("demo/south_west.map"));
    ASSERT_TRUE(core::RunCommand("LoadMapClick"));
    ASSERT_EQ(core::TheMapSession().CurrentMapFile, Path("demo/south_west.map"));
    ASSERT_EQ(core::TheMapSession().ZoomPercent, 100);

    const struct {
        double lat, lon;
        QPoint image;
    } cases[] = {{-0.9, -1.0, {600, 300}}, {-1.0, -0.75, {900, 450}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lat << " " << c.lon);
        core::RunCommand("FromEnteredPosition1Click");
        auto* window = dynamic_cast<geodesy::TfmEditPosition*>(core::FindForm("fmEditPosition"));
        ASSERT_NE(window, nullptr);
        window->ShowPositionFields(c.lat, c.lon);
        window->bPlotPosition->click();
        window->close();
        ASSERT_NEAR(ThePositionMarkers().PlottedLat, c.lat, 1e-6);
        ASSERT_NEAR(ThePositionMarkers().PlottedLon, c.lon, 1e-6);

        const MapViewState state = pane->ViewState();
        const QPoint at = c.image - QPoint(state.view.h, state.view.v);
        auto crosshairColour = [&] {
            QImage image(state.view.clientWidth, state.view.clientHeight, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            DrawPlottedPositionMarkers(painter, state.view.h, state.view.v);
            painter.end();
            EXPECT_TRUE(image.rect().contains(at)) << "the plot centres the map on the position";
            const QRgb end = image.pixel(at + QPoint(17, 0));  // the crosshair's ends
            EXPECT_EQ(image.pixel(at - QPoint(0, 17)), end);
            return end;
        };
        EXPECT_EQ(crosshairColour(), core::ColorFromTColor(ThePositionMarkers().PlottedPositionColor).rgb());

        // The same place as the centre of the advanced name search's circle.
        ForgetPlottedPosition();
        data::SearchCircle& circle = data::SearchCircleState();
        circle.Lat = c.lat;  // the demo image is on WGS 84
        circle.Lon = c.lon;
        circle.Draw = false;
        ThePositionMarkers().SearchCentreColor = core::clBlue;
        EXPECT_EQ(crosshairColour(), qRgb(0, 0, 255));
        data::ResetSearchCircle();
    }
}

TEST_F(MapPaneTest, ZoomKeepsTheCentreAndTheBoxRules)
{
    mapview::TScrollBox1& box = *form->ScrollBox1;
    box.setHPosition(200);
    box.setVPosition(150);
    auto centre = [&] {
        const PaneView v = pane->View();
        return QPointF((v.h + v.clientWidth / 2) * 100 / core::TheMapSession().ZoomPercent,
                       (v.v + v.clientHeight / 2) * 100 / core::TheMapSession().ZoomPercent);
    };
    const QPointF before = centre();
    for (const char* zoom : {"200", "150", "100"}) {
        ASSERT_TRUE(pane->SelectZoomText(zoom));
        pane->ZoomComboChange();
        EXPECT_NEAR(centre().x(), before.x(), 1.0 + 100 / core::TheMapSession().ZoomPercent) << zoom;
        EXPECT_NEAR(centre().y(), before.y(), 1.0 + 100 / core::TheMapSession().ZoomPercent) << zoom;
    }
    form->ZoomCombo->setEditText("3000");
    pane->ZoomComboChange();
    EXPECT_EQ(core::TheMapSession().ZoomPercent, 100);
    EXPECT_EQ(form->ZoomCombo->currentText(), "100");
    pane->ZoomInStep();
    EXPECT_EQ(form->ZoomCombo->currentText(), "125");
    EXPECT_EQ(core::TheMapSession().ZoomPercent, 125);
}

// A zoom first lets pending messages run, so it applies the box text as they leave it; a
// zoom asked for meanwhile (a queued wheel step or box change) is left to the running one,
// and the map cursor comes back as it was, not as the hourglass.
TEST_F(MapPaneTest, ZoomRunsPendingMessagesFirstAndTakesNoNestedZoom)
{
    const int cursor = form->Map3Cursor();
    ASSERT_TRUE(pane->SelectZoomText("200"));
    int nestedRuns = 0;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(pane->SelectZoomText("50"));
        pane->ZoomComboChange();
        ++nestedRuns;
    });
    pane->ZoomComboChange();
    EXPECT_EQ(nestedRuns, 1);
    EXPECT_EQ(core::TheMapSession().ZoomPercent, 50);
    EXPECT_EQ(pane->View().hRange, core::TheMapSession().MapImageWidth / 2);
    EXPECT_EQ(form->Map3Cursor(), cursor);
    EXPECT_TRUE(form->ScrollBox1->updatesEnabled());
}

// A map opened at a kept zoom runs the zoom inside the open, both showing the hourglass
// over the map: the map's own cursor comes back at the end, not the hourglass.
TEST_F(MapPaneTest, AMapOpenedAtAKeptZoomGivesTheMapItsCursorBack)
{
    ASSERT_TRUE(core::TheMapSession().KeepZoomLevel) << "Keep Zoom Level is on by default";
    form->Button("bWaypoint")->click();
    const int cursor = form->Map3Cursor();
    ASSERT_NE(cursor, crHourGlass);
    ASSERT_TRUE(pane->SelectZoomText("50"));
    pane->ZoomComboChange();
    ASSERT_EQ(form->Map3Cursor(), cursor);

    dialogs.AcceptFile(kDemo);
    ASSERT_TRUE(core::RunCommand("LoadMapClick"));
    ASSERT_EQ(core::TheMapSession().CurrentMapFile, kDemo);
    EXPECT_EQ(core::TheMapSession().ZoomPercent, 50);
    EXPECT_EQ(form->Map3Cursor(), cursor);
}

TEST_F(MapPaneTest, ClicksMakeTheObjectOfTheToolMode)
{
    const QPointF at(300, 450);
    const std::size_t waypoints = Waypoints().size();
    core::TheMapSession().MapToolMode = kToolWaypoint;
    ClickAt(at);
    ASSERT_EQ(Waypoints().size(), waypoints + 1);
    const int n = Waypoints().back();
    EXPECT_NEAR(data::WaypointTable[std::size_t(n)].Lon, -30.0 + 300 / 1200.0, 1e-9);
    EXPECT_NEAR(data::WaypointTable[std::size_t(n)].Lat, 45.6 - 450 / 900.0 * 0.6, 1e-9);
    EXPECT_EQ(data::WaypointTable[std::size_t(n)].Name, std::to_string(n));

    // Each click on a free spot: a click on an object is the object's.
    ClickAt(QPointF(400, 450), Qt::AltModifier);  // Alt in the waypoint mode makes an event
    EXPECT_EQ(data::CountEvents(), 1) << testing::PrintToString(dialogs.Texts());
    core::TheMapSession().MapToolMode = kToolEvent;
    ClickAt(QPointF(500, 450), Qt::AltModifier);  // and in the event mode a waypoint
    EXPECT_EQ(Waypoints().size(), waypoints + 2);

    core::TheMapSession().MapToolMode = kToolMapComment;
    ClickAt(QPointF(300, 600));
    EXPECT_EQ(data::MapCommentTable[2].Text, "Map Comment 2");
    core::TheMapSession().MapToolMode = kToolTrackPoint;
    ClickAt(QPointF(700, 600));
    ClickAt(QPointF(740, 640));
    EXPECT_EQ(data::TrackTable[1].PointCount, 2);
    EXPECT_EQ(data::TrackTable[1].Head->NewSegment, 1);

    // A right release makes nothing.
    core::TheMapSession().MapToolMode = kToolMapFeature;
    pane->MapMouseDown = true;
    pane->MouseUp(Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(data::MapFeatureTable[2].Lon, 0.0);
}

// A dragged object is carried by its centre, wherever it was grabbed: it lands with its
// centre where the mouse is let go.
TEST_F(MapPaneTest, DraggedWaypointLandsWithItsCentreAtTheRelease)
{
    ASSERT_TRUE(pane->SelectZoomText("100"));
    pane->ZoomComboChange();
    form->ScrollBox1->setHPosition(0);
    form->ScrollBox1->setVPosition(0);
    core::TheMapSession().MapToolMode = kToolWaypoint;
    ClickAt(QPointF(300, 300));
    core::TheMapSession().MapToolMode = 0;
    const int n = Waypoints().back();
    const QPoint centre = PanePoint(*pane, QPointF(300, 300));
    ASSERT_EQ(pane->Objects().HitTest(centre + QPoint(3, 2)).Slot, n);

    const QPoint grabbed = centre + QPoint(3, 2), release = PanePoint(*pane, QPointF(420, 350));
    pane->MouseDown(Qt::LeftButton, Qt::ShiftModifier, grabbed);
    pane->MouseMove(Qt::LeftButton, Qt::ShiftModifier, grabbed + QPoint(5, 0));
    pane->MouseMove(Qt::LeftButton, Qt::ShiftModifier, release);
    pane->MouseUp(Qt::LeftButton, Qt::ShiftModifier, release);
    EXPECT_NEAR(data::WaypointTable[std::size_t(n)].Lon, -30.0 + 420 / 1200.0, 1e-9);
    EXPECT_NEAR(data::WaypointTable[std::size_t(n)].Lat, 45.6 - 350 / 900.0 * 0.6, 1e-9);
}

// Over an object control the mouse shows the hand, and while the object is dragged the
// drag cursor (a map comment the standard one, having none of its own); elsewhere the map
// keeps the cursor of its tool.
TEST_F(MapPaneTest, ObjectControlsShowTheHandAndTheirDragCursor)
{
    ASSERT_TRUE(pane->SelectZoomText("100"));
    pane->ZoomComboChange();
    pane->ScrollMapTo(0, 0);
    const auto send = [this](QEvent::Type type, QPoint at, Qt::MouseButtons buttons, Qt::KeyboardModifiers keys) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), form->Map3->mapToGlobal(QPointF(at)), button, buttons, keys);
        QCoreApplication::sendEvent(form->Map3, &event);
        return form->Map3->cursor().shape();
    };
    const auto click = [&](QPoint at) {
        send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::NoModifier);
        send(QEvent::MouseButtonRelease, at, Qt::NoButton, Qt::NoModifier);
    };
    const struct {
        const char* tool;
        QPoint made, grab;             // the click that makes the object, a pixel on it
        Qt::CursorShape dragCursor;
    } cases[] = {
        {"bWaypoint", {300, 300}, {302, 301}, Qt::ClosedHandCursor},
        {"bMapComment", {500, 200}, {505, 205}, Qt::DragMoveCursor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        form->Button(c.tool)->click();
        ASSERT_NE(core::TheMapSession().MapToolMode, kToolNone);
        click(c.made);
        ASSERT_TRUE(pane->Objects().HitTest(c.grab).Control);
        const QPoint away = c.made + QPoint(150, 150);
        EXPECT_EQ(send(QEvent::MouseMove, away, Qt::NoButton, Qt::NoModifier), Qt::BitmapCursor);  // the tool's
        EXPECT_EQ(send(QEvent::MouseMove, c.grab, Qt::NoButton, Qt::NoModifier), Qt::PointingHandCursor);
        send(QEvent::MouseButtonPress, c.grab, Qt::LeftButton, Qt::ShiftModifier);
        EXPECT_EQ(send(QEvent::MouseMove, c.grab + QPoint(6, 0), Qt::LeftButton, Qt::ShiftModifier), c.dragCursor);
        EXPECT_EQ(send(QEvent::MouseMove, away, Qt::LeftButton, Qt::ShiftModifier), c.dragCursor);
        // Dropped: the object lies under the mouse again.
        EXPECT_EQ(send(QEvent::MouseButtonRelease, away, Qt::NoButton, Qt::ShiftModifier), Qt::PointingHandCursor);
        EXPECT_EQ(send(QEvent::MouseMove, c.made + QPoint(-100, 120), Qt::NoButton, Qt::NoModifier), Qt::BitmapCursor);
        form->Button(c.tool)->click();
        EXPECT_EQ(send(QEvent::MouseMove, away, Qt::NoButton, Qt::NoModifier), Qt::PointingHandCursor);
        EXPECT_EQ(send(QEvent::MouseMove, c.made + QPoint(-100, 120), Qt::NoButton, Qt::NoModifier), Qt::ArrowCursor);
    }
}

// On an image smaller than the window, tracks and routes stop at the visible map area: the
// zoomed image widened by 80 pixels, not the window widened by them.
// A point file named on a track line of the map file comes with the map opened from the
// menu: its points go to the map's point set 1 (a 0,0 line is none) and are drawn over it.
TEST_F(MapPaneTest, AMapsPointFileOpensWithItAndIsDrawn)
{
    std::string map = ReadFile(Path("demo/demo.map"));
    const std::size_t after = map.find("TF,demo.plt\r\n");
    ASSERT_NE(after, std::string::npos);
    map.insert(after, "TF,peaks.pnt\r\n");
    std::ofstream(Path("demo/peaks.map"), std::ios::binary) << map;
    // Green markers without labels; image pixel (300, 450) is 45.3 N 29.75 W.
    std::ofstream(Path("demo/peaks.pnt"), std::ios::binary)
        << "Trovimapper Point File Version 1.0\r\nWGS 84\r\nReserved 1\r\nReserved 2\r\n"
           "255,65280,3,7,2,0,Peaks\r\n"
           "  45.3000000, -29.7500000,   0,Peak\r\n"
           "   0.0000000,   0.0000000,   0,Nowhere\r\n"
           "  45.1500000, -29.2500000,  90,Hut\r\n";
    dialogs.AcceptFile(Path("demo/peaks.map"));
    ASSERT_TRUE(core::RunCommand("LoadMapClick"));
    ASSERT_EQ(dialogs.asked.size(), 1u) << testing::PrintToString(dialogs.Texts());  // the file dialog only
    const data::TMapPointSet& set = data::MapPointSetTable[1];
    ASSERT_EQ(set.PointCount, 2);
    EXPECT_EQ(set.Head->Name, "Peak");
    EXPECT_EQ(set.Tail->Name, "Hut");
    EXPECT_EQ(set.Tail->Rotation, 90);
    EXPECT_EQ(data::MapTrackTable[1].PointCount, 120);  // the map's track still comes first

    ASSERT_TRUE(pane->SelectZoomText("100"));
    pane->ZoomComboChange();
    pane->ScrollMapTo(0, 0);
    form->ScrollBox1->viewport()->repaint();
    const QImage shown = form->ScrollBox1->viewport()->grab().toImage();
    EXPECT_EQ(shown.pixel(PanePoint(*pane, ExpectedImagePixel(45.3, -29.75))), qRgb(0, 255, 0));
}

TEST_F(MapPaneTest, TracksAndRoutesStopAtTheVisibleAreaOfASmallImage)
{
    ASSERT_TRUE(pane->SelectZoomText("25"));
    pane->ZoomComboChange();
    pane->ScrollMapTo(0, 0);
    const PaneView view = pane->View();
    ASSERT_EQ(view.hRange, 300);
    ASSERT_GT(view.clientWidth, 500);
    // A red line along image row 440 (pane row 110) from the image's centre far east of it.
    const double lat = 45.6 - 440 / 900.0 * 0.6, west = -30 + 600 / 1200.0, east = -30 + 4000 / 1200.0;
    const auto redInColumn = [&](int x) {
        form->ScrollBox1->viewport()->repaint();
        const QImage shown = form->ScrollBox1->viewport()->grab().toImage();
        for (int y = 104; y <= 116; ++y)
            if (shown.pixel(x, y) == qRgb(255, 0, 0)) return true;
        return false;
    };
    const auto stopsAtTheArea = [&] {
        EXPECT_TRUE(redInColumn(250));   // on the image
        EXPECT_TRUE(redInColumn(360));   // within the margin
        EXPECT_FALSE(redInColumn(400));  // beyond the image and its margin
        EXPECT_FALSE(redInColumn(480));
    };
    {
        SCOPED_TRACE("track");
        form->Item("MenuShowTrack")->setChecked(true);
        data::TrackTable[1].TrackColor = core::clRed;
        data::AddTrackPoint(1, 1, 45000.0, core::NoAltitude, west, lat);
        data::AddTrackPoint(1, 0, 45000.1, core::NoAltitude, east, lat);
        data::TrackTable[1].PointCount = 2;
        stopsAtTheArea();
        data::ClearTrack(1, false);
    }
    {
        SCOPED_TRACE("route");
        form->Item("PlotRoutesonMap1")->setChecked(true);
        data::ClearRouteTable(0);
        for (int w : {1, 2}) {
            data::WaypointTable[std::size_t(w)] = data::ClearedWaypoint();
            data::WaypointTable[std::size_t(w)].Name = "W" + std::to_string(w);
            data::WaypointTable[std::size_t(w)].Lat = lat;
            data::WaypointTable[std::size_t(w)].Lon = w == 1 ? west : east;
            data::RouteTable[1].Wprr[std::size_t(w)].WaypointNumber = w;
        }
        data::RouteColor[1] = core::clRed;
        stopsAtTheArea();
    }
}

TEST_F(MapPaneTest, ShiftClickSnapsTheNewTrackPointOntoTheNearestOne)
{
    core::TheMapSession().MapToolMode = kToolTrackPoint;
    ClickAt(QPointF(700, 400));
    ClickAt(QPointF(760, 400), Qt::AltModifier);  // Alt: a new segment
    ClickAt(QPointF(704, 403), Qt::ShiftModifier);
    ASSERT_EQ(data::TrackTable[1].PointCount, 3);
    const data::TTrackPointRec* first = data::TrackTable[1].Head;
    const data::TTrackPointRec* last = data::TrackTable[1].Tail;
    EXPECT_EQ(first->Next->NewSegment, 1);
    EXPECT_EQ(last->NewSegment, 0);
    EXPECT_DOUBLE_EQ(last->Lat, first->Lat);
    EXPECT_DOUBLE_EQ(last->Lon, first->Lon);

    // The snapped point is ringed in the track's colour, 9 pixels out, until the next press;
    // with the tracks hidden the ring is all that is drawn in that colour.
    form->Button("bShowTrack")->setChecked(false);
    data::TrackTable[1].TrackColor = 0x00FF00;  // lime, found nowhere on the demo map
    const QPoint c = PanePoint(*pane, QPointF(700, 400));
    auto ringPixels = [&] {
        const MapViewState state = pane->ViewState();
        QImage overlay(state.view.clientWidth, state.view.clientHeight, QImage::Format_RGB32);
        overlay.fill(Qt::white);
        QPainter painter(&overlay);
        pane->Renderer().PaintOverlays(painter, state);
        painter.end();
        int lime = 0;
        for (int dx = -12; dx <= 12; ++dx)
            for (int dy = -12; dy <= 12; ++dy)
                if (overlay.rect().contains(c.x() + dx, c.y() + dy) &&
                    overlay.pixel(c.x() + dx, c.y() + dy) == qRgb(0, 255, 0) && std::hypot(dx, dy) > 6)
                    ++lime;
        return lime;
    };
    EXPECT_GT(ringPixels(), 40);
    pane->MouseDown(Qt::LeftButton, Qt::NoModifier, PanePoint(*pane, QPointF(100, 100)));
    pane->MapMouseDown = false;
    EXPECT_EQ(ringPixels(), 0);
}

TEST_F(MapPaneTest, FullTablesShowTheirMessage)
{
    for (int n = 2; n <= data::MapFeatureSlots; ++n) data::MapFeatureTable[std::size_t(n)].Lon = 1;
    core::TheMapSession().MapToolMode = kToolMapFeature;
    ClickAt(QPointF(300, 450));
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"There are no more free Map Features to Allocate"});
    for (int n = 2; n <= data::MapFeatureSlots; ++n) data::MapFeatureTable[std::size_t(n)].Lon = 0;
}

TEST_F(MapPaneTest, DragThresholdIsEightPixels)
{
    core::TheMapSession().MapToolMode = 0;
    pane->MouseDown(Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    pane->MouseMove(Qt::LeftButton, Qt::NoModifier, QPoint(108, 100));
    EXPECT_FALSE(pane->MapDragging);
    pane->MouseMove(Qt::LeftButton, Qt::NoModifier, QPoint(109, 100));
    EXPECT_TRUE(pane->MapDragging);
    const int h = pane->View().h;
    pane->MouseUp(Qt::LeftButton, Qt::NoModifier, QPoint(60, 100));
    EXPECT_EQ(pane->View().h, h + 40);  // the map follows the mouse
    EXPECT_FALSE(pane->MapDragging);
}

// A map whose bitmap holds only the view: while dragging, the picture moves on the screen and
// nothing is read; at the release the window at the new scroll place is read from the reader.
TEST_F(MapPaneTest, ViewBitmapDragReadsTheWindowAtTheNewPlaceOnRelease)
{
    struct RecordingReader final : BandReader {
        std::vector<std::array<int, 5>> reads;  // destRow, top, height, left, width
        BandReaderKind Kind() const override { return BandReaderKind::Kvf; }
        void ReadRegion(images::Bitmap&, int destRow, int top, int height, int left, int width, double) override
        {
            reads.push_back({destRow, top, height, left, width});
        }
    } reader;
    BandView& band = pane->Band();
    band.SetReader(&reader);
    ASSERT_TRUE(band.SizeBand(pane->View().clientHeight));
    core::TheMapSession().MapToolMode = 0;
    pane->ScrollMapTo(200, 150);
    const PaneView before = pane->View();
    ASSERT_GT(before.h, 40);
    ASSERT_GT(before.v, 30);

    pane->MouseDown(Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));
    pane->MouseMove(Qt::LeftButton, Qt::NoModifier, QPoint(340, 330));
    EXPECT_TRUE(reader.reads.empty());
    EXPECT_EQ(pane->View().h, before.h);  // only the picture has moved
    EXPECT_EQ(pane->DragOffset, QPoint(40, 30));
    pane->MouseUp(Qt::LeftButton, Qt::NoModifier, QPoint(340, 330));

    const PaneView after = pane->View();
    EXPECT_EQ(after.h, before.h - 40);
    EXPECT_EQ(after.v, before.v - 30);
    EXPECT_EQ(pane->DragOffset, QPoint());
    ASSERT_EQ(reader.reads.size(), 1u);
    EXPECT_EQ(reader.reads[0], (std::array<int, 5>{0, after.v, after.clientHeight, after.h, after.clientWidth}));
    band.SetReader(nullptr);
}

TEST_F(MapPaneTest, ReadOutPanelsShowTheDatumWidenedOrCutBeforeTheFilePanel)
{
    auto* datum = form->findChild<QLabel*>("DatumPanel");
    auto* files = form->findChild<QWidget*>("FilePanel");
    ASSERT_TRUE(datum && files);
    const int oldDisplayDatum = core::TheMapSession().DisplayDatumIndex;
    core::TheMapSession().DisplayDatumIndex = geodesy::FindDatumIndex("Australian Geodetic 1966");
    ASSERT_GT(core::TheMapSession().DisplayDatumIndex, 0);

    pane->MouseMove(Qt::NoButton, Qt::NoModifier, PanePoint(*pane, QPointF(300, 450)));
    EXPECT_EQ(datum->text(), "Australian Geodetic 1966");
    EXPECT_GE(datum->width(), datum->fontMetrics().horizontalAdvance(datum->text()) + 5);
    auto* utm = form->findChild<QLabel*>("UTMpanel");
    EXPECT_GE(utm->width(), utm->fontMetrics().horizontalAdvance(utm->text()) + 8);

    // Hardly any room before the file panel: the name keeps its first ten characters.
    files->move(datum->x() + 20, files->y());
    pane->UpdateDatumPanel();
    EXPECT_EQ(datum->text(), "Australian...");
    core::TheMapSession().DisplayDatumIndex = oldDisplayDatum;
}

TEST_F(MapPaneTest, MouseMovesFeedTheElevationWindowWhileItIsOpen)
{
    struct RecordingSource : data::ElevationSource {
        bool open = false;
        std::vector<std::pair<double, double>> shown;
        data::ElevationReading Elevation(double, double, int, char) override { return {}; }
        bool DisplayOn() const override { return open; }
        void ShowElevationAt(double lat, double lon, int datum) override
        {
            EXPECT_EQ(datum, core::TheMapSession().SourceDatumIndex);
            shown.emplace_back(lat, lon);
        }
    } source;
    data::ElevationSource* before = data::InstalledElevationSource();
    data::InstallElevationSource(&source);
    pane->MouseMove(Qt::NoButton, Qt::NoModifier, PanePoint(*pane, QPointF(300, 450)));
    EXPECT_TRUE(source.shown.empty());
    source.open = true;
    pane->MouseMove(Qt::NoButton, Qt::NoModifier, PanePoint(*pane, QPointF(300, 450)));
    ASSERT_EQ(source.shown.size(), 1u);
    EXPECT_DOUBLE_EQ(source.shown[0].first, data::MapPixelToLat(300, 450));
    EXPECT_DOUBLE_EQ(source.shown[0].second, data::MapPixelToLon(300, 450));
    data::InstallElevationSource(before);
}

// With "showmm.dat" at start, panel 3 holds the cursor in Lowrance Mercator units,
// worked here from the receiver's formulas on the calibrated position of the pixel.
TEST_F(MapPaneTest, MercatorReadOutInPanelThree)
{
    core::TheSettings().ShowMmInfo = true;
    pane->MouseMove(Qt::NoButton, Qt::NoModifier, PanePoint(*pane, QPointF(300, 450)));
    core::TheSettings().ShowMmInfo = false;
    const double lat = data::MapPixelToLat(300, 450), lon = data::MapPixelToLon(300, 450);
    const double r = 6356752.3142, rad = std::numbers::pi / 180;
    const auto northing = static_cast<long>(std::trunc(r * std::log(std::tan(std::numbers::pi / 4 + lat * rad / 2))));
    const auto easting = std::lround(r * lon * rad);
    EXPECT_EQ(form->StatusText(3), std::to_string(northing) + "  :  " + std::to_string(easting));
}

TEST_F(MapPaneTest, CursorLineRunsFromTheDistanceOriginToTheMouse)
{
    form->activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QGuiApplication::applicationState(), Qt::ApplicationActive);
    ASSERT_TRUE(pane->SelectZoomText("100"));
    pane->ZoomComboChange();
    const QPointF from(300, 450), to(600, 450);
    const QImage before = form->map1->grab().toImage();
    DistanceTool().DistanceOrigin = {45.6 - 450 / 900.0 * 0.6, -30.0 + 300 / 1200.0};
    core::TheMapSession().CursorLineMode = true;
    form->KeysReleased = true;
    pane->MouseMove(Qt::NoButton, Qt::NoModifier, PanePoint(*pane, to));
    const QImage after = form->map1->grab().toImage();
    const QPoint a = PanePoint(*pane, from), b = PanePoint(*pane, to);
    int black = 0, wasBlack = 0;
    for (int x = a.x() + 1; x < b.x(); ++x) {
        if (!after.rect().contains(x, a.y())) continue;
        black += after.pixel(x, a.y()) == qRgb(0, 0, 0);
        wasBlack += before.pixel(x, a.y()) == qRgb(0, 0, 0);
    }
    EXPECT_GT(black, 200);
    EXPECT_LT(wasBlack, 50);
    // Off the line the map is as it was.
    EXPECT_EQ(after.pixel(a.x() + 100, a.y() + 3), before.pixel(a.x() + 100, a.y() + 3));

    // A press on an object makes it the origin and takes the old line away.
    const data::WayPoints& wp = data::WaypointTable[std::size_t(Waypoints().front())];
    const QPoint onWaypoint = PanePoint(*pane, ExpectedImagePixel(wp.Lat, wp.Lon));
    EXPECT_NE(core::Startup().CursorLine.Lat1, 0.0);
    pane->MouseDown(Qt::LeftButton, Qt::NoModifier, onWaypoint);
    pane->MouseUp(Qt::LeftButton, Qt::NoModifier, onWaypoint);
    EXPECT_EQ(core::Startup().CursorLine.Lat1, 0.0);
    EXPECT_NEAR(DistanceTool().DistanceOrigin.Lat, wp.Lat, 1e-9);

    // Turned off, the line goes with the next repaint.
    core::TheMapSession().CursorLineMode = false;
    EXPECT_EQ(form->map1->grab().toImage().pixel(a.x() + 100, a.y()), before.pixel(a.x() + 100, a.y()));
    DistanceTool().DistanceOrigin = {};
}

TEST_F(MapPaneTest, KeysScrollByTheIncrementAndStepTheZoom)
{
    ASSERT_TRUE(pane->SelectZoomText("100"));
    pane->ZoomComboChange();
    mapview::TScrollBox1& box = *form->ScrollBox1;
    box.setHPosition(0);
    box.setVPosition(0);
    const int inc = core::TheSettings().MapScrollIncrement;
    struct Step {
        int key;
        int h, v;  // scroll position after the key
    } steps[] = {{Qt::Key_Up, 0, 0},  // clamped at row 0
                 {Qt::Key_Down, 0, inc},
                 {Qt::Key_Right, inc, inc},
                 {Qt::Key_Right, 2 * inc, inc},
                 {Qt::Key_Left, inc, inc},
                 {Qt::Key_Up, inc, 0}};
    for (const Step& step : steps) {
        EXPECT_TRUE(pane->FormKeyDown(step.key, Qt::NoModifier));
        EXPECT_EQ(box.hPosition(), step.h) << step.key;
        EXPECT_EQ(box.vPosition(), step.v) << step.key;
    }

    EXPECT_TRUE(pane->FormKeyDown(Qt::Key_PageUp, Qt::NoModifier));
    EXPECT_EQ(form->ZoomCombo->currentText(), "125");
    EXPECT_DOUBLE_EQ(core::TheMapSession().ZoomPercent, 125);
    EXPECT_TRUE(pane->FormKeyDown(Qt::Key_PageDown, Qt::NoModifier));
    EXPECT_TRUE(pane->FormKeyDown(Qt::Key_PageDown, Qt::NoModifier));
    EXPECT_EQ(form->ZoomCombo->currentText(), "75");  // a PNG map offers 75 %

    // At 25 % the whole image fits: arrow down does nothing.
    ASSERT_TRUE(pane->SelectZoomText("25"));
    pane->ZoomComboChange();
    const int v = box.vPosition();
    EXPECT_TRUE(pane->FormKeyDown(Qt::Key_Down, Qt::NoModifier));
    EXPECT_EQ(box.vPosition(), v);
}

// Centring on a position (Find Map, the name search, the program interface) on a map read in
// bands: the band is read again for the new place, so the window shows the rows there.
TEST_F(MapPaneTest, CentringOnAPositionReadsTheBandThere)
{
    // 1000 x 3000 pixels, pixel (0, 0) at 50 N 10 E, (4000, 3000) at 49 N 12 E; each run
    // of 12 rows has its own palette colour.
    std::string map = ReadFile(std::string(TROVIM_FIXTURES_DIR) + "/maps/new_form.map");
    map.erase(map.find("TF,missing.plt\r\n"), 16);
    map.replace(map.find("MM1B_PLACEHOLDER"), 16, "10.0");
    map.replace(map.find("image.png"), 9, "rows.kvf");
    const std::string folder = dir.path().toStdString();
    std::ofstream(folder + "/rows.map", std::ios::binary) << map;
    auto shade = [](int, int y) { return std::uint8_t((y / 12) % 256); };
    kvftest::WriteFile(folder + "/rows.kvf", kvftest::RowKvf(1000, 3000, 8, shade));
    ASSERT_EQ(data::OpenMap(folder + "/rows.map"), data::MapOpened);
    ASSERT_TRUE(pane->SelectZoomText("100"));
    pane->ZoomComboChange();
    QCoreApplication::processEvents();
    ASSERT_LT(form->ScrollBox1->ClientHeight(), 1000);

    const int row = 2500;  // 49 10' N
    data::NameSearchMapHooks().CentreMapOnPosition(50.0 - row / 3000.0, 10.25);
    const int v = form->ScrollBox1->vPosition();
    EXPECT_EQ(v, row - form->ScrollBox1->ClientHeight() / 2);
    const QImage shown = form->map1->grab().toImage();
    const kvftest::Colour c = kvftest::TestPalette()[shade(0, row)];
    EXPECT_EQ(shown.pixelColor(100, row - v), QColor(c.r, c.g, c.b));
}

TEST_F(MapPaneTest, ShiftEnterClicksAtTheMouseInAToolMode)
{
    ASSERT_TRUE(pane->SelectZoomText("100"));
    pane->ZoomComboChange();
    const QPoint at = PanePoint(*pane, QPointF(300, 450));
    QCursor::setPos(form->Map3->mapToGlobal(at));
    if (form->Map3->mapFromGlobal(QCursor::pos()) != at) GTEST_SKIP() << "the platform does not move the cursor";
    const std::size_t waypoints = Waypoints().size();
    core::TheMapSession().MapToolMode = 0;
    EXPECT_FALSE(pane->FormKeyDown(Qt::Key_Return, Qt::ShiftModifier));
    EXPECT_EQ(Waypoints().size(), waypoints);
    core::TheMapSession().MapToolMode = kToolWaypoint;
    EXPECT_TRUE(pane->FormKeyDown(Qt::Key_Return, Qt::ShiftModifier));
    ASSERT_EQ(Waypoints().size(), waypoints + 1);
    const data::WayPoints& wp = data::WaypointTable[std::size_t(Waypoints().back())];
    EXPECT_NEAR(wp.Lon, -30.0 + 300 / 1200.0, 1e-9);
    EXPECT_NEAR(wp.Lat, 45.6 - 450 / 900.0 * 0.6, 1e-9);
}

TEST_F(MapPaneTest, NewObjectsTakeTheirDefaultsAndCountInTheStatusBar)
{
    const auto saved = std::tuple{core::TheSettings().DefaultEventSymbol,   core::TheSettings().DefaultEventSymbolSize,
                                  core::TheSettings().EventForeColor,       core::TheSettings().EventBackColor,
                                  core::TheSettings().DefaultFeatureSymbol, core::TheSettings().CommentDefaults};
    core::TheSettings().DefaultEventSymbol = -2;     // negative: symbol 0
    core::TheSettings().DefaultEventSymbolSize = 3;  // below 4: 17
    core::TheSettings().EventForeColor = 0x123456;
    core::TheSettings().EventBackColor = 0x654321;
    core::TheSettings().DefaultFeatureSymbol = "anchor.bmp";
    core::TheSettings().CommentDefaults = {0x0000FF, 0x00FFFF, 1, 150, 30, 10, 2};
    data::ClearEvents();

    core::TheMapSession().MapToolMode = kToolEvent;
    ClickAt(QPointF(200, 300));
    ASSERT_EQ(data::CountEvents(), 1);
    const data::TEventRec& ev = data::EventTable[1];
    EXPECT_EQ(ev.Symbol, 0);
    EXPECT_EQ(ev.SymbolSize, 17);
    EXPECT_EQ(ev.ForeColor, 0x123456);
    EXPECT_EQ(ev.BackColor, 0x654321);
    EXPECT_EQ(form->StatusText(1), "Events Used : 1 of " + std::to_string(core::TheSettings().EventCapacity));

    core::TheMapSession().MapToolMode = kToolWaypoint;
    ClickAt(QPointF(250, 300));
    EXPECT_EQ(form->StatusText(2), "Waypoints Used : " + std::to_string(data::CountWaypoints()) + " of " +
                                       std::to_string(core::TheSettings().WaypointCapacity));
    const data::WayPoints& wp = data::WaypointTable[std::size_t(Waypoints().back())];
    EXPECT_EQ(wp.Altitude, core::NoAltitude);
    EXPECT_EQ(wp.Description, "");

    core::TheMapSession().MapToolMode = kToolMapFeature;
    ClickAt(QPointF(300, 300));
    const data::MapFeatures& mf = data::MapFeatureTable[2];
    EXPECT_EQ(mf.Name, "MF 2");
    EXPECT_EQ(mf.WaypointName, "MF2");
    EXPECT_EQ(mf.SymbolFile, "anchor.bmp");
    EXPECT_EQ(mf.TextColor, 0xFFFFFF);
    EXPECT_EQ(mf.FillColor, 0xFF0000);

    core::TheMapSession().MapToolMode = kToolMapComment;
    ClickAt(QPointF(350, 300));
    const data::MapComments& mc = data::MapCommentTable[2];
    EXPECT_EQ(mc.Text, "Map Comment 2");
    EXPECT_EQ(std::tuple(mc.TextColor, mc.BoxColor, mc.Code, mc.Width, mc.Height, mc.FontSize, mc.FontStyle),
              std::tuple(0x0000FF, 0x00FFFF, 1, 150, 30, 10, 2));

    std::tie(core::TheSettings().DefaultEventSymbol, core::TheSettings().DefaultEventSymbolSize,
             core::TheSettings().EventForeColor, core::TheSettings().EventBackColor,
             core::TheSettings().DefaultFeatureSymbol, core::TheSettings().CommentDefaults) = saved;
    core::TheMapSession().EventsSaved = true;
    data::ClearEvents();
}


// A map drawn window by window (the blank map here) hides both scroll bars, which would
// scroll nothing; the next map that scrolls shows them again.
TEST_F(MapPaneTest, ScrollBarsAreHiddenOnlyWhileTheMapIsDrawnWindowByWindow)
{
    mapview::TScrollBox1& box = *form->ScrollBox1;
    const auto barsShown = [&box] {
        QCoreApplication::processEvents();
        return std::pair{box.horizontalScrollBar()->isVisible(), box.verticalScrollBar()->isVisible()};
    };
    ASSERT_EQ(barsShown(), std::pair(true, true)) << "the 1200 x 900 demo map is larger than the window";
    ASSERT_TRUE(core::RunCommand("NewBlankMap1Click"));
    ASSERT_TRUE(box.NoScroll());
    EXPECT_EQ(barsShown(), std::pair(false, false));
    dialogs.AcceptFile(dir.filePath("demo/demo.map").toStdString());
    ASSERT_TRUE(core::RunCommand("LoadMapClick"));
    ASSERT_EQ(core::TheMapSession().MapImageWidth, 1200);
    EXPECT_FALSE(box.NoScroll());
    EXPECT_EQ(barsShown(), std::pair(true, true));
}

}  // namespace
}  // namespace mapview
