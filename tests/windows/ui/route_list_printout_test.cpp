// The route list printed into a PDF and read back with poppler's pdftotext: headings in
// the distance unit, leg distances and bearings from the last printed point, totals, the
// continuation pages; the window's "No Routes are loaded" entry prints nothing.
#include "windows/ui/list_printout.h"

#include "app/program_state.h"
#include "core/globals.h"
#include "data/object_tables.h"
#include "mapview/ui/print_object.h"
#include "platform/scripted_dialogs.h"
#include "platform/ui/print_device.h"
#include "tests/support/tool_output.h"
#include "windows/ui/print_route_window.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPrinter>
#include <QTemporaryDir>

#include <filesystem>
#include <regex>

namespace windows {
namespace {

// Fills the global route table, prints chosen routes through the real print path into a PDF and
// checks the text that poppler's tools extract from it. Print joins these steps: printer, print
// device, print object and PrintRouteList, then pdfinfo for the page count and pdftotext for the
// text. The last test goes through the print window instead and looks only at its list and at
// whether a file appears.
class RouteListPrintoutTest : public testing::Test {
protected:
    void SetUp() override
    {
        app::ResetAllState();
        platform::InstallDialogs(&dialogs);
        for (auto& r : data::RouteTable) r = data::RouteRecord{};
        core::TheSettings().NumRoutes = 20;
        core::TheSettings().NumRouteWaypoints = 255;
        // Decides the "Distance nm" heading and the unit of the distances the tests expect.
        core::TheSettings().DistanceUnit = "Nautical Miles";
        core::TheMapSession().MapName = "Test map";
    }
    void TearDown() override
    {
        for (auto& r : data::RouteTable) r = data::RouteRecord{};
        platform::InstallDialogs(nullptr);
        app::ResetAllState();
    }
    // Fills one slot of a route; the tests count the slots from 1. The position is stored in the
    // route point itself, so no waypoint table entry is needed.
    static void SetPoint(int route, int p, int number, const char* name, double lat, double lon)
    {
        data::RouteWpRecord& w = data::RouteTable[std::size_t(route)].Wprr[std::size_t(p)];
        w.WaypointNumber = number;
        w.Name = name;
        w.Lat = lat;
        w.Lon = lon;
    }
    // Prints the routes into a PDF; its text laid out as on paper, and the page count.
    std::pair<std::string, int> Print(const std::vector<int>& routes)
    {
        const QString file = dir.filePath("routes.pdf");
        {
            // The inner block ends the job: print object, device and printer are destroyed in that
            // order, and the PDF is complete before the tools open it.
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            printer.setPageSize(QPageSize(QPageSize::A4));
            auto device = platform::CreatePrinterDevice(printer);
            mapview::TPrintObject print(*device);
            PrintRouteList(print, routes, "12/12/2026 10:00");
        }
        const std::string path = file.toStdString();
        const std::string info = testsupport::ToolOutput("pdfinfo '" + path + "'");
        std::smatch m;
        // Without a "Pages:" line the count is 0, which fails the page checks of the tests.
        const int pages = std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(m[1]) : 0;
        // -layout keeps the columns of a row on one text line, on which the regular expressions
        // rely, and the final "-" sends the text to standard output.
        return {testsupport::ToolOutput("pdftotext -layout '" + path + "' -"), pages};
    }

    platform::ScriptedDialogs dialogs;
    QTemporaryDir dir;
};

TEST_F(RouteListPrintoutTest, LegsAreMeasuredFromTheLastPrintedPoint)
{
    // pdfinfo comes in the same poppler-utils package, so asking for one tool is enough.
    if (!testsupport::HaveTool("pdftotext")) GTEST_SKIP() << "no poppler-utils";
    data::RouteTable[3].Name = "Northward";
    SetPoint(3, 1, 11, "START", 50.0, 10.0);
    SetPoint(3, 3, 12, "MIDDLE", 50.5, 10.0);  // point 2 is empty
    SetPoint(3, 4, 13, "END", 51.0, 10.0);
    // \xFC is ü in the one-byte encoding of the stored names; the PDF text comes back as UTF-8.
    // The escape ends before the r, which is no hex digit.
    data::RouteTable[4].Name = "Z\xFCrich";  // the engine's text
    SetPoint(4, 1, 21, "ALONE", 48.0, 9.0);
    const auto [text, pages] = Print({3, 4});
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(std::regex_search(text, std::regex("Map Name +: +Test map")));
    for (const char* heading : {"Route List", "Num", "Wp Num", "Wp Name", "Distance nm", "True Bearing", "Mag Bearing"})
        EXPECT_NE(text.find(heading), std::string::npos) << heading << "\n" << text;
    // Half a degree of latitude due north is about 30 nautical miles.
    std::smatch m;
    // The leg runs from MIDDLE at 50.5 to END at 51.0, with three decimals for the distance and
    // one for the bearing.
    ASSERT_TRUE(std::regex_search(text, m, std::regex("13 +END +(\\d+\\.\\d{3}) +(\\d+\\.\\d)"))) << text;
    EXPECT_NEAR(std::stod(m[1]), 30.0, 0.2);
    EXPECT_NEAR(std::stod(m[2]), 0.0, 0.05);
    // 30 + 30 = 60: the leg to MIDDLE is measured from START, across the empty slot 2.
    ASSERT_TRUE(std::regex_search(text, m, std::regex("Total Distance +(\\d+\\.\\d{3})"))) << text;
    EXPECT_NEAR(std::stod(m[1]), 60.0, 0.4);
    // The line ends after the name, since the first point has no earlier one to measure from.
    EXPECT_TRUE(std::regex_search(text, std::regex("3 +Northward +11 +START *\n")));
    // One point: no leg and no total.
    EXPECT_TRUE(std::regex_search(text, std::regex("4 +Zürich +21 +ALONE *\n"))) << text;
    // First and last match are the same, so only the route with legs has a total.
    EXPECT_EQ(text.find("Total Distance"), text.rfind("Total Distance"));
}

TEST_F(RouteListPrintoutTest, LongRoutesContinueOnNewPages)
{
    if (!testsupport::HaveTool("pdftotext")) GTEST_SKIP() << "no poppler-utils";
    data::RouteTable[1].Name = "Long";
    // 150 rows are enough to fill at least three A4 pages.
    for (int p = 1; p <= 150; ++p) SetPoint(1, p, p, "WP", 50.0 + p * 0.01, 10.0);
    const auto [text, pages] = Print({1});
    EXPECT_GE(pages, 3);
    std::size_t continued = 0;
    for (std::size_t at = text.find("Route List continued ....."); at != std::string::npos;
         at = text.find("Route List continued .....", at + 1))
        ++continued;
    // Each page but the first carries the continuation heading once.
    EXPECT_EQ(int(continued), pages - 1);
}

TEST_F(RouteListPrintoutTest, TheNoRoutesEntryStartsNoPrintJob)
{
    TfmPrintRoute window;
    window.FillRouteList();
    ASSERT_EQ(window.RouteList->count(), 1);
    EXPECT_EQ(window.RouteList->item(0)->text(), "No Routes are loaded");
    const QString file = dir.filePath("none.pdf");
    // The window's own printer is sent to a file, so that a job started by mistake would leave
    // that file behind.
    window.Printer().setOutputFormat(QPrinter::PdfFormat);
    window.Printer().setOutputFileName(file);
    // The entry is selected like a route, so the print button has to tell it apart from one.
    window.RouteList->item(0)->setSelected(true);
    window.bPrintClick();
    EXPECT_FALSE(std::filesystem::exists(file.toStdString()));

    SetPoint(7, 1, 1, "A", 50, 10);
    data::RouteTable[7].Name = "Z\xFCrich";
    data::RouteTable[7].Description = "Trip to 47\xB0 N";
    window.FillRouteList();
    // The number is padded to three digits, and the bytes FC and B0 become U+00FC and U+00B0.
    EXPECT_EQ(window.RouteList->item(0)->text(), QStringLiteral("007 - Z\u00FCrich * Trip to 47\u00B0 N"));
}

}  // namespace
}  // namespace windows
