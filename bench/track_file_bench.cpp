// Track file loading and saving against the plain cost of the same bytes and numbers,
// FilterTrack at two sizes, and the point-in-polygon test over a large polygon.
#include "bench/bench_support.h"
#include "core/globals.h"
#include "data/data_file_fields.h"
#include "data/polygons.h"
#include "data/track_file.h"
#include "data/track_store.h"
#include "geodesy/datums.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <malloc.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Creates the process's scratch folder on the first call and returns the same path afterwards. The
// process id in the name keeps two benchmark runs at once out of each other's files.
const std::string& Folder()
{
    static const std::string folder = [] {
        auto f = std::filesystem::temp_directory_path() / ("track_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(f);
        // The handler builds the path again instead of using the static string: that string
        // finishes construction after this registration, so it is destroyed before the handler
        // runs.
        std::atexit([] { std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                                     ("track_bench_" + std::to_string(::getpid()))); });
        return f.string();
    }();
    return folder;
}

// Puts the session and the data files on one datum. It has to run before a track is filled or
// written.
void Setup()
{
    bench::JoinTrackStore();
    core::TheMapSession().MapLoaded = core::TheMapSession().ImageLoaded = true;
    core::TheMapSession().SourceDatumIndex = core::TheMapSession().DataFileDatumIndex = geodesy::Wgs84DatumIndex;
}

// A wandering walk with a segment break every 1000 points.
void FillTrack(int track, int points)
{
    // Emptying first lets a track number be filled again without adding to its old points.
    data::ClearTrack(track, false);
    double lat = 47.0, lon = 8.0;
    for (int i = 0; i < points; ++i) {
        lat += 0.0001 * std::sin(i * 0.01);
        lon += 0.0001 * std::cos(i * 0.013);
        data::AddTrackPoint(track, i % 1000 == 0 ? 1 : 0, 45000.0 + i / 86400.0, 1000 + i % 50, lon, lat);
        // The count is kept here by the caller for each point added; BM_TrackFileLoad later
        // divides by such a count.
        ++data::TrackTable[track].PointCount;
    }
}

// Writes the file once, on the first call, by way of track 2, which is emptied again.
// BM_TrackFileLoad gets its Setup() only through this function, so it must ask for the path before
// it touches a track.
const std::string& MillionPointFile()
{
    static const std::string path = [] {
        Setup();
        FillTrack(2, 1000000);
        const std::string p = Folder() + "/million.plt";
        data::WriteTrackFile(2, p);
        data::ClearTrack(2, false);
        return p;
    }();
    return path;
}

// The reference reader: the file's bytes, then strtod of the five numbers of each line.
double ReferenceRead(const std::string& path)
{
    std::string bytes;
    data::ReadWholeFile(path, bytes);
    double sum = 0.0;
    const char* p = bytes.c_str();
    const char* end = p + bytes.size();
    // Steps over the six header lines; each must end in a newline, because the search result is
    // used directly.
    for (int line = 0; line < 6 && p < end; ++line) p = static_cast<const char*>(std::memchr(p, '\n', end - p)) + 1;
    while (p < end) {
        char* q = nullptr;
        for (int f = 0; f < 5; ++f) {
            sum += std::strtod(p, &q);
            // Skips the comma after each number; strtod itself passes over the padding blanks.
            p = q + 1;
        }
        // The date and time texts after the fifth number are not parsed. A last line without a
        // newline ends the loop.
        const void* nl = std::memchr(p, '\n', end - p);
        p = nl ? static_cast<const char*>(nl) + 1 : end;
    }
    return sum;
}

// Bytes held by the heap, blocks mapped on their own included.
std::size_t HeapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

void BM_TrackFileLoad(benchmark::State& state)
{
    const std::string& path = MillionPointFile();
    double ours = 0, reference = 0, bytesPerPoint = 0;
    for (auto _ : state) {
        // Emptied before the heap reading, so that the points of the previous pass are not in the
        // starting figure.
        data::ClearTrack(3, false);
        const std::size_t before = HeapInUse();
        auto t0 = Clock::now();
        data::ReadTrackFile(3, path, false);
        auto t1 = Clock::now();
        bytesPerPoint = double(HeapInUse() - before) / data::TrackTable[3].PointCount;
        benchmark::DoNotOptimize(ReferenceRead(path));
        auto t2 = Clock::now();
        ours += Seconds(t0, t1);
        reference += Seconds(t1, t2);
    }
    // Must be read before the track is cleared below.
    state.counters["points"] = data::TrackTable[3].PointCount;
    state.counters["bytes_per_point"] = bytesPerPoint;
    state.counters["ratio_track_load"] = ours / reference;
    data::ClearTrack(3, false);
}
BENCHMARK(BM_TrackFileLoad)->Iterations(3)->Unit(benchmark::kMillisecond);

// The reference writer: the same fields formatted with snprintf and written, flushed and
// synced as the real save does.
void ReferenceWrite(const std::string& path, int track)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    char line[128];
    for (const data::TTrackPointRec* p = data::TrackTable[track].Head; p; p = p->Next) {
        const int n = std::snprintf(line, sizeof line, "%11.6f,%11.6f,%d,%7.0f,%13.7f, 01-Jan-23, 12:00:00\r\n",
                                    p->Lat, p->Lon, p->NewSegment, double(p->Altitude), p->Date);
        std::fwrite(line, 1, n, f);
    }
    // The order matters: fflush hands the buffered bytes to the kernel and fsync then waits for
    // the disk. Reversed, the bytes still in the buffer would not be synced.
    std::fflush(f);
    ::fsync(fileno(f));
    std::fclose(f);
}

// Both writers save the same track 4 to separate files, and each pass overwrites them. The ratio
// is taken over the summed times of all passes.
void BM_TrackFileSave(benchmark::State& state)
{
    Setup();
    FillTrack(4, 1000000);
    double ours = 0, reference = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        data::WriteTrackFile(4, Folder() + "/saved.plt");
        auto t1 = Clock::now();
        ReferenceWrite(Folder() + "/reference.plt", 4);
        auto t2 = Clock::now();
        ours += Seconds(t0, t1);
        reference += Seconds(t1, t2);
    }
    state.counters["ratio_track_save"] = ours / reference;
    data::ClearTrack(4, false);
}
BENCHMARK(BM_TrackFileSave)->Iterations(3)->Unit(benchmark::kMillisecond);

// Times the filter alone: filling track 5 and emptying tracks 5 and 6 lie outside the two clock
// readings.
double TimeFilter(int points)
{
    FillTrack(5, points);
    auto t0 = Clock::now();
    data::FilterTrack(5, 6, 200, 5, 10, 20);
    auto t1 = Clock::now();
    data::ClearTrack(5, false);
    data::ClearTrack(6, false);
    return Seconds(t0, t1);
}

void BM_FilterTrackScaling(benchmark::State& state)
{
    Setup();
    double small = 0, large = 0;
    for (auto _ : state) {
        small += TimeFilter(100000);
        large += TimeFilter(1000000);
    }
    state.counters["filter_100k_ms"] = 1000 * small / state.iterations();
    state.counters["filter_1M_ms"] = 1000 * large / state.iterations();
    // The large track has ten times the points, so a filter of linear cost gives about 10 and one
    // of quadratic cost about 100.
    state.counters["ratio_filter_track_scaling"] = large / small;
}
BENCHMARK(BM_FilterTrackScaling)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PointInPolygon10k(benchmark::State& state)
{
    std::vector<data::PolyPoint> ring;
    for (int i = 0; i < 10000; ++i) {
        const double a = 2 * M_PI * i / 10000;
        // The radius swings between 90 and 110 in 40 waves, which makes the outline concave in
        // many places.
        const double r = 100 + 10 * std::sin(40 * a);
        ring.push_back({r * std::cos(a), r * std::sin(a)});
    }
    int inside = 0, n = 0;
    for (auto _ : state) {
        // Spreads the test points over -120 to 119 on both axes, so that some fall inside and some
        // outside. For n = 0 the point is (-120, -120), outside; for n = 3 it is (-9, 39), inside.
        const double x = -120 + (n * 37 % 240), y = -120 + (n * 53 % 240);
        inside += data::PointInPolygonCore({x, y}, ring);
        ++n;
    }
    benchmark::DoNotOptimize(inside);
    state.SetItemsProcessed(state.iterations() * 10000);  // vertices visited
}
BENCHMARK(BM_PointInPolygon10k)->Unit(benchmark::kMicrosecond);

}  // namespace
