/*
 * Keeps one flag per thread, which each EventOrigin sets from its event's type and puts back when
 * destroyed, so nested dispatches unwind in order.
 */
#include "platform/ui/work_origin.h"

#include <QEvent>
#include <QInputEvent>

namespace platform {

namespace {

// No reset: set and put back by each event's dispatch, per thread
thread_local bool userAsked = true;

enum class Origin { User, Program, Sender };

Origin OriginOf(const QEvent& event)
{
    switch (event.type()) {
    // Shortcut and drop events do not derive from QInputEvent, so the cast below would miss them.
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::Drop:
        return Origin::User;
    case QEvent::Timer:
    case QEvent::SockAct:
    case QEvent::SockClose:
    case QEvent::MetaCall:
        return Origin::Program;
    default:
        if (dynamic_cast<const QInputEvent*>(&event)) return Origin::User;
        return event.type() >= QEvent::User ? Origin::Program : Origin::Sender;
    }
}

}  // namespace

EventOrigin::EventOrigin(const QEvent& event) : outer_(userAsked)
{
    // Sender leaves the flag alone: a paint sent from a timer's handler still counts as the
    // program's.
    if (const Origin origin = OriginOf(event); origin != Origin::Sender) userAsked = origin == Origin::User;
}

EventOrigin::~EventOrigin() { userAsked = outer_; }

bool UserAskedForTheWork() { return userAsked; }

}  // namespace platform
