// Queued hand-over of received lines and component events to the user-interface thread.
#include "gps/ui/received_line_bridge.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include "gps/main_thread_dispatch.h"

namespace gps {

ReceivedLineBridge::ReceivedLineBridge(QObject* parent) : QObject(parent)
{
    gps::InstallReceivedLineSink(this);
    // Work is queued on the application object, so it runs in that object's thread and does not
    // depend on the bridge still existing.
    gps::SetUiThreadDispatcher([](std::function<void()> fn) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
    });
}

ReceivedLineBridge::~ReceivedLineBridge()
{
    gps::InstallReceivedLineSink(nullptr);
    gps::SetUiThreadDispatcher(nullptr);
}

// The explicit length keeps 0 bytes inside the line, and the queued call owns its copy.
void ReceivedLineBridge::LineReceived(std::string line)
{
    QByteArray bytes(line.data(), static_cast<qsizetype>(line.size()));
    QPointer<ReceivedLineBridge> self(this);
    QMetaObject::invokeMethod(
        this, [self, bytes] { if (self) emit self->lineReceived(bytes); }, Qt::QueuedConnection);
}

}  // namespace gps
