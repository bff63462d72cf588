// The installed map pane host and the idle pane used without one.
#include "navigation/map_pane_host.h"
#include "platform/hook.h"

#include "data/map_pixel.h"

namespace navigation {

namespace {

// No reset: an idle stand-in, which keeps no values
IdleMapPaneHost idlePane;
MapPaneHost* installedPane = nullptr;

}  // namespace

namespace {
const platform::HostWatch watchedMapPaneHost{"InstallMapPaneHost", installedPane};
}  // namespace
void InstallMapPaneHost(MapPaneHost* host) { installedPane = host; }
MapPaneHost& MapPaneHostOf() { return installedPane ? *installedPane : idlePane; }

bool LoadedMapPixel(double lat, double lon, int& x, int& y)
{
    x = data::LatLonToMapX(lat, lon);
    y = data::LatLonToMapY(lat, lon);
    return x != data::kAxisFailed && y != data::kAxisFailed;
}

}  // namespace navigation
