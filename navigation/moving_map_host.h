// What the moving map engine needs of the main window beyond its map pane
// (navigation/map_pane_host.h): the poll timer of the position exchange file, the menu
// items and tool buttons it reads and sets, the control window's start button and
// caption, the cursor zoom window and the distance line. The main window installs one
// host; without it the engine runs against an idle host that shows and polls nothing.
#pragma once

#include <string>

namespace navigation {

// Where the positions of a run come from (decided at start).
enum class MovingMapInput { Receiver, Simulator, ExchangeFile, ProgramInterface };

class MovingMapHost {
public:
    virtual ~MovingMapHost() = default;

    // ---- main window
    virtual std::string StatusText(int panel) = 0;
    // Menu items "Automatically Scroll Map" and "Attach Cursor Line to Position".
    virtual bool AutoScrollMap() = 0;
    virtual bool AttachCursorLine() = 0;
    // Menu items, tool buttons and status panel widths of a running or stopped moving map.
    virtual void ShowRunning(bool running) = 0;
    // The control window's Start button: enabled while nothing is starting or stopping.
    virtual void EnableStartButton(bool enabled) = 0;
    // Both menu items "Start ..." and "Stop NMEA Communication with GPS" are off while a
    // start opens the link; ShowRunning gives them back.
    virtual void DisableCommunicationItems() = 0;
    // The control window's altitude box is labelled "Depth".
    virtual void ShowDepthCaption() = 0;

    // ---- position exchange file
    // The window's timer reads the exchange file while a run takes its positions from it
    // (the moving map opens and closes a receiver's link itself).
    virtual void StartExchangeFilePoll() = 0;
    virtual void StopExchangeFilePoll() = 0;

    // ---- map pane
    // The cursor zoom window shows the position's image pixel (at 100 %) unless one of
    // the main window's placement tools is down.
    virtual void FollowPosition(int fullX, int fullY) = 0;
    // The program has the user's focus (the distance line follows the mouse only then).
    virtual bool ApplicationActive() = 0;
    // After a fix the window is redrawn and the distance line drawn again from its origin
    // to the last mouse position.
    virtual void DrawDistanceLine(double lat1, double lon1, double lat2, double lon2) = 0;
};

// No main window: nothing polls the exchange file, the map scrolls with the position,
// nothing is shown.
class IdleMovingMapHost : public MovingMapHost {
public:
    std::string StatusText(int) override { return {}; }
    bool AutoScrollMap() override { return true; }
    bool AttachCursorLine() override { return false; }
    void ShowRunning(bool) override {}
    void EnableStartButton(bool) override {}
    void DisableCommunicationItems() override {}
    void ShowDepthCaption() override {}
    void StartExchangeFilePoll() override {}
    void StopExchangeFilePoll() override {}
    void FollowPosition(int, int) override {}
    bool ApplicationActive() override { return true; }
    void DrawDistanceLine(double, double, double, double) override {}
};

// Not owned; nullptr restores the idle host.
void InstallMovingMapHost(MovingMapHost* host);
MovingMapHost& MovingMapHostOf();

}  // namespace navigation
