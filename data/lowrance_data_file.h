// The data files of the Lowrance PC software (".lwr", ".low"): fixed records of 200
// waypoints and 500 event marks at fixed offsets, positions in the receiver's datum as
// whole degrees and thousandths of a minute. Export rewrites only the record areas of a
// file the maker's software made, carrying every other byte over unchanged.
#pragma once

#include <cstddef>
#include <cstdint>

namespace data {

inline constexpr std::size_t LowranceWaypointOffset = 367;
inline constexpr std::size_t LowranceWaypointRecord = 22;
inline constexpr int LowranceWaypointCount = 200;
inline constexpr std::size_t LowranceEventOffset = 8867;
inline constexpr std::size_t LowranceEventRecord = 10;
inline constexpr int LowranceEventCount = 500;

// Two little-endian 16-bit values: whole degrees (65535 - degrees when negative) and
// thousandths of a minute; -0.5 is (65535, 30000).
void EncodeLowranceCoordinate(double value, std::uint16_t& degrees, std::uint16_t& thousandths);
double DecodeLowranceCoordinate(std::uint16_t degrees, std::uint16_t thousandths);

// The menu commands.
bool ImportLowranceWaypointFile();
bool ImportLowranceEventFile();
bool ExportLowranceWaypointFile();
bool ExportLowranceEventFile();

}  // namespace data
