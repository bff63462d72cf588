// The Qt message boxes: titled with the program's name and framed as dialogs with a close
// button only.
#include "platform/ui/qt_dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct Seen {
    QString title;
    Qt::WindowFlags flags;
};

// Runs the call while a timer notes the message box it opens and closes it.
Seen SeenBox(const std::function<void()>& open)
{
    Seen seen;
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = {box->windowTitle(), box->windowFlags()};
        box->reject();
    });
    open();
    return seen;
}

TEST(QtDialogs, MessageBoxesHaveTheProgramTitleAndNoMinimiseOrMaximise)
{
    platform::QtDialogs dialogs;
    const Seen message = SeenBox([&] { dialogs.ShowMessage("hello"); });
    const Seen question = SeenBox([&] {
        dialogs.MessageDlg("sure?", platform::MsgDlgType::Custom, platform::mbYes | platform::mbNo, "");
    });
    for (const Seen& s : {message, question}) {
        EXPECT_EQ(s.title, "Trovimapper");
        EXPECT_TRUE(s.flags & Qt::CustomizeWindowHint);
        EXPECT_FALSE(s.flags & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(s.flags & Qt::WindowMaximizeButtonHint);
        EXPECT_TRUE(s.flags & Qt::WindowCloseButtonHint);
    }
}

}  // namespace
