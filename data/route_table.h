// The route table routines: emptying it and tying route points to waypoints by number or
// name.
#pragma once

#include <string>

namespace data {

// Asks about unsaved routes, forgets the route file, stops navigation and empties the
// route table.
void ClearRoutes();
// First used slot 1..1000 with that name (trailing blanks ignored, case-sensitive); -1 when
// the name is blank or not found.
int FindWaypointSlotByName(const std::string& name);
// The same among slots 1..WaypointCapacity; 0 when blank or not found.
int FindWaypointByName(const std::string& name);
// Copies waypoint slot w (1..999) into point p (1..255) of route r (0..99); other
// numbers change nothing.
void SetRoutePoint(int waypoint, int route, int point);
// The first point of route r (0..100) with no waypoint number among the points the routes
// hold ("Number of Waypoints per Route"); 0 when the route is full.
int FirstFreeRoutePoint(int route);
// Re-links every point of the receiver's routes to its waypoint slot, by name when the
// point has one, else by its waypoint number.
void LinkRoutePointsByName();

}  // namespace data
