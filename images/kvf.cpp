// The ".kvf" reader: header and table checks, level selection, row and tile reads, and
// the display, whole-image and rectangle operations.
#include "images/kvf.h"

#include "images/image_error.h"
#include "images/pixel_unpack.h"
#include "images/screen.h"
#include "platform/state_reset.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace images {

// The percentage for which ReadTiledRegion last chose a level. It is one value for the whole
// program, not one for each handle, and a level switch there happens only when the wanted
// percentage differs from it. KvfSelectLevel does not update it.
double KvfDisplayPercent = 100.0;
const platform::StateReset kvfReset{"images/kvf", [] { KvfDisplayPercent = 100.0; }};

namespace {

constexpr int kHeaderBytes = 14;
constexpr int kInfoBytes = 40;
constexpr int kRowColourTable = kHeaderBytes + kInfoBytes;  // 54
// A tiled level starts with its width and height in 32 bits each, its tile counts across and down
// in 16 bits each, and a colour table of 256 four-byte entries. The tile offsets follow directly.
constexpr int kLevelHeaderBytes = 12 + 1024;
// About 16.7 million, so the bytes of a row at 8 bits a pixel stay well inside an int.
constexpr int kMaxDimension = 1 << 24;

// Sizes are stored as 32 raw bits. One with the top bit set turns negative here and is then
// refused by the tests for zero or less.
std::int32_t AsInt32(std::uint32_t v) { return std::int32_t(v); }

// The table must hold 1024 bytes. An entry is blue, green, red and a fourth byte that is ignored,
// hence the reversed indices.
void ReadColourTable(const std::uint8_t* table, Palette& palette)
{
    for (int i = 0; i < 256; ++i)
        palette[i] = {table[4 * i + 2], table[4 * i + 1], table[4 * i]};
}

bool Fail(const std::string& reason)
{
    SetImageError(reason);
    return false;
}

// An offset table is sound when it never goes backwards and ends inside the file.
bool OffsetsSound(const std::vector<std::uint32_t>& offsets, std::int64_t fileSize)
{
    // Equal neighbours pass here, and KvfReadBlock refuses the empty block they describe. Because
    // the order is checked first, testing the last offset against the file size bounds all of
    // them.
    for (std::size_t i = 1; i < offsets.size(); ++i)
        if (offsets[i] < offsets[i - 1])
            return false;
    return offsets.empty() || std::int64_t(offsets.back()) <= fileSize;
}

// Reads `count` little-endian 32-bit offsets starting at byte `at`. A block's length is the
// distance to the next offset, so n blocks need n + 1 entries. On failure the vector may already
// hold unsound values and must not be used.
bool ReadOffsets(const TKvfImage& image, std::int64_t at, std::int64_t count,
                 std::vector<std::uint32_t>& offsets)
{
    // This comes before the allocations, so a damaged header cannot ask for a table larger than
    // the file itself.
    if (count <= 0 || at < 0 || at + 4 * count > image.file.Size())
        return false;
    std::vector<std::uint8_t> raw(std::size_t(4 * count));
    if (!image.file.ReadAt(at, raw.data(), raw.size()))
        return false;
    offsets.resize(std::size_t(count));
    for (std::int64_t i = 0; i < count; ++i)
        offsets[std::size_t(i)] = ReadLe32(raw.data() + 4 * i);
    return OffsetsSound(offsets, image.file.Size());
}

}  // namespace

int TKvfImage::PackedRowBytes() const { return int(PackedBytes(width, bitsPerPixel)); }

// Percentages are compared as whole tenths, so 33.3333 and 33.3 both become 333 and count as
// equal. NaN and infinity give -1.
int PercentTenths(double percent)
{
    if (!std::isfinite(percent))
        return -1;
    // The clamp keeps the product within one thousand million either way, which fits an int.
    return int(std::lround(std::clamp(percent, -1e8, 1e8) * 10.0));
}

// A returned handle has its level size, colours and offsets ready for reading: a row image gets
// them here, a tiled one from KvfSelectLevel. Failure returns null with the reason left in the
// image error.
KvfHandle KvfOpenFile(const std::string& fileName)
{
    ClearImageError();
    auto image = std::make_unique<TKvfImage>();
    if (!image->file.Open(fileName)) {
        SetImageError("The file cannot be opened");
        return nullptr;
    }
    std::uint8_t head[kHeaderBytes + kInfoBytes];
    if (!image->file.ReadAt(0, head, sizeof head)) {
        SetImageError("The file is too short for a KVF image");
        return nullptr;
    }
    image->magic = ReadLe16(head);
    // Tested before the general check of the magic number, so that this form gets its own message.
    if (image->magic == kKvfScrambledMagic) {
        SetImageError("This KVF image is stored in the protected form, which this version "
                      "cannot read");
        return nullptr;
    }
    if (image->magic != kKvfRowMagic && image->magic != kKvfTiledMagic) {
        SetImageError("The file is not a KVF image");
        return nullptr;
    }
    image->tileEdge = ReadLe16(head + 6);
    image->compression = ReadLe16(head + 8);
    image->width = AsInt32(ReadLe32(head + kHeaderBytes + 4));
    image->height = AsInt32(ReadLe32(head + kHeaderBytes + 8));
    image->bitsPerPixel = ReadLe16(head + kHeaderBytes + 14);
    if (image->width <= 0 || image->height <= 0 || image->width > kMaxDimension ||
        image->height > kMaxDimension) {
        SetImageError("The image size in the file is not valid");
        return nullptr;
    }
    const std::int64_t size = image->file.Size();
    if (!image->Tiled()) {
        // Only row images come in several depths; tile data is copied as one byte a pixel whatever
        // this field says.
        const int bits = image->bitsPerPixel;
        if (bits != 1 && bits != 2 && bits != 4 && bits != 8) {
            SetImageError("The pixel depth in the file is not valid");
            return nullptr;
        }
        std::uint8_t table[1024];
        std::uint8_t tail[4];
        // The last four bytes of the file say where the row offsets start. The colour table is
        // read first, which also proves the file long enough for size - 4 to be a valid position.
        if (!image->file.ReadAt(kRowColourTable, table, sizeof table) ||
            !image->file.ReadAt(size - 4, tail, 4) ||
            !ReadOffsets(*image, ReadLe32(tail), std::int64_t(image->height) + 1,
                         image->offsets)) {
            SetImageError("The row table of the file is damaged");
            return nullptr;
        }
        // Rows are stored or deflated, and deflate makes at most 1032 bytes of one, so
        // the rows the header promises must fit in the file that many times over.
        const std::int64_t ratio = image->compression == 1 ? 1032 : 1;
        // A deflated file of 100,000 bytes may promise up to 103,204,096 bytes of packed rows:
        // 100,000 * 1032 + 4096.
        if (std::int64_t(image->PackedRowBytes()) * image->height > size * ratio + 4096) {
            SetImageError("The image size in the file is larger than the file can hold");
            return nullptr;
        }
        ReadColourTable(table, image->colours);
        // A row image has just its full size as a level. Filling these in lets the display and
        // rectangle code read the same fields for both forms.
        image->levelWidth = image->width;
        image->levelHeight = image->height;
        return image;
    }
    // The tile buffer and the copying arithmetic use the constant, not this field, so no other
    // edge can be read.
    if (image->tileEdge != kKvfTileEdge) {
        SetImageError("The tile size in the file is not valid");
        return nullptr;
    }
    std::uint8_t countBytes[2];
    if (!image->file.ReadAt(58, countBytes, 2)) {
        SetImageError("The file is too short for a KVF image");
        return nullptr;
    }
    // The count is signed 16-bit: a stored 0xFFFF becomes -1 and fails the lower bound.
    image->levelCount = std::int16_t(ReadLe16(countBytes));
    if (image->levelCount < 1 || image->levelCount > kKvfMaxLevels) {
        SetImageError("The level count in the file is not valid");
        return nullptr;
    }
    // The file holds one scale more than it has levels; KvfFindLevel searches only the first
    // levelCount of them.
    std::vector<std::uint8_t> scales(std::size_t(4 * (image->levelCount + 1)));
    if (!image->file.ReadAt(60, scales.data(), scales.size())) {
        SetImageError("The file is too short for a KVF image");
        return nullptr;
    }
    image->levelScales.resize(std::size_t(image->levelCount + 1));
    for (int i = 0; i <= image->levelCount; ++i) {
        const std::uint32_t bits = ReadLe32(scales.data() + 4 * i);
        // The four bytes are the scale's bit pattern, so they are copied unchanged; an assignment
        // would convert the integer's value instead.
        std::memcpy(&image->levelScales[std::size_t(i)], &bits, 4);
    }
    if (!KvfSelectLevel(*image, 0))
        return nullptr;
    return image;
}

// Makes a level current by loading its size, tile counts, colours and offsets. Everything is read
// and checked in locals first, so a failure leaves the previous level usable. A row image accepts
// only level 0, with nothing to load, and refuses others without setting a message.
bool KvfSelectLevel(TKvfImage& image, int level)
{
    if (!image.Tiled())
        return level == 0;
    const std::int64_t size = image.file.Size();
    // The last eight bytes hold two file positions: the overview level's header, then the
    // directory of the numbered levels.
    std::uint8_t trailer[8];
    if (!image.file.ReadAt(size - 8, trailer, 8))
        return Fail("The file is too short for a KVF image");
    std::int64_t at = 0;
    if (level == kKvfOverviewLevel) {
        at = ReadLe32(trailer);
    } else {
        if (level < 0 || level >= image.levelCount)
            return Fail("The image has no such level");
        std::uint8_t entry[4];
        // Directory entries are four bytes each, so level 3 is found 12 bytes in. The sum is made
        // in 64 bits because the directory's position may use all 32.
        if (!image.file.ReadAt(std::int64_t(ReadLe32(trailer + 4)) + 4 * level, entry, 4))
            return Fail("The level directory of the file is damaged");
        at = ReadLe32(entry);
    }
    std::vector<std::uint8_t> header(kLevelHeaderBytes);
    if (!image.file.ReadAt(at, header.data(), header.size()))
        return Fail("A level header of the file is damaged");
    const int width = AsInt32(ReadLe32(header.data()));
    const int height = AsInt32(ReadLe32(header.data() + 4));
    const int across = std::int16_t(ReadLe16(header.data() + 8));
    const int down = std::int16_t(ReadLe16(header.data() + 10));
    // The tiles must cover the level, and the level may hold no more tiles than the
    // full image has room for.
    const std::int64_t room = (std::int64_t(image.width) / kKvfTileEdge + 1) *
                              (std::int64_t(image.height) / kKvfTileEdge + 1);
    // The counts are at most 32767 each, so their product, and with it any tile number CopyTiles
    // works out, fits an int.
    if (width <= 0 || height <= 0 || across <= 0 || down <= 0 ||
        std::int64_t(across) * kKvfTileEdge < width || std::int64_t(down) * kKvfTileEdge < height ||
        std::int64_t(across) * down > room)
        return Fail("A level header of the file is not valid");
    std::vector<std::uint32_t> offsets;
    if (!ReadOffsets(image, at + kLevelHeaderBytes, std::int64_t(across) * down + 1, offsets))
        return Fail("The tile table of the file is damaged");
    // Nothing below can refuse the level, so the fields change together. The offsets must always
    // belong to the same level as tilesAcross, which turns a tile's place into its block number.
    image.level = level;
    image.levelWidth = width;
    image.levelHeight = height;
    image.tilesAcross = across;
    image.tilesDown = down;
    ReadColourTable(header.data() + 12, image.colours);
    image.offsets = std::move(offsets);
    return true;
}

// Returns the first level whose scale equals the percentage to a tenth, or -1; it does not look
// for the nearest one.
int KvfFindLevel(const TKvfImage& image, double percent)
{
    const int wanted = PercentTenths(percent);
    for (int i = 0; i < image.levelCount; ++i)
        if (PercentTenths(image.levelScales[std::size_t(i)]) == wanted)
            return i;
    return -1;
}

// Block n is a row of a row image or a tile of the current level. It must yield exactly `expected`
// bytes, and the buffer must have room for them. A failed read may leave the buffer partly
// written.
bool KvfReadBlock(TKvfImage& image, int n, std::uint8_t* buffer, std::size_t expected)
{
    // Entry n + 1 must exist too, as it marks the block's end; this also turns away an empty
    // table.
    if (n < 0 || std::size_t(n) + 1 >= image.offsets.size())
        return false;
    const std::uint32_t start = image.offsets[std::size_t(n)];
    // The subtraction cannot wrap, because OffsetsSound refused tables that go backwards.
    const std::size_t length = image.offsets[std::size_t(n) + 1] - start;
    ++image.blocksRead;
    if (image.compression != 1) {
        return length == expected && image.file.ReadAt(start, buffer, expected);
    }
    // A zlib stream of `expected` bytes is never much longer than compressBound says.
    if (length == 0 || length > compressBound(uLong(expected)) + 1024)
        return false;
    // The buffer is kept between blocks and only grows. It may therefore be longer than this
    // block, which is why `length` and not its size is passed on.
    if (image.packed.size() < length)
        image.packed.resize(length);
    return image.file.ReadAt(start, image.packed.data(), length) &&
           image.inflater.InflateExact(image.packed.data(), length, buffer, expected);
}

// Gives one byte for each pixel, so the buffer needs image.width bytes. Rows of 8 bits are already
// in that form and skip the temporary copy.
bool KvfReadExpandedRow(TKvfImage& image, int row, std::uint8_t* buffer)
{
    const int packedBytes = image.PackedRowBytes();
    if (image.bitsPerPixel == 8)
        return KvfReadBlock(image, row, buffer, std::size_t(packedBytes));
    std::vector<std::uint8_t> packed(static_cast<std::size_t>(packedBytes));
    if (!KvfReadBlock(image, row, packed.data(), packed.size()))
        return false;
    UnpackPixels(packed.data(), buffer, image.width, image.bitsPerPixel);
    return true;
}

// Copies the part of one tile that lies in both the requested area and the 8-bit bitmap. Rows and
// columns count in level pixels, and the last ones are included. Bitmap row 0 stands for firstRow,
// but bitmap column 0 stands for columnOrigin, not firstColumn: with firstRow 10 and columnOrigin
// 5, level pixel row 12, column 8 lands on row 2, column 3.
void KvfCopyTileToRegion(const std::uint8_t* tile, Bitmap& destination, int firstRow,
                         int lastRow, int firstColumn, int lastColumn, int tileRow,
                         int tileColumn, int columnOrigin)
{
    // In 64 bits: an origin near the int limit plus the bitmap's size must not wrap.
    using I64 = std::int64_t;
    const I64 top = I64(tileRow) * kKvfTileEdge;
    const I64 left = I64(tileColumn) * kKvfTileEdge;
    const I64 c0 = std::max({left, I64(firstColumn), I64(columnOrigin), I64(0)});
    const I64 c1 = std::min({left + kKvfTileEdge - 1, I64(lastColumn), I64(columnOrigin) + destination.width - 1});
    // Columns need this test because the copy length is unsigned and a negative one would become
    // huge. An empty range of rows just runs the loop zero times.
    if (c0 > c1)
        return;
    const I64 r0 = std::max({top, I64(firstRow), I64(0)});
    const I64 r1 = std::min({top + kKvfTileEdge - 1, I64(lastRow), I64(firstRow) + destination.height - 1});
    for (I64 r = r0; r <= r1; ++r) {
        // Stored tiles hold their bottom row first.
        const std::uint8_t* src = tile + (kKvfTileEdge - 1 - (r - top)) * kKvfTileEdge + (c0 - left);
        std::memcpy(destination.Row(int(r - firstRow)) + (c0 - columnOrigin), src, std::size_t(c1 - c0 + 1));
    }
}

namespace {

// The last of `count` rows or columns from `first`, held within the int range.
int LastOf(int first, std::int64_t count)
{
    // LastOf(10, 5) is 14, and a count of 0 gives first - 1, which callers see as an empty range.
    return int(std::clamp<std::int64_t>(std::int64_t(first) + count - 1, INT32_MIN, INT32_MAX));
}

// Copies the tiles of the current level that cover rows first..last, columns
// first..last (cut to the level) into the destination. A damaged tile is copied blank,
// so every read of the file shows the same picture as the screen.
void CopyTiles(TKvfImage& image, Bitmap& destination, int firstRow, int lastRow,
               int firstColumn, int lastColumn, int columnOrigin)
{
    lastRow = std::min(lastRow, image.levelHeight - 1);
    lastColumn = std::min(lastColumn, image.levelWidth - 1);
    // The cut start serves only to pick tiles. The uncut firstRow is still passed on as the
    // bitmap's origin, so with firstRow -20 level row 0 lands on bitmap row 20.
    const int rowStart = std::max(firstRow, 0);
    const int columnStart = std::max(firstColumn, 0);
    if (rowStart > lastRow || columnStart > lastColumn)
        return;
    std::uint8_t tile[kKvfTileBytes];
    // Tiles are numbered row by row from the top left, which gives the block number used below.
    for (int tr = rowStart / kKvfTileEdge; tr <= lastRow / kKvfTileEdge && tr < image.tilesDown; ++tr)
        for (int tc = columnStart / kKvfTileEdge;
             tc <= lastColumn / kKvfTileEdge && tc < image.tilesAcross; ++tc) {
            if (!KvfReadBlock(image, tr * image.tilesAcross + tc, tile, sizeof tile))
                std::memset(tile, 0, sizeof tile);
            KvfCopyTileToRegion(tile, destination, firstRow, lastRow, firstColumn, lastColumn,
                                tr, tc, columnOrigin);
        }
}

// Positions are in pixels of the level chosen for the zoom. Zoom 3 asks for 33.3 percent; without
// such a level the 100 percent one is used, or else level 0.
bool ReadTiledRegion(TKvfImage& image, Bitmap& destination, int firstRow, double zoom,
                     int rowCount, int firstColumn, int columnCount)
{
    // Written as a negation so that NaN, which fails every comparison, also becomes 1.
    if (!(zoom >= 1.0))
        zoom = 1.0;
    const double percent = PercentTenths(100.0 / zoom) / 10.0;
    if (PercentTenths(percent) != PercentTenths(KvfDisplayPercent)) {
        int level = KvfFindLevel(image, percent);
        if (level < 0)
            level = std::max(0, KvfFindLevel(image, 100.0));
        if (!KvfSelectLevel(image, level))
            return false;
        // Levels carry their own colours, so the bitmap's palette changes with the level. The
        // percentage is stored only after a successful switch, so a failed one is tried again next
        // time. It is the one asked for, even where another level stood in.
        destination.palette = image.colours;
        KvfDisplayPercent = percent;
    }
    // A column count of 0 means the full width. This waits until the level is settled, since the
    // width depends on it.
    if (columnCount == 0) {
        firstColumn = 0;
        columnCount = image.levelWidth;
    }
    CopyTiles(image, destination, firstRow, LastOf(firstRow, rowCount), firstColumn,
              LastOf(firstColumn, columnCount), 0);
    return true;
}

}  // namespace

bool KvfReadRegion(TKvfImage* handle, Bitmap& destination, int firstRow, double zoom,
                   int rowCount, int firstColumn, int columnCount)
{
    if (!handle)
        return false;
    // Having nothing to draw into counts as success; only a null handle or a failed level switch
    // returns false.
    if (destination.Empty() || destination.bitsPerPixel != 8)
        return true;
    TKvfImage& image = *handle;
    if (image.Tiled())
        return ReadTiledRegion(image, destination, firstRow, zoom, rowCount, firstColumn,
                               columnCount);
    // Row images have no stored levels, so whole pixels are skipped instead: zoom 2.7 gives step
    // 2. Positions count in reduced pixels, so firstRow 100 then starts at source row 200.
    const int step = std::max(1, int(std::clamp(zoom, 1.0, 1e6)));
    if (columnCount == 0) {
        firstColumn = 0;
        columnCount = image.width / step;
    }
    std::vector<std::uint8_t> row(std::size_t(image.width));
    const std::int64_t sourceStart = std::max<std::int64_t>(0, std::int64_t(firstRow) * step);
    int destinationRow = 0;
    for (int i = 0; i < rowCount && destinationRow < destination.height; ++i) {
        const std::int64_t r = sourceStart + std::int64_t(i) * step;
        if (r >= image.height)
            continue;
        if (KvfReadExpandedRow(image, int(r), row.data())) {
            std::uint8_t* out = destination.Row(destinationRow);
            // The same c indexes the bitmap and, times the step, the source. A region that starts
            // at column 50 is thus drawn at bitmap column 50, not at the left edge.
            const int c0 = std::max(firstColumn, 0);
            const int c1 = int(std::min<std::int64_t>(std::int64_t(firstColumn) + columnCount, destination.width));
            for (int c = c0; c < c1; ++c) {
                const std::int64_t sc = std::int64_t(c) * step;
                if (sc < image.width)
                    out[c] = row[std::size_t(sc)];
            }
        }
        // A damaged row also uses up its bitmap row, left as it was, so the rows after it keep
        // their places.
        ++destinationRow;
    }
    return true;
}

// The bitmap is as wide as the image but only as tall as the screen, and holds the top rows. An
// empty result always comes with a null handle; width and height are untouched if the file could
// not be opened.
Bitmap KvfOpenForDisplay(const std::string& fileName, int, KvfHandle& handle, int& width,
                         int& height)
{
    handle = KvfOpenFile(fileName);
    if (!handle)
        return {};
    KvfDisplayPercent = 100.0;  // the display starts at level 0 again
    width = handle->levelWidth;
    height = handle->levelHeight;
    Bitmap bitmap;
    if (!bitmap.Create(width, ScreenHeightPixels, 8)) {
        ShowBitmapFailed(true);
        handle.reset();
        return {};
    }
    // Set here because ReadTiledRegion changes the palette only when it switches levels, and at
    // 100 percent it does not.
    bitmap.palette = handle->colours;
    KvfReadRegion(handle.get(), bitmap, 0, 1.0, ScreenHeightPixels, 0, width);
    return bitmap;
}

// The chosen level stays current in the image afterwards. A row image gives an empty bitmap
// without a message.
Bitmap KvfLoadLevel(TKvfImage& image, int level)
{
    if (!image.Tiled() || !KvfSelectLevel(image, level))
        return {};
    Bitmap bitmap;
    if (!bitmap.Create(image.levelWidth, image.levelHeight, 8)) {
        ShowBitmapFailed(true);
        return {};
    }
    bitmap.palette = image.colours;
    CopyTiles(image, bitmap, 0, image.levelHeight - 1, 0, image.levelWidth - 1, 0);
    return bitmap;
}

// A tiled image uses `level` and ignores the reduction factor; a row image does the opposite. One
// damaged row fails the whole load, while a damaged tile is merely blank.
Bitmap KvfLoadWhole(const std::string& fileName, int reductionFactor, int level)
{
    KvfHandle image = KvfOpenFile(fileName);
    if (!image)
        return {};
    if (image->Tiled())
        return KvfLoadLevel(*image, level);
    Bitmap bitmap;
    const int f = std::max(1, reductionFactor);
    // Division rounds down, which keeps the reads inside the image: 1000 x 700 at factor 3 gives
    // 333 x 233, and the last row read is 232 * 3 = 696. A factor larger than a side gives size 0
    // and an empty result, without the bitmap failure notice.
    if (!bitmap.Create(image->width / f, image->height / f, 8)) {
        if (image->width / f > 0 && image->height / f > 0)
            ShowBitmapFailed(true);
        return {};
    }
    bitmap.palette = image->colours;
    std::vector<std::uint8_t> row(std::size_t(image->width));
    for (int y = 0; y < bitmap.height; ++y) {
        if (!KvfReadExpandedRow(*image, y * f, row.data())) {
            SetImageError("A row of the file is damaged");
            return {};
        }
        std::uint8_t* out = bitmap.Row(y);
        for (int x = 0; x < bitmap.width; ++x)
            out[x] = row[std::size_t(x) * std::size_t(f)];
    }
    return bitmap;
}

// Opens the file for this one call and reads at full size. The width and height are cut to the
// image but x and y are not, so the rectangle may hang over an edge; the part outside is not
// written.
Bitmap KvfReadRect(const std::string& fileName, int x, int y, int width, int height)
{
    KvfHandle image = KvfOpenFile(fileName);
    if (!image)
        return {};
    width = std::min(width, image->levelWidth);
    height = std::min(height, image->levelHeight);
    Bitmap bitmap;
    if (!bitmap.Create(width, height, 8)) {
        if (width > 0 && height > 0)
            ShowBitmapFailed(true);
        return {};
    }
    bitmap.palette = image->colours;
    // Worked out in 64 bits, as y or x near the int limit would overflow.
    const std::int64_t lastRow = std::int64_t(y) + height - 1;
    const std::int64_t lastColumn = std::int64_t(x) + width - 1;
    if (image->Tiled()) {
        CopyTiles(*image, bitmap, y, LastOf(y, height), x, LastOf(x, width), x);
        return bitmap;
    }
    std::vector<std::uint8_t> row(std::size_t(image->width));
    // Starting at row 0 while still subtracting y keeps the picture in place: with y = -5, image
    // row 0 goes to bitmap row 5.
    for (int r = std::max(y, 0); r <= lastRow && r < image->height; ++r) {
        if (!KvfReadExpandedRow(*image, r, row.data())) {
            SetImageError("A row of the file is damaged");
            return {};
        }
        std::uint8_t* out = bitmap.Row(r - y);
        for (int c = std::max(x, 0); c <= lastColumn && c < image->width; ++c)
            out[c - x] = row[std::size_t(c)];
    }
    return bitmap;
}

// Frees the image and leaves the handle null, so closing it a second time does nothing.
void KvfClose(KvfHandle& handle) { handle.reset(); }

}  // namespace images
