// What the map pane asks of the windows around it: the overview's guide box and the
// regional map follow the view, the calibration panel changes what a click does, and the
// name-search panel keeps the map keys of the tool windows. The main window installs the
// links; without them nothing follows and neither panel is open.
#pragma once

namespace mapview {

class MapPaneLinks {
public:
    virtual ~MapPaneLinks() = default;
    // The view moved or was zoomed.
    virtual void UpdateGuideBox() = 0;
    virtual void UpdateRegionalMap() = 0;
    virtual bool CalibrationPanelVisible() = 0;
    // The calibration panel shows the handles of the map's corners (border points 1 to 4).
    virtual bool CalibrationCornerMarkersShown() = 0;
    virtual bool NamePanelVisible() = 0;
    // The calibration panel's Save or Cancel is rearranging the window.
    virtual bool MapResizeSuspended() = 0;
};

class IdleMapPaneLinks : public MapPaneLinks {
public:
    void UpdateGuideBox() override {}
    void UpdateRegionalMap() override {}
    bool CalibrationPanelVisible() override { return false; }
    bool CalibrationCornerMarkersShown() override { return false; }
    bool NamePanelVisible() override { return false; }
    bool MapResizeSuspended() override { return false; }
};

// Not owned; nullptr restores the idle links.
void InstallMapPaneLinks(MapPaneLinks* links);
MapPaneLinks& MapPaneLinksOf();

}  // namespace mapview
