// The waypoint and event lists printed into a PDF and read back with poppler's pdftotext:
// columns and headings, the empty altitude, the map feature waypoints, the continuation
// pages, and two events a line.
#include "windows/ui/list_printout.h"

#include "app/program_state.h"
#include "core/globals.h"
#include "data/object_tables.h"
#include "mapview/ui/print_object.h"
#include "platform/ui/print_device.h"
#include "tests/support/object_store_fixture.h"
#include "tests/support/tool_output.h"

#include <gtest/gtest.h>

#include <QPrinter>
#include <QTemporaryDir>

#include <regex>

namespace windows {
namespace {

// Prints lists into a PDF and checks the text that external tools read back from it. A test fills
// slots of the global tables and hands a printout function to Print, which runs it on an A4 PDF
// printer and returns the laid-out text with the page count. Expectations are regular expressions
// that let the spaces between columns vary. The tests skip themselves when pdftotext is absent,
// and both SetUp and TearDown reset the program state the tables and settings live in.
class ObjectListPrintoutTest : public testing::Test {
protected:
    void SetUp() override
    {
        app::ResetAllState();
        // With this format the coordinates come out as decimal degrees with six places, such as
        // 50.5 as 50.500000.
        core::TheMapSession().LatLonFormat = "d";
        core::TheSettings().WaypointCapacity = 1000;
        core::TheSettings().EventCapacity = 1000;
        // Printing in the session's own source datum keeps the coordinates as stored, which the
        // expected texts rely on.
        options.datum = core::TheMapSession().SourceDatumIndex;
    }
    void TearDown() override
    {
        app::ResetAllState();
    }
    // The printout's text laid out as on paper, and its page count.
    template <class Printout>
    std::pair<std::string, int> Print(Printout printout)
    {
        const QString file = dir.filePath("list.pdf");
        {
            // The enclosing block destroys the print object, the device and then the printer, so
            // the PDF is complete before the tools open it.
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            printer.setPageSize(QPageSize(QPageSize::A4));
            auto device = platform::CreatePrinterDevice(printer);
            mapview::TPrintObject print(*device);
            printout(print, options, "12/12/2026 10:00");
        }
        const std::string path = file.toStdString();
        std::smatch m;
        // Kept in a named string because the match results point into it.
        const std::string info = testsupport::ToolOutput("pdfinfo '" + path + "'");
        // Without a "Pages:" line the count is 0, so the page expectations fail instead of stoi
        // throwing.
        const int pages = std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(m[1]) : 0;
        // The layout option keeps the columns of a row on one text line, and the final dash sends
        // the text to standard output.
        return {testsupport::ToolOutput("pdftotext -layout '" + path + "' -"), pages};
    }
    static int Count(const std::string& text, const std::string& what)
    {
        int n = 0;
        // The search resumes one character after each hit, so overlapping occurrences count too.
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }

    ObjectListOptions options;
    QTemporaryDir dir;
};

TEST_F(ObjectListPrintoutTest, WaypointListColumnsAndFeatureWaypoints)
{
    if (!testsupport::HaveTool("pdftotext")) GTEST_SKIP() << "no poppler-utils";
    data::WayPoints& a = data::WaypointTable[4];
    // The altitude 1000.4 is expected as 1000, and the single byte B0 as a degree sign in the
    // UTF-8 output.
    a.Name = "ALPHA", a.Lat = 50.5, a.Lon = 10.25, a.Altitude = 1000.4f, a.Description = "First at 50\xB0 N";
    data::WayPoints& b = data::WaypointTable[9];
    // The altitude keeps its default, which prints as blank: the description follows the longitude
    // directly.
    b.Name = "BRAVO", b.Lat = -33.125, b.Lon = 151.5, b.Description = "No height";  // altitude -777
    data::MapFeatures& f = data::MapFeatureTable[2];
    // Having no waypoint number, the feature is expected under its own heading, with asterisks in
    // the first two columns.
    f.Lat = 49.0, f.Lon = 9.0, f.Name = "Z\xFCrich";  // no waypoint number
    const auto [text, pages] = Print(PrintWaypointList);
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(std::regex_search(text, std::regex("Num +Name +Latitude +Longitude +Alt\\(ft\\) +Description")))
        << text;
    EXPECT_TRUE(std::regex_search(text, std::regex("4 +ALPHA +50\\.500000 +10\\.250000 +1000 +First at 50° N")));
    EXPECT_TRUE(std::regex_search(text, std::regex("9 +BRAVO +-33\\.125000 +151\\.500000 +No height"))) << text;
    EXPECT_TRUE(std::regex_search(
        text, std::regex("Map Feature Waypoints\\s+\\*\\*\\*\\* +\\*\\*\\*\\* +49\\.000000 +9\\.000000 +Zürich")))
        << text;

    options.altitude = options.description = false;
    core::TheSettings().AltitudeUnit = "Meters";
    const std::string narrow = Print(PrintWaypointList).first;
    EXPECT_EQ(narrow.find("Description"), std::string::npos);
    // Searched without the unit, since the setting has just changed from feet to metres.
    EXPECT_EQ(narrow.find("Alt("), std::string::npos);
}

TEST_F(ObjectListPrintoutTest, LongListsContinueWithTheirHeadings)
{
    if (!testsupport::HaveTool("pdftotext")) GTEST_SKIP() << "no poppler-utils";
    for (int i = 1; i <= 120; ++i) {
        data::WaypointTable[i].Name = "WP" + std::to_string(i);
        data::WaypointTable[i].Lat = 40 + i * 0.01, data::WaypointTable[i].Lon = 5;
    }
    const auto [text, pages] = Print(PrintWaypointList);
    EXPECT_GE(pages, 3);
    // The first page has no continuation line, so three pages would give two.
    EXPECT_EQ(Count(text, "Waypoint List continued ....."), pages - 1);
    // These waypoints have no description text, so the word occurs only in the headings, once a
    // page.
    EXPECT_EQ(Count(text, "Description"), pages);
    EXPECT_NE(text.find("WP120"), std::string::npos);
}

TEST_F(ObjectListPrintoutTest, EventsPrintTwoALine)
{
    if (!testsupport::HaveTool("pdftotext")) GTEST_SKIP() << "no poppler-utils";
    // An odd number of events leaves the last one alone on its line. Latitudes are 45 plus the
    // number: 46, 47 and 50.
    for (int e : {1, 2, 5}) {
        data::EventTable[e].Lat = 45 + e, data::EventTable[e].Lon = 7;
        data::EventTable[e].Symbol = 3;
    }
    const auto [text, pages] = Print(PrintEventList);
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(
        std::regex_search(text, std::regex("Number +Symbol +Latitude +Longitude +Number +Symbol +Latitude +Longitude")))
        << text;
    EXPECT_TRUE(std::regex_search(text, std::regex("1 +3 +46\\.000000 +7\\.000000 +2 +3 +47\\.000000 +7\\.000000")));
    // The line breaks on both sides prove that nothing else shares the line with event 5.
    EXPECT_TRUE(std::regex_search(text, std::regex("\n *5 +3 +50\\.000000 +7\\.000000 *\n")));
}

}  // namespace
}  // namespace windows
