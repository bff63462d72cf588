// The user's map searches that wait for the map search index: one timer-driven request per requester.
#include "mapview/ui/map_index_wait.h"

#include "core/startup_state.h"
#include "mapview/map_index.h"
#include "platform/dialogs.h"

#include <QObject>
#include <QTimer>

#include <utility>

namespace mapview {

namespace {

constexpr int kRetryMs = 50;
constexpr const char* kWaitName = "mapIndexWait";

// The request that waits, a child of its requester.
class WaitingRequest final : public QObject {
public:
    explicit WaitingRequest(QObject& requester) : QObject(&requester)
    {
        setObjectName(kWaitName);
        timer_.setInterval(kRetryMs);
        connect(&timer_, &QTimer::timeout, this, [this] { TryRun(); });
    }
    void Wait(std::function<void()> request, std::function<bool()> busy)
    {
        request_ = std::move(request);
        busy_ = std::move(busy);
        timer_.start();
    }

private:
    void TryRun()
    {
        if (platform::NobodyAnswers() || core::Startup().ProgramClosing) {
            timer_.stop();
            request_ = nullptr;
            return;
        }
        if (MapIndexInUse() || (busy_ && busy_())) return;
        timer_.stop();
        // The request may ask for another wait, which takes this one's place.
        std::exchange(request_, nullptr)();
    }

    QTimer timer_;
    std::function<void()> request_;
    std::function<bool()> busy_;
};

}  // namespace

void RunWhenMapIndexFree(QObject& requester, std::function<void()> request, std::function<bool()> busy)
{
    if (!MapIndexInUse() && !(busy && busy())) {
        request();
        return;
    }
    auto* waiting = requester.findChild<WaitingRequest*>(kWaitName, Qt::FindDirectChildrenOnly);
    if (!waiting) waiting = new WaitingRequest(requester);
    waiting->Wait(std::move(request), std::move(busy));
}

}  // namespace mapview
