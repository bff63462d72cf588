// Cell block codes of the map-making product's vector data (see the header).
#include "mapmaking/mapcreate_blocks.h"

#include <algorithm>
#include <cmath>

namespace mapmaking {

// Needs four readable bytes. Each is widened to 32 unsigned bits before the shift, so a top byte
// of 0x80 or more does not run into a sign bit. Bytes 12 34 56 78 (hex) give 0x12345678.
std::uint32_t PackBE32(const std::uint8_t* b)
{
    return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3];
}

// The same with the lowest byte first: 78 56 34 12 (hex) give 0x12345678. ReadLE32 builds on it
// for the full-precision blocks.
std::uint32_t PackLE32(const std::uint8_t* b)
{
    return (std::uint32_t(b[3]) << 24) | (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[1]) << 8) | b[0];
}

// The value is made unsigned first, so the shifts work on its two's complement bits: -2 gives FF
// FF FF FE. PackBE32 reads the bytes back.
void SplitInt32(std::int32_t value, std::uint8_t bytes[4])
{
    const auto v = std::uint32_t(value);
    bytes[0] = std::uint8_t(v >> 24);
    bytes[1] = std::uint8_t(v >> 16);
    bytes[2] = std::uint8_t(v >> 8);
    bytes[3] = std::uint8_t(v);
}

// The first byte decides the length, and the form decides how the bits are read. One byte C8 (hex)
// is 200 as Unsigned or Offset, -56 as Signed and 56 as Magnitude, so a reader has to use the form
// that belongs to the field. When it returns false, value is untouched as well.
bool ReadCompactInt(std::span<const std::uint8_t> block, std::size_t& pos, CompactForm form, int& value)
{
    if (pos >= block.size()) return false;
    const std::uint8_t first = block[pos];
    if (first != 0x80) {
        switch (form) {
            case CompactForm::Signed:
                value = std::int8_t(first);
                break;
            case CompactForm::Unsigned:
            case CompactForm::Offset:
                value = first;
                break;
            case CompactForm::Magnitude:
                // 128 itself cannot get here, as it is the marker. 129 reads as 127 and 255 as 1.
                value = first > 128 ? 256 - first : first;
                break;
        }
        ++pos;
        return true;
    }
    // pos is below the size here, so the subtraction cannot wrap. The marker and both value bytes
    // have to be present.
    if (block.size() - pos < 3) return false;
    const int raw = (block[pos + 1] << 8) | block[pos + 2];
    switch (form) {
        case CompactForm::Unsigned:
            value = raw;
            break;
        case CompactForm::Signed:
        case CompactForm::Offset:
            // The comparison is strict, so 0x8000 stays +32768 and 0x8001 becomes -32767. This
            // gives the uneven limits kCompactMin and kCompactMax.
            value = raw > 0x8000 ? raw - 65536 : raw;
            break;
        case CompactForm::Magnitude:
            value = raw > 32768 ? 65536 - raw : raw;
            break;
    }
    pos += 3;
    return true;
}

void EncodeCompactInt(std::vector<std::uint8_t>& out, int value)
{
    // -128 is left out because its byte would be 0x80, the marker of the long form.
    if (value >= -127 && value <= 127) {
        out.push_back(std::uint8_t(std::int8_t(value)));
        return;
    }
    // Keeps the low 16 bits: -300 becomes 0xFED4 and is written 80 FE D4, while 200 is written 80
    // 00 C8. Callers check the range first, as a larger value would lose its upper bits.
    const auto low = std::uint16_t(value);
    out.push_back(0x80);
    out.push_back(std::uint8_t(low >> 8));
    out.push_back(std::uint8_t(low));
}

namespace {

// Does no bounds check of its own; the caller makes sure that four bytes follow pos.
std::int32_t ReadLE32(std::span<const std::uint8_t> block, std::size_t pos)
{
    return std::int32_t(PackLE32(block.data() + pos));
}

// The value is narrowed to 32 bits, so only values in that range come back unchanged through
// ReadLE32.
void AppendLE32(std::vector<std::uint8_t>& out, std::int64_t value)
{
    const auto v = std::uint32_t(std::int32_t(value));
    for (int shift = 0; shift < 32; shift += 8) out.push_back(std::uint8_t(v >> shift));
}

// Nearest whole number, halves to the even neighbour (the default rounding mode).
std::int64_t Round(double value) { return std::int64_t(std::nearbyint(value)); }

// -32768 is outside because its 16 bits are those of +32768, which is how the signed reading takes
// them.
bool Fits(std::int64_t value) { return value >= kCompactMin && value <= kCompactMax; }

// Steps from the origin; positions west or south of it are written at the origin.
std::int64_t OffsetSteps(std::int64_t value, std::int64_t origin, int resolution)
{
    // With origin 1000 and resolution 10, a value of 1025 is 2.5 steps and gives 2, and 990 gives
    // 0. As no offset is negative, the short form holds 0 to 127 and reads alike as Offset and as
    // Signed.
    return Round(double(std::max<std::int64_t>(0, value - origin)) / resolution);
}

// Counts from zero, not from the cell origin. The encoders subtract two such results to get a
// delta.
std::int64_t Steps(std::int64_t value, int resolution) { return Round(double(value) / resolution); }

// The runs of points that are written: each starts at a segment start (the first point
// always), a run of segment starts keeps only its last, and a run of one point is dropped.
struct Run {
    // Indices into the point list, both inclusive.
    std::size_t first, last;
};
// With segment starts at 0, 3 and 4 among six points, the runs are 0 to 2 and 4 to 5; point 3 is
// dropped because point 4 starts a segment again.
std::vector<Run> WrittenRuns(std::span<const CellPoint> points)
{
    std::vector<Run> runs;
    std::size_t i = 0;
    while (i < points.size()) {
        while (i + 1 < points.size() && points[i + 1].newSegment) ++i;
        // A start on the very last point has no partner, so it makes no run.
        if (i + 1 >= points.size()) break;
        std::size_t j = i + 1;
        while (j + 1 < points.size() && !points[j + 1].newSegment) ++j;
        runs.push_back({i, j});
        i = j + 1;
    }
    return runs;
}

// Ends a block with its zero byte. A block without content stays empty, without the zero, because
// empty stands for an empty cell. The limit includes the zero, so the content may have at most
// 127999 bytes.
EncodeStatus Finish(std::vector<std::uint8_t>& block)
{
    if (block.empty()) return EncodeStatus::Ok;
    block.push_back(0);
    if (block.size() > kBlockBuildSize) {
        block.clear();
        return EncodeStatus::TooLarge;
    }
    return EncodeStatus::Ok;
}

}  // namespace

// Each polyline is a count, the offset of its first point from the cell origin, and a delta for
// each further point. With origin 1000 and resolution 10, an offset of 3 and a delta of -2 give
// 1030 and then 1010.
bool DecodeLinePoints(std::span<const std::uint8_t> block, const CellFrame& frame, std::vector<CellPoint>& out)
{
    const std::int64_t res = frame.resolution;
    std::size_t pos = 0;
    // Stops with one byte left, the closing zero, which would otherwise be taken for a count.
    while (pos + 1 < block.size()) {
        int count = 0, offN = 0, offE = 0;
        if (!ReadCompactInt(block, pos, CompactForm::Unsigned, count) ||
            !ReadCompactInt(block, pos, CompactForm::Offset, offN) ||
            !ReadCompactInt(block, pos, CompactForm::Offset, offE))
            return false;
        // The products are formed in 64 bits because res is, so large steps times resolution do
        // not overflow an int.
        std::int64_t n = frame.originNorth + offN * res, e = frame.originEast + offE * res;
        out.push_back({n, e, true});
        for (int i = 1; i < count; ++i) {
            int dN = 0, dE = 0;
            if (!ReadCompactInt(block, pos, CompactForm::Signed, dN) ||
                !ReadCompactInt(block, pos, CompactForm::Signed, dE))
                return false;
            n += dN * res;
            e += dE * res;
            out.push_back({n, e, false});
        }
    }
    return true;
}

// The block is a row of groups, each a ring count followed by its rings. First points are read as
// signed deltas like the others, not in the Offset form that lines use.
bool DecodeAreaPoints(std::span<const std::uint8_t> block, const CellFrame& frame, std::vector<CellPoint>& out)
{
    const std::int64_t res = frame.resolution;
    std::size_t pos = 0;
    // Runs to the very end, unlike the line decoder: the closing zero reads as a group of no rings
    // and adds nothing.
    while (pos < block.size()) {
        int rings = 0;
        if (!ReadCompactInt(block, pos, CompactForm::Magnitude, rings)) return false;
        // The position returns to the origin for each group but runs on from ring to ring inside
        // it, so a second ring starts relative to the last point of the first.
        std::int64_t n = frame.originNorth, e = frame.originEast;
        for (int r = 0; r < rings; ++r) {
            int count = 0;
            if (!ReadCompactInt(block, pos, CompactForm::Magnitude, count)) return false;
            for (int i = 0; i < count; ++i) {
                int dN = 0, dE = 0;
                if (!ReadCompactInt(block, pos, CompactForm::Signed, dN) ||
                    !ReadCompactInt(block, pos, CompactForm::Signed, dE))
                    return false;
                n += dN * res;
                e += dE * res;
                out.push_back({n, e, i == 0});
            }
        }
    }
    return true;
}

// The block's first byte tells whether records carry a code. A record is the label length, the two
// offsets, the code byte if there is one, and the label bytes.
bool DecodeNameRecords(std::span<const std::uint8_t> block, const CellFrame& frame, std::vector<NameRecord>& out)
{
    if (block.empty()) return true;
    const bool withCode = block[0] == 'A';
    std::size_t pos = 1;
    // Leaves the closing zero unread, as it would look like a label length.
    while (pos + 1 < block.size()) {
        const std::size_t length = block[pos++];
        int offN = 0, offE = 0;
        if (!ReadCompactInt(block, pos, CompactForm::Offset, offN) ||
            !ReadCompactInt(block, pos, CompactForm::Offset, offE))
            return false;
        NameRecord record;
        record.north = frame.originNorth + std::int64_t(offN) * frame.resolution;
        record.east = frame.originEast + std::int64_t(offE) * frame.resolution;
        if (withCode) {
            if (pos >= block.size()) return false;
            // Read as signed, so a byte of FF gives code -1.
            record.code = std::int8_t(block[pos++]);
        }
        // pos is at most the block size here, so the difference cannot wrap, and a length running
        // past the end is refused before bytes are copied.
        if (block.size() - pos < length) return false;
        record.label.assign(reinterpret_cast<const char*>(block.data() + pos), length);
        std::replace(record.label.begin(), record.label.end(), '\r', ' ');
        pos += length;
        out.push_back(std::move(record));
    }
    return true;
}

namespace {

// Companion blocks: per polyline or ring an optional lead value, the count and the points;
// the block ends with one zero byte.
bool DecodeFull(std::span<const std::uint8_t> block, bool leadValue, std::vector<CellPoint>& out)
{
    std::size_t pos = 0;
    // pos does not pass the block's end, so the difference is safe from wrapping; an empty block
    // gives 0 and is accepted.
    while (block.size() - pos > 1) {
        if (leadValue) {
            if (block.size() - pos < 4) return false;
            // The lead value is skipped without being looked at.
            pos += 4;
        }
        if (block.size() - pos < 4) return false;
        const std::int32_t count = ReadLE32(block, pos);
        pos += 4;
        // A point takes 8 bytes. The product is made in 64 bits, so a huge count cannot wrap into
        // a small one, and this single test covers all reads in the loop below.
        if (count < 0 || std::uint64_t(count) * 8 > block.size() - pos) return false;
        for (std::int32_t i = 0; i < count; ++i) {
            out.push_back({ReadLE32(block, pos), ReadLE32(block, pos + 4), i == 0});
            pos += 8;
        }
    }
    return true;
}

// Writes points unrounded and works out its own segments: unlike WrittenRuns it keeps a segment of
// one point, as long as the list holds two or more points.
EncodeStatus EncodeFull(std::span<const CellPoint> points, bool leadValue, std::vector<std::uint8_t>& block)
{
    block.clear();
    if (points.size() < 2) return EncodeStatus::Ok;
    std::size_t i = 0;
    while (i < points.size()) {
        // The search starts after i, so the first point opens a segment whatever its flag says.
        std::size_t j = i + 1;
        while (j < points.size() && !points[j].newSegment) ++j;
        // Counts and coordinates follow as 32-bit values. Two points in one segment make 21 bytes
        // for a line and 25 with this lead value, closing zero included.
        if (leadValue) AppendLE32(block, 1);
        AppendLE32(block, std::int64_t(j - i));
        for (std::size_t k = i; k < j; ++k) {
            AppendLE32(block, points[k].north);
            AppendLE32(block, points[k].east);
        }
        i = j;
    }
    return Finish(block);
}

}  // namespace

// Lines have no lead value. This has to agree with EncodeLineFullPoints, since nothing in the
// block tells the two layouts apart.
bool DecodeLineFullPoints(std::span<const std::uint8_t> block, std::vector<CellPoint>& out)
{
    return DecodeFull(block, false, out);
}

// Rings have a lead value before the count, as EncodeAreaFullPoints writes it.
bool DecodeAreaFullPoints(std::span<const std::uint8_t> block, std::vector<CellPoint>& out)
{
    return DecodeFull(block, true, out);
}

// Writes the layout DecodeLinePoints reads, one polyline per written run. A failure empties the
// block, so a caller does not get half a cell.
EncodeStatus EncodeLinePoints(std::span<const CellPoint> points, const CellFrame& frame,
                              std::vector<std::uint8_t>& block)
{
    block.clear();
    const int res = frame.resolution;
    for (const Run& run : WrittenRuns(points)) {
        const std::int64_t count = std::int64_t(run.last - run.first + 1);
        const CellPoint& p0 = points[run.first];
        const std::int64_t offN = OffsetSteps(p0.north, frame.originNorth, res);
        const std::int64_t offE = OffsetSteps(p0.east, frame.originEast, res);
        // The count may reach 65535 because lines read it as Unsigned; the offsets share the
        // signed three-byte range.
        if (count > 65535 || !Fits(offN) || !Fits(offE)) return block.clear(), EncodeStatus::OutOfRange;
        EncodeCompactInt(block, int(count));
        EncodeCompactInt(block, int(offN));
        EncodeCompactInt(block, int(offE));
        for (std::size_t k = run.first + 1; k <= run.last; ++k) {
            // Rounding the positions and then subtracting keeps errors from adding up. At
            // resolution 10, norths 0, 4, 8, 12 are steps 0, 0, 1, 1 and deltas 0, 1, 0; rounding
            // each difference of 4 would give 0 throughout and lose the movement.
            const std::int64_t dN = Steps(points[k].north, res) - Steps(points[k - 1].north, res);
            const std::int64_t dE = Steps(points[k].east, res) - Steps(points[k - 1].east, res);
            if (!Fits(dN) || !Fits(dE)) return block.clear(), EncodeStatus::OutOfRange;
            EncodeCompactInt(block, int(dN));
            EncodeCompactInt(block, int(dE));
        }
        // Tested after each run to stop early. A block already at the limit is refused here, as
        // the closing zero would not fit.
        if (block.size() >= kBlockBuildSize) return block.clear(), EncodeStatus::TooLarge;
    }
    return Finish(block);
}

// Each run becomes a closed ring. The closing point is added here, so a triangle of three points
// is written with count 4 and is decoded as four points, the last equal to the first.
EncodeStatus EncodeAreaPoints(std::span<const CellPoint> points, const CellFrame& frame,
                              std::vector<std::uint8_t>& block)
{
    block.clear();
    const int res = frame.resolution;
    for (const Run& run : WrittenRuns(points)) {
        const std::int64_t count = std::int64_t(run.last - run.first + 2);  // with the closing point
        const CellPoint& p0 = points[run.first];
        const std::int64_t offN = OffsetSteps(p0.north, frame.originNorth, res);
        const std::int64_t offE = OffsetSteps(p0.east, frame.originEast, res);
        // Taken from the same rounded steps as the other deltas, so all deltas after the first
        // point add up to zero and the ring ends exactly where it began.
        const std::int64_t closeN = Steps(p0.north, res) - Steps(points[run.last].north, res);
        const std::int64_t closeE = Steps(p0.east, res) - Steps(points[run.last].east, res);
        // The count limit is lower than for lines because area counts are read as Magnitude, where
        // 40000 would come back as 25536.
        if (count > kCompactMax || !Fits(offN) || !Fits(offE) || !Fits(closeN) || !Fits(closeE))
            return block.clear(), EncodeStatus::OutOfRange;
        // One ring per group. The decoder restarts at the origin for each group, which is what
        // lets every run write its first point as an offset from the origin.
        EncodeCompactInt(block, 1);
        EncodeCompactInt(block, int(count));
        EncodeCompactInt(block, int(offN));
        EncodeCompactInt(block, int(offE));
        for (std::size_t k = run.first + 1; k <= run.last; ++k) {
            const std::int64_t dN = Steps(points[k].north, res) - Steps(points[k - 1].north, res);
            const std::int64_t dE = Steps(points[k].east, res) - Steps(points[k - 1].east, res);
            if (!Fits(dN) || !Fits(dE)) return block.clear(), EncodeStatus::OutOfRange;
            EncodeCompactInt(block, int(dN));
            EncodeCompactInt(block, int(dE));
        }
        EncodeCompactInt(block, int(closeN));
        EncodeCompactInt(block, int(closeE));
        if (block.size() >= kBlockBuildSize) return block.clear(), EncodeStatus::TooLarge;
    }
    return Finish(block);
}

// Positions are rounded to steps as for first points, so a label west or south of the origin moves
// onto it.
EncodeStatus EncodeNameRecords(std::span<const NameRecord> records, const CellFrame& frame,
                               std::vector<std::uint8_t>& block)
{
    block.clear();
    // Has to come before the kind byte, or an empty cell would become a block of two bytes.
    if (records.empty()) return EncodeStatus::Ok;
    // This kind byte promises a code in each record, so the code is written even when it is 0.
    block.push_back('A');
    for (const NameRecord& record : records) {
        // An empty label counts as blank too, as the search finds nothing in it.
        const bool blank = record.label.find_first_not_of(' ') == std::string::npos;
        const std::string label = blank ? "???" : record.label;
        // The length is stored in a single byte.
        if (label.size() > 255) return block.clear(), EncodeStatus::LabelTooLong;
        const std::int64_t offN = OffsetSteps(record.north, frame.originNorth, frame.resolution);
        const std::int64_t offE = OffsetSteps(record.east, frame.originEast, frame.resolution);
        if (!Fits(offN) || !Fits(offE)) return block.clear(), EncodeStatus::OutOfRange;
        block.push_back(std::uint8_t(label.size()));
        EncodeCompactInt(block, int(offN));
        EncodeCompactInt(block, int(offE));
        // Keeps the low 8 bits; codes from -128 to 127 are read back unchanged.
        block.push_back(std::uint8_t(record.code));
        block.insert(block.end(), label.begin(), label.end());
        if (block.size() >= kBlockBuildSize) return block.clear(), EncodeStatus::TooLarge;
    }
    return Finish(block);
}

// Gives the absolute values without a cell frame, so neither resolution nor origin affects them.
EncodeStatus EncodeLineFullPoints(std::span<const CellPoint> points, std::vector<std::uint8_t>& block)
{
    return EncodeFull(points, false, block);
}

// Unlike EncodeAreaPoints, it adds no closing point; the rings hold just the points given.
EncodeStatus EncodeAreaFullPoints(std::span<const CellPoint> points, std::vector<std::uint8_t>& block)
{
    return EncodeFull(points, true, block);
}

}  // namespace mapmaking
