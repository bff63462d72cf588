// Waypoints, events and map feature symbols on the printer canvas: placed from the
// calibration at the page's scale, sized in millimetres from the printer resolution and the
// object scale, in colour or black and white, with the back colour that means "no label
// box"; and printed track lines as wide on paper as the print asks, at any resolution.
#include "mapview/ui/print_objects.h"

#include "core/globals.h"
#include "data/calibration_engine.h"
#include "data/map_calibration.h"
#include "data/object_tables.h"
#include "mapview/ui/map_objects_layer.h"
#include "platform/scripted_dialogs.h"
#include "data/track_store.h"
#include "tests/support/fake_print_device.h"
#include "tests/support/object_store_fixture.h"
#include "tests/support/text_recording_device.h"
#include "tests/support/tool_output.h"
#include "images/bitmap.h"
#include "mapview/ui/map_renderer.h"
#include "mapview/view_reads.h"
#include "platform/ui/print_device.h"
#include "tests/support/objects_layer_joins.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

namespace mapview {
namespace {

// Image (0, 0) at 50 N 10 E and (1000, 800) at 49 N 11 E: image x = (lon - 10) x 1000,
// y = (50 - lat) x 800.
class PrintObjectsTest : public testing::Test {
protected:
    void SetUp() override
    {
        data::ClearAllTracks(false);
        core::TheSettings().SymbolSetName = "";
        core::TheMapSession().SourceDatumIndex = 0;
        core::TheMapSession().MapImageKind = "normal";
        core::TheMapSession().MapImageWidth = 1000;
        core::TheMapSession().MapImageHeight = 800;
        core::TheMapSession().ZoomPercent = 100;
        data::ClearCalibrationPoints(data::MaxCalPoints);
        data::Calibration().MapDatumName = "WGS 84";
        data::Calibration().MapProjectionName = "Latitude/Longitude";
        SetPoint(1, 0, 0, "50", "10");
        SetPoint(2, 1000, 800, "49", "11");
        data::CalculateMapCalibration();
        ASSERT_EQ(data::Calibration().Fit.CalibrationFitType, '2');
        layer.SetViewport({100, 0, 0, 1000, 800});
        testsupport::JoinObjectsLayerWithoutMainWindow(layer);
    }
    void TearDown() override
    {
        testsupport::LeaveObjectsLayerWithoutMainWindow();
        data::ClearAllTracks(false);
        core::TheProgramFiles().ProgramFolder.clear();
    }
    static void SetPoint(int n, int x, int y, const char* latDeg, const char* lonDeg)
    {
        auto& p = data::Calibration().CalPoints[std::size_t(n)];
        p.x = std::to_string(x), p.y = std::to_string(y);
        p.latdeg = latDeg, p.latmin = "0", p.latns = "N";
        p.longdeg = lonDeg, p.longmin = "0", p.longew = "E";
    }
    // A page at 600 dpi whose image origin (0, 0) prints at (100, 100), 2 printer pixels per image pixel.
    static PagePlacement Page(double objectScale, bool colour)
    {
        return {QPoint(0, 0), QPoint(100, 100), 2.0, 600 * 0.0393700787, objectScale, colour, {}};
    }
    QImage Print(const PagePlacement& page)
    {
        QImage sheet(1200, 1000, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        sheet.setDotsPerMeterX(23622);
        sheet.setDotsPerMeterY(23622);
        QPainter painter(&sheet);
        PrintPointObjectsOnPage(painter, page);
        return sheet;
    }
    // The box of non-white pixels.
    static QRect Ink(const QImage& sheet)
    {
        QRect box;
        for (int y = 0; y < sheet.height(); ++y)
            for (int x = 0; x < sheet.width(); ++x)
                if (sheet.pixel(x, y) != qRgb(255, 255, 255)) box |= QRect(x, y, 1, 1);
        return box;
    }

    MapObjectsLayer layer;
    platform::ScriptedDialogs dialogs;
};

TEST_F(PrintObjectsTest, EventsAreSizedInMillimetresAtTheirPagePixel)
{
    data::TEventRec& ev = data::EventTable[1];
    ev.Lat = 49.75, ev.Lon = 10.2;  // image (200, 200): page pixel (500, 500)
    ev.Symbol = 3;
    layer.CreateEventControl(1);
    // 4.5 mm at 23.6 pixels per mm: 107 pixels; at object scale 0.3, 33.
    for (const auto& [scale, size] : {std::pair{1.0, 107}, {0.3, 33}}) {
        SCOPED_TRACE(scale);
        const QRect ink = Ink(Print(Page(scale, true)));
        ASSERT_FALSE(ink.isNull());
        EXPECT_LE(ink.width(), size);
        EXPECT_GE(ink.width(), size * 12 / 17);
        EXPECT_TRUE(QRect(500 - size / 2, 500 - size / 2, size, size).contains(ink)) << ink.x() << "," << ink.y();
    }
    // Hidden on the map: not printed.
    ev.Control->SetVisible(false);
    EXPECT_TRUE(Ink(Print(Page(1.0, true))).isNull());
}

TEST_F(PrintObjectsTest, WaypointLabelsFollowTheColourModeAndTheNoBoxColour)
{
    data::WayPoints& wp = data::WaypointTable[1];
    wp.Name = "Alpha";
    wp.Lat = 49.75, wp.Lon = 10.2;  // page pixel (500, 500)
    wp.DisplayFormat = 1;           // the name in a box centred on the point
    wp.ForeColor = 0x0000FF;        // red
    wp.BackColor = 0x00FFFF;        // yellow
    layer.CreateWaypointControl(1);
    struct Case {
        int back;
        bool colour;
        QRgb boxCorner;  // just inside the box's top-left corner
        bool redText;
    } cases[] = {
        {0x00FFFF, true, qRgb(255, 255, 0), true},
        {0x00FFFF, false, qRgb(255, 255, 255), false},
        {kNoLabelBox, true, qRgb(255, 255, 255), true},
        {kNoLabelBox, false, qRgb(255, 255, 255), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.back << (c.colour ? " colour" : " b/w"));
        wp.BackColor = c.back;
        const QImage sheet = Print(Page(1.0, c.colour));
        const QRect ink = Ink(sheet);
        ASSERT_FALSE(ink.isNull());
        EXPECT_NEAR(ink.center().x(), 500, 3);
        EXPECT_NEAR(ink.center().y(), 500, 12);
        const bool framed =
            qGray(sheet.pixel(ink.left(), ink.center().y())) < 64 && qGray(sheet.pixel(ink.left(), ink.top() + 3)) < 64;
        EXPECT_EQ(framed, c.back != kNoLabelBox);
        if (c.back != kNoLabelBox) {
            EXPECT_EQ(sheet.pixel(ink.left() + 6, ink.top() + 6), c.boxCorner);
        }
        bool red = false, black = false;
        for (int y = ink.top(); y <= ink.bottom(); ++y)
            for (int x = ink.left() + 8; x <= ink.right() - 8; ++x) {
                const QRgb p = sheet.pixel(x, y);
                red |= qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
                black |= qGray(p) < 40 && y > ink.top() + 8 && y < ink.bottom() - 8;
            }
        EXPECT_EQ(red, c.redText);
        EXPECT_EQ(black, !c.redText);
    }
}

// A waypoint label prints the engine's text as the user wrote it: its name, or its description.
TEST_F(PrintObjectsTest, WaypointLabelsPrintAccentedNamesAndDegreeSigns)
{
    data::WayPoints& wp = data::WaypointTable[1];
    wp.Name = "Z\xFCrich";
    wp.Description = "Peak at 47\xB0 22' N";
    wp.Lat = 49.75, wp.Lon = 10.2;
    layer.CreateWaypointControl(1);
    const struct {
        int format;
        QString label;
    } cases[] = {{1, QStringLiteral("Z\u00FCrich")},
                 {2, QStringLiteral("1  :  Z\u00FCrich")},
                 {6, QStringLiteral("Peak at 47\u00B0 22' N")}};
    for (const auto& c : cases) {
        wp.DisplayFormat = c.format;
        testsupport::TextRecordingDevice device;
        {
            QPainter painter(&device);
            PrintPointObjectsOnPage(painter, Page(1.0, true));
        }
        EXPECT_EQ(device.Texts(), QStringList{c.label}) << c.format;
    }
}

TEST_F(PrintObjectsTest, FeatureSymbolFilesPrintTheirPixelsScaledInMillimetres)
{
    // A blue symbol with a red top-left pixel; its pixel (17, 17) names white transparent.
    QTemporaryDir folder;
    core::TheProgramFiles().ProgramFolder = folder.path().toStdString();
    ASSERT_TRUE(QDir(folder.path()).mkdir("symbols"));
    QImage symbol(18, 18, QImage::Format_RGB32);
    symbol.fill(qRgb(0, 0, 255));
    symbol.setPixel(0, 0, qRgb(255, 0, 0));
    symbol.setPixel(17, 17, qRgb(255, 255, 255));
    ASSERT_TRUE(symbol.save(folder.filePath("symbols/flag.bmp")));
    data::MapFeatures& f = data::MapFeatureTable[1];
    f.Lat = 49.75, f.Lon = 10.2;  // page pixel (500, 500)
    f.SymbolFile = "flag.bmp";
    layer.CreateMapFeatureControl(1);
    // 3.6 mm at 23.6 pixels per mm: 85 pixels, each the nearest of the 17 symbol pixels.
    const QImage sheet = Print(Page(1.0, true));
    EXPECT_EQ(Ink(sheet), QRect(458, 458, 85, 85));
    EXPECT_EQ(sheet.pixel(458, 458), qRgb(255, 0, 0));
    EXPECT_EQ(sheet.pixel(460, 460), qRgb(255, 0, 0));
    EXPECT_EQ(sheet.pixel(462, 462), qRgb(0, 0, 255));
    EXPECT_EQ(sheet.pixel(500, 500), qRgb(0, 0, 255));
    EXPECT_EQ(sheet.pixel(542, 542), qRgb(255, 255, 255));  // the transparent pixel (17, 17)
    // Without its file the feature prints as a numbered disc.
    f.SymbolFile = "missing.bmp";
    EXPECT_NE(Print(Page(1.0, true)).pixel(458, 458), qRgb(255, 0, 0));
    // A symbol kept beside the map, not in the symbol folder, is found there.
    ASSERT_TRUE(QDir(folder.path()).mkdir("maps"));
    ASSERT_TRUE(symbol.save(folder.filePath("maps/beside.bmp")));
    core::TheMapSession().MapFileName = folder.filePath("maps/island.map").toStdString();
    f.SymbolFile = "beside.bmp";
    EXPECT_EQ(Print(Page(1.0, true)).pixel(458, 458), qRgb(255, 0, 0));
}

// Esc between the kinds of objects on the page: the events are out, the rest stays off.
TEST_F(PrintObjectsTest, EscBetweenTheKindsOfObjectsStopsThePagesObjects)
{
    data::TEventRec& ev = data::EventTable[1];
    ev.Lat = 49.75, ev.Lon = 10.2;  // page pixel (500, 500)
    ev.Symbol = 3;
    layer.CreateEventControl(1);
    data::WayPoints& wp = data::WaypointTable[1];
    wp.Name = "Alpha";
    wp.Lat = 49.5, wp.Lon = 10.4;  // page pixel (900, 900)
    wp.DisplayFormat = 1;
    layer.CreateWaypointControl(1);
    PagePlacement page = Page(1.0, true);
    ASSERT_TRUE(Ink(Print(page)).intersects(QRect(850, 850, 100, 100)));
    int asked = 0;
    page.aborted = [&asked] { return ++asked > 0; };
    const QRect ink = Ink(Print(page));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(ink.intersects(QRect(450, 450, 100, 100)));
    EXPECT_FALSE(ink.intersects(QRect(700, 700, 500, 300)));
}

// Esc while a strip is drawn: the strip goes out with the image but without the overlays
// still to come, nothing is drawn on the page after it, and the run ends.
TEST_F(PrintObjectsTest, EscWhileAStripIsDrawnSendsItWithoutTheRestOfItsOverlays)
{
    data::TTrackSlot& track = data::TrackTable[1];
    data::AddTrackPoint(1, 1, 0, 0, 10.1, 49.5);
    data::AddTrackPoint(1, 0, 0, 0, 10.9, 49.5);
    track.PointCount = 2;
    track.TrackShown = true;
    track.TrackColor = 0x0000FF;
    track.TrackWidth = 2;
    data::TEventRec& ev = data::EventTable[1];
    ev.Lat = 49.75, ev.Lon = 10.2;
    ev.Symbol = 3;
    layer.CreateEventControl(1);
    images::Bitmap map, band;
    ASSERT_TRUE(map.Create(1000, 800, 24));
    std::fill(map.pixels.begin(), map.pixels.end(), 200);  // light grey
    BandView bandView{band};
    MapRenderer renderer{bandView, layer};
    MapDisplayOptions& options = renderer.Options();
    options.ShowTracks = options.ShowRoutes = options.ShowProximityZones = [] { return true; };
    renderer.SetOverlay(
        OverlaySlot::UserTracks, [this](QPainter& p, const OverlayContext& c) { layer.PaintTracks(p, c); }, true);
    MapPrintScene scene;
    scene.imageFileName = "grey.png";
    scene.imageWidth = 1000, scene.imageHeight = 800;
    scene.metresPerPixel = 5;
    scene.mapBitmap = &map;
    MapPrintRequest request;
    request.mode = MapPrintMode::MapScale;
    request.scaleText = "50,000";
    for (const bool onPage : {true, false}) {
        SCOPED_TRACE(onPage ? "objects on the page" : "objects in the strip");
        MapPrintHost host;
        if (onPage) host.PointObjectsOnPage = PrintPointObjectsOnPage;
        int asked = 0;
        host.Aborted = [&asked] { return ++asked >= 2; };  // Esc once the strip is being drawn
        testsupport::FakePrintDevice device(127, QSize(1050, 1485), QRect(25, 25, 1000, 1435));
        EXPECT_EQ(PrintMapToScale(device, renderer, request, scene, host), 1);
        ASSERT_EQ(device.Pages().size(), 1u);
        const QImage& sheet = device.Pages().front();
        // The image, half a printer pixel per image pixel from (50, 50), and nothing but
        // its grey or the paper's white: neither the red track nor the event.
        EXPECT_EQ(sheet.pixel(300, 250), qRgb(200, 200, 200));
        int other = 0;
        for (int y = 0; y < sheet.height(); ++y)
            for (int x = 0; x < sheet.width(); ++x) {
                const QRgb p = sheet.pixel(x, y);
                if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p) || qRed(p) < 200) ++other;
            }
        EXPECT_EQ(other, 0);
    }
}

TEST_F(PrintObjectsTest, PrintedTrackLinesAreTheirWidthInMillimetresAtAnyResolution)
{
    // A red track of width 2 along image row 400, printed at 1:50,000 from 5 m per pixel
    // (10 image pixels per mm) with a track line width of 0.4 mm: 2 x 0.4 = 0.8 mm on paper.
    data::TTrackSlot& track = data::TrackTable[1];
    data::AddTrackPoint(1, 1, 0, 0, 10.1, 49.5);
    data::AddTrackPoint(1, 0, 0, 0, 10.9, 49.5);
    track.PointCount = 2;
    track.TrackShown = true;
    track.TrackColor = 0x0000FF;
    track.TrackWidth = 2;
    images::Bitmap map, band;
    ASSERT_TRUE(map.Create(1000, 800, 24));
    std::fill(map.pixels.begin(), map.pixels.end(), 255);
    BandView bandView{band};
    MapRenderer renderer{bandView, layer};
    // The main window's menu shows every kind of object.
    MapDisplayOptions& options = renderer.Options();
    options.ShowTracks = options.ShowRoutes = options.ShowProximityZones = [] { return true; };
    renderer.SetOverlay(
        OverlaySlot::UserTracks, [this](QPainter& p, const OverlayContext& c) { layer.PaintTracks(p, c); }, true);
    MapPrintScene scene;
    scene.imageFileName = "white.png";
    scene.imageWidth = 1000, scene.imageHeight = 800;
    scene.metresPerPixel = 5;
    scene.mapBitmap = &map;
    MapPrintRequest request;
    request.mode = MapPrintMode::MapScale;
    request.scaleText = "50,000";
    request.trackLineWidth = 0.4;
    for (const int dpi : {127, 254}) {
        SCOPED_TRACE(dpi);
        const double pixelsPerMm = dpi / 25.4;
        testsupport::FakePrintDevice device(dpi, QSize(qRound(210 * pixelsPerMm), qRound(297 * pixelsPerMm)),
                                            QRect(qRound(5 * pixelsPerMm), qRound(5 * pixelsPerMm),
                                                  qRound(200 * pixelsPerMm), qRound(287 * pixelsPerMm)));
        ASSERT_EQ(PrintMapToScale(device, renderer, request, scene, {}), 1);
        const QImage& page = device.Pages().front();
        // The red rows of the column under the track's middle.
        QRect red;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (page.pixel(x, y) == qRgb(255, 0, 0)) red |= QRect(x, y, 1, 1);
        ASSERT_FALSE(red.isNull());
        EXPECT_NEAR(red.height(), 0.8 * pixelsPerMm, 1.0);
        EXPECT_NEAR(red.width(), 80 * pixelsPerMm, 0.8 * pixelsPerMm + 2);
    }
}

TEST_F(PrintObjectsTest, ObjectsPrintedToScaleLieTheirGroundDistanceApartOnPaper)
{
    if (!testsupport::HaveTool("pdftoppm")) GTEST_SKIP() << "no poppler-utils";
    // Two events 800 image pixels apart on a white map of 5 m per pixel: 4000 m, which is
    // 80 mm at 1:50,000.
    for (const auto& [slot, lon] : {std::pair{1, 10.1}, {2, 10.9}}) {
        data::TEventRec& ev = data::EventTable[slot];
        ev.Lat = 49.5, ev.Lon = lon;
        ev.Symbol = 3;
        ev.ForeColor = 0;
        layer.CreateEventControl(slot);
    }
    images::Bitmap map, band;
    ASSERT_TRUE(map.Create(1000, 800, 24));
    std::fill(map.pixels.begin(), map.pixels.end(), 255);
    BandView bandView{band};
    MapRenderer renderer{bandView, layer};
    // The main window's menu shows every kind of object.
    MapDisplayOptions& options = renderer.Options();
    options.ShowTracks = options.ShowRoutes = options.ShowProximityZones = [] { return true; };
    MapPrintScene scene;
    scene.imageFileName = "scale.png";
    scene.imageWidth = 1000, scene.imageHeight = 800;
    scene.metresPerPixel = 5;
    scene.mapBitmap = &map;
    MapPrintHost host;
    host.PointObjectsOnPage = PrintPointObjectsOnPage;
    MapPrintRequest request;
    request.mode = MapPrintMode::MapScale;
    request.scaleText = "50,000";

    QTemporaryDir dir;
    const QString file = dir.filePath("scale.pdf");
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setResolution(600);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Landscape);
        auto device = platform::CreatePrinterDevice(printer);
        ASSERT_EQ(PrintMapToScale(*device, renderer, request, scene, host), 1);
    }
    testsupport::ToolOutput("pdftoppm -r 300 '" + file.toStdString() + "' '" + dir.filePath("s").toStdString() +
                            "'");
    QImage page(dir.filePath("s-1.ppm"));
    ASSERT_FALSE(page.isNull());
    // The centre of the ink on each side of the map's middle (10 mm from the paper edge,
    // then 50 mm).
    auto centre = [&page](int x0, int x1) {
        double sum = 0, n = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = x0; x < x1; ++x)
                if (qGray(page.pixel(x, y)) < 128) sum += x, ++n;
        return n > 0 ? sum / n : -1.0;
    };
    const int middle = int(60 / 25.4 * 300);
    const double left = centre(0, middle), right = centre(middle, page.width());
    ASSERT_GT(left, 0);
    ASSERT_GT(right, 0);
    EXPECT_NEAR((right - left) / 300 * 25.4, 80.0, 0.5);
}

}  // namespace
}  // namespace mapview
