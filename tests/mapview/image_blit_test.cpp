// The nearest-pixel stretch of the map image: every destination pixel against the source
// pixel the definition names (column x + i * w / dw, row y + j * h / dh, white outside),
// for paletted and 24-bit bitmaps, enlarged, reduced and overlapping the edges.
#include "mapview/image_blit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace mapview {
namespace {

images::Bitmap Source(int bpp, int width = 13)
{
    images::Bitmap b;
    EXPECT_TRUE(b.Create(width, 9, bpp));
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

// A clipped paint writes parts of the copy: each part holds exactly the pixels the
// definition gives there, and nothing beyond it is written. The 24-bit bitmap is 12 wide,
// so its rows have no padding and its last pixel ends the pixel buffer.
TEST(ImageBlit, PartsHoldThePixelsOfTheWholeCopy)
{
    struct Case {
        BlitRect from;
        int dw, dh;
        BlitRect part;
    };
    for (const int bpp : {8, 24}) {
        const images::Bitmap source = Source(bpp, 12);
        for (const Case k : {Case{{0, 0, 12, 9}, 12, 9, {3, 2, 9, 7}}, Case{{-2, 1, 14, 9}, 14, 9, {0, 0, 5, 3}},
                             Case{{5, 3, 7, 6}, 21, 18, {4, 5, 17, 13}}, Case{{-4, -3, 20, 16}, 10, 8, {1, 1, 8, 6}},
                             Case{{0, 0, 12, 9}, 12, 9, {0, 8, 12, 1}}}) {
            SCOPED_TRACE(testing::Message() << bpp << " bits, part " << k.part.x << "," << k.part.y << " of " << k.dw);
            const int stride = k.dw + 2;
            std::vector<std::uint32_t> out(std::size_t(stride * (k.dh + 1)), 0);
            StretchPartToArgb32(source, k.from, k.dw, k.dh, k.part, out.data() + k.part.y * stride + k.part.x, stride);
            for (int j = 0; j <= k.dh; ++j)
                for (int i = 0; i < stride; ++i) {
                    const bool inside = i >= k.part.x && i < k.part.x + k.part.width && j >= k.part.y &&
                                        j < k.part.y + k.part.height;
                    const std::uint32_t expected =
                        inside ? Expected(source, k.from.x + (long long)i * k.from.width / k.dw,
                                          k.from.y + (long long)j * k.from.height / k.dh)
                               : 0u;
                    ASSERT_EQ(out[std::size_t(j * stride + i)], expected) << i << "," << j;
                }
        }
    }
}

}  // namespace
}  // namespace mapview
