// The installed user-interface dispatcher.
#include "gps/main_thread_dispatch.h"

#include <mutex>

namespace gps {

namespace {
std::mutex dispatcherLock;
UiThreadDispatcher installed;
}  // namespace

void SetUiThreadDispatcher(UiThreadDispatcher dispatcher)
{
    std::lock_guard<std::mutex> guard(dispatcherLock);
    installed = std::move(dispatcher);
}

void RunOnUiThread(std::function<void()> fn)
{
    UiThreadDispatcher d;
    {
        std::lock_guard<std::mutex> guard(dispatcherLock);
        d = installed;
    }
    if (d)
        d(std::move(fn));
    else
        fn();
}

}  // namespace gps
