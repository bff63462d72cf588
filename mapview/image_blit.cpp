// Nearest-pixel stretch of a bitmap rectangle into 32-bit pixels.
#include "mapview/image_blit.h"

#include <algorithm>
#include <array>
#include <vector>

namespace mapview {

void StretchToArgb32(const images::Bitmap& source, const BlitRect& from, std::uint32_t* destination,
                     int dstStride, int dw, int dh)
{
    if (dw <= 0 || dh <= 0) return;
    constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
    std::array<std::uint32_t, 256> colours{};
    for (int i = 0; i < 256; ++i) {
        const images::Rgb& c = source.palette[std::size_t(i)];
        colours[std::size_t(i)] = 0xFF000000u | std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b;
    }
    // Source column of each destination column, -1 outside the bitmap.
    std::vector<int> columns(static_cast<std::size_t>(dw));
    for (int i = 0; i < dw; ++i) {
        const long long x = from.x + (from.width == dw ? i : (long long)i * from.width / dw);
        columns[std::size_t(i)] = x >= 0 && x < source.width ? int(x) : -1;
    }
    const bool rgb = source.bitsPerPixel == 24;
    long long previousY = -1;
    for (int j = 0; j < dh; ++j) {
        std::uint32_t* out = destination + std::size_t(j) * std::size_t(dstStride);
        const long long y = from.y + (from.height == dh ? j : (long long)j * from.height / dh);
        if (y < 0 || y >= source.height || source.Empty()) {
            std::fill(out, out + dw, kWhite);
            previousY = -1;
            continue;
        }
        // Enlarged views repeat each source row: copy the row just made.
        if (y == previousY) {
            std::copy(out - dstStride, out - dstStride + dw, out);
            continue;
        }
        previousY = y;
        const std::uint8_t* row = source.Row(int(y));
        if (rgb) {
            for (int i = 0; i < dw; ++i) {
                const int x = columns[std::size_t(i)];
                if (x < 0) {
                    out[i] = kWhite;
                    continue;
                }
                const std::uint8_t* p = row + 3 * std::size_t(x);  // blue, green, red
                out[i] = 0xFF000000u | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
            }
        } else {
            for (int i = 0; i < dw; ++i) {
                const int x = columns[std::size_t(i)];
                out[i] = x < 0 ? kWhite : colours[row[x]];
            }
        }
    }
}

}  // namespace mapview
