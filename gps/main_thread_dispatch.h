// Hand-over of work from receive threads to the user-interface thread. The window side
// installs a dispatcher that queues the call on its event loop; without one the call
// runs at once on the calling thread (engine tests).
#pragma once

#include <functional>

namespace gps {

using UiThreadDispatcher = std::function<void(std::function<void()>)>;

void SetUiThreadDispatcher(UiThreadDispatcher dispatcher);  // empty restores run-at-once
// Queues fn for the user-interface thread (or runs it at once without a dispatcher).
void RunOnUiThread(std::function<void()> fn);

}  // namespace gps
