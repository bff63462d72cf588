// Map image files: BMP headers and padding worked out from the format, the texture records
// inflated back, a two-colour dither strip by strip equal to a whole-image Floyd-Steinberg
// written here from the definition, and failed saves that leave no file.
#include "mapview/image_file_output.h"

#include "data/atomic_file.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

namespace mapview {
namespace {

namespace fs = std::filesystem;

// Writes small images through ImageFileOutput into a temporary folder and checks the bytes read
// back. A writer takes its rows from the top down and is finished by Commit(); it sits in its own
// block so that it is destroyed before the folder is examined. The folder's name comes from the
// process id, so tests in one process use the same path in turn, and the destructor has to empty
// it for the next. The last test feeds FloydSteinbergRows one row at a time and compares it with a
// reference that holds the whole image.
struct TempDir {
    fs::path path = fs::temp_directory_path() / ("image_output_" + std::to_string(::getpid()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
    std::string operator/(const char* name) const { return (path / name).string(); }
};

// The empty braces become the end-of-stream iterator. A file that cannot be opened gives an empty
// vector.
std::vector<std::uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Starts at the highest byte because the lowest is stored first: 0x42, 0x4D gives 0x4D * 256 +
// 0x42 = 19778. The caller must make sure that the bytes lie inside the buffer.
std::uint32_t Le(const std::vector<std::uint8_t>& b, std::size_t at, int bytes = 4)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + std::size_t(i)];
    return v;
}

TEST(ImageFileOutput, KindByName)
{
    EXPECT_EQ(ImageOutputKindOf("/a/map.bmp"), ImageOutputKind::Bmp);
    EXPECT_EQ(ImageOutputKindOf("/a/MAP.Png"), ImageOutputKind::Png);
    EXPECT_EQ(ImageOutputKindOf("/a/3d.$$$"), ImageOutputKind::Texture);
    EXPECT_EQ(ImageOutputKindOf("/a/map.jpg"), ImageOutputKind::None);
    // A kind of None is refused by the constructor itself, so no writer exists for it.
    EXPECT_THROW(ImageFileOutput("/tmp/none.jpg", ImageOutputKind::None, 3, 3, false), data::FileWriteError);
}

TEST(ImageFileOutput, BmpHeadersPaddingAndBottomUpRows)
{
    TempDir dir;
    const std::string path = dir / "map.bmp";
    {
        ImageFileOutput out(path, ImageOutputKind::Bmp, 3, 2, false);
        const std::uint8_t top[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9}, bottom[9] = {11, 12, 13, 14, 15, 16, 17, 18, 19};
        out.WriteRow(top);
        out.WriteRow(bottom);
        out.Commit();
    }
    const std::vector<std::uint8_t> b = ReadAll(path);
    // Rows of 9 bytes and 3 of padding: image 24 bytes, file 54 + 24.
    ASSERT_EQ(b.size(), 78u);
    EXPECT_EQ(Le(b, 0, 2), 19778u);
    EXPECT_EQ(Le(b, 2), 78u);
    EXPECT_EQ(Le(b, 10), 54u);
    EXPECT_EQ(Le(b, 14), 40u);
    EXPECT_EQ(Le(b, 18), 3u);
    // A positive height in a BMP header means that rows are stored from the bottom up, so the data
    // checks below depend on this value.
    EXPECT_EQ(Le(b, 22), 2u);
    EXPECT_EQ(Le(b, 26, 2), 1u);
    EXPECT_EQ(Le(b, 28, 2), 24u);
    EXPECT_EQ(Le(b, 34), 24u);
    EXPECT_EQ(b[54], 11);  // the bottom row first
    EXPECT_EQ(b[62], 19);
    // The bottom row fills bytes 54 to 62, these three pad it to 12, and the top row therefore
    // starts at 66.
    EXPECT_EQ(b[63] | b[64] | b[65], 0);
    EXPECT_EQ(b[66], 1);
    EXPECT_TRUE(fs::directory_iterator(dir.path) != fs::directory_iterator());
    // Exactly one entry: no working file may remain beside the finished image.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

TEST(ImageFileOutput, FailedOrOversizedSavesLeaveNoFile)
{
    TempDir dir;
    const std::string path = dir / "map.png";
    {
        ImageFileOutput out(path, ImageOutputKind::Png, 4, 4, false);
        const std::uint8_t row[12] = {};
        out.WriteRow(row);
        EXPECT_THROW(out.Commit(), data::FileWriteError);  // three rows missing
    }
    // Checked after the writer is destroyed, so whatever it had written for the single row must be
    // gone by then.
    EXPECT_TRUE(fs::is_empty(dir.path));
    // 32-bit size fields: 4 GiB of BMP is refused before anything is written.
    EXPECT_TRUE(BmpSizeFits(20000, 20000, 24));
    // 40000 * 3 * 40000 is 4.8 billion bytes, above the 32-bit limit of about 4.29 billion; 20000
    // squared needs only 1.2 billion.
    EXPECT_FALSE(BmpSizeFits(40000, 40000, 24));
    EXPECT_THROW(ImageFileOutput(dir / "big.bmp", ImageOutputKind::Bmp, 40000, 40000, false), data::FileWriteError);
    EXPECT_TRUE(fs::is_empty(dir.path));
    EXPECT_THROW(ImageFileOutput(dir / "no/such/folder.bmp", ImageOutputKind::Bmp, 4, 4, false), data::FileWriteError);
}

TEST(ImageFileOutput, TextureRowsInflateBack)
{
    TempDir dir;
    const std::string path = dir / "3d.$$$";
    std::vector<std::uint8_t> rows(2 * 5 * 3);
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = std::uint8_t(i * 7);
    {
        ImageFileOutput out(path, ImageOutputKind::Texture, 5, 2, false);
        out.WriteRow(rows.data());
        out.WriteRow(rows.data() + 15);
        out.Commit();
    }
    const std::vector<std::uint8_t> b = ReadAll(path);
    EXPECT_EQ(Le(b, 0), 25u);
    EXPECT_EQ(Le(b, 4), 10u);
    std::size_t at = 8;
    for (int r = 0; r < 2; ++r) {
        // The field holds three times the compressed length, so it is divided before it is used as
        // a size or a step.
        const std::uint32_t length = Le(b, at) / 3;
        std::uint8_t row[15];
        // Goes in as the room available and comes back as the number of bytes inflated, which must
        // be a full row of 5 pixels.
        uLongf size = sizeof row;
        ASSERT_EQ(uncompress(row, &size, b.data() + at + 4, length), Z_OK);
        EXPECT_EQ(size, 15u);
        EXPECT_EQ(std::memcmp(row, rows.data() + 15 * r, 15), 0);
        at += 4 + length;
    }
    // The records must end exactly at the end of the file, with nothing after the last row.
    EXPECT_EQ(at, b.size());
}

// Whole-image Floyd-Steinberg, straight from the definition.
std::vector<std::uint8_t> DitherWhole(const std::vector<std::uint8_t>& bgr, int w, int h)
{
    std::vector<int> grey(std::size_t(w) * h);
    // The weights add up to 256, so white stays 255. The bytes are in blue, green, red order, so
    // red is at offset 2.
    for (std::size_t i = 0; i < grey.size(); ++i)
        grey[i] = (77 * bgr[3 * i + 2] + 150 * bgr[3 * i + 1] + 29 * bgr[3 * i]) / 256;
    std::vector<std::uint8_t> out(grey.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int old = grey[std::size_t(y) * w + x];
            const int now = old >= 128 ? 255 : 0;
            out[std::size_t(y) * w + x] = now > 0;
            const int e = old - now;
            // The division cuts towards zero, and the row version must do the same to match. A
            // grey of 100 turns black with an error of 100, and the shares are 43, 18, 31 and 6;
            // the missing 2 are lost.
            auto push = [&](int dx, int dy, int sixteenths) {
                // Shares falling outside the image are dropped, not given to other pixels. The row
                // needs no lower check because dy is 0 or 1.
                if (x + dx >= 0 && x + dx < w && y + dy < h)
                    grey[std::size_t(y + dy) * w + x + dx] += e * sixteenths / 16;
            };
            push(1, 0, 7);
            push(-1, 1, 3);
            push(0, 1, 5);
            push(1, 1, 1);
        }
    return out;
}

TEST(ImageFileOutput, StripDitherEqualsWholeImageDither)
{
    constexpr int w = 37, h = 23;
    // The fixed seed gives the same picture on each run, so a mismatch can be repeated.
    std::mt19937 random(7);
    std::vector<std::uint8_t> bgr(std::size_t(w) * h * 3);
    for (auto& v : bgr) v = std::uint8_t(random());
    const std::vector<std::uint8_t> whole = DitherWhole(bgr, w, h);
    // One object serves the whole image, since the error of each row has to reach the next; rows
    // must be given in order from the top.
    FloydSteinbergRows rows(w);
    std::vector<std::uint8_t> bits(w);
    for (int y = 0; y < h; ++y) {
        rows.Row(bgr.data() + std::size_t(y) * w * 3, bits.data());
        for (int x = 0; x < w; ++x) ASSERT_EQ(bits[std::size_t(x)], whole[std::size_t(y) * w + x]) << x << "," << y;
    }
}

}  // namespace
}  // namespace mapview
