// GIF map images through giflib: the first image of the file on its logical screen, as
// an 8-bit bitmap with the image's colour table.
#pragma once

#include "images/bitmap.h"

#include <string>

namespace images {

// Fills the bitmap; false (bitmap unchanged, LastImageError() set) when the file is
// missing or damaged.
bool GifLoadIntoBitmap(const std::string& fileName, Bitmap& bitmap);

}  // namespace images
