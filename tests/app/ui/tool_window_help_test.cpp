// The Help buttons of the small map tool windows open their own pages of the program's help.
#include "core/command_registry.h"
#include "core/ui/form_registry.h"
#include "core/ui/help.h"
#include "platform/ui/help_browser.h"
#include "tests/support/program_fixture.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QThread>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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
    // The map-creation settings window is modal: its Help is pressed while it is open.
    std::string page;
    OnNext<QDialog>([&page](QDialog& window) {
        EXPECT_EQ(window.objectName(), "fmMapCrConfig");
        if (auto* help = window.findChild<QPushButton*>("bHelp")) help->click();
        if (const platform::HelpPane* pane = platform::HelpWindowPane())
            page = QFileInfo(QString::fromStdString(pane->PageFile())).fileName().toStdString();
        core::CloseAllHtmlHelp();
        window.reject();
    });
    ASSERT_TRUE(core::RunCommand("MapCreateConfiguration1Click"));
    EXPECT_EQ(page, "kivmc_configuration.html");
}

// With the companion help viewer beside the program, the Help buttons of the moving-map and
// navigation tool windows start it with the help kind "h" and their own page, as every
// other Help button does.
TEST_F(ToolWindowHelpTest, NavigationWindowsHandTheirPageToTheCompanionViewer)
{
    const std::string log = Path("viewer.log"), viewer = Path("kivhelp2");
    std::ofstream(viewer) << "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done >> \"" << log << "\"\n";
    std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
    struct Case {
        const char* command;
        const char* form;
        const char* page;
    };
    const Case cases[] = {
        {"TrackMoveControl1Click", "fmTrackMove", "track_move_control.html"},
        {"TrackReplayControl1Click", "fmTrackReplay", "track_replay.html"},
        {"SoftwareSimulator1Click", "fmMMsimulator", "nmea_simulator.html"},
        {"MovingMapControl1Click", "fmMovingMapControl", "moving_map_control.html"},
        {"NavigationControl1Click", "fmNavControl", "navigation.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        std::filesystem::remove(log);
        ASSERT_TRUE(core::RunCommand(c.command));
        QWidget* window = core::FindForm(c.form);
        ASSERT_NE(window, nullptr);
        auto* help = window->findChild<QAbstractButton*>("bHelp");
        ASSERT_NE(help, nullptr);
        help->click();
        const std::string expected = std::string("[h]\n[") + c.page + "]\n[]\n";
        std::string logged;
        for (int wait = 0; wait < 100 && logged != expected; ++wait) {
            QThread::msleep(20);
            std::ifstream in(log);
            logged.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        EXPECT_EQ(logged, expected);
        window->close();
    }
}

}  // namespace
