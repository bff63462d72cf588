// The program's application object: every event (a click, a key, a menu command, a timer,
// a close, a socket's data) is dispatched through it, so a failure that leaves an event's
// handler is shown by the program's exception handler there and the event loop goes on; a
// window whose handler failed stays open. Each event is a user action (see UserAction).
#pragma once

#include <QApplication>

namespace core {

class ProgramApplication final : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace core
