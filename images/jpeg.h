// JPEG map images through libjpeg: quantised to an 8-bit palette of 215 (or 64) colours
// followed by the overlay colours, or decoded in true colour; and the size query.
#pragma once

#include "images/bitmap.h"

#include <string>

namespace images {

// The whole image quantised (two-pass, no dithering, fast integer DCT); empty on failure.
Bitmap JpegLoadWhole(const std::string& fileName, int reductionFactor, bool sixtyFourColours);
// Decodes into the bitmap: quantised as above, or 24-bit with trueColour.
bool JpegLoadIntoBitmap(Bitmap& bitmap, const std::string& fileName, bool sixtyFourColours,
                        bool trueColour);
bool JpegGetSize(const std::string& fileName, int& width, int& height);
// Exchanges the first and third byte of count 3-byte pixels.
void SwapRedBlue(std::uint8_t* pixels, int count);

}  // namespace images
