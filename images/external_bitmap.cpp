// Pictures from run-time libraries into our bitmap.
#include "images/external_bitmap.h"

#include <cstring>

namespace images {

// Copies a library's picture row by row into a Bitmap of our own, so nothing in the result points
// into the library's memory; refused input gives an empty Bitmap.
Bitmap CopyPlainBitmap(const TrovimPlainBitmap* picture)
{
    Bitmap out;
    // The product is taken in 64 bits so that a huge width cannot wrap; a 24-bit picture 10 pixels
    // wide needs a stride of at least 30.
    if (!picture || !picture->pixels || (picture->bitsPerPixel != 8 && picture->bitsPerPixel != 24) ||
        picture->stride < std::int64_t(picture->width) * picture->bitsPerPixel / 8 ||
        !out.Create(picture->width, picture->height, picture->bitsPerPixel))
        return {};
    const std::size_t rowBytes = std::size_t(picture->width) * std::size_t(picture->bitsPerPixel / 8);
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.Row(y), picture->pixels + std::size_t(y) * std::size_t(picture->stride), rowBytes);
    for (int i = 0; i < 256; ++i)
        out.palette[std::size_t(i)] = {picture->palette[i][0], picture->palette[i][1], picture->palette[i][2]};
    return out;
}

}  // namespace images
