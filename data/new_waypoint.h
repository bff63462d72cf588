// Waypoints made by the imports and the name search: the first free slot, or the table-full
// message, and a slot filled with the new-waypoint defaults at a position.
#pragma once

#include <string>

namespace data {

// The first free waypoint slot; -1 after a beep and "There are no more free Waypoints to Allocate".
int TakeFreeWaypointSlot();
// Gives the slot the new-waypoint defaults, the name, description and position (working
// datum), and creates its on-map control.
void FillNewWaypoint(int slot, const std::string& name, const std::string& description, double lat, double lon);

}  // namespace data
