// PNG map images through libpng: palette and grey images as 8-bit bitmaps, colour
// images as 24-bit ones (16-bit samples reduced, small grey depths expanded, alpha
// composited over white); writing 8-bit palette, 24-bit and 1-bit PNG files.
#pragma once

#include "images/bitmap.h"

#include <string>

namespace images {

// Reads the file into the bitmap; false with LastImageError() set ("Error Opening File :
// name", "Error Reading File!") on failure, the bitmap unchanged then.
bool PngLoadIntoBitmap(const std::string& fileName, Bitmap& bitmap);
// Writes an 8-bit bitmap as a 256-colour palette PNG, a 24-bit one as RGB; through a
// temporary file renamed over the target. False with LastImageError() set. Used by tests
// and benchmarks: images sits below data's AtomicFileWriter, so the program saves its map
// images through mapview's ImageFileOutput, which uses it. The temporary name is fixed
// ("<name>.tmp~"), so a killed save leaves one file that the next save replaces.
bool PngSaveBitmap(const std::string& fileName, const Bitmap& bitmap);
// Writes an 8-bit bitmap of indices 0 and 1 as a 1-bit palette PNG of its first two colours.
bool PngSaveBitmapMono(const std::string& fileName, const Bitmap& bitmap);
bool PngGetSize(const std::string& fileName, int& width, int& height);

}  // namespace images
