// Per-fix processing of the moving map (steps 1 to 22 without painting) with a full
// set of objects loaded, the track logged to memory and to the file on every fix, and
// navigation along a 255-point route with its proximity and alarm-zone checks.
// The figure that counts is the 99th percentile against the 0.5 ms a fix may take.
// The seams are joined as the program's receiver link joins them, so the periodic search
// for a better map runs too (over the benchmark's own program folder, which holds no maps).
#include "bench/bench_support.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/globals.h"
#include "data/object_tables.h"
#include "data/track_store.h"
#include "gps/nmea_input.h"
#include "navigation/moving_map.h"
#include "navigation/navigation.h"
#include "platform/clock.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/lat_lon_map.h"
#include "tests/support/navigation_host_stubs.h"

namespace {

// A 1000 x 700 window over a north-up map of 1000 pixels per degree (calibrated in the
// benchmark).
class BenchMap final : public testsupport::MapPaneStub, public testsupport::MovingMapHostStub {
public:
    navigation::MapViewGeometry Geometry() override
    {
        navigation::MapViewGeometry g;
        g.clientWidth = 1000;
        g.clientHeight = 700;
        g.hPos = h;
        g.vPos = v;
        g.hRange = g.vRange = g.imageWidth = g.imageHeight = 200000;
        g.screenWidth = 1920;
        g.screenHeight = 1080;
        return g;
    }
    void ScrollTo(int nh, int nv) override { h = nh, v = nv; }
    int h = 0, v = 0;
};

// What the navigation checks will walk: 1000 proximity waypoints, 50 alarm zones (map
// tracks) of 101 points.
void LoadObjects()
{
    for (int i = 1; i <= 1000; ++i) {
        data::WayPoints& w = data::WaypointTable[static_cast<std::size_t>(i)];
        w.Name = "WP" + std::to_string(i);
        w.Lat = 52.0 + (i % 40) * 0.01;
        w.Lon = 5.0 + (i / 40) * 0.01;
        w.ProximityDistance = 200;
    }
    for (int zone = 1; zone <= 50; ++zone) {
        data::MapTrackTable[static_cast<std::size_t>(zone)].TrackStyle = 20;
        for (int k = 0; k <= 100; ++k) {
            const double a = k * 2 * 3.141592653589793 / 100;
            data::AddMapTrackPoint(zone, k == 0, 0, -777, 5.0 + zone * 0.02 + 0.005 * std::cos(a),
                                   52.2 + 0.005 * std::sin(a));
        }
    }
}

void BM_MovingMapFix(benchmark::State& state)
{
    platform::FakeClock clock;
    platform::InstallClock(&clock);
    platform::ScriptedDialogs dialogs;
    BenchMap map;
    bench::JoinMovingMap(map, map);
    core::InitGlobals();
    testsupport::CalibrateLatLonMap(53, 4, 52, 5, 1000, 1000);
    core::TheMapSession().NmeaOutputDatumIndex = core::TheMapSession().SourceDatumIndex;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("trovim_moving_map_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    core::TheProgramFiles().ProgramFolder = folder.string();
    core::TheProgramFiles().AutoTrackLogFileName = (folder / "track.plt").string();
    core::TheSettings().AutoLogTrackToMap = core::TheSettings().AutoLogTrackToFile = true;
    core::TheSettings().TrackLogDistance = 0;
    core::TheMapSession().ProjectTrackLine = true;
    LoadObjects();
    core::TheSettings().NumRouteWaypoints = 255;
    std::vector<int> route(255);
    for (int k = 0; k < 255; ++k) route[static_cast<std::size_t>(k)] = 255 - k;
    navigation::StartRouteNavigation(1, route.data(), 255);
    navigation::StartMovingMap(2);  // positions from another program: no receiver link

    std::vector<double> micros;
    int i = 0;
    for (auto _ : state) {
        clock.ticks += 1000;  // one fix a second: every fix updates the screen
        const double lat = 52.1 + i * 1e-4, lon = 5.1 + i * 1.3e-4;
        const auto start = std::chrono::steady_clock::now();
        navigation::UpdateNavigationDisplays(12.0, (i * 7) % 360, 777);
        navigation::ProcessMovingMapFix(lat, lon, (i * 7) % 360, 45000.0 + i / 86400.0, core::NoAltitude);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        ++i;
    }
    navigation::StopMovingMap();
    bench::LeaveMovingMap();
    platform::InstallClock(nullptr);
    std::filesystem::remove_all(folder);
    data::ClearTrack(1, false);

    std::sort(micros.begin(), micros.end());
    const double p50 = micros[micros.size() / 2];
    const double p99 = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    state.counters["p50_us"] = p50;
    state.counters["p99_us"] = p99;
    state.counters["ratio_moving_map_fix"] = p99 / 500.0;
}
BENCHMARK(BM_MovingMapFix)->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
