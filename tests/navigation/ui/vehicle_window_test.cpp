// The vehicle window and the symbols on the map: placed symbols drawn as discs and
// bitmaps (cached until the file changes, refused outside their folder), and a vehicle
// report that lists the vehicle, makes it active and puts its symbol on the map.
#include "navigation/ui/vehicle_window.h"

#include "core/globals.h"
#include "data/track_store.h"
#include "geodesy/datums.h"
#include "mapview/ui/map_objects_layer.h"
#include "navigation/placed_symbols.h"
#include "navigation/ui/placed_symbols_painter.h"
#include "navigation/ui/symbol_bitmaps.h"
#include "navigation/vehicle_tracking.h"
#include "tests/support/lat_lon_map.h"
#include "tests/support/object_store_fixture.h"

#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <map>

#include <chrono>
#include <filesystem>
#include <memory>

namespace {

class VehicleWindowTest : public testsupport::ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        navigation::ForgetSymbolBitmaps();
        ASSERT_TRUE(testsupport::CalibrateLatLonMap());
        core::TheMapSession().ZoomPercent = 100;
        core::TheProgramFiles().ProgramFolder = folder.string();
        std::filesystem::create_directories(folder / "symbols");
        std::filesystem::create_directories(folder / "multitrack");
    }
    void TearDown() override
    {
        navigation::UninstallVehicleWindow();
        window.reset();
        for (int t = 1; t <= data::TrackCount; ++t) data::ClearTrack(t, false);
        ObjectStoreTest::TearDown();
    }
    // A square bitmap of `side` pixels: `outer` with a 3 x 3 `inner` centre.
    void WriteSymbol(const std::string& path, int side, QRgb outer, QRgb inner)
    {
        QImage image(side, side, QImage::Format_RGB32);
        image.fill(outer);
        for (int y = side / 2 - 1; y <= side / 2 + 1; ++y)
            for (int x = side / 2 - 1; x <= side / 2 + 1; ++x) image.setPixel(x, y, inner);
        ASSERT_TRUE(image.save(QString::fromStdString(path), "BMP"));
    }
    QImage Draw()
    {
        QImage canvas(100, 100, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QPainter p(&canvas);
        navigation::DrawAvlObjects(p, 0, 0, 100);
        return canvas;
    }
    std::unique_ptr<navigation::TfmMultiTrack> window;
    std::map<int, int> statusPanelWidths;
};

TEST_F(VehicleWindowTest, PlacedSymbolsAreDiscsOrBitmaps)
{
    navigation::TAvlState& avl = navigation::AvlStateOf();
    avl.AvlActive = avl.AvlShow = true;
    avl.AvlLabels = false;
    navigation::AddAvlObject("Car", "");
    navigation::AddAvlObject("Never moved", "");
    navigation::MoveAvlObject("CAR", testsupport::LatOfImageY(50), testsupport::LonOfImageX(40));
    QImage canvas = Draw();
    EXPECT_EQ(canvas.pixel(33, 50), qRgb(0, 128, 0));  // inside the disc, left of the number
    EXPECT_EQ(canvas.pixel(20, 50), qRgb(255, 255, 255));
    avl.AvlShow = false;
    EXPECT_EQ(Draw().pixel(33, 50), qRgb(255, 255, 255));
    avl.AvlShow = true;

    // A bitmap: its bottom-right colour is transparent.
    const std::string path = TempPath("symbols/car.bmp");
    WriteSymbol(path, 9, qRgb(0, 0, 255), qRgb(255, 0, 0));
    navigation::SetAvlObjectSymbol("car", "car.bmp");
    canvas = Draw();
    EXPECT_EQ(canvas.pixel(40, 50), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(37, 47), qRgb(255, 255, 255));

    // Cached until the file changes.
    WriteSymbol(path, 9, qRgb(0, 0, 255), qRgb(0, 255, 0));
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(5));
    EXPECT_EQ(Draw().pixel(40, 50), qRgb(0, 255, 0));

    // A name with a folder part is a missing bitmap: nothing is drawn.
    std::filesystem::copy_file(path, TempPath("outside.bmp"));
    navigation::SetAvlObjectSymbol("car", "../outside.bmp");
    EXPECT_EQ(Draw().pixel(40, 50), qRgb(255, 255, 255));
}

// A symbol name comes in the program's text (from a client): it names the file in the letters
// it shows, UTF-8 on the disk; one kept in UTF-8 (no code-page form) names its own file.
TEST_F(VehicleWindowTest, PlacedSymbolNamesFindTheFileOfTheirLetters)
{
    navigation::TAvlState& avl = navigation::AvlStateOf();
    avl.AvlActive = avl.AvlShow = true;
    avl.AvlLabels = false;
    navigation::AddAvlObject("Car", "");
    navigation::MoveAvlObject("Car", testsupport::LatOfImageY(50), testsupport::LonOfImageX(40));
    const std::pair<const char*, const char*> names[] = {
        {"Caf\xE9 \x80.bmp", "Caf\xC3\xA9 \xE2\x82\xAC.bmp"},
        {"\xD0\x81\xD0\xB6.bmp", "\xD0\x81\xD0\xB6.bmp"},
    };
    for (const auto& [stored, file] : names) {
        SCOPED_TRACE(stored);
        WriteSymbol(TempPath(std::string("symbols/") + file), 9, qRgb(0, 0, 255), qRgb(255, 0, 0));
        navigation::SetAvlObjectSymbol("Car", stored);
        EXPECT_EQ(Draw().pixel(40, 50), qRgb(255, 0, 0));
    }
}

TEST_F(VehicleWindowTest, ReportListsTheVehicleAndPlacesItsSymbol)
{
    mapview::MapObjectsLayer layer;
    layer.Hooks().RepaintMap = [] {};  // no map window here to paint
    mapview::MapViewport viewport;
    viewport.Width = viewport.Height = 1000;
    layer.SetViewport(viewport);
    WriteSymbol(TempPath("multitrack/van.bmp"), 11, qRgb(0, 0, 255), qRgb(255, 0, 0));
    navigation::VehicleWindowLinks links;
    links.Window = [this](bool create) -> QWidget* {
        if (!window && create) window = std::make_unique<navigation::TfmMultiTrack>();
        return window.get();
    };
    links.Objects = [&layer] { return &layer; };
    // No main window: the window floats, and the status bar's panels are these widths.
    links.DockPanel = []() -> QWidget* { return nullptr; };
    links.PanelWidth = [this](int panel) { return statusPanelWidths[panel]; };
    links.SetPanelWidth = [this](int panel, int width) { statusPanelWidths[panel] = width; };
    navigation::InstallVehicleWindow(std::move(links));
    navigation::MultiTrackStateOf().LogVehiclesToFile = false;
    navigation::StartMultiTrack();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->ActiveVehicleId->currentText(), " -None-");

    navigation::UpdateVehicle("Van\tDelivery\tvan.bmp\t" + std::to_string(testsupport::LatOfImageY(200)) + "\t" +
                              std::to_string(testsupport::LonOfImageX(300)) + "\t20\t-777");
    EXPECT_EQ(window->ActiveVehicleId->currentText(), "Van");
    ASSERT_EQ(window->VehicleList->topLevelItemCount(), 1);
    EXPECT_EQ(window->VehicleList->topLevelItem(0)->text(1), "Yes");
    EXPECT_EQ(navigation::MultiTrackStateOf().ActiveVehicle, 1);

    // The symbol is one pixel smaller than its bitmap, centred on the vehicle's pixel.
    const mapview::HitResult hit = layer.HitTest(QPoint(300, 200));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.Bounds, QRect(295, 195, 10, 10));
    const std::string hint = layer.HintAt(QPoint(300, 200));
    EXPECT_NE(hint.find("Van - Delivery"), std::string::npos);
    EXPECT_NE(hint.find("Heading :     \r\n"), std::string::npos);  // -777: four blanks
    QImage canvas(1000, 1000, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter p(&canvas);
        layer.PaintControls(p);
    }
    EXPECT_EQ(canvas.pixel(300, 200), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(296, 196), qRgb(255, 255, 255));

    // On the overview, a dot at the image pixel divided by the overview's scale.
    QImage overview(100, 100, QImage::Format_RGB32);
    overview.fill(Qt::white);
    {
        QPainter p(&overview);
        navigation::DrawMultiTrackOnMapView(p, 10, 10);
    }
    EXPECT_EQ(overview.pixel(30, 20), qRgb(255, 255, 0));
    EXPECT_EQ(overview.pixel(30, 18), qRgb(255, 0, 0));

    navigation::StopMultiTrack();
    EXPECT_FALSE(layer.HitTest(QPoint(300, 200)));
    EXPECT_EQ(window->VehicleList->topLevelItemCount(), 0);
}

}  // namespace
