// The installed map pane host and the idle pane used without one.
#include "navigation/map_pane_host.h"

#include "data/map_pixel.h"

namespace navigation {

namespace {

IdleMapPaneHost idlePane;
MapPaneHost* installedPane = nullptr;

}  // namespace

void InstallMapPaneHost(MapPaneHost* host) { installedPane = host; }
MapPaneHost& MapPaneHostOf() { return installedPane ? *installedPane : idlePane; }

bool LoadedMapPixel(double lat, double lon, int& x, int& y)
{
    x = app::LatLonToMapX(lat, lon);
    y = app::LatLonToMapY(lat, lon);
    return x != app::kAxisFailed && y != app::kAxisFailed;
}

}  // namespace navigation
