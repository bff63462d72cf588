// Position <-> pixel conversions per second for each calibration fit kind on a Mercator
// map, and a comparison with PROJ's raw Mercator plus the same affine step.
#include <benchmark/benchmark.h>
#include <proj.h>

#include <array>
#include <chrono>
#include <cmath>

#include "core/globals.h"
#include "data/map_pixel.h"
#include "data/least_squares.h"
#include "geodesy/datums.h"
#include "data/map_calibration.h"

namespace {


// A Mercator map of about 10000 x 8000 pixels over the Baltic, every fit kind loaded.
void LoadMap(char fitType)
{
    // All conversions run at this zoom. The PROJ comparison below has the matching factor 0.75
    // written out, so the two must change together.
    core::TheMapSession().ZoomPercent = 75;
    core::TheMapSession().MapImageKind = "normal";
    core::TheMapSession().SourceDatumIndex = geodesy::Wgs84DatumIndex;
    data::Calibration().MapProjectionName = "Mercator";
    data::Calibration().Fit.CalibrationFitType = fitType;
    data::Calibration().Fit.CalLeftEasting = 1000000;
    data::Calibration().Fit.CalTopNorthing = 8000000;
    data::Calibration().Fit.CalEastingPerPixel = 100;
    data::Calibration().Fit.CalNorthingPerPixel = -100;
    // The two affine sets are inverses and describe the same map as the origin and scales above.
    // Easting 1500000 gives x = 0.01 * 1500000 - 10000 = 5000, and back 100 * 5000 + 1000000 =
    // 1500000.
    data::Calibration().Fit.CalAffineForward = {0.01, 0, -10000, 0, -0.01, 80000};
    data::Calibration().Fit.CalAffineInverse = {100, 0, 1000000, 0, -100, 8000000};
    // Nine calibration points on a 3 x 3 grid, at x 0, 5000 and 10000 and y 0, 4000 and 8000.
    std::array<int, 9> px{}, py{};
    std::array<double, 9> e{}, n{};
    for (int i = 0; i < 9; ++i) {
        px[i] = (i % 3) * 5000;
        py[i] = (i / 3) * 4000;
        // The last term bends the eastings slightly, so the points are not purely linear. At the
        // far corner it is 0.001 * 10000 * 8000 / 100 = 800 m, which is 8 pixels at 100 m each.
        e[i] = 1000000 + px[i] * 100.0 + 0.001 * px[i] * py[i] / 100;
        n[i] = 8000000 - py[i] * 100.0;
    }
    // Both fits are given the same four coefficient sets in the shared calibration, so LoadMap has
    // to run before each benchmark. Kinds 2 and 3 take the linear branch too.
    if (fitType == '6')
        data::FitQuadraticCalibration(9, px, py, e, n, data::Calibration().Fit.CalPolyReverseE,
                                      data::Calibration().Fit.CalPolyReverseN, data::Calibration().Fit.CalPolyForwardX,
                                      data::Calibration().Fit.CalPolyForwardY);
    else
        data::FitLinearCalibration(9, px, py, e, n, data::Calibration().Fit.CalPolyReverseE,
                                   data::Calibration().Fit.CalPolyReverseN, data::Calibration().Fit.CalPolyForwardX,
                                   data::Calibration().Fit.CalPolyForwardY);
}

// The fit kind's name in the benchmark output.
void LabelFit(benchmark::State& state)
{
    // The benchmark argument is the character code of the fit kind, so '2' arrives as 50. The
    // default case stands for '6', the one other value registered below.
    switch (state.range(0)) {
        case '2':
            state.SetLabel("fit 2: scale per axis");
            break;
        case '3':
            state.SetLabel("fit 3: affine");
            break;
        case '5':
            state.SetLabel("fit 5: first order");
            break;
        default:
            state.SetLabel("fit 6: second order");
            break;
    }
}

void BM_LatLonToMapPixel(benchmark::State& state)
{
    LoadMap(static_cast<char>(state.range(0)));
    LabelFit(state);
    double lat = 55.0, lon = 15.0;
    for (auto _ : state) {
        int x, y;
        data::LatLonToMapPixel(x, y, lat, lon);
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
        // A tiny step gives each call a new latitude, so no result can be reused from the call
        // before.
        lat += 1e-7;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LatLonToMapPixel)->Arg('2')->Arg('3')->Arg('5')->Arg('6');

void BM_MapPixelToLat(benchmark::State& state)
{
    LoadMap(static_cast<char>(state.range(0)));
    LabelFit(state);
    int x = 3000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(data::MapPixelToLat(x, 2000));
        // Wraps after 9999 to 0, so x stays bounded however many rounds the library chooses.
        x = (x + 1) % 10000;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MapPixelToLat)->Arg('2')->Arg('3')->Arg('5')->Arg('6');

// Ours (projection + affine fit + rounding) against PROJ's Mercator with the same
// affine step done inline: the cost of our layers over the raw projection.
void BM_MapPixelAgainstProj(benchmark::State& state)
{
    // The affine kind is needed here because the reference loop applies CalAffineForward itself.
    LoadMap('3');
    PJ* pj = proj_create(nullptr, "+proj=merc +ellps=WGS84");
    // Many conversions between two clock readings make the cost of reading the clock negligible.
    // The latitudes run from 55.0 to just under 55.02 in both loops.
    constexpr int kBatch = 20000;
    double ours = 0, reference = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kBatch; ++i) {
            int x, y;
            data::LatLonToMapPixel(x, y, 55.0 + i * 1e-6, 15.0);
            benchmark::DoNotOptimize(x);
        }
        auto t1 = std::chrono::steady_clock::now();
        for (int i = 0; i < kBatch; ++i) {
            // The raw projection takes longitude first, then latitude, both in radians, and
            // returns metres.
            PJ_COORD r = proj_trans(pj, PJ_FWD, proj_coord(proj_torad(15.0), proj_torad(55.0 + i * 1e-6), 0, 0));
            const auto& a = data::Calibration().Fit.CalAffineForward;
            // At longitude 15 the easting is about 1669792 m, so the affine step gives 6697.9 and
            // the zoom 5023.4, rounded to 5023.
            int x = static_cast<int>(std::nearbyint((a[0] * r.xy.x + a[1] * r.xy.y + a[2]) * 0.75));
            benchmark::DoNotOptimize(x);
        }
        auto t2 = std::chrono::steady_clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        reference += std::chrono::duration<double>(t2 - t1).count();
    }
    proj_destroy(pj);
    // Reports 0 instead of dividing by zero when no reference time was measured.
    state.counters["ratio_map_pixel_vs_proj"] = reference > 0 ? ours / reference : 0;
}
BENCHMARK(BM_MapPixelAgainstProj)->Iterations(20);

}  // namespace
