// Reading a million-point track from other programs' formats: IGC against gpsbabel's own
// IGC reader in the same run, and text "TP" lines against reading the bytes, splitting at
// commas and strtod of every field.
#include "bench/bench_support.h"
#include "core/globals.h"
#include "data/data_file_fields.h"
#include "data/igc_file.h"
#include "data/text_exchange_file.h"
#include "data/track_store.h"
#include "geodesy/datums.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Points = 1000000;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

std::string Folder()
{
    static const std::string folder = [] {
        auto f = std::filesystem::temp_directory_path() / ("foreign_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(f);
        // Registered while the static is still being initialised, so the static string is gone
        // when this runs and the path has to be put together again.
        std::atexit([] {
            std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                        ("foreign_bench_" + std::to_string(::getpid())));
        });
        return f.string();
    }();
    return folder;
}

// Binary mode leaves the CR LF line ends exactly as the callers composed them.
void WriteFile(const std::string& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// A wandering flight, one fix a second.
void Walk(int i, double& lat, double& lon)
{
    // The track stays within 0.01 degree of 47 N 8 E. Latitude and longitude swing at different
    // rates, so it does not simply retrace one ellipse; point 0 is at 47.0, 8.01.
    lat = 47.0 + 0.01 * std::sin(i * 0.001);
    lon = 8.0 + 0.01 * std::cos(i * 0.0013);
}

// The file is generated on the first call only. Callers fetch the path before their timing loop,
// which keeps the formatting of a million fixes out of the result.
const std::string& IgcFile()
{
    static const std::string path = [] {
        std::string bytes = "AXXXTrovimapper\r\nHFDTE170726\r\n";
        for (int i = 0; i < Points; ++i) {
            double lat, lon;
            Walk(i, lat, lon);
            // The time of day wraps after 86,400 fixes while the day number stays 45000, so fix
            // 86,400 has the same time as fix 0. Altitudes cycle from 3000 to 3099.
            bytes += data::FormatIgcFix(45000.0 + (i % 86400) / 86400.0, lat, lon, 3000.0 + i % 100) + "\r\n";
        }
        const std::string p = Folder() + "/million.igc";
        WriteFile(p, bytes);
        return p;
    }();
    return path;
}

const std::string& TextFile()
{
    static const std::string path = [] {
        std::string bytes = "Datum,WGS 84\r\n";
        for (int i = 0; i < Points; ++i) {
            double lat, lon;
            Walk(i, lat, lon);
            // Only the coordinates differ from line to line; the remaining fields are constant
            // text, which still has to be split and converted by both readers.
            bytes += "TP,D," + data::FormatTextCoordinates("D", lat, lon, 118, {}, true) +
                     ",07/17/2026,12:00:00.000,0,914.4,1,1.5,1.0,1.50,45.0\r\n";
        }
        const std::string p = Folder() + "/million.txt";
        WriteFile(p, bytes);
        return p;
    }();
    return path;
}

// Sets the loaded flags by hand, since no map is opened here, and makes the map datum WGS 84, the
// same datum the tracks are installed with.
void Setup()
{
    bench::JoinTrackStore();
    core::TheMapSession().MapLoaded = core::TheMapSession().ImageLoaded = true;
    core::TheMapSession().SourceDatumIndex = geodesy::Wgs84DatumIndex;
}

void BM_IgcRead(benchmark::State& state)
{
    Setup();
    const std::string& path = IgcFile();
    // Probing before the loop ends the benchmark without a ratio when the shell cannot run
    // gpsbabel; otherwise the time of a failed start would pass for a reference.
    if (std::system("gpsbabel -V >/dev/null 2>&1") != 0) {
        state.SkipWithError("gpsbabel not installed");
        return;
    }
    // Besides reading the IGC file, this time covers starting the process and producing CSV
    // output, which goes to the null device.
    const std::string reference = "gpsbabel -i igc -f '" + path + "' -o unicsv -F /dev/null";
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        std::string bytes;
        data::ReadWholeFile(path, bytes);
        // Our time spans all three steps: reading the file, parsing it and installing the points
        // in track 2.
        const data::IgcParse parsed = data::ParseIgcFile(bytes);
        data::InstallParsedTrack(2, parsed.Points, geodesy::Wgs84DatumIndex, "bench", data::LoadedTrackState::Saved);
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(std::system(reference.c_str()));
        auto t2 = Clock::now();
        ours += Seconds(t0, t1);
        theirs += Seconds(t1, t2);
    }
    // The count has to be taken before ClearTrack below empties the track. It shows whether the
    // whole million arrived.
    state.counters["points"] = data::TrackTable[2].PointCount;
    state.counters["ratio_igc_read"] = ours / theirs;
    data::ClearTrack(2, false);
}
BENCHMARK(BM_IgcRead)->Iterations(2)->Unit(benchmark::kMillisecond);

// A lower bound for parsing the text file: it finds line ends and commas and converts each field,
// but checks and stores nothing. The sum is returned so that the conversions have a use.
double ReferenceSplit(const std::string& path)
{
    std::string bytes;
    data::ReadWholeFile(path, bytes);
    double sum = 0.0;
    // The string's terminating null stops strtod at the end of the data even when the last line
    // has no newline.
    const char* p = bytes.c_str();
    const char* end = p + bytes.size();
    while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', end - p));
        const char* lineEnd = nl ? nl : end;
        while (p < lineEnd) {
            const char* comma = static_cast<const char*>(std::memchr(p, ',', lineEnd - p));
            const char* fieldEnd = comma ? comma : lineEnd;
            // strtod is not told where the field ends; it stops at the first character that cannot
            // belong to a number. "TP" gives 0, "07/17/2026" gives 7 and "12:00:00.000" gives 12.
            sum += std::strtod(p, nullptr);
            // After the last field this already points past the newline, which ends the inner
            // loop.
            p = fieldEnd + 1;
        }
        // Needed for an empty line, where the inner loop never runs and p would otherwise stay put
        // forever. On an unterminated last line p becomes end + 1, which also ends the outer loop.
        p = lineEnd + 1;
    }
    return sum;
}

void BM_TextTrackRead(benchmark::State& state)
{
    Setup();
    const std::string& path = TextFile();
    double ours = 0, reference = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        std::string bytes;
        data::ReadWholeFile(path, bytes);
        const data::TextParse parsed = data::ParseTextFile(bytes, true, geodesy::Wgs84DatumIndex, 45000.0);
        data::InstallParsedTrack(3, parsed.Points, geodesy::Wgs84DatumIndex, "bench", data::LoadedTrackState::Changed);
        auto t1 = Clock::now();
        // The reference reads the file again itself, so both sides carry the cost of one whole
        // read.
        benchmark::DoNotOptimize(ReferenceSplit(path));
        auto t2 = Clock::now();
        ours += Seconds(t0, t1);
        reference += Seconds(t1, t2);
    }
    state.counters["points"] = data::TrackTable[3].PointCount;
    state.counters["ratio_text_track_read"] = ours / reference;
    data::ClearTrack(3, false);
}
BENCHMARK(BM_TextTrackRead)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
