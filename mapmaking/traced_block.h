// The LINE block traced from the map image for the region files named with "R67": every
// horizontal run of the trace colour in the visible part of the image becomes a polyline of
// two points (the run's first pixel and the pixel that ends it).
#pragma once

#include "mapmaking/mapcreate_blocks.h"

#include <functional>

namespace images {
struct Bitmap;
}

namespace mapmaking {

// The trace colour: red 152, green 52, blue 0.
inline constexpr std::uint8_t kTraceRed = 152, kTraceGreen = 52, kTraceBlue = 0;

// Image pixels, both ends inclusive.
struct ImageArea {
    int left = 0, top = 0, right = -1, bottom = -1;
};
// The part of the image the window shows: the scroll position and client size at the zoom,
// in image pixels, cut to the image.
ImageArea VisibleImageArea(int hScroll, int vScroll, int clientWidth, int clientHeight, double zoomPercent,
                           int imageWidth, int imageHeight);

// The position of an image pixel in whole mercator units of the data.
using PixelToMercator = std::function<CellPoint(int x, int y)>;
// Offsets from the cell origin are not clamped (a run may start west or south of it).
EncodeStatus EncodeTracedBlock(const images::Bitmap& image, const ImageArea& area, const PixelToMercator& toMercator,
                               const CellFrame& frame, std::vector<std::uint8_t>& block);

}  // namespace mapmaking
