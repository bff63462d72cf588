// The ".kvf" reader against files written from the layout by the test writer: levels and
// their fallback, the overview level, rows of 1, 2, 4 and 8 bits, rectangles cut to the
// image, and damaged files.
#include "images/image_error.h"
#include "images/kvf.h"
#include "images/screen.h"
#include "tests/support/kvf_test_writer.h"
#include "tests/images/images_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

using namespace images;
using imagestest::Index;

namespace {

// The tests build small image files in memory from pixel formulas, write them to a scratch
// directory, and compare what the display, whole-image and rectangle reads return with the same
// formulas. The formulas differ between levels, so a pixel from the wrong level, row or column
// shows up as a mismatch. Display reads go through a handle that remembers the current level,
// while the other reads take a file name. Tests that need a view shorter than the image set the
// global ScreenHeightPixels before the open and put 1080 back at their end. The damage tests patch
// bytes at known places in otherwise good files.
std::uint8_t Level0(int x, int y) { return std::uint8_t((x * 7 + y * 13) & 255); }
// At (0, 0) this gives 100 where Level0 gives 0, so a read from the wrong level already fails at
// its first pixel.
std::uint8_t Level1(int x, int y) { return std::uint8_t((x * 3 + y * 5 + 100) & 255); }
std::uint8_t Overview(int x, int y) { return std::uint8_t(x + y * 31); }

// Each level halves the one before, rounding up (75 rows become 38), and its scale halves with it:
// 100, 50, 25. The tests rely on those scales to choose a level from a reduction factor.
std::vector<kvftest::Level> ThreeLevels()
{
    kvftest::Level l0{200, 150, 100.0f, Level0};
    kvftest::Level l1{100, 75, 50.0f, Level1};
    // Entry 1 is {1, 254, 0} in level 0's table, so looking at palette[1] is enough to tell whose
    // colours a bitmap carries.
    l1.colours[1] = {9, 8, 7};  // a level's own colour table
    kvftest::Level l2{50, 38, 25.0f, [](int, int) { return std::uint8_t(42); }};
    return {l0, l1, l2};
}
const kvftest::Level kOverview{30, 20, 0.0f, Overview};

// Compares a block of the bitmap with the formula. The block starts at image row firstRow and
// column firstColumn; rows always begin at bitmap row 0, but destColumnOrigin is the image column
// that lies at bitmap column 0. Region reads keep columns in place (origin 0), while a rectangle
// starting at column 70 has origin 70. A failed ASSERT leaves only this helper, and the calling
// test goes on.
void ExpectRegion(const Bitmap& b, int rows, int cols, std::uint8_t (*pixel)(int, int), int firstRow,
                  int firstColumn, int destColumnOrigin)
{
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x)
            ASSERT_EQ(Index(b, x + firstColumn - destColumnOrigin, y), pixel(x + firstColumn, y + firstRow))
                << "at " << x << "," << y;
}

}  // namespace

TEST(Kvf, TiledDisplayRegionsAndLevels)
{
    imagestest::ScratchDir dir;
    const std::string name = dir / "map.kvf";
    kvftest::WriteFile(name, kvftest::TiledKvf(ThreeLevels(), kOverview));
    // Lower than the 150 rows of the image, so the view gets 100 rows and later reads have to
    // scroll. It must be set before the open, which makes the bitmap.
    ScreenHeightPixels = 100;

    KvfHandle handle;
    int width = 0, height = 0;
    Bitmap view = KvfOpenForDisplay(name, 1, handle, width, height);
    ASSERT_TRUE(handle) << LastImageError();
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 150);
    EXPECT_EQ(view.width, 200);
    EXPECT_EQ(view.height, 100);
    EXPECT_FLOAT_EQ(handle->levelScales[0], 100.0f);
    ExpectRegion(view, 100, 200, Level0, 0, 0, 0);
    EXPECT_EQ(view.palette[1], (Rgb{1, 254, 0}));

    // 50 %: the level of scale 50, in its own pixels, with its colour table.
    ASSERT_TRUE(KvfReadRegion(handle.get(), view, 10, 2.0, 60, 20, 70));
    // Factor 2.0 means 100 / 2.0 = 50, which is level 1's scale. The read asked for 60 rows from
    // row 10 and 70 columns from column 20, all counted in level 1's pixels; the rows land at the
    // top of the view and the columns stay at 20 to 89.
    EXPECT_EQ(handle->level, 1);
    EXPECT_EQ(view.palette[1], (Rgb{9, 8, 7}));
    ExpectRegion(view, 60, 70, Level1, 10, 20, 0);

    // 33 % has no level: level 0 is shown.
    ASSERT_TRUE(KvfReadRegion(handle.get(), view, 70, 3.0, 100, 0, 0));
    // 100 / 3.0 matches none of the scales. The fallback shows level 0 unreduced, with no rows or
    // columns skipped.
    EXPECT_EQ(handle->level, 0);
    // From row 70 only 150 - 70 = 80 of the 100 rows asked for exist. The column count of 0 reads
    // the full width.
    ExpectRegion(view, 80, 200, Level0, 70, 0, 0);  // rows past the image stay untouched

    EXPECT_FALSE(KvfReadRegion(nullptr, view, 0, 1.0, 10, 0, 0));
    KvfClose(handle);
    EXPECT_FALSE(handle);
    // The height is global and outlives the test, so later tests in the same process would
    // otherwise get a 100-row view.
    ScreenHeightPixels = 1080;
}

TEST(Kvf, TiledWholeLevelsAndRectangles)
{
    imagestest::ScratchDir dir;
    const std::string name = dir / "map.kvf";
    kvftest::WriteFile(name, kvftest::TiledKvf(ThreeLevels(), kOverview));

    Bitmap overview = KvfLoadWhole(name, 1, kKvfOverviewLevel);
    ASSERT_EQ(overview.width, 30);
    ASSERT_EQ(overview.height, 20);
    ExpectRegion(overview, 20, 30, Overview, 0, 0, 0);

    Bitmap level1 = KvfLoadWhole(name, 1, 1);
    ASSERT_EQ(level1.width, 100);
    ExpectRegion(level1, 75, 100, Level1, 0, 0, 0);
    // The three levels are numbered 0 to 2, so 3 is the first number without a level and gives an
    // empty bitmap.
    EXPECT_TRUE(KvfLoadWhole(name, 1, 3).Empty());

    // Columns 70 to 159 and rows 30 to 79 cross tile borders in both directions, so the rectangle
    // has to be put together from parts of several tiles.
    Bitmap rect = KvfReadRect(name, 70, 30, 90, 50);
    ASSERT_EQ(rect.width, 90);
    ASSERT_EQ(rect.height, 50);
    ExpectRegion(rect, 50, 90, Level0, 30, 70, 70);

    Bitmap cut = KvfReadRect(name, 0, 0, 5000, 5000);
    EXPECT_EQ(cut.width, 200);
    EXPECT_EQ(cut.height, 150);
    ExpectRegion(cut, 150, 200, Level0, 0, 0, 0);
}

TEST(Kvf, RowLayoutAtEveryDepth)
{
    imagestest::ScratchDir dir;
    // A width of 37 pixels does not fill the last byte of a row at 1, 2 or 4 bits: at 4 bits a row
    // is 18 and a half bytes. That catches errors in unpacking the end of a row.
    for (int bits : {1, 2, 4, 8}) {
        for (bool compress : {true, false}) {
            SCOPED_TRACE(testing::Message() << bits << " bits, compressed " << compress);
            const int mask = (1 << bits) - 1;
            // The mask keeps each index within the depth: at 4 bits, pixel (3, 2) is 15 + 6 = 21,
            // and 21 & 15 = 5.
            auto pixel = [mask](int x, int y) { return std::uint8_t((x * 5 + y * 3) & mask); };
            const std::string name = dir / "rows.kvf";
            kvftest::WriteFile(name, kvftest::RowKvf(37, 23, bits, pixel, compress));

            KvfHandle handle;
            int width = 0, height = 0;
            Bitmap view = KvfOpenForDisplay(name, 1, handle, width, height);
            ASSERT_TRUE(handle) << LastImageError();
            // The row layout has no levels to choose from, and the first scale is -1 to mark that.
            EXPECT_EQ(handle->levelScales[0], -1.0f);
            for (int y = 0; y < 23; ++y)
                for (int x = 0; x < 37; ++x)
                    ASSERT_EQ(Index(view, x, y), pixel(x, y));
            // Reduced by 2: every second row and column.
            ASSERT_TRUE(KvfReadRegion(handle.get(), view, 1, 2.0, 5, 0, 0));
            // The first row, 1, counts reduced rows, so view row 0 is image row 2. Of the 37
            // columns, 37 / 2 = 18 remain.
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 18; ++x)
                    ASSERT_EQ(Index(view, x, y), pixel(2 * x, 2 * (y + 1)));

            Bitmap whole = KvfLoadWhole(name, 3, 0);
            // Reduction by 3 rounds down: 37 / 3 = 12 and 23 / 3 = 7. Bitmap pixel (5, 6) is
            // therefore image pixel (15, 18).
            ASSERT_EQ(whole.width, 12);
            ASSERT_EQ(whole.height, 7);
            EXPECT_EQ(Index(whole, 5, 6), pixel(15, 18));
            EXPECT_EQ(whole.palette[1], (Rgb{1, 254, 0}));

            Bitmap rect = KvfReadRect(name, 30, 20, 10, 10);
            // Only columns 30 to 36 exist, yet the bitmap keeps the 10 columns asked for. Pixel
            // (6, 2) is the last one of the image, (36, 22), and what lies beyond it is 0.
            ASSERT_EQ(rect.width, 10);
            EXPECT_EQ(Index(rect, 6, 2), pixel(36, 22));
            EXPECT_EQ(Index(rect, 7, 2), 0);  // outside the image
        }
    }
}

TEST(Kvf, DamagedFilesFailCleanly)
{
    imagestest::ScratchDir dir;
    const auto good = kvftest::TiledKvf(ThreeLevels(), kOverview);
    const auto rows = kvftest::RowKvf(20, 10, 8, Level0);
    // Takes the file by value, so each case damages a fresh copy and the good bytes stay intact.
    // The value is written low byte first: 0x1234 in two bytes becomes 34 12.
    auto patched = [](std::vector<std::uint8_t> b, std::size_t at, std::uint32_t v, int bytes = 4) {
        for (int i = 0; i < bytes; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
        return b;
    };
    // The cases add 4 and 8 to this to reach the second and third tile offsets.
    const std::size_t level0Table = 60 + 4 * 4 + 1036;  // the first tile offset
    // The file ends with a 4-byte field, and before it stand 11 offsets of 4 bytes for the 10
    // rows.
    const std::size_t rowTable = rows.size() - 4 - 4 * 11;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"header only", std::vector<std::uint8_t>(good.begin(), good.begin() + 50)},
        {"cut in the tiles", std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2)},
        {"bad magic", patched(good, 0, 0x1234, 2)},
        {"scrambled magic", patched(good, 0, 0x7779, 2)},
        {"tile edge 32", patched(good, 6, 32, 2)},
        {"no levels", patched(good, 58, 0, 2)},
        {"21 levels", patched(good, 58, 21, 2)},
        {"huge width", patched(good, 18, 0x7FFFFFFF)},
        {"negative height", patched(good, 22, 0xFFFFFFF0)},
        {"directory past the end", patched(good, good.size() - 4, 0xFFFFFF00)},
        {"overview past the end", patched(good, good.size() - 8, 0x7FFFFFF0)},
        {"tile offset past the end", patched(good, level0Table + 4, 0x7FFFFFF0)},
        {"tile offsets backwards", patched(good, level0Table + 8, 10)},
        {"row table past the end", patched(rows, rows.size() - 4, 0x7FFFFFF0)},
        {"row offsets backwards", patched(rows, rowTable + 8, 3)},
        {"bad row depth", patched(rows, 28, 3, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = dir / "bad.kvf";
        kvftest::WriteFile(name, c.bytes);
        KvfHandle handle;
        int width = 0, height = 0;
        Bitmap view = KvfOpenForDisplay(name, 1, handle, width, height);
        Bitmap whole = KvfLoadWhole(name, 1, kKvfOverviewLevel);
        Bitmap rect = KvfReadRect(name, 0, 0, 100, 100);
        // One failure among the three reads is enough, because damage to the overview or to a
        // single tile need not disturb the others.
        EXPECT_TRUE(!handle || whole.Empty() || rect.Empty());
        // A refused open has to leave a message for the user.
        if (!handle) {
            EXPECT_FALSE(LastImageError().empty());
        }
    }
    EXPECT_NE(LastImageError(), "");

    // Rows 10 million pixels wide cannot come out of a file of a few hundred bytes: the
    // open refuses them before the screen-high display bitmap is made.
    kvftest::WriteFile(dir / "wide.kvf", patched(rows, 18, 10'000'000));
    EXPECT_FALSE(KvfOpenFile(dir / "wide.kvf"));
    EXPECT_EQ(LastImageError(), "The image size in the file is larger than the file can hold");

}

TEST(Kvf, DamagedTileIsBlankInEveryRead)
{
    imagestest::ScratchDir dir;
    ScreenHeightPixels = 100;
    // The first tile of level 0 inflates to one byte short.
    auto shortTile = kvftest::TiledKvf(ThreeLevels(), kOverview);
    const std::size_t level0Table = 60 + 4 * 4 + 1036;
    // A full tile is 64 x 64 = 4096 bytes. The filling of 7 would be visible if the part that did
    // inflate were shown instead of a blank tile.
    std::vector<std::uint8_t> small = kvftest::Deflate(std::vector<std::uint8_t>(4095, 7));
    // Puts the tile's file position together from its four bytes, low byte first.
    const std::uint32_t first = shortTile[level0Table] | shortTile[level0Table + 1] << 8 |
                                shortTile[level0Table + 2] << 16 | shortTile[level0Table + 3] << 24;
    // Overwrites the start of the old tile data in place, so the file length and the other offsets
    // stay valid. A run of equal bytes deflates to very little, and the new stream carries its own
    // end, so the old bytes behind it do not count.
    std::copy(small.begin(), small.end(), shortTile.begin() + first);
    const std::string name = dir / "short.kvf";
    kvftest::WriteFile(name, shortTile);

    auto expectBlankTile = [](const Bitmap& b, int originX, int originY) {
        ASSERT_FALSE(b.Empty()) << LastImageError();
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x) {
                const int ix = x + originX, iy = y + originY;
                // Only the first tile may be blank; its neighbours must still decode. With origin
                // (40, 30), bitmap pixel (23, 33) is image pixel (63, 63) and expects 0, while
                // (24, 0) is (64, 30) and expects 838 & 255 = 70.
                const std::uint8_t expected = ix < kKvfTileEdge && iy < kKvfTileEdge ? 0 : Level0(ix, iy);
                ASSERT_EQ(Index(b, x, y), expected) << "at " << ix << "," << iy;
            }
    };
    expectBlankTile(KvfLoadWhole(name, 1, 0), 0, 0);
    expectBlankTile(KvfReadRect(name, 40, 30, 100, 60), 40, 30);
    KvfHandle handle;
    int width = 0, height = 0;
    Bitmap view = KvfOpenForDisplay(name, 1, handle, width, height);
    ASSERT_TRUE(handle);
    std::fill(view.pixels.begin(), view.pixels.end(), 0xEE);  // what an earlier view left
    ASSERT_TRUE(KvfReadRegion(handle.get(), view, 0, 1.0, 100, 0, 0));
    // Zeros must have replaced the 0xEE filling: a tile that is merely skipped would leave the
    // earlier view showing.
    expectBlankTile(view, 0, 0);
    ScreenHeightPixels = 1080;
}

TEST(Kvf, OtherReadsOfTheFileLeaveTheDisplayLevelAlone)
{
    imagestest::ScratchDir dir;
    const std::string name = dir / "map.kvf";
    kvftest::WriteFile(name, kvftest::TiledKvf(ThreeLevels(), kOverview));
    ScreenHeightPixels = 100;
    KvfHandle handle;
    int width = 0, height = 0;
    Bitmap view = KvfOpenForDisplay(name, 1, handle, width, height);
    ASSERT_TRUE(handle);
    // Puts the open handle on level 1, so that the reads by file name below have a state they
    // could disturb.
    ASSERT_TRUE(KvfReadRegion(handle.get(), view, 0, 2.0, 60, 0, 0));
    ASSERT_EQ(handle->level, 1);
    // Printing, saving and the overview read the same file meanwhile.
    EXPECT_FALSE(KvfReadRect(name, 0, 0, 50, 50).Empty());
    EXPECT_FALSE(KvfLoadWhole(name, 1, kKvfOverviewLevel).Empty());
    // Back at 100 %: level 0's pixels and colours.
    ASSERT_TRUE(KvfReadRegion(handle.get(), view, 0, 1.0, 100, 0, 0));
    // Pixels, level number and colour table have to change back together; level 0 shown with level
    // 1's table would have {9, 8, 7} here.
    EXPECT_EQ(handle->level, 0);
    EXPECT_EQ(view.palette[1], (Rgb{1, 254, 0}));
    ExpectRegion(view, 100, 200, Level0, 0, 0, 0);
    ScreenHeightPixels = 1080;
}

TEST(Kvf, WindowsAtTheEndOfTheIntRangeReadNothing)
{
    imagestest::ScratchDir dir;
    const std::string name = dir / "map.kvf";
    kvftest::WriteFile(name, kvftest::TiledKvf(ThreeLevels(), kOverview));
    const std::string rows = dir / "rows.kvf";
    kvftest::WriteFile(rows, kvftest::RowKvf(37, 23, 8, Level0));
    // Adding a row or column count of 100 to this does not fit in an int, so an end worked out as
    // start plus count would overflow.
    constexpr int Near = INT32_MAX - 10;
    ScreenHeightPixels = 100;
    for (const std::string& file : {name, rows}) {
        SCOPED_TRACE(file);
        KvfHandle handle;
        int width = 0, height = 0;
        Bitmap view = KvfOpenForDisplay(file, 1, handle, width, height);
        ASSERT_TRUE(handle);
        // A filling that the reads must leave alone, which makes any stray write visible.
        std::fill(view.pixels.begin(), view.pixels.end(), 0xEE);
        // A window wholly outside the image is not an error: the call succeeds and writes nothing.
        // The first read is too far down, the second too far right.
        EXPECT_TRUE(KvfReadRegion(handle.get(), view, Near, 1.0, 100, 0, 0));
        EXPECT_TRUE(KvfReadRegion(handle.get(), view, 0, 1.0, 100, Near, 100));
        for (int y = 0; y < view.height; ++y)
            for (int x = 0; x < view.width; ++x) ASSERT_EQ(Index(view, x, y), 0xEE);
        Bitmap rect = KvfReadRect(file, Near, Near, 30, 20);
        // The rectangle keeps the size asked for, though no pixel of it lies in the image, and is
        // filled with 0.
        ASSERT_EQ(rect.width, 30);
        ASSERT_EQ(rect.height, 20);
        for (int y = 0; y < rect.height; ++y)
            for (int x = 0; x < rect.width; ++x) ASSERT_EQ(Index(rect, x, y), 0);
    }
    ScreenHeightPixels = 1080;
}
