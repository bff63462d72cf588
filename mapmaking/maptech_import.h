// Maptech chart import: the header of an ".RML" chart or of an ".HDR" PCX tile set, read
// through the maker's run-time library, gives a map data file with four calibration points
// at the chart's corners, whose pixels the same library computes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "images/rml.h"

namespace mapmaking {

inline constexpr const char* MaptechMissingText = images::kRmlMissingText;

// The header record as the library fills it; the fields the import uses sit at fixed
// byte offsets, the rest belongs to the library.
inline constexpr std::size_t MaptechHeaderSize = 512;
using MaptechHeaderRecord = std::array<std::uint8_t, MaptechHeaderSize>;
struct TMaptechHeader {
    std::int32_t number = 0;      // offset 0
    std::string title;            // 14, 80 characters
    std::int16_t projection = 0;  // 124
    float polyconicMeridian = 0;  // 150, minutes of longitude, west positive
    float north = 0, south = 0;   // 158, 162, minutes of latitude
    float west = 0, east = 0;     // 166, 170, minutes of longitude, west positive
    std::int16_t datum = 0;       // 190
};
TMaptechHeader DecodeMaptechHeader(const MaptechHeaderRecord& record);

// The library's entries the import uses.
class MaptechLibrary {
public:
    virtual ~MaptechLibrary() = default;
    virtual bool GetRMLheader(const std::string& fileName, MaptechHeaderRecord& header) = 0;
    virtual bool GetPCXheader(const std::string& fileName, MaptechHeaderRecord& header) = 0;
    // Chart pixel of a position in minutes (longitude west positive).
    virtual void LL2XY(const MaptechHeaderRecord& header, float latMinutes, float lonMinutes, std::int32_t& x,
                       std::int32_t& y) = 0;
};
// Loads the library for a run (images::RmlLibraryName); false when it is missing or lacks
// an entry.
bool MaptechImportAvailable();

// Every character but blank, "(", ")", "-", digits, "[", "]" and letters becomes a blank;
// the result trimmed.
std::string MapFileNameFromTitle(const std::string& text);

// 0 the map file was written; 1 not imported (not RML or HDR, or an unreadable header).
int ImportMaptechFile(const std::string& chartFileName, const std::string& mapFolder);

}  // namespace mapmaking
