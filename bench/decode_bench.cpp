// Whole-image decoding of map images against the reference decoders run on the same
// files in the same benchmark: TIFF palette and RGB (LZW) against "tiffcp -c none", JPEG
// against "djpeg -dct fast", PNG against "pngtopnm". Each reference is a whole program
// (start, decode, write), so a ratio near 1 means our reader is at the library's speed.
// Times are processor times (user and system) of our process and of the reference's,
// which a shared, loaded machine disturbs far less than wall-clock times.
#include "images/bitmap.h"
#include "images/jpeg.h"
#include "images/png.h"
#include "images/tiff.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <tiffio.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

using namespace images;

namespace {

// A picture holds 64 million pixels, 192,000,000 bytes as RGB. TestFiles checks only that its
// files exist, so after a change here or in MapColour the old pictures in kFolder are still used
// until they are deleted.
constexpr int kSide = 8000;
const std::string kFolder = (std::filesystem::temp_directory_path() / "trovim_decode_bench").string();

// Map-like colour: flat areas bounded by lines, a little grain.
void MapColour(int x, int y, std::uint8_t rgb[3])
{
    // The area number runs from 0 to 7, which keeps each channel within a byte: red reaches at
    // most 120 + 112 + 9 = 241, green falls no lower than 116 and blue no lower than 81. At x =
    // 200, y = 100 the area is 2 ^ 1 = 3, with no line and no grain, giving 168, 164, 150.
    const int area = ((x / 97) ^ (y / 89)) & 7;
    const bool line = x % 97 == 0 || y % 89 == 0 || (x + y) % 401 < 2;
    const int grain = ((x * 7 + y * 13) % 11 == 0) ? 9 : 0;
    rgb[0] = std::uint8_t(line ? 40 : 120 + area * 16 + grain);
    rgb[1] = std::uint8_t(line ? 30 : 200 - area * 12);
    rgb[2] = std::uint8_t(line ? 20 : 90 + area * 20 - grain);
}

// Needs kFolder to exist already. A failed open or row gives false, and the handle is closed on
// either way out once it is open.
bool WriteTiff(const std::string& path, bool palette)
{
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (!tif) return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kSide);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kSide);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, palette ? 1 : 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, palette ? PHOTOMETRIC_PALETTE : PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    // Each strip is compressed by itself, so the 8000 rows make 500 separate LZW runs.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 16);
    std::vector<std::uint16_t> r(256), g(256), b(256);
    for (int i = 0; i < 256; ++i) {
        std::uint8_t c[3];
        MapColour(i * 3, i * 5 + 1, c);
        // TIFF colour maps hold 16-bit values: times 257 stretches a byte over the full range, 255
        // becoming 65535.
        r[i] = std::uint16_t(c[0] * 257), g[i] = std::uint16_t(c[1] * 257), b[i] = std::uint16_t(c[2] * 257);
    }
    if (palette) TIFFSetField(tif, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
    std::vector<std::uint8_t> row(std::size_t(kSide) * (palette ? 1 : 3));
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            std::uint8_t c[3];
            MapColour(x, y, c);
            // The index is a pattern made from the colour, not the nearest palette entry; any byte
            // will do, as the map has 256 entries. The colour 168, 164, 150 gives 168 ^ 37 = 141.
            if (palette) row[std::size_t(x)] = std::uint8_t(c[0] ^ (c[2] >> 2));
            else std::copy(c, c + 3, row.begin() + 3 * std::ptrdiff_t(x));
        }
        if (TIFFWriteScanline(tif, row.data(), std::uint32_t(y), 0) < 0) {
            TIFFClose(tif);
            return false;
        }
    }
    TIFFClose(tif);
    return true;
}

// The test pictures, made once and kept between runs.
struct Files {
    std::string tiffPalette, tiffRgb, jpeg, png;
};
// The first call makes what is missing and later calls return the same paths. Each benchmark calls
// it before Compare, so making the pictures is never timed.
const Files& TestFiles()
{
    static const Files files = [] {
        std::filesystem::create_directories(kFolder);
        Files f{kFolder + "/palette.tif", kFolder + "/rgb.tif", kFolder + "/colour.jpg", kFolder + "/colour.png"};
        if (!std::filesystem::exists(f.tiffPalette)) WriteTiff(f.tiffPalette, true);
        if (!std::filesystem::exists(f.tiffRgb)) WriteTiff(f.tiffRgb, false);
        // Both files come from one bitmap, so if either is missing both are written again.
        if (!std::filesystem::exists(f.jpeg) || !std::filesystem::exists(f.png)) {
            Bitmap picture;
            picture.CreateForRows(kSide, kSide, 24);
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x) {
                    std::uint8_t c[3];
                    MapColour(x, y, c);
                    std::uint8_t* p = picture.Row(y) + 3 * x;
                    // The bitmap's rows hold blue first, the reverse of MapColour's order; the PPM
                    // rows below swap it back, since P6 wants red first.
                    p[0] = c[2], p[1] = c[1], p[2] = c[0];
                }
            PngSaveBitmap(f.png, picture);
            const std::string ppm = kFolder + "/colour.ppm";
            std::ofstream out(ppm, std::ios::binary);
            out << "P6\n" << kSide << " " << kSide << "\n255\n";
            std::vector<char> row(std::size_t(kSide) * 3);
            for (int y = 0; y < kSide; ++y) {
                const std::uint8_t* p = picture.Row(y);
                for (int x = 0; x < kSide; ++x)
                    row[3 * std::size_t(x)] = char(p[3 * x + 2]), row[3 * std::size_t(x) + 1] = char(p[3 * x + 1]),
                                    row[3 * std::size_t(x) + 2] = char(p[3 * x]);
                out.write(row.data(), std::streamsize(row.size()));
            }
            // Closed here so that the last buffered rows are in the file before cjpeg reads it.
            out.close();
            std::system(("cjpeg -quality 85 '" + ppm + "' > '" + f.jpeg + "'").c_str());
            std::filesystem::remove(ppm);
        }
        return f;
    }();
    return files;
}

// User and system processor seconds of this process or of its finished children.
double ProcessorSeconds(int who)
{
    rusage use{};
    getrusage(who, &use);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(use.ru_utime) + seconds(use.ru_stime);
}

// Children count only once they have been waited for. std::system waits, so the second reading
// includes the whole command with its shell. For this process the time of all its threads is
// summed.
double Seconds(int who, const std::function<void()>& work)
{
    const double t0 = ProcessorSeconds(who);
    work();
    return ProcessorSeconds(who) - t0;
}

// Ours against the reference command, alternately, over the benchmark's iterations.
void Compare(benchmark::State& state, const char* name, const std::function<bool()>& ours, const std::string& reference)
{
    double oursTime = 0, referenceTime = 0;
    for (auto _ : state) {
        bool ok = true;
        oursTime += Seconds(RUSAGE_SELF, [&] { ok = ours(); });
        // The command stands left of the && so that it runs even when our decode failed; either
        // failure ends the benchmark with an error.
        referenceTime += Seconds(RUSAGE_CHILDREN, [&] { ok = std::system(reference.c_str()) == 0 && ok; });
        if (!ok) state.SkipWithError("a decode failed");
    }
    // A ratio of sums, not a mean of ratios: 2.4 s of ours against 2.0 s gives 1.2. Zero stands
    // for a reference that used no measurable time.
    state.counters[std::string("ratio_decode_") + name] = referenceTime > 0 ? oursTime / referenceTime : 0;
}

void DecodeTiffPalette(benchmark::State& state)
{
    const Files& f = TestFiles();
    Compare(state, "tiff_palette", [&] {
        bool rgb = false;
        return !TiffLoadWhole(f.tiffPalette, 1, rgb).Empty();
    }, "tiffcp -c none '" + f.tiffPalette + "' '" + kFolder + "/out.tif' && rm '" + kFolder + "/out.tif'");
}
// The count is fixed because each iteration is long. The elapsed time the library prints spans
// both decoders; the comparison is in the ratio counter.
BENCHMARK(DecodeTiffPalette)->Iterations(3)->Unit(benchmark::kMillisecond);

void DecodeTiffRgb(benchmark::State& state)
{
    const Files& f = TestFiles();
    Compare(state, "tiff_rgb", [&] { return !TiffLoadWholeRgb(f.tiffRgb).Empty(); },
            "tiffcp -c none '" + f.tiffRgb + "' '" + kFolder + "/out.tif' && rm '" + kFolder + "/out.tif'");
}
BENCHMARK(DecodeTiffRgb)->Iterations(3)->Unit(benchmark::kMillisecond);

// The bitmap is made anew inside the timed call, so its allocation counts as ours.
void DecodeJpeg(benchmark::State& state)
{
    const Files& f = TestFiles();
    Compare(state, "jpeg", [&] {
        Bitmap b;
        return JpegLoadIntoBitmap(b, f.jpeg, false, true);
    }, "djpeg -dct fast -outfile /dev/null '" + f.jpeg + "'");
}
BENCHMARK(DecodeJpeg)->Iterations(3)->Unit(benchmark::kMillisecond);

void DecodePng(benchmark::State& state)
{
    const Files& f = TestFiles();
    Compare(state, "png", [&] {
        Bitmap b;
        return PngLoadIntoBitmap(f.png, b);
    }, "pngtopnm '" + f.png + "' > /dev/null");
}
BENCHMARK(DecodePng)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
