// What the list windows' engine needs of the map window after it changed an object: the
// map window installs an implementation; without one an idle stand-in answers.
#pragma once

#include "data/map_object_control.h"

namespace windows {

class ListHooks {
public:
    virtual ~ListHooks() = default;
    // Size, caption, colours, symbol and place of a waypoint's on-map control.
    virtual void PositionWaypointControl(int waypoint) = 0;
    // Re-applies the control's own caption setting after a display format change.
    virtual void SetWaypointCaptionVisible(int waypoint) = 0;
    // Redraws the symbol picture of a waypoint's or an event's control.
    virtual void RedrawWaypointSymbol(int waypoint) = 0;
    virtual void RedrawEventSymbol(int event) = 0;
    // Sizes an event's control to its symbol size and centres it on its position.
    virtual void PlaceEventControl(int event) = 0;
    // Tells a waypoint's control its new number after the table was reordered.
    virtual void RenumberWaypointControl(int waypoint) = 0;

    // Services of other windows; false when the program has none (the caller then says
    // that the command is not available).
    // The property window of one object, as the map's popup "Properties" opens it.
    virtual bool ShowObjectProperties(data::MapObjectKind kind, int slot) = 0;
    // The Find Map window listing the maps that cover the position (key "wplist", "ev").
    virtual bool FindMapFor(const char* key, double lat, double lon) = 0;
    // Centres the main map on a stored position and repaints the overlay.
    virtual bool CentreMapOn(double lat, double lon) = 0;
    // Sends every waypoint of the table to the receiver of GpsMake (source "wplist").
    virtual bool SendWaypointsToGps() = 0;
    // Check mark of a main-menu item (the selection modes).
    virtual bool MenuItemChecked(const char* item) = 0;
    virtual void SetMenuItemChecked(const char* item, bool checked) = 0;
    // A key pressed in a tool window acts as in the main window (zoom presets).
    virtual void FunctionKey(int key) = 0;
    // Ground elevation in feet at a stored position (core::NoAltitude when none is known).
    virtual bool ElevationFeet(double lat, double lon, double& feet) = 0;
};

// The list windows on their own: no map window, no menus, no other windows.
class IdleListHooks : public ListHooks {
public:
    void PositionWaypointControl(int) override {}
    void SetWaypointCaptionVisible(int) override {}
    void RedrawWaypointSymbol(int) override {}
    void RedrawEventSymbol(int) override {}
    void PlaceEventControl(int) override {}
    void RenumberWaypointControl(int) override {}
    bool ShowObjectProperties(data::MapObjectKind, int) override { return false; }
    bool FindMapFor(const char*, double, double) override { return false; }
    bool CentreMapOn(double, double) override { return false; }
    bool SendWaypointsToGps() override { return false; }
    bool MenuItemChecked(const char*) override { return false; }
    void SetMenuItemChecked(const char*, bool) override {}
    void FunctionKey(int) override {}
    bool ElevationFeet(double, double, double&) override { return false; }
};

ListHooks& TheListHooks();
void InstallListHooks(ListHooks* hooks);  // not owned; nullptr: idle (no other windows)

}  // namespace windows
