// The built program run as a process of its own by the tests.
#pragma once

namespace testsupport {

// True once the process has installed a handler for the signal: from then on the
// program treats it as the end of the session instead of dying.
bool CatchesSignal(long long pid, int signal);

}  // namespace testsupport
