// Start-up while no file can take a write (a full disk): every step that keeps a setting
// (the main tool bar hidden, the user tool bar, the start switches, the files named on the
// command line, the start pages) shows its failure as the exception handler does, and
// start-up goes on to its end.
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/startup_state.h"
#include "core/string_helpers.h"
#include "core/ui/form_registry.h"
#include "data/point_sets.h"
#include "data/track_store.h"
#include "tests/support/gps_pty.h"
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

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Standard output or error held in memory and written out when the holder ends: while no
// file takes a write, a run whose output goes to a file would lose what the program and
// the test's checks say.
class HeldOutput {
public:
    explicit HeldOutput(int fd) : fd_(fd)
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) return;
        std::fflush(nullptr);
        saved_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
        ::dup2(ends[1], fd_);
        ::close(ends[1]);
        read_ = ends[0];
        drain_ = std::thread([this] { Drain(); });
    }
    ~HeldOutput()
    {
        if (read_ < 0) return;
        std::fflush(nullptr);
        ::dup2(saved_, fd_);
        ::close(saved_);
        stopping_ = true;
        drain_.join();
        ::close(read_);
        for (std::size_t done = 0; done < held_.size();) {
            const ssize_t n = ::write(fd_, held_.data() + done, held_.size() - done);
            if (n <= 0 && errno != EINTR) break;
            if (n > 0) done += static_cast<std::size_t>(n);
        }
    }
    HeldOutput(const HeldOutput&) = delete;
    HeldOutput& operator=(const HeldOutput&) = delete;

private:
    // Takes what comes until the holder ends and nothing more is waiting. The end is not
    // told by the pipe's closing: a process started meanwhile may hold its writing end.
    void Drain()
    {
        char buffer[4096];
        for (;;) {
            const bool last = stopping_;
            pollfd ready{read_, POLLIN, 0};
            if (::poll(&ready, 1, last ? 0 : 20) > 0) {
                const ssize_t n = ::read(read_, buffer, sizeof buffer);
                if (n > 0) {
                    held_.append(buffer, static_cast<std::size_t>(n));
                    continue;
                }
                if (n == 0) return;
            } else if (last) {
                return;
            }
        }
    }

    int fd_;
    int saved_ = -1;
    int read_ = -1;
    std::atomic<bool> stopping_{false};
    std::string held_;
    std::thread drain_;
};

// While it lives the process may write no byte into a file, as on a full disk: a write
// fails (SIGXFSZ ignored, as the shell's "ulimit -f 0" leaves a program that ignores it).
// What is said on standard output and error meanwhile comes out once files take writes.
class NoRoomForFiles {
public:
    NoRoomForFiles()
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        savedSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = saved_;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~NoRoomForFiles()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, savedSignal_);
    }
    NoRoomForFiles(const NoRoomForFiles&) = delete;
    NoRoomForFiles& operator=(const NoRoomForFiles&) = delete;

private:
    // Held before the limit is set, written out after it is lifted.
    HeldOutput output_{STDOUT_FILENO};
    HeldOutput errors_{STDERR_FILENO};
    rlimit saved_{};
    void (*savedSignal_)(int) = nullptr;
};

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
