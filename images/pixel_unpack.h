// Expansion of packed pixel rows (1, 2 or 4 bits, most significant bits first) to one
// byte per pixel, shared by the row-layout KVF and the TIFF readers.
#pragma once

#include <cstdint>

namespace images {

// Writes `pixels` bytes to dst from the packed row at src (bits = 1, 2, 4 or 8).
void UnpackPixels(const std::uint8_t* src, std::uint8_t* dst, int pixels, int bits);
// Bytes of a packed row of that many pixels.
inline long long PackedBytes(long long pixels, int bits) { return (pixels * bits + 7) / 8; }

}  // namespace images
