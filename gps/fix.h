// One position report of any source (receiver, exchange file, another program, the
// simulator, a replayed track): the values a source knows, each with a validity flag, so
// that a consumer never mistakes a missing value for a number.
#pragma once

#include "core/unknown_values.h"

namespace gps {

// The system's older form of a missing course, which sources, the decoders and the
// navigation displays still pass on where a course is not known.
inline constexpr double NoCourse = 777.0;

struct Fix {
    // Validity flags, one per value.
    enum Field : unsigned {
        Position = 1u << 0,
        Time = 1u << 1,
        Speed = 1u << 2,
        Course = 1u << 3,
        MagneticCourse = 1u << 4,
        Altitude = 1u << 5,
        Quality = 1u << 6,
    };
    // Fix quality as receivers report it (NMEA GGA field 6).
    enum QualityKind : int { NoFix = 0, GpsFix = 1, DgpsFix = 2 };

    unsigned valid = 0;
    double latitude = 0.0;   // degrees, south negative, in the source's datum
    double longitude = 0.0;  // degrees, west negative
    double timeUtc = 0.0;    // UTC, days since 30 Dec 1899
    double speedKnots = 0.0;
    double course = 0.0;          // degrees true
    double magneticCourse = 0.0;  // degrees magnetic
    double altitudeFt = 0.0;      // feet (the depth once depth data is in use)
    int quality = NoFix;
    // A stored track played back: its position is in the working datum, and it is neither
    // logged nor followed by the map (the replay keeps the map on the point itself). A
    // replayed fix without a position clears the position.
    bool replayed = false;

    bool Has(unsigned fields) const { return (valid & fields) == fields; }
    double CourseOr777() const { return Has(Course) ? course : NoCourse; }
    double MagneticCourseOr777() const { return Has(MagneticCourse) ? magneticCourse : NoCourse; }
    double AltitudeOrNone() const { return Has(Altitude) ? altitudeFt : core::NoAltitude; }
};

}  // namespace gps
