#include "bench/map_objects_seams.h"

#include "bench/bench_support.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/map_pane_links.h"
#include "mapview/ui/map_renderer.h"
#include "navigation/moving_map.h"
#include "windows/track_control.h"
#include "windows/ui/area_calc_window.h"

namespace bench {

void JoinMapObjectsPainting(mapview::MapObjectsLayer& layer)
{
    mapview::MapObjectsHooks& hooks = layer.Hooks();
    // The benchmark paints on its own device: there is no map window to repaint.
    Join(hooks.RepaintMap, [] {});
    Join(hooks.CalibrationPanelVisible, [] { return mapview::MapPaneLinksOf().CalibrationPanelVisible(); });
    Join(hooks.SelectedTrack, [] { return windows::TrackControl().SelectedTrack; });
    Join(hooks.ShowFixedTrackPoints, [] { return windows::TrackControl().FixedPoints; });
    Join(hooks.AreaWindowOpen, [] { return windows::TfmAreaCalc::Open() != nullptr; });
    Join(hooks.MovingMapRunning, [] { return navigation::MovingMapStateOf().MovingMapOn; });
    // No benchmark replays a track, and the program then answers "no stretch".
    Join(hooks.ReplayStretch, [](data::TTrackPointRec*&, data::TTrackPointRec*&, int&) { return 0; });
}

void JoinDisplayOptions(mapview::MapDisplayOptions& options)
{
    for (platform::Hook<bool()>* shown :
         {&options.ShowTracks, &options.ShowRoutes, &options.ShowPoints, &options.ShowProximityZones})
        Join(*shown, [] { return true; });
}

}  // namespace bench
