// The installed map pane host and the idle pane used without one.
#include "navigation/map_pane_host.h"

#include "data/map_pixel.h"

namespace navigation {

namespace {

// No main window: nothing is shown, scrolled or painted, and nothing closes.
class IdleMapPane final : public MapPaneHost {
public:
    bool Closing() override { return false; }
    void ProcessMessages() override {}
    void SetStatusText(int, const std::string&) override {}
    MapViewGeometry Geometry() override { return {}; }
    void ScrollTo(int, int) override {}
    bool RefillsScreenBitmap() override { return false; }
    void PaintMapImageRect(int, int) override {}
    void ScrollMapBy(int, int) override {}
    void InvalidateMap() override {}
    void UpdateGuideBox() override {}
};

IdleMapPane idlePane;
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
