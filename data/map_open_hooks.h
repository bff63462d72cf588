// What map reading and opening need of the windows, one interface per client: the map
// window (image, zoom, scroll, repaint suspension, object controls), the main window and
// the windows that follow the loaded map, and the places a moved image is looked for.
// Each is installed by its client; without one an idle stand-in keeps the engine usable
// on its own.
#pragma once

#include <string>
#include <vector>

namespace data {

// The map window: the image, zoom, scroll, repaint suspension, cursor and the controls
// of the map's own objects.
class MapOpenView {
public:
    virtual ~MapOpenView() = default;

    // Busy cursor and repaint suspension while a map opens.
    virtual void BeginMapOpen() = 0;
    virtual void EndMapOpen() = 0;
    // Unlocks repainting before a question is asked during the open.
    virtual void UnlockMapUpdates() = 0;
    // The zoom box's text.
    virtual std::string ZoomText() = 0;
    // The zoom box shows the text (no zoom change is applied).
    virtual void SetZoomText(const std::string& text) = 0;
    // Selects the zoom text in the zoom box and applies it (the zoom change handler);
    // false when the box has no such entry.
    virtual bool SelectAndApplyZoom(const std::string& text) = 0;
    // Scroll positions 0 with scrolling enabled; a scroll to an image pixel.
    virtual void ResetScrollPositions() = 0;
    virtual void ScrollMapTo(int x, int y) = 0;
    // The map scroll box's no-scroll mode (set for blank maps and some image kinds).
    virtual bool MapNoScroll() = 0;
    // The map cursor for the pressed placing tool.
    virtual void SetMapCursorForMode() = 0;
    // Places every on-map control (waypoints, events, map features and comments, track
    // points, points, vehicles) at its pixel by the calibration and zoom in force.
    virtual void RepositionKeptObjectControls() = 0;
    virtual void CreateMapFeatureControl(int feature) = 0;
    virtual void CreateMapCommentControl(int comment) = 0;
    // The grid clip polygon from the neat line.
    virtual void BuildGridClipPolygon(bool clipToNeatLine, bool rebuild) = 0;
};

// The engine on its own (no map window): the zoom box is ZoomPercent, nothing scrolls.
class IdleMapOpenView : public MapOpenView {
public:
    void BeginMapOpen() override {}
    void EndMapOpen() override {}
    void UnlockMapUpdates() override {}
    std::string ZoomText() override;
    void SetZoomText(const std::string&) override {}
    bool SelectAndApplyZoom(const std::string&) override { return true; }
    void ResetScrollPositions() override {}
    void ScrollMapTo(int, int) override {}
    bool MapNoScroll() override { return false; }
    void SetMapCursorForMode() override {}
    void RepositionKeptObjectControls() override {}
    void CreateMapFeatureControl(int) override {}
    void CreateMapCommentControl(int) override {}
    void BuildGridClipPolygon(bool, bool) override {}
};
MapOpenView& MapViewHooks();
void InstallMapViewHooks(MapOpenView* hooks);  // not owned; nullptr: idle (no window)

// The main window and the other windows that follow the loaded map.
class MapOpenShell {
public:
    virtual ~MapOpenShell() = default;
    virtual void SetMainCaption(const std::string& caption) = 0;
    virtual void AddRecentMapFile(const std::string& path) = 0;
    // The position marked on the map by the list windows is forgotten.
    virtual void ForgetPlottedPosition() = 0;
    // Print area, 3D map box and the elevation window's area selection are forgotten.
    virtual void ClearMapSelections() = 0;
    // Vehicles placed anew, index map highlight reset.
    virtual void AfterMapOpened() = 0;
    // The loaded map's calibration changed: the symbols that client programs placed are
    // placed anew (see data/map_calibration_change.h).
    virtual void MapCalibrationChanged() = 0;
    // The map's objects were replaced (another map, the blank map, or a map that failed
    // half-way): the open list windows show the stores and the new map afresh.
    virtual void MapObjectsReplaced() = 0;
    // The cursor zoom window is hidden unless it is to be shown.
    virtual void HideZoomWindowUnlessShown() = 0;
    // The map search index must be rebuilt (a map file was written).
    virtual void MarkMapIndexOutOfDate() = 0;
    // The loaded map is about to be replaced or recalibrated: a window that keeps a copy
    // of its calibration lets go of it first, so that it never writes it into another map.
    virtual void LoadedMapLeaving() = 0;
};
MapOpenShell& MapShellHooks();
void InstallMapShellHooks(MapOpenShell* hooks);  // not owned; nullptr: idle (no window)

// Where a moved map image is looked for besides its folder.
class MapImagePlaces {
public:
    virtual ~MapImagePlaces() = default;
    // Mount points of removable optical media (they stand in for CD drives), first first.
    virtual std::vector<std::string> OpticalMediaRoots() = 0;
    // Folder standing in for a drive letter of [Map Images] "Check Drives"; empty: none.
    virtual std::string DriveRoot(char letter) = 0;
};
MapImagePlaces& ImagePlaces();
// Not owned; nullptr: the system's places (the mount table and the settings file's drive
// table), which the program uses.
void InstallMapImagePlaces(MapImagePlaces* places);

}  // namespace data
