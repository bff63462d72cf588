// Copying a picture handed over by a run-time library into our bitmap, with its sizes
// checked first.
#pragma once

#include "images/bitmap.h"
#include "images/plain_bitmap_abi.h"

namespace images {

// Empty when the picture is missing or its sizes do not add up.
Bitmap CopyPlainBitmap(const TrovimPlainBitmap* picture);

}  // namespace images
