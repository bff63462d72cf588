// The Qt side of received lines: takes each assembled line on whatever thread the serial
// driver runs and delivers it by value on the user-interface thread as a signal. It also
// queues the serial component's events onto the user-interface thread.
#pragma once

#include <QByteArray>
#include <QObject>

#include "gps/received_line_sink.h"

namespace gps {

class ReceivedLineBridge final : public QObject, public gps::ReceivedLineSink {
    Q_OBJECT
public:
    // Installs itself as the line sink and the user-interface dispatcher; both are
    // removed again when the bridge is destroyed.
    explicit ReceivedLineBridge(QObject* parent = nullptr);
    ~ReceivedLineBridge() override;

    void LineReceived(std::string line) override;

signals:
    // One received line (NMEA sentence with its CR LF, or Garmin frame; may hold 0 bytes).
    void lineReceived(const QByteArray& line);
};

}  // namespace gps
