// Saving a KVF map as a PNG at 100 % (20000 x 5000 and 20000 x 20000), strip by strip through
// the renderer, against ImageMagick's convert writing the same pixels from raw RGB at zlib
// level 7 (-quality 75) in the same run (ratio_png_save). The save runs in a child process so
// that its peak resident memory is its own (peak_rss_mb; to stay under 128 MB and the same
// for both sizes).
#include "bench/map_objects_seams.h"
#include "core/globals.h"
#include "images/image_reader.h"
#include "images/map_image_loader.h"
#include "mapview/image_area_read.h"
#include "mapview/ui/map_image_save.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/map_renderer.h"
#include "mapview/view_reads.h"

#include "../tests/support/kvf_test_writer.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The benchmark makes a tiled map, opens it as the program's current map, and writes its pixels
// once more as raw RGB for the other converter. It then times the program's save in a forked child
// and ImageMagick's convert in a shell, and reports both times with the child's peak memory.
// Opening has to come before the raw file and before the fork, because both the strip reader and
// the child work from the globally loaded image. Map and raw file are kept in the temporary folder
// by height and used again when they exist.
constexpr int kWidth = 20000;

QGuiApplication& App()
{
    static int argc = 1;
    static char name[] = "map_image_save_bench";
    static char* argv[] = {name, nullptr};
    // The platform is read when the application is constructed, so the variable must be set first.
    // Offscreen lets the benchmark run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}

fs::path Dir()
{
    const fs::path dir = fs::temp_directory_path() / "trovim_image_save_bench";
    fs::create_directories(dir);
    return dir;
}

// A KVF of width x height with tiles of a few patterns, and the map opened on it.
std::string MakeMap(int height)
{
    const std::string path = (Dir() / ("map_" + std::to_string(height) + ".kvf")).string();
    if (!fs::exists(path)) {
        kvftest::Level level;
        level.width = kWidth;
        level.height = height;
        level.tile = [](int column, int row, std::uint8_t* stored) {
            // Sixteen kinds of tile from flat to steep: kind 0 is all zeros. Kind 15 reaches 118 +
            // 15 + 135 = 268 in its last corner, which the byte wraps to 12.
            const int kind = (column * 7 + row * 3) % 16;
            for (int i = 0; i < 4096; ++i)
                stored[i] = std::uint8_t((i % 64) * kind / 8 + (i / 64) % (kind + 1) + kind * 9);
        };
        kvftest::Level overview;
        overview.width = overview.height = 200;
        overview.pixel = [](int x, int y) { return std::uint8_t(x ^ y); };
        kvftest::WriteFile(path, kvftest::TiledKvf({level}, overview));
    }
    return path;
}

void OpenMap(const std::string& path, int height)
{
    // Readers of the map before are closed first, as the benchmark runs once for each height in
    // the same process.
    images::CloseAllReaders();
    std::unique_ptr<images::ImageReader> kvf = images::CreateImageReader(".KVF");
    images::ImageOpenRequest request;
    request.fileName = path;
    kvf->Open(request, images::LoadedImageState().bitmap);
    // Ownership passes to the global state, where the reader stays open for RawRgb and for the
    // child.
    images::LoadedImageState().reader = std::move(kvf);
    images::LoadedImageState().loaded = true;
    core::TheMapSession().MapImageWidth = kWidth;
    core::TheMapSession().MapImageHeight = height;
}

// The same pixels as raw RGB, written strip by strip (not timed).
std::string RawRgb(int height)
{
    // The pixels come from the map that is open now, so OpenMap must have been called with the
    // same height.
    const std::string raw = (Dir() / ("map_" + std::to_string(height) + ".rgb")).string();
    if (fs::exists(raw)) return raw;
    std::ofstream out(raw, std::ios::binary);
    std::vector<char> row(std::size_t(kWidth) * 3);
    // Strips of 250 rows keep the memory small: 5,000,000 pixels at a time, whatever the height.
    // The last strip is shortened when the height is no multiple of 250.
    for (int top = 0; top < height; top += 250) {
        const int rows = std::min(250, height - top);
        images::Bitmap strip;
        mapview::ReadImageArea(strip, 0, top, kWidth, rows);
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // The strip holds palette indexes, so each pixel is looked up and written as three
                // bytes, red first.
                const images::Rgb c = strip.palette[strip.Row(y)[x]];
                row[3 * std::size_t(x)] = char(c.r);
                row[3 * std::size_t(x) + 1] = char(c.g);
                row[3 * std::size_t(x) + 2] = char(c.b);
            }
            out.write(row.data(), std::streamsize(row.size()));
        }
    }
    return raw;
}

// ImageMagick's pixel-count policy lifted for this run only.
std::string PolicyFolder()
{
    const fs::path dir = Dir() / "magick";
    fs::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the policy is on disk before
    // convert starts.
    std::ofstream(dir / "policy.xml") << "<policymap>\n"
                                         "  <policy domain=\"resource\" name=\"width\" value=\"1MP\"/>\n"
                                         "  <policy domain=\"resource\" name=\"height\" value=\"1MP\"/>\n"
                                         "  <policy domain=\"resource\" name=\"area\" value=\"2GP\"/>\n"
                                         "  <policy domain=\"resource\" name=\"disk\" value=\"16GiB\"/>\n"
                                         "</policymap>\n";
    return dir.string();
}

double Seconds(const std::function<void()>& work)
{
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_PngSave(benchmark::State& state)
{
    // The application has to exist before the fork, since the child inherits it and paints with
    // it.
    App();
    const int height = int(state.range(0));
    const std::string map = MakeMap(height);
    OpenMap(map, height);
    const std::string raw = RawRgb(height);
    const std::string ours = (Dir() / "ours.png").string(), theirs = (Dir() / "theirs.png").string();
    double save = 0, convert = 0, peakMb = 0;
    for (auto _ : state) {
        // Ours, in a child process whose peak memory is the save's alone.
        struct rusage usage {};
        int status = 0;
        // The time runs from the fork until the child has ended, so starting the process and
        // closing the file are included.
        save = Seconds([&] {
            const pid_t child = fork();
            if (child == 0) {
                images::Bitmap band;
                mapview::BandView view(band);
                mapview::MapObjectsLayer objects;
                bench::JoinMapObjectsPainting(objects);
                mapview::MapRenderer renderer(view, objects);
                bench::JoinDisplayOptions(renderer.Options());
                // The return value is the number of strips. Rounded up, 5000 rows need 20 and
                // 20000 need 80; a different number makes the child exit with 1.
                const int strips = mapview::WriteMapImageFile(renderer, ours, 250, 0, 0, 0, 0);
                // _exit skips the static destructors and exit handlers, which belong to the
                // parent, and does not flush output buffers copied from it a second time.
                _exit(strips == (height + 249) / 250 ? 0 : 1);
            }
            // wait4 fills usage for this one child, where a query for all children would mix in
            // the convert runs.
            wait4(child, &status, 0, &usage);
        });
        // Zero means a normal exit with code 0; a child killed by a signal also gives a nonzero
        // status.
        if (status != 0) state.SkipWithError("save failed");
        // Linux gives the peak in units of 1024 bytes, so the division yields megabytes.
        peakMb = usage.ru_maxrss / 1024.0;
        // Raw RGB has no header, so the size and the depth must be given on the command line. One
        // thread keeps the converter from spreading its work over several cores.
        const std::string command = "MAGICK_THREAD_LIMIT=1 MAGICK_CONFIGURE_PATH='" + PolicyFolder() +
                                    "' convert -size " + std::to_string(kWidth) + "x" + std::to_string(height) +
                                    " -depth 8 rgb:'" + raw + "' -quality 75 '" + theirs + "'";
        convert = Seconds([&] {
            if (std::system(command.c_str()) != 0) state.SkipWithError("convert failed");
        });
    }
    state.counters["save_s"] = save;
    state.counters["convert_s"] = convert;
    state.counters["peak_rss_mb"] = peakMb;
    state.counters["ratio_png_save"] = save / convert;
}
BENCHMARK(BM_PngSave)->Arg(5000)->Arg(20000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
