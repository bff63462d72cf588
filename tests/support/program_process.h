// The built program run as a process of its own by the tests.
#pragma once

namespace testsupport {

// True once the process has installed a handler for the signal: from then on the
// program treats it as the end of the session instead of dying.
bool CatchesSignal(long long pid, int signal);

// True once the process catches SIGTERM (it does from before its first window) and sleeps
// waiting for events: unless a modal window of its start-up waits for the user, it has
// started up.
bool StartedUp(long long pid);

// True while the process's main thread sleeps in its event loop's wait for events: the
// work that was in hand has been done. A look at events without waiting (the windows'
// processing of messages in the middle of a task) never sleeps, so it does not count.
bool WaitsForEvents(long long pid);

}  // namespace testsupport
