// The nearest-pixel stretch of the map image: every destination pixel against the source
// pixel the definition names (column x + i * w / dw, row y + j * h / dh, white outside),
// for paletted and 24-bit bitmaps, enlarged, reduced and overlapping the edges.
#include "mapview/image_blit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace mapview {
namespace {

images::Bitmap Source(int bpp)
{
    images::Bitmap b;
    EXPECT_TRUE(b.Create(13, 9, bpp));
    for (int i = 0; i < 256; ++i) b.palette[std::size_t(i)] = {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i / 2)};
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            std::uint8_t* row = b.Row(y);
            if (bpp == 8) {
                row[x] = std::uint8_t(x * 17 + y * 5);
            } else {
                row[3 * x] = std::uint8_t(x * 11);  // blue, green, red
                row[3 * x + 1] = std::uint8_t(y * 23);
                row[3 * x + 2] = std::uint8_t(x + y);
            }
        }
    return b;
}

std::uint32_t Expected(const images::Bitmap& b, long long x, long long y)
{
    if (x < 0 || y < 0 || x >= b.width || y >= b.height) return 0xFFFFFFFFu;
    const std::uint8_t* row = b.Row(int(y));
    if (b.bitsPerPixel == 8) {
        const images::Rgb& c = b.palette[row[x]];
        return 0xFF000000u | std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b;
    }
    const std::uint8_t* p = row + 3 * x;
    return 0xFF000000u | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

TEST(ImageBlit, EveryPixelIsTheNearestSourcePixel)
{
    struct Case {
        BlitRect from;
        int dw, dh;
    };
    for (const int bpp : {8, 24}) {
        const images::Bitmap source = Source(bpp);
        for (const Case k : {Case{{0, 0, 13, 9}, 13, 9}, Case{{2, 1, 6, 4}, 24, 8}, Case{{-3, -2, 20, 14}, 7, 5},
                             Case{{10, 6, 5, 5}, 15, 15}}) {
            SCOPED_TRACE(testing::Message() << bpp << " bits, " << k.from.x << "," << k.from.y << " " << k.dw);
            const int stride = k.dw + 3;
            std::vector<std::uint32_t> out(std::size_t(stride * k.dh), 0);
            StretchToArgb32(source, k.from, out.data(), stride, k.dw, k.dh);
            for (int j = 0; j < k.dh; ++j)
                for (int i = 0; i < k.dw; ++i) {
                    const long long x = k.from.x + (long long)i * k.from.width / k.dw;
                    const long long y = k.from.y + (long long)j * k.from.height / k.dh;
                    ASSERT_EQ(out[std::size_t(j * stride + i)], Expected(source, x, y)) << i << "," << j;
                }
            for (int j = 0; j < k.dh; ++j) EXPECT_EQ(out[std::size_t(j * stride + k.dw)], 0u);  // padding untouched
        }
    }
}

}  // namespace
}  // namespace mapview
