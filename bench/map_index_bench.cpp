// The map search index over a tree of 5000 map files in 200 folders: the first build
// against reading every map file's bytes, a rescan without changes against a plain stat
// walk of the same tree, and the times of a best-map and a list search.
#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/data_file_fields.h"
#include "mapview/map_index.h"

#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Builds the test tree on the first call and hands back the same path afterwards, since the
// initialiser of a local static runs once. The process id in the name keeps two runs at the same
// time out of each other's files.
const fs::path& Root()
{
    static const fs::path root = [] {
        const fs::path r = fs::temp_directory_path() / ("map_index_bench_" + std::to_string(::getpid()));
        // The handler works out the path again because a lambda passed to atexit can capture
        // nothing. It must not use root either: the handler is registered while root is still
        // being initialised, so root is destroyed before the handler runs.
        std::atexit([] { fs::remove_all(fs::temp_directory_path() / ("map_index_bench_" + std::to_string(::getpid()))); });
        // Twenty sheets share an area folder, so folder 45 becomes Maps/Area2/Sheet45.
        for (int f = 0; f < 200; ++f) {
            const fs::path folder = r / "Maps" / ("Area" + std::to_string(f / 20)) / ("Sheet" + std::to_string(f));
            fs::create_directories(folder);
            for (int m = 0; m < 25; ++m) {
                // The 25 maps of a folder form a 5 x 5 block of cells 0.1 degree wide, and the
                // next folder starts 0.5 degree further east, so cells adjoin without overlapping.
                // Folder 45, map 7 starts at longitude 22.5 + 0.2 = 22.7 and latitude 40.0 + 0.1 =
                // 40.1.
                const double lon = f * 0.5 + (m % 5) * 0.1, lat = 40.0 + (m / 5) * 0.1;
                std::ofstream out(folder / ("m" + std::to_string(m) + ".map"), std::ios::binary);
                out << "Trovimapper Map Data File Version 2.2\r\nMap " << m << "\r\nm.png\r\n1 ,Map Code,\r\n"
                    << "WGS 84,WGS 84,0,0,WGS 84\r\nReserved 1\r\nReserved 2\r\n";
                for (int line = 0; line < 40; ++line)
                    out << "Point" << line << ",xy,    0,    0,in, deg,  50,       0,N,  10,       0,E, grid\r\n";
                // Corners run clockwise from the north-west; lon and lat are the cell's south-west
                // corner. The last value goes from 1 to 25, so it tells the maps of one folder
                // apart.
                out << "MM0,Yes\r\nMMPNUM,4\r\nMMPLL,1," << lon << "," << lat + 0.1 << "\r\nMMPLL,2," << lon + 0.1 << ","
                    << lat + 0.1 << "\r\nMMPLL,3," << lon + 0.1 << "," << lat << "\r\nMMPLL,4," << lon << "," << lat
                    << "\r\nMM1B," << 1 + m << "\r\n";
            }
        }
        // Kept beside Maps, not inside it, so that the reference walks over Maps never meet files
        // written under prog.
        fs::create_directories(r / "prog");
        core::SetWaitHook([](int) {});
        return r;
    }();
    return root;
}

std::string Program() { return (Root() / "prog").string(); }
std::string MapsFolder() { return (Root() / "Maps").string(); }

// Forces a build from nothing: the folder is deleted before the update runs. On the first call it
// does not exist yet, which remove_all accepts.
void Rebuild()
{
    fs::remove_all(Root() / "prog" / "System Files");
    mapview::MarkMapIndexOutOfDate();
    mapview::UpdateMapSearchIndex(Program(), MapsFolder(), true, mapview::IndexRequest::Program);
}

void BM_MapIndexBuild(benchmark::State& state)
{
    // Creates the tree before the clock starts; otherwise the first Rebuild would do it inside the
    // timed span.
    Root();
    double ours = 0, reference = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        Rebuild();
        const auto t1 = Clock::now();
        std::size_t bytes = 0;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(MapsFolder())) {
            std::string text;
            // A file that cannot be read adds nothing to the sum. The sum itself is there to keep
            // the compiler from dropping the reads.
            if (e.is_regular_file() && data::ReadWholeFile(e.path().string(), text)) bytes += text.size();
        }
        benchmark::DoNotOptimize(bytes);
        const auto t2 = Clock::now();
        ours += Seconds(t0, t1);
        reference += Seconds(t1, t2);
    }
    state.counters["build_ms"] = 1000 * ours / state.iterations();
    state.counters["read_ms"] = 1000 * reference / state.iterations();
    state.counters["ratio_map_index_build"] = ours / reference;
}
BENCHMARK(BM_MapIndexBuild)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_MapIndexRescan(benchmark::State& state)
{
    Rebuild();
    double ours = 0, reference = 0;
    for (auto _ : state) {
        // Done in each round before t0, so the update is asked to look again but the marking is
        // not timed.
        mapview::MarkMapIndexOutOfDate();
        const auto t0 = Clock::now();
        mapview::UpdateMapSearchIndex(Program(), MapsFolder(), true, mapview::IndexRequest::Program);
        const auto t1 = Clock::now();
        long long sum = 0;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(MapsFolder())) {
            struct stat st {};
            // Folders are statted as well as files, and a failed call is skipped.
            if (::stat(e.path().c_str(), &st) == 0) sum += st.st_size + st.st_mtime;
        }
        benchmark::DoNotOptimize(sum);
        const auto t2 = Clock::now();
        ours += Seconds(t0, t1);
        reference += Seconds(t1, t2);
    }
    state.counters["ratio_map_index_rescan"] = ours / reference;
}
BENCHMARK(BM_MapIndexRescan)->Iterations(10)->Unit(benchmark::kMillisecond);

void Search(benchmark::State& state, mapview::MapSearchMode mode)
{
    Rebuild();
    mapview::MapSearchQuery query;
    query.mode = mode;
    query.folder = MapsFolder();
    query.movingMapOnly = mode == mapview::MapSearchMode::BestMap;
    query.datum = 118;
    // This point falls in one map alone: folder 100 starts at longitude 50.0, and its map 12
    // covers 50.2 to 50.3 by 40.2 to 40.3.
    query.lat = 40.25;
    query.lon = 50.25;
    std::size_t listed = 0;
    // A search without a result counts as an empty list, so the counter then shows 0. The counter
    // keeps the size from the last round.
    for (auto _ : state) listed = mapview::SearchMapIndex(Program(), query).value_or(std::vector<std::string>{}).size();
    state.counters["listed"] = static_cast<double>(listed);
}
void BM_MapIndexSearchBest(benchmark::State& state) { Search(state, mapview::MapSearchMode::BestMap); }
void BM_MapIndexSearchList(benchmark::State& state) { Search(state, mapview::MapSearchMode::ListMaps); }
BENCHMARK(BM_MapIndexSearchBest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapIndexSearchList)->Unit(benchmark::kMillisecond);

}  // namespace
