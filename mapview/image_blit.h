// The copy of the map image to the screen: a rectangle of a paletted or 24-bit bitmap,
// stretched by nearest pixel (no blending, as the map's colours must stay exact) into
// 32-bit pixels 0xFFRRGGBB that any paint device takes as they are.
#pragma once

#include "images/bitmap.h"

#include <cstdint>

namespace mapview {

struct BlitRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// Writes dw x dh pixels (rows dstStride pixels apart) from the source rectangle:
// destination pixel (i, j) is source pixel (from.x + i * from.width / dw,
// from.y + j * from.height / dh); source pixels outside the bitmap come out white.
void StretchToArgb32(const images::Bitmap& source, const BlitRect& from, std::uint32_t* destination,
                     int dstStride, int dw, int dh);

// The same mapping, writing only the pixels of `part` (within 0..dw, 0..dh);
// `destination` points at pixel (part.x, part.y). Lets a clipped paint write only what
// it exposes, with exactly the pixels of the whole copy.
void StretchPartToArgb32(const images::Bitmap& source, const BlitRect& from, int dw, int dh, const BlitRect& part,
                         std::uint32_t* destination, int dstStride);

}  // namespace mapview
