// Digits as keyboards of other scripts type them (the number rows of the Devanagari,
// Persian, Bengali and Thai layouts, full-width input, and one script outside the BMP, whose
// digit is one key typing a surrogate pair).
#pragma once

#include "tests/support/typed_keys.h"

#include <QString>

namespace testsupport {

// A script by its digit zero: Unicode gives each its ten decimal digits in a row from there.
struct DigitScript {
    const char* name;
    char32_t zero;
};
inline constexpr DigitScript kDigitScripts[] = {
    {"Devanagari", 0x0966}, {"Arabic-Indic", 0x0660}, {"Extended Arabic-Indic", 0x06F0}, {"Bengali", 0x09E6},
    {"Thai", 0x0E50},       {"full-width", 0xFF10},   {"mathematical bold", 0x1D7CE},
};

// The text with its ASCII digits written in the script.
inline QString InDigitScript(const DigitScript& script, const char* ascii)
{
    QString text;
    for (const char* c = ascii; *c; ++c) {
        const char32_t ch = *c >= '0' && *c <= '9' ? script.zero + char32_t(*c - '0') : char32_t(*c);
        text += QString::fromUcs4(&ch, 1);
    }
    return text;
}

}  // namespace testsupport
