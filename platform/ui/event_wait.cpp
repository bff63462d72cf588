#include "platform/ui/event_wait.h"

#include <QEventLoop>
#include <QTimer>

namespace platform {

// A loop of its own ended by a timer: processEvents with a time limit would drop the wait
// for more events and keep the processor busy for the whole time.
void WaitWithEvents(int milliseconds)
{
    if (milliseconds <= 0) return;
    QEventLoop loop;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace platform
