// Start-up while no file can take a write (a full disk): every step that keeps a setting
// (the main tool bar hidden, the user tool bar, the start switches, the files named on the
// command line, the start pages) shows its failure as the exception handler does, and
// start-up goes on to its end.
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/startup_state.h"
#include "core/string_helpers.h"
#include "core/ui/form_registry.h"
#include "data/point_sets.h"
#include "data/track_store.h"
#include "tests/support/gps_pty.h"
#include "tests/support/no_room_for_files.h"
#include "tests/support/program_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDirIterator>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using testsupport::NoRoomForFiles;

struct StartUpFailingWrites : testsupport::ProgramTest {
    // Starts the program again with these settings and parameters while no file can be
    // written; every start page is closed as soon as it shows, its box ticked. The
    // receiver's port is a pseudo-terminal of the test's own, never the machine's.
    void StartWithoutRoom(const std::string& settings, const std::vector<std::string>& params)
    {
        QTimer closePages;
        bool answering = false;
        QObject::connect(&closePages, &QTimer::timeout, [this, &answering] {
            auto* page = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!page || answering) return;
            answering = true;
            ++pagesClosed;
            // Closed after the tick, whatever the tick's write said.
            QTimer::singleShot(0, page, [page, &answering] {
                page->reject();
                answering = false;
            });
            if (auto* box = page->findChild<QCheckBox*>()) box->click();
        });
        closePages.start(10);
        std::optional<NoRoomForFiles> noRoom;
        dialogs.asked.clear();
        Restart(
            [&] {
                std::ofstream(Path("trovim.ini"), std::ios::binary | std::ios::trunc)
                    << settings << "[Serial Ports]\r\nCOM1=" << receiver.DevicePath() << "\r\n";
                noRoom.emplace();
            },
            params);
        noRoom.reset();
    }
    std::size_t SettingsFailuresShown() const
    {
        std::size_t n = 0;
        for (const std::string& text : dialogs.Texts()) n += text == core::UnableToWriteText(core::SettingsFilePath());
        return n;
    }
    int pagesClosed = 0;
    testsupport::GpsPty receiver;
};

std::string Demo(const char* name) { return std::string(TROVIM_SOURCE_DIR) + "/resources/demo/" + name; }
std::string Fixture(const char* name) { return std::string(TROVIM_SOURCE_DIR) + "/tests/fixtures/data/" + name; }

struct Case {
    const char* what;
    std::string settings;  // besides the start pages switched off
    std::vector<std::string> params;
    bool writesSettings;  // a step of this case keeps a setting
    std::function<void(app::TfmMainForm& form, int pagesClosed)> expect;
};

const std::string kPagesOff = "[Help]\r\nShow Start=0\r\nGetting Started=0\r\n";

void ExpectMainToolbarHidden(app::TfmMainForm& form, int)
{
    EXPECT_FALSE(form.Item("MainToolbar1")->isChecked());
    EXPECT_TRUE(form.Button("bShowBar")->isVisible());
}

void ExpectUserToolbarShown(app::TfmMainForm& form, int)
{
    EXPECT_TRUE(form.toolbar1Bar->isVisible());
    EXPECT_TRUE(form.Item("UserToolbar1")->isChecked());
}

void ExpectSwitchWindowsShown(app::TfmMainForm&, int)
{
    for (const char* name : {"fmMovingMapControl", "fmNavControl", "fmGPSfix"}) {
        const QWidget* window = core::FindForm(name);
        EXPECT_TRUE(window && window->isVisible()) << name;
    }
}

void ExpectFilesLoaded(app::TfmMainForm&, int)
{
    EXPECT_EQ(core::TheMapSession().MapFileName, Demo("demo.map"));
    EXPECT_EQ(core::TheMapSession().WaypointFileName, Demo("demo.wpt"));
    EXPECT_EQ(core::TheMapSession().EventFileName, Fixture("events_golden.evt"));
    EXPECT_EQ(core::TheMapSession().RouteFileName, Demo("demo.rte"));
    EXPECT_NE(data::GetLastTrackPoint(1), nullptr);
    EXPECT_GT(data::PointSetTable[1].PointCount, 0);
}

void ExpectPagesShown(app::TfmMainForm&, int pagesClosed) { EXPECT_EQ(pagesClosed, 2); }

const std::vector<std::string> kSwitches = {"/MMSTART", "/MMCONTROL", "/NAVCONTROL", "/GPSFIX"};
const std::vector<std::string> kFiles = {Demo("demo.map"), Demo("demo.wpt"), Fixture("events_golden.evt"), Demo("demo.rte"),
                                         Demo("demo.plt"), Fixture("tracks/golden.pnt")};

TEST_F(StartUpFailingWrites, EveryStepShowsItsFailureAndStartUpGoesOn)
{
    // The help pages beside the program, for the start pages.
    const QString help = QString(TROVIM_SOURCE_DIR) + "/resources/help/trovimapper";
    QDir().mkpath(QString::fromStdString(Path("trovimapper")));
    for (QDirIterator it(help, QDir::Files); it.hasNext();) {
        const QString file = it.next();
        QFile::copy(file, QString::fromStdString(Path("trovimapper/")) + it.fileName());
    }
    std::vector<std::string> everything = kSwitches;
    everything.insert(everything.end(), kFiles.begin(), kFiles.end());
    const std::vector<Case> cases = {
        {"the main tool bar hidden", kPagesOff + "[System]\r\nToolbar Visible=0\r\n", {}, true, ExpectMainToolbarHidden},
        {"the user tool bar shown", kPagesOff + "[System]\r\nUser Toolbar Visible=1\r\n", {}, false,
         ExpectUserToolbarShown},
        {"the start switches", kPagesOff, kSwitches, false, ExpectSwitchWindowsShown},
        {"files on the command line", kPagesOff, kFiles, false, ExpectFilesLoaded},
        {"the start pages", "[Help]\r\nShow Start=1\r\nGetting Started=1\r\n", {}, true, ExpectPagesShown},
        {"all of them",
         "[Help]\r\nShow Start=1\r\nGetting Started=1\r\n[System]\r\nToolbar Visible=0\r\nUser Toolbar Visible=1\r\n",
         everything, true,
         [](app::TfmMainForm& form, int pagesClosed) {
             for (const auto expect : {ExpectMainToolbarHidden, ExpectUserToolbarShown, ExpectSwitchWindowsShown,
                                       ExpectFilesLoaded, ExpectPagesShown})
                 expect(form, pagesClosed);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pagesClosed = 0;
        StartWithoutRoom(c.settings, c.params);
        ASSERT_NE(form, nullptr);
        // Start-up ran to its last step.
        EXPECT_FALSE(core::Startup().StartingUp);
        EXPECT_EQ(form->FileMenu->actions().value(0)->menu(), form->LoadMenu);
        EXPECT_TRUE(form->isVisible());
        c.expect(*form, pagesClosed);
        if (c.writesSettings) {
            EXPECT_GE(SettingsFailuresShown(), 1u);
        }
        // Whatever failed is said in the handler's words (or as its own message says it).
        for (const platform::ScriptedDialogs::Asked& asked : dialogs.asked)
            EXPECT_EQ(asked.text, core::UnableToWriteText(core::SettingsFilePath())) << asked.kind;
        EXPECT_TRUE(core::RunCommand("Zoom1001Click"));
    }
}

}  // namespace
