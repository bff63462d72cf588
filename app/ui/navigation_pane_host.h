// The main window's map pane as the navigation engines and windows see it: status
// panels, scrolling, repainting and the overview's guide box.
#pragma once

#include "navigation/map_pane_host.h"

namespace app {

class TfmMainForm;

class TNavigationPaneHost final : public navigation::MapPaneHost {
public:
    explicit TNavigationPaneHost(TfmMainForm& form) : form_(form) {}

    bool Closing() override;
    void ProcessMessages() override;
    void SetStatusText(int panel, const std::string& text) override;
    navigation::MapViewGeometry Geometry() override;
    void ScrollTo(int h, int v) override;
    bool RefillsScreenBitmap() override;
    void PaintMapImageRect(int width, int height) override;
    void ScrollMapBy(int dx, int dy) override;
    void InvalidateMap() override;
    void UpdateGuideBox() override;

private:
    TfmMainForm& form_;
};

}  // namespace app
