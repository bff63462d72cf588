// The fixed tables of the user's map objects: waypoints, events, routes with their route
// points, map features and map comments; their records, slot numbering, capacities,
// the free-slot rule and the values of an emptied slot.
#pragma once

#include "core/unknown_values.h"

#include <array>
#include <cstdint>
#include <string>

namespace data {

class MapObjectControl;

inline constexpr int WaypointSlots = 1000;   // waypoints 1..1000
inline constexpr int EventSlots = 1000;      // events 1..1000
inline constexpr int MaxRouteNumber = 100;   // routes 0..100
inline constexpr int RoutePointSlots = 255;  // points 1..255 of each route
inline constexpr int MapFeatureSlots = 500;  // features 1..500
inline constexpr int MapCommentSlots = 500;  // comments 1..500
// Limits of the receiver capacity settings.
inline constexpr int MaxWaypointCapacity = 1000;
inline constexpr int MaxEventCapacity = 1000;
inline constexpr int MaxRouteCapacity = 100;
inline constexpr int MaxRoutePointCapacity = 255;

inline constexpr double ClearedDate = 33605.0;  // 2 January 1992 as a day number

struct WayPoints {
    std::string Name;
    std::int16_t State = 0;   // carried through waypoint files (column 7)
    std::int16_t Symbol = 0;
    double Lon = 0.0;
    double Lat = 0.0;
    float Altitude = core::NoAltitude;  // feet
    double Date = ClearedDate;
    int DisplayFormat = 0;
    int PointerDirection = 0;
    int GarminDisplayFormat = 0;
    int ForeColor = 0;
    int BackColor = 0x00FFFF;
    int ProximityDistance = 0;
    std::string Description;
    int FontSize = 8;
    int FontStyle = 0;
    int SymbolSize = 17;
    MapObjectControl* Control = nullptr;
    std::string AttachmentFile;
    std::string ProximityFile;
    std::string ProximitySymbolFile;
    int ProximitySymbolPosition = 0;
    float ProximityTime = 10.0f;
    int ProximityMode = 2;
    int Selected = 0;  // chosen in the waypoint list; "selected only" saves read it
};

struct TEventRec {
    std::int16_t Symbol = 0;
    double Lon = 0.0;
    double Lat = 0.0;
    int Code = 0;  // carried through event files (field 5)
    int ForeColor = 0xFF0000;
    int BackColor = 0xFFFFFF;
    int SymbolSize = 17;
    MapObjectControl* Control = nullptr;
    int Marked = 0;  // 1 when marked by the selection tool
};

struct RouteWpRecord {
    int WaypointNumber = 0;  // 0 = empty point
    std::string Name;
    std::int16_t State = 0;
    std::int16_t Symbol = 0;
    double Lon = 0.0;
    double Lat = 0.0;
    double Date = 0.0;
    int DisplayFormat = 0;
    int PointerDirection = 0;
    int GarminDisplayFormat = 0;
    int ForeColor = 0;
    int BackColor = 0x00FFFF;
    std::string Description;
    float Altitude = core::NoAltitude;

    bool operator==(const RouteWpRecord&) const = default;
};

struct RouteRecord {
    std::string Name;
    std::string Description;
    int RoutePointCount = 0;
    std::array<RouteWpRecord, RoutePointSlots + 1> Wprr;  // 1..255; 0 unused
};

struct MapFeatures {
    double Lon = 0.0;
    double Lat = 0.0;
    int Code = 0;
    int TextColor = 0xFFFFFF;
    int FillColor = 0xFF0000;
    std::string Name;
    std::string Comment;  // lines joined with CR LF
    std::string AttachedFile;
    std::string SymbolFile;
    int CreateWaypoint = 0;    // 1: the feature takes a number of the reserved range
    int WaypointNumber = -1;   // -1 none
    std::string WaypointName;  // at most MapFeatureWaypointNameLength characters
    MapObjectControl* Control = nullptr;
    int Locked = 0;
};
inline constexpr std::size_t MapFeatureWaypointNameLength = 14;

struct MapComments {
    double Lon = 0.0;  // top-left corner of the box
    double Lat = 0.0;
    int Code = 0;
    int TextColor = 0;
    int BoxColor = 0x00FFFF;
    int Width = 98;   // pixels at 100 % zoom
    int Height = 20;
    int FontSize = 8;
    int FontStyle = 0;  // 0 normal, 1 bold, 2 italic
    std::string Text;
    MapObjectControl* Control = nullptr;
};

// The tables; slot 0 of each is never used so that numbers index directly.
extern std::array<WayPoints, WaypointSlots + 1> WaypointTable;
extern std::array<TEventRec, EventSlots + 1> EventTable;
extern std::array<RouteRecord, MaxRouteNumber + 1> RouteTable;
extern std::array<int, MaxRouteNumber + 1> RouteColor;
extern std::array<int, MaxRouteNumber + 1> RouteShown;  // 1 = drawn
extern std::array<MapFeatures, MapFeatureSlots + 1> MapFeatureTable;
extern std::array<MapComments, MapCommentSlots + 1> MapCommentTable;

// A slot holds an object when its latitude or its longitude is not 0; a position of
// exactly 0,0 cannot be stored (files rely on it).
inline bool IsUsedPosition(double lat, double lon) { return lat != 0.0 || lon != 0.0; }
template <class Rec> bool IsUsedSlot(const Rec& r) { return IsUsedPosition(r.Lat, r.Lon); }

// Values of an emptied slot (the caller frees a control first).
WayPoints ClearedWaypoint();
TEventRec ClearedEvent();
RouteWpRecord ClearedRoutePoint(double now);
MapFeatures ClearedMapFeature();
// The record of a free map feature slot emptied for a feature made there: a deleted
// feature's texts stay in its slot until then (the feature list shows them), but neither
// they nor its symbol, "Fixed" lock or waypoint number pass to the new feature.
MapFeatures& NewMapFeatureSlot(int slot);
// Width and height of an emptied comment keep their former values.
void ClearMapCommentSlot(MapComments& comment);

// Colour of route r after clearing (by r mod 7).
int DefaultRouteColor(int route);

// The route table emptied: routes named "R" + number, no description, colours by
// number, all shown, every point cleared with the given date.
void ClearRouteTable(double now);

// Every waypoint, event, map feature and map comment slot emptied (without freeing their
// controls) and the route table emptied: the tables as the program starts.
void EmptyObjectTables();

// The waypoint numbers kept for map features ([Waypoints] reserved range).
bool IsReservedWaypointNumber(int n);

// The tables as stores. Each has a generation, raised whenever the store is emptied as a
// whole (cleared, read anew, its map replaced), and each slot one of its own, raised when
// its object alone is deleted: a slot number taken before may name another object since,
// or none (data::HeldSlot).
enum class ObjectStore { Waypoints, Events, Routes, MapFeatures, MapComments };
// The generation a number taken now must still find: of the store and of the slot; slot 0
// stands for the store as a whole, except of the routes, where it is route 0.
std::uint64_t SlotGeneration(ObjectStore store, int slot);
void StoreEmptied(ObjectStore store);
// The store's objects put back as they were before a detour through others (a temporary
// table), with the generation they had (SlotGeneration of slot 0): numbers taken before the
// detour name their objects again, numbers taken during it nothing.
void StoreRestored(ObjectStore store, std::uint64_t generation);
// One object deleted on its own, its slot left empty: its selection mark (waypoints,
// events) and a map feature's waypoint number go with it, so that an object put in the
// slot later starts unmarked and no waypoint number stays taken, and a number of the slot
// taken before names nothing. A map feature keeps its texts (NewMapFeatureSlot). The
// caller frees the object's control first.
void ObjectDeleted(ObjectStore store, int slot);

}  // namespace data
