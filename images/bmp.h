// Windows bitmap files (".BMP"): uncompressed 1, 4, 8, 24 and 32-bit pictures as 8-bit
// (paletted depths) or 24-bit bitmaps.
#pragma once

#include "images/bitmap.h"

#include <string>

namespace images {

// Empty (LastImageError() set) when the file is missing, damaged or of another kind.
Bitmap BmpLoadFromFile(const std::string& fileName);

}  // namespace images
