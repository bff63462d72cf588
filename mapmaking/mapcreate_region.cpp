// Library files and region data files of the map-making product (see the header).
#include "mapmaking/mapcreate_region.h"

#include "core/string_helpers.h"
#include "data/atomic_file.h"
#include "data/data_file_fields.h"
#include "data/polygons.h"
#include "mapmaking/mapcreate_blocks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>

namespace mapmaking {

namespace {

// Parses library lines, lays out a region's grid of cells and reads or replaces a cell's block in
// a region file. A parsed REGION line feeds MakeRegionGrid; the grid then finds the cell for a
// position and gives the header size that locates index entries and blocks. Index offsets count
// from the end of the header, and cells are numbered row by row, so reader and writer must use the
// same column count. Numbers from text are bounded before they become integers, and index entries
// are checked against the file size before their blocks are copied.
std::string Word(const std::string& line, int n) { return core::GetWordField(line, n, ""); }

// Text from a given index, without outer blanks. The length test matters because substr throws
// when the start lies beyond the end: "PATH" alone gives an empty string.
std::string FromSixth(const std::string& line, std::size_t first)
{
    return line.size() > first ? core::TrimBlanks(line.substr(first)) : std::string();
}

// Searching backwards from position 0 can match only at the start, so the rest of the line is not
// scanned.
bool StartsWith(const std::string& text, const char* key) { return text.rfind(key, 0) == 0; }

// Mercator values lie within about 5e7; anything far beyond (or no number) is held to a
// bound that whole-number conversions can take.
double Bounded(double value) { return std::isfinite(value) ? std::clamp(value, -1e12, 1e12) : 0.0; }

}  // namespace

LibraryLine ParseLibraryLine(const std::string& raw)
{
    std::string line = raw;
    // The file is opened in binary mode, so a line ending in CR LF still carries its CR here; left
    // in place it would become part of the last word.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Keywords are matched on this copy while most values come from the original line, which keeps
    // the case of paths and texts.
    const std::string upper = core::UpperCaseText(line);
    LibraryLine out;
    if (StartsWith(upper, "TEXT")) {
        out.keyword = LibraryKeyword::Text;
        out.text = FromSixth(line, 5);
    } else if (StartsWith(upper, "PATH")) {
        out.keyword = LibraryKeyword::Path;
        out.text = FromSixth(line, 5);
    } else if (StartsWith(upper, "RESOLUTION")) {
        out.keyword = LibraryKeyword::Resolution;
        // Held to 1e9 either way so that the conversion to int cannot overflow; "2.9" gives 2 and
        // text without a usable number gives 0.
        out.resolution = int(std::trunc(std::clamp(Bounded(core::TextToFloat(Word(line, 2))), -1e9, 1e9)));
    } else if (StartsWith(upper, "TYPE")) {
        out.keyword = LibraryKeyword::Type;
        // Starts one character earlier than TEXT and PATH; trimming removes the blank, so "TYPE
        // line" gives "LINE", the form FeatureKindCode compares with.
        out.text = core::UpperCaseText(FromSixth(line, 4));
    } else if (StartsWith(upper, "LAYER")) {
        out.keyword = LibraryKeyword::Layer;
        out.layerCode = core::Truncated(Word(line, 2), 3);
        out.layerSuffix = core::Truncated(Word(line, 3), 10);
        out.layerKind = core::UpperCaseText(core::Truncated(Word(line, 5), 10));
    } else if (StartsWith(upper, "REGION")) {
        out.keyword = LibraryKeyword::Region;
        out.regionName = core::Truncated(Word(upper, 2), 20);
        // The order of this array is the order of the words: index 0 takes word 3 into x0, index 5
        // takes word 8 into dy.
        double* values[] = {&out.x0, &out.y0, &out.x1, &out.y1, &out.dx, &out.dy};
        for (int i = 0; i < 6; ++i) *values[i] = Bounded(core::TextToFloat(Word(line, i + 3)));
    }
    return out;
}

bool ReadLibraryLines(const std::string& path, std::vector<LibraryLine>& lines)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // Lines are appended to what the caller passes in. Blank and unknown lines also get an entry,
    // with the keyword Other, so positions match the lines of the file.
    for (std::string line; std::getline(in, line);) lines.push_back(ParseLibraryLine(line));
    return true;
}

// The comparison is exact, so the kind must already be in upper case, as ParseLibraryLine delivers
// it.
int FeatureKindCode(const std::string& kind)
{
    if (kind == "LINE") return kLineKind;
    if (kind == "AREA") return kAreaKind;
    if (kind == "NAME") return kNameKind;
    return 0;
}

// Computed from the region origin rather than from the previous cell, so rounding does not add up.
// Truncation is toward zero: origin 100.6, width 50 and column 2 give 200.6, hence 200.
std::int64_t RegionGrid::CellEast(int col) const
{
    return std::int64_t(std::trunc(originEast + double(col) * cellWidth));
}
std::int64_t RegionGrid::CellNorth(int row) const
{
    return std::int64_t(std::trunc(originNorth + double(row) * cellHeight));
}

RegionGrid MakeRegionGrid(const LibraryLine& region, const std::string& dataVersion)
{
    RegionGrid grid;
    grid.originEast = region.x0;
    grid.originNorth = region.y0;
    grid.cellWidth = int(std::trunc(std::clamp(region.dx, -1e9, 1e9)));
    grid.cellHeight = int(std::trunc(std::clamp(region.dy, -1e9, 1e9)));
    // This version keeps the default 20 by 20 grid whatever the extent says; the origin and cell
    // size are already set.
    if (dataVersion == "1.0") return grid;
    // A count the index could not hold (a zero or absurd cell size) leaves the grid empty.
    auto count = [](double extent, int step) {
        if (step <= 0) return 0;
        // Rounding absorbs small mismatches between extent and cell size: an extent of 3990 with a
        // step of 200 is 19.95, so 20 cells.
        const double n = std::nearbyint(std::fabs(extent) / step);
        // With at most 1024 each way the index takes 1024 * 1024 * 8 = 8388608 bytes, so
        // HeaderSize stays well within an int.
        return n >= 0 && n <= 1024 ? int(n) : 0;
    };
    grid.cols = count(region.x1 - region.x0, grid.cellWidth);
    grid.rows = count(region.y1 - region.y0, grid.cellHeight);
    return grid;
}

namespace {

bool RectangleContains(double e0, double n0, double e1, double n1, double north, double east)
{
    // Corners run round the rectangle, as a polygon needs. The polygon routine takes x before y,
    // so east goes before north in the call, the reverse of this function's parameters.
    const std::array<data::PolyPoint, 4> corners{{{e0, n0}, {e1, n0}, {e1, n1}, {e0, n1}}};
    return data::PointInArea(4, corners, east, north);
}

}  // namespace

bool RegionContains(const LibraryLine& region, double north, double east)
{
    return RectangleContains(region.x0, region.y0, region.x1, region.y1, north, east);
}

bool FindCell(const RegionGrid& grid, double north, double east, int& row, int& col)
{
    // Also turns away the divisions by zero below.
    if (grid.cellWidth <= 0 || grid.cellHeight <= 0) return false;
    // Only the cells around the arithmetic guess can hold the point; they are tried in the
    // scan order (rows from 0, columns from 0) so that a point on a shared edge goes to the
    // first cell the crossing test accepts.
    const double guessRow = std::floor((north - grid.originNorth) / grid.cellHeight);
    const double guessCol = std::floor((east - grid.originEast) / grid.cellWidth);
    // Written as a negated range so that NaN fails as well, and checked before the casts to int.
    // One cell beyond either edge is let through because truncated cell corners can lie slightly
    // off the exact grid.
    if (!(guessRow >= -1 && guessRow <= grid.rows && guessCol >= -1 && guessCol <= grid.cols)) return false;
    // Example: origin 100.6 and height 50 put the edge of row 1 at 150. A point at 150.2 gives a
    // guess of (150.2 - 100.6) / 50, row 0, yet lies in row 1, which this loop still tries.
    for (int r = std::max(0, int(guessRow) - 1); r <= std::min(grid.rows - 1, int(guessRow) + 1); ++r)
        for (int c = std::max(0, int(guessCol) - 1); c <= std::min(grid.cols - 1, int(guessCol) + 1); ++c) {
            const double e0 = double(grid.CellEast(c)), n0 = double(grid.CellNorth(r));
            if (RectangleContains(e0, n0, e0 + grid.cellWidth, n0 + grid.cellHeight, north, east)) {
                row = r;
                col = c;
                return true;
            }
        }
    return false;
}

namespace {

// One index pair, stored big-endian as two 32-bit words. The offset counts from the end of the
// header; size 0 marks an empty cell.
struct IndexEntry {
    std::uint32_t offset = 0, size = 0;
};

// Does no range check: the caller must know that eight bytes exist at this position.
IndexEntry EntryAt(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return {PackBE32(bytes.data() + at), PackBE32(bytes.data() + at + 4)};
}

bool BlockInside(const IndexEntry& entry, std::uint64_t headerSize, std::uint64_t fileSize)
{
    // Summed in 64 bits, so large 32-bit offsets and sizes cannot wrap round and appear to fit.
    return std::uint64_t(entry.offset) + headerSize + entry.size <= fileSize;
}

}  // namespace

CellReadStatus ReadCellBytes(const std::string& file, int headerSize, int cols, int row, int col,
                             std::size_t bufferSize, std::vector<std::uint8_t>& block)
{
    block.clear();
    std::ifstream in(file, std::ios::binary);
    if (!in) return CellReadStatus::NoFile;
    in.seekg(0, std::ios::end);
    const std::uint64_t fileSize = std::uint64_t(in.tellg());
    const std::int64_t cell = std::int64_t(row) * cols + col;
    // With 20 columns, row 1 and column 2 are cell 22, whose entry starts at 400 + 22 * 8 = 576.
    const std::uint64_t entryAt = 400 + std::uint64_t(cell) * 8;
    // No row count is passed in; a row that is too large shows up as an entry ending beyond the
    // header. For 20 by 20 the last entry ends at 3600, exactly the header size.
    if (row < 0 || col < 0 || col >= cols || entryAt + 8 > std::uint64_t(headerSize) || entryAt + 8 > fileSize)
        return CellReadStatus::Damaged;
    std::uint8_t raw[8];
    in.seekg(std::streamoff(entryAt));
    if (!in.read(reinterpret_cast<char*>(raw), 8)) return CellReadStatus::Damaged;
    const IndexEntry entry{PackBE32(raw), PackBE32(raw + 4)};
    if (entry.size == 0) return CellReadStatus::Empty;
    // Tested before the block's position, so a wildly large size is reported as TooLarge, and no
    // memory is taken for it.
    if (entry.size > bufferSize) return CellReadStatus::TooLarge;
    if (!BlockInside(entry, std::uint64_t(headerSize), fileSize)) return CellReadStatus::Damaged;
    block.resize(entry.size);
    in.seekg(std::streamoff(std::uint64_t(entry.offset) + std::uint64_t(headerSize)));
    if (!in.read(reinterpret_cast<char*>(block.data()), std::streamsize(entry.size))) {
        block.clear();
        return CellReadStatus::Damaged;
    }
    return CellReadStatus::Read;
}

std::string ChangeFileExtension(const std::string& path, const std::string& extension)
{
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder: "maps.v1/R1" has no extension and becomes
    // "maps.v1/R1.bak".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + extension;
    return path.substr(0, dot) + extension;
}

// Builds the whole new file in memory and writes only when all of it has been checked, so damage
// found in any copied cell leaves the disk unchanged.
RewriteOutcome RewriteRegionCell(const std::string& file, int headerSize, int rows, int cols, int row, int col,
                                 std::span<const std::uint8_t> block)
{
    std::string bytes;
    if (!data::ReadWholeFile(file, bytes)) return {RewriteStep::CannotOpen, file, {}};
    const std::vector<std::uint8_t> old(bytes.begin(), bytes.end());
    const std::uint64_t header = std::uint64_t(headerSize);
    const std::uint64_t cells = std::uint64_t(std::max(rows, 0)) * std::uint64_t(std::max(cols, 0));
    // The header must have room for the index and the file must hold the header; the entry reads
    // and writes below rely on both.
    if (header < 400 + cells * 8 || old.size() < header) return {RewriteStep::Damaged, file, {}};

    std::vector<std::uint8_t> out(old.begin(), old.begin() + std::ptrdiff_t(header));
    auto putEntry = [&out](std::size_t at, std::uint64_t offset, std::uint64_t size) {
        SplitInt32(std::int32_t(std::uint32_t(offset)), &out[at]);
        SplitInt32(std::int32_t(std::uint32_t(size)), &out[at + 4]);
    };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const std::size_t at = 400 + (std::size_t(r) * std::size_t(cols) + std::size_t(c)) * 8;
            if (r == row && c == col) {
                // The offset is the current end of the packed blocks. If cell 0 has 10 bytes and
                // cell 1 is replaced by 30, their offsets are 0 and 10, and the next block starts
                // at 40.
                putEntry(at, out.size() - header, block.size());
                out.insert(out.end(), block.begin(), block.end());
                continue;
            }
            const IndexEntry entry = EntryAt(old, at);
            // An empty cell keeps its old index bytes, which came along with the copied header.
            if (entry.size == 0) continue;
            if (!BlockInside(entry, header, old.size())) return {RewriteStep::Damaged, file, {}};
            putEntry(at, out.size() - header, entry.size);
            const auto first = old.begin() + std::ptrdiff_t(entry.offset + header);
            out.insert(out.end(), first, first + std::ptrdiff_t(entry.size));
        }
    // Offsets are stored in 32 bits, so a larger data part could not be indexed.
    if (out.size() - header > 0xFFFFFFFFull) return {RewriteStep::Damaged, file, {}};

    const std::string bak = ChangeFileExtension(file, ".bak");
    try {
        // The backup must be complete before the data file is replaced. It holds the state before
        // this rewrite and takes the place of an earlier ".bak".
        data::WriteFileAtomically(bak, {reinterpret_cast<const char*>(old.data()), old.size()});
    } catch (const data::FileWriteError& e) {
        return {RewriteStep::WriteBackup, bak, e.what()};
    }
    try {
        data::WriteFileAtomically(file, {reinterpret_cast<const char*>(out.data()), out.size()});
    } catch (const data::FileWriteError& e) {
        return {RewriteStep::WriteFile, file, e.what()};
    }
    return {};
}

}  // namespace mapmaking
