// What map reading and opening need of the map window: the image load, zoom, scroll,
// repaint suspension and the refreshes after a map change. The map window installs an
// implementation; without one the defaults below keep the engine usable on its own.
#pragma once

#include <string>
#include <vector>

namespace data {

class MapOpenHooks {
public:
    virtual ~MapOpenHooks() = default;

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
    // The position marked on the map by the list windows is forgotten.
    virtual void ForgetPlottedPosition() {}
    virtual void SetMainCaption(const std::string& /*caption*/) {}
    // Print area, 3D map box and the elevation window's area selection are forgotten.
    virtual void ClearMapSelections() {}
    // Moves every kept object's control (track points, points, waypoints, events) to its
    // pixel on the new map and shows them.
    virtual void RepositionKeptObjectControls() {}
    virtual void CreateMapFeatureControl(int /*feature*/) {}
    virtual void CreateMapCommentControl(int /*comment*/) {}
    // The grid clip polygon from the neat line.
    virtual void BuildGridClipPolygon(bool /*clipToNeatLine*/, bool /*rebuild*/) {}
    virtual void AddRecentMapFile(const std::string& /*path*/) {}
    // Vehicles placed anew, program-interface objects re-placed, index map highlight reset.
    virtual void AfterMapOpened() {}
    // The map cursor for the pressed placing tool.
    virtual void SetMapCursorForMode() {}
    // The cursor zoom window is hidden unless it is to be shown.
    virtual void HideZoomWindowUnlessShown() {}
    // The map search index must be rebuilt (a map file was written).
    virtual void MarkMapIndexOutOfDate() {}

    // Mount points of removable optical media (they stand in for CD drives), first first.
    virtual std::vector<std::string> OpticalMediaRoots();
    // Folder standing in for a drive letter of [Map Images] "Check Drives": the mount
    // point the settings file's drive table gives the letter; empty: none.
    virtual std::string DriveRoot(char letter);
};

MapOpenHooks& MapHooks();
void InstallMapOpenHooks(MapOpenHooks* hooks);  // not owned; nullptr: the defaults

}  // namespace data
