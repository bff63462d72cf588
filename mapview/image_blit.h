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

// Writes dw x dh pixels (rows dstStride pixels apart) from the source rectangle; source
// pixels outside the bitmap come out white.
void StretchToArgb32(const images::Bitmap& source, const BlitRect& from, std::uint32_t* destination,
                     int dstStride, int dw, int dh);

}  // namespace mapview
