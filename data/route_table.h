// The route table routines (emptying it, tying route points to waypoints by number or
// name) and the refit of the blank map so that every loaded object fits on it.
#pragma once

#include <string>

namespace app {

// ---- routes
// Asks about unsaved routes, forgets the route file, stops navigation and empties the
// route table.
void ClearRoutes();
// First slot 1..1000 with that name (trailing blanks ignored, case-sensitive); -1 when
// the name is blank or not found.
int FindWaypointSlotByName(const std::string& name);
// The same among slots 1..WaypointCapacity; 0 when blank or not found.
int FindWaypointByName(const std::string& name);
// Copies waypoint slot w (1..999) into point p (1..255) of route r (0..99); other
// numbers change nothing.
void SetRoutePoint(int waypoint, int route, int point);
// Re-links every point of the receiver's routes to its waypoint slot, by name when the
// point has one, else by its waypoint number.
void LinkRoutePointsByName();

// ---- blank map
inline constexpr int BlankMapImageWidth = 2500;
inline constexpr int BlankMapImageHeight = 1395;

// The linear lat/lon calibration of the refitted blank map and its grid step.
struct BlankMapFit {
    double MapTopLatitude = 0.0;
    double MapLeftLongitude = 0.0;
    double LatitudePerPixel = 0.0;  // negative: latitude falls downwards
    double LongitudePerPixel = 0.0;
    double GridStep = 0.0;  // degrees; the grid takes the first interval at least this wide
};

// What the refit needs of the map window: the map scroll box's positions. The main
// window installs an implementation.
class BlankMapHooks {
public:
    virtual ~BlankMapHooks() = default;
    virtual int ScrollHorizontal() { return 0; }
    virtual int ScrollVertical() { return 0; }
};
void InstallBlankMapHooks(BlankMapHooks* hooks);  // not owned; nullptr: no-op hooks

// The fit for the objects loaded (waypoints and events up to their capacities, tracks
// and point sets 1..75); false when none has a position.
bool ComputeBlankMapFit(BlankMapFit& fit);
// Refits the blank map to the data; nothing unless the blank map is shown. The start-up
// world map (no image, not scrolling) is fitted by mapmaking::ScaleBlankMapToData; an
// already fitted map by this routine's own half-degree fit, its objects moved along.
void RefitBlankMapToData();

}  // namespace app
