// The "Reading Folders" window and the keyboard. The user types in the Name Search box while
// a client's best-map request (6007) reads the map folders: the window comes up without
// taking the focus, what he types meanwhile (a space too) lands in the box and presses no
// Cancel, the client gets his answer, and the box keeps the focus after the walk. A walk the
// user starts shows its window modal; its Cancel stops it and the focus goes back to the box.
// The keys come as the window system hands them over: to the window that has the focus.
// The client's walk also runs on a virtual screen with a window manager, where focus changes
// come late.
#include "core/command_registry.h"
#include "core/globals.h"
#include "core/ui/form_registry.h"
#include "mapview/map_index.h"
#include "platform/folder_walk.h"
#include "tests/support/event_waits.h"
#include "tests/support/program_interface_client.h"
#include "ui_fmNameSearch.h"
#include "windows/ui/name_search_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressDialog>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace walk_focus {
namespace {

namespace fs = std::filesystem;

// The program's own walk progress, with the walk held at a step until the test has done what
// it does while a walk lasts (on any machine the folders are read in a moment): the held
// walk goes on reporting to the program's progress, which lets events run as it does.
class HeldWalk final : public platform::WalkProgress {
public:
    HeldWalk(platform::WalkProgress& program, std::function<bool()> doneWhileHeld)
        : program_(program), doneWhileHeld_(std::move(doneWhileHeld))
    {
        platform::InstallWalkProgress(this);
    }
    ~HeldWalk() override { platform::InstallWalkProgress(&program_); }
    HeldWalk(const HeldWalk&) = delete;
    HeldWalk& operator=(const HeldWalk&) = delete;

    void Begin() override { program_.Begin(); }
    bool Step(const std::string& folder) override
    {
        QElapsedTimer held;
        held.start();
        while (!released && held.elapsed() < 60000) {
            if (!program_.Step(folder)) return false;  // cancelled
            released = doneWhileHeld_();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return program_.Step(folder);
    }
    void End() override { program_.End(); }

    bool released = false;

private:
    platform::WalkProgress& program_;
    std::function<bool()> doneWhileHeld_;
};

// The walk's window, once it shows.
QProgressDialog* WalkWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* progress = qobject_cast<QProgressDialog*>(window);
            progress && progress->isVisible() && progress->windowTitle() == "Reading Folders")
            return progress;
    return nullptr;
}

// Keys as the keyboard gives them: pressed and released in the window that has the focus.
void Type(const QString& keys)
{
    for (const QChar c : keys) {
        QWindow* focus = QGuiApplication::focusWindow();
        ASSERT_NE(focus, nullptr);
        const int key = c == ' ' ? int(Qt::Key_Space) : int(c.toUpper().unicode());
        QCoreApplication::postEvent(focus, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(c)));
        QCoreApplication::postEvent(focus, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, QString(c)));
    }
}

struct WalkFocus : testsupport::ProgramInterfaceClientTest {
    void SetUp() override
    {
        ProgramInterfaceClientTest::SetUp();
        maps = Path("maps");
        fs::create_directories(maps);
        fs::copy_file(Path("demo/demo.map"), maps + "/demo.map");
        fs::copy_file(Path("demo/demo.png"), maps + "/demo.png");
        form->show();
        ASSERT_TRUE(core::RunCommand("NameSearch1Click"));
        auto* search = dynamic_cast<windows::TfmNameSearch*>(core::FindForm("fmNameSearch"));
        ASSERT_NE(search, nullptr);
        box = search->ui->cSearchName;
        search->activateWindow();
        box->setFocus();
        ASSERT_TRUE(testsupport::ProcessUntil([this] { return QApplication::focusWidget() == box; }))
            << "the Name Search box does not get the focus";
    }

    std::string maps;
    QLineEdit* box = nullptr;
};

TEST_F(WalkFocus, AClientsWalkLeavesTheKeysWithTheBoxTheUserTypesIn)
{
    bool typedBefore = false, typedAfter = false, windowModal = false, windowActiveWhenTyped = false;
    HeldWalk walk(platform::WalkProgressHost(), [&] {
        if (!typedBefore) {
            typedBefore = true;
            Type("ab");  // before the window shows
            return false;
        }
        QProgressDialog* window = WalkWindow();
        if (!window) return false;
        if (!typedAfter) {
            // Typed once the window shows, wherever the focus is then.
            typedAfter = true;
            windowModal = QApplication::activeModalWidget() != nullptr;
            windowActiveWhenTyped = window->isActiveWindow();
            Type(" cd");
            return false;
        }
        return box->text() == "ab cd" || window->wasCanceled();
    });
    const std::vector<std::string> replies = Command(6007, "45.3\t-29.5\t1\t" + maps);
    EXPECT_TRUE(walk.released) << "the keys typed during the walk did not all reach the box";
    EXPECT_TRUE(typedAfter) << "the walk's window did not show";
    EXPECT_FALSE(windowModal);
    EXPECT_FALSE(windowActiveWhenTyped);
    EXPECT_EQ(box->text(), "ab cd");
    EXPECT_EQ(replies, std::vector<std::string>{maps + "/demo.map"}) << "the walk did not run to its end";
    EXPECT_TRUE(dialogs.Texts().empty()) << testing::PrintToString(dialogs.Texts());
    EXPECT_EQ(WalkWindow(), nullptr);
    EXPECT_TRUE(testsupport::ProcessUntil([this] { return QApplication::focusWidget() == box; }))
        << "the focus is not in the box after the walk";
}

TEST_F(WalkFocus, AWalkTheUserStartsShowsItsWindowModalStopsAtItsCancelAndGivesTheFocusBack)
{
    core::TheProgramFiles().MapFilePath = maps;
    bool clicked = false, windowModal = false;
    // Held until the click on Cancel stops the walk, once the window has the focus.
    HeldWalk walk(platform::WalkProgressHost(), [&] {
        QProgressDialog* window = WalkWindow();
        auto* cancel = window ? window->findChild<QAbstractButton*>() : nullptr;
        if (cancel && !clicked && window->isActiveWindow()) {
            windowModal = QApplication::activeModalWidget() == window;
            cancel->click();
            clicked = true;
        }
        return false;
    });
    ASSERT_TRUE(core::RunCommand("ReindexMapFiles1Click"));
    EXPECT_TRUE(clicked) << "the walk's window did not show";
    EXPECT_TRUE(windowModal);
    EXPECT_FALSE(walk.released);
    EXPECT_FALSE(fs::exists(mapview::MapFolderIndexFile(core::TheProgramFiles().ProgramFolder)))
        << "the walk went on after its Cancel";
    EXPECT_EQ(WalkWindow(), nullptr);
    EXPECT_TRUE(testsupport::ProcessUntil([this] { return QApplication::focusWidget() == box; }))
        << "the focus is not back in the box after the walk";
}

}  // namespace
}  // namespace walk_focus
