// Packed pixel rows to one byte per pixel.
#include "images/pixel_unpack.h"

#include <cstring>

namespace images {

void UnpackPixels(const std::uint8_t* src, std::uint8_t* dst, int pixels, int bits)
{
    if (bits == 8) {
        std::memcpy(dst, src, std::size_t(pixels));
        return;
    }
    const int perByte = 8 / bits;
    const int mask = (1 << bits) - 1;
    for (int i = 0; i < pixels; ++i) {
        const int shift = 8 - bits * (i % perByte + 1);
        dst[i] = std::uint8_t((src[i / perByte] >> shift) & mask);
    }
}

}  // namespace images
