// The program's application object.
#include "core/ui/program_application.h"

#include "core/exception_handler.h"
#include "platform/number_locale.h"
#include "platform/ui/work_origin.h"

namespace core {

ProgramApplication::ProgramApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // QApplication has just set the whole locale from the environment.
    platform::UseUserLocaleWithPointNumbers();
}

bool ProgramApplication::notify(QObject* receiver, QEvent* event)
{
    const UserAction action;
    const platform::EventOrigin origin(*event);
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowHandledException();
        return false;
    }
}

}  // namespace core
