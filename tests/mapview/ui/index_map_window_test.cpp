// The index map window in the program: a lat/lon index map of 400 x 400 pixels from
// 50 N 40 W to 40 N 20 W (20 pixels a degree of longitude, 40 of latitude) over a folder
// of generated map files beside a copy of the demo map, which the main window has open.
// Outlines come from the map search index; positions and pixels are worked out from the
// index map's corners.
#include "mapview/ui/index_map_window.h"

#include "app/ui/form_catalogue.h"
#include "app/ui/find_map_window.h"
#include "core/command_registry.h"
#include "core/settings_store.h"
#include "core/startup_state.h"
#include "core/string_helpers.h"
#include "core/ui/box_label.h"
#include "core/ui/labelled_controls.h"
#include "data/place_names.h"
#include "mapview/map_index.h"
#include "mapview/ui/map_scroll_box.h"
#include "data/map_opening.h"
#include "tests/support/program_fixture.h"
#include "tests/support/map_data_text.h"
#include "tests/support/bsb_test_writer.h"
#include "tests/support/case_folding_listing.h"
#include "core/globals.h"
#include "data/map_pixel.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolButton>

#include <filesystem>
#include <set>
#include <fstream>
#include <sstream>

namespace mapview {
namespace {

namespace fs = std::filesystem;

// Paint-box pixel of a position on the index map at 100 %.
QPoint IndexPixelAt(double lat, double lon)
{
    return {int(std::lround((lon + 40) * 20)), int(std::lround((50 - lat) * 40))};
}

class IndexMapWindowTest : public testsupport::DemoMapTest {
protected:
    void SetUp() override
    {
        DemoMapTest::SetUp();
        maps = Path("Maps");
        fs::create_directories(maps);
        for (const char* name : {"demo.map", "demo.png"})
            fs::copy_file(std::string(TROVIM_SOURCE_DIR) + "/resources/demo/" + name, maps + "/" + name);
        ASSERT_EQ(data::OpenMap(maps + "/demo.map"), data::MapOpened);

        const std::string indexFolder = Path("Index Maps");
        fs::create_directories(indexFolder);
        QImage image(400, 400, QImage::Format_RGB32);
        image.fill(qRgb(200, 220, 255));
        ASSERT_TRUE(image.save(QString::fromStdString(indexFolder + "/world.png")));
        indexMap = indexFolder + "/World Index.map";
        using testsupport::LatLonPointLine;
        std::ofstream(indexMap, std::ios::binary)
            << testsupport::MapDataText("world.png", "WGS 84", "Latitude/Longitude",
                                        {LatLonPointLine(1, 0, 0, 50, -40), LatLonPointLine(2, 400, 400, 40, -20),
                                         testsupport::kEndOfCalibration, "MM1A,0,0,400,0,0,400,400,400"},
                                        "World Index");
        core::WriteIniString("Index Map", "Last Map", indexMap);
        core::WriteIniString("Index Map", "Map Search path", maps);
        data::NameSearchMapHooks().CentreMapOnPosition = [this](double lat, double lon) {
            centred.emplace_back(lat, lon);
        };
    }

    // A map file whose outline is the lat/lon box.
    void WriteMap(const std::string& name, const std::string& title, double lat0, double lon0, double lat1, double lon1)
    {
        std::ostringstream s;
        s << "Trovimapper Map Data File Version 2.2\r\n"
          << title << "\r\n"
          << name << ".png\r\n1 ,Map Code,\r\n"
          << "WGS 84,WGS 84,0,0,WGS 84\r\nReserved 1\r\nReserved 2\r\nMM0,Yes\r\nMMPNUM,4\r\nMMPLL,1," << lon0 << ","
          << lat1 << "\r\nMMPLL,2," << lon1 << "," << lat1 << "\r\nMMPLL,3," << lon1 << "," << lat0 << "\r\nMMPLL,4,"
          << lon0 << "," << lat0 << "\r\n";
        std::ofstream(maps + "/" + name + ".map", std::ios::binary) << s.str();
    }

    // The window as the main window's "Index" button shows it.
    TfmIndexMap& Show()
    {
        QAbstractButton* button = form->Button("bIndexMap");
        EXPECT_NE(button, nullptr);
        button->setChecked(true);
        core::RunCommand("bIndexMapClick");
        auto* window = dynamic_cast<TfmIndexMap*>(core::FindForm("fmIndexMap"));
        EXPECT_NE(window, nullptr);
        window->resize(500, 500);
        return *window;
    }

    void MoveTo(TfmIndexMap& window, QPoint client)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(client), window.PaintBox1->mapToGlobal(QPointF(client)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.PaintBox1, &move);
    }
    void Click(TfmIndexMap& window, QPoint client)
    {
        MoveTo(window, client);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, QPointF(client), window.PaintBox1->mapToGlobal(QPointF(client)), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window.PaintBox1, &event);
        }
    }

    std::string maps, indexMap;
    std::vector<std::pair<double, double>> centred;
};

TEST_F(IndexMapWindowTest, ShowsTheIndexMapWithTheOutlinesOfTheSearchFolder)
{
    WriteMap("north", "North Sheet", 46, -36, 48, -34);
    WriteMap("south", "South Sheet", 41, -36, 42, -34);
    TfmIndexMap& window = Show();
    ASSERT_TRUE(window.Index.IndexLoaded);
    EXPECT_EQ(window.windowTitle(), "World Index");
    EXPECT_EQ(window.ScrollBox1->hRange(), 400);
    // The two sheets and the demo map, each outline on the index map's datum.
    ASSERT_EQ(window.Outlines.OutlineCount(), 3);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(form->Item("IndexMap1")->isChecked());

    // The picture: the image, the sheets in thin red, the loaded demo map hatched.
    window.ScrollBox1->setHPosition(0);
    window.ScrollBox1->setVPosition(0);
    QImage shot(window.PaintBox1->size(), QImage::Format_RGB32);
    window.PaintBox1->render(&shot);
    const QPoint corner = IndexPixelAt(46, -36);
    EXPECT_EQ(shot.pixel(corner.x(), corner.y() - 20), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(corner.x() + 20, corner.y() - 20), qRgb(200, 220, 255));
    // The demo map's north edge (45.6 N) drawn over with the loaded map's 2-pixel border.
    EXPECT_EQ(shot.pixel(IndexPixelAt(45.6, -29.5)), qRgb(6, 115, 250));
    // Outside the image the view is white.
    ASSERT_GT(shot.width(), 405);
    EXPECT_EQ(shot.pixel(405, 10), qRgb(255, 255, 255));

    // Once the main window has agreed to close, the view paints nothing.
    core::Startup().ProgramClosing = true;
    QImage closing(window.PaintBox1->size(), QImage::Format_RGB32);
    closing.fill(qRgb(1, 2, 3));
    window.PaintBox1->render(&closing, {}, {}, QWidget::DrawChildren);
    core::Startup().ProgramClosing = false;
    EXPECT_EQ(closing.pixel(corner.x(), corner.y() - 20), qRgb(1, 2, 3));

    // Hiding keeps the window; the button goes up with it.
    window.bClose->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(form->Button("bIndexMap")->isChecked());
    EXPECT_EQ(core::FindForm("fmIndexMap"), &window);
}

// Outlines asked for while a scan or search of the map search index runs (a client's, which
// lets events run) wait for it, with no box that would hold it, and are collected once it is
// done.
TEST_F(IndexMapWindowTest, OutlinesAskedForWhileTheIndexIsInUseAreCollectedAfterIt)
{
    WriteMap("north", "North Sheet", 46, -36, 48, -34);
    TfmIndexMap& window = Show();
    ASSERT_EQ(window.Outlines.OutlineCount(), 2);
    dialogs.asked.clear();
    WriteMap("south", "South Sheet", 41, -36, 42, -34);
    MapIndex().ScanRunning = true;
    window.RefreshIndexMapOutlines();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 60);
    EXPECT_EQ(window.Outlines.OutlineCount(), 0);
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{});
    MapIndex().ScanRunning = false;
    QDeadlineTimer deadline(10000);
    while (window.Outlines.OutlineCount() == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(window.Outlines.OutlineCount(), 3);
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{});
}

// Only the sheets over the index map's area (40..50 N, 40..20 W) are collected: one across
// its east edge is, one far away is not.
TEST_F(IndexMapWindowTest, CollectsOnlyTheSheetsOverTheIndexMap)
{
    WriteMap("edge", "Edge Sheet", 44, -22, 46, -18);
    WriteMap("far", "Far Sheet", 10, 10, 12, 12);
    TfmIndexMap& window = Show();
    ASSERT_TRUE(window.Index.IndexLoaded);
    std::set<std::string> titles;
    for (const MapPolygonRecord& outline : window.Outlines.Outlines)
        titles.insert(outline.Name.substr(0, outline.Name.find('\x01')));
    EXPECT_EQ(titles, (std::set<std::string>{"Demo Island", "Edge Sheet"}));
}

// With the marker file's hatching every outline is filled with the green cross hatch, the
// loaded map's too: its own blue hatch lies under the green one.
TEST_F(IndexMapWindowTest, MarkerFileHatchCoversEveryOutlineTheLoadedOneToo)
{
    WriteMap("north", "North Sheet", 46, -36, 48, -34);
    core::TheSettings().HatchIndexPolygons = true;
    TfmIndexMap& window = Show();
    ASSERT_EQ(window.Outlines.OutlineCount(), 2);
    window.ScrollBox1->setHPosition(0);
    window.ScrollBox1->setVPosition(0);
    QImage shot(window.PaintBox1->size(), QImage::Format_RGB32);
    window.PaintBox1->render(&shot);
    // Counts the colours inside a box, clear of the outline's border.
    auto inside = [&shot](double lat0, double lon0, double lat1, double lon1, QRgb colour) {
        const QPoint a = IndexPixelAt(lat1, lon0), b = IndexPixelAt(lat0, lon1);
        int n = 0;
        for (int y = a.y() + 3; y <= b.y() - 3; ++y)
            for (int x = a.x() + 3; x <= b.x() - 3; ++x) n += shot.pixel(x, y) == colour;
        return n;
    };
    const QRgb green = qRgb(0, 128, 0), loadedBlue = qRgb(6, 115, 250);
    EXPECT_GT(inside(46, -36, 48, -34, green), 0);
    // The demo map, 45.0 .. 45.6 N, 30 .. 29 W.
    EXPECT_GT(inside(45.0, -30, 45.6, -29, green), 0);
    EXPECT_EQ(inside(45.0, -30, 45.6, -29, loadedBlue), 0);
}

TEST_F(IndexMapWindowTest, AHundredAndFiftyMapsUnderThePointerListNinetyNineNames)
{
    for (int i = 1; i <= 150; ++i)
        WriteMap("m" + std::to_string(i), "Sheet " + std::to_string(i), 46 - i * 0.005, -36 - i * 0.005, 48, -34);
    TfmIndexMap& window = Show();
    ASSERT_EQ(window.Outlines.OutlineCount(), 151);
    MoveTo(window, IndexPixelAt(47, -35));
    EXPECT_EQ(window.Pointer.MapsAtPointer, 150);
    EXPECT_EQ(window.Pointer.PointerList.size(), 99u);
    EXPECT_TRUE(window.Pointer.ShowList);
    EXPECT_EQ(window.PaintBox1->cursor().shape(), Qt::PointingHandCursor);

    MoveTo(window, QPoint(IndexPixelAt(47, -35).x(), 200));
    EXPECT_EQ(window.Pointer.MapsAtPointer, 0);
    EXPECT_FALSE(window.Pointer.ShowList);
    EXPECT_EQ(window.PaintBox1->cursor().shape(), Qt::ArrowCursor);

    // At 300 % the maps' west edges lie at x 195 .. 240; scrolled to x 250, the pointer
    // within 3 pixels of the visible area's edge hides the box, further in it shows.
    window.cAutoSize->setChecked(false);
    window.Index.IndexZoom = 250;
    window.bZoomInClick();
    ASSERT_EQ(window.ScrollBox1->hRange(), 1200);
    window.ScrollBox1->setHPosition(250);
    window.ScrollBox1->setVPosition(200);
    ASSERT_EQ(window.ScrollBox1->hPosition(), 250);
    ASSERT_EQ(window.ScrollBox1->vPosition(), 200);
    MoveTo(window, QPoint(2, 160));
    EXPECT_EQ(window.Pointer.MapsAtPointer, 1);  // the test stops at the first map
    EXPECT_FALSE(window.Pointer.ShowList);
    MoveTo(window, QPoint(3, 160));
    EXPECT_EQ(window.Pointer.MapsAtPointer, 150);
    EXPECT_TRUE(window.Pointer.ShowList);
}

TEST_F(IndexMapWindowTest, ClickCentresTheMainMapOrListsTheMapsAtThePlace)
{
    WriteMap("east", "East Sheet", 45.1, -29.9, 45.5, -29.6);
    TfmIndexMap& window = Show();
    ASSERT_EQ(window.Outlines.OutlineCount(), 2);

    // Only the loaded demo map (45.0 .. 45.6 N, 30 .. 29 W) there: the main map centres.
    Click(window, IndexPixelAt(45.3, -29.2));
    ASSERT_EQ(centred.size(), 1u);
    EXPECT_NEAR(centred[0].first, 45.3, 0.025);
    EXPECT_NEAR(centred[0].second, -29.2, 0.05);
    EXPECT_EQ(core::FindForm("fmGetMap1"), nullptr);

    // Two maps: the Find Map window lists both for the place.
    Click(window, IndexPixelAt(45.3, -29.75));
    EXPECT_EQ(centred.size(), 1u);
    auto* find = dynamic_cast<app::TfmGetMap1*>(core::FindForm("fmGetMap1"));
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->isVisible());
    EXPECT_EQ(find->windowTitle(), "Maps Available for Cursor Position");
    EXPECT_EQ(find->MapList->count(), 2);
}

// The main map opened under another spelling of its folder, on a file system that ignores
// case, is the loaded map to the index map: a click where only it lies centres the main map.
TEST_F(IndexMapWindowTest, TheLoadedMapOpenedUnderAnotherSpellingIsTheLoadedOne)
{
    const testsupport::CaseFoldingListing folding;
    testsupport::CaseFoldingListing::Spell(fs::path(maps).parent_path(), "Maps", "MAPS");
    ASSERT_EQ(data::OpenMap(Path("MAPS") + "/demo.map"), data::MapOpened);
    TfmIndexMap& window = Show();
    ASSERT_EQ(window.Outlines.OutlineCount(), 1);
    Click(window, IndexPixelAt(45.3, -29.2));
    EXPECT_EQ(centred.size(), 1u);
    EXPECT_EQ(core::FindForm("fmGetMap1"), nullptr);
}

// A search folder and a map named in bytes that are no UTF-8 (the code page's é, as a file
// copied from a Windows disk keeps it), beside the map's UTF-8 namesake: a click lists both
// for the place, and each opens from the list.
TEST_F(IndexMapWindowTest, MapsNamedBeyondUtf8OpenFromTheClickedPlace)
{
    const std::string folder = Path("Cartes") + " \xE9t\xE9";
    fs::create_directories(folder);
    for (const char* name : {"demo.png", "demo.wpt", "demo.rte", "demo.plt"})
        fs::copy_file(std::string(TROVIM_SOURCE_DIR) + "/resources/demo/" + name, folder + "/" + name);
    const std::set<std::string> copies = {folder + "/caf\xE9.map", folder + "/caf\xC3\xA9.map"};
    for (const std::string& map : copies) fs::copy_file(maps + "/demo.map", map);
    core::WriteIniString("Index Map", "Map Search path", folder);
    TfmIndexMap& window = Show();
    ASSERT_EQ(window.Outlines.OutlineCount(), 2);
    std::set<std::string> opened;
    for (int row : {0, 1}) {
        Click(window, IndexPixelAt(45.3, -29.5));
        auto* find = dynamic_cast<app::TfmGetMap1*>(core::FindForm("fmGetMap1"));
        ASSERT_NE(find, nullptr);
        ASSERT_EQ(find->MapList->count(), 2);
        find->MapList->setCurrentRow(row);
        find->bSelect->click();
        opened.insert(core::TheMapSession().MapFileName);
    }
    EXPECT_EQ(opened, copies) << testing::PrintToString(dialogs.Texts());
}

TEST_F(IndexMapWindowTest, LockedSearchFollowsTheMainMapAndANewIndexMapKeepsTheOutlines)
{
    WriteMap("north", "North Sheet", 46, -36, 48, -34);
    const std::string other = Path("Other");
    fs::create_directories(other);
    for (const char* name : {"demo.map", "demo.png"}) fs::copy_file(maps + "/" + name, other + "/" + name);
    TfmIndexMap& window = Show();
    ASSERT_EQ(window.Outlines.OutlineCount(), 2);

    // Locked to the main map's folder: opening the other copy and refreshing searches there.
    window.cLock->click();
    ASSERT_EQ(data::OpenMap(other + "/demo.map"), data::MapOpened);
    window.RefreshMaps1->trigger();
    EXPECT_EQ(window.cMapFilePath2->text().toStdString(), maps);  // shown as at the lock
    ASSERT_EQ(window.Outlines.OutlineCount(), 1);
    EXPECT_EQ(window.Outlines.Outlines[0].Name, "Demo Island\x01" + other + "/demo.map");

    // "Load New Map" loads the index map again but collects nothing until "Refresh Maps".
    window.cLock->click();
    WriteMap("south", "South Sheet", 41, -36, 42, -34);
    dialogs.AcceptFile(indexMap);
    window.LoadNewMap1->trigger();
    EXPECT_TRUE(window.Index.IndexLoaded);
    EXPECT_EQ(window.Outlines.OutlineCount(), 2);
    window.RefreshMaps1->trigger();
    EXPECT_EQ(window.Outlines.OutlineCount(), 3);
}

TEST_F(IndexMapWindowTest, LoadingAnIndexMapLeavesTheProgramFolderCurrentAlsoWhenCancelled)
{
    TfmIndexMap& window = Show();
    ASSERT_TRUE(window.Index.IndexLoaded);
    const fs::path before = fs::current_path();
    const fs::path program = fs::canonical(core::GetProgramFolder());
    const std::string elsewhere = Path("Elsewhere");
    fs::create_directories(elsewhere);
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "chosen");
        fs::current_path(elsewhere);
        if (cancel)
            dialogs.CancelFile();
        else
            dialogs.AcceptFile(indexMap);
        window.bLoadMap->click();
        EXPECT_EQ(fs::canonical(fs::current_path()), program);
        EXPECT_TRUE(window.Index.IndexLoaded);  // a cancel keeps the index map shown
    }
    fs::current_path(before);
}

// A click on a scroll bar's arrow moves the index map 30 pixels, the thumb scrolls it live.
TEST_F(IndexMapWindowTest, ScrollBarArrowsStepThirtyPixels)
{
    core::WriteIniString("Index Map", "Last Zoom", "400%");
    TfmIndexMap& window = Show();
    ASSERT_EQ(window.ScrollBox1->hRange(), 1600);
    window.ScrollBox1->setHPosition(0);
    window.ScrollBox1->setVPosition(0);
    for (Qt::Orientation axis : {Qt::Horizontal, Qt::Vertical}) {
        QScrollBar* bar = axis == Qt::Vertical ? window.ScrollBox1->verticalScrollBar()
                                               : window.ScrollBox1->horizontalScrollBar();
        EXPECT_TRUE(bar->hasTracking());
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    }
    EXPECT_EQ(window.ScrollBox1->hPosition(), 30);
    EXPECT_EQ(window.ScrollBox1->vPosition(), 30);
}

TEST_F(IndexMapWindowTest, ZoomStepsAndSettingsKeptBetweenRuns)
{
    core::WriteIniString("Index Map", "Last Zoom", "150%");
    TfmIndexMap& window = Show();
    EXPECT_EQ(window.Index.IndexZoom, 150);
    EXPECT_EQ(window.ScrollBox1->hRange(), 600);
    struct Case {
        double from;
        bool in;
        double to;
    };
    for (const Case& c : {Case{995, true, 1045}, Case{1000, true, 1000}, Case{6, false, 1}, Case{5, false, 5}}) {
        window.Index.IndexZoom = c.from;
        c.in ? window.bZoomInClick() : window.bZoomOut1Click();
        EXPECT_EQ(window.Index.IndexZoom, c.to) << c.from;
    }
    window.Index.IndexZoom = 995;
    window.bZoomInClick();
    EXPECT_EQ(window.cZoom->Caption(), "1045%");
    EXPECT_EQ(window.ScrollBox1->hRange(), 4180);

    window.cLock->click();
    EXPECT_FALSE(window.cMapFilePath2->isEnabled());
    EXPECT_EQ(window.cMapFilePath2->text().toStdString(), maps);
    window.FastDraw1->trigger();

    // Released: the settings are written.
    window.bRelease->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(core::FindForm("fmIndexMap"), nullptr);
    EXPECT_EQ(core::ReadIniString("Index Map", "Last Zoom", ""), "1045%");
    EXPECT_EQ(core::ReadIniString("Index Map", "Last Map", ""), indexMap);
    EXPECT_TRUE(core::ReadIniBool("Index Map", "Path Lock", false));
    EXPECT_FALSE(core::ReadIniBool("Index Map", "Fast Draw", true));
}

// A chart shown as the index map leaves the main chart's own polynomials, by which the
// main map places positions, as they were.
TEST_F(IndexMapWindowTest, AChartAsIndexMapKeepsTheMainChartsPolynomials)
{
    const std::vector<std::vector<int>> rows(4, std::vector<int>(8, 1));
    const std::string mainChart = Path("main.kap"), indexChart = Path("index.kap");
    auto write = [](const std::string& path, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    std::streamsize(bytes.size()));
    };
    write(mainChart, bsbtest::Chart("BSB/RA=8,4\nRGB/1,0,0,255\nPWX/1,10,0.5,0\nPWY/1,50,0,-0.5\n", rows, 1));
    write(indexChart, bsbtest::Chart("BSB/RA=8,4\nRGB/1,0,0,255\nPWX/1,99,9,9\nPWY/1,9,9,9\n", rows, 1));
    using testsupport::LatLonPointLine;
    std::string text = testsupport::MapDataText("main.kap", "WGS 84", "Latitude/Longitude",
                                                {LatLonPointLine(1, 0, 0, 50, 10), LatLonPointLine(2, 7, 3, 48, 14),
                                                 testsupport::kEndOfCalibration},
                                                "Main Chart");
    text.replace(text.find("BSBUseWPX,No"), 12, "BSBUseWPX,Yes");
    std::ofstream(Path("main.map"), std::ios::binary) << text;
    ASSERT_EQ(data::OpenMap(Path("main.map")), data::MapOpened);
    ASSERT_TRUE(core::TheMapSession().UseChartPolynomial);
    const double lon = data::MapPixelToLon(4, 2);
    EXPECT_DOUBLE_EQ(lon, 12.0);  // 10 + 0.5 x 4 from the main chart's PWX

    text = testsupport::MapDataText("index.kap", "WGS 84", "Latitude/Longitude",
                                    {LatLonPointLine(1, 0, 0, 50, -40), LatLonPointLine(2, 7, 3, 40, -20),
                                     testsupport::kEndOfCalibration},
                                    "Chart Index");
    std::ofstream(Path("Chart Index.map"), std::ios::binary) << text;
    core::WriteIniString("Index Map", "Last Map", Path("Chart Index.map"));
    Show();
    EXPECT_DOUBLE_EQ(data::MapPixelToLon(4, 2), lon);
}

}  // namespace
}  // namespace mapview
