// The map saved as an image: the PNG and BMP files equal the renderer's 100 % paint pixel for
// pixel (ImageMagick's compare), strips, padding and the hourglass of a narrow tall image, and the
// two-colour output 1 bit deep (ImageMagick's identify).
#include "mapview/ui/map_image_save.h"

#include "core/command_registry.h"
#include "core/globals.h"
#include "data/object_tables.h"
#include "data/track_store.h"
#include "images/map_image_loader.h"
#include "images/rml.h"
#include "tests/support/map_data_text.h"
#include "mapview/ui/map_frame.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/map_renderer.h"
#include "data/map_opening.h"
#include "data/object_stores.h"
#include "data/point_sets.h"
#include "tests/support/program_fixture.h"
#include "tests/support/tool_output.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace mapview {
namespace {

class MapImageSave : public testsupport::DemoMapTest {
protected:
    void SetUp() override
    {
        DemoMapTest::SetUp();
        core::TLatLonGridSettings& g = core::TheMapSession().LatLonGridSettings;
        g.GridOn = true;
        g.LineInterval = 0.1;
        g.LabelInterval = 0.2;
    }
};

TEST_F(MapImageSave, FilesEqualTheRenderersFullSizePaint)
{
    core::TheMapSession().ZoomPercent = 25;  // the file is written at 100 % whatever the zoom
    const int W = core::TheMapSession().MapImageWidth, H = core::TheMapSession().MapImageHeight;
    QImage reference(W, H, QImage::Format_RGB32);
    reference.fill(Qt::white);
    {
        QPainter painter(&reference);
        ASSERT_TRUE(pane->Renderer().PaintImageArea(painter, 0, 0, W, H));
    }
    ASSERT_TRUE(reference.save(QString::fromStdString(Path("reference.png"))));
    for (const char* name : {"map.png", "map.bmp"}) {
        EXPECT_EQ(WriteMapImageFile(pane->Renderer(), Path(name), 250, 0, 0, 0, 0), (H + 249) / 250);
        const std::string ae = testsupport::ToolOutput("compare -metric AE '" + Path(name) + "' '" +
                                                       Path("reference.png") + "' null: 2>&1");
        EXPECT_EQ(ae.substr(0, 1), "0") << name << ": " << ae;
    }
    EXPECT_TRUE(dialogs.Texts().empty());
}

// The demo map's calibration: image x = (lon + 30) x 1200, y = (45.6 - lat) / 0.6 x 900.
double LonOfImageX(double x) { return x / 1200.0 - 30.0; }
double LatOfImageY(double y) { return 45.6 - y / 900.0 * 0.6; }

TEST_F(MapImageSave, TracksAndObjectsLieAtTheirImagePixelsWhateverTheZoom)
{
    ASSERT_TRUE(pane->SelectZoomText("50"));
    pane->ZoomComboChange();
    form->Item("MenuShowTrack")->setChecked(true);
    // A magenta track three pixels wide along image row 500, where two strips of 250 rows meet.
    data::TTrackSlot& track = data::TrackTable[2];
    data::AddTrackPoint(2, 1, 0, 0, LonOfImageX(100), LatOfImageY(500));
    data::AddTrackPoint(2, 0, 0, 0, LonOfImageX(1100), LatOfImageY(500));
    track.PointCount = 2;
    track.TrackShown = true;
    track.TrackColor = 0xFF00FF;
    track.TrackWidth = 3;
    // A waypoint drawn as its symbol only: symbol 0's centre cell takes the back colour.
    core::TheSettings().SymbolSetName = "";
    data::WayPoints& wp = data::WaypointTable[900];
    wp.Name = "Saved";
    wp.Lat = LatOfImageY(700), wp.Lon = LonOfImageX(300);
    wp.DisplayFormat = 5;
    wp.SymbolSize = 17;
    wp.Symbol = 0;
    wp.ForeColor = 0x0000FF;
    wp.BackColor = 0xFFFF00;  // aqua
    pane->Objects().CreateWaypointControl(900);

    ASSERT_EQ(WriteMapImageFile(pane->Renderer(), Path("objects.png"), 250, 0, 0, 0, 0), 4);
    QImage saved(QString::fromStdString(Path("objects.png")));
    ASSERT_EQ(saved.size(), QSize(1200, 900));
    const QRgb magenta = qRgb(255, 0, 255);
    for (int x : {150, 600, 1050}) {
        EXPECT_EQ(saved.pixel(x, 499), magenta) << x;
        EXPECT_EQ(saved.pixel(x, 500), magenta) << x;
        EXPECT_NE(saved.pixel(x, 496), magenta) << x;
        EXPECT_NE(saved.pixel(x, 504), magenta) << x;
    }
    EXPECT_NE(saved.pixel(50, 500), magenta);  // before the track's first point
    EXPECT_EQ(saved.pixel(300, 700), qRgb(0, 255, 255));
    EXPECT_TRUE(dialogs.Texts().empty());
}

// A map without an image is saved as its blank page: white inside the frame whose right
// and bottom edges are column 2499 and row 1394, drawn before the overlays.
TEST_F(MapImageSave, BlankMapIsSavedInsideItsFrame)
{
    for (const char* command : {"ClearMap1Click", "NewBlankMap1Click"}) {
        SCOPED_TRACE(command);
        ASSERT_TRUE(core::RunCommand(command));
        ASSERT_TRUE(core::TheMapSession().MapImageFileName.empty());
        core::TheMapSession().LatLonGridSettings.GridOn = false;
        core::TheMapSession().OtherGridSettings.GridOn = false;
        const std::string name = Path(std::string(command) + ".png");
        ASSERT_GT(WriteMapImageFile(pane->Renderer(), name, 250, 0, 0, 0, 0), 0);
        QImage saved(QString::fromStdString(name));
        ASSERT_EQ(saved.size(), QSize(2500, 1395));
        const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
        for (int y : {0, 700, 1393}) {
            EXPECT_EQ(saved.pixel(2499, y), black) << y;
            EXPECT_EQ(saved.pixel(0, y), white) << y;
            EXPECT_EQ(saved.pixel(2498, y), white) << y;
        }
        for (int x : {0, 1000, 2499}) {
            EXPECT_EQ(saved.pixel(x, 1394), black) << x;
            if (x < 2499) {
                EXPECT_EQ(saved.pixel(x, 0), white) << x;
            }
        }
    }
}

TEST_F(MapImageSave, NarrowTallImageInFiveStripsWithPaddedRows)
{
    images::LoadedImageState().reader.reset();
    images::LoadedImageState().bitmap = images::CreateGreyDib(3, 1001);
    // The hourglass shows while the strips are written and goes when the save ends; the
    // strips are counted in the status bar, a bitmap file's from its second strip on.
    std::vector<bool> hourglass;
    std::vector<std::string> status;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        hourglass.push_back(cursor && cursor->shape() == Qt::WaitCursor);
        const std::string text = CurrentMapFrame()->StatusText(0);
        if (status.empty() || status.back() != text) status.push_back(text);
    });
    watch.start(0);
    EXPECT_EQ(WriteMapImageFile(pane->Renderer(), Path("narrow.bmp"), 250, 0, 0, 0, 0), 5);
    EXPECT_EQ(status, (std::vector<std::string>{"Creating Image File", "Saving Strip - 2 of 5", "Saving Strip - 3 of 5",
                                                "Saving Strip - 4 of 5", "Saving Strip - 5 of 5",
                                                "Saving Finished - 5 Strips"}));
    watch.stop();
    EXPECT_NE(std::count(hourglass.begin(), hourglass.end(), true), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(CurrentMapFrame()->StatusText(0), "Saving Finished - 5 Strips");
    EXPECT_EQ(std::filesystem::file_size(Path("narrow.bmp")), 54u + 12u * 1001u);
    EXPECT_EQ(testsupport::ToolOutput("identify -format '%w %h' '" + Path("narrow.bmp") + "'"), "3 1001");

    status.clear();
    watch.start(0);
    EXPECT_EQ(WriteMapImageFile(pane->Renderer(), Path("narrow.png"), 500, 0, 0, 0, 0), 3);
    watch.stop();
    EXPECT_EQ(status, (std::vector<std::string>{"Creating Image File", "Saving Strip - 1 of 3", "Saving Strip - 2 of 3",
                                                "Saving Strip - 3 of 3", "Saving Finished - 3 Strips"}));
}

TEST_F(MapImageSave, TwoColourFilesAreOneBitDeep)
{
    // From the menu: a PNG by its name, a BMP under any other name.
    const std::pair<const char*, const char*> saves[] = {{"mono.png", "PNG"}, {"mono.bmp", "BMP3"}, {"mono.jpg", "BMP3"}};
    for (const auto& [name, format] : saves) {
        dialogs.AcceptFile(Path(name));
        ASSERT_TRUE(core::RunCommand("BlackWhiteImage1Click"));
        EXPECT_EQ(testsupport::ToolOutput("identify -format '%m %[bit-depth] %w %h' '" + Path(name) + "'"),
                  std::string(format) + " 1 " + std::to_string(core::TheMapSession().MapImageWidth) + " " +
                      std::to_string(core::TheMapSession().MapImageHeight))
            << name;
    }
}

// A Maptech mosaic saves with its tiles drawn, also those no view has reached yet.
TEST_F(MapImageSave, AMosaicIsSavedWithEveryTile)
{
    struct FakeRml : images::RmlBackend {
        int GetXtiles(const std::string&) override { return 3; }
        int GetYtiles(const std::string&) override { return 3; }
        int GetPCXXtiles(const std::string&) override { return 0; }
        int GetPCXYtiles(const std::string&) override { return 0; }
        bool GetRMLpalette(const std::string&, images::Palette& p) override { return p[1] = {0, 0, 255}, true; }
        images::Bitmap GetRMLdib(const std::string&, int, int) override
        {
            images::Bitmap b = images::CreateGreyDib(640, 480);
            std::fill(b.pixels.begin(), b.pixels.end(), std::uint8_t(1));
            return b;
        }
    } rml;
    images::InstallRmlBackend(&rml);
    std::ofstream(Path("chart.rml")) << "mosaic";
    std::ofstream(Path("chart.mvh")) << "overview";
    using testsupport::LatLonPointLine;
    std::ofstream(Path("chart.map"), std::ios::binary) << testsupport::MapDataText(
        "chart.rml", "WGS 84", "Latitude/Longitude",
        {LatLonPointLine(1, 0, 0, 50, 10), LatLonPointLine(2, 1919, 1439, 49, 11), testsupport::kEndOfCalibration});
    ASSERT_EQ(data::OpenMap(Path("chart.map")), data::MapOpened);
    ASSERT_EQ(images::LoadedImageState().bitmap.Row(1400)[1900], 0);  // no view has reached it
    ASSERT_GT(WriteMapImageFile(pane->Renderer(), Path("mosaic.png"), 250, 0, 0, 0, 0), 0);
    const QImage saved(QString::fromStdString(Path("mosaic.png")));
    ASSERT_EQ(saved.size(), QSize(1920, 1440));
    EXPECT_EQ(saved.pixel(1900, 1400), qRgb(0, 0, 255));
    EXPECT_EQ(saved.pixel(10, 10), qRgb(0, 0, 255));
    images::InstallRmlBackend(nullptr);
}

TEST_F(MapImageSave, UnknownKindIsRefusedBeforeRendering)
{
    EXPECT_EQ(WriteMapImageFile(pane->Renderer(), Path("map.jpg"), 250, 0, 0, 0, 0), 0);
    EXPECT_EQ(dialogs.Texts().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(Path("map.jpg")));
    EXPECT_NE(CurrentMapFrame()->StatusText(0).rfind("Saving Finished", 0), 0u);
}

}  // namespace
}  // namespace mapview

namespace mapview {
namespace {

// With nothing loaded New Blank Map leaves the start-up world map (2500 x 1250), not the
// fitted page: saved at its own size, the frame's right edge on its last column and the
// frame's bottom edge below the image.
class BlankWorldMapSave : public testsupport::ProgramTest {};

TEST_F(BlankWorldMapSave, SavedAtTheWorldMapsSizeInsideTheFrame)
{
    data::ClearWaypoints(true);
    data::ClearEvents();
    data::ClearAllTracks(false);
    data::ClearAllPointSets(false);
    ASSERT_TRUE(core::RunCommand("NewBlankMap1Click"));
    ASSERT_TRUE(core::TheMapSession().BlankMapShown);
    ASSERT_EQ(core::TheMapSession().MapImageWidth, 2500);
    ASSERT_EQ(core::TheMapSession().MapImageHeight, 1250);
    core::TheMapSession().LatLonGridSettings.GridOn = false;
    core::TheMapSession().OtherGridSettings.GridOn = false;
    ASSERT_EQ(WriteMapImageFile(pane->Renderer(), Path("world.png"), 250, 0, 0, 0, 0), 5);
    QImage saved(QString::fromStdString(Path("world.png")));
    ASSERT_EQ(saved.size(), QSize(2500, 1250));
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    for (int y : {0, 600, 1249}) {
        EXPECT_EQ(saved.pixel(2499, y), black) << y;
        EXPECT_EQ(saved.pixel(0, y), white) << y;
    }
    for (int x : {0, 1250, 2498}) EXPECT_EQ(saved.pixel(x, 1249), white) << x;
    EXPECT_TRUE(dialogs.Texts().empty());
}

}  // namespace
}  // namespace mapview
