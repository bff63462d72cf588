// "Print Waypoint List", "Print Event List" and "Print Route List" from the main window with
// the demo map: Print opens the print dialog, the list printed to the PDF file it names holds
// the names as written (read back with poppler's pdftotext); with no printer and no file, or
// with a printer that does not start the job, the user is told that nothing was printed, and a
// file that does not take the printout is said; a cancelled dialog prints nothing. Under a
// language the headings print in it. The waypoint and event windows close once printed, the
// route window stays open; all three stay open when nothing was printed.
#include "core/command_registry.h"
#include "core/string_helpers.h"
#include "data/object_tables.h"
#include "platform/ui/print_device.h"
#include "tests/support/program_fixture.h"
#include "tests/support/pseudo_translation.h"
#include "tests/support/tool_output.h"

#include <QDialog>
#include <QFileInfo>
#include <QPrinter>
#include <QPushButton>

namespace {

struct ListPrintCommand {
    const char* handler;
    const char* title;    // the printout's title
    const char* heading;  // its first column's head
    const char* printed;  // the status once printed
};
constexpr ListPrintCommand kListPrintCommands[] = {
    {"PrintWaypointListClick", "Waypoint List", "Num", "Waypoints Printed"},
    {"PrintEventList1Click", "Event List", "Number", "Events Printed"},
    {"PrintRouteList1Click", "Route List", "Num", "Routes Printed"}};

struct ListPrintCommandTest : testsupport::DemoMapTest {
    void SetUp() override
    {
        DemoMapTest::SetUp();
        data::WayPoints& wp = data::WaypointTable[1];
        wp.Name = "Z\xFCrich";
        wp.Lat = 45.3, wp.Lon = -29.5;
        data::EventTable[1].Lat = 45.3, data::EventTable[1].Lon = -29.5;
        data::RouteRecord& route = data::RouteTable[5];
        route.Name = "Z\xFCrich tour";
        route.Wprr[1].WaypointNumber = 1, route.Wprr[1].Name = "Z\xFCrich";
        route.Wprr[1].Lat = 45.3, route.Wprr[1].Lon = -29.5;
    }
    void TearDown() override
    {
        platform::InstallPrintDialog({});
        DemoMapTest::TearDown();
    }
    // Runs the command, then in its window selects every route there is, presses Print and
    // closes it when it stayed open (openAfterPrint tells).
    void PressPrint(const ListPrintCommand& command)
    {
        OnNext<QDialog>([this](QDialog& window) {
            if (auto* all = window.findChild<QPushButton*>("bSelectall")) all->click();
            window.findChild<QPushButton*>("bPrint")->click();
            openAfterPrint = window.isVisible();
            window.close();
        });
        ASSERT_TRUE(core::RunCommand(command.handler));
    }
    // A print dialog that answers with the file (none: no printer and no file) or a Cancel.
    void AnswerPrintDialog(const std::string& file, bool accept = true)
    {
        platform::InstallPrintDialog([this, file, accept](QPrinter& printer, QWidget*) {
            ++shown;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(file));
            return accept;
        });
    }

    int shown = 0;
    bool openAfterPrint = false;
};

TEST_F(ListPrintCommandTest, EachListPrintsThroughThePrintDialog)
{
    if (!testsupport::HaveTool("pdftotext")) GTEST_SKIP() << "no poppler-utils";
    for (const ListPrintCommand& command : kListPrintCommands) {
        SCOPED_TRACE(command.handler);
        const std::string pdf = Path("list.pdf");
        std::remove(pdf.c_str());
        shown = 0;
        AnswerPrintDialog(pdf);
        PressPrint(command);
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(openAfterPrint, std::string(command.handler) == "PrintRouteList1Click")
            << "the waypoint and event lists close once printed, the route list stays open";
        ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(pdf)));
        const std::string text = testsupport::ToolOutput("pdftotext -layout '" + pdf + "' -");
        EXPECT_NE(text.find(command.title), std::string::npos) << text;
        if (std::string(command.handler) != "PrintEventList1Click") {
            EXPECT_NE(text.find("Zürich"), std::string::npos) << text;  // events print no names
        }
        EXPECT_TRUE(dialogs.Texts().empty());
        EXPECT_EQ(form->StatusText(0), command.printed);
    }
}

// Under a language, a printout's title, file captions and column heads are the language's.
TEST_F(ListPrintCommandTest, ListsPrintTheirHeadingsInTheLanguage)
{
    if (!testsupport::HaveTool("pdftotext")) GTEST_SKIP() << "no poppler-utils";
    const testsupport::PseudoLanguage language;
    for (const ListPrintCommand& command : kListPrintCommands) {
        SCOPED_TRACE(command.handler);
        const std::string pdf = Path("list.pdf");
        std::remove(pdf.c_str());
        AnswerPrintDialog(pdf);
        PressPrint(command);
        const std::string text = testsupport::ToolOutput("pdftotext -layout '" + pdf + "' -");
        for (const char* english : {command.title, command.heading, "Map Name"})
            EXPECT_NE(text.find(testsupport::PseudoTranslated(english).toStdString()), std::string::npos)
                << english << " in\n" << text;
    }
}

TEST_F(ListPrintCommandTest, NothingPrintedIsToldAndACancelPrintsNothing)
{
    for (const ListPrintCommand& command : kListPrintCommands) {
        SCOPED_TRACE(command.handler);
        dialogs.asked.clear();
        AnswerPrintDialog("");
        PressPrint(command);
        EXPECT_TRUE(openAfterPrint) << "kept open to try again";
        EXPECT_EQ(
            dialogs.Texts(),
            std::vector<std::string>{"Nothing was printed: there is no printer, and no file was chosen to print to."});

        // A file that cannot be written: the printer does not start the job.
        dialogs.asked.clear();
        AnswerPrintDialog(Path("no such folder/list.pdf"));
        PressPrint(command);
        EXPECT_EQ(dialogs.Texts(),
                  std::vector<std::string>{"Nothing was printed: the printer did not start the document."});

        // A file on a full disk: the printer reports success, the failed write is said, and
        // the list is not said to be printed.
        dialogs.asked.clear();
        AnswerPrintDialog("/dev/full");
        PressPrint(command);
        EXPECT_TRUE(openAfterPrint) << "kept open to try again";
        EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{core::UnableToWriteText("/dev/full")});
        EXPECT_NE(form->StatusText(0), command.printed);

        dialogs.asked.clear();
        const std::string pdf = Path("cancelled.pdf");
        AnswerPrintDialog(pdf, false);
        PressPrint(command);
        EXPECT_TRUE(dialogs.Texts().empty());
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(pdf)));
    }
}

}  // namespace
