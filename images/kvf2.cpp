// The ".kvf2" view drawing: level choice by zoom, the tile cache with in-view marks, and
// the one-to-one, smoothed and magnified views.
#include "images/kvf2.h"

#include "core/globals.h"
#include "images/image_error.h"
#include "platform/dialogs.h"
#include "platform/state_reset.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace images {

// Draws a map window's view from the tiles of an open tiled image. Kvf2OpenForDisplay must succeed
// first, as it supplies the handle that Kvf2DrawView works on. Each draw turns the zoom divisor
// into a level code; a code other than Kvf2DisplayPercent selects another level and empties the
// tile cache. Tiles then reach a bitmap through CopyCachedTiles, and the result is smoothed, shown
// one to one or stretched. Kvf2DisplayPercent is shared by the whole program rather than kept in
// the handle, so opening sets it to 9999 to make the first draw choose a level.
double Kvf2DisplayPercent = 9999.0;
const platform::StateReset kvf2Reset{"images/kvf2", [] { Kvf2DisplayPercent = 9999.0; }};

namespace {

bool IsSmoothedCode(double code) { return code >= 989.0 && code <= 995.0; }

// The rows first..last, columns first..last of the current level, clipped to it, as
// ranges of tile rows and columns; false when nothing of the level is covered.
struct TileRange {
    // Both ends are included, hence the + 1 in Count: rows 2..2 and columns 1..4 make 4 tiles.
    int row0, row1, col0, col1;
    int Count() const { return (row1 - row0 + 1) * (col1 - col0 + 1); }
};
bool TilesCovering(const TKvfImage& image, int firstRow, int lastRow, int firstColumn,
                   int lastColumn, TileRange& range)
{
    lastRow = std::min(lastRow, image.levelHeight - 1);
    lastColumn = std::min(lastColumn, image.levelWidth - 1);
    // Without the lower limit a start of -100 would give tile row -1. Columns 100..300 of a level
    // 1000 wide become tile columns 1..4.
    firstRow = std::max(firstRow, 0);
    firstColumn = std::max(firstColumn, 0);
    if (firstRow > lastRow || firstColumn > lastColumn)
        return false;
    range = {firstRow / kKvfTileEdge, std::min(lastRow / kKvfTileEdge, image.tilesDown - 1),
             firstColumn / kKvfTileEdge, std::min(lastColumn / kKvfTileEdge, image.tilesAcross - 1)};
    return range.row0 <= range.row1 && range.col0 <= range.col1;
}

// Marks the slots whose tile lies in the view so that they are not evicted while the
// view is drawn, and grows the cache to twice the view's tiles.
void MarkInView(TKvf2Image& handle, const TileRange& range)
{
    // A view of 200 tiles asks for 400 slots, one of up to 150 stays at the minimum. The cache
    // never shrinks, and growing it keeps the tiles already held.
    const std::size_t wanted = std::max<std::size_t>(kKvf2MinCacheTiles, 2 * std::size_t(range.Count()));
    if (handle.cache.size() < wanted)
        handle.cache.resize(wanted);
    const int across = handle.image->tilesAcross;
    for (Kvf2TileSlot& slot : handle.cache) {
        // The division is sound because TilesCovering returns true only when there is at least one
        // tile across. An empty slot's -1 gives a meaningless row and column, so the test below
        // checks the tile number as well.
        const int row = slot.tile / across, col = slot.tile % across;
        slot.inView = slot.tile >= 0 && row >= range.row0 && row <= range.row1 &&
                      col >= range.col0 && col <= range.col1;
    }
}

// The cached buffer of a tile, read into the least recently used free slot when it is
// not cached; null when the tile cannot be read.
const std::uint8_t* CachedTile(TKvf2Image& handle, int tile)
{
    Kvf2TileSlot* found = nullptr;
    for (Kvf2TileSlot& slot : handle.cache)
        if (slot.tile == tile)
            found = &slot;
    if (!found) {
        Kvf2TileSlot* victim = nullptr;
        // Slots never used have lastUse 0 and go first, since the counter is raised before it is
        // stored. Each tile has at most one slot and CopyCachedTiles makes room for twice the
        // view, so an unmarked slot is found there; slot 0 is only a fallback.
        for (Kvf2TileSlot& slot : handle.cache)
            if (!slot.inView && (!victim || slot.lastUse <= victim->lastUse))
                victim = &slot;
        if (!victim)
            victim = &handle.cache[0];
        victim->buffer.resize(kKvfTileBytes);
        // The number is dropped before the read overwrites the buffer; otherwise a failed read
        // would leave damaged bytes filed under the old tile. The failed tile is not remembered
        // either, so the next draw tries it again.
        victim->tile = -1;
        ++handle.tilesRead;
        if (!KvfReadBlock(*handle.image, tile, victim->buffer.data(), kKvfTileBytes))
            return nullptr;
        victim->tile = tile;
        victim->inView = true;
        found = victim;
    }
    found->lastUse = ++handle.useCounter;
    return found->buffer.data();
}

// Copies the level's rows first..last, columns first..last into a top-down bitmap whose
// pixel (0, 0) is level pixel (firstRow, firstColumn).
void CopyCachedTiles(TKvf2Image& handle, Bitmap& destination, int firstRow, int lastRow,
                     int firstColumn, int lastColumn)
{
    TileRange range{};
    if (!TilesCovering(*handle.image, firstRow, lastRow, firstColumn, lastColumn, range))
        return;
    MarkInView(handle, range);
    // A tile that cannot be read is skipped and the others are still drawn. The unclipped firstRow
    // and firstColumn are passed on, so with firstRow -20 level row 0 lands at bitmap row 20.
    for (int tr = range.row0; tr <= range.row1; ++tr)
        for (int tc = range.col0; tc <= range.col1; ++tc)
            if (const std::uint8_t* tile = CachedTile(handle, tr * handle.image->tilesAcross + tc))
                KvfCopyTileToRegion(tile, destination, firstRow, lastRow, firstColumn, lastColumn,
                                    tr, tc, firstColumn);
}

// Copies palette indices without mixing them, so the destination needs the source's colours. From
// 100 rows to 400, row 399 reads 399 * 100 / 400 = 99, which stays inside the source; the product
// is taken in 64 bits so that it cannot overflow.
void StretchNearest(const Bitmap& source, Bitmap& destination)
{
    for (int y = 0; y < destination.height; ++y) {
        const std::uint8_t* in = source.Row(int(std::int64_t(y) * source.height / destination.height));
        std::uint8_t* out = destination.Row(y);
        for (int x = 0; x < destination.width; ++x)
            out[x] = in[std::int64_t(x) * source.width / destination.width];
    }
}

int Clamp(std::int64_t v) { return int(std::clamp<std::int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); }

}  // namespace

double Kvf2LevelCode(double percent)
{
    const int tenths = PercentTenths(percent);
    // The whole range 40.0 to 40.9 gives 989, while the other smoothed percents must match to the
    // tenth: 50.0 gives 990, but 50.1 stays 50.1.
    if (tenths / 10 == 40)
        return 989;
    switch (tenths) {
    case 500: return 990;
    case 600: return 991;
    case 700: return 992;
    case 750: return 993;
    case 800: return 994;
    case 900: return 995;
    default: return tenths / 10.0;
    }
}

void ResampleBilinear(const Bitmap& source, Bitmap& destination)
{
    // An empty source would also give the clamp below an upper bound of -1, under its lower bound.
    if (source.Empty() || destination.Empty())
        return;
    // Source positions of destination pixel centres, in 1/256 pixel.
    auto positions = [](int from, int to) {
        std::vector<std::pair<int, int>> p(static_cast<std::size_t>(to));  // (index, weight of next)
        for (int i = 0; i < to; ++i) {
            // Reducing 4 pixels to 2 gives positions 0.5 and 2.5, that is (0, 128) and (2, 128):
            // an even mix of pixels 0 and 1, then of 2 and 3. The clamp holds edge pixels inside
            // the source when enlarging.
            const double s = std::clamp((i + 0.5) * from / to - 0.5, 0.0, double(from - 1));
            const int base = int(s);
            p[std::size_t(i)] = {base, int(std::lround((s - base) * 256))};
        }
        return p;
    };
    const auto xs = positions(source.width, destination.width);
    const auto ys = positions(source.height, destination.height);
    for (int y = 0; y < destination.height; ++y) {
        const int sy = ys[std::size_t(y)].first, wy = ys[std::size_t(y)].second;
        const std::uint8_t* r0 = source.Row(sy);
        const std::uint8_t* r1 = source.Row(std::min(sy + 1, source.height - 1));
        std::uint8_t* out = destination.Row(y);
        for (int x = 0; x < destination.width; ++x) {
            const int sx = xs[std::size_t(x)].first, wx = xs[std::size_t(x)].second;
            const int sx1 = std::min(sx + 1, source.width - 1);
            const Rgb& a = source.palette[r0[sx]];
            const Rgb& b = source.palette[r0[sx1]];
            const Rgb& c = source.palette[r1[sx]];
            const Rgb& d = source.palette[r1[sx1]];
            // Mixes colours, not indices, as neighbouring indices may stand for unrelated colours.
            // The weights multiply to 65536 in total, so adding 32768 rounds to nearest and the
            // result never exceeds 255.
            auto mix = [&](std::uint8_t Rgb::*m) {
                const int top = (a.*m) * (256 - wx) + (b.*m) * wx;
                const int bottom = (c.*m) * (256 - wx) + (d.*m) * wx;
                return std::uint8_t((top * (256 - wy) + bottom * wy + 32768) >> 16);
            };
            out[3 * x] = mix(&Rgb::b);
            out[3 * x + 1] = mix(&Rgb::g);
            out[3 * x + 2] = mix(&Rgb::r);
        }
    }
}

Bitmap Kvf2OpenForDisplay(const std::string& fileName, int, Kvf2Handle& handle, int& width,
                          int& height)
{
    Kvf2DisplayPercent = 9999.0;
    handle.reset();
    KvfHandle image = KvfOpenFile(fileName);
    if (!image)
        return {};
    if (!image->Tiled()) {
        SetImageError("This KVF2 file holds rows, not tiles");
        return {};
    }
    Bitmap placeholder;
    if (!placeholder.Create(100, 100, 8)) {
        ShowBitmapFailed(true);
        return {};
    }
    // Palette and size are taken before the image is moved into the handle. The handle is filled
    // last, so every failure above leaves it null.
    placeholder.palette = image->colours;
    width = image->levelWidth;
    height = image->levelHeight;
    handle = std::make_unique<TKvf2Image>();
    handle->image = std::move(image);
    handle->cache.resize(kKvf2MinCacheTiles);
    return placeholder;
}

bool Kvf2DrawView(TKvf2Image* handle, Bitmap& mapBitmap, int viewTop, double zoomDivisor,
                  int viewHeight, int viewLeft, int viewWidth, int windowTop, int windowHeight,
                  int windowLeft, int windowWidth, const ColourMode& mode)
{
    // Written as !(x > 0) so that NaN is refused too.
    if (!handle || !handle->image || !(zoomDivisor > 0) || !std::isfinite(zoomDivisor))
        return false;
    TKvfImage& image = *handle->image;
    const double percent = PercentTenths(100.0 / zoomDivisor) / 10.0;
    const double code = Kvf2LevelCode(percent);
    if (code != Kvf2DisplayPercent) {
        // A smoothed code is looked up like a percent: 50 % matches only a level whose stored
        // scale is 990. Without a match the 100 % level serves, or else level 0.
        int level = KvfFindLevel(image, code);
        if (level < 0)
            level = std::max(0, KvfFindLevel(image, 100.0));
        if (!KvfSelectLevel(image, level))
            return false;
        // Tile numbers count within one level, so a kept slot would show another level's tile
        // under the same number.
        for (Kvf2TileSlot& slot : handle->cache) {
            slot.tile = -1;
            slot.lastUse = 0;
        }
        Kvf2DisplayPercent = code;
    }
    mapBitmap.Clear();
    if (IsSmoothedCode(code)) {
        Bitmap full;
        // At divisor 2 a window of 800 x 600 needs 1600 x 1200 source pixels, which are then
        // resampled to the window's size.
        if (!full.Create(int(std::lround(windowWidth * zoomDivisor)),
                         int(std::lround(windowHeight * zoomDivisor)), 8)) {
            platform::ShowMessage(core::ResourceString("LoadKVF2tile (Bilinear - BMP3) Exception"));
            return false;
        }
        full.palette = image.colours;
        CopyCachedTiles(*handle, full, viewTop, Clamp(std::int64_t(viewTop) + viewHeight - 1),
                        viewLeft, Clamp(std::int64_t(viewLeft) + viewWidth - 1));
        if (!mapBitmap.Create(windowWidth, windowHeight, 24))
            return false;
        ResampleBilinear(full, mapBitmap);
        // The mixed pixels no longer have a palette, so the colour mode is applied to every row;
        // the paths below change just the palette.
        for (int y = 0; y < mapBitmap.height; ++y)
            Kvf2ApplyColourMode(mapBitmap.Row(y), mapBitmap.width, mode);
        return true;
    }
    const Palette colours = ApplyColourModeToPalette(image.colours, mode);
    if (zoomDivisor >= 1.0) {
        if (!mapBitmap.Create(windowWidth, windowHeight, 8))
            return false;
        mapBitmap.palette = colours;
        // One level pixel fills one screen pixel here, so the scroll position in screen pixels
        // serves directly as the level position.
        CopyCachedTiles(*handle, mapBitmap, windowTop, Clamp(std::int64_t(windowTop) + windowHeight - 1),
                        windowLeft, Clamp(std::int64_t(windowLeft) + windowWidth - 1));
        return true;
    }
    Bitmap full;
    if (!full.Create(viewWidth, viewHeight, 8) || !mapBitmap.Create(windowWidth, windowHeight, 8))
        return false;
    // When magnifying, the scroll position is in full-resolution pixels and the piece copied has
    // the view's size: at divisor 0.5, 400 columns are stretched over a window 800 wide.
    CopyCachedTiles(*handle, full, windowTop, Clamp(std::int64_t(windowTop) + viewHeight - 1),
                    windowLeft, Clamp(std::int64_t(windowLeft) + viewWidth - 1));
    mapBitmap.palette = colours;
    StretchNearest(full, mapBitmap);
    return true;
}

Bitmap Kvf2LoadWhole(const std::string& fileName, int, int level)
{
    // Uses its own file handle, released on return, so neither the display's cache nor its current
    // level is touched.
    KvfHandle image = KvfOpenFile(fileName);
    if (!image)
        return {};
    if (!image->Tiled()) {
        SetImageError("This KVF2 file holds rows, not tiles");
        return {};
    }
    return KvfLoadLevel(*image, level);
}

void Kvf2Close(Kvf2Handle& handle) { handle.reset(); }

}  // namespace images
