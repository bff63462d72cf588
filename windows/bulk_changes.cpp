// Bulk changes of waypoints and events.
#include "windows/bulk_changes.h"

#include "data/object_stores.h"
#include "data/object_tables.h"
#include "data/symbols.h"
#include "windows/list_hooks.h"

namespace windows {

// Writes one display value into the listed waypoint or event records and has the map window,
// reached through the installed ListHooks, bring their controls up to date. Both functions work
// alike: refuse NoBulkChange, skip numbers outside the table, store the field that the enum picks
// and call the hooks for that object. The simulator refresh and the file button come after the
// loop, once for the whole list.
bool ChangeWaypoints(const std::vector<int>& numbers, WaypointValue what, int value)
{
    // The colour dialogs give colour values, and -1 is no colour value either.
    if (value == NoBulkChange) return false;
    ListHooks& hooks = TheListHooks();
    bool simRefresh = false;
    for (int n : numbers) {
        // Slots count from 1 and the upper bound is itself a slot, so index 0 is never written.
        if (n < 1 || n > data::WaypointSlots) continue;
        data::WayPoints& w = data::WaypointTable[n];
        switch (what) {
            case WaypointValue::Symbol:
                // The value is a place in the symbol list; the record keeps the symbol's code, so
                // it is translated before it is stored.
                w.Symbol = static_cast<std::int16_t>(data::SymbolListIndexToCode(value));
                hooks.RedrawWaypointSymbol(n);
                simRefresh = true;
                break;
            case WaypointValue::DisplayFormat:
            // Both formats need the same control updates; the conditional below picks the field
            // that is assigned.
            case WaypointValue::GarminDisplayFormat:
                (what == WaypointValue::DisplayFormat ? w.DisplayFormat : w.GarminDisplayFormat) = value;
                hooks.PositionWaypointControl(n);
                hooks.SetWaypointCaptionVisible(n);
                simRefresh = true;
                break;
            case WaypointValue::ForeColor:
                w.ForeColor = value;
                hooks.PositionWaypointControl(n);
                break;
            case WaypointValue::BackColor:
                w.BackColor = value;
                hooks.PositionWaypointControl(n);
                break;
            case WaypointValue::PointerDirection:
                w.PointerDirection = value;
                hooks.PositionWaypointControl(n);
                simRefresh = true;
                break;
            case WaypointValue::SymbolSize:
                w.SymbolSize = value;
                hooks.PositionWaypointControl(n);
                break;
            case WaypointValue::ProximityDistance:
                // The one waypoint value stored without a hook call.
                w.ProximityDistance = value;
                break;
            case WaypointValue::FontSize:
                w.FontSize = value;
                hooks.PositionWaypointControl(n);
                break;
            case WaypointValue::FontStyle:
                w.FontStyle = value;
                hooks.PositionWaypointControl(n);
                break;
        }
    }
    // Set by symbol, format and pointer direction changes, and only once a number was in range.
    if (simRefresh) data::StoreSimulator().SimGpsRefresh();
    data::UpdateWaypointFileButton(false);
    return true;
}

bool ChangeEvents(const std::vector<int>& numbers, EventValue what, int value)
{
    if (value == NoBulkChange) return false;
    ListHooks& hooks = TheListHooks();
    for (int n : numbers) {
        if (n < 1 || n > data::EventSlots) continue;
        data::TEventRec& e = data::EventTable[n];
        switch (what) {
            case EventValue::Symbol:
                e.Symbol = static_cast<std::int16_t>(data::SymbolListIndexToCode(value));
                break;
            case EventValue::ForeColor:
                e.ForeColor = value;
                break;
            case EventValue::BackColor:
                e.BackColor = value;
                break;
            case EventValue::SymbolSize:
                e.SymbolSize = value;
                hooks.PlaceEventControl(n);
                break;
        }
        // Runs for every value, and after PlaceEventControl when the size changed, so the picture
        // is drawn at the new size.
        hooks.RedrawEventSymbol(n);
    }
    if (what == EventValue::Symbol) data::StoreSimulator().SimGpsRefresh();
    data::UpdateEventFileButton(false);
    return true;
}

}  // namespace windows
