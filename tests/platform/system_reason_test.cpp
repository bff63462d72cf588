// The system's reason in a message: in the user's language where the code page holds it,
// in the C locale's English where it does not, never a row of '?'.
#include "platform/system_reason.h"
#include "tests/support/user_locales.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(SystemReason, TakesTheUsersLanguageOnlyWhereTheCodePageHoldsIt)
{
    // The texts as the C library's catalogues write them; German needs the code page's
    // umlauts, Russian has no letter the code page holds.
    const struct {
        const char* locale;
        int error;
        const char* expected;
    } cases[] = {
        {"C", ENOSPC, "No space left on device"},
        {"C.UTF-8", EISDIR, "Is a directory"},
        {"de_DE.UTF-8", EISDIR, "Ist ein Verzeichnis"},
        {"de_DE.UTF-8", ENOSPC, "Auf dem Ger\xE4t ist kein Speicherplatz mehr verf\xFC" "gbar"},
        {"ru_RU.UTF-8", EISDIR, "Is a directory"},
        {"ru_RU.UTF-8", ENOENT, "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        const testsupport::CLibraryLocale locale(c.locale);
        if (locale.Taken()) {
            EXPECT_EQ(platform::SystemReason(c.error), c.expected);
        }
    }
}

}  // namespace
