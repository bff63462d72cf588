#include "data/new_waypoint.h"

#include "core/globals.h"
#include "data/object_stores.h"
#include "data/symbols.h"
#include "data/object_tables.h"
#include "platform/dialogs.h"

namespace data {

int TakeFreeWaypointSlot()
{
    const int slot = app::FindFreeWaypointSlot();
    if (slot >= 0) return slot;
    app::StoreStatus().Beep();
    platform::MessageDlg(app::ResourceString("There are no more free Waypoints to Allocate"), platform::MsgDlgType::Error,
                         platform::mbOK);
    return -1;
}

void FillNewWaypoint(int slot, const std::string& name, const std::string& description, double lat, double lon)
{
    WayPoints& w = WaypointTable[std::size_t(slot)];
    w = ClearedWaypoint();
    app::InitWaypointDisplay(slot);
    w.Name = name;
    w.Description = description;
    w.Lat = lat, w.Lon = lon;
    app::StoreMapView().CreateWaypointControl(slot);
}

}  // namespace data
