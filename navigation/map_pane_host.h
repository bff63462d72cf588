// What the navigation engines and windows (moving map, track replay, vehicle tracking,
// the simulator, the program interface) need of the main window and its map pane. The
// main window installs one host; without it they run against an idle pane that shows
// nothing and never closes.
#pragma once

#include <string>

namespace navigation {

// The map pane's scroll box and the loaded image, at the moment of the call.
struct MapViewGeometry {
    int clientWidth = 0, clientHeight = 0;  // of the scroll box
    int hPos = 0, vPos = 0;                 // scroll positions
    int hRange = 0, vRange = 0;             // scroll ranges (image size at the zoom)
    int imageWidth = 0, imageHeight = 0;    // image size at 100 %
    double zoomPercent = 100.0;
    int screenWidth = 0, screenHeight = 0;  // of the display
};

class MapPaneHost {
public:
    virtual ~MapPaneHost() = default;
    // The main window closes.
    virtual bool Closing() = 0;
    // Lets queued window events run (timers, clicks, another fix: the callers' guards
    // drop nested fixes).
    virtual void ProcessMessages() = 0;
    virtual void SetStatusText(int panel, const std::string& text) = 0;
    virtual MapViewGeometry Geometry() = 0;
    // Sets the vertical, then the horizontal scroll position (clamped by the pane).
    virtual void ScrollTo(int h, int v) = 0;
    // The image is drawn from a screen bitmap refilled from the image reader.
    virtual bool RefillsScreenBitmap() = 0;
    virtual void PaintMapImageRect(int width, int height) = 0;
    virtual void ScrollMapBy(int dx, int dy) = 0;
    // The map (with the pointer) is drawn again.
    virtual void InvalidateMap() = 0;
    // The overview window's guide box follows the scroll position.
    virtual void UpdateGuideBox() = 0;
};

// No main window: nothing is shown, scrolled or painted, and nothing closes.
class IdleMapPaneHost : public MapPaneHost {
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

// Not owned; nullptr restores the idle pane.
void InstallMapPaneHost(MapPaneHost* host);
MapPaneHost& MapPaneHostOf();

// Map pixel (current zoom) of a working-datum position on the loaded map; false when the
// map cannot place it.
bool LoadedMapPixel(double lat, double lon, int& x, int& y);

}  // namespace navigation
