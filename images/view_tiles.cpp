// The shared pieces of the tile-drawn view readers.
#include "images/view_tiles.h"

#include <algorithm>
#include <cstring>

namespace images {

// Fills a fresh 24-bit view with one colour and paints decoded tiles over it, both storing blue,
// green, red. Pixels without tile data keep their colour, so the background has to come first.
bool CreateViewBackground(Bitmap& target, int width, int height)
{
    if (!target.CreateForRows(width, height, 24)) return false;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = target.Row(y);
        for (int x = 0; x < width; ++x) {
            row[3 * x] = kViewBackground.b;
            row[3 * x + 1] = kViewBackground.g;
            row[3 * x + 2] = kViewBackground.r;
        }
    }
    return true;
}

void StretchTileInto(const Bitmap& tile, int sourceWidth, int sourceHeight, Bitmap& target, int x, int y, int width,
                     int height)
{
    if (tile.Empty() || target.Empty() || target.bitsPerPixel != 24 || width <= 0 || height <= 0) return;
    // Clipping only shortens the loops; offsets still count from x and y, so a tile at x = -10
    // starts at target column 0 with offset 10.
    const int x0 = std::max(0, x), x1 = std::min(target.width, x + width);
    const int y0 = std::max(0, y), y1 = std::min(target.height, y + height);
    for (int ty = y0; ty < y1; ++ty) {
        // Multiplied in 64 bits against overflow, then rounded down: with 256 source rows on 100,
        // offset 99 reads row 253.
        const int sy = int(std::int64_t(ty - y) * sourceHeight / height);
        if (sy >= tile.height) continue;
        const std::uint8_t* from = tile.Row(sy);
        std::uint8_t* to = target.Row(ty);
        for (int tx = x0; tx < x1; ++tx) {
            const int sx = int(std::int64_t(tx - x) * sourceWidth / width);
            if (sx >= tile.width) continue;
            std::uint8_t* q = to + 3 * tx;
            if (tile.bitsPerPixel == 8) {
                const Rgb c = tile.palette[from[sx]];
                q[0] = c.b, q[1] = c.g, q[2] = c.r;
            } else {
                // Copies three bytes per pixel, so a tile that is not 8-bit must be 24-bit.
                std::memcpy(q, from + 3 * sx, 3);
            }
        }
    }
}

}  // namespace images
