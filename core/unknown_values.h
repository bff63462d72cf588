// The markers the program writes for a number it does not have, as its files, receivers
// and client programs know them: one name per meaning.
#pragma once

namespace core {

inline constexpr float NoAltitude = -777.0f;  // feet
// A position not placed, or one a conversion could not give.
inline constexpr double NoPosition = -777.0;
inline constexpr int NoPixel = -777;
// A speed, course, distance, scale or other number that is not known.
inline constexpr double Unknown = -777.0;
// A projection, grid or chart parameter that was not given.
inline constexpr double ParamUnset = 777.0;

// Either sign of the marker, for values that may carry 777 as well as -777 (a variation
// turned west, a speed or course a sentence lacks).
inline bool IsMarkerEitherSign(double value) { return value == Unknown || value == -Unknown; }

}  // namespace core
