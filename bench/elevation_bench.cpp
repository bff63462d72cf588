// Elevation lookup and DEM scan. 1,000,000 filtered lookups at random positions on a
// 3601 x 3601 tile against gdallocationinfo reading the same positions from standard input;
// a rescan of 2000 small EHdr tiles and 20 ASCII grids with valid line indexes against a
// plain stat walk of the same tree. The figure is our time over the reference's.
#include "app/program_state.h"
#include "elevation/dem_files.h"
#include "elevation/dem_scan.h"
#include "elevation/elevation_lookup.h"

#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// The folder is made on the first call and the same path is returned afterwards. The process id in
// the name keeps two runs started at the same time from writing into each other's tiles.
const fs::path& Folder()
{
    static const fs::path folder = [] {
        auto f = fs::temp_directory_path() / ("elevation_bench_" + std::to_string(::getpid()));
        fs::create_directories(f);
        // The handler builds the path again instead of using the static. It is registered before
        // the static has finished initialising, so the static string is destroyed first at exit
        // and could no longer be read here.
        std::atexit(
            [] { fs::remove_all(fs::temp_directory_path() / ("elevation_bench_" + std::to_string(::getpid()))); });
        return f;
    }();
    return folder;
}

// Writes a square tile as a text header and a sample file sharing one base name. The west and
// north arguments are the outer edges of the tile, while the header gives the centre of the top
// left sample, hence the half cell: with a cell of 1/800 degree that is 0.000625 inwards.
void WriteTile(const fs::path& base, int size, double west, double north, double cell)
{
    std::ofstream(base.string() + ".hdr")
        << "BYTEORDER M\nLAYOUT BIL\nNROWS " << size << "\nNCOLS " << size << "\nNBANDS 1\nNBITS 16\nULXMAP "
        << west + cell / 2 << "\nULYMAP " << north - cell / 2 << "\nXDIM " << cell << "\nYDIM " << cell << "\n";
    // Two bytes a sample, so the 3601 tile takes 25,934,402 bytes, filled in memory and written in
    // one go.
    std::string bytes(std::size_t(size) * std::size_t(size) * 2, '\0');
    for (int r = 0; r < size; ++r)
        for (int c = 0; c < size; ++c) {
            // The product of sine and cosine stays within -1 and 1, so heights lie between 200 and
            // 800 and are never negative. Row 0 is 500 throughout, stored as the bytes 01 F4.
            const int v = int(500 + 300 * std::sin(r * 0.01) * std::cos(c * 0.013));
            // High byte first, as BYTEORDER M in the header promises; swapping these two lines'
            // offsets without changing the header would garble every height.
            bytes[2 * (std::size_t(r) * std::size_t(size) + std::size_t(c))] = char(v >> 8);
            bytes[2 * (std::size_t(r) * std::size_t(size) + std::size_t(c)) + 1] = char(v & 0xFF);
        }
    std::ofstream(base.string() + ".dem", std::ios::binary) << bytes;
}

void BM_ElevationLookup(benchmark::State& state)
{
    constexpr int kLookups = 1000000;
    const fs::path tiles = Folder() / "lookup";
    fs::create_directories(tiles);
    WriteTile(tiles / "n49e006", 3601, 6, 50, 1.0 / 3600);
    // GDAL reads the same samples as a raw BIL file.
    fs::copy_file(tiles / "n49e006.dem", Folder() / "n49e006.bil", fs::copy_options::overwrite_existing);
    std::ifstream hdr(tiles / "n49e006.hdr");
    std::ofstream(Folder() / "n49e006.hdr") << hdr.rdbuf();
    // The fixed seed gives the same positions in every run, so ratios from different runs compare
    // like with like.
    std::mt19937 random(1);
    // The limits keep every position at least 3.6 cells inside the tile, so a filtered lookup has
    // samples on all sides.
    std::uniform_real_distribution<double> lat(49.001, 49.999), lon(6.001, 6.999);
    std::vector<std::pair<double, double>> at(kLookups);
    {
        std::ofstream positions(Folder() / "positions.txt");
        // The default of six digits would round 49.123456 to 49.1235, a shift of a noticeable part
        // of a cell; ten digits keep both programs on the same spot.
        positions.precision(10);
        for (auto& p : at) {
            p = {lat(random), lon(random)};
            // Longitude goes first because gdallocationinfo -geoloc expects x before y, the
            // reverse of the pair's own order.
            positions << p.second << " " << p.first << "\n";
        }
    }
    elevation::DemDataSets sets;
    sets.UseElevation = true;
    sets.ByKind[elevation::kGtopo30] = {tiles.string(), true};
    double ours = 0, reference = 0;
    for (auto _ : state) {
        // Called before the clock starts, so the reset is not charged to our time, while whatever
        // the lookups load on first use is.
        elevation::ResetDemState();
        auto t0 = Clock::now();
        float sum = 0;
        for (auto [la, lo] : at) {
            // Fresh variables for each position carry nothing over from the previous lookup;
            // constructing them counts towards our time.
            int kind = 0;
            std::string file, resolution;
            sum += elevation::GetElevation(elevation::Dem(), sets, {true, true, 0}, kind, 118, 'm', la, lo, file,
                                           resolution, false);
        }
        benchmark::DoNotOptimize(sum);
        auto t1 = Clock::now();
        // The reference time includes starting the process and parsing the text positions, whereas
        // our loop takes them from memory.
        const std::string command = "gdallocationinfo -valonly -geoloc " + (Folder() / "n49e006.bil").string() + " < " +
                                    (Folder() / "positions.txt").string() + " > /dev/null 2>&1";
        // A missing or failing gdallocationinfo would return early and give a meaningless ratio,
        // so the run is marked as failed.
        if (std::system(command.c_str()) != 0) state.SkipWithError("gdallocationinfo failed");
        auto t2 = Clock::now();
        ours += Seconds(t0, t1);
        reference += Seconds(t1, t2);
    }
    state.counters["ratio_elevation_lookup"] = ours / reference;
}
BENCHMARK(BM_ElevationLookup)->Iterations(1)->Unit(benchmark::kSecond);

void BM_DemScan(benchmark::State& state)
{
    const fs::path tree = Folder() / "scan";
    for (int i = 0; i < 2000; ++i) {
        // Integer division puts 100 tiles in each of 20 folders. Tile 1234 goes to folder 12 with
        // west 6.34 and north 49.76.
        const fs::path sub = tree / "gtopo" / std::to_string(i / 100);
        fs::create_directories(sub);
        // Eight cells of 1/800 degree make 0.01 degree, exactly the step between tiles, so they
        // form a gap-free block of 50 columns by 40 rows.
        WriteTile(sub / std::to_string(i), 8, 6 + i % 50 * 0.01, 50 - i / 50 * 0.01, 1.0 / 800);
    }
    fs::create_directories(tree / "grid");
    for (int g = 0; g < 20; ++g) {
        std::ofstream out((tree / "grid" / std::to_string(g)).replace_extension(".asc"));
        out << "ncols 200\nnrows 200\nxllcorner 7\nyllcorner 48\ncellsize 0.001\nNODATA_value -9999\n";
        for (int r = 0; r < 200; ++r) {
            for (int c = 0; c < 200; ++c) out << (r * c) % 900 << ' ';
            out << '\n';
        }
    }
    elevation::DemDataSets sets;
    sets.UseElevation = true;
    sets.ByKind[elevation::kGtopo30] = {(tree / "gtopo").string(), true};
    sets.ByKind[elevation::kGridAscii] = {(tree / "grid").string(), true};
    elevation::ResetDemState();
    // Without this untimed pass the first of the three measured iterations would also pay for
    // creating them.
    elevation::ScanDemFolders(elevation::Dem(), sets);  // writes the line indexes
    double ours = 0, reference = 0;
    for (auto _ : state) {
        elevation::ResetDemState();
        auto t0 = Clock::now();
        elevation::ScanDemFolders(elevation::Dem(), sets);
        auto t1 = Clock::now();
        std::size_t bytes = 0;
        for (const auto& entry : fs::recursive_directory_iterator(tree)) {
            struct stat st {};
            if (stat(entry.path().c_str(), &st) == 0) bytes += std::size_t(st.st_size);
        }
        benchmark::DoNotOptimize(bytes);
        auto t2 = Clock::now();
        ours += Seconds(t0, t1);
        reference += Seconds(t1, t2);
    }
    // Both times are summed over the iterations before dividing, so this is a ratio of totals and
    // not a mean of ratios.
    state.counters["ratio_dem_scan"] = ours / reference;
}
BENCHMARK(BM_DemScan)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
