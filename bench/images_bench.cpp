// Map image reading: KVF regions against the raw zlib inflate of the same tiles, KVF2
// scrolling with its tile cache, and BSB chart regions at several reduction factors.
#include "images/bsb.h"
#include "images/kvf.h"
#include "images/kvf2.h"
#include "tests/support/bsb_test_writer.h"
#include "tests/support/kvf_test_writer.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <filesystem>

using namespace images;

namespace {

// Three benchmarks read generated images from one shared folder: regions of a tiled map, a
// scrolled view over the same map, and reduced regions of a chart. The two Large functions build
// their file on first use and hand back its path, so the cost of writing falls outside the timed
// loops. A file that already exists is taken as it is, even from an earlier run, so a change to
// the generated content shows only once the old file is deleted. The first benchmark also inflates
// the same compressed tiles from memory and reports its own time as a ratio to that.
const std::string kFolder = (std::filesystem::temp_directory_path() / "trovim_images_bench").string();

// Map-like tile content: smooth areas with some detail, so that it compresses about as
// well as a scanned map.
void MapTile(int column, int row, std::uint8_t* stored)
{
    // The seed depends on nothing but the tile's place, so a tile has the same bytes whenever it
    // is built.
    std::uint32_t seed = std::uint32_t(column * 7919 + row * 104729);
    for (int i = 0; i < 4096; ++i) {
        const int x = i % 64, y = i / 64;
        seed = seed * 1103515245u + 12345u;
        // The blocks of 8 x 8 pixels give 0 to 7 times 30, at most 210. Noise of 0 to 15 is added
        // where the top four bits of the seed are zero, about one pixel in 16, so the largest
        // value is 225 and fits the byte.
        stored[i] = std::uint8_t(((x / 8 + y / 8 + column + row) & 7) * 30 + ((seed >> 28) == 0 ? (seed >> 20) & 15 : 0));
    }
}

// A 40000 x 40000 tiled file with levels 100, 50 and 25; tiles outside the first 4096 x
// 4096 pixels of each level are blank, so the file stays small.
const std::string& LargeKvf()
{
    // The static is initialised by the first call only; later calls return the same string without
    // looking at the disk.
    static const std::string name = [] {
        std::filesystem::create_directories(kFolder);
        const std::string path = kFolder + "/large.kvf";
        if (!std::filesystem::exists(path)) {
            auto level = [](int size, float scale) {
                kvftest::Level l{size, size, scale, nullptr};
                l.tile = [](int c, int r, std::uint8_t* t) {
                    // 64 tiles of 64 pixels make the 4096 detailed pixels. Every level uses the
                    // same limit, so the detailed part covers more of the map on the coarser
                    // levels.
                    if (c < 64 && r < 64) MapTile(c, r, t);
                    else std::memset(t, 200, 4096);
                };
                return l;
            };
            kvftest::Level overview{100, 100, 0.0f, [](int, int) { return std::uint8_t(1); }};
            kvftest::WriteFile(path, kvftest::TiledKvf({level(40000, 100), level(20000, 50), level(10000, 25)}, overview));
        }
        return path;
    }();
    return name;
}

// The compressed bytes of the tiles a region read touches, for the reference inflate.
std::vector<std::vector<std::uint8_t>> CompressedTiles(int level, int rows, int columns)
{
    // A handle of its own keeps the level chosen here from touching the handle the benchmark reads
    // through.
    KvfHandle image = KvfOpenFile(LargeKvf());
    KvfSelectLevel(*image, level);
    std::vector<std::vector<std::uint8_t>> tiles;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // Tiles are numbered row by row, so with 625 tiles across, row 2, column 3 is tile
            // 1253. The compressed length is the distance to the next offset, which means the
            // table needs an entry after the last tile read.
            const int k = r * image->tilesAcross + c;
            const std::uint32_t start = image->offsets[std::size_t(k)], end = image->offsets[std::size_t(k) + 1];
            std::vector<std::uint8_t> bytes(end - start);
            image->file.ReadAt(start, bytes.data(), bytes.size());
            tiles.push_back(std::move(bytes));
        }
    return tiles;
}

void KvfRegion(benchmark::State& state)
{
    const double zoom = double(state.range(0));
    // The arguments 1, 2 and 4 choose levels 0, 1 and 2, that is scales 100, 50 and 25.
    const int level = zoom == 1 ? 0 : zoom == 2 ? 1 : 2;
    KvfHandle handle;
    int w = 0, h = 0;
    Bitmap view = KvfOpenForDisplay(LargeKvf(), 1, handle, w, h);
    // The read starts in the middle of a tile, which costs one more tile each way: 1143 / 64 + 1 =
    // 18 rows and 1983 / 64 + 1 = 31 columns, 558 tiles in all.
    const int rows = (1080 + 63) / 64 + 1, columns = (1920 + 63) / 64 + 1;  // region from (32, 32)
    const auto tiles = CompressedTiles(level, rows, columns);
    // Reference: inflating the same tiles from memory, nothing else.
    std::uint8_t out[4096];
    const auto t0 = std::chrono::steady_clock::now();
    int referenceRuns = 0;
    for (; referenceRuns < 20; ++referenceRuns)
        for (const auto& t : tiles) {
            // uncompress takes the buffer's capacity in n and overwrites it with the inflated
            // length, so n has to be set again for each tile.
            uLongf n = sizeof out;
            uncompress(out, &n, t.data(), uLong(t.size()));
            benchmark::DoNotOptimize(out);
        }
    const double reference = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / referenceRuns;
    KvfReadRegion(handle.get(), view, 32, zoom, 1080, 32, 1920);  // select the level
    // The loop is timed and counted by hand because the ratio needs the mean time as a number
    // inside this function.
    std::int64_t runs = 0;
    const auto t1 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        KvfReadRegion(handle.get(), view, 32, zoom, 1080, 32, 1920);
        benchmark::DoNotOptimize(view.pixels.data());
        ++runs;
    }
    const double ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count() / double(runs);
    // The zoom becomes a percentage in the counter's name: 1, 2 and 4 give 100, 50 and 25.
    state.counters["ratio_kvf_read_" + std::to_string(100 / int(zoom))] = ours / reference;
    state.counters["tiles"] = double(tiles.size());
}
BENCHMARK(KvfRegion)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

void Kvf2Scrolling(benchmark::State& state)
{
    Kvf2Handle handle;
    int w = 0, h = 0;
    Kvf2OpenForDisplay(LargeKvf(), 1, handle, w, h);
    Bitmap map;
    std::int64_t views = 0;
    // Tiles read while opening are subtracted, so the counter holds those of the scrolling alone.
    const auto before = handle->tilesRead;
    for (auto _ : state) {
        for (int step = 0; step < 200; ++step) {
            // Steps of 16 pixels cross into a new tile column every fourth step. With the overlap
            // kept in the cache, that is 17 new tiles per four steps for a view 1080 high, about
            // 4.25 a step. The last step starts at 3184, and the next iteration jumps back to 0.
            const int left = step * 16;
            Kvf2DrawView(handle.get(), map, 0, 1.0, 1080, left, 1920, 0, 1080, left, 1920, {});
            ++views;
        }
    }
    state.counters["tiles_per_step"] = double(handle->tilesRead - before) / double(views);
    // The rate divided out and inverted gives seconds per view, not the number of views.
    state.counters["views"] = benchmark::Counter(double(views), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(Kvf2Scrolling)->Unit(benchmark::kMillisecond);

const std::string& LargeChart()
{
    static const std::string name = [] {
        std::filesystem::create_directories(kFolder);
        const std::string path = kFolder + "/large.kap";
        if (!std::filesystem::exists(path)) {
            // The whole chart is held as one int per pixel while it is written, about 600 MB with
            // four-byte ints, and released before the path is returned.
            std::vector<std::vector<int>> rows(10001, std::vector<int>(15000));
            for (int y = 0; y <= 10000; ++y)
                for (int x = 0; x < 15000; ++x)
                    rows[std::size_t(y)][std::size_t(x)] = 1 + ((x / 9 + y / 13) % 14);
            // The size and the depth of 4 in the header have to agree with the rows and the depth
            // passed to the writer. Pixels run from 1 to 14, so each has an entry among the
            // colours 1 to 15.
            std::string header = "BSB/RA=15000,10001\nIFM/4\n";
            for (int i = 1; i < 16; ++i) header += "RGB/" + std::to_string(i) + ",1,2,3\n";
            kvftest::WriteFile(path, bsbtest::Chart(header, rows, 4));
        }
        return path;
    }();
    return name;
}

void BsbRegion(benchmark::State& state)
{
    const int f = int(state.range(0));
    BsbHandle chart = BsbOpenChart(LargeChart(), false);
    Bitmap view;
    view.Create(15000, 1080, 8);
    // The reduced chart can be smaller than the screen. Factor 4 leaves 2500 x 3750 and the full
    // 1080 x 1920 is read, while factor 16 leaves only 625 rows and 937 columns.
    const int rows = std::min(1080, 10000 / f), columns = std::min(1920, 15000 / f);
    for (auto _ : state) {
        BsbReadRegion(chart.get(), view, f, 0, rows, 0, columns);
        benchmark::DoNotOptimize(view.pixels.data());
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BsbRegion)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
