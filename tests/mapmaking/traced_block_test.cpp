// Blocks traced from the map image: runs of the trace colour as two-point polylines, worked
// out by hand on a small bitmap, and the visible part of the image.
#include "mapmaking/traced_block.h"

#include "images/bitmap.h"

#include <gtest/gtest.h>

namespace mapmaking {
namespace {

TEST(TracedBlock, RunsOfTheTraceColourBecomeTwoPointPolylines)
{
    images::Bitmap image = images::CreateRgbDib(10, 3);
    ASSERT_FALSE(image.Empty());
    auto paint = [&image](int x, int y) {
        std::uint8_t* p = image.Row(y) + x * 3;
        p[0] = kTraceBlue, p[1] = kTraceGreen, p[2] = kTraceRed;
    };
    for (int x = 2; x <= 4; ++x) paint(x, 1);  // ends at the other-coloured pixel 5
    for (int x = 8; x <= 9; ++x) paint(x, 2);  // ends at the last scanned pixel
    const PixelToMercator toMercator = [](int x, int y) { return CellPoint{1000 - y * 10, x * 10, false}; };
    std::vector<std::uint8_t> block;
    ASSERT_EQ(EncodeTracedBlock(image, {0, 0, 9, 2}, toMercator, {0, 0, 10}, block), EncodeStatus::Ok);
    EXPECT_EQ(block, (std::vector<std::uint8_t>{2, 99, 2, 0, 3, 2, 98, 8, 0, 1, 0}));

    // Outside the visible part nothing is traced; the block is the closing zero alone.
    ASSERT_EQ(EncodeTracedBlock(image, {0, 0, 9, 0}, toMercator, {0, 0, 10}, block), EncodeStatus::Ok);
    EXPECT_EQ(block, std::vector<std::uint8_t>{0});
}

TEST(TracedBlock, VisibleAreaAtTheZoom)
{
    const ImageArea area = VisibleImageArea(100, 50, 400, 300, 200, 150, 1000);
    EXPECT_EQ(area.left, 50);
    EXPECT_EQ(area.right, 149);  // cut to the image
    EXPECT_EQ(area.top, 25);
    EXPECT_EQ(area.bottom, 175);
}

}  // namespace
}  // namespace mapmaking
