// Waits of the window tests on the condition they need: events run until it holds. The
// time limits only end a test whose condition never comes; they are no measure of speed.
#pragma once

#include "platform/clock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace testsupport {

// The test sleeps until an event comes (so the X server, the window manager or the thread
// it waits on has the processor), and looks again after each one. A short timer wakes it
// too: a condition another thread or a clock changes sends no event of ours.
template <class Pred>
bool ProcessUntil(Pred done, int timeoutMs = 30000)
{
    QElapsedTimer t;
    t.start();
    QTimer recheck;
    recheck.start(10);
    while (!done() && t.elapsed() < timeoutMs) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

// For a simulated receiver that streams on the program's fake clock: while the condition
// does not hold the clock moves on by one record (100 ms), and the events are run until
// that record has come through (the read thread hands it over in real time); a record
// the program did not take gives way to the next one after 200 ms of real time.
template <class Pred, class Progress>
bool ProcessOnClockUntil(platform::Clock& clock, Pred done, Progress progress, int timeoutMs = 30000)
{
    QElapsedTimer guard;
    guard.start();
    while (!done() && guard.elapsed() < timeoutMs) {
        const auto before = progress();
        clock.Sleep(100);
        ProcessUntil([&] { return progress() != before; }, 200);
    }
    return done();
}

}  // namespace testsupport
