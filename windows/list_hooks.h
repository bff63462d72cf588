// What the list windows' engine needs of the map window after it changed an object: the
// map window installs an implementation; without one every call does nothing.
#pragma once

#include "data/map_object_control.h"

namespace objectlists {

class ListHooks {
public:
    virtual ~ListHooks() = default;
    // Size, caption, colours, symbol and place of a waypoint's on-map control.
    virtual void PositionWaypointControl(int /*waypoint*/) {}
    // Re-applies the control's own caption setting after a display format change.
    virtual void SetWaypointCaptionVisible(int /*waypoint*/) {}
    // Redraws the symbol picture of a waypoint's or an event's control.
    virtual void RedrawWaypointSymbol(int /*waypoint*/) {}
    virtual void RedrawEventSymbol(int /*event*/) {}
    // Sizes an event's control to its symbol size and centres it on its position.
    virtual void PlaceEventControl(int /*event*/) {}
    // Tells a waypoint's control its new number after the table was reordered.
    virtual void RenumberWaypointControl(int /*waypoint*/) {}

    // Services of other windows; false when the program has none (the caller then says
    // that the command is not available).
    // The property window of one object, as the map's popup "Properties" opens it.
    virtual bool ShowObjectProperties(data::MapObjectKind /*kind*/, int /*slot*/) { return false; }
    // The Find Map window listing the maps that cover the position (key "wplist", "ev").
    virtual bool FindMapFor(const char* /*key*/, double /*lat*/, double /*lon*/) { return false; }
    // Centres the main map on a stored position and repaints the overlay.
    virtual bool CentreMapOn(double /*lat*/, double /*lon*/) { return false; }
    // Sends every waypoint of the table to the receiver of GpsMake (source "wplist").
    virtual bool SendWaypointsToGps() { return false; }
    // The position editor (fmEditPosition) on a position of the working datum.
    virtual bool EditPosition(double& /*lat*/, double& /*lon*/) { return false; }
    // The date editor (fmEditdate) on a local date-time.
    virtual bool EditDateTime(double& /*date*/) { return false; }
    // Check mark of a main-menu item (the selection modes).
    virtual bool MenuItemChecked(const char* /*item*/) { return false; }
    virtual void SetMenuItemChecked(const char* /*item*/, bool /*checked*/) {}
    // A key pressed in a tool window acts as in the main window (zoom presets).
    virtual void FunctionKey(int /*key*/) {}
    // Ground elevation in feet at a stored position (-777 when none is known).
    virtual bool ElevationFeet(double /*lat*/, double /*lon*/, double& /*feet*/) { return false; }
};

ListHooks& TheListHooks();
void InstallListHooks(ListHooks* hooks);  // not owned; nullptr: no-op hooks

}  // namespace objectlists
