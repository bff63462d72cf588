// Who asked for the work the program does now: the user (a key, a click, a menu command, a
// drop, and whatever their handlers do before they return) or the program itself (a client's
// command read from the program interface, a timer, a queued call such as a fix from the
// receiver). A window shown for work the user did not ask for must not take his keyboard.
#pragma once

class QEvent;

namespace platform {

// Set while one event is dispatched (the program's application object makes one for each):
// an input event is the user's, a timer, socket or queued event the program's, and any other
// (a show, a paint, a focus change) belongs to the work that sent it.
class EventOrigin {
public:
    explicit EventOrigin(const QEvent& event);
    ~EventOrigin();
    EventOrigin(const EventOrigin&) = delete;
    EventOrigin& operator=(const EventOrigin&) = delete;

private:
    bool outer_;
};

// True while the user's own input is handled, and outside every event (start-up, shut-down).
bool UserAskedForTheWork();

}  // namespace platform
