// The map print run on a printer of known geometry: strips placed to scale on the pages of
// one document, the page-count questions, Esc, and a PDF read back with poppler's tools.
#include "mapview/ui/map_print.h"

#include "app/program_state.h"
#include "core/globals.h"
#include "images/bitmap.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/map_renderer.h"
#include "mapview/view_reads.h"
#include "platform/scripted_dialogs.h"
#include "platform/ui/print_device.h"
#include "tests/support/fake_print_device.h"
#include "tests/support/tool_output.h"

#include <gtest/gtest.h>

#include <QPrinter>
#include <QTemporaryDir>

#include <algorithm>
#include <fstream>

namespace mapview {
namespace {

// Columns of the test image: red to x 1000, blue to 2000, green beyond.
images::Rgb ColourAt(int x)
{
    if (x < 1000) return {255, 0, 0};
    if (x < 2000) return {0, 0, 255};
    return {0, 255, 0};
}

class MapPrintTest : public testing::Test {
protected:
    void SetUp() override
    {
        app::ResetAllState();
        platform::InstallDialogs(&dialogs);
        // The main window's menu shows every kind of object.
        MapDisplayOptions& options = renderer.Options();
        options.ShowTracks = options.ShowRoutes = options.ShowProximityZones = [] { return true; };
        ASSERT_TRUE(image.Create(3000, 2000, 24));
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const images::Rgb c = ColourAt(x);
                std::uint8_t* p = image.Row(y) + 3 * x;
                p[0] = c.b;  // 24-bit pixels are blue, green, red
                p[1] = c.g;
                p[2] = c.r;
            }
        scene.imageFileName = "/maps/test.png";
        scene.mapName = "Z\xFCrich";  // the engine's text
        scene.imageWidth = image.width;
        scene.imageHeight = image.height;
        scene.metresPerPixel = 5.0;
        scene.mapBitmap = &image;
        host.Status = [this](const std::string& text) { statuses.push_back(text); };
    }
    void TearDown() override
    {
        platform::InstallDialogs(nullptr);
        app::ResetAllState();
    }
    // A4 at 127 dpi (5 printer pixels per mm), 5 mm unprintable on every side.
    static testsupport::FakePrintDevice A4() { return {127, QSize(1050, 1485), QRect(25, 25, 1000, 1435)}; }

    MapPrintRequest ToScale(const std::string& scale)
    {
        MapPrintRequest r;
        r.mode = MapPrintMode::MapScale;
        r.scaleText = scale;
        return r;
    }

    platform::ScriptedDialogs dialogs;
    images::Bitmap image, band;
    BandView bandView{band};
    MapObjectsLayer objects;
    MapRenderer renderer{bandView, objects};
    MapPrintScene scene;
    MapPrintHost host;
    std::vector<std::string> statuses;
};

QRgb Rgb(const images::Rgb& c) { return qRgb(c.r, c.g, c.b); }

// A PDF may carry the image compressed with loss.
bool Near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) < 16 && std::abs(qGreen(a) - qGreen(b)) < 16 &&
           std::abs(qBlue(a) - qBlue(b)) < 16;
}

TEST_F(MapPrintTest, PrintsTheMapToScaleOverPagesOfOneDocument)
{
    auto device = A4();
    // 1:50,000 at 5 m per pixel: 10 image pixels per mm, half a printer pixel per image pixel;
    // the 3000-pixel-wide map needs two pages of 1901 pixels across.
    EXPECT_EQ(PrintMapToScale(device, renderer, ToScale("50,000"), scene, host), 2);
    EXPECT_EQ(device.Documents(), 1);
    EXPECT_EQ(device.Title(), QStringLiteral("Printing Map - Z\u00FCrich"));
    ASSERT_EQ(device.Pages().size(), 2u);
    const QImage& first = device.Pages()[0];
    const QImage& second = device.Pages()[1];
    // Sheet pixel = 5 mm offset + 5 mm margin + image pixel / 2.
    auto sheet = [](int imagePixel) { return 50 + imagePixel / 2; };
    EXPECT_EQ(first.pixel(sheet(500), sheet(500)), Rgb(ColourAt(500)));
    EXPECT_EQ(first.pixel(sheet(1500), sheet(1900)), Rgb(ColourAt(1500)));
    EXPECT_EQ(first.pixel(sheet(1890), sheet(10)), Rgb(ColourAt(1890)));
    EXPECT_EQ(first.pixel(30, 30), qRgb(255, 255, 255));  // the margin stays white
    EXPECT_EQ(second.pixel(sheet(2500 - 1901), sheet(1000)), Rgb(ColourAt(2500)));
    EXPECT_EQ(second.pixel(sheet(1200), sheet(1000)), qRgb(255, 255, 255));  // past the map's end
    EXPECT_EQ(statuses.back(), "Printing Finished - 2 Pages");
    EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(MapPrintTest, APrinterThatDoesNotStartTheDocumentIsReported)
{
    auto device = A4();
    device.RefuseDocuments();
    EXPECT_EQ(PrintMapToScale(device, renderer, ToScale("50,000"), scene, host), 0);
    EXPECT_EQ(dialogs.Texts(),
              std::vector<std::string>{"Nothing was printed: the printer did not start the document."});
    EXPECT_EQ(statuses.back(), "Printing Finished - 0 Pages");
}

// A page range from the print dialog prints only those pages, each as it is in the whole run;
// a range past the last page prints nothing.
TEST_F(MapPrintTest, PrintsOnlyThePagesOfTheChosenRange)
{
    auto device = A4();
    MapPrintRequest request = ToScale("50,000");
    request.fromPage = request.toPage = 2;
    EXPECT_EQ(PrintMapToScale(device, renderer, request, scene, host), 1);
    ASSERT_EQ(device.Pages().size(), 1u);
    EXPECT_EQ(device.Pages()[0].pixel(50 + (2500 - 1901) / 2, 50 + 500), Rgb(ColourAt(2500)));  // page 2's green
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), "Printing Page - 2 of 2   Press Esc to Abort"),
              statuses.end());

    auto none = A4();
    request.fromPage = 3, request.toPage = 4;
    EXPECT_EQ(PrintMapToScale(none, renderer, request, scene, host), 0);
    EXPECT_EQ(none.Documents(), 0);
}

TEST_F(MapPrintTest, FitsTheMapToTheChosenPages)
{
    auto device = A4();
    MapPrintRequest request;
    request.mode = MapPrintMode::MapFit;
    request.pagesWide = 2;
    request.landscape = false;
    EXPECT_EQ(PrintMapToScale(device, renderer, request, scene, host), 2);
    // 3000 pixels over 2 x 190 mm: the green last third starts 126.7 mm into the second page.
    const QImage& second = device.Pages()[1];
    const int greenStart = 50 + int((2000 - 1500) / (3000 / 380.0) * 5);
    EXPECT_EQ(second.pixel(greenStart + 5, 100), Rgb(ColourAt(2500)));
    EXPECT_EQ(second.pixel(greenStart - 5, 100), Rgb(ColourAt(1500)));
    EXPECT_FALSE(device.Landscape());
}

TEST_F(MapPrintTest, AsksFromTwentyOnePagesAndRefusesAboveTwoHundred)
{
    // Tiles of 1901 x 2771 image pixels at 1:50,000.
    struct Case {
        int wide, deep;
        platform::ModalResult answer;
        std::string asked;
        int documents;
    } cases[] = {
        {4, 5, platform::ModalResult::None, "", 1},
        {3, 7, platform::ModalResult::No,
         "With the Scale Specified this Map will produce 21 pages of print\r\n\r\nContinue ?", 0},
        {3, 7, platform::ModalResult::Yes,
         "With the Scale Specified this Map will produce 21 pages of print\r\n\r\nContinue ?", 1},
        {3, 67, platform::ModalResult::No,
         "With the Scale Specified this Map will produce 201 pages of print and will be Aborted", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wide * c.deep);
        dialogs.asked.clear();
        dialogs.messageAnswers = {c.answer};
        scene.imageWidth = c.wide * 1901;
        scene.imageHeight = c.deep * 2771;
        MapPrintRequest request = ToScale("50000");
        request.noImage = true;
        host.Aborted = [] { return true; };  // Esc at once: one page is enough to see the run start
        auto device = A4();
        PrintMapToScale(device, renderer, request, scene, host);
        EXPECT_EQ(device.Documents(), c.documents);
        const auto texts = dialogs.Texts();
        if (c.asked.empty())
            EXPECT_TRUE(texts.empty());
        else
            EXPECT_EQ(texts, std::vector<std::string>{c.asked});
    }
}

TEST_F(MapPrintTest, EscEndsTheRunAtTheNextStripAndKeepsThePagesDone)
{
    auto device = A4();
    // Esc as the second page starts.
    host.Aborted = [this] { return statuses.back().rfind("Printing Page - 2 ", 0) == 0; };
    EXPECT_EQ(PrintMapToScale(device, renderer, ToScale("50,000"), scene, host), 2);
    EXPECT_EQ(device.Documents(), 1);
    EXPECT_FALSE(device.Aborted());
    ASSERT_EQ(device.Pages().size(), 2u);
    EXPECT_EQ(device.Pages()[0].pixel(50 + 250, 50 + 250), Rgb(ColourAt(500)));
    EXPECT_EQ(device.Pages()[1].pixel(50 + 100, 50 + 100), qRgb(255, 255, 255));  // never drawn
    EXPECT_EQ(statuses[statuses.size() - 2], "Printing Page - 2 of 2   Press Esc to Abort");
}

// A map without an image prints as its blank page inside the frame whose right and bottom
// edges are column 2499 and row 1394; with "no image" the sheet stays white.
TEST_F(MapPrintTest, ABlankMapPrintsInsideItsFrame)
{
    core::TheMapSession().MapLoaded = true;
    core::TheMapSession().MapImageFileName.clear();
    ASSERT_TRUE(image.Create(2500, 1395, 24));
    std::fill(image.pixels.begin(), image.pixels.end(), 255);
    scene.imageFileName.clear();
    scene.imageWidth = 2500, scene.imageHeight = 1395;
    scene.metresPerPixel = 1;
    // 1:5,000 at 1 m per pixel: 5 image pixels per mm, one printer pixel each; the corner
    // from (2400, 1300) prints from (49, 49), the 5 mm margin truncated to 24 pixels.
    MapPrintRequest request = ToScale("5,000");
    request.mode = MapPrintMode::SelectedScale;
    request.selection = {2400, 1300, 2500, 1395};
    for (const bool noImage : {false, true}) {
        SCOPED_TRACE(noImage);
        request.noImage = noImage;
        auto device = A4();
        ASSERT_EQ(PrintMapToScale(device, renderer, request, scene, host), 1);
        const QImage& page = device.Pages().front();
        // The dark pixels across row 100 and down column 100 of the sheet.
        std::vector<int> across, down;
        for (int i = 0; i < 300; ++i) {
            if (qGray(page.pixel(i, 100)) < 64) across.push_back(i);
            if (qGray(page.pixel(100, i)) < 64) down.push_back(i);
        }
        if (noImage) {
            EXPECT_TRUE(across.empty() && down.empty());
            continue;
        }
        // One printer pixel per image pixel, less the truncation of the strip's size on paper.
        ASSERT_EQ(across.size(), 1u);
        ASSERT_EQ(down.size(), 1u);
        EXPECT_NEAR(across[0], 49 + 99, 2);
        EXPECT_NEAR(down[0], 49 + 94, 2);
    }
}

TEST_F(MapPrintTest, RefusesWhatCannotBePrinted)
{
    auto device = A4();
    scene.metresPerPixel = 0;
    EXPECT_EQ(PrintMapToScale(device, renderer, ToScale("50,000"), scene, host), 0);
    scene.metresPerPixel = 5;
    scene.imageFileName = "/maps/unknown.abc";
    EXPECT_EQ(PrintMapToScale(device, renderer, ToScale("50,000"), scene, host), 0);
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"Cannot Print this map to scale", "Error #101 Printing Map"}));
    EXPECT_EQ(device.Documents(), 0);
}

TEST_F(MapPrintTest, PrintsToScaleIntoAPdf)
{
    if (!testsupport::HaveTool("pdfinfo") || !testsupport::HaveTool("pdftoppm")) GTEST_SKIP() << "no poppler-utils";
    QTemporaryDir dir;
    const QString file = dir.filePath("map.pdf");
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setResolution(254);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
    printer.setPageOrientation(QPageLayout::Landscape);  // the run prints portrait
    auto device = platform::CreatePrinterDevice(printer);
    EXPECT_EQ(PrintMapToScale(*device, renderer, ToScale("50,000"), scene, host), 2);
    device.reset();
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);  // put back

    const std::string path = file.toStdString();
    const std::string info = testsupport::ToolOutput("pdfinfo '" + path + "'");
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    // Rendered at 254 dpi (10 pixels per mm): image pixel x prints at 10 mm + x / 10 mm.
    testsupport::ToolOutput("pdftoppm -r 254 -f 1 -l 1 '" + path + "' '" + dir.filePath("p").toStdString() + "'");
    QImage page(dir.filePath("p-1.ppm"));
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.width(), 2100);
    for (int x : {100, 990, 1010, 1890}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(Near(page.pixel(100 + x, 100 + 500), Rgb(ColourAt(x))))
            << std::hex << page.pixel(100 + x, 100 + 500);
    }
    EXPECT_TRUE(Near(page.pixel(100 + 995, 95), qRgb(255, 255, 255)));
}

}  // namespace
}  // namespace mapview
