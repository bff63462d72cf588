// The C library's whole locale switched, for a test, to locales whose rules differ from C
// where files are concerned: a decimal comma (de_DE, fr_FR) and Turkish case rules, where
// 'i' does not become 'I' (tr_TR). A routine that writes, reads or compares a file's text
// by the locale then shows it, whatever the test program's own locale. The locales are made
// by scripts/install-deps; a missing one fails the test rather than passing unchecked.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <locale.h>
#include <string>

namespace testsupport {

inline constexpr const char* kUserLocales[] = {"de_DE.UTF-8", "fr_FR.UTF-8", "tr_TR.UTF-8"};

// Sets the whole C library locale for a scope and restores the one before.
class CLibraryLocale {
public:
    explicit CLibraryLocale(const char* name) : saved_(std::setlocale(LC_ALL, nullptr))
    {
        taken_ = std::setlocale(LC_ALL, name) != nullptr;
        if (!taken_) ADD_FAILURE() << "the locale " << name << " is not installed (run scripts/install-deps as root)";
    }
    ~CLibraryLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
    CLibraryLocale(const CLibraryLocale&) = delete;
    CLibraryLocale& operator=(const CLibraryLocale&) = delete;
    bool Taken() const { return taken_; }

private:
    std::string saved_;
    bool taken_ = false;
};

// Runs the check once under each of kUserLocales, each failure marked with its locale.
inline void UnderEachUserLocale(const std::function<void()>& check)
{
    for (const char* name : kUserLocales) {
        SCOPED_TRACE(name);
        const CLibraryLocale locale(name);
        if (locale.Taken()) check();
    }
}

inline bool LocaleInstalled(const char* name)
{
    const locale_t locale = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr));
    if (locale) freelocale(locale);
    return locale != static_cast<locale_t>(nullptr);
}

// False, with a message, when LC_ALL names a locale that is not installed: a run asked to
// go under a locale must not go under C instead, where it would pass unchecked.
inline bool LocaleAskedForIsInstalled()
{
    const char* asked = std::getenv("LC_ALL");
    if (!asked || !*asked || LocaleInstalled(asked)) return true;
    std::fprintf(stderr, "LC_ALL=%s: the locale is not installed (run scripts/install-deps as root)\n", asked);
    return false;
}

}  // namespace testsupport
