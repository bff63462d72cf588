// The installed user-interface dispatcher.
#include "gps/main_thread_dispatch.h"

#include "platform/hook.h"

#include <mutex>

namespace gps {

namespace {
// No reset: a lock, free between tests
std::mutex dispatcherLock;
platform::Hook<void(std::function<void()>)> installed{"SetUiThreadDispatcher"};
}  // namespace

void SetUiThreadDispatcher(UiThreadDispatcher dispatcher)
{
    std::lock_guard<std::mutex> guard(dispatcherLock);
    installed = std::move(dispatcher);
}

void RunOnUiThread(std::function<void()> fn)
{
    {
        // Held while the dispatcher queues the call: the window side may remove it meanwhile.
        std::lock_guard<std::mutex> guard(dispatcherLock);
        // Without an event loop (the engines' tests) the call runs at once on this thread.
        if (installed) {
            installed(std::move(fn));
            return;
        }
    }
    fn();
}

}  // namespace gps
