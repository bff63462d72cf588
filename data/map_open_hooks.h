// What map reading and opening need of the windows, one interface per client: the map
// window (image, zoom, scroll, repaint suspension, object controls), the main window and
// the windows that follow the loaded map, and the places a moved image is looked for.
// Each is installed by its client; without one the defaults keep the engine usable on
// its own.
#pragma once

#include <string>
#include <vector>

namespace data {

// The map window: the image, zoom, scroll, repaint suspension, cursor and the controls
// of the map's own objects.
class MapOpenView {
public:
    virtual ~MapOpenView() = default;

    // Opens the map image by its extension ("newblank" = the start-up blank map, "" = a
    // white image) and sets MapImageWidth, MapImageHeight and MapImageKind; false when it
    // cannot be opened. The default is the image reader dispatch.
    virtual bool LoadMapImage(const std::string& name, bool loadOverview);
    // The white 2500 x 1395 image of the fitted blank map (image size set as above).
    virtual void CreateBlankMapImage();

    // Busy cursor and repaint suspension while a map opens.
    virtual void BeginMapOpen() {}
    virtual void EndMapOpen() {}
    // Unlocks repainting before a question is asked during the open.
    virtual void UnlockMapUpdates() {}
    // The zoom box's text; the default writes ZoomPercent.
    virtual std::string ZoomText();
    // The zoom box shows the text (no zoom change is applied).
    virtual void SetZoomText(const std::string& /*text*/) {}
    // Selects the zoom text in the zoom box and applies it (the zoom change handler);
    // false when the box has no such entry.
    virtual bool SelectAndApplyZoom(const std::string& /*text*/) { return true; }
    // Scroll positions 0 with scrolling enabled; a scroll to an image pixel.
    virtual void ResetScrollPositions() {}
    virtual void ScrollMapTo(int /*x*/, int /*y*/) {}
    // The map scroll box's no-scroll mode (set for blank maps and some image kinds).
    virtual bool MapNoScroll() { return false; }
    // The map cursor for the pressed placing tool.
    virtual void SetMapCursorForMode() {}
    // Moves every kept object's control (track points, points, waypoints, events) to its
    // pixel on the new map and shows them.
    virtual void RepositionKeptObjectControls() {}
    virtual void CreateMapFeatureControl(int /*feature*/) {}
    virtual void CreateMapCommentControl(int /*comment*/) {}
    // The grid clip polygon from the neat line.
    virtual void BuildGridClipPolygon(bool /*clipToNeatLine*/, bool /*rebuild*/) {}
};
MapOpenView& MapViewHooks();
void InstallMapViewHooks(MapOpenView* hooks);  // not owned; nullptr: the defaults

// The main window and the other windows that follow the loaded map.
class MapOpenShell {
public:
    virtual ~MapOpenShell() = default;
    virtual void SetMainCaption(const std::string& /*caption*/) {}
    virtual void AddRecentMapFile(const std::string& /*path*/) {}
    // The position marked on the map by the list windows is forgotten.
    virtual void ForgetPlottedPosition() {}
    // Print area, 3D map box and the elevation window's area selection are forgotten.
    virtual void ClearMapSelections() {}
    // Vehicles placed anew, program-interface objects re-placed, index map highlight reset.
    virtual void AfterMapOpened() {}
    // The cursor zoom window is hidden unless it is to be shown.
    virtual void HideZoomWindowUnlessShown() {}
    // The map search index must be rebuilt (a map file was written).
    virtual void MarkMapIndexOutOfDate() {}
};
MapOpenShell& MapShellHooks();
void InstallMapShellHooks(MapOpenShell* hooks);  // not owned; nullptr: no-ops

// Where a moved map image is looked for besides its folder.
class MapImagePlaces {
public:
    virtual ~MapImagePlaces() = default;
    // Mount points of removable optical media (they stand in for CD drives), first first.
    virtual std::vector<std::string> OpticalMediaRoots();
    // Folder standing in for a drive letter of [Map Images] "Check Drives"; empty: none.
    // The default answers from the drive table of the settings file.
    virtual std::string DriveRoot(char letter);
};
MapImagePlaces& ImagePlaces();
void InstallMapImagePlaces(MapImagePlaces* places);  // not owned; nullptr: the defaults

}  // namespace data
