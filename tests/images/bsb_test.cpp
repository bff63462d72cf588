// BSB/KAP and NOS charts written in the test from the format's encoding (text header,
// row numbers, runs, big-endian row index), read back pixel for pixel; header records,
// the chart polynomials with the CPH wrap, and damaged charts.
#include "images/bsb.h"
#include "images/image_error.h"
#include "images/screen.h"
#include "images/whole_image.h"
#include "tests/images/images_test_util.h"
#include "tests/support/bsb_test_writer.h"
#include "tests/support/kvf_test_writer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace images;
using imagestest::Index;

namespace {

// The result lies between 1 and colours - 1, so a 0 read back can only be a pixel that was not
// filled from the chart. Colours come in runs of three pixels and shift by one from row to row: x
// = 299, y = 19 with 16 colours gives 1 + (99 + 19) % 15 = 14. At least 2 colours are needed, or
// the remainder divides by zero.
int Pixel(int x, int y, int colours) { return 1 + (x / 3 + y) % (colours - 1); }

// Indexed as rows[y][x], the order in which the chart writer takes the rows.
std::vector<std::vector<int>> Rows(int width, int height, int colours)
{
    std::vector<std::vector<int>> rows(static_cast<std::size_t>(height),
                                       std::vector<int>(static_cast<std::size_t>(width)));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) rows[y][x] = Pixel(x, y, colours);
    return rows;
}

// RA= stands on a line that begins with four blanks, so the size is found only if the reader joins
// continuation lines to the BSB record.
std::string KapHeader(int width, int height, int depth, int colours)
{
    std::string h = "! test chart\r\nVER/3.0\r\nBSB/NA=TEST CHART,NU=1\r\n    RA=" + std::to_string(width) +
                    "," + std::to_string(height) + ",DU=254\r\nIFM/" + std::to_string(depth) + "\r\n";
    // Entry i gets the colour (3i, 5i, 7), which makes every entry different; numbering starts at
    // 1, matching the pixel values, which do not use 0.
    for (int i = 1; i < colours; ++i)
        h += "RGB/" + std::to_string(i) + "," + std::to_string(i * 3) + "," + std::to_string(i * 5 % 256) +
             ",7\r\n";
    // An index that does not fit an 8-bit palette: the reader has to ignore the record without
    // storing or counting it.
    h += "RGB/300,1,2,3\r\n";
    return h;
}

}  // namespace

TEST(Bsb, ChartsAtEveryDepthReadBackPixelForPixel)
{
    imagestest::ScratchDir dir;
    // A screen lower than the 20 visible rows makes the display bitmap hold just part of the
    // chart, so opening for display and loading whole can be told apart. The value is global and
    // is put back at the end of the test.
    ScreenHeightPixels = 16;
    for (int depth = 1; depth <= 7; ++depth) {
        SCOPED_TRACE(depth);
        // Depths 1 to 5 use every value their bits can hold, 2 to 32 colours; depths 6 and 7 stop
        // at 40. With 2 colours each pixel is 1.
        const int colours = std::min(1 << depth, 40);
        const int width = 300, height = 21;  // 20 rows shown
        const std::string name = dir / "chart.kap";
        kvftest::WriteFile(name, bsbtest::Chart(KapHeader(width, height, depth, colours), Rows(width, height, colours), depth));

        BsbHandle handle;
        int w = 0, h = 0;
        Bitmap view = BsbOpenForDisplay(name, 1, handle, w, h);
        ASSERT_TRUE(handle) << LastImageError();
        EXPECT_EQ(w, width);
        // The last row of RA= is not shown, so a chart of 21 rows reports a height of 20.
        EXPECT_EQ(h, height - 1);
        EXPECT_EQ(handle->colourCount, colours - 1);  // RGB/300 does not count
        EXPECT_EQ(handle->version, "3.0");
        ASSERT_EQ(view.height, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(Index(view, x, y), Pixel(x, y, colours)) << x << "," << y;
        EXPECT_EQ(view.palette[1], (Rgb{3, 5, 7}));

        // Reduced by 2: rows 4, 6 ... of the chart into the top of the bitmap.
        ASSERT_TRUE(BsbReadRegion(handle.get(), view, 2, 2, 5, 10, 20));
        // The row and column arguments count in reduced pixels: starting at row 2 and column 10,
        // bitmap pixel (10, 0) comes from chart pixel (20, 4). Rows go to the top of the bitmap,
        // while columns keep their own position, 10 to 29.
        for (int y = 0; y < 5; ++y)
            for (int c = 10; c < 30; ++c)
                ASSERT_EQ(Index(view, c, y), Pixel(2 * c, 2 * (y + 2), colours));

        Bitmap whole = BsbLoadWhole(name, 1, false);
        ASSERT_EQ(whole.height, height - 1);
        EXPECT_EQ(Index(whole, 299, 19), Pixel(299, 19, colours));
        // Overlay colours follow the chart's own colours.
        EXPECT_EQ(whole.palette[colours], ImageOverlayColours[0]);
        // Ten overlay colours are expected in a row directly behind the chart's, from entry
        // colours to colours + 9.
        EXPECT_EQ(whole.palette[colours + 9], ImageOverlayColours[9]);

        // The requested size is cut to that of the chart, 300 x 20, but the origin (250, 15)
        // stays. Pixel (49, 4) is therefore the chart's last one, (299, 19), and column 50 would
        // be chart column 300, beyond the edge, so it reads 0.
        Bitmap rect = BsbReadRect(name, 250, 15, 5000, 5000);
        ASSERT_EQ(rect.width, width);
        ASSERT_EQ(rect.height, height - 1);
        EXPECT_EQ(Index(rect, 49, 4), Pixel(299, 19, colours));
        EXPECT_EQ(Index(rect, 50, 0), 0);
    }
    ScreenHeightPixels = 1080;
}

TEST(Bsb, RunsAreCutToTheRowAndAShortRowEndsInZero)
{
    imagestest::ScratchDir dir;
    // Row 0 is one run of 12 pixels of colour 3 in a 10-pixel chart; row 1 decodes to
    // 9 pixels of colour 2, so its last pixel becomes 0.
    const std::string name = dir / "runs.kap";
    // RA= gives three rows because the last is not shown; the third row is there only to make the
    // two tested ones visible.
    kvftest::WriteFile(name, bsbtest::Chart("BSB/RA=10,3\nIFM/3\n", {std::vector<int>(12, 3), std::vector<int>(9, 2),
                                                             std::vector<int>(10, 1)}, 3));
    Bitmap whole = BsbLoadWhole(name, 1, false);
    ASSERT_EQ(whole.width, 10);
    ASSERT_EQ(whole.height, 2);
    for (int x = 0; x < 10; ++x) EXPECT_EQ(Index(whole, x, 0), 3);
    for (int x = 0; x < 9; ++x) EXPECT_EQ(Index(whole, x, 1), 2);
    EXPECT_EQ(Index(whole, 9, 1), 0);
}

TEST(Bsb, NosChartsReadTheirOwnRecordAndClearPolynomials)
{
    imagestest::ScratchDir dir;
    const std::string kap = dir / "a.kap";
    // This chart comes first to put a polynomial and a CPH of 2 into the shared values, so that
    // the NOS chart has something to clear.
    kvftest::WriteFile(kap, bsbtest::Chart("BSB/RA=8,3\nWPX/1,10.5,2,3\nPWY/2,1,2,3,4,5,6\nCPH/2\n",
                                  Rows(8, 3, 4), 2));
    BsbHandle handle;
    int w = 0, h = 0;
    ASSERT_FALSE(BsbOpenForDisplay(kap, 1, handle, w, h).Empty());
    EXPECT_TRUE(BsbHasPolynomial());
    EXPECT_EQ(BsbCPH, 2.0);

    // A NOS header gives the size in fields 3 and 4 after RA=; the GEO file beside it
    // is for the importer.
    const std::string nos = dir / "b.nos";
    kvftest::WriteFile(nos, bsbtest::Chart("NOS/NA=OLD,RA=1,2,8,3\nWPX/1,1,1,1\n", Rows(8, 3, 4), 2));
    // The GEO file holds a single byte that is no valid record, and the image has to load in spite
    // of it.
    kvftest::WriteFile(dir / "b.geo", {'G'});
    Bitmap whole = BsbLoadWhole(nos, 1, true);
    ASSERT_EQ(whole.width, 8);
    ASSERT_EQ(whole.height, 2);
    EXPECT_EQ(Index(whole, 7, 1), Pixel(7, 1, 4));
    // The NOS header has a WPX record of its own, so this also shows that such a record is not
    // taken up from a NOS chart.
    EXPECT_FALSE(BsbHasPolynomial());
    EXPECT_EQ(BsbCPH, 0.0);
}

TEST(Bsb, PolynomialsFromTheHeader)
{
    imagestest::ScratchDir dir;
    const std::string kap = dir / "poly.kap";
    // PWX continues on a line of four blanks; PWY has order 5.
    kvftest::WriteFile(kap, bsbtest::Chart("BSB/RA=8,3\n"
                                  "WPX/2,100,2000,-3000,0.5,0.25,-0.125\n"
                                  "WPY/4,50,10,20,0,0,0,0,0,0,0,0.001\n"
                                  "PWX/1,-10.0\n    0.001,0.002\n"
                                  "PWY/5,40,0,0.01,0,0,0,0,0,0,0,1e-9,1e-12\n"
                                  "CPH/2\n",
                                  Rows(8, 3, 4), 2));
    // Passing true makes the load put the header's polynomials into the shared values that the
    // functions below evaluate.
    ASSERT_FALSE(BsbLoadWhole(kap, 1, true).Empty());
    const double lat = 45.5, lon = 179.0;  // evaluated at x = 179 + 2 - 360 = -179
    const double x = -179.0, y = lat;
    // The first number of a record is its order; then come the constant and the factors of x, y,
    // x², xy and y². The sum here is -480674.40625, so -480674 is expected at 100 percent and
    // -240337 at 50.
    const double wpx = 100 + 2000 * x - 3000 * y + 0.5 * x * x + 0.25 * x * y - 0.125 * y * y;
    EXPECT_EQ(BsbPolyLatLonToX(true, lat, lon, 100), int(std::nearbyint(wpx)));
    EXPECT_EQ(BsbPolyLatLonToX(true, lat, lon, 50), int(std::nearbyint(wpx * 0.5)));
    // The eleventh coefficient goes with the fourth power of y alone: 50 - 1790 + 910 + 4285.935
    // is about 3455.935, which rounds to 3456.
    const double wpy = 50 + 10 * x + 20 * y + 0.001 * y * y * y * y;
    EXPECT_EQ(BsbPolyLatLonToY(true, lat, lon, 100), int(std::nearbyint(wpy)));
    // Pixel to longitude: CPH subtracted, 360 added below -180.
    EXPECT_NEAR(BsbPolyPixelToLon(1000, 2000, true), -10.0 + 1.0 + 4.0 - 2.0, 1e-9);
    // -10 - 190 - 2 is -202, below -180, so it wraps to 158.
    EXPECT_NEAR(BsbPolyPixelToLon(-190000, 0, true), -10.0 - 190.0 - 2.0 + 360.0, 1e-9);
    // The eleventh and twelfth coefficients belong to y to the fourth and to the fifth power, and
    // each adds 1000 here. The sum of 2050 is no real latitude: the result is neither limited nor
    // wrapped, and CPH plays no part in it.
    EXPECT_NEAR(BsbPolyPixelToLat(100, 1000, true), 40 + 10 + 1e-9 * 1e12 + 1e-12 * 1e15, 1e-6);
    // With the flag false the answer is kBsbNoValue, although the polynomials are still loaded.
    EXPECT_EQ(BsbPolyLatLonToX(false, lat, lon, 100), kBsbNoValue);
    EXPECT_EQ(BsbPolyPixelToLat(1, 1, false), kBsbNoValue);

    // Empty sets clear the shared values, after which even a true flag yields kBsbNoValue.
    BsbSetPolynomials({}, {}, {}, {}, 0);
    EXPECT_FALSE(BsbHasPolynomial());
    EXPECT_EQ(BsbPolyLatLonToY(true, lat, lon, 100), kBsbNoValue);
    EXPECT_EQ(BsbPolyPixelToLon(1, 1, true), kBsbNoValue);
}

TEST(Bsb, HeaderFieldsBeyond255CharactersAreLost)
{
    imagestest::ScratchDir dir;
    const std::string kap = dir / "long.kap";
    std::string wpx = "WPX/3";
    for (int i = 0; i < 12; ++i) wpx += ",1.00000000000000000000";  // 23 characters a field
    kvftest::WriteFile(kap, bsbtest::Chart("BSB/RA=8,3\n" + wpx + "\n", Rows(8, 3, 4), 2));
    ASSERT_FALSE(BsbLoadWhole(kap, 1, true).Empty());
    // "3" and 11 fields of 23 characters fill 254 characters: c12 begins beyond 255.
    EXPECT_EQ(BsbWPX[11], 1.0);
    // Slot 1 holds the constant, so slot 12 belongs to the last field written; being cut off, it
    // reads as 0 rather than as a leftover or partial number.
    EXPECT_EQ(BsbWPX[12], 0.0);
}

TEST(Bsb, DamagedChartsFailCleanly)
{
    imagestest::ScratchDir dir;
    const auto good = bsbtest::Chart(KapHeader(40, 6, 4, 12), Rows(40, 6, 12), 4);
    // Replaces the last four bytes of a copy, the pointer to the row index, with the highest byte
    // first. The good chart itself is not changed, so the cases stay independent.
    auto withTail = [&](std::uint32_t pointer) {
        auto b = good;
        for (int i = 0; i < 4; ++i) b[b.size() - 4 + i] = std::uint8_t(pointer >> (24 - 8 * i));
        return b;
    };
    // The file ends with six row offsets of four bytes each and then the pointer to them, so row r
    // has its entry at indexAt + 4 * r.
    const std::size_t indexAt = good.size() - 4 - 4 * 6;
    auto badEntry = good;
    // Byte 4 is the highest byte of row 1's entry, so 0x7F turns the offset into at least
    // 0x7F000000.
    badEntry[indexAt + 4] = 0x7F;  // row 1 starts far past the end
    auto backwards = good;
    // Byte 11 is the lowest byte of row 2's entry.
    backwards[indexAt + 11] = 0;  // row 2 starts before row 1
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        // Whether BsbOpenForDisplay yields a handle. A bad size, depth or index pointer prevents
        // opening, while a wrong offset of a single row does not, so such a chart must also
        // survive the reads below.
        bool opens;
    } cases[] = {
        {"empty", {}, false},
        {"no RA", bsbtest::Chart("BSB/NA=X\n", Rows(4, 2, 3), 4), false},
        {"huge RA", bsbtest::Chart("BSB/RA=2000000000,2000000000\n", Rows(4, 2, 3), 4), false},
        {"depth 9", bsbtest::Chart("BSB/RA=4,2\nIFM/9\n", Rows(4, 2, 3), 4), false},
        {"index pointer past the end", withTail(0xFFFFFF00), false},
        {"truncated", std::vector<std::uint8_t>(good.begin(), good.end() - 10), false},
        {"row offset past the end", badEntry, true},
        {"row offsets backwards", backwards, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = dir / "bad.kap";
        kvftest::WriteFile(name, c.bytes);
        BsbHandle handle;
        int w = 0, h = 0;
        Bitmap view = BsbOpenForDisplay(name, 1, handle, w, h);
        EXPECT_EQ(bool(handle), c.opens) << LastImageError();
        if (handle) {
            // Asks for 100 rows where the chart shows 5; the next call adds a negative first row
            // and column. The results are not checked, since the point is that the calls return
            // without touching memory outside the bitmap or the file.
            BsbReadRegion(handle.get(), view, 1, 0, 100, 0, 0);
            BsbReadRegion(handle.get(), view, 3, -5, 100, -7, 100);
        }
        // These two open the file by name themselves, so they run for the charts that did not open
        // as well.
        BsbLoadWhole(name, 1, true);
        BsbReadRect(name, -10, -10, 100, 100);
    }
}

// An index or regional map read whole from another chart leaves the loaded chart's
// polynomials, which the main map's positions use, as they were.
TEST(Bsb, AnotherChartReadWholeKeepsTheLoadedChartsPolynomials)
{
    imagestest::ScratchDir dir;
    const std::string main = dir / "main.kap";
    const std::string other = dir / "other.kap";
    kvftest::WriteFile(main, bsbtest::Chart("BSB/RA=8,3\nWPX/1,10.5,2,3\nCPH/2\n", Rows(8, 3, 4), 2));
    kvftest::WriteFile(other, bsbtest::Chart("BSB/RA=8,3\nWPX/1,99,9,9\nCPH/7\n", Rows(8, 3, 4), 2));
    BsbHandle handle;
    int w = 0, h = 0;
    // Opening for display is what makes this chart's polynomials the loaded ones.
    ASSERT_FALSE(BsbOpenForDisplay(main, 1, handle, w, h).Empty());

    Bitmap whole;
    ASSERT_EQ(LoadWholeImage(other, false, whole), WholeImageResult::Loaded);
    EXPECT_EQ(whole.width, 8);
    // Slot 1 is the constant term: 10.5 comes from the main chart, where the other one has 99.
    EXPECT_EQ(BsbWPX[1], 10.5);
    EXPECT_EQ(BsbCPH, 2.0);
    // x = 1 + 2 = 3, so 10.5 + 2 * 3 + 3 * 1 = 19.5, rounded to even.
    EXPECT_EQ(BsbPolyLatLonToX(true, 1.0, 1.0, 100), 20);
    BsbClose(handle);
}
