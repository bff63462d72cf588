// The map-making product's library files (text lines naming a feature, its data folder,
// layers and regions) and its region data files: a 400-byte header, a row-major index of
// (offset, size) pairs, then the cell blocks. Reading one cell's block, and replacing one
// cell's block through the atomic writer, with the old file kept as ".bak".
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace mapmaking {

// ---- library lines
enum class LibraryKeyword { Other, Text, Path, Resolution, Type, Layer, Region };
struct LibraryLine {
    LibraryKeyword keyword = LibraryKeyword::Other;
    std::string text;         // TEXT, PATH: from the sixth character, trimmed; TYPE: the kind, upper case
    int resolution = 0;       // RESOLUTION, fraction dropped
    std::string layerCode;    // LAYER word 2, 3 characters
    std::string layerSuffix;  // LAYER word 3, 10 characters
    std::string layerKind;    // LAYER word 5, 10 characters, upper case
    std::string regionName;   // REGION word 2 of the upper-case line, 20 characters
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, dx = 0, dy = 0;  // REGION words 3 to 8
};
LibraryLine ParseLibraryLine(const std::string& line);
// Every line of the file; false when it cannot be read.
bool ReadLibraryLines(const std::string& path, std::vector<LibraryLine>& lines);

// Kind codes of features.
inline constexpr int kLineKind = 1, kAreaKind = 2, kNameKind = 5;
// 1, 2 or 5 for "LINE", "AREA" and "NAME"; 0 for anything else.
int FeatureKindCode(const std::string& kind);

// ---- a region's grid of cells, in whole mercator units
struct RegionGrid {
    double originEast = 0, originNorth = 0;  // x0, y0
    int cellWidth = 0, cellHeight = 0;       // dx, dy
    int rows = 20, cols = 20;
    int HeaderSize() const { return 400 + rows * cols * 8; }
    bool Contains(int row, int col) const { return row >= 0 && row < rows && col >= 0 && col < cols; }
    std::int64_t CellEast(int col) const;   // Trunc(x0 + col * dx)
    std::int64_t CellNorth(int row) const;  // Trunc(y0 + row * dy)
};
// Columns and rows from the region's extent, rounded; 20 x 20 for the data version "1.0".
RegionGrid MakeRegionGrid(const LibraryLine& region, const std::string& dataVersion);
// The region's rectangle contains the point (the crossing test of the point-in-polygon
// routine on its four corners).
bool RegionContains(const LibraryLine& region, double north, double east);
// The first cell, rows from 0 and columns from 0 within each row, whose rectangle holds the
// point; false when none does.
bool FindCell(const RegionGrid& grid, double north, double east, int& row, int& col);

// ---- region data files
enum class CellReadStatus { Read, Empty, NoFile, Damaged, TooLarge };
// The block of one cell. Damaged: the index entry or the block lies outside the file;
// TooLarge: the block is larger than the work buffer.
CellReadStatus ReadCellBytes(const std::string& file, int headerSize, int cols, int row, int col,
                             std::size_t bufferSize, std::vector<std::uint8_t>& block);

// Where a rewrite stopped. Each file is replaced whole or not at all, so a stop leaves the
// data file as it was or as rewritten, never without it.
enum class RewriteStep {
    Done,
    CannotOpen,   // the data file cannot be read
    Damaged,      // an index entry or block of the old file lies outside it
    WriteBackup,  // the old bytes cannot be kept as ".bak" (the data file is unchanged)
    WriteFile,    // the data file cannot be replaced (it is unchanged; ".bak" holds its bytes)
};
struct RewriteOutcome {
    RewriteStep step = RewriteStep::Done;
    std::string file;     // the file the failed step worked on
    std::string message;  // a failed write: the message to show, with its reason
};
// The name with its extension changed ("x/R1.lin" and ".bak" give "x/R1.bak").
std::string ChangeFileExtension(const std::string& path, const std::string& extension);
// Replaces the block of (row, col) by `block` (empty: an empty cell): header and index
// copied, every other block copied byte for byte, all packed in index order.
RewriteOutcome RewriteRegionCell(const std::string& file, int headerSize, int rows, int cols, int row, int col,
                                 std::span<const std::uint8_t> block);

}  // namespace mapmaking
