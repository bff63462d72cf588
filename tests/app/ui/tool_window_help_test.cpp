// The Help buttons of the small map tool windows open their own pages of the program's help.
#include "core/command_registry.h"
#include "core/ui/form_registry.h"
#include "core/ui/help.h"
#include "platform/ui/help_browser.h"
#include "tests/support/program_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <gtest/gtest.h>

#include <string>

namespace {

struct ToolWindowHelpTest : testsupport::ProgramTest {};

TEST_F(ToolWindowHelpTest, EachHelpButtonOpensItsWindowsPage)
{
    // The program's own help pages beside the program.
    ASSERT_TRUE(QFile::link(TROVIM_SOURCE_DIR "/resources/help/trovimapper", QString::fromStdString(Path("trovimapper"))));
    struct Case {
        const char* command;
        const char* form;
        const char* page;
    };
    const Case cases[] = {
        {"RangeRingsSetup1Click", "fmRangeRings", "range_rings.html"},
        {"MarkNearestWaypoints1Click", "fmNearest", "nearest_waypoint.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        ASSERT_TRUE(core::RunCommand(c.command));
        QWidget* window = core::FindForm(c.form);
        ASSERT_NE(window, nullptr);
        auto* help = window->findChild<QPushButton*>("bHelp");
        ASSERT_NE(help, nullptr);
        help->click();
        const platform::HelpPane* pane = platform::HelpWindowPane();
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(QFileInfo(QString::fromStdString(pane->PageFile())).fileName().toStdString(), c.page);
        core::CloseAllHtmlHelp();
        window->close();
    }
}

}  // namespace
