// The cell blocks of the map-making product's vector data: the compact integer code, the
// LINE, AREA and NAME blocks in resolution steps from a cell origin, and the full-precision
// companion blocks of absolute 32-bit values. Everything here works on whole mercator
// units; the stores and datums are the caller's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace mapmaking {

// ---- byte helpers
std::uint32_t PackBE32(const std::uint8_t* bytes);
std::uint32_t PackLE32(const std::uint8_t* bytes);
// The four bytes of a value, most significant first.
void SplitInt32(std::int32_t value, std::uint8_t bytes[4]);

// ---- compact integers: one byte, or 0x80 and a 16-bit big-endian value
enum class CompactForm {
    Signed,     // one byte -127..127; three bytes 0x8001..0xFFFF negative, 0x8000 = +32768
    Unsigned,   // one byte 0..255; three bytes 0..65535 (point counts of lines)
    Offset,     // one byte 0..255; three bytes signed (first points and labels)
    Magnitude,  // one byte above 128 reads 256 - b, three bytes above 32768 read 65536 - v
};
// The value at pos in the form; false (pos unchanged) when it would pass the block's end.
bool ReadCompactInt(std::span<const std::uint8_t> block, std::size_t& pos, CompactForm form, int& value);
// -127..127 as one byte, anything else as 0x80 and the value's low 16 bits.
void EncodeCompactInt(std::vector<std::uint8_t>& out, int value);
// The range the three-byte form carries both ways.
inline constexpr int kCompactMin = -32767;
inline constexpr int kCompactMax = 32768;

// ---- decoded content, in whole mercator units (northing first, as the files have it)
struct CellPoint {
    std::int64_t north = 0;
    std::int64_t east = 0;
    bool newSegment = false;
};
struct NameRecord {
    std::int64_t north = 0;
    std::int64_t east = 0;
    int code = 0;  // symbol code; 0 without a code byte
    std::string label;
};
// Where a compact block's steps are counted from.
struct CellFrame {
    std::int64_t originNorth = 0;
    std::int64_t originEast = 0;
    int resolution = 1;  // mercator units per step
};

// Decoders: append what the block holds and answer false when the block ends inside a
// record (what was complete before stays). They never read past the span.
bool DecodeLinePoints(std::span<const std::uint8_t> block, const CellFrame& frame, std::vector<CellPoint>& out);
bool DecodeAreaPoints(std::span<const std::uint8_t> block, const CellFrame& frame, std::vector<CellPoint>& out);
// Labels keep their bytes except carriage returns, which become blanks.
bool DecodeNameRecords(std::span<const std::uint8_t> block, const CellFrame& frame, std::vector<NameRecord>& out);
bool DecodeLineFullPoints(std::span<const std::uint8_t> block, std::vector<CellPoint>& out);
bool DecodeAreaFullPoints(std::span<const std::uint8_t> block, std::vector<CellPoint>& out);

// Encoders build one block (empty = an empty cell) from points in track order; the first
// point always starts a segment. A block the format cannot carry is refused whole.
enum class EncodeStatus {
    Ok,
    OutOfRange,    // an offset, delta or count outside what the compact code carries
    LabelTooLong,  // a NAME label beyond 255 characters
    TooLarge,      // the block would not fit the 128000-byte work area
};
inline constexpr std::size_t kBlockBuildSize = 128000;

EncodeStatus EncodeLinePoints(std::span<const CellPoint> points, const CellFrame& frame,
                              std::vector<std::uint8_t>& block);
EncodeStatus EncodeAreaPoints(std::span<const CellPoint> points, const CellFrame& frame,
                              std::vector<std::uint8_t>& block);
// A blank label is written as "???".
EncodeStatus EncodeNameRecords(std::span<const NameRecord> records, const CellFrame& frame,
                               std::vector<std::uint8_t>& block);
EncodeStatus EncodeLineFullPoints(std::span<const CellPoint> points, std::vector<std::uint8_t>& block);
EncodeStatus EncodeAreaFullPoints(std::span<const CellPoint> points, std::vector<std::uint8_t>& block);

}  // namespace mapmaking
