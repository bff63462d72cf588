// What closing does to a made window, whichever way it closes: a window freed at close leaves
// the list at once and the next GetForm makes it anew, a kept one is found again; a window's
// own windows close with it; the program's end closes what is open; and a dialog's close work
// runs once per opening.
#include "core/ui/closing_dialog.h"
#include "core/ui/form_registry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Both counters are file-wide, not members, so a test can still read them after the window that
// counted has been deleted. Instances of one class add to the same counter, an owner and its owned
// windows included.
int dialogCloses = 0;
int windowCloses = 0;

class CountedDialog final : public core::ClosingDialog {
protected:
    void FormClose() override { ++dialogCloses; }
};

// A plain window whose close work is its close handler, which may refuse.
class CountedWindow final : public QWidget {
public:
    bool refuse = false;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // An ignored close event makes QWidget::close() leave the window open. The refusal returns
        // before the count, so windowCloses holds accepted closes only.
        if (refuse) {
            event->ignore();
            return;
        }
        ++windowCloses;
    }
};

// deleteLater() only posts a DeferredDelete event, which normally waits for an event loop. The
// test bodies run outside one, so this delivers those events at once, for every object (null
// receiver).
void DeleteLateFrees() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

struct WindowClose : ::testing::Test {
    void SetUp() override
    {
        dialogCloses = windowCloses = 0;
        // Each class is registered under two names that differ only in their life, so a difference
        // in behaviour between the two comes from the registry and not from the window.
        core::RegisterFormClass<CountedDialog>("fmFreedDialog", core::FormLife::FreedAtClose);
        core::RegisterFormClass<CountedDialog>("fmKeptDialog");
        core::RegisterFormClass<CountedWindow>("fmFreedWindow", core::FormLife::FreedAtClose);
        core::RegisterFormClass<CountedWindow>("fmKeptWindow");
    }
    void TearDown() override
    {
        // The forms go first, then the deletes they may have posted, and the registrations last,
        // so no window outlives its test. Closes counted here do no harm, since SetUp zeroes the
        // counters.
        core::FreeAllForms();
        DeleteLateFrees();
        core::ForgetFormClasses();
    }
};

// sendEvent delivers the key straight to the widget before returning, so neither focus nor an
// event loop is needed; QDialog answers Escape with reject().
void PressEscape(QWidget& w)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&w, &press);
}

struct CloseWay {
    const char* name;
    std::function<void(QWidget&)> close;
};

// The OK and Cancel entries cast without a check, so these ways may be used on QDialog forms only.
const std::vector<CloseWay>& DialogCloseWays()
{
    static const std::vector<CloseWay> ways = {
        {"close box", [](QWidget& w) { w.close(); }},
        {"OK", [](QWidget& w) { static_cast<QDialog&>(w).accept(); }},
        {"Cancel", [](QWidget& w) { static_cast<QDialog&>(w).reject(); }},
        {"Escape", PressEscape},
    };
    return ways;
}

TEST_F(WindowClose, AFreedDialogIsMadeAnewAfterEveryWayOfClosingAndItsCloseWorkRunsOnce)
{
    for (const CloseWay& way : DialogCloseWays()) {
        SCOPED_TRACE(way.name);
        dialogCloses = 0;
        // A QPointer turns null when its object is destroyed, which lets the test see the deletion
        // without touching a dangling pointer.
        QPointer<QWidget> first = core::GetForm("fmFreedDialog");
        ASSERT_TRUE(first);
        first->show();
        way.close(*first);
        EXPECT_EQ(dialogCloses, 1);
        EXPECT_FALSE(core::FormExists("fmFreedDialog")) << "found after it closed";
        // DeleteLateFrees is not called in this loop, so the closed dialog has to be gone through
        // this GetForm alone.
        QWidget* second = core::GetForm("fmFreedDialog");
        EXPECT_NE(second, first.data());
        EXPECT_TRUE(first.isNull()) << "the closed one goes when the window is made anew";
        second->show();
        way.close(*second);
        EXPECT_EQ(dialogCloses, 2) << "each opening closes once";
    }
}

TEST_F(WindowClose, AKeptDialogIsFoundAgainAndClosesOncePerOpening)
{
    for (const CloseWay& way : DialogCloseWays()) {
        SCOPED_TRACE(way.name);
        dialogCloses = 0;
        QWidget* kept = core::GetForm("fmKeptDialog");
        kept->show();
        way.close(*kept);
        EXPECT_EQ(dialogCloses, 1);
        EXPECT_EQ(core::GetForm("fmKeptDialog"), kept);
        kept->show();
        way.close(*kept);
        EXPECT_EQ(dialogCloses, 2);
    }
}

TEST_F(WindowClose, AModalDialogOpenedByItsCommandIsFreedAfterItsRun)
{
    QPointer<QWidget> ran;
    // The modal run blocks until the dialog ends, so the key press is queued beforehand and fires
    // inside the dialog's own event loop. If no modal window is up, ran stays null and the ASSERT
    // below reports it.
    QTimer::singleShot(0, [&] {
        ran = QApplication::activeModalWidget();
        if (ran) PressEscape(*ran);
    });
    core::OpenFormCommand("fmFreedDialog", true, "Freed");
    ASSERT_TRUE(ran);
    EXPECT_EQ(dialogCloses, 1);
    EXPECT_FALSE(core::FormExists("fmFreedDialog"));
    DeleteLateFrees();
    EXPECT_TRUE(ran.isNull());
}

TEST_F(WindowClose, AFreedWindowGoesWhenItsCloseIsAcceptedOnly)
{
    QPointer<QWidget> window = core::GetForm("fmFreedWindow");
    window->show();
    static_cast<CountedWindow&>(*window).refuse = true;
    window->close();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(core::FindForm("fmFreedWindow"), window.data()) << "a refused close keeps the window";
    static_cast<CountedWindow&>(*window).refuse = false;
    window->close();
    EXPECT_EQ(windowCloses, 1);
    EXPECT_FALSE(core::FormExists("fmFreedWindow"));
    // The name is already free at this point, while the object itself may live until its posted
    // delete is delivered.
    DeleteLateFrees();
    EXPECT_TRUE(window.isNull());
    EXPECT_NE(core::GetForm("fmFreedWindow"), nullptr);

    QWidget* kept = core::GetForm("fmKeptWindow");
    kept->show();
    kept->close();
    DeleteLateFrees();
    EXPECT_EQ(core::FindForm("fmKeptWindow"), kept);
}

TEST_F(WindowClose, AFreedWindowsOwnWindowsCloseWithItRunningTheirCloseWork)
{
    for (const char* owner : {"fmFreedWindow", "fmKeptWindow", "fmFreedDialog", "fmKeptDialog"}) {
        SCOPED_TRACE(owner);
        windowCloses = dialogCloses = 0;
        QWidget* form = core::GetForm(owner);
        const bool freed = std::string(owner).starts_with("fmFreed");
        const bool dialogOwner = qobject_cast<QDialog*>(form) != nullptr;
        auto* child = new CountedWindow;
        // The Qt::Window flag keeps the child a separate top-level window although the form owns
        // it; without the flag it would be embedded in the form.
        child->setParent(form, Qt::Window);
        auto* childDialog = new CountedDialog;
        childDialog->setParent(form, Qt::Dialog);
        form->show();
        child->show();
        childDialog->show();
        form->close();
        // A kept window only hides: its own windows stay open, as they were.
        EXPECT_EQ(child->isVisible(), !freed);
        EXPECT_EQ(childDialog->isVisible(), !freed);
        // The owner counts in the same counters as its children. Closing fmFreedWindow gives 1 + 1
        // = 2 window closes and 0 + 1 = 1 dialog close; closing fmKeptDialog gives 0 and 1.
        EXPECT_EQ(windowCloses, (dialogOwner ? 0 : 1) + (freed ? 1 : 0)) << "the owned window's close work";
        EXPECT_EQ(dialogCloses, (dialogOwner ? 1 : 0) + (freed ? 1 : 0)) << "the owned dialog's close work";
        // Children of a kept owner are still open and are removed by hand; those of a freed owner
        // are destroyed with it, as its Qt children.
        if (!freed) {
            delete child;
            delete childDialog;
        }
        DeleteLateFrees();
    }
}

TEST_F(WindowClose, TheProgramsEndClosesTheOpenWindowsOnce)
{
    core::GetForm("fmFreedWindow")->show();
    core::GetForm("fmKeptWindow")->show();
    core::GetForm("fmKeptDialog")->show();
    core::GetForm("fmFreedDialog");  // never shown: nothing to close
    core::FreeAllForms();
    // The two shown windows count 2 whatever their life; of the two dialogs only the shown one
    // counts, giving 1.
    EXPECT_EQ(windowCloses, 2);
    EXPECT_EQ(dialogCloses, 1);
    EXPECT_FALSE(core::FormExists("fmKeptWindow"));
}

}  // namespace
