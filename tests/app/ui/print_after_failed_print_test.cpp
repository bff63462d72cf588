// Every print window that keeps its printer while it is open prints a whole PDF after a
// print whose file did not take the document (a full disk, no room at all, room for part of
// it) or could not be made, from the same window, however often failures and prints with
// room take turns.
#include "core/command_registry.h"
#include "core/string_helpers.h"
#include "data/object_tables.h"
#include "mapview/ui/print_map_window.h"
#include "platform/ui/print_device.h"
#include "tests/support/no_room_for_files.h"
#include "tests/support/program_fixture.h"
#include "tests/support/tool_output.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPushButton>

#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

struct PrintWindow {
    const char* handler;
    // The window set up before its first Print.
    void (*prepare)(QDialog& window);
    bool closesOncePrinted;
};

// The whole demo map on one page.
void OneMapPage(QDialog& window)
{
    auto& map = dynamic_cast<mapview::TfmPrintDRG&>(window);
    map.SelectMode(mapview::MapPrintMode::MapScale);
    map.rgPage4Click();
    map.scale->setEditText("500,000");
}

void EveryRoute(QDialog& window) { window.findChild<QPushButton*>("bSelectall")->click(); }

void AsItOpens(QDialog&) {}

constexpr PrintWindow kPrintWindows[] = {{"PrintDRGMaptoScale1Click", OneMapPage, false},
                                         {"PrintRouteList1Click", EveryRoute, false},
                                         {"PrintWaypointListClick", AsItOpens, true},
                                         {"PrintEventList1Click", AsItOpens, true}};

// One press of Print: the file the print dialog names, the bytes a file may take meanwhile
// (none given: as many as it needs), and the box that says the failure (none: it prints).
struct PrintTry {
    const char* what;
    std::string file;
    std::optional<rlim_t> room;
    std::string said;
};

constexpr const char* kFullDisk = "/dev/full";

// A whole PDF as its definition has it: the header first and the end-of-file marker last.
bool WholePdf(const std::string& file)
{
    QFile pdf(QString::fromStdString(file));
    if (!pdf.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = pdf.readAll();
    return bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF");
}

struct PrintAfterAFailedPrint : testsupport::DemoMapTest {
    void SetUp() override
    {
        DemoMapTest::SetUp();
        // Hiding the cursor zoom window while the map prints keeps its place in the
        // settings, which a size limit would refuse too: it stays off.
        auto* zoom = form->findChild<QAbstractButton*>("bZoomWindow");
        ASSERT_NE(zoom, nullptr);
        if (zoom->isChecked()) zoom->click();
        // Lists of a few pages: their files outgrow what a file takes in before it writes
        // (16 KiB), so a write fails while the document is written, as the map's do.
        for (int i = 1; i <= 400; ++i) {
            const double lat = 45.0 + i * 0.001, lon = -29.9 + i * 0.002;
            data::EventTable[std::size_t(i)].Lat = lat, data::EventTable[std::size_t(i)].Lon = lon;
            if (i > 200) continue;
            data::WayPoints& wp = data::WaypointTable[std::size_t(i)];
            wp.Name = "Point " + std::to_string(i);
            wp.Description = "A waypoint of the list printed after a failed print";
            wp.Lat = lat, wp.Lon = lon;
        }
        for (int r = 1; r <= 4; ++r) {
            data::RouteRecord& route = data::RouteTable[std::size_t(r)];
            route.Name = "Route " + std::to_string(r);
            for (int p = 1; p <= 50; ++p) {
                const int number = 50 * (r - 1) + p;
                const data::WayPoints& wp = data::WaypointTable[std::size_t(number)];
                data::RouteWpRecord& point = route.Wprr[std::size_t(p)];
                point.WaypointNumber = number, point.Name = wp.Name;
                point.Lat = wp.Lat, point.Lon = wp.Lon;
            }
        }
    }
    void TearDown() override
    {
        platform::InstallPrintDialog({});
        DemoMapTest::TearDown();
    }
};

TEST_F(PrintAfterAFailedPrint, TheSameWindowPrintsAWholePdf)
{
    const bool pdfinfo = testsupport::HaveTool("pdfinfo");
    const std::string empty = Path("empty.pdf"), cut = Path("cut.pdf");
    const PrintTry tries[] = {
        {"a full disk", kFullDisk, {}, core::UnableToWriteText(kFullDisk)},
        {"room for it", Path("first.pdf"), {}, {}},
        {"no room at all", empty, 0, core::UnableToWriteText(empty)},
        {"room for it again", Path("second.pdf"), {}, {}},
        {"room for part of it", cut, 2048, core::UnableToWriteText(cut)},
        {"a folder that is not there", Path("gone/list.pdf"), {},
         "Nothing was printed: the printer did not start the document."},
        {"a full disk again", kFullDisk, {}, core::UnableToWriteText(kFullDisk)},
        {"room for it once more", Path("third.pdf"), {}, {}},
    };
    const PrintTry& last = tries[std::size(tries) - 1];
    for (const PrintWindow& printWindow : kPrintWindows) {
        SCOPED_TRACE(printWindow.handler);
        int printed = 0;
        OnNext<QDialog>([&](QDialog& window) {
            printWindow.prepare(window);
            for (const PrintTry& attempt : tries) {
                // A window that closes once printed has its one print with room last.
                if (printWindow.closesOncePrinted && attempt.said.empty() && &attempt != &last) continue;
                SCOPED_TRACE(attempt.what);
                if (attempt.file != kFullDisk) QFile::remove(QString::fromStdString(attempt.file));
                platform::InstallPrintDialog([&attempt](QPrinter& printer, QWidget*) {
                    printer.setOutputFormat(QPrinter::PdfFormat);
                    printer.setOutputFileName(QString::fromStdString(attempt.file));
                    printer.setPageSize(QPageSize(QPageSize::Letter));
                    return true;
                });
                dialogs.asked.clear();
                {
                    std::optional<testsupport::NoRoomForFiles> noRoom;
                    if (attempt.room) noRoom.emplace(*attempt.room);
                    window.findChild<QPushButton*>("bPrint")->click();
                }
                if (!attempt.said.empty()) {
                    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{attempt.said});
                    ASSERT_TRUE(window.isVisible()) << "kept open to try again";
                    if (attempt.room) {  // the limit did what it stands for
                        EXPECT_EQ(QFileInfo(QString::fromStdString(attempt.file)).size(), qint64(*attempt.room));
                    }
                    continue;
                }
                ++printed;
                EXPECT_TRUE(dialogs.Texts().empty());
                EXPECT_TRUE(WholePdf(attempt.file));
                EXPECT_GT(QFileInfo(QString::fromStdString(attempt.file)).size(), 16 * 1024)
                    << "a printout that a file takes in whole before it writes fails only at its end";
                if (pdfinfo) {
                    const std::string info = testsupport::ToolOutput("pdfinfo '" + attempt.file + "'");
                    // The sheet the print dialog chose: a new engine keeps the printer's settings.
                    EXPECT_NE(info.find("612 x 792 pts (letter)"), std::string::npos) << info;
                }
                EXPECT_EQ(window.isVisible(), !printWindow.closesOncePrinted);
            }
            window.close();
        });
        ASSERT_TRUE(core::RunCommand(printWindow.handler));
        EXPECT_EQ(printed, printWindow.closesOncePrinted ? 1 : 3);
    }
}

}  // namespace
