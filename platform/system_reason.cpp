#include "platform/system_reason.h"

#include <locale.h>

#include <cstring>

#include "platform/cp1252.h"

namespace platform {

namespace {
std::string CLocaleReason(int error)
{
    const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (c == static_cast<locale_t>(nullptr)) return "error " + std::to_string(error);
    std::string reason = strerror_l(error, c);
    freelocale(c);
    return reason;
}
}  // namespace

std::string SystemReason(int error)
{
    // strerror is thread-unsafe only in its buffer for unknown numbers; copied at once.
    const std::string localized = std::strerror(error);
    std::string text;
    std::string refused;
    if (IsUtf8(localized) && Utf8ToCp1252Exact(localized, text, refused)) return text;
    return Utf8ToCp1252(CLocaleReason(error));
}

}  // namespace platform
