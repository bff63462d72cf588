// The track windows' hot paths against plain work on the same numbers: filling the track
// point list of a 100,000-point track (datum conversion, legs and every cell's text) against
// snprintf of the same values, and deleting half of a track's points against one copy of it.
#include "bench/bench_support.h"
#include "core/globals.h"
#include "data/track_dates.h"
#include "data/track_store.h"
#include "geodesy/datums.h"
#include "windows/track_point_list.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

constexpr int kPoints = 100000;

// Rebuilds the track from empty on each call, one point a second with a new segment at every
// 1000th, so 100 segments in all. The point count is raised here, beside each added point.
void FillTrack(int track)
{
    bench::JoinTrackStore();
    data::ClearTrack(track, false);
    double lat = 47.0, lon = 8.0;
    for (int i = 0; i < kPoints; ++i) {
        lat += 0.0001 * std::sin(i * 0.01);
        lon += 0.0001 * std::cos(i * 0.013);
        data::AddTrackPoint(track, i % 1000 == 0 ? 1 : 0, 45000.0 + i / 86400.0, 1000 + i % 50, lon, lat);
        ++data::TrackTable[track].PointCount;
    }
}

// Builds eight texts for each row and returns their total length, which gives the caller a result
// that depends on every text. The two position strings are reused from row to row.
std::size_t AllCellTexts(const std::vector<windows::TrackListRow>& rows, const windows::ListOptions& options)
{
    std::size_t bytes = 0;
    std::string first, second;
    for (const windows::TrackListRow& row : rows) {
        windows::PositionCells(row.Lat, row.Lon, options, first, second);
        bytes += first.size() + second.size() + windows::AltitudeText(row.Altitude).size() +
                 data::FormatTrackDate(row.ShownTime).size() + data::FormatTrackTime(row.ShownTime).size() +
                 windows::LegDistanceText(row).size() + windows::LegSpeedText(row).size() +
                 windows::LegHeadingText(row).size();
    }
    return bytes;
}

// The same numbers formatted in a plain loop.
std::size_t ReferenceTexts(int track)
{
    // Seven numbers a point, with no datum conversion and no leg calculation: the last three are
    // simply values at hand, such as a latitude of 47.0 printed as 47000.0.
    std::size_t bytes = 0;
    char buffer[64];
    for (const data::TTrackPointRec* p = data::TrackTable[track].Head; p; p = p->Next) {
        bytes += std::snprintf(buffer, sizeof buffer, "%.6f", p->Lat);
        bytes += std::snprintf(buffer, sizeof buffer, "%.6f", p->Lon);
        bytes += std::snprintf(buffer, sizeof buffer, "%d", int(p->Altitude));
        bytes += std::snprintf(buffer, sizeof buffer, "%.7f", p->Date);
        bytes += std::snprintf(buffer, sizeof buffer, "%.1f", p->Lat * 1000);
        bytes += std::snprintf(buffer, sizeof buffer, "%.1f", p->Lon * 100);
        bytes += std::snprintf(buffer, sizeof buffer, "%.1f", p->Date);
    }
    return bytes;
}

void BM_TrackListFill(benchmark::State& state)
{
    core::TheMapSession().SourceDatumIndex = geodesy::Wgs84DatumIndex;
    core::TheSettings().DistanceUnit = "Kilometers";
    core::TheMapSession().LatLonFormat = "d";
    FillTrack(2);
    windows::ListOptions options;
    // A list datum other than the session's WGS 84 gives the positions a conversion to go through.
    options.ListDatum = geodesy::FindDatumIndex("European 1950");
    double ours = 0, reference = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        const auto rows = windows::FillTrackListRows(2, options);
        // Row filling and text building are timed together. The rows are freed at the end of the
        // pass, after the last clock reading, so their release counts for neither side.
        benchmark::DoNotOptimize(AllCellTexts(rows, options));
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(ReferenceTexts(2));
        auto t2 = Clock::now();
        ours += Seconds(t0, t1);
        reference += Seconds(t1, t2);
    }
    state.counters["ratio_track_list_fill"] = ours / reference;
    data::ClearTrack(2, false);
}
BENCHMARK(BM_TrackListFill)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_TrackPointDelete(benchmark::State& state)
{
    double ours = 0, reference = 0;
    for (auto _ : state) {
        // Filled anew in each pass, because the deletion takes the marked points away.
        FillTrack(1);
        int i = 0;
        // Marks every second point, starting with the second: 0, 1, 0, 1 and so on, which is
        // 50,000 of the 100,000.
        for (data::TTrackPointRec* p = data::TrackTable[1].Head; p; p = p->Next) p->Marked = i++ % 2;
        auto t0 = Clock::now();
        std::vector<data::TTrackPointRec> copy;
        // The copy must come before the deletion, while the list still has all its points. The
        // vector grows as it goes, so its reallocations are part of the reference time. The copied
        // Next pointers still lead into the list and are not followed.
        for (const data::TTrackPointRec* p = data::TrackTable[1].Head; p; p = p->Next) copy.push_back(*p);
        benchmark::DoNotOptimize(copy.data());
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(data::DeleteMarkedTrackPoints());
        auto t2 = Clock::now();
        reference += Seconds(t0, t1);
        ours += Seconds(t1, t2);
    }
    // Shows the state after the last pass, so it is read before the track is cleared; 50,000
    // points were left unmarked.
    state.counters["points_left"] = data::TrackTable[1].PointCount;
    state.counters["ratio_track_point_delete"] = ours / reference;
    data::ClearTrack(1, false);
}
BENCHMARK(BM_TrackPointDelete)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
