// The BMP reader: small files made from the format's layout, sound files of kinds it does
// not decode, and damaged headers.
#include "images/bmp.h"
#include "images/image_error.h"
#include "tests/images/images_test_util.h"
#include "tests/support/kvf_test_writer.h"

#include <gtest/gtest.h>

#include <climits>

using namespace images;

namespace {

// A BMP of the given header fields followed by `pixelBytes` bytes of pixels (and no
// colour table: the test cases are not paletted).
std::vector<std::uint8_t> Bmp(std::uint32_t infoSize, std::int32_t width, std::int32_t height, int bits,
                              std::uint32_t compression, std::size_t pixelBytes)
{
    kvftest::Bytes b;
    const std::uint32_t dataAt = 14 + std::max<std::uint32_t>(infoSize, 40);
    b.u8('B'), b.u8('M'), b.u32(std::uint32_t(dataAt + pixelBytes)), b.u32(0), b.u32(dataAt);
    b.u32(infoSize), b.u32(std::uint32_t(width)), b.u32(std::uint32_t(height)), b.u16(1), b.u16(unsigned(bits));
    b.u32(compression), b.u32(std::uint32_t(pixelBytes)), b.u32(2835), b.u32(2835), b.u32(0), b.u32(0);
    while (b.size() < dataAt) b.u8(0);
    for (std::size_t i = 0; i < pixelBytes; ++i) b.u8(unsigned(i * 37));
    return b.data;
}

TEST(Bmp, TrueColourRowsBottomUpAndTopDown)
{
    imagestest::ScratchDir dir;
    for (int height : {2, -2}) {
        kvftest::WriteFile(dir / "a.bmp", Bmp(40, 2, height, 24, 0, 16));
        const Bitmap b = BmpLoadFromFile(dir / "a.bmp");
        ASSERT_FALSE(b.Empty()) << LastImageError();
        // Stored rows are 8 bytes (6 + padding); byte i of the data is i * 37.
        const int firstStoredRow = height > 0 ? 1 : 0;
        EXPECT_EQ(b.Row(firstStoredRow)[0], 0);
        EXPECT_EQ(b.Row(firstStoredRow)[5], std::uint8_t(5 * 37));
        EXPECT_EQ(b.Row(1 - firstStoredRow)[0], std::uint8_t(8 * 37));
    }
}

TEST(Bmp, KindsNotDecodedAreNotSupportedAndBadSizesAreDamaged)
{
    imagestest::ScratchDir dir;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* error;
    } const cases[] = {
        {"RLE 8", Bmp(40, 4, 4, 8, 1, 64), "The bitmap kind is not supported"},
        {"RLE 4", Bmp(40, 4, 4, 4, 2, 64), "The bitmap kind is not supported"},
        {"bit fields", Bmp(40, 4, 4, 32, 3, 64), "The bitmap kind is not supported"},
        {"16 bits", Bmp(40, 4, 4, 16, 0, 64), "The bitmap kind is not supported"},
        {"OS/2 header", Bmp(12, 4, 4, 24, 0, 64), "The bitmap kind is not supported"},
        {"height INT_MIN", Bmp(40, 1, INT_MIN, 24, 0, 8), "The bitmap is damaged"},
        {"zero width", Bmp(40, 0, 4, 24, 0, 64), "The bitmap is damaged"},
        {"rows beyond the file", Bmp(40, 4, 400, 24, 0, 64), "The bitmap is damaged"},
        // 6,442,450,944-byte rows times 1,958,870,992 rows passes 2^63.
        {"size product beyond 64 bits", Bmp(40, 1610612736, -1958870992, 32, 0, 0), "The bitmap is damaged"},
    };
    for (const Case& c : cases) {
        kvftest::WriteFile(dir / "x.bmp", c.bytes);
        EXPECT_TRUE(BmpLoadFromFile(dir / "x.bmp").Empty()) << c.what;
        EXPECT_EQ(LastImageError(), c.error) << c.what;
    }
}

// Sizes whose byte count passes 64 bits are refused like any other too large size, and
// the product saturates rather than wrapping to something small.
TEST(Bmp, BitmapSizesBeyondAnyLimitAreRefused)
{
    EXPECT_EQ(SizeProduct(std::int64_t(1) << 31, std::int64_t(1) << 31), std::int64_t(1) << 62);
    EXPECT_EQ(SizeProduct(std::int64_t(1) << 32, std::int64_t(1) << 31), INT64_MAX);
    EXPECT_EQ(SizeProduct(-1, 8), INT64_MAX);
    EXPECT_EQ(SizeProduct(3, 5, 7), 105);
    EXPECT_EQ(StrideFor(INT64_MAX, 32), (INT64_MAX / 32 + 1) * 4);
    Bitmap b;
    EXPECT_FALSE(b.CreateForRows(1610612736, 1958870992, 24));
    EXPECT_FALSE(b.Create(INT32_MAX, INT32_MAX, 24));
    EXPECT_TRUE(b.Empty());
    EXPECT_TRUE(b.Create(3, 2, 24));
    EXPECT_EQ(b.stride, 12);
}

}  // namespace
