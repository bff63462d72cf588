// The program's application object.
#include "core/ui/program_application.h"

#include "core/exception_handler.h"

namespace core {

bool ProgramApplication::notify(QObject* receiver, QEvent* event)
{
    const UserAction action;
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowHandledException();
        return false;
    }
}

}  // namespace core
