// New Zealand tile sheets and RIK maps in the map window: a sheet made of ImageMagick
// JPEG tiles opens, its view is drawn from the tiles as it scrolls, and its overview image
// is offered; a RIK map without the RIK map engine says so and is not opened.
#include "data/map_calibration.h"
#include "data/map_file.h"
#include "geodesy/datums.h"
#include "images/map_image_loader.h"
#include "images/nz_topo_map.h"
#include "mapmaking/import_support.h"
#include "mapmaking/map_set_import.h"
#include "mapmaking/rik_import.h"
#include "mapview/map_view_image.h"
#include "mapview/ui/create_map_view_window.h"
#include "core/ui/form_registry.h"
#include "platform/rik_engine.h"
#include "data/map_opening.h"
#include "tests/support/program_fixture.h"
#include "tests/support/fake_rik_engine.h"
#include "tests/support/tool_output.h"

#include <QImage>
#include <QPainter>

#include <filesystem>
#include <fstream>

namespace mapview {
namespace {

class TileMapsPane : public testsupport::DemoMapTest {
protected:
    // A map file for the image with two grid corners 1 m a pixel apart.
    std::string WriteSheetMap(const std::string& image, const std::string& code, int width, int height)
    {
        data::ClearCalibrationPoints(data::MaxCalPoints);
        data::Calibration().MapDatumName = "Geodetic Datum 1949";
        data::Calibration().MapProjectionName = "(NZG) New Zealand Grid";
        auto set = [](int n, int x, int y, int e, int north) {
            auto& p = data::Calibration().CalPoints[std::size_t(n)];
            p.x = std::to_string(x), p.y = std::to_string(y);
            p.easting = std::to_string(e), p.northing = std::to_string(north);
        };
        set(1, 0, 0, 2400000, 5600000);
        set(2, width, height, 2400000 + width, 5600000 - height);
        core::TheMapSession().MapImageFileName = image;
        core::TheMapSession().MapName = "sheet";
        core::TheMapSession().MapImageWidth = width, core::TheMapSession().MapImageHeight = height;
        data::MapFile().MapCode = code;
        data::MapFile().AttachedFileList.clear();
        const std::string map = Path("sheet.map");
        data::WriteMapFile(map);
        return map;
    }
    QImage Painted()
    {
        QImage image(form->map1->size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        pane->Renderer().Paint(painter, pane->ViewState());
        return image;
    }
};

TEST_F(TileMapsPane, ASheetOpensScrollsAndOffersItsOverview)
{
    if (!testsupport::HaveTool("convert")) GTEST_SKIP() << "ImageMagick's convert is not installed";
    images::NzSeries series;
    ASSERT_TRUE(images::ParseNzSeries("NZ260-S,1800000,2000,7000000,1000", series));
    const std::string folder = Path("NZ260");
    const char* colours[] = {"#dc1e1e", "#1ec81e", "#1e1edc", "#e6e628"};
    for (int c = 0; c < 4; ++c) {
        const std::string tile = images::NzTileFileName(folder, series, c, 0);
        std::filesystem::create_directories(std::filesystem::path(tile).parent_path());
        ASSERT_TRUE(testsupport::Shell("convert -size 500x500 xc:'" + std::string(colours[c]) + "' " +
                                       testsupport::ShellWord(tile)));
    }
    const std::string map = WriteSheetMap(folder + ".NZT", "NZ260-S,1800000,2000,7000000,1000", 2000, 1000);
    core::RegisterFormClass<TfmCrMapView>("fmCrMapView");
    mapmaking::ClearObjectsForImportedMap();  // the demo map's objects lie elsewhere
    dialogs.asked.clear();
    dialogs.messageAnswers = {platform::ModalResult::No};  // not now
    ASSERT_EQ(data::OpenMap(map), data::MapOpened);
    ASSERT_TRUE(images::LoadedImageState().reader);
    EXPECT_EQ(images::LoadedImageState().reader->Kind(), images::ImageKind::NzTopo);
    ASSERT_EQ(dialogs.Texts(), std::vector<std::string>{CreateMapViewQuestion()}) << core::TheMapSession().MapFileName;
    EXPECT_TRUE(std::filesystem::exists(Path("sheet.mvt")));
    EXPECT_FALSE(std::filesystem::exists(Path("sheet.mvh")));

    ASSERT_TRUE(pane->SelectZoomText("100"));
    pane->ZoomComboChange();
    // Each screen pixel x shows image pixel (h + x) x the zoom's scale, so tile column that
    // div 500; screen row 10 stays on the first row of tiles.
    auto expectTiles = [&](const char* when) {
        const QImage painted = Painted();
        const int h = pane->ViewState().view.h;
        const double scale = pane->ViewState().zoomScale;
        for (int x : {3, 250, 497, 640}) {
            const QColor want(colours[int((h + x) * scale) / 500]), seen = painted.pixelColor(x, 10);
            EXPECT_NEAR(seen.red(), want.red(), 12) << when << " x " << x;
            EXPECT_NEAR(seen.green(), want.green(), 12) << when << " x " << x;
            EXPECT_NEAR(seen.blue(), want.blue(), 12) << when << " x " << x;
        }
    };
    pane->ScrollMapTo(0, 0);
    expectTiles("at the start");
    pane->ScrollMapTo(777, 0);
    ASSERT_GT(pane->ViewState().view.h, 0);
    expectTiles("scrolled");
    ASSERT_TRUE(pane->SelectZoomText("200"));
    pane->ZoomComboChange();
    pane->ScrollMapTo(900, 400);
    ASSERT_EQ(pane->ViewState().view.h, 900);
    ASSERT_EQ(pane->ViewState().view.v, 400);
    expectTiles("at 200 %, scrolled");
}

// A RIK map of 2.5 m pixels, (0, 0) at its north-west corner: at 200 % the view scrolled to
// (h, v) begins at image pixel (h / 2, v / 2), and its first tile is asked for there.
TEST_F(TileMapsPane, ARikMapAt200PercentAsksTheEngineForTheScrolledArea)
{
    testsupport::FakeRikEngine engine;
    constexpr double north = 6105000, west = 1300000, pixel = 2.5;
    testsupport::WriteFakeRikFile(Path("area.rik"), pixel, 50000, 6100000, west, north, 1305000);
    ASSERT_EQ(mapmaking::ImportRikFile(Path("area.rik"), dir.path().toStdString()), mapmaking::MapSetFileImported);
    mapmaking::ClearObjectsForImportedMap();
    dialogs.messageAnswers = {platform::ModalResult::No};  // no overview image now
    ASSERT_EQ(data::OpenMap(Path("area (50000).map")), data::MapOpened);
    ASSERT_EQ(images::LoadedImageState().reader->Kind(), images::ImageKind::Rik);
    ASSERT_TRUE(pane->SelectZoomText("200"));
    pane->ZoomComboChange();
    for (const auto& [h, v] : {std::pair{1200, 800}, std::pair{2400, 1600}}) {
        engine.areas.clear();
        pane->ScrollMapTo(h, v);
        ASSERT_EQ(pane->ViewState().view.h, h);
        ASSERT_EQ(pane->ViewState().view.v, v);
        Painted();
        ASSERT_FALSE(engine.areas.empty()) << h;
        EXPECT_NEAR(engine.areas.front().x1, north - v / 2 * pixel, pixel) << h;
        EXPECT_NEAR(engine.areas.front().y1, west + h / 2 * pixel, pixel) << h;
    }
}

TEST_F(TileMapsPane, ARikMapWithoutTheEngineIsNotOpened)
{
    testsupport::NoRikEngine none;
    std::ofstream(Path("area.rik")) << "[RIK]\n";
    const std::string map = WriteSheetMap(Path("area.rik"), "", 1000, 1000);
    data::OpenMap(map);
    const std::vector<std::string> texts = dialogs.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), platform::kRikEngineMissingText), texts.end());
    EXPECT_FALSE(images::LoadedImageState().reader &&
                 images::LoadedImageState().reader->Kind() == images::ImageKind::Rik);
}

}  // namespace
}  // namespace mapview
