// The legend window: the map's ".legend" picture shown, a narrow legend narrowing the
// window, and the legend printed on one PDF page inside the page; a file that does not take
// the print is said.
#include "mapview/ui/legend_window.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/ui/form_registry.h"
#include "platform/ui/print_device.h"
#include "tests/support/no_room_for_files.h"
#include "tests/support/program_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <optional>
#include <utility>
#include <vector>

namespace mapview {
namespace {

class LegendWindow : public testsupport::ProgramTest {
protected:
    std::string Path(const char* name) const { return dir.path().toStdString() + "/" + name; }
};

TEST_F(LegendWindow, ShowsAndPrintsTheLegendOnOnePdfPage)
{
    core::TheMapSession().MapFileName = Path("sheet.map");
    core::TheMapSession().MapImageFileName = Path("sheet.png");
    QImage legend(200, 800, QImage::Format_RGB32);
    legend.fill(Qt::blue);
    ASSERT_TRUE(legend.save(QString::fromStdString(Path("sheet.legend")), "BMP"));

    TfmLegend window;
    window.resize(400, 400);
    ASSERT_TRUE(window.LoadLegend());
    EXPECT_EQ(window.Legend().size(), QSize(200, 800));
    EXPECT_LT(window.width(), 400);  // narrowed to the legend and a scroll bar

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(Path("legend.pdf")));
    window.PrintLegend(printer);
    QFile pdf(QString::fromStdString(Path("legend.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1);
}

TEST_F(LegendWindow, NoLegendClosesTheWindow)
{
    core::TheMapSession().MapFileName = Path("none.map");
    core::TheMapSession().MapImageFileName = Path("none.png");
    TfmLegend* window = new TfmLegend;
    EXPECT_FALSE(window->LoadLegend());
    delete window;
}

// "Map Legend" with a legend file that is not a readable bitmap: the user is told which
// file, and the window goes with the item unchecked and the button released.
struct LegendOfTheDemoMap : testsupport::DemoMapTest {
    // The legend window of the demo map with a small blue legend, opened from the menu.
    QWidget* ShowLegend()
    {
        const QString legend =
            QString::fromStdString(core::TheMapSession().MapImageFileName).section('.', 0, -2) + ".legend";
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        if (!picture.save(legend, "BMP")) return nullptr;
        form->Item("MapLegend1")->trigger();
        QCoreApplication::processEvents();
        return core::FindForm("fmLegend");
    }
};

TEST_F(LegendOfTheDemoMap, UnreadableLegendIsSaidAndTheWindowGoes)
{
    const QString legend = QString::fromStdString(core::TheMapSession().MapImageFileName).section('.', 0, -2) + ".legend";
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray bitmap;
    {
        QBuffer buffer(&bitmap);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.save(&buffer, "BMP"));
    }
    const std::pair<const char*, QByteArray> damaged[] = {
        {"text", "not a picture\r\n"},
        {"cut short", bitmap.left(40)},
        {"empty", QByteArray()},
    };
    for (const auto& [what, bytes] : damaged) {
        QFile file(legend);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        dialogs.asked.clear();
        form->Item("MapLegend1")->trigger();
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(dialogs.asked.size(), 1u) << what;
        EXPECT_NE(dialogs.asked[0].text.find(legend.toStdString()), std::string::npos) << what;
        EXPECT_NE(dialogs.asked[0].text.find("Bitmap image is not valid"), std::string::npos) << what;
        EXPECT_FALSE(core::FormExists("fmLegend")) << what;
        EXPECT_FALSE(form->Button("bLegend")->isChecked()) << what;
        EXPECT_FALSE(form->Item("MapLegend1")->isChecked()) << what;
    }
    // A readable legend still opens.
    ASSERT_TRUE(picture.save(legend, "BMP"));
    form->Item("MapLegend1")->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(core::FormExists("fmLegend"));
    EXPECT_TRUE(form->Item("MapLegend1")->isChecked());
    form->Item("MapLegend1")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(core::FormExists("fmLegend"));
}

// The legend's Print goes through the print dialog as every printout does: a PDF file named
// there is written; no printer and no file, or a printer that does not start, is said; a
// cancelled dialog prints nothing.
TEST_F(LegendOfTheDemoMap, PrintGoesThroughThePrintDialogAndSaysWhenNothingWasPrinted)
{
    QWidget* window = ShowLegend();
    ASSERT_NE(window, nullptr);
    const struct {
        const char* what;
        std::string file;
        bool accept;
        bool written;
        std::vector<std::string> said;
    } cases[] = {
        {"a PDF file", Path("legend.pdf"), true, true, {}},
        {"no printer, no file", "", true, false,
         {"Nothing was printed: there is no printer, and no file was chosen to print to."}},
        {"a file that cannot be written", Path("no such folder/legend.pdf"), true, false,
         {"Nothing was printed: the printer did not start the document."}},
        {"cancelled", Path("cancelled.pdf"), false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int shown = 0;
        platform::InstallPrintDialog([&shown, &c](QPrinter& printer, QWidget*) {
            ++shown;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(c.file));
            return c.accept;
        });
        dialogs.asked.clear();
        window->findChild<QPushButton*>("bPrint")->click();
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(dialogs.Texts(), c.said);
        if (!c.file.empty()) {
            EXPECT_EQ(QFileInfo::exists(QString::fromStdString(c.file)), c.written);
        }
    }
    platform::InstallPrintDialog({});
    window->close();
}

// A file that does not take the legend is said as a failed write, although the printer
// reports success: a full disk, and a size limit that leaves the file empty or cut short. A
// file with room afterwards says nothing.
TEST_F(LegendOfTheDemoMap, AFileThatDoesNotTakeThePrintIsSaid)
{
    QWidget* window = ShowLegend();
    ASSERT_NE(window, nullptr);
    const std::string whole = Path("whole.pdf"), empty = Path("empty.pdf"), cut = Path("cut.pdf");
    const struct {
        const char* what;
        std::string file;
        std::optional<rlim_t> room;  // bytes a file may take while Print runs
        std::vector<std::string> said;
    } cases[] = {
        {"room for it", whole, {}, {}},
        {"a full disk", "/dev/full", {}, {core::UnableToWriteText("/dev/full")}},
        {"no room at all", empty, 0, {core::UnableToWriteText(empty)}},
        {"room for part of it", cut, 512, {core::UnableToWriteText(cut)}},
        {"room for it again", whole, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::InstallPrintDialog([&c](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(c.file));
            return true;
        });
        dialogs.asked.clear();
        {
            std::optional<testsupport::NoRoomForFiles> noRoom;
            if (c.room) noRoom.emplace(*c.room);
            window->findChild<QPushButton*>("bPrint")->click();
        }
        EXPECT_EQ(dialogs.Texts(), c.said);
    }
    platform::InstallPrintDialog({});
    window->close();
    // The limits did what they stand for: an empty file, and a file cut short of the whole.
    EXPECT_EQ(QFileInfo(QString::fromStdString(empty)).size(), 0);
    EXPECT_EQ(QFileInfo(QString::fromStdString(cut)).size(), 512);
    EXPECT_GT(QFileInfo(QString::fromStdString(whole)).size(), 512);
}

}  // namespace
}  // namespace mapview
