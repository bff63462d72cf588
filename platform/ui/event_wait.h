// Waiting while the windows stay alive: the event loop runs for the time given and the
// thread sleeps between events.
#pragma once

namespace platform {

void WaitWithEvents(int milliseconds);

}  // namespace platform
