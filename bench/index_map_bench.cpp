// The index map's pointer test over 10000 outlines of 100 vertices spread over the world,
// against a plain point-in-polygon loop over the same outlines at the same pointer places
// in the same run. Both must mark the same outlines as under the pointer.
#include "data/polygons.h"
#include "mapview/index_map_outlines.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The benchmark builds a fixed list of random outlines, then runs the index map's pointer test and
// a plain polygon loop at each probe place and sums their times separately. The pointer test
// leaves its marks in the list itself, the loop writes its own to an array, and the two are
// compared after both clocks have stopped. One disagreement anywhere turns the run into an error.
// The ratio is taken from the two sums, so slow probes weigh more than quick ones.
double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

mapview::IndexOutlineList MakeOutlines(std::vector<std::pair<double, double>>& probes)
{
    // The fixed seed, with the draws made in a fixed order, gives the same outlines on each run
    // with the same standard library.
    std::mt19937 random(24);
    std::uniform_real_distribution<double> lat(-70, 70), lon(-175, 175), radius(0.5, 4), wobble(0.7, 1.0);
    mapview::IndexOutlineList list;
    for (std::size_t i = 0; i < mapview::MaxIndexOutlines; ++i) {
        mapview::MapPolygonRecord r;
        // The byte \x01 parts the title from the path. The slash after it is no hexadecimal digit,
        // so the escape ends there.
        r.Name = "Map " + std::to_string(i) + "\x01/maps/m" + std::to_string(i) + ".map";
        r.PointCount = mapview::MaxOutlinePoints;
        const double cy = lat(random), cx = lon(random), rr = radius(random);
        // The angle only grows and the distance stays between 0.7 and 1.0 of the radius, so an
        // outline goes once round its centre without crossing itself. Centres end at 70 and 175
        // degrees and radii at 4, so vertices stay within 74 and 179 and none passes a pole or the
        // 180th meridian.
        for (int k = 0; k < r.PointCount; ++k) {
            const double a = 6.283185307179586 * k / r.PointCount, d = rr * wobble(random);
            r.Lat[std::size_t(k)] = cy + d * std::sin(a);
            r.Lon[std::size_t(k)] = cx + d * std::cos(a);
        }
        list.Outlines.push_back(r);
        // Pointer places at some outline centres, so that the test finds maps.
        if (i % 500 == 0) probes.emplace_back(cy, cx);
    }
    // Called once the list is full and before the first pointer test uses it.
    list.Collected();
    return list;
}

void BM_IndexMapPointerTest(benchmark::State& state)
{
    std::vector<std::pair<double, double>> probes;
    mapview::IndexOutlineList list = MakeOutlines(probes);
    // A fixed width of 7 per character stands in for a real font, so no font is measured during
    // the test.
    const mapview::NameBoxMetrics metrics{13, [](const std::string& text) { return int(text.size()) * 7; }};
    mapview::IndexPointerState pointer;
    // Sized before the loop, so the reference time contains no allocation.
    std::vector<int> flags(list.Outlines.size());
    double ours = 0, reference = 0;
    long long found = 0;
    bool same = true;
    for (auto _ : state) {
        for (const auto& [lat, lon] : probes) {
            const auto t0 = Clock::now();
            mapview::UpdateMapsAtPointer(list, {300, 200, 0, 0, 600, 400, lat, lon}, mapview::IndexNameListLimit, true,
                                         metrics, pointer);
            const auto t1 = Clock::now();
            for (std::size_t i = 0; i < list.Outlines.size(); ++i) {
                const mapview::MapPolygonRecord& r = list.Outlines[i];
                flags[i] = data::PointInPolygon(r.PointCount, r.Lat, r.Lon, lon, lat) ? 1 : 0;
            }
            const auto t2 = Clock::now();
            benchmark::DoNotOptimize(flags.data());
            ours += Seconds(t0, t1);
            reference += Seconds(t1, t2);
            found += pointer.MapsAtPointer;
            // The marks are compared as numbers, so UnderPointer has to be exactly 1 or 0. Once
            // same is false it stays false.
            for (std::size_t i = 0; i < flags.size(); ++i) same = same && flags[i] == list.Outlines[i].UnderPointer;
        }
    }
    if (!same) state.SkipWithError("the pointer test and the plain loop disagree");
    state.counters["maps_at_pointer"] = double(found) / double(state.iterations() * probes.size());
    state.counters["ratio_index_map_pointer_test"] = ours / reference;
}
// Five iterations over 20 probes, one for every 500 of the 10000 outlines, make 100 timed calls on
// each side.
BENCHMARK(BM_IndexMapPointerTest)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
