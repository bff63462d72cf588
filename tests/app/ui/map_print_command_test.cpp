// "Print Map Image" from the main window with the demo map: the print dialog's print to a
// PDF file, read back with poppler's tools, holds the map at the scale asked for within
// 0.1 % between its edges; with no printer and no file nothing is printed and the user is
// told so, as when the file does not take the map; a cancelled dialog prints nothing.
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/startup_state.h"
#include "core/string_helpers.h"
#include "core/ui/form_registry.h"
#include "data/map_file.h"
#include "data/map_opening.h"
#include "images/map_image_loader.h"
#include "images/rml.h"
#include "tests/support/map_data_text.h"
#include "tests/support/no_room_for_files.h"
#include "mapview/ui/print_map_window.h"
#include "platform/ui/print_device.h"
#include "tests/support/program_fixture.h"
#include "tests/support/tool_output.h"
#include "tests/support/user_locales.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QTimer>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <vector>

namespace {

using mapview::TfmPrintDRG;

struct MapPrintCommandTest : testsupport::DemoMapTest {
    void TearDown() override
    {
        platform::InstallPrintDialog({});
        DemoMapTest::TearDown();
    }
    // The Print Map window set to "Map - to Scale" at 1:scale, Print pressed, then closed;
    // while Print runs, a file may take no more than room bytes when that is given.
    void PrintMapToScale(const char* scale, std::optional<rlim_t> room = {})
    {
        OnNext<TfmPrintDRG>([scale, room](TfmPrintDRG& window) {
            window.SelectMode(mapview::MapPrintMode::MapScale);
            window.rgPage4Click();
            window.scale->setEditText(scale);
            {
                std::optional<testsupport::NoRoomForFiles> noRoom;
                if (room) noRoom.emplace(*room);
                window.bPrint->click();
            }
            window.bCancel->click();
        });
        ASSERT_TRUE(core::RunCommand("PrintDRGMaptoScale1Click"));
    }
    // A rendering of part of the PDF's first page at dpi (whole page when w = 0).
    QImage Render(const std::string& pdf, int dpi, int x = 0, int y = 0, int w = 0, int h = 0) const
    {
        const std::string out = Path("render");
        std::string crop;
        if (w > 0)
            crop = " -x " + std::to_string(x) + " -y " + std::to_string(y) + " -W " + std::to_string(w) + " -H " +
                   std::to_string(h);
        testsupport::ToolOutput("pdftoppm -r " + std::to_string(dpi) + crop + " -f 1 -l 1 -singlefile -png '" +
                                pdf + "' '" + out + "'");
        return QImage(QString::fromStdString(out + ".png"));
    }
};

bool Paper(QRgb c) { return qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240; }

// The first and last pixel along a row (or column) that is not paper.
std::optional<std::pair<int, int>> Inked(const QImage& image, bool row, int at)
{
    const int n = row ? image.width() : image.height();
    int first = -1, last = -1;
    for (int i = 0; i < n; ++i)
        if (!Paper(row ? image.pixel(i, at) : image.pixel(at, i))) {
            if (first < 0) first = i;
            last = i;
        }
    if (first < 0) return std::nullopt;
    return std::pair{first, last};
}

TEST_F(MapPrintCommandTest, TheMapPrintsToScaleIntoAPdfFile)
{
    if (!testsupport::HaveTool("pdfinfo") || !testsupport::HaveTool("pdftoppm")) GTEST_SKIP() << "no poppler-utils";
    const std::string pdf = Path("map.pdf");
    int shown = 0;
    platform::InstallPrintDialog([&](QPrinter& printer, QWidget*) {
        ++shown;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        printer.setPageSize(QPageSize(QPageSize::A4));
        return true;
    });
    PrintMapToScale("500,000");
    EXPECT_EQ(shown, 1);
    ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(pdf)));
    const std::string info = testsupport::ToolOutput("pdfinfo '" + pdf + "'");
    EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;

    // The map's edges are sea: its ink spans exactly the 1200 x 900 image pixels.
    const QImage page = Render(pdf, 50);
    ASSERT_FALSE(page.isNull());
    const auto across = Inked(page, true, page.height() / 4), down = Inked(page, false, page.width() / 2);
    ASSERT_TRUE(across && down);
    constexpr int dpi = 600, scale = dpi / 50;
    const int middleRow = (down->first + down->second) / 2 * scale, middleColumn = (across->first + across->second) / 2 * scale;
    const QImage row = Render(pdf, dpi, 0, middleRow, page.width() * scale, 1);
    const QImage column = Render(pdf, dpi, middleColumn, 0, 1, page.height() * scale);
    const auto x = Inked(row, true, 0), y = Inked(column, false, 0);
    ASSERT_TRUE(x && y);
    const double mmPerImagePixel = data::MapFile().MapMetresPerPixelX * 1000 / 500000;
    const double mmPerDot = 25.4 / dpi;
    const double width = (x->second - x->first + 1) * mmPerDot, height = (y->second - y->first + 1) * mmPerDot;
    EXPECT_NEAR(width, 1200 * mmPerImagePixel, 0.001 * 1200 * mmPerImagePixel);
    EXPECT_NEAR(height, 900 * mmPerImagePixel, 0.001 * 900 * mmPerImagePixel);
    EXPECT_GT(width, 150);  // 1:500,000 of about 78 km
}

// A PDF file that does not take the map is said as a failed write, although the printer
// reports success, and no page counts as printed: a full disk, and a size limit that leaves
// the file empty or cut short. A file with room afterwards says nothing.
TEST_F(MapPrintCommandTest, AFileThatDoesNotTakeTheMapIsSaid)
{
    // Hiding the cursor zoom window for the run keeps its place in the settings, which no
    // room would refuse too: it stays off here.
    auto* zoom = form->findChild<QAbstractButton*>("bZoomWindow");
    ASSERT_NE(zoom, nullptr);
    if (zoom->isChecked()) zoom->click();
    const std::string whole = Path("whole.pdf"), empty = Path("empty.pdf"), cut = Path("cut.pdf");
    const struct {
        const char* what;
        std::string file;
        std::optional<rlim_t> room;
        std::vector<std::string> said;
        const char* status;
    } cases[] = {
        {"room for it", whole, {}, {}, "Printing Finished - 1 Pages"},
        {"a full disk", "/dev/full", {}, {core::UnableToWriteText("/dev/full")}, "Printing Finished - 0 Pages"},
        {"no room at all", empty, 0, {core::UnableToWriteText(empty)}, "Printing Finished - 0 Pages"},
        {"room for part of it", cut, 65536, {core::UnableToWriteText(cut)}, "Printing Finished - 0 Pages"},
        {"room for it again", whole, {}, {}, "Printing Finished - 1 Pages"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::InstallPrintDialog([&c](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(c.file));
            printer.setPageSize(QPageSize(QPageSize::A4));
            return true;
        });
        dialogs.asked.clear();
        PrintMapToScale("500,000", c.room);
        EXPECT_EQ(dialogs.Texts(), c.said);
        EXPECT_EQ(form->StatusText(0), c.status);
    }
    // The limits did what they stand for: an empty file, and a file cut short of the whole.
    EXPECT_EQ(QFileInfo(QString::fromStdString(empty)).size(), 0);
    EXPECT_EQ(QFileInfo(QString::fromStdString(cut)).size(), 65536);
    EXPECT_GT(QFileInfo(QString::fromStdString(whole)).size(), 65536);
}

// While the pages print the hourglass shows, over every window; after the run the cursor is
// the normal one again.
TEST_F(MapPrintCommandTest, TheHourglassShowsWhileThePagesPrint)
{
    platform::InstallPrintDialog([this](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(Path("busy.pdf")));
        return true;
    });
    int printingSeen = 0, hourglassSeen = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (form->StatusText(0).rfind("Printing Page", 0) != 0) return;
        ++printingSeen;
        const QCursor* shown = QGuiApplication::overrideCursor();
        hourglassSeen += shown && shown->shape() == Qt::WaitCursor;
    });
    watch.start(0);
    PrintMapToScale("500,000");
    watch.stop();
    ASSERT_GT(printingSeen, 0) << "the run let events through while it printed";
    EXPECT_EQ(hourglassSeen, printingSeen);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(MapPrintCommandTest, NothingIsPrintedWithoutAPrinterOrAFile)
{
    platform::InstallPrintDialog([](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName({});
        return true;
    });
    PrintMapToScale("500,000");
    ASSERT_EQ(dialogs.Texts().size(), 1u);
    EXPECT_EQ(dialogs.Texts().front(),
              "Nothing was printed: there is no printer, and no file was chosen to print to.");

    dialogs.asked.clear();
    const std::string pdf = Path("cancelled.pdf");
    platform::InstallPrintDialog([&pdf](QPrinter& printer, QWidget*) {
        printer.setOutputFileName(QString::fromStdString(pdf));
        return false;  // the user's Cancel
    });
    PrintMapToScale("500,000");
    EXPECT_TRUE(dialogs.Texts().empty());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(pdf)));
}

// "Show Compass at Cursor" prints the rose at the same image pixel, in the print mode's
// doubled pen, sized in image pixels like the map under it.
TEST_F(MapPrintCommandTest, TheCompassRoseAtTheCursorPrintsWhereTheMapShowsIt)
{
    if (!testsupport::HaveTool("pdftoppm")) GTEST_SKIP() << "no poppler-utils";
    // Circles only, in a colour the demo map does not hold.
    core::TCompassRose& rose = core::TheMapSession().CompassRose;
    rose.Size = 100;
    rose.LineWidth = 0;
    rose.CircleWidth = 2;
    rose.CircleColor = 0x00FFFF;  // yellow
    auto printTo = [this](const std::string& pdf) {
        platform::InstallPrintDialog([pdf](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(pdf));
            printer.setPageSize(QPageSize(QPageSize::A4));
            return true;
        });
        PrintMapToScale("500,000");
        return Render(pdf, 100);
    };
    auto yellow = [](const QImage& page) {
        QRect box;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QRgb c = page.pixel(x, y);
                if (qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) < 80) box |= QRect(x, y, 1, 1);
            }
        return box;
    };
    const QImage without = printTo(Path("plain.pdf"));
    ASSERT_FALSE(without.isNull());
    EXPECT_TRUE(yellow(without).isNull());

    // A quarter of the way into the demo map's 1200 x 900 pixels.
    core::Startup().CursorImageX = 300;
    core::Startup().CursorImageY = 225;
    form->Item("ShowCompassatCursor1")->trigger();
    ASSERT_TRUE(core::TheMapSession().CompassAtCursor);
    const QImage page = printTo(Path("rose.pdf"));
    ASSERT_FALSE(page.isNull());
    const auto across = Inked(page, true, page.height() / 4), down = Inked(page, false, page.width() / 2);
    ASSERT_TRUE(across && down);
    const double dotsPerImagePixel = (across->second - across->first + 1) / 1200.0;
    const QRect ring = yellow(page);
    ASSERT_FALSE(ring.isNull());
    EXPECT_NEAR(ring.center().x(), across->first + 300 * dotsPerImagePixel, 2);
    EXPECT_NEAR(ring.center().y(), down->first + 225 * dotsPerImagePixel, 2);
    // Radius 100 and a pen of twice 2 pixels centred on the circle: 204 image pixels across.
    EXPECT_NEAR(ring.width(), 204 * dotsPerImagePixel, 2);
    EXPECT_NEAR(ring.height(), 204 * dotsPerImagePixel, 2);
}

// The cursor zoom window goes while the map prints and comes back after.
TEST_F(MapPrintCommandTest, TheZoomWindowIsOffWhileTheMapPrints)
{
    const std::string pdf = Path("zoom.pdf");
    platform::InstallPrintDialog([&pdf](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        return true;
    });
    auto* button = form->findChild<QAbstractButton*>("bZoomWindow");
    ASSERT_NE(button, nullptr);
    if (!button->isChecked()) button->click();  // the demo start shows it already
    QWidget* zoom = core::FindForm("fmZoom");
    ASSERT_NE(zoom, nullptr);
    ASSERT_TRUE(zoom->isVisible());
    struct Watch : QObject {
        std::vector<QEvent::Type> seen;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Hide || event->type() == QEvent::Show) seen.push_back(event->type());
            return false;
        }
    } watch;
    zoom->installEventFilter(&watch);
    PrintMapToScale("500,000");
    zoom->removeEventFilter(&watch);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(pdf)));
    EXPECT_EQ(watch.seen, (std::vector<QEvent::Type>{QEvent::Hide, QEvent::Show}));
    EXPECT_TRUE(zoom->isVisible());
    EXPECT_TRUE(button->isChecked());
}

// New Blank Map printed whole on one page: the blank page with its black frame, as the map
// window shows it, not the black map bitmap under it.
TEST_F(MapPrintCommandTest, ABlankMapPrintsAsItsFramedWhitePage)
{
    if (!testsupport::HaveTool("pdftoppm")) GTEST_SKIP() << "no poppler-utils";
    ASSERT_TRUE(core::RunCommand("NewBlankMap1Click"));
    ASSERT_TRUE(core::TheMapSession().MapImageFileName.empty());
    core::TheMapSession().LatLonGridSettings.GridOn = false;
    core::TheMapSession().OtherGridSettings.GridOn = false;
    const std::string pdf = Path("blank.pdf");
    platform::InstallPrintDialog([&pdf](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        printer.setPageSize(QPageSize(QPageSize::A4));
        return true;
    });
    OnNext<TfmPrintDRG>([](TfmPrintDRG& window) {
        window.SelectMode(mapview::MapPrintMode::MapFit);
        window.rgPage4Click();
        window.bPrint->click();
        window.bCancel->click();
    });
    ASSERT_TRUE(core::RunCommand("PrintDRGMaptoScale1Click"));
    const QImage page = Render(pdf, 300);
    ASSERT_FALSE(page.isNull());
    // Landscape-shaped page on portrait paper: the frame's right edge (one image pixel, a
    // third of a dot here) is the last ink of a row through its upper part, near the right
    // margin, and the paper left of it is white but for the kept objects.
    const int y = page.height() / 8;
    const auto across = Inked(page, true, y);
    ASSERT_TRUE(across);
    EXPECT_GT(across->second, page.width() * 8 / 10);
    EXPECT_LT(qGray(page.pixel(across->second, y)), 200);
    int paper = 0;
    const int from = page.width() / 10;
    for (int x = from; x < across->second - 2; ++x) paper += Paper(page.pixel(x, y));
    EXPECT_GT(paper, (across->second - 2 - from) * 9 / 10);
}

// A Maptech mosaic with an overview beside its map file decodes tiles only as views show
// them; printing copies the map bitmap, so every tile is drawn in it first.
TEST_F(MapPrintCommandTest, AMosaicIsPrintedWithEveryTileDrawn)
{
    struct FakeRml : images::RmlBackend {
        std::vector<std::pair<int, int>> asked;
        int GetXtiles(const std::string&) override { return 3; }
        int GetYtiles(const std::string&) override { return 3; }
        int GetPCXXtiles(const std::string&) override { return 0; }
        int GetPCXYtiles(const std::string&) override { return 0; }
        bool GetRMLpalette(const std::string&, images::Palette& p) override { return p[1] = {0, 0, 255}, true; }
        images::Bitmap GetRMLdib(const std::string&, int c, int r) override
        {
            asked.emplace_back(c, r);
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
    const images::Bitmap& map = images::LoadedImageState().bitmap;
    ASSERT_EQ(map.width, 1920);
    EXPECT_EQ(map.Row(1400)[1900], 0);  // the last tile: no view has reached it

    platform::InstallPrintDialog([&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(Path("map.pdf")));
        return true;
    });
    PrintMapToScale("500,000");
    EXPECT_EQ(map.Row(1400)[1900], 1);
    images::InstallRmlBackend(nullptr);
}

// Print Map finds where its strips come from by the image's extension in upper case: by
// Turkish rules ".tif" would not become ".TIF", and the map would not print ("Error #101
// Printing Map").
TEST_F(MapPrintCommandTest, ALowerCaseTifMapPrintsUnderTurkishCaseRules)
{
    if (!testsupport::HaveTool("convert") || !testsupport::HaveTool("pdfinfo"))
        GTEST_SKIP() << "no ImageMagick or poppler";
    const std::string image = Path("sheet.tif"), pdf = Path("sheet.pdf");
    ASSERT_TRUE(testsupport::Shell("convert -size 64x48 gradient:navy-yellow -compress lzw '" + image + "'"));
    using testsupport::LatLonPointLine;
    std::ofstream(Path("sheet.map"), std::ios::binary) << testsupport::MapDataText(
        "sheet.tif", "WGS 84", "Latitude/Longitude",
        {LatLonPointLine(1, 0, 0, 50, 10), LatLonPointLine(2, 63, 47, 49.95, 10.1), testsupport::kEndOfCalibration});
    ASSERT_EQ(data::OpenMap(Path("sheet.map")), data::MapOpened);
    platform::InstallPrintDialog([&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        return true;
    });
    dialogs.asked.clear();
    {
        const testsupport::CLibraryLocale turkish("tr_TR.UTF-8");
        PrintMapToScale("50,000");
    }
    for (const std::string& text : dialogs.Texts()) EXPECT_EQ(text.find("Error #101"), std::string::npos) << text;
    ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(pdf)));
    const std::string info = testsupport::ToolOutput("pdfinfo '" + pdf + "'");
    EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
}

}  // namespace
