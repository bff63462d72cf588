// The engine half of the waypoint and event lists: the texts of a row (altitude, "On Map",
// the two position columns in degrees or the alternate grid), the name sort of the
// waypoint table and the commands that run on a temporary table of the selected
// waypoints, and deleting a listed waypoint or event.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace windows {

// "" for no altitude (core::NoAltitude); otherwise the nearest whole foot, or that many feet in
// metres (again to the nearest whole number) when the altitude unit is "Meters".
std::string WaypointAltitudeText(float altitudeFeet);

// "Yes" when the map pixel (current zoom) lies on the image, edges included; else "No".
std::string OnMapText(double x, double y);
// "On Map" of a stored position (working datum).
std::string OnMapTextOf(double lat, double lon);

// The captions of the two position columns for display mode "DEG" or "Alt"; events keep
// "Zn   Easting" for the grids without zone that the waypoint list shows as "Easting".
struct PositionColumns {
    std::string First;
    std::string Second;
};
PositionColumns PositionColumnCaptions(const std::string& displayMode, bool eventList);
// The two texts of a stored position (working datum) shown in listDatum. In the grids the
// waypoint list rounds easting and northing (halves to even), the event list cuts them.
PositionColumns PositionColumnTexts(const std::string& displayMode, double lat, double lon, int listDatum,
                                    bool eventList);

// Datum of the list from the text of its datum box ("Datum of Loaded Map" or a name).
int ListDatumFromText(const std::string& text);

// Orders the waypoint table by name in byte order, named slots first, within the stretches
// below and above the reserved range (which keeps its numbers). Route points and the
// navigation target follow their waypoints to the new numbers, and so do the on-map controls.
void SortWaypointsByName();

// Runs action on a table that holds only the listed waypoints, numbered 1, 2, 3 ... in
// list order (numbers of the reserved range skipped, at most the capacity), then puts the
// whole table, the navigation target and the active route back, also when action throws
// (the exception is passed on).
void RunOnWaypointSelection(const std::vector<int>& numbers, const std::function<void()>& action);

// Frees a listed waypoint's slot (it keeps its name) or event slot; the control goes.
void DeleteListedWaypoint(int number);
void DeleteListedEvent(int number);

}  // namespace windows
