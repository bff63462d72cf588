// The object tables and the values of their emptied slots.
#include "data/object_tables.h"

#include "core/globals.h"
#include "core/units.h"
#include "platform/state_reset.h"

#include <algorithm>

namespace data {

std::array<WayPoints, WaypointSlots + 1> WaypointTable;
std::array<TEventRec, EventSlots + 1> EventTable;
std::array<RouteRecord, MaxRouteNumber + 1> RouteTable;
std::array<int, MaxRouteNumber + 1> RouteColor;
std::array<int, MaxRouteNumber + 1> RouteShown;
std::array<MapFeatures, MapFeatureSlots + 1> MapFeatureTable;
std::array<MapComments, MapCommentSlots + 1> MapCommentTable;

WayPoints ClearedWaypoint() { return WayPoints{}; }

TEventRec ClearedEvent() { return TEventRec{}; }

RouteWpRecord ClearedRoutePoint(double now)
{
    RouteWpRecord p;
    p.Date = now;
    return p;
}

MapFeatures ClearedMapFeature() { return MapFeatures{}; }

MapFeatures& NewMapFeatureSlot(int slot)
{
    MapFeatures& feature = MapFeatureTable[std::size_t(slot)];
    feature = ClearedMapFeature();
    return feature;
}

void ClearMapCommentSlot(MapComments& comment)
{
    const int width = comment.Width;
    const int height = comment.Height;
    comment = MapComments{};
    comment.Width = width;
    comment.Height = height;
}

int DefaultRouteColor(int route)
{
    static constexpr int colours[7] = {0x0000FF, 0xFF0000, 0x00FF00, 0x008000,
                                       0xFF00FF, 0x000000, 0x800080};
    return colours[((route % 7) + 7) % 7];
}

namespace {
// No reset: only ever raised, so that a generation taken before a reset never comes back.
std::uint64_t lastGeneration = 0;
std::array<std::uint64_t, 5> generations{};
// No reset: only ever raised, as the stores' generations; of each slot of each store (the
// largest table has 1000 slots).
std::array<std::array<std::uint64_t, WaypointSlots + 1>, 5> slotGenerations{};
static_assert(WaypointSlots >= EventSlots && WaypointSlots >= MaxRouteNumber && WaypointSlots >= MapFeatureSlots &&
              WaypointSlots >= MapCommentSlots);

bool IsSlot(ObjectStore store, int slot)
{
    switch (store) {
    case ObjectStore::Waypoints: return slot >= 1 && slot <= WaypointSlots;
    case ObjectStore::Events: return slot >= 1 && slot <= EventSlots;
    case ObjectStore::Routes: return slot >= 0 && slot <= MaxRouteNumber;
    case ObjectStore::MapFeatures: return slot >= 1 && slot <= MapFeatureSlots;
    case ObjectStore::MapComments: return slot >= 1 && slot <= MapCommentSlots;
    }
    return false;
}
}  // namespace

// Every generation comes from one rising count, so the larger of the two has moved when
// either has.
std::uint64_t SlotGeneration(ObjectStore store, int slot)
{
    const std::uint64_t whole = generations[std::size_t(store)];
    if (!IsSlot(store, slot)) return whole;
    return std::max(whole, slotGenerations[std::size_t(store)][std::size_t(slot)]);
}

void StoreEmptied(ObjectStore store) { generations[std::size_t(store)] = ++lastGeneration; }
void StoreRestored(ObjectStore store, std::uint64_t generation) { generations[std::size_t(store)] = generation; }

void ObjectDeleted(ObjectStore store, int slot)
{
    if (!IsSlot(store, slot)) return;
    slotGenerations[std::size_t(store)][std::size_t(slot)] = ++lastGeneration;
    if (store == ObjectStore::Waypoints) WaypointTable[std::size_t(slot)].Selected = 0;
    if (store == ObjectStore::Events) EventTable[std::size_t(slot)].Marked = 0;
    if (store == ObjectStore::MapFeatures) MapFeatureTable[std::size_t(slot)].WaypointNumber = -1;
}

void ClearRouteTable(double now)
{
    StoreEmptied(ObjectStore::Routes);
    // Every route download and route file load empties all 25,755 points, and nearly all
    // of them are empty already: a point that differs from an emptied one only in its
    // date gets the date, which costs a fraction of assigning its strings again.
    const RouteWpRecord cleared = ClearedRoutePoint(now);
    for (int r = 0; r <= MaxRouteNumber; ++r) {
        RouteRecord& route = RouteTable[r];
        RouteColor[r] = DefaultRouteColor(r);
        RouteShown[r] = 1;
        route.Name = "R" + std::to_string(r);
        route.Description.clear();
        route.RoutePointCount = 0;
        for (int p = 1; p <= RoutePointSlots; ++p) {
            RouteWpRecord& point = route.Wprr[p];
            point.Date = now;
            if (point != cleared) point = cleared;
        }
    }
}

void EmptyObjectTables()
{
    for (ObjectStore store : {ObjectStore::Waypoints, ObjectStore::Events, ObjectStore::MapFeatures,
                              ObjectStore::MapComments})
        StoreEmptied(store);
    for (auto& w : WaypointTable) w = ClearedWaypoint();
    for (auto& e : EventTable) e = ClearedEvent();
    for (auto& f : MapFeatureTable) f = ClearedMapFeature();
    for (auto& c : MapCommentTable) c = MapComments{};
    ClearRouteTable(core::LocalTimeNow());
}
const platform::StateReset objectTablesReset{"data/object_tables", EmptyObjectTables, platform::ResetStage::Stores};

bool IsReservedWaypointNumber(int n)
{
    const auto& range = core::TheSettings().ReservedWaypointRange;
    return range.First <= n && n <= range.Last;
}

}  // namespace data
