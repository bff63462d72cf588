// The map folder import of 2,500, 10,000 and 20,000 maps in one folder, each image beside
// its map but every tenth, which lies in a folder of its own elsewhere in the tree: the time
// per map at 20,000 against the time per map at 2,500 (ratio_map_folder_import_growth, 1 for
// an import that grows in line with the count), and the import of 20,000 against a plain copy
// of the same maps through the same atomic writer (ratio_map_folder_import).
#include "core/string_helpers.h"
#include "data/atomic_file.h"
#include "mapmaking/map_folder_import.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

fs::path Base() { return fs::temp_directory_path() / ("map_folder_import_bench_" + std::to_string(::getpid())); }

// The source tree of count maps: "maps/" with the maps and their images, "images/" with the
// images of every tenth map.
fs::path Source(int count)
{
    const fs::path source = Base() / ("source" + std::to_string(count));
    fs::create_directories(source / "maps");
    fs::create_directories(source / "images");
    for (int m = 0; m < count; ++m) {
        const std::string name = "sheet" + std::to_string(m);
        std::ofstream(source / "maps" / (name + ".map"), std::ios::binary)
            << "Trovimapper Map Data File Version 2.2\r\n"
            << name << "\r\nD:\\disc\\" << name << ".png\r\n1 ,Map Code,\r\nWGS 84,WGS 84,0,0,WGS 84\r\n";
        std::ofstream(source / (m % 10 == 0 ? "images" : "maps") / (name + ".png"), std::ios::binary) << "image";
    }
    return source;
}

// The same maps copied as they are, one atomic write each (the stale temporaries looked for
// once, as the import does).
void PlainCopy(const fs::path& source, const fs::path& destination)
{
    fs::create_directories(destination);
    data::RemoveStaleTemporaries(destination.string(), {}, [](std::string_view) { return true; });
    for (const fs::directory_entry& entry : fs::directory_iterator(source / "maps")) {
        if (entry.path().extension() != ".map") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        data::AtomicFileWriter out((destination / entry.path().filename()).string());
        out.LeaveStaleTemporaries();
        std::string line;
        while (core::ReadTextLine(in, line)) out.WriteLine(line);
        out.Commit();
    }
}

void BM_MapFolderImport(benchmark::State& state)
{
    std::atexit([] { fs::remove_all(Base()); });
    std::map<int, double> seconds;
    double plain = 0;
    for (auto _ : state) {
        for (const int count : {2500, 10000, 20000}) {
            const fs::path source = Source(count);
            const auto t0 = Clock::now();
            const mapmaking::MapFolderCopy copy =
                mapmaking::CopyMapFolder(source.string(), (Base() / ("copy" + std::to_string(count))).string(),
                                         source.string());
            const auto t1 = Clock::now();
            if (copy.count != count) state.SkipWithError("not every map was copied");
            seconds[count] += Seconds(t0, t1);
            if (count == 20000) {
                PlainCopy(source, Base() / "plain");
                plain += Seconds(t1, Clock::now());
            }
            fs::remove_all(Base());
        }
    }
    for (const auto& [count, total] : seconds)
        state.counters["ms_" + std::to_string(count)] = 1000 * total / state.iterations();
    state.counters["ratio_map_folder_import_growth"] = (seconds[20000] / 20000) / (seconds[2500] / 2500);
    state.counters["ratio_map_folder_import"] = seconds[20000] / plain;
}
BENCHMARK(BM_MapFolderImport)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
