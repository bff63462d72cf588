// A progress window gives the focus back, when it hides, to the box the user typed in when it
// showed; one that must not take the focus gives it back at once where the platform activates
// it all the same; and where the user has moved the focus to another window meanwhile, it
// stays there.
#include "platform/ui/focus_return.h"

#include "tests/support/event_waits.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A window with a box the user types in, which has the focus.
struct TypingWindow {
    TypingWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        box = new QLineEdit(&window);
        layout->addWidget(new QLineEdit(&window));
        layout->addWidget(box);
        window.show();
        window.activateWindow();
        box->setFocus();
    }
    QWidget window;
    QLineEdit* box = nullptr;
};

bool FocusIn(QWidget* widget)
{
    return testsupport::ProcessUntil([widget] { return QApplication::focusWidget() == widget; });
}

TEST(FocusReturn, AWindowThatTookTheFocusGivesItBackToTheBoxWhenItHides)
{
    TypingWindow typing;
    ASSERT_TRUE(FocusIn(typing.box));
    QDialog progress(&typing.window);
    platform::ReturnFocusOnHide(progress);
    auto* cancel = new QLineEdit(&progress);
    for (int shown = 0; shown < 2; ++shown) {  // each time it shows
        progress.show();
        progress.activateWindow();
        cancel->setFocus();
        ASSERT_TRUE(FocusIn(cancel));
        progress.hide();
        EXPECT_TRUE(FocusIn(typing.box));
    }
}

TEST(FocusReturn, AWindowThatNeverTakesTheFocusLeavesItInTheBox)
{
    TypingWindow typing;
    ASSERT_TRUE(FocusIn(typing.box));
    QDialog progress(&typing.window);
    progress.setAttribute(Qt::WA_ShowWithoutActivating);
    platform::ReturnFocusOnHide(progress, platform::FocusTaking::Never);
    progress.show();
    // Whether or not the platform activated it, the focus is in the box once events ran.
    QApplication::processEvents();
    EXPECT_TRUE(FocusIn(typing.box));
    EXPECT_FALSE(progress.isActiveWindow());
    progress.hide();
    EXPECT_TRUE(FocusIn(typing.box));
}

TEST(FocusReturn, TheFocusTheUserMovedToAnotherWindowStaysThere)
{
    TypingWindow typing, other;
    typing.window.activateWindow();
    typing.box->setFocus();
    ASSERT_TRUE(FocusIn(typing.box));
    QDialog progress(&typing.window);
    progress.setAttribute(Qt::WA_ShowWithoutActivating);
    platform::ReturnFocusOnHide(progress, platform::FocusTaking::Never);
    progress.show();
    QApplication::processEvents();  // the window is up before the user moves on
    ASSERT_TRUE(FocusIn(typing.box));
    other.window.activateWindow();
    other.box->setFocus();
    ASSERT_TRUE(FocusIn(other.box));
    progress.hide();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), other.box);
}

}  // namespace
