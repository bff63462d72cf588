// An NMEA sentence as a receiver sends it, without the line end: "$", the body, "*" and
// the exclusive or of the body's bytes in two upper-case hex digits.
#pragma once

#include <cstdio>
#include <string>

namespace testsupport {

inline std::string NmeaSentence(const std::string& body)
{
    unsigned sum = 0;
    for (unsigned char c : body) sum ^= c;
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02X", sum);
    return "$" + body + "*" + digits;
}

}  // namespace testsupport
