// TIFF, JPEG, PNG and GIF readers against files made by other tools (ImageMagick,
// libtiff's and libjpeg's command-line programs), compared pixel for pixel with those
// tools' own decoding; damaged files of each kind fail without a crash.
#include "images/gif.h"
#include "images/image_error.h"
#include "images/jpeg.h"
#include "images/png.h"
#include "images/screen.h"
#include "images/tiff.h"
#include "tests/images/images_test_util.h"
#include "tests/support/kvf_test_writer.h"
#include "tests/support/tool_output.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <zlib.h>

using namespace images;
using imagestest::Colour;
using testsupport::Shell;
using testsupport::ShellWord;

namespace {

// A reference picture decoded from a portable pixmap, stored row by row from the top. At does no
// range check, so the caller keeps x and y inside the picture; in one 45 pixels wide, At(2, 1) is
// entry 47.
struct Ppm {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
    Rgb At(int x, int y) const { return pixels[std::size_t(y * width + x)]; }
};

// Reads a binary PPM (P6) or PGM (P5) of maxval 255.
Ppm ReadPnm(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    Ppm p;
    in >> magic >> p.width >> p.height >> maxval;
    // Formatted extraction stops right after the digits of maxval. The single whitespace byte that
    // ends the header has to be taken here, or each sample would be read one byte late.
    in.get();
    const bool grey = magic == "P5";
    p.pixels.resize(std::size_t(p.width * p.height));
    // A P5 file holds one byte a pixel, which is copied to the three channels so that grey and
    // colour references compare through the same code.
    for (Rgb& c : p.pixels) {
        unsigned char b[3];
        in.read(reinterpret_cast<char*>(b), grey ? 1 : 3);
        c = grey ? Rgb{b[0], b[0], b[0]} : Rgb{b[0], b[1], b[2]};
    }
    return p;
}

// Writes a test pattern in which red grows with x, green with y, and blue is x * y modulo 256: at
// (44, 28) of a 45 x 29 picture blue is 1232 % 256 = 208. The grey form stores the first of the
// three bytes, so it is a plain left-to-right ramp. Width and height must be at least 2, because
// the ramps divide by w - 1 and h - 1.
void WritePpm(const std::string& path, int w, int h, bool grey)
{
    std::ofstream out(path, std::ios::binary);
    out << (grey ? "P5\n" : "P6\n") << w << " " << h << "\n255\n";
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char c[3] = {std::uint8_t(x * 255 / (w - 1)), std::uint8_t(y * 255 / (h - 1)),
                                        std::uint8_t((x * y) % 256)};
            out.write(reinterpret_cast<const char*>(c), grey ? 1 : 3);
        }
}

// Tolerance 1 for TIFF colour maps: 16-bit entries become bytes by a shift here
// (v >> 8) and by scaling (v / 257) in ImageMagick.
void ExpectSameColours(const Bitmap& b, const Ppm& reference, int dx = 0, int dy = 0, int tolerance = 0)
{
    // A fatal assertion leaves this helper but not the test that called it, so the caller goes on
    // with its next statement after a mismatch.
    ASSERT_FALSE(b.Empty()) << LastImageError();
    // (dx, dy) is the place in the reference of the bitmap's first pixel. The comparison covers
    // just the overlap; bitmap pixels that fall beyond the reference's right or bottom edge are
    // not looked at.
    for (int y = 0; y < b.height && y + dy < reference.height; ++y)
        for (int x = 0; x < b.width && x + dx < reference.width; ++x) {
            const Rgb ours = Colour(b, x, y), theirs = reference.At(x + dx, y + dy);
            // The tolerance is a sum over the three channels: at 1, a pixel may be off by 1 in
            // each channel or by 3 in a single one. At the default 0 the colours must be equal.
            ASSERT_LE(std::abs(ours.r - theirs.r) + std::abs(ours.g - theirs.g) + std::abs(ours.b - theirs.b),
                      3 * tolerance)
                << "at " << x << "," << y;
        }
}

// Gives each test a scratch folder with the same 45 x 29 pattern in colour and in grey. A test has
// outside tools turn these into the format under test, loads the result with the project's reader,
// and compares it with a PPM decoded by an outside tool. References lie beside their files under
// the suffix ".ref.ppm", which is how MakeReferences and Reference find each other's work.
class RasterFormats : public ::testing::Test {
protected:
    // Must stay declared before the two paths below, whose initialisers use it: members are
    // initialised in the order of declaration.
    imagestest::ScratchDir dir;
    std::string rgb = dir / "in.ppm";
    std::string grey = dir / "in.pgm";
    void SetUp() override
    {
        WritePpm(rgb, 45, 29, false);
        WritePpm(grey, 45, 29, true);
    }
    // Good files of each kind that the damaged-file tests spoil, made once for the suite.
    static void SetUpTestSuite()
    {
        // The process number keeps test processes that run at the same time out of each other's
        // folder, which TearDownTestSuite deletes whole.
        goodFolder = std::filesystem::temp_directory_path() / ("trovim_images_" + std::to_string(::getpid()) + "_good");
        std::filesystem::create_directories(goodFolder);
        const std::string in = Good("in.ppm");
        WritePpm(in, 45, 29, false);
        // The outcome is kept rather than asserted here. Tests that use the good files assert
        // goodMade themselves, so a missing tool does not stop those that never touch them.
        goodMade = testsupport::RunSideBySide({PaletteImage(in, 50, Good("a.tif")),
                                               "cjpeg " + ShellWord(in) + " > " + ShellWord(Good("a.jpg")),
                                               "convert " + ShellWord(in) + " PNG24:" + ShellWord(Good("a.png")),
                                               "convert " + ShellWord(in) + " " + ShellWord(Good("a.gif"))});
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(goodFolder); }
    static std::string Good(const std::string& name) { return (goodFolder / name).string(); }
    // A shell command line that writes a palette image of at most `colours` colours from
    // a PPM: netpbm picks and dithers the colours, ImageMagick writes them as they are
    // (its own dithering takes half a second per image).
    static std::string PaletteImage(const std::string& ppm, int colours, const std::string& out,
                                    const std::string& options = "")
    {
        const std::string n = std::to_string(colours);
        // Without a prefix, find returns npos, and adding 1 wraps it to 0, so the whole of `out`
        // is the path. With "PNG8:" the result is 5. A path that itself contains a colon would be
        // cut in the wrong place.
        const std::size_t path = out.find(':') + 1;  // past a "PNG8:"
        // The intermediate file is named after the output and the colour count, as in
        // "a.tif.q50.ppm", so commands running side by side do not write over each other's.
        const std::string quantized = ShellWord(out.substr(path) + ".q" + n + ".ppm");
        // The && keeps ImageMagick from converting a picture that pnmquant failed to make. The
        // format prefix goes in front of the quoted path, so that the two reach convert as one
        // argument.
        return "pnmquant -quiet -floyd " + n + " " + ShellWord(ppm) + " > " + quantized + " && convert " + quantized +
               " +dither -colors " + n + " " + options + " " + out.substr(0, path) + ShellWord(out.substr(path));
    }
    static inline std::filesystem::path goodFolder;
    static inline bool goodMade = false;

    // Decodes files to PPM with ImageMagick, side by side.
    static bool MakeReferences(const std::vector<std::string>& files)
    {
        // The depth of 8 bits gives the maxval of 255 that ReadPnm takes for granted, also for
        // files with 1, 2, 4 or 16 bits a sample.
        std::vector<std::string> commands;
        for (const std::string& file : files)
            commands.push_back("convert " + ShellWord(file) + " -depth 8 " + ShellWord(file + ".ref.ppm"));
        return testsupport::RunSideBySide(commands);
    }
    // ImageMagick's decoding of a file, made now unless MakeReferences made it.
    Ppm Reference(const std::string& file)
    {
        const std::string out = file + ".ref.ppm";
        // A reference that exists is reused without looking at its age. A test that rewrites a
        // file under the same name would be compared with the old picture, so use a new name for
        // each picture, as with saved24.png and saved8.png.
        if (!std::filesystem::exists(out)) {
            // EXPECT and not ASSERT, because a fatal assertion can stand only in a function that
            // returns void.
            EXPECT_TRUE(MakeReferences({file}));
        }
        return ReadPnm(out);
    }
};

}  // namespace

TEST_F(RasterFormats, TiffOneSampleImagesMatchImageMagick)
{
    // The tiled file is made from pal8, so the two commands are chained in one entry; separate
    // entries run side by side and tiffcp could start too early. For bw, tiffset changes tag 262
    // alone: the stored bits stay as they are and their meaning is swapped.
    const std::string pal8 = dir / "pal8.tif", pal4 = dir / "pal4.tif", grey2 = dir / "grey2.tif",
                      grey4 = dir / "grey4.tif", grey8 = dir / "grey8.tif", bw = dir / "bw.tif",
                      tiled = dir / "tiled.tif";
    // A 1-bit image whose 0 bits are white.
    ASSERT_TRUE(testsupport::RunSideBySide({
        PaletteImage(rgb, 200, pal8, "-compress lzw -define tiff:rows-per-strip=16") +
            " && tiffcp -t -w 16 -l 16 " + ShellWord(pal8) + " " + ShellWord(tiled),
        PaletteImage(rgb, 16, pal4, "-depth 4"),
        "convert " + ShellWord(grey) + " -depth 2 " + ShellWord(grey2),
        "convert " + ShellWord(grey) + " -depth 4 " + ShellWord(grey4),
        "convert " + ShellWord(grey) + " -depth 8 -compress zip " + ShellWord(grey8),
        "convert " + ShellWord(grey) + " -threshold 50% -depth 1 " + ShellWord(bw) + " && tiffset -s 262 0 " +
            ShellWord(bw),
    }));
    // A second batch, because the references can be decoded only once the files of the first batch
    // are complete.
    ASSERT_TRUE(MakeReferences({pal8, pal4, grey2, grey4, grey8, bw, tiled}));

    // This is a global and not part of the fixture, so the end of the test sets it back to 1080
    // for the tests that follow in the same process.
    ScreenHeightPixels = 40;
    for (const std::string& file : {pal8, pal4, grey2, grey4, grey8, bw, tiled}) {
        SCOPED_TRACE(file);
        const Ppm reference = Reference(file);
        TiffHandle handle;
        int w = 0, h = 0;
        // Starts as the opposite of the expected answer, so the check below also shows that the
        // call wrote it.
        bool rgbImage = true;
        Bitmap view = TiffOpenForDisplay(file, 1, handle, w, h, rgbImage);
        ASSERT_TRUE(handle) << LastImageError();
        EXPECT_FALSE(rgbImage);
        EXPECT_EQ(w, 45);
        EXPECT_EQ(h, 29);
        // These three files carry a colour map, the tiled one because it is a copy of pal8. The
        // grey and 1-bit files have none and must match exactly.
        const int tolerance = file == pal8 || file == pal4 || file == tiled ? 1 : 0;
        ExpectSameColours(view, reference, 0, 0, tolerance);

        // A region at factor 2: every second row and column.
        ASSERT_TRUE(TiffReadRegion(handle.get(), view, 2, 3, 5, 2, 10));
        // Start and count are given in reduced coordinates: 5 rows from row 3 and 10 columns from
        // column 2. Rows are stored from the top of the view, while columns keep their own
        // position. So view row 0, column 2 is image pixel (4, 6), and the last one checked, row
        // 4, column 11, is image pixel (22, 14).
        for (int y = 0; y < 5; ++y)
            for (int c = 2; c < 12; ++c)
                ASSERT_NEAR(view.palette[view.Row(y)[c]].g, reference.At(2 * c, 2 * (3 + y)).g, tolerance);

        bool rgbWhole = true;
        const Bitmap whole = TiffLoadWhole(file, 1, rgbWhole);
        ExpectSameColours(whole, reference, 0, 0, tolerance);
        // An oversized request is cut to the size of the whole image, 45 x 29, and not to what is
        // left beyond the corner (40, 20). The comparison then covers the 5 x 9 pixels that lie
        // inside the image.
        const Bitmap rect = TiffReadRect(file, 40, 20, 5000, 5000);
        ASSERT_EQ(rect.width, 45);
        ASSERT_EQ(rect.height, 29);
        ExpectSameColours(rect, reference, 40, 20, tolerance);
        int sw = 0, sh = 0;
        EXPECT_TRUE(TiffGetSize(file, sw, sh));
        EXPECT_EQ(sw, 45);
    }
    ScreenHeightPixels = 1080;
}

TEST_F(RasterFormats, TiffStripsAreReadOncePerReducedRegion)
{
    const std::string file = dir / "strips.tif";
    ASSERT_TRUE(Shell("convert " + ShellWord(grey) + " -depth 8 -define tiff:rows-per-strip=16 " + ShellWord(file)));
    TiffHandle handle;
    int w = 0, h = 0;
    bool rgbImage = false;
    Bitmap view = TiffOpenForDisplay(file, 1, handle, w, h, rgbImage);
    ASSERT_TRUE(handle);
    // Opening has already read strips to fill the first view. The count therefore starts again
    // from 0, and block number -1 matches no strip, so that strip 0 has to be read anew.
    handle->blockNumber = -1;
    handle->stripsRead = 0;
    // 14 output rows at factor 2 need image rows 0..26: strips 0 and 1, each read once.
    ASSERT_TRUE(TiffReadRegion(handle.get(), view, 2, 0, 14, 0, 0));
    // Rows 0 to 14 in steps of 2 come from strip 0 and rows 16 to 26 from strip 1. A reader that
    // fetched the strip again for each output row would count 14.
    EXPECT_EQ(handle->stripsRead, 2);
}

TEST_F(RasterFormats, TiffRgbImagesAreTrueColour)
{
    const std::string file = dir / "rgb.tif";
    ASSERT_TRUE(Shell("convert " + ShellWord(rgb) + " -depth 8 -compress zip " + ShellWord(file)));
    TiffHandle handle;
    int w = 0, h = 0;
    bool rgbImage = false;
    // For an RGB file the display path gives neither a bitmap nor a handle; it just reports the
    // kind through rgbImage. The picture itself comes from TiffLoadWholeRgb or TiffReadRect.
    EXPECT_TRUE(TiffOpenForDisplay(file, 1, handle, w, h, rgbImage).Empty());
    EXPECT_TRUE(rgbImage);
    EXPECT_FALSE(handle);
    // Zip compression loses nothing, so the source picture itself serves as the reference and no
    // second decoding is needed.
    const Ppm reference = ReadPnm(rgb);
    const Bitmap whole = TiffLoadWholeRgb(file);
    ASSERT_EQ(whole.bitsPerPixel, 24);
    EXPECT_EQ(whole.Row(0)[2], reference.At(0, 0).r);  // the file's first red byte is third
    ExpectSameColours(whole, reference);
    const Bitmap rect = TiffReadRect(file, 10, 5, 20, 10);
    ASSERT_EQ(rect.bitsPerPixel, 24);
    ExpectSameColours(rect, reference, 10, 5);
}

TEST_F(RasterFormats, JpegQuantisedLikeDjpeg)
{
    const std::string colourJpeg = dir / "c.jpg", greyJpeg = dir / "g.jpg";
    ASSERT_TRUE(Shell("cjpeg -quality 80 " + ShellWord(rgb) + " > " + ShellWord(colourJpeg)));
    ASSERT_TRUE(Shell("cjpeg -grayscale " + ShellWord(grey) + " > " + ShellWord(greyJpeg)));
    // The last argument of JpegLoadWhole chooses between the 64-colour and the 215-colour map, so
    // the colour picture is loaded both ways.
    for (const auto& [file, colours] : {std::pair{colourJpeg, 215}, {colourJpeg, 64}, {greyJpeg, 215}}) {
        SCOPED_TRACE(file + " " + std::to_string(colours));
        const std::string ref = file + ".ppm";
        // The options have to describe the reader's own way of decoding, the fast DCT and no
        // dithering. The comparison below has no tolerance, so another DCT method or dithering
        // here would make it fail.
        ASSERT_TRUE(Shell("djpeg -colors " + std::to_string(colours) + " -dct fast -dither none -pnm " + ShellWord(file) +
                          " > " + ShellWord(ref)));
        const Bitmap b = JpegLoadWhole(file, 1, colours == 64);
        ExpectSameColours(b, ReadPnm(ref));
        // The overlay colours follow directly after the picture's own: they start at entry 215 or
        // 64, so overlay colour 17 is at entry 232 or 81.
        EXPECT_EQ(b.palette[colours], ImageOverlayColours[0]);
        EXPECT_EQ(b.palette[colours + 17], ImageOverlayColours[17]);
        // Counts the different palette indexes that occur in the pixels, which may not exceed the
        // number of colours asked for.
        int used = 0;
        std::vector<bool> seen(256);
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x)
                if (!seen[b.Row(y)[x]]) { seen[b.Row(y)[x]] = true; ++used; }
        EXPECT_LE(used, colours);
    }
    Bitmap trueColour;
    ASSERT_TRUE(JpegLoadIntoBitmap(trueColour, colourJpeg, false, true));
    // Without the -colors option djpeg writes full colour, which is the reference for the
    // true-colour path.
    ASSERT_TRUE(Shell("djpeg -dct fast -pnm " + ShellWord(colourJpeg) + " > " + ShellWord(dir / "t.ppm")));
    ExpectSameColours(trueColour, ReadPnm(dir / "t.ppm"));
    int w = 0, h = 0;
    EXPECT_TRUE(JpegGetSize(colourJpeg, w, h));
    EXPECT_EQ(w, 45);
    EXPECT_EQ(h, 29);
    EXPECT_FALSE(JpegGetSize(dir / "missing.jpg", w, h));
}

// CMYK pictures (ImageMagick writes Adobe's inverted form) come out in RGB on both
// paths, as ImageMagick converts them.
TEST_F(RasterFormats, CmykJpegIsConvertedToRgbLikeImageMagick)
{
    const std::string cmyk = dir / "cmyk.jpg";
    ASSERT_TRUE(Shell("convert " + ShellWord(rgb) + " -colorspace CMYK -quality 95 " + ShellWord(cmyk)));
    // Makes sure that the tool really wrote four channels. If it had quietly saved RGB, the rest
    // would pass without touching the CMYK conversion.
    ASSERT_TRUE(Shell("identify -format %[colorspace] " + ShellWord(cmyk) + " | grep -q CMYK"));
    const Ppm reference = Reference(cmyk);

    Bitmap trueColour;
    ASSERT_TRUE(JpegLoadIntoBitmap(trueColour, cmyk, false, true)) << LastImageError();
    ASSERT_EQ(trueColour.width, reference.width);
    // Two decoders may round the lossy data differently, so the picture is judged as a whole by
    // its mean squared error and not pixel by pixel.
    double squares = 0;
    for (int y = 0; y < reference.height; ++y)
        for (int x = 0; x < reference.width; ++x) {
            const Rgb a = Colour(trueColour, x, y), b = reference.At(x, y);
            for (int d : {a.r - b.r, a.g - b.g, a.b - b.b}) squares += double(d) * d;
        }
    const double mse = squares / (3.0 * reference.width * reference.height);
    // The limit of 40 dB allows a mean square of 255 * 255 / 10000, about 6.5, or an error of
    // roughly 2.5 a channel. Equal pictures have an error of 0, which cannot be divided by, and
    // count as 99.
    EXPECT_GE(mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse), 40.0);  // PSNR in dB

    // The map path: each pixel the nearest colour of a cube of at least 4 steps a channel.
    for (bool sixtyFour : {false, true}) {
        const Bitmap quantised = JpegLoadWhole(cmyk, 1, sixtyFour);
        // In a 64-colour cube the 4 steps of a channel lie 85 apart, so the nearest is at most
        // 42.5 away and 45 leaves a little for decoding differences. With 5 steps, which fit in
        // 215 colours (5 * 5 * 5 = 125), the distance is 63.75 and the nearest is at most about 32
        // away, hence 33.
        ExpectSameColours(quantised, reference, 0, 0, sixtyFour ? 45 : 33);
        EXPECT_EQ(quantised.palette[sixtyFour ? 64 : 215], ImageOverlayColours[0]);
    }
}

TEST_F(RasterFormats, PngKindsMatchImageMagick)
{
    // The expected depth is that of the loaded bitmap, not of the file: grey and palette pictures
    // of 1 to 16 bits become 8, and colour becomes 24 even from 16-bit samples.
    struct Case {
        const char* name;
        std::string options;  // of ImageMagick, or the colours of a palette image
        int bits;
    } cases[] = {
        {"pal4.png", "16", 8},
        {"pal8.png", "200", 8},
        {"grey1.png", ShellWord(grey) + " -threshold 50% -depth 1 ", 8},
        {"grey4.png", ShellWord(grey) + " -depth 4 ", 8},
        {"grey16.png", ShellWord(grey) + " -depth 16 ", 8},
        {"rgb.png", ShellWord(rgb) + " -depth 8 PNG24:", 24},
        {"rgb16.png", ShellWord(rgb) + " -depth 16 PNG48:", 24},
        {"interlaced.png", ShellWord(rgb) + " -interlace PNG -depth 8 PNG24:", 24},
    };
    std::vector<std::string> commands, files;
    for (const Case& c : cases) {
        files.push_back(dir / c.name);
        // A bare number such as "200" has no space and is a palette size; the others are convert
        // arguments and contain one. Those end in a space or in a prefix such as "PNG24:", because
        // the file name is appended to them directly.
        const bool palette = c.options.find(' ') == std::string::npos;
        commands.push_back(palette ? PaletteImage(rgb, std::stoi(c.options), "PNG8:" + files.back())
                                   : "convert " + c.options + ShellWord(files.back()));
    }
    ASSERT_TRUE(testsupport::RunSideBySide(commands));
    ASSERT_TRUE(MakeReferences(files));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir / c.name;
        Bitmap b;
        ASSERT_TRUE(PngLoadIntoBitmap(file, b)) << LastImageError();
        EXPECT_EQ(b.bitsPerPixel, c.bits);
        ExpectSameColours(b, Reference(file));
    }
    // Alpha is composited over white: a half-transparent black pixel becomes mid grey.
    const std::string alpha = dir / "alpha.png";
    ASSERT_TRUE(Shell("convert -size 4x2 xc:'rgba(0,0,0,0.5)' PNG32:" + ShellWord(alpha)));
    Bitmap b;
    ASSERT_TRUE(PngLoadIntoBitmap(alpha, b));
    // Black at half opacity over white gives 255 * 0.5 = 127.5, so 127, 128 and 129 are accepted,
    // whichever way the reader rounds.
    EXPECT_NEAR(Colour(b, 1, 1).r, 128, 1);

    int w = 0, h = 0;
    EXPECT_TRUE(PngGetSize(dir / "rgb.png", w, h));
    EXPECT_EQ(w, 45);
    EXPECT_FALSE(PngLoadIntoBitmap(dir / "missing.png", b));
    // The / joins folder and name before the + is applied, so the message is expected to end in
    // the full path.
    EXPECT_EQ(LastImageError(), "Error Opening File : " + dir / "missing.png");
}

TEST_F(RasterFormats, PngWrittenImagesReadBackByImageMagick)
{
    Bitmap rgbBitmap;
    // The comma operator runs convert first, drops its result and then yields the path. If convert
    // fails, the load of the absent file fails the assertion.
    ASSERT_TRUE(PngLoadIntoBitmap((Shell("convert " + ShellWord(rgb) + " -depth 8 PNG24:" + ShellWord(dir / "a.png")), dir / "a.png"), rgbBitmap));
    ASSERT_TRUE(PngSaveBitmap(dir / "saved24.png", rgbBitmap));
    ExpectSameColours(rgbBitmap, Reference(dir / "saved24.png"));

    // Row 1 holds the indexes 0, 20, 40 up to 180. Entry 40 is given a colour that is not grey, so
    // the picture comes back right only if its palette is saved with it.
    Bitmap paletted = CreateGreyDib(10, 3);
    for (int x = 0; x < 10; ++x) paletted.Row(1)[x] = std::uint8_t(x * 20);
    paletted.palette[40] = {1, 2, 3};
    ASSERT_TRUE(PngSaveBitmap(dir / "saved8.png", paletted));
    ExpectSameColours(paletted, Reference(dir / "saved8.png"));
    Bitmap back;
    ASSERT_TRUE(PngLoadIntoBitmap(dir / "saved8.png", back));
    // Compares the index and not the colour: writing and reading must not renumber the palette.
    EXPECT_EQ(back.Row(1)[2], 40);

    // Eleven pixels need a second byte in a 1-bit row. The marks at x = 3 and x = 10 test a bit in
    // each of the two bytes, and red and blue show at once if the two palette entries are swapped.
    Bitmap mono = CreateGreyDib(11, 2);
    mono.palette[0] = {255, 0, 0};
    mono.palette[1] = {0, 0, 255};
    mono.Row(0)[3] = mono.Row(1)[10] = 1;
    ASSERT_TRUE(PngSaveBitmapMono(dir / "mono.png", mono));
    ExpectSameColours(mono, Reference(dir / "mono.png"));
    EXPECT_FALSE(PngSaveBitmap(dir / "no-such-folder/x.png", mono));
}

TEST_F(RasterFormats, GifMatchesImageMagick)
{
    // Labels for the trace of a failure; they are paired with the files below by position.
    const std::string options[] = {"100 colours", "7 colours, interlaced"};
    const std::string files[] = {dir / "map100.gif", dir / "map7.gif"};
    ASSERT_TRUE(testsupport::RunSideBySide(
        {PaletteImage(rgb, 100, files[0]), PaletteImage(rgb, 7, files[1], "-interlace GIF")}));
    ASSERT_TRUE(MakeReferences({files[0], files[1]}));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(options[i]);
        const std::string& file = files[i];
        Bitmap b;
        ASSERT_TRUE(GifLoadIntoBitmap(file, b)) << LastImageError();
        EXPECT_EQ(b.width, 45);
        ExpectSameColours(b, Reference(file));
    }
    // A failed load has to leave the caller's bitmap as it was, which the unusual width of 3 makes
    // visible.
    Bitmap untouched = CreateGreyDib(3, 3);
    EXPECT_FALSE(GifLoadIntoBitmap(dir / "missing.gif", untouched));
    EXPECT_EQ(untouched.width, 3);
}

TEST_F(RasterFormats, DamagedFilesFailWithoutCrash)
{
    ASSERT_TRUE(goodMade);
    auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    };
    for (const char* kind : {"tif", "jpg", "png", "gif"}) {
        const auto good = read(Good(std::string("a.") + kind));
        // The three cuts are an empty file, the first half, and 20 bytes, which is little more
        // than a signature. The last needs a good file of at least 20 bytes.
        std::vector<std::vector<std::uint8_t>> variants = {
            {}, std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2),
            std::vector<std::uint8_t>(good.begin(), good.begin() + 20)};
        auto flipped = good;
        // Starts at byte 8 to leave the signatures intact, so that the damage reaches the decoding
        // behind them. After that one byte in 37 changes: 8, 45, 82 and so on.
        for (std::size_t i = 8; i < flipped.size(); i += 37) flipped[i] ^= 0x5A;
        variants.push_back(flipped);
        auto huge = good;  // sizes in the header set to the largest values
        // The range covers the size fields of a GIF (bytes 6 to 9) and of a PNG (16 to 23). In a
        // TIFF, bytes 4 to 7 are the offset of the directory, which then points far past the end
        // of the file.
        for (std::size_t i = 4; i < 24 && i < huge.size(); ++i) huge[i] = 0xFF;
        variants.push_back(huge);
        // Results are ignored on purpose: some spoiled files may still decode to something. The
        // test asks only that the process survives the calls.
        for (const auto& bytes : variants) {
            const std::string file = dir / (std::string("bad.") + kind);
            kvftest::WriteFile(file, bytes);
            Bitmap b;
            int w = 0, h = 0;
            bool rgbImage = false;
            TiffHandle handle;
            if (std::string(kind) == "tif") {
                Bitmap v = TiffOpenForDisplay(file, 1, handle, w, h, rgbImage);
                // When the open above has failed, this passes a null handle and an empty bitmap,
                // which the reader has to put up with.
                TiffReadRegion(handle.get(), v, 1, 0, 40, 0, 0);
                TiffLoadWhole(file, 1, rgbImage);
                TiffReadRect(file, 0, 0, 100, 100);
            } else if (std::string(kind) == "jpg") {
                JpegLoadWhole(file, 1, false);
                JpegLoadIntoBitmap(b, file, false, true);
            } else if (std::string(kind) == "png") {
                PngLoadIntoBitmap(file, b);
            } else {
                GifLoadIntoBitmap(file, b);
            }
        }
        // The empty file at least must be refused.
        kvftest::WriteFile(dir / "empty", {});
        Bitmap b;
        EXPECT_TRUE(JpegLoadWhole(dir / "empty", 1, false).Empty());
        EXPECT_FALSE(PngLoadIntoBitmap(dir / "empty", b));
        EXPECT_FALSE(GifLoadIntoBitmap(dir / "empty", b));
    }
}

namespace {

// A file that cannot be opened gives an empty vector and no error.
std::vector<std::uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Overwrites bytes in place, the most significant first, as JPEG and PNG store numbers: 20000 is
// 0x4E20, written as 4E 20 in two bytes. The vector must already reach to at + bytes.
void PutBe(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b[at + std::size_t(i)] = std::uint8_t(v >> (8 * (bytes - 1 - i)));
}

// A grey 8-bit TIFF of 64 x 64 pixels in one strip, its directory first: the strip
// table names `stripBytes` bytes at offset 122, of which the file holds `present`.
std::vector<std::uint8_t> GreyTiff(std::uint32_t stripBytes, std::size_t present)
{
    // The little-endian header, the directory's offset 8 and its entry count 9. Together with 9
    // entries of 12 bytes and the closing 4 bytes this makes 8 + 2 + 108 + 4 = 122, the strip
    // offset named below. Adding an entry means changing both the 9 and the 122.
    std::vector<std::uint8_t> b = {'I', 'I', 42, 0, 8, 0, 0, 0, 9, 0};
    // Appends an entry with a count of 1 and its value held in place. In little-endian order a
    // 16-bit value sits in the first two of the four value bytes, so one form serves both types.
    // Entries have to be added in rising tag order.
    auto entry = [&](std::uint16_t tag, std::uint16_t type, std::uint32_t value) {
        const std::uint8_t e[12] = {std::uint8_t(tag), std::uint8_t(tag >> 8), std::uint8_t(type), 0, 1, 0, 0, 0,
                                    std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16),
                                    std::uint8_t(value >> 24)};
        b.insert(b.end(), e, e + 12);
    };
    entry(256, 3, 64);          // width
    entry(257, 3, 64);          // length
    entry(258, 3, 8);           // bits per sample
    entry(259, 3, 1);           // no compression
    entry(262, 3, 1);           // black is zero
    entry(273, 4, 122);         // strip offset
    entry(277, 3, 1);           // samples per pixel
    entry(278, 3, 64);          // rows per strip
    entry(279, 4, stripBytes);  // strip byte count
    // The offset of the next directory; zero ends the chain.
    b.insert(b.end(), {0, 0, 0, 0});
    // Pixel i has the value i modulo 256, so a test can work out what to expect at a given place:
    // row 1, column 3 is 64 + 3 = 67.
    for (std::size_t i = 0; i < present; ++i)
        b.push_back(std::uint8_t(i));
    return b;
}

}  // namespace

// A file cut short, or whose header promises more than the file can hold, is a failed
// load with a reason, found before its bitmap is made.
TEST_F(RasterFormats, TruncatedFilesAndImpossibleSizesFail)
{
    Bitmap b;
    bool rgbImage = false;
    int w = 0, h = 0;
    TiffHandle handle;

    kvftest::WriteFile(dir / "whole.tif", GreyTiff(4096, 4096));
    ASSERT_FALSE(TiffLoadWhole(dir / "whole.tif", 1, rgbImage).Empty()) << LastImageError();
    EXPECT_EQ(TiffLoadWhole(dir / "whole.tif", 1, rgbImage).Row(1)[3], (64 + 3) % 256);
    // The strip table still promises 4096 bytes, but the file ends after 1000 of them.
    kvftest::WriteFile(dir / "cut.tif", GreyTiff(4096, 1000));
    EXPECT_TRUE(TiffOpenForDisplay(dir / "cut.tif", 1, handle, w, h, rgbImage).Empty());
    EXPECT_FALSE(handle);
    EXPECT_TRUE(TiffLoadWhole(dir / "cut.tif", 1, rgbImage).Empty());
    EXPECT_NE(LastImageError().find("truncated"), std::string::npos) << LastImageError();

    // Compressed (259 = 5, LZW), one stored byte cannot make 64 x 64 pixels: refused
    // before the bitmap is made.
    auto lzw = GreyTiff(1, 1);
    // 10 bytes of header and count, three entries of 12 and 8 bytes into the fourth give offset
    // 54, the low byte of its value.
    lzw[10 + 3 * 12 + 8] = 5;  // the fourth entry's value: compression
    kvftest::WriteFile(dir / "lzw.tif", lzw);
    EXPECT_TRUE(TiffOpenForDisplay(dir / "lzw.tif", 1, handle, w, h, rgbImage).Empty());
    EXPECT_EQ(LastImageError(), "The TIFF image is larger than its file can hold");

    ASSERT_TRUE(goodMade);
    for (const char* kind : {"jpg", "png", "gif"}) {
        const auto good = ReadBytes(Good(std::string("a.") + kind));
        const std::string cut = dir / (std::string("cut.") + kind);
        // Keeps the first two thirds: the headers survive and the picture data breaks off.
        kvftest::WriteFile(cut, std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() * 2 / 3));
        const bool loaded = std::string(kind) == "jpg"   ? !JpegLoadWhole(cut, 1, false).Empty()
                            : std::string(kind) == "png" ? PngLoadIntoBitmap(cut, b)
                                                         : GifLoadIntoBitmap(cut, b);
        EXPECT_FALSE(loaded) << kind;
        EXPECT_FALSE(LastImageError().empty()) << kind;
    }

    // The JPEG frame header (SOF0) and the PNG IHDR claiming 20000 x 20000 pixels over
    // the few hundred bytes of data of the 45 x 29 picture.
    auto jpeg = ReadBytes(Good("a.jpg"));
    // The height is at bytes 5 and 6 after the start of the marker and the width at 7 and 8, so
    // the loop stops while byte i + 8 still exists. The first match is patched.
    for (std::size_t i = 0; i + 8 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            PutBe(jpeg, i + 5, 20000, 2);
            PutBe(jpeg, i + 7, 20000, 2);
            break;
        }
    kvftest::WriteFile(dir / "huge.jpg", jpeg);
    // Reading the size looks at the header alone and still succeeds. It also proves that the patch
    // hit the right bytes, so that the refusals below are about the size.
    ASSERT_TRUE(JpegGetSize(dir / "huge.jpg", w, h));
    ASSERT_EQ(w, 20000);
    EXPECT_TRUE(JpegLoadWhole(dir / "huge.jpg", 1, false).Empty());
    EXPECT_FALSE(JpegLoadIntoBitmap(b, dir / "huge.jpg", false, true));
    EXPECT_EQ(LastImageError(), "The JPEG image is larger than its file can hold");

    auto png = ReadBytes(Good("a.png"));
    // After the 8-byte signature come the chunk's length (8), its type (12), the width (16) and
    // the height (20). The 13 data bytes end at 28, and the checksum follows at 29.
    PutBe(png, 16, 20000, 4);
    PutBe(png, 20, 20000, 4);
    // The checksum covers the type and the 13 data bytes, 17 in all from offset 12. Left as it
    // was, it would give the reader another reason to refuse the file than its size.
    PutBe(png, 29, std::uint32_t(crc32(0, png.data() + 12, 17)), 4);  // the IHDR's CRC
    kvftest::WriteFile(dir / "huge.png", png);
    ASSERT_TRUE(PngGetSize(dir / "huge.png", w, h));
    ASSERT_EQ(h, 20000);
    EXPECT_FALSE(PngLoadIntoBitmap(dir / "huge.png", b));
    EXPECT_EQ(LastImageError(), "The PNG image is larger than its file can hold");
}

namespace {

// A 283-byte TIFF declaring 2068 x 65099 pixels of 8-bit samples under compression scheme
// 69, which no codec decodes: RGB or one grey sample, in one strip or one tile.
std::vector<std::uint8_t> UndecodableTiff(std::uint16_t samples, bool tiled)
{
    // tag -> type, count, value (an offset is filled in below); listed in tag order.
    std::map<std::uint16_t, std::array<std::uint32_t, 3>> entries = {
        {256, {4, 1, 2068}},                             // width
        {257, {4, 1, 65099}},                            // length
        {258, {3, samples, 8}},                          // 8 bits a sample
        {259, {3, 1, 69}},                               // compression
        {262, {3, 1, samples == 1u ? 1u : 2u}},          // black is zero / RGB
        {277, {3, 1, samples}},                          // samples per pixel
    };
    // One tile or one strip holds the whole picture. TIFF wants tile sides that are multiples of
    // 16, so 2068 x 65099 is rounded up to 2080 x 65104. The zeros are filled in once the number
    // of entries is known.
    if (tiled) entries.insert({{322, {4, 1, 2080}}, {323, {4, 1, 65104}}, {324, {4, 1, 0}}, {325, {4, 1, 0}}});
    else entries.insert({{273, {4, 1, 0}}, {278, {4, 1, 65099}}, {279, {4, 1, 0}}});
    // Strips make 9 entries, so the sample sizes start at 8 + 2 + 108 + 4 = 122 and the data at
    // 128; tiles make 10, which gives 134 and 140.
    const std::uint32_t bitsAt = 8 + 2 + std::uint32_t(entries.size()) * 12 + 4, dataAt = bitsAt + 6;
    // Three 16-bit sizes need 6 bytes and do not fit in the entry's four, so it holds their offset
    // instead. A single size stays in the entry.
    if (samples > 1) entries[258][2] = bitsAt;
    entries[tiled ? 324 : 273][2] = dataAt;
    // The declared data runs exactly to the end of the file, 155 bytes for strips and 143 for a
    // tile, so the byte count gives no cause to call it truncated.
    entries[tiled ? 325 : 279][2] = 283 - dataAt;

    std::vector<std::uint8_t> b = {'I', 'I', 42, 0, 8, 0, 0, 0, std::uint8_t(entries.size()), 0};
    // The map yields its tags in rising order, as a TIFF directory needs them. Tag and type share
    // the first 32-bit word, the type in the upper half: tag 256 with type 4 is written 00 01 04
    // 00.
    for (const auto& [tag, e] : entries)
        for (const std::uint32_t v : {std::uint32_t(tag) | e[0] << 16, e[1], e[2]})
            for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
    // Four zero bytes end the directory chain, then come the three sample sizes. They are written
    // for the grey form too, which keeps the offsets the same for both.
    b.insert(b.end(), {0, 0, 0, 0, 8, 0, 8, 0, 8, 0});
    b.resize(283, 0x5A);
    return b;
}

}  // namespace

// Found by fuzzing: every load refuses such a file at once, by its compression, before any
// bitmap is sized for the declared 400 MB.
TEST_F(RasterFormats, TiffUnderAnUnknownCompressionIsRefusedBeforeSizing)
{
    for (const auto& [samples, tiled] : {std::pair{3, false}, std::pair{1, false}, std::pair{3, true}}) {
        SCOPED_TRACE(std::to_string(samples) + (tiled ? " tiled" : " strips"));
        const auto bytes = UndecodableTiff(std::uint16_t(samples), tiled);
        ASSERT_EQ(bytes.size(), 283u);
        const std::string file = dir / "scheme69.tif";
        kvftest::WriteFile(file, bytes);
        int w = 0, h = 0;
        // libtiff's own tool must be able to read the directory and its sizes. This shows that the
        // refusals below are not caused by a malformed file.
        ASSERT_TRUE(Shell("tiffinfo " + ShellWord(file) + " | grep -q 'Image Width: 2068 Image Length: 65099'"));

        bool rgbImage = false;
        TiffHandle handle;
        // Looks at the most recent error, so it has to be called directly after the load it
        // judges.
        const auto refused = [] { return LastImageError() == "The compression of the TIFF image is not supported"; };
        EXPECT_TRUE(TiffOpenForDisplay(file, 1, handle, w, h, rgbImage).Empty());
        EXPECT_FALSE(handle);
        EXPECT_TRUE(refused()) << LastImageError();
        EXPECT_TRUE(TiffLoadWhole(file, 1, rgbImage).Empty());
        EXPECT_TRUE(refused()) << LastImageError();
        EXPECT_TRUE(TiffLoadWholeRgb(file).Empty());
        EXPECT_TRUE(refused()) << LastImageError();
        EXPECT_TRUE(TiffReadRect(file, 0, 0, 100, 100).Empty());
        EXPECT_TRUE(refused()) << LastImageError();
        // Even a question for the size alone is refused, although the directory states it plainly.
        EXPECT_FALSE(TiffGetSize(file, w, h));
    }
}
