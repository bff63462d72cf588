// A rectangle of the loaded map image at full resolution (100 %), read through the image
// reader the map was opened with: what printing and image saving draw their strips from.
#pragma once

#include "images/bitmap.h"

namespace mapview {

// Fills `area` with image pixels left .. left + width - 1, top .. top + height - 1 (8-bit
// with the display's palette, or 24-bit). Band readers read whole rows; view readers draw a
// 100 % view; whole images are copied from the display bitmap. False when nothing can be
// read (no image, or the memory cannot be had).
bool ReadImageArea(images::Bitmap& area, int left, int top, int width, int height);

}  // namespace mapview
