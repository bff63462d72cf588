// Who asked for the work an event does, as the program's application object tells it while
// it dispatches the event: the user's keys, clicks and shortcuts, and what their handlers send
// on, are his; a timer, a queued call and a socket's data are the program's.
#include "platform/ui/work_origin.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QObject>
#include <QShowEvent>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

// Notes who asked for each key and show it gets, and runs what it is given at the first.
class Receiver final : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::Show) return QObject::event(e);
        asked.push_back(platform::UserAskedForTheWork());
        if (then) std::exchange(then, nullptr)();
        return true;
    }
    std::vector<bool> asked;
    std::function<void()> then;
};

void SendKey(QObject& to)
{
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QCoreApplication::sendEvent(&to, &key);
}

TEST(WorkOrigin, InputIsTheUsersTimersAndQueuedCallsTheProgramsAndOtherEventsTheirSenders)
{
    EXPECT_TRUE(platform::UserAskedForTheWork()) << "outside every event";
    Receiver receiver;

    // A key, and a show its handler sends: the user's.
    receiver.then = [&receiver] {
        QShowEvent show;
        QCoreApplication::sendEvent(&receiver, &show);
    };
    SendKey(receiver);
    EXPECT_EQ(receiver.asked, (std::vector<bool>{true, true}));

    // A timer, a show it sends, and a key typed while it lets events run.
    receiver.asked.clear();
    bool ran = false;
    QTimer::singleShot(0, [&] {
        receiver.asked.push_back(platform::UserAskedForTheWork());
        QShowEvent show;
        QCoreApplication::sendEvent(&receiver, &show);
        SendKey(receiver);
        receiver.asked.push_back(platform::UserAskedForTheWork());  // the timer's again
        ran = true;
    });
    while (!ran) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(receiver.asked, (std::vector<bool>{false, false, true, false}));

    // A queued call, as a fix from the receiver's thread comes.
    receiver.asked.clear();
    ran = false;
    QMetaObject::invokeMethod(
        &receiver, [&] { receiver.asked.push_back(platform::UserAskedForTheWork()), ran = true; },
        Qt::QueuedConnection);
    while (!ran) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(receiver.asked, std::vector<bool>{false});
    EXPECT_TRUE(platform::UserAskedForTheWork()) << "put back after each event";
}

}  // namespace
