// The map objects layer built without the main window, for the tests of its painting and
// its mouse handling: the moving map's side joined as the program joins it
// (app::ConnectMovingMapToObjects), and stand-ins for the windows these tests do not build,
// answering as those windows do when closed: no calibration panel, no track selected in
// Track Control and its fixed points off, no area window, no route being built, the drag
// tool up, no program-interface client asking for clicks, no cursor read-out or move, no map
// window to repaint, and the stores' notices to the track and point lists taken by
// tests/support/store_window_stand_ins.h.
#pragma once

#include "app/ui/gps_link.h"
#include "mapview/distance_tool.h"
#include "mapview/ui/map_objects_layer.h"
#include "tests/support/store_window_stand_ins.h"

#include <string>

namespace testsupport {

inline void JoinObjectsLayerWithoutMainWindow(mapview::MapObjectsLayer& layer)
{
    app::ConnectMovingMapToObjects(layer);
    JoinStoresWithoutWindows();
    mapview::MapObjectsHooks& hooks = layer.Hooks();
    hooks.RepaintMap = [] {};
    hooks.CalibrationPanelVisible = [] { return false; };
    hooks.DragMapButtonDown = [] { return false; };
    hooks.ShowCursorPosition = [](int, int) {};
    hooks.MoveCursorTo = [](QPoint) {};
    hooks.RouteBeingBuilt = [] { return 0; };
    hooks.RouteChanged = [](int) {};
    hooks.SelectedTrack = [] { return 0; };
    hooks.ShowFixedTrackPoints = [] { return false; };
    hooks.AreaWindowOpen = [] { return false; };
    hooks.ObjectClickNotifications = [] { return false; };
    // The distance display is hidden and its line loose.
    mapview::DistanceHooks().DistanceDisplayVisible = [] { return false; };
    mapview::DistanceHooks().CursorLineAttached = [] { return false; };
    mapview::DistanceHooks().RepaintMap = [] {};
}

// The stand-ins go again with the test.
inline void LeaveObjectsLayerWithoutMainWindow()
{
    mapview::DistanceHooks() = {};
    LeaveStoresWithoutWindows();
}

}  // namespace testsupport
