// What the moving map engine needs of the main window and its map pane. The main window
// installs one host; without it the engine runs against a host with no map, no window and
// no receiver link (every query answers "nothing there").
#pragma once

#include <string>

namespace navigation {

// Where the positions of a run come from (decided at start).
enum class MovingMapInput { Receiver, Simulator, ExchangeFile, ProgramInterface };

// The map pane's scroll box and the loaded image, at the moment of the call.
struct MapViewGeometry {
    int clientWidth = 0, clientHeight = 0;  // of the scroll box
    int hPos = 0, vPos = 0;                 // scroll positions
    int hRange = 0, vRange = 0;             // scroll ranges (image size at the zoom)
    int imageWidth = 0, imageHeight = 0;    // image size at 100 %
    double zoomPercent = 100.0;
    int screenWidth = 0, screenHeight = 0;  // of the display
};

class MovingMapHost {
public:
    virtual ~MovingMapHost() = default;

    // ---- main window
    virtual bool Closing() { return false; }
    // Lets queued window events run (timers, clicks, another fix: the engine's guards
    // drop nested fixes).
    virtual void ProcessMessages() {}
    virtual std::string StatusText(int /*panel*/) { return {}; }
    virtual void SetStatusText(int /*panel*/, const std::string& /*text*/) {}
    // Menu items "Automatically Scroll Map" and "Attach Cursor Line to Position".
    virtual bool AutoScrollMap() { return true; }
    virtual bool AttachCursorLine() { return false; }
    virtual void SetCursorLineOrigin(double /*lat*/, double /*lon*/) {}
    // Menu items, tool buttons and status panel widths of a running or stopped moving map.
    virtual void ShowRunning(bool /*running*/) {}
    // The control window's Start button: enabled while nothing is starting or stopping.
    virtual void EnableStartButton(bool /*enabled*/) {}
    virtual void ShowDepthCaption() {}
    // The fix window shows the (reset) fix status.
    virtual void ShowFixStatus() {}
    // Status panels of a stopped moving map: waypoints and events used.
    virtual void ShowObjectCounts() {}

    // ---- receiver link
    // Opens the link for a run; false when it cannot be opened. The simulator, exchange
    // file and program interface open no port (the exchange file starts its poll timer).
    virtual bool OpenReceiverLink(MovingMapInput /*input*/) { return false; }
    virtual void CloseReceiverLink(MovingMapInput /*input*/) {}

    // ---- map pane
    // Pixel of a working-datum position on the image at the current zoom; false when no
    // calibrated map is loaded.
    virtual bool MapPixel(double /*lat*/, double /*lon*/, int& /*x*/, int& /*y*/) { return false; }
    // Angle between map up and true north at a pixel, degrees.
    virtual double MapNorthAngle(int /*x*/, int /*y*/) { return 0.0; }
    // The position lies inside the loaded map's border.
    virtual bool InsideMapBorder(double /*lat*/, double /*lon*/) { return true; }
    virtual std::string CurrentMapFile() { return {}; }
    virtual double CurrentMapScale() { return 0.0; }
    virtual MapViewGeometry Geometry() { return {}; }
    // Sets the vertical, then the horizontal scroll position (clamped by the pane).
    virtual void ScrollTo(int /*h*/, int /*v*/) {}
    // The image is drawn from a screen bitmap refilled from the image reader.
    virtual bool RefillsScreenBitmap() { return false; }
    virtual void PaintMapImageRect(int /*width*/, int /*height*/) {}
    virtual void ScrollMapBy(int /*dx*/, int /*dy*/) {}
    // The map (with the pointer) is drawn again.
    virtual void InvalidateMap() {}
    virtual void UpdateGuideBox() {}
    // The cursor zoom and regional map windows follow the position (pixel at 100 %).
    virtual void FollowPosition(int /*fullX*/, int /*fullY*/, double /*lat*/, double /*lon*/) {}
    // The program has the user's focus (the distance line follows the mouse only then).
    virtual bool ApplicationActive() { return true; }
    // After a fix the window is redrawn and the distance line drawn again from its origin
    // to the last mouse position.
    virtual void DrawDistanceLine(double /*lat1*/, double /*lon1*/, double /*lat2*/, double /*lon2*/) {}
};

// Not owned; nullptr restores the idle host.
void InstallMovingMapHost(MovingMapHost* host);
MovingMapHost& MovingMapHostOf();

}  // namespace navigation
