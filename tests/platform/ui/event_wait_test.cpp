// Waiting keeps events flowing and leaves the processor idle.
#include "platform/ui/event_wait.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <ctime>

TEST(EventWait, RunsEventsForTheTimeGivenWithoutBusyWaiting)
{
    bool fired = false;
    // Due at 50 ms, well inside the 400 ms wait, and fires only if events run meanwhile.
    QTimer::singleShot(50, [&fired] { fired = true; });
    QElapsedTimer wall;
    wall.start();
    // Processor time, not elapsed time: a sleeping wait adds almost nothing, a spinning one nearly
    // 400 ms.
    const std::clock_t cpu = std::clock();
    platform::WaitWithEvents(400);
    const double cpuMs = double(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC;
    EXPECT_TRUE(fired);
    EXPECT_GE(wall.elapsed(), 395);
    EXPECT_LT(cpuMs, 150.0) << "the wait kept the processor busy";
}
