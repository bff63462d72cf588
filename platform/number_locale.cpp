// The locale the program runs in (see number_locale.h).
#include "platform/number_locale.h"

#include <clocale>

namespace platform {

void UseUserLocaleWithPointNumbers()
{
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
}

}  // namespace platform
