// The overview window on the demo map: the thumbnail drawn through the renderer, the guide
// box following the main map and dragged to scroll it, and each kind of object symbol at its
// place on the thumbnail (the calibration panel's points alone while it is up, the blank
// map's lat/lon grid).
#include "mapview/ui/overview_window.h"

#include "app/ui/main_form.h"
#include "core/ui/form_registry.h"
#include "core/units.h"
#include "data/map_opening.h"
#include "data/map_pixel.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "data/point_sets.h"
#include "data/track_store.h"
#include "gps/nmea_input.h"
#include "mapmaking/ui/calibration_panel.h"
#include "mapmaking/ui/calibration_windows.h"
#include "mapview/ui/grid_config_window.h"
#include "navigation/moving_map.h"
#include "navigation/navigation.h"
#include "tests/support/program_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include <filesystem>
#include <functional>

namespace mapview {
namespace {

class OverviewWindow : public testsupport::DemoMapTest {
protected:
    void Mouse(QEvent::Type type, QPoint at)
    {
        QMouseEvent event(type, QPointF(at), overview.mapToGlobal(QPointF(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&overview, &event);
    }
    TfmMapView overview;
};

TEST_F(OverviewWindow, ThumbnailGuideBoxAndDragging)
{
    core::TheMapSession().MapViewSize = "large";
    overview.LoadOverviewImage(core::TheMapSession().MapFileName, core::TheMapSession().MapImageFileName,
                               pane->Renderer());
    ASSERT_EQ(overview.Thumbnail().size(), QSize(300, 225));
    EXPECT_EQ(overview.size(), QSize(300, 225));
    // The thumbnail is the image reduced four times: the grey frame, then the sea.
    EXPECT_EQ(overview.Thumbnail().pixel(0, 0), qRgb(110, 110, 110));
    EXPECT_EQ(overview.Thumbnail().pixel(2, 2), qRgb(170, 211, 223));

    pane->ScrollMapTo(0, 0);
    const MapViewState state = pane->ViewState();
    overview.UpdateGuideBox(state);
    const QRect box = overview.GuideRect();
    // 4 image pixels per thumbnail pixel at the pane's zoom.
    const int expectedWidth =
        std::min(300, core::RoundHalfEven(state.view.clientWidth / (4 * state.zoomPercent / 100)));
    EXPECT_EQ(box.left(), 0);
    EXPECT_EQ(box.width(), expectedWidth);

    int scrolledH = -1, scrolledV = -1;
    overview.ScrollMainMap = [&](int h, int v) {
        scrolledH = h;
        scrolledV = v;
    };
    // While dragged the box keeps its red outline and a white inverting one follows the
    // mouse from there (red inverted by white: cyan), under the sizing cursor (77).
    Mouse(QEvent::MouseButtonPress, QPoint(150, 110));
    EXPECT_EQ(overview.cursor().shape(), Qt::SizeAllCursor);
    EXPECT_EQ(overview.grab().toImage().pixel(box.left(), box.center().y()), qRgb(0, 255, 255));
    Mouse(QEvent::MouseMove, QPoint(5, 5));
    Mouse(QEvent::MouseButtonRelease, QPoint(0, 0));
    EXPECT_EQ(scrolledH, 0);
    EXPECT_EQ(scrolledV, 0);
    EXPECT_NE(overview.cursor().shape(), Qt::SizeAllCursor);

    // A waypoint is a square of its colour with a black outline, at its image pixel / 4.
    data::WayPoints& wp = data::WaypointTable[999];
    wp.Lat = 45.3;  // image pixel (600, 450): thumbnail (150, 112)
    wp.Lon = -29.5;
    wp.BackColor = 0x0000FF;  // red
    const QImage shown = overview.grab().toImage();
    EXPECT_EQ(shown.pixel(149, 111), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(148, 110), qRgb(0, 0, 0));
    wp = data::WayPoints{};

    core::TheMapSession().MapViewSize = "small";
    overview.SetOverviewSize("small");
    EXPECT_EQ(overview.size(), QSize(100, 75));
}

// The overview the program made, at "large": the demo image's 1200 x 900 pixels on a
// 300 x 225 thumbnail, 4 image pixels a thumbnail pixel.
class OverviewSymbols : public testsupport::DemoMapTest {
protected:
    void SetUp() override
    {
        DemoMapTest::SetUp();
        overview = dynamic_cast<TfmMapView*>(core::GetForm("fmMapView"));
        ASSERT_NE(overview, nullptr);
        overview->SetOverviewSize("large");
        ASSERT_EQ(overview->size(), QSize(300, 225));
    }
    // The demo map runs from 45.6 N 30 W (top-left) to 45.0 N 29 W: 300 thumbnail pixels a
    // degree across, 375 a degree down.
    static double Lon(int x) { return -30.0 + x / 300.0; }
    static double Lat(int y) { return 45.6 - y / 375.0; }
    QImage Shown()
    {
        overview->RefreshGpsBox();
        return overview->grab().toImage();
    }
    int Waypoint(int slot, QPoint at)
    {
        data::WayPoints& w = data::WaypointTable[std::size_t(slot)];
        w.Lat = Lat(at.y());
        w.Lon = Lon(at.x());
        w.BackColor = 0x00FFFF;
        return slot;
    }
    void Check(const char* item) { form->Item(item)->setChecked(true); }
    TfmMapView* overview = nullptr;
};

TEST_F(OverviewSymbols, EachKindAtItsPlace)
{
    struct Case {
        const char* kind;
        std::function<void()> place;
        QPoint at;  // thumbnail pixel
        QRgb colour;
    };
    const int lastWaypoint = data::WaypointSlots;
    const Case cases[] = {
        {"map feature: a blue ring",
         [] {
             data::MapFeatures& f = data::MapFeatureTable[data::MapFeatureSlots];
             f.Lat = Lat(200);
             f.Lon = Lon(30);
         },
         {30, 198}, qRgb(0, 0, 255)},
        {"map feature: white inside", [] {}, {30, 200}, qRgb(255, 255, 255)},
        {"event: a plus in its colour",
         [] {
             data::TEventRec& e = data::EventTable[data::EventSlots];
             e.Lat = Lat(200);
             e.Lon = Lon(60);
             e.ForeColor = 0x00FF00;
         },
         {61, 200}, qRgb(0, 255, 0)},
        {"shown track",
         [this] {
             const int t = data::TrackCount;
             data::AddTrackPoint(t, 0, 0, -777, Lon(80), Lat(190));
             data::AddTrackPoint(t, 0, 0, -777, Lon(120), Lat(190));
             data::TrackTable[std::size_t(t)].TrackShown = true;
             data::TrackTable[std::size_t(t)].TrackColor = 0xFF00FF;
             Check("MenuShowTrack");
         },
         {100, 190}, qRgb(255, 0, 255)},
        {"point set shown: a dot in its brush colour",
         [this] {
             const int set = data::PointSetCount;
             data::AddPoint(set, "P", "", 0, 0, "", "", Lon(140), Lat(200));
             data::PointSetTable[std::size_t(set)].SetShown = true;
             data::PointSetTable[std::size_t(set)].FillColor = 0x0080FF;
             Check("ShowPointsonMap1");
         },
         {140, 200}, qRgb(255, 128, 0)},
        {"route shown: a 2-pixel line in its colour",
         [this, lastWaypoint] {
             data::RouteTable[20].Wprr[1].WaypointNumber = Waypoint(lastWaypoint - 1, {20, 215});
             data::RouteTable[20].Wprr[2].WaypointNumber = Waypoint(lastWaypoint - 2, {60, 215});
             data::RouteShown[20] = 1;
             data::RouteColor[20] = 0x008080;
             Check("PlotRoutesonMap1");
         },
         {40, 215}, qRgb(128, 128, 0)},
        {"navigation route in the route colour",
         [this, lastWaypoint] {
             navigation::NavigationStateOf().RoutePoints[1] = Waypoint(lastWaypoint - 3, {80, 180});
             navigation::NavigationStateOf().RoutePoints[2] = Waypoint(lastWaypoint - 4, {120, 180});
             core::TheSettings().LegLineColor = 0xFF8000;
         },
         {100, 180}, qRgb(0, 128, 255)},
        {"waypoint: a square in its back colour",
         [this, lastWaypoint] { Waypoint(lastWaypoint, {160, 200}); }, {159, 199}, qRgb(255, 255, 0)},
        {"moving-map position: a red circle with a cross",
         [] {
             gps::FixStateOf().Lat = Lat(200);
             gps::FixStateOf().Lon = Lon(190);
             navigation::MovingMapStateOf().MapX = 760;
             navigation::MovingMapStateOf().MapY = 800;
         },
         {193, 200}, qRgb(255, 0, 0)},
    };
    const QImage before = Shown();
    for (const Case& c : cases) {
        EXPECT_NE(before.pixel(c.at), c.colour) << c.kind << ": the colour is there before the symbol";
        c.place();
        EXPECT_EQ(Shown().pixel(c.at), c.colour) << c.kind;
    }
}

// The user's tracks and point sets show on the thumbnail only while the main window's
// "Show tracks on Map" and "Show Points on Map" are checked, as on the map.
TEST_F(OverviewSymbols, TracksAndPointSetsFollowTheirShowItems)
{
    const int t = data::TrackCount, set = data::PointSetCount;
    data::AddTrackPoint(t, 0, 0, -777, Lon(80), Lat(190));
    data::AddTrackPoint(t, 0, 0, -777, Lon(120), Lat(190));
    data::TrackTable[std::size_t(t)].TrackShown = true;
    data::TrackTable[std::size_t(t)].TrackColor = 0xFF00FF;
    data::AddPoint(set, "P", "", 0, 0, "", "", Lon(140), Lat(200));
    data::PointSetTable[std::size_t(set)].SetShown = true;
    data::PointSetTable[std::size_t(set)].FillColor = 0x0080FF;
    struct Case {
        const char* item;
        QPoint at;
        QRgb colour;
    } const cases[] = {{"MenuShowTrack", {100, 190}, qRgb(255, 0, 255)},
                       {"ShowPointsonMap1", {140, 200}, qRgb(255, 128, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        form->Item(c.item)->setChecked(false);
        EXPECT_NE(Shown().pixel(c.at), c.colour);
        form->Item(c.item)->setChecked(true);
        EXPECT_EQ(Shown().pixel(c.at), c.colour);
    }
}

// An event placed after the symbols were drawn is added to them on its own (PlotEvent).
TEST_F(OverviewSymbols, PlacedEventIsPlotted)
{
    const QPoint at(240, 200);
    ASSERT_NE(Shown().pixel(at), qRgb(0, 0, 255));
    data::TEventRec& e = data::EventTable[1];
    e.Lat = Lat(at.y());
    e.Lon = Lon(at.x());
    e.ForeColor = 0xFF0000;
    EXPECT_NE(overview->grab().toImage().pixel(at), qRgb(0, 0, 255));  // the kept layer
    data::StoreOverview().PlotEventOnOverview(1);
    EXPECT_EQ(overview->grab().toImage().pixel(at), qRgb(0, 0, 255));
}

// While the calibration panel is up the overview shows its points (red when included, navy
// otherwise) and the corner markers, and nothing of the objects.
TEST_F(OverviewSymbols, CalibrationShowsOnlyItsPointsAndCornerMarkers)
{
    Waypoint(data::WaypointSlots, {100, 200});
    data::TEventRec& e = data::EventTable[1];
    e.Lat = Lat(200);
    e.Lon = Lon(120);
    e.ForeColor = 0x00FF00;
    ASSERT_EQ(Shown().pixel(99, 199), qRgb(255, 255, 0));
    ASSERT_EQ(Shown().pixel(121, 200), qRgb(0, 255, 0));

    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions())
            if (a->text() == "Show Corner Markers") a->trigger();
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), overview->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(overview, &event);
    ASSERT_TRUE(overview->CornerMarkersShown());

    ASSERT_TRUE(core::RunCommand("CheckCalibration1Click"));
    mapmaking::TfmCalpanel* panel = mapmaking::CalibrationPanel();
    ASSERT_NE(panel, nullptr);
    auto type = [panel](const char* control, const char* text) {
        qobject_cast<QLineEdit*>(panel->Control(control))->setText(text);
    };
    auto include = [panel](const char* control, bool on) {
        qobject_cast<QCheckBox*>(panel->Control(control))->setChecked(on);
    };
    type("x5", "120");  // image pixels: thumbnail (30, 200)
    type("y5", "800");
    include("include5", true);
    type("x6", "240");  // thumbnail (60, 200)
    type("y6", "800");
    include("include6", false);
    const QImage shown = Shown();
    EXPECT_EQ(shown.pixel(30, 200), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(60, 200), qRgb(0, 0, 128));
    EXPECT_EQ(shown.pixel(299, 150), qRgb(0, 0, 255));  // the neat line along the right edge
    EXPECT_EQ(shown.pixel(99, 199), overview->Thumbnail().pixel(99, 199));
    EXPECT_EQ(shown.pixel(121, 200), overview->Thumbnail().pixel(121, 200));
    // Including a point shows it in red at once.
    include("include6", true);
    EXPECT_EQ(overview->grab().toImage().pixel(60, 200), qRgb(255, 0, 0));
    panel->bCalibrateCancel->click();
    EXPECT_EQ(Shown().pixel(99, 199), qRgb(255, 255, 0));
}

// A drag cut short by the window's hiding ends there: no scroll, no drag cursor.
TEST_F(OverviewSymbols, DragEndsWhenTheWindowHides)
{
    overview->show();
    auto mouse = [this](QEvent::Type type, QPoint at) {
        QMouseEvent event(type, QPointF(at), overview->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(overview, &event);
    };
    mouse(QEvent::MouseButtonPress, QPoint(150, 110));
    ASSERT_TRUE(overview->Dragging());
    const PaneView before = pane->View();
    overview->hide();
    EXPECT_FALSE(overview->Dragging());
    EXPECT_NE(overview->cursor().shape(), Qt::SizeAllCursor);
    mouse(QEvent::MouseButtonRelease, QPoint(100, 100));
    EXPECT_EQ(pane->View().h, before.h);
    EXPECT_EQ(pane->View().v, before.v);
}

// A new image being calibrated is on the overview with the points the user places on it,
// not the thumbnail kept beside the map shown before.
TEST_F(OverviewSymbols, NewImageBeingCalibratedShowsWithItsPoints)
{
    QImage kept(300, 250, QImage::Format_RGB888);
    kept.fill(qRgb(200, 0, 200));
    const QString besideMap = QString::fromStdString(
        std::filesystem::path(core::TheMapSession().MapFileName).replace_extension(".mvh").string());
    ASSERT_TRUE(kept.save(besideMap, "BMP"));
    QImage picture(600, 500, QImage::Format_RGB32);
    picture.fill(qRgb(0, 160, 0));
    const std::string image = Path("scan.png");
    ASSERT_TRUE(picture.save(QString::fromStdString(image)));
    dialogs.AcceptFile(image);
    form->Item("LoadBitmap1")->trigger();
    mapmaking::TfmCalpanel* panel = mapmaking::CalibrationPanel();
    ASSERT_NE(panel, nullptr);
    // 600 x 500 image pixels on a 300 x 250 thumbnail.
    ASSERT_EQ(overview->Thumbnail().size(), QSize(300, 250));
    EXPECT_EQ(overview->Thumbnail().pixel(10, 10), qRgb(0, 160, 0));
    qobject_cast<QLineEdit*>(panel->Control("x1"))->setText("300");
    qobject_cast<QLineEdit*>(panel->Control("y1"))->setText("200");
    qobject_cast<QCheckBox*>(panel->Control("include1"))->setChecked(true);
    EXPECT_EQ(Shown().pixel(150, 100), qRgb(255, 0, 0));
    // Cancel leaves a blank map, and the overview no longer pictures the image.
    panel->bCalibrateCancel->click();
    EXPECT_NE(overview->Thumbnail().pixel(10, 10), qRgb(0, 160, 0)) << overview->Thumbnail().width() << "x" << overview->Thumbnail().height();
}

// A blank map with the lat/lon grid on: straight lines at the interval across the
// thumbnail, the equator and the prime meridian black, the others silver; switched off in
// the grid settings window, the overview loses them.
TEST_F(OverviewSymbols, BlankMapLatLonGrid)
{
    data::NewBlankMap(true);
    ASSERT_TRUE(core::TheMapSession().MapImageFileName.empty());
    TfmGridConfig settings;
    ASSERT_GT(overview->Thumbnail().width(), 0);
    const double sx = double(core::TheMapSession().MapImageWidth) / overview->Thumbnail().width(),
                 sy = double(core::TheMapSession().MapImageHeight) / overview->Thumbnail().height();
    core::TLatLonGridSettings& grid = core::TheMapSession().LatLonGridSettings;
    grid.GridOn = true;
    grid.LineInterval = 30;
    const QImage shown = Shown();
    const double d = OverviewSizeDivisor(core::TheMapSession().MapViewSize);
    auto client = [&](double lat, double lon) {
        int x = 0, y = 0;
        data::LatLonToImagePixel(x, y, lat, lon);
        return QPoint(int(core::RoundHalfEven(x / sx) / d), int(core::RoundHalfEven(y / sy) / d));
    };
    struct Line {
        double lat, lon;  // a point on it away from the others
        QRgb colour;
    };
    for (const Line& line : {Line{15, 0, qRgb(0, 0, 0)}, Line{0, 15, qRgb(0, 0, 0)}, Line{15, 30, qRgb(192, 192, 192)},
                             Line{30, 15, qRgb(192, 192, 192)}, Line{-30, -45, qRgb(192, 192, 192)}}) {
        const QPoint at = client(line.lat, line.lon);
        ASSERT_TRUE(shown.rect().contains(at)) << line.lat << " " << line.lon;
        EXPECT_EQ(shown.pixel(at), line.colour) << line.lat << " " << line.lon;
    }
    settings.cLLgridOn->setChecked(true);
    settings.cLLgridOn->setChecked(false);
    EXPECT_EQ(overview->grab().toImage().pixel(client(15, 0)), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace mapview
