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

// ddmm.mmmm,H of a latitude (2 degree digits, N/S) or a longitude (3, E/W).
inline std::string NmeaAngle(double value, int degreeDigits, char positive, char negative)
{
    const double a = value < 0 ? -value : value;
    const int degrees = static_cast<int>(a);
    char text[32];
    std::snprintf(text, sizeof text, "%0*d%07.4f,%c", degreeDigits, degrees, (a - degrees) * 60.0,
                  value >= 0 ? positive : negative);
    return text;
}

// The RMC sentence of a valid fix at the position, 12 knots on course 45.
inline std::string RmcSentence(double lat, double lon)
{
    return NmeaSentence("GPRMC,120000,A," + NmeaAngle(lat, 2, 'N', 'S') + "," + NmeaAngle(lon, 3, 'E', 'W') +
                        ",12.0,45.0,150324,,");
}

}  // namespace testsupport
