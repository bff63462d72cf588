// What the list windows' engine needs of the map window after it changed an object: the
// map window installs an implementation; without one every call does nothing.
#pragma once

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
};

ListHooks& TheListHooks();
void InstallListHooks(ListHooks* hooks);  // not owned; nullptr: no-op hooks

}  // namespace objectlists
