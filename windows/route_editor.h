// The route editor's work on the route table, without its window: which routes the list
// shows, the detail rows with legs and bearings, and the edits (move, delete and clear
// points, exchange routes, write back a route from a list of waypoint numbers).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace windows {

// What the route editor tells the rest of the program.
struct RouteEditorState {
    int SelectedRouteNumber = -1;  // route of the selected row, -1 none
    bool RouteAddMode = false;     // "Add Wp" is down: waypoint clicks extend the route
    bool EditorVisible = false;    // the selected route is drawn thicker only then
};
RouteEditorState& RouteEditor();
void ResetRouteEditorState();

// Rows of the route list: garmin and mlr receivers number routes from 0, the others from 1.
int FirstListedRoute();
int ListedRouteCount();  // the "Number of Routes" setting, within the table
inline int RouteOfRow(int row) { return FirstListedRoute() + row; }
inline int RowOfRoute(int route) { return route - FirstListedRoute(); }

struct RouteDetailRow {
    int Point = 0;  // 1..255
    int WaypointNumber = 0;
    std::string Name;
    // Headings on the first row; empty cells when the row has no earlier point.
    std::string LegDistance, AccDistance, TrueBearing, MagneticBearing;
};
// The shown points of a route: a point with no waypoint number and a blank name is
// skipped. Legs run between shown points on the positions the points themselves hold.
std::vector<RouteDetailRow> RouteDetailRows(int route, double mapVariation);
// "Km", "Miles", "nm" for the display unit, else empty.
std::string RouteDistanceAbbreviation(const std::string& unit);

// Point edits (points 1..the "Waypoints per Route" setting); false when nothing moved.
bool MoveRoutePointUp(int route, int point);
bool MoveRoutePointDown(int route, int point);
// The points behind move down one place; the last point is left empty.
void DeleteRoutePoint(int route, int point);
// Every point emptied with the date given, the received count 0; false when the route held
// no point and no count.
bool ClearRoute(int route, double now);
// Names, descriptions and points change places; colour and visibility stay with the slot.
void SwapRoutes(int a, int b);

// Route properties written back: name, description and the points 1..n taken from the
// waypoint numbers in order (names blank, to be filled by linking); the others emptied.
void WriteRouteWaypoints(int route, const std::string& name, const std::string& description,
                         const std::vector<int>& waypointNumbers);
// Entry of a waypoint in the pick lists: number padded to four digits, " - ", name.
std::string WaypointListEntry(int waypoint, const std::string& name);
// The number read back from an entry's first four characters; 0 when there is none.
int WaypointNumberOfEntry(const std::string& entry);

}  // namespace windows
