#include "bench/bench_support.h"

#include "app/moving_map_link.h"
#include "data/track_store.h"
#include "mapmaking/feature_edit_state.h"
#include "navigation/map_pane_host.h"
#include "navigation/moving_map_host.h"
#include "navigation/moving_map_seams.h"
#include "windows/track_control.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

namespace bench {

bool LeftEmpty(const char* seamName)
{
    const char* empty = std::getenv("TROVIM_BENCH_EMPTY_SEAM");
    return empty && std::strcmp(empty, seamName) == 0;
}

namespace {

// The cells of a Track Control row as the window computes them; the benchmarks build no
// widgets to set them in.
void ComputeTrackRow(int track) { benchmark::DoNotOptimize(windows::TrackRow(track)); }

void ComputeAllTrackRows()
{
    for (int track = 1; track <= data::TrackCount; ++track) ComputeTrackRow(track);
}

}  // namespace

void JoinTrackStore()
{
    data::TrackStoreHooks& hooks = data::TrackHooks();
    // Track Control's row update computes the row and then every track's name cell.
    Join(hooks.UpdateTrackRow, [](int track) {
        ComputeTrackRow(track);
        ComputeAllTrackRows();
    });
    Join(hooks.RefreshTrackList, ComputeAllTrackRows);
    // The show-track menu item and buttons: window state only.
    Join(hooks.ShowTracksOnMap, [] {});
    // No benchmark puts track point controls on a map: there are none to turn off or place.
    Join(hooks.TurnOffActiveTrackPoints, [] {});
    Join(hooks.RepositionTrackPointControls, [] {});
    Join(hooks.MapCreateTrackChanged, [] { mapmaking::FeatureEdit().FeatureTrackSaved = false; });
}

void JoinMovingMap(navigation::MovingMapHost& host, navigation::MapPaneHost& pane)
{
    JoinTrackStore();
    navigation::InstallMovingMapHost(&host);
    navigation::InstallMapPaneHost(&pane);
    app::JoinMovingMapEngine();
    EmptyIfLeftEmpty(navigation::Viewer3D().WantsPositions);
    EmptyIfLeftEmpty(navigation::Viewer3D().SendTo3DViewer);
    // The regional map window is closed: the program shows it nothing.
    Join(navigation::RegionalMap().ShowGpsPosition, [](int, double, double) {});
}

void LeaveMovingMap()
{
    app::LeaveMovingMapEngine();
    navigation::RegionalMap() = {};
    navigation::InstallMapPaneHost(nullptr);
    navigation::InstallMovingMapHost(nullptr);
}

}  // namespace bench

// Through every benchmark, a call of a seam that nothing filled stops the run.
int main(int argc, char** argv)
{
    platform::SetUnjoinedCallsLogged(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
