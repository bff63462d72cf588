/*
 * Hands out the first free waypoint slot, or tells the user that the table is full, and turns a
 * slot into a new waypoint at a given position.
 */
#include "data/new_waypoint.h"

#include "core/globals.h"
#include "data/object_stores.h"
#include "data/symbols.h"
#include "data/object_tables.h"
#include "platform/dialogs.h"

namespace data {

int TakeFreeWaypointSlot()
{
    const int slot = data::FindFreeWaypointSlot();
    if (slot >= 0) return slot;
    data::StoreStatus().Beep();
    platform::MessageDlg(core::ResourceString("There are no more free Waypoints to Allocate"),
                         platform::MsgDlgType::Error, platform::mbOK);
    return -1;
}

void FillNewWaypoint(int slot, const std::string& name, const std::string& description, double lat, double lon)
{
    // The slot must be a real one: a caller has to catch the -1 of TakeFreeWaypointSlot first,
    // since the cast would turn it into a huge index.
    WayPoints& w = WaypointTable[std::size_t(slot)];
    w = ClearedWaypoint();
    // The reset replaces the whole record, so the display defaults and the caller's values must
    // follow it, and the control is created last, from a filled slot.
    data::InitWaypointDisplay(slot);
    w.Name = name;
    w.Description = description;
    w.Lat = lat, w.Lon = lon;
    data::StoreMapView().CreateWaypointControl(slot);
}

}  // namespace data
