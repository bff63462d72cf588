// The program's application object: every event (a click, a key, a menu command, a timer,
// a close, a socket's data) is dispatched through it, so a failure that leaves an event's
// handler is shown by the program's exception handler there and the event loop goes on; a
// window whose handler failed stays open. Each event is a user action (see UserAction), and
// tells whether the user or the program asked for the work it does (platform::EventOrigin).
// Made, it keeps numbers in the C form of the locale (platform/number_locale.h), and its
// number boxes in the program's form (core/ui/number_boxes.h).
#pragma once

#include "core/ui/number_boxes.h"

#include <QApplication>

namespace core {

class ProgramApplication final : public QApplication {
public:
    ProgramApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    NumberBoxRule numberBoxes_;
};

}  // namespace core
