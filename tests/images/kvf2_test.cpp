// The ".kvf2" views: one-to-one levels, the smoothed views, magnified views, the tile
// cache (no tile read twice for the same view, large windows kept whole) and the colour
// modes of views.
#include "images/kvf2.h"
#include "tests/images/images_test_util.h"
#include "tests/support/kvf_test_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace images;
using imagestest::Index;

namespace {

std::uint8_t Full(int x, int y) { return std::uint8_t((x / 3 + y * 11) & 255); }
std::uint8_t Quarter(int x, int y) { return std::uint8_t((x + y) | 1); }

// 640 x 480 with a 25 % level; left half of the full image dark, right half light in the
// second file (for the smoothed view).
std::string Write(const imagestest::ScratchDir& dir, const kvftest::PixelFn& full,
                  int width = 640, int height = 480)
{
    const std::string name = dir / "map.kvf2";
    kvftest::Level l0{width, height, 100.0f, full};
    kvftest::Level l1{width / 4, height / 4, 25.0f, Quarter};
    kvftest::WriteFile(name, kvftest::TiledKvf({l0, l1}, {10, 10, 0.0f, Quarter}));
    return name;
}

struct Open {
    Kvf2Handle handle;
    int width = 0, height = 0;
    Bitmap bitmap;
    explicit Open(const std::string& name)
    {
        bitmap = Kvf2OpenForDisplay(name, 1, handle, width, height);
    }
    bool Draw(double divisor, int top, int left, int windowWidth, int windowHeight,
              const ColourMode& mode = {})
    {
        const int viewW = int(windowWidth * divisor), viewH = int(windowHeight * divisor);
        const int wTop = divisor >= 1 ? int(top / divisor) : top;
        const int wLeft = divisor >= 1 ? int(left / divisor) : left;
        return Kvf2DrawView(handle.get(), bitmap, top, divisor, viewH, left, viewW, wTop,
                            windowHeight, wLeft, windowWidth, mode);
    }
};

}  // namespace

TEST(Kvf2, OneToOneLevelsAndMagnifiedViews)
{
    imagestest::ScratchDir dir;
    Open map(Write(dir, Full));
    ASSERT_TRUE(map.handle);
    EXPECT_EQ(map.width, 640);
    EXPECT_EQ(map.bitmap.width, 100);
    EXPECT_EQ(Kvf2DisplayPercent, 9999.0);

    ASSERT_TRUE(map.Draw(1.0, 70, 130, 300, 200));
    ASSERT_EQ(map.bitmap.bitsPerPixel, 8);
    ASSERT_EQ(map.bitmap.width, 300);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            ASSERT_EQ(Index(map.bitmap, x, y), Full(130 + x, 70 + y));

    // 25 %: the level of scale 25, copied one to one (window pixels are level pixels).
    ASSERT_TRUE(map.Draw(4.0, 40, 80, 100, 90));
    EXPECT_EQ(map.handle->image->level, 1);
    for (int y = 0; y < 90 && 10 + y < 120; ++y)
        for (int x = 0; x < 100 && 20 + x < 160; ++x)
            ASSERT_EQ(Index(map.bitmap, x, y), Quarter(20 + x, 10 + y));

    // 200 %: half the window in image pixels, each shown as 2 x 2.
    ASSERT_TRUE(map.Draw(0.5, 33, 17, 120, 80));
    EXPECT_EQ(map.handle->image->level, 0);
    ASSERT_EQ(map.bitmap.width, 120);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            ASSERT_EQ(Index(map.bitmap, x, y), Full(17 + x / 2, 33 + y / 2));

    EXPECT_FALSE(Kvf2DrawView(nullptr, map.bitmap, 0, 1, 10, 0, 10, 0, 10, 0, 10, {}));
}

TEST(Kvf2, SmoothedViewsAreResampledFromFullResolution)
{
    imagestest::ScratchDir dir;
    // Index (and red, in the test palette) grows with x: 0 at the left, 255 at the right.
    auto ramp = [](double x) { return std::clamp(x, 0.0, 639.0) * 255.0 / 639.0; };
    Open map(Write(dir, [&](int x, int) { return std::uint8_t(std::lround(ramp(x))); }));
    for (double divisor : {2.5, 2.0, 1.0 / 0.75, 1.0 / 0.9}) {
        SCOPED_TRACE(divisor);
        const int windowW = int(640 / divisor), windowH = int(480 / divisor);
        ASSERT_TRUE(map.Draw(divisor, 0, 0, windowW, windowH));
        EXPECT_EQ(map.handle->image->level, 0);
        ASSERT_EQ(map.bitmap.bitsPerPixel, 24);
        ASSERT_EQ(map.bitmap.width, windowW);
        // Each window pixel centre maps to x = (i + 0.5) * divisor - 0.5 of the image.
        for (int x = 0; x < windowW; ++x)
            ASSERT_NEAR(imagestest::Colour(map.bitmap, x, windowH / 2).r,
                        ramp((x + 0.5) * divisor - 0.5), 1.5)
                << x;
    }
    EXPECT_EQ(Kvf2LevelCode(40.0), 989);
    EXPECT_EQ(Kvf2LevelCode(40.7), 989);
    EXPECT_EQ(Kvf2LevelCode(75.0), 993);
    EXPECT_EQ(Kvf2LevelCode(33.3), 33.3);
}

TEST(Kvf2, CacheKeepsTheViewAndLargeWindows)
{
    imagestest::ScratchDir dir;
    Open map(Write(dir, Full, 4000, 3000));
    ASSERT_TRUE(map.Draw(1.0, 100, 100, 800, 600));
    const auto first = map.handle->tilesRead;
    EXPECT_EQ(first, 14 * 10);  // tile columns 1..14, rows 1..10
    ASSERT_TRUE(map.Draw(1.0, 100, 100, 800, 600));
    EXPECT_EQ(map.handle->tilesRead, first);
    // Scrolling by 16 pixels within the same tiles reads nothing; to 164 brings in tile
    // column 15 (ten tiles) and nothing else.
    ASSERT_TRUE(map.Draw(1.0, 100, 116, 800, 600));
    EXPECT_EQ(map.handle->tilesRead, first);
    ASSERT_TRUE(map.Draw(1.0, 100, 164, 800, 600));
    EXPECT_EQ(map.handle->tilesRead, first + 10);
    const auto beforeBack = map.handle->tilesRead;
    ASSERT_TRUE(map.Draw(1.0, 100, 100, 800, 600));
    EXPECT_EQ(map.handle->tilesRead, beforeBack);

    // A full-screen window needs more than 300 tiles; drawn twice, nothing is read again.
    ASSERT_TRUE(map.Draw(1.0, 0, 0, 1920, 1080));
    const auto large = map.handle->tilesRead;
    ASSERT_TRUE(map.Draw(1.0, 0, 0, 1920, 1080));
    EXPECT_EQ(map.handle->tilesRead, large);
    EXPECT_GE(map.handle->cache.size(), 2u * 30 * 17);
}

TEST(ColourMode, PaletteAndLineTransforms)
{
    // Night vision grey with 50 % dimming: (100*29 + 200*150 + 50*77) div 256 = 143, then
    // 71.5 rounds to the even 72.
    Palette p{};
    p[0] = {50, 200, 100};
    const Palette grey = ApplyColourModeToPalette(p, {true, 2, true, 50});
    EXPECT_EQ(grey[0], (Rgb{72, 72, 72}));
    EXPECT_EQ(ApplyColourModeToPalette(p, {true, 0, false, 100})[0], (Rgb{50, 0, 0}));
    EXPECT_EQ(ApplyColourModeToPalette(p, {true, 1, false, 100})[0], (Rgb{0, 0, 100}));
    EXPECT_EQ(ApplyColourModeToPalette(p, {false, 0, true, 75})[0], (Rgb{38, 150, 75}));
    EXPECT_EQ(ApplyColourModeToPalette(p, {})[0], p[0]);

    struct Case {
        ColourMode mode;
        std::uint8_t expected[3];
    } cases[] = {
        {{false, 0, true, 50}, {50, 100, 25}},
        {{true, 0, false, 100}, {0, 0, 50}},    // red keeps red only
        {{true, 1, false, 100}, {100, 0, 0}},   // blue keeps blue only
        {{true, 2, false, 100}, {143, 143, 143}},
        {{true, 2, true, 50}, {(50 * 29 + 100 * 150 + 25 * 77) / 256, (50 * 29 + 100 * 150 + 25 * 77) / 256,
                               (50 * 29 + 100 * 150 + 25 * 77) / 256}},
    };
    for (const Case& c : cases) {
        std::uint8_t line[3] = {100, 200, 50};  // blue, green, red
        Kvf2ApplyColourMode(line, 1, c.mode);
        EXPECT_EQ(line[0], c.expected[0]);
        EXPECT_EQ(line[1], c.expected[1]);
        EXPECT_EQ(line[2], c.expected[2]);
    }
    EXPECT_EQ(ScaleComponent(25, 50), 12);  // 12.5 -> 12
    EXPECT_EQ(ScaleComponent(27, 50), 14);  // 13.5 -> 14
}
