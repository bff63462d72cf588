// The route table routines.
#include "data/route_table.h"

#include "core/globals.h"
#include "core/receiver_makes.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "data/save_prompts.h"

#include <algorithm>

namespace data {
namespace {

// Ties route points to waypoint slots and empties the route table. One linear search from slot 1
// serves both public finders, which differ only in how far they look and in the value that means
// no match. Relinking resolves a point to a slot number and hands it to SetRoutePoint, which
// copies the waypoint's fields. A point thus holds a copy, and a later change to the waypoint
// reaches it only when the point is set again.
int FindByName(const std::string& name, int lastSlot, int notFound)
{
    if (core::IsBlank(name)) return notFound;
    const std::string wanted = core::TrimTrailingBlanks(name);
    // Used waypoints only: a waypoint deleted from the waypoint list keeps its name in its
    // free slot, and a route point or a client must not be joined to that empty place.
    for (int n = 1; n <= lastSlot; ++n)
        if (data::IsUsedSlot(data::WaypointTable[n]) && core::TrimTrailingBlanks(data::WaypointTable[n].Name) == wanted)
            return n;
    return notFound;
}

}  // namespace

void ClearRoutes()
{
    // Must come first: a Yes writes the routes, which the lines below drop.
    ConfirmSaveRouteFile();
    core::TheMapSession().RouteFileName.clear();
    UpdateRouteFileButton(true);
    core::TheSettings().ActiveRouteNumber = -1;
    core::TheSettings().ActiveRouteLeg = -1;
    core::TheSettings().NavTargetWaypoint = -1;
    core::TheSettings().NavigationMode = -1;
    data::ClearRouteTable(core::LocalTimeNow());
    StoreLists().RefreshRouteList(false, 0);
}

int FindWaypointSlotByName(const std::string& name) { return FindByName(name, data::WaypointSlots, -1); }

int FindWaypointByName(const std::string& name)
{
    // The clamp keeps a capacity setting from reaching past the table. A negative one becomes 0,
    // so the loop does not run and the answer is 0.
    return FindByName(name, std::clamp(core::TheSettings().WaypointCapacity, 0, data::WaypointSlots), 0);
}

void SetRoutePoint(int waypoint, int route, int point)
{
    if (waypoint < 1 || waypoint > 999 || route < 0 || route > 99 || point < 1 || point > data::RoutePointSlots)
        return;
    const data::WayPoints& w = data::WaypointTable[static_cast<std::size_t>(waypoint)];
    data::RouteWpRecord& p = data::RouteTable[static_cast<std::size_t>(route)].Wprr[static_cast<std::size_t>(point)];
    p.WaypointNumber = waypoint;
    p.Name = w.Name;
    p.State = w.State;
    p.Symbol = w.Symbol;
    p.Lon = w.Lon;
    p.Lat = w.Lat;
    p.Date = w.Date;
    p.DisplayFormat = w.DisplayFormat;
    p.PointerDirection = w.PointerDirection;
    p.GarminDisplayFormat = w.GarminDisplayFormat;
    p.ForeColor = w.ForeColor;
    p.BackColor = w.BackColor;
    p.Description = w.Description;
}

int FirstFreeRoutePoint(int route)
{
    if (route < 0 || route > data::MaxRouteNumber) return 0;
    // A setting of 300 is cut to the 255 points a route holds, and 0 still looks at point 1.
    const int points = std::clamp(core::TheSettings().NumRouteWaypoints, 1, data::RoutePointSlots);
    for (int p = 1; p <= points; ++p)
        if (data::RouteTable[static_cast<std::size_t>(route)].Wprr[static_cast<std::size_t>(p)].WaypointNumber == 0)
            return p;
    return 0;
}

void LinkRoutePointsByName()
{
    const core::ReceiverMake* make = core::ConfiguredMake();
    const bool fromZero = make && make->routesFromZero;
    const int first = fromZero ? 0 : 1;
    // With NumRoutes 20 the loop runs over routes 0..19 when the receiver counts from zero, else
    // over 1..20. Without a configured make it counts from 1.
    const int last =
        std::min(fromZero ? core::TheSettings().NumRoutes - 1 : core::TheSettings().NumRoutes, data::MaxRouteNumber);
    const int points = std::min(core::TheSettings().NumRouteWaypoints, data::RoutePointSlots);
    for (int r = first; r <= last; ++r) {
        for (int p = 1; p <= points; ++p) {
            const data::RouteWpRecord& point = data::RouteTable[static_cast<std::size_t>(r)].Wprr[static_cast<std::size_t>(p)];
            // The name wins over the number, so a waypoint that moved to another slot is found
            // again. A name that matches nothing gives 0, and the point stays as it was.
            const int w = core::IsBlank(point.Name) ? point.WaypointNumber : FindWaypointByName(point.Name);
            if (w > 0) SetRoutePoint(w, r, p);
        }
    }
}

}  // namespace data
