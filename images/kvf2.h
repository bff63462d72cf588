// Reader of ".kvf2" files (the tiled ".kvf" layout) for a map window that redraws its
// view from the tiles on every scroll and zoom: a tile cache that keeps the tiles of the
// current view, pre-scaled levels copied one to one, bilinear smoothed views at 40 to
// 90 %, and stretched views when magnifying; the display colour mode applies to all.
#pragma once

#include "images/bitmap.h"
#include "images/colour_mode.h"
#include "images/kvf.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace images {

// At least this many cache slots; the cache grows to twice the tiles of the largest view.
constexpr int kKvf2MinCacheTiles = 300;

struct Kvf2TileSlot {
    std::vector<std::uint8_t> buffer;
    int tile = -1;              // tile number held, -1 empty
    std::uint64_t lastUse = 0;  // use counter at the last use
    bool inView = false;
};

struct TKvf2Image {
    KvfHandle image;
    std::vector<Kvf2TileSlot> cache;
    std::uint64_t useCounter = 0;
    std::int64_t tilesRead = 0;  // tiles read from the file (for tests and benchmarks)
};

using Kvf2Handle = std::unique_ptr<TKvf2Image>;

// The level code whose level is current; 9999 after every open.
extern double Kvf2DisplayPercent;

// Opens for the map window; returns a 100 x 100 placeholder with level 0's colours and
// level 0's size; empty (handle null) on failure. Row-layout files are refused.
Bitmap Kvf2OpenForDisplay(const std::string& fileName, int reductionFactor, Kvf2Handle& handle,
                          int& width, int& height);
// Replaces the map bitmap by one of the window's size showing the view. View arguments
// in full-resolution pixels; window height/width are the window's screen pixels, window
// top/left the scroll position in screen pixels below 100 % and in full-resolution
// pixels from 100 % up.
bool Kvf2DrawView(TKvf2Image* handle, Bitmap& mapBitmap, int viewTop, double zoomDivisor,
                  int viewHeight, int viewLeft, int viewWidth, int windowTop, int windowHeight,
                  int windowLeft, int windowWidth, const ColourMode& mode);
// A whole level (-1 the overview level); empty on failure.
Bitmap Kvf2LoadWhole(const std::string& fileName, int reductionFactor, int level);
void Kvf2Close(Kvf2Handle& handle);

// The level code of a zoom percent: 989..995 for the smoothed percents 40 (integer part),
// 50, 60, 70, 75, 80 and 90, else the percent itself.
double Kvf2LevelCode(double percent);
// Resamples an 8-bit paletted bitmap bilinearly onto the whole of a 24-bit bitmap.
void ResampleBilinear(const Bitmap& source, Bitmap& destination);

}  // namespace images
