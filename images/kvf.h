// Reader of the program's own tiled image format ".kvf": 8-bit paletted images stored
// as zlib-compressed rows (magic 0x7777) or as 64 x 64 tiles with pre-scaled levels and
// an overview level (magic 0x7778). Every size, count and offset read from the file is
// checked before use; a damaged file is a failed open with LastImageError() set.
#pragma once

#include "images/bitmap.h"
#include "images/image_file.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace images {

constexpr int kKvfRowMagic = 0x7777;
constexpr int kKvfTiledMagic = 0x7778;
constexpr int kKvfScrambledMagic = 0x7779;
constexpr int kKvfTileEdge = 64;
constexpr int kKvfTileBytes = kKvfTileEdge * kKvfTileEdge;
constexpr int kKvfMaxLevels = 20;
constexpr int kKvfOverviewLevel = -1;

// An open ".kvf" (or ".kvf2") file.
struct TKvfImage {
    int magic = 0;
    int width = 0, height = 0;  // the information header's
    int tileEdge = 0;
    int compression = 0;  // 1: zlib per row or tile
    int bitsPerPixel = 8;
    int levelCount = 0;
    std::vector<float> levelScales{-1.0f};  // N + 1 entries; the row layout keeps {-1}
    // The current level (the whole image for the row layout).
    int level = 0;
    int levelWidth = 0, levelHeight = 0;
    int tilesAcross = 0, tilesDown = 0;
    Palette colours{};
    std::vector<std::uint32_t> offsets;  // tile or row offset table, count + 1 entries
    int step = 1;                         // reduction step, always 1
    ImageFile file;
    std::vector<std::uint8_t> packed;  // scratch for the stored bytes of one block
    Inflater inflater;
    std::int64_t blocksRead = 0;       // rows or tiles read from the file (for tests)

    bool Tiled() const { return magic == kKvfTiledMagic; }
    int TileCount() const { return tilesAcross * tilesDown; }
    // Bytes of one stored row of the row layout.
    int PackedRowBytes() const;
};

using KvfHandle = std::unique_ptr<TKvfImage>;

// The percent whose level the display uses now; 100 after every open for display.
extern double KvfDisplayPercent;

// ---- the map image operations
// Opens for the map window: the display bitmap (width x screen height, 8 bits, level 0's
// colours) filled from the top of the image; empty on failure (handle then null).
Bitmap KvfOpenForDisplay(const std::string& fileName, int reductionFactor, KvfHandle& handle,
                         int& width, int& height);
// Fills the display bitmap with a region of the image at a zoom divisor (1 = 100 %).
// Rows and columns are in the pixels of the level the zoom selects. False without handle.
bool KvfReadRegion(TKvfImage* handle, Bitmap& destination, int firstRow, double zoom,
                   int rowCount, int firstColumn, int columnCount);
// A whole level (tiled; -1 the overview level) or the whole image reduced by the factor
// (rows); empty on failure.
Bitmap KvfLoadWhole(const std::string& fileName, int reductionFactor, int level);
// A full-resolution rectangle, cut to the image; empty on failure.
Bitmap KvfReadRect(const std::string& fileName, int x, int y, int width, int height);
void KvfClose(KvfHandle& handle);

// ---- the parts the second version shares
// Opens and checks the file; null with LastImageError() set when it is not a sound KVF.
KvfHandle KvfOpenFile(const std::string& fileName);
bool KvfSelectLevel(TKvfImage& image, int level);
// The first level whose scale, rounded to 0.1, equals the percent; -1 when none.
int KvfFindLevel(const TKvfImage& image, double percent);
// Reads block n of the current offset table and unpacks it into exactly `expected`
// bytes; false when it is missing or damaged.
bool KvfReadBlock(TKvfImage& image, int n, std::uint8_t* buffer, std::size_t expected);
// One row of the row layout as one byte per pixel (1, 2 and 4 bits expanded).
bool KvfReadExpandedRow(TKvfImage& image, int row, std::uint8_t* buffer);
// Copies the part of a stored tile (bottom row first) at (tileRow, tileColumn) that lies
// in rows first..last and columns first..last of the level into a top-down bitmap:
// level pixel (r, c) lands at bitmap row r - firstRow, column c - columnOrigin.
void KvfCopyTileToRegion(const std::uint8_t* tile, Bitmap& destination, int firstRow,
                         int lastRow, int firstColumn, int lastColumn, int tileRow,
                         int tileColumn, int columnOrigin);
// A whole level of a tiled file (-1 the overview level) as a bitmap; empty on failure.
Bitmap KvfLoadLevel(TKvfImage& image, int level);
// Rounds a percent to a multiple of 0.1 and gives it in tenths.
int PercentTenths(double percent);

}  // namespace images
