// The main window's sides for navigation tests: a map pane and a moving map host that do
// nothing (no window, no link that opens). Tests override what they look at.
#pragma once

#include "navigation/map_pane_host.h"
#include "navigation/moving_map_host.h"

#include <string>

namespace testsupport {

class MapPaneStub : public navigation::MapPaneHost {
public:
    bool Closing() override { return false; }
    void ProcessMessages() override {}
    void SetStatusText(int, const std::string&) override {}
    navigation::MapViewGeometry Geometry() override { return {}; }
    void ScrollTo(int, int) override {}
    bool RefillsScreenBitmap() override { return false; }
    void PaintMapImageRect(int, int) override {}
    void ScrollMapBy(int, int) override {}
    void InvalidateMap() override {}
    void UpdateGuideBox() override {}
};

class MovingMapHostStub : public navigation::MovingMapHost {
public:
    std::string StatusText(int) override { return {}; }
    bool AutoScrollMap() override { return true; }
    bool AttachCursorLine() override { return false; }
    void ShowRunning(bool) override {}
    void EnableStartButton(bool) override {}
    void ShowDepthCaption() override {}
    bool OpenReceiverLink(navigation::MovingMapInput) override { return false; }
    void CloseReceiverLink(navigation::MovingMapInput) override {}
    void FollowPosition(int, int) override {}
    bool ApplicationActive() override { return true; }
    void DrawDistanceLine(double, double, double, double) override {}
};

}  // namespace testsupport
