// Bulk changes of the waypoint and event lists: one display value set on every chosen
// object, with the map controls brought up to date and the file marked as changed.
#pragma once

#include <vector>

namespace windows {

enum class WaypointValue {
    Symbol,  // a position in the symbol list
    DisplayFormat,
    GarminDisplayFormat,
    ForeColor,
    BackColor,
    PointerDirection,
    SymbolSize,
    ProximityDistance,
    FontSize,
    FontStyle,
};
enum class EventValue { Symbol, ForeColor, BackColor, SymbolSize };

// The value a bulk dialog gives back when it was cancelled or nothing was chosen.
inline constexpr int NoBulkChange = -1;

// Sets the value on each listed object; NoBulkChange changes nothing. Answers whether
// anything was changed.
bool ChangeWaypoints(const std::vector<int>& numbers, WaypointValue what, int value);
bool ChangeEvents(const std::vector<int>& numbers, EventValue what, int value);

}  // namespace windows
