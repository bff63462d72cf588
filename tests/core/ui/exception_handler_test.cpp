// The program's exception handler: whatever leaves a command, a key, a timer or a close is
// shown with its message and the program goes on; a dialog whose close failed stays open.
#include "core/command_registry.h"
#include "core/exception_handler.h"
#include "core/string_helpers.h"
#include "core/ui/closing_dialog.h"
#include "platform/profile_file.h"
#include "platform/scripted_dialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A window whose key handler fails as its test says.
class FailingKeys final : public QWidget {
public:
    std::function<void()> fail;

protected:
    void keyPressEvent(QKeyEvent*) override { fail(); }
};

// A dialog whose close work fails once.
class FailingClose final : public core::ClosingDialog {
public:
    bool failNext = true;

protected:
    void FormClose() override
    {
        if (failNext) {
            failNext = false;
            throw platform::ProfileWriteError("/no/such/trovim.ini");
        }
    }
};

struct ThrownKind {
    const char* what;
    std::function<void()> raise;
    std::string shown;
};

std::vector<ThrownKind> Kinds()
{
    return {
        {"a run-time error", [] { throw std::runtime_error("Cannot create file /x/y.txt"); }, "Cannot create file /x/y.txt"},
        {"a settings write", [] { throw platform::ProfileWriteError("/no/such/trovim.ini"); },
         core::UnableToWriteText("/no/such/trovim.ini")},
        {"a library's error", [] { throw std::out_of_range("vector::at"); }, "vector::at"},
        {"no std::exception at all", [] { throw 42; }, "The operation failed for a reason that was not given."},
    };
}

TEST(ExceptionHandler, AFailureThatLeavesACommandIsShownAndTheNextCommandRuns)
{
    platform::ScriptedDialogs dialogs;
    for (const ThrownKind& kind : Kinds()) {
        SCOPED_TRACE(kind.what);
        dialogs.asked.clear();
        core::RegisterCommand("FailingClick", kind.raise);
        EXPECT_TRUE(core::RunCommand("FailingClick"));
        EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{kind.shown});
    }
    bool ran = false;
    core::RegisterCommand("NextClick", [&ran] { ran = true; });
    EXPECT_TRUE(core::RunCommand("NextClick"));
    EXPECT_TRUE(ran);
    core::UnregisterCommand("FailingClick");
    core::UnregisterCommand("NextClick");
}

TEST(ExceptionHandler, AFailureThatLeavesAnEventIsShownAndTheEventLoopGoesOn)
{
    platform::ScriptedDialogs dialogs;
    for (const ThrownKind& kind : Kinds()) {
        SCOPED_TRACE(kind.what);
        dialogs.asked.clear();
        // A key as the user presses it.
        FailingKeys window;
        window.fail = kind.raise;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
        QApplication::sendEvent(&window, &press);
        // A timer's handler, then one after it.
        bool later = false;
        QTimer::singleShot(0, kind.raise);
        QTimer::singleShot(0, [&later] { later = true; });
        for (int i = 0; i < 10 && !later; ++i) QCoreApplication::processEvents();
        EXPECT_TRUE(later);
        EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{kind.shown, kind.shown}));
    }
}

// A failure that comes back while its message is up (the window behind it painted again)
// adds no message over it; another failure does, and the same one does once the first
// message is gone.
TEST(ExceptionHandler, AFailureRepeatedWhileItsMessageIsUpIsShownOnce)
{
    platform::ScriptedDialogs dialogs;
    FailingKeys window;
    window.fail = [] { throw std::runtime_error("Cannot read /maps/a.kvf"); };
    const auto press = [&window] {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
        QApplication::sendEvent(&window, &key);
    };
    dialogs.whileAsked.push_back([&] {
        press();
        press();
        core::RegisterCommand("OtherFailureClick", [] { throw std::runtime_error("Cannot create file /x/y.txt"); });
        core::RunCommand("OtherFailureClick");
        core::UnregisterCommand("OtherFailureClick");
    });
    press();
    press();
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"Cannot read /maps/a.kvf", "Cannot create file /x/y.txt",
                                                          "Cannot read /maps/a.kvf"}));
}

// Side writes (a folder remembered, a unit kept) that fail are shown and never thrown: the
// work after them goes on. Each failure is said once in one user action (a command, with
// the events of its modal windows), and again in the next; outside any action each time.
TEST(ExceptionHandler, ASideWriteFailureIsSaidOnceInAUserAction)
{
    platform::ScriptedDialogs dialogs;
    const auto settings = [] { throw platform::ProfileWriteError("/no/such/trovim.ini"); };
    const auto other = [] { throw platform::ProfileWriteError("/no/such/other.ini"); };
    const std::vector<std::string> both = {core::UnableToWriteText("/no/such/trovim.ini"),
                                           core::UnableToWriteText("/no/such/other.ini")};
    int done = 0;
    core::RegisterCommand("RememberingClick", [&] {
        EXPECT_FALSE(core::RunSideWrite(settings));
        // A button of a window the command opened, dispatched by the event loop.
        FailingKeys window;
        window.fail = [&] {
            EXPECT_FALSE(core::RunSideWrite(settings));
            EXPECT_FALSE(core::RunSideWrite(other));
            EXPECT_TRUE(core::RunSideWrite([] {}));
            EXPECT_FALSE(core::RunSideWrite(other));
        };
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
        QApplication::sendEvent(&window, &key);
        ++done;
    });
    for (const int run : {1, 2}) {
        SCOPED_TRACE(run);
        dialogs.asked.clear();
        EXPECT_TRUE(core::RunCommand("RememberingClick"));
        EXPECT_EQ(done, run);
        EXPECT_EQ(dialogs.Texts(), both);
    }
    core::UnregisterCommand("RememberingClick");
    dialogs.asked.clear();
    EXPECT_FALSE(core::RunSideWrite(settings));
    EXPECT_FALSE(core::RunSideWrite(settings));
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{both[0], both[0]}));
}

TEST(ExceptionHandler, ADialogWhoseCloseFailedStaysOpen)
{
    platform::ScriptedDialogs dialogs;
    FailingClose dialog;
    dialog.show();
    dialog.close();  // as the window manager closes it
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{core::UnableToWriteText("/no/such/trovim.ini")});
    EXPECT_TRUE(dialog.isVisible());
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
