// Row texts, name sort and selection commands of the waypoint and event lists.
#include "windows/waypoint_list.h"
#include "core/unknown_values.h"

#include "core/globals.h"
#include "core/keyword_translation.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "data/map_object_control.h"
#include "data/map_pixel.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/datums.h"
#include "geodesy/grid_dispatch.h"
#include "geodesy/position_text.h"
#include "windows/list_hooks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

namespace windows {
namespace {

// Formats the cells of the waypoint and event lists and carries out the commands that change the
// tables behind them. The cell functions only read settings and session state, while the commands
// work on the shared tables in place. Routes and the navigation target refer to waypoints by slot
// number, so SortWaypointsByName rewrites those references after moving the records.
// RunOnWaypointSelection instead replaces the table for the length of one action and puts it back
// afterwards.
bool IsOneOf(const std::string& code, std::initializer_list<const char*> codes)
{
    return std::any_of(codes.begin(), codes.end(), [&](const char* c) { return code == c; });
}

// A range of 0 to 0 means that none is set; the sort then treats the whole table as one stretch.
bool InReservedRange(int n)
{
    const auto& range = core::TheSettings().ReservedWaypointRange;
    if (range.First == 0 && range.Last == 0) return false;
    return data::IsReservedWaypointNumber(n);
}

// The navigation state that emptying the table resets.
struct NavigationState {
    // The initialisers take the snapshot when the object is constructed, so it must be created
    // before the table is emptied.
    int target = core::TheSettings().NavTargetWaypoint;
    int route = core::TheSettings().ActiveRouteNumber;
    int leg = core::TheSettings().ActiveRouteLeg;
    int mode = core::TheSettings().NavigationMode;
    void Restore() const
    {
        core::TheSettings().NavTargetWaypoint = target;
        core::TheSettings().ActiveRouteNumber = route;
        core::TheSettings().ActiveRouteLeg = leg;
        core::TheSettings().NavigationMode = mode;
    }
};

// "d" gives six decimals and "dms" degrees, minutes and seconds; any other setting falls through
// to degrees and minutes.
std::string DegreesText(double value)
{
    if (core::TheMapSession().LatLonFormat == "d") return core::FormatFixed(value, 10, 6);
    if (core::TheMapSession().LatLonFormat == "dms") return geodesy::FormatDegMinSec(value);
    return geodesy::FormatDegMin3(value);
}

}  // namespace

// Metres are computed from the already rounded feet: 1.5 feet round to 2, which is 0.61 metres and
// shows as 1, though 1.5 feet taken directly would be 0.46 and show as 0.
std::string WaypointAltitudeText(float altitudeFeet)
{
    if (altitudeFeet == core::NoAltitude) return {};
    const int feet = core::RoundHalfEven(altitudeFeet);
    if (core::IsUnit(core::TheSettings().AltitudeUnit, "Meters"))
        return std::to_string(core::RoundHalfEven(feet * 0.3048));
    return std::to_string(feet);
}

std::string OnMapText(double x, double y) { return core::ResourceString(data::MapPixelOnImage(x, y) ? "Yes" : "No"); }

std::string OnMapTextOf(double lat, double lon)
{
    return OnMapText(data::LatLonToMapX(lat, lon), data::LatLonToMapY(lat, lon));
}

PositionColumns PositionColumnCaptions(const std::string& displayMode, bool eventList)
{
    if (displayMode != "Alt") return {core::ResourceString("Latitude"), core::ResourceString("Longitude")};
    const std::string& code = core::TheMapSession().PositionFormat;
    // A locator has no easting or northing; PositionColumnTexts splits its text over the two
    // columns.
    if (code == "mh") return {"Maidenhead", "...."};
    const bool noZone = eventList ? IsOneOf(code, {"nzg", "sg", "sw", "user"})
                                  : IsOneOf(code, {"nzg", "sg", "sw", "user", "f1", "f2", "f3", "f4", "italy1",
                                                   "italy2", "vicmap", "vicgrid"});
    const std::string easting = core::ResourceString("Easting");
    return {noZone ? easting : core::ResourceString("Zn   %1", {easting}), core::ResourceString("Northing")};
}

PositionColumns PositionColumnTexts(const std::string& displayMode, double lat, double lon, int listDatum,
                                    bool eventList)
{
    // lat and lon are by-value parameters, so the conversion changes only the local copies and not
    // the stored position.
    geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, listDatum, lat, lon);
    if (displayMode != "Alt") return {DegreesText(lat), DegreesText(lon)};
    std::string zone;
    double easting = 0, northing = 0;
    geodesy::LatLonToGrid(core::TheMapSession().PositionFormat, zone, easting, lat, lon, northing, listDatum);
    if (core::TheMapSession().PositionFormat == "mh") {
        // Splits at the first blank, which stays with the first part: "AB12 CD" gives "AB12 " and
        // "CD". Without a blank the second column is empty.
        const auto blank = zone.find(' ');
        if (blank == std::string::npos) return {zone, {}};
        return {zone.substr(0, blank + 1), zone.substr(blank + 1)};
    }
    auto whole = [&](double v) {
        // 1234.7 shows as 1234 in the event list and as 1235 in the waypoint list.
        return std::to_string(eventList ? static_cast<long long>(std::trunc(v)) : std::llrint(v));
    };
    return {zone + "  " + whole(easting), whole(northing)};
}

// A name that is not a known datum falls back to the source datum, just like the entry for the
// loaded map.
int ListDatumFromText(const std::string& text)
{
    if (!core::IsKeyword(text, "Datum of Loaded Map") && geodesy::IsKnownDatum(text))
        return geodesy::FindDatumIndex(text);
    return core::TheMapSession().SourceDatumIndex;
}

void SortWaypointsByName()
{
    data::StoreStatus().SetBusyCursor(true);
    // The destructor resets the cursor on every way out, also when a step below throws.
    struct Busy {
        ~Busy() { data::StoreStatus().SetBusyCursor(false); }
    } busy;

    // order[p] = the number the waypoint now at p had before the sort. The stretches below
    // and above the reserved range are each ordered on their own: named slots first in byte
    // order, slots with an empty name last, equal names in their former order.
    std::array<int, data::WaypointSlots + 1> order{};
    for (int p = 0; p <= data::WaypointSlots; ++p) order[p] = p;
    auto before = [](int a, int b) {
        const std::string& x = data::WaypointTable[a].Name;
        const std::string& y = data::WaypointTable[b].Name;
        // Two empty names compare as equal, which keeps this a valid ordering for stable_sort and
        // leaves such slots in their former order.
        if (x.empty() || y.empty()) return !x.empty() && y.empty();
        return x < y;
    };
    // Each round handles one stretch from first to last inclusive. With numbers 100 to 199
    // reserved, the first stretch is 1 to 99 and the next starts at 200.
    for (int first = 1; first <= data::WaypointSlots;) {
        if (InReservedRange(first)) {
            ++first;
            continue;
        }
        int last = first;
        while (last < data::WaypointSlots && !InReservedRange(last + 1)) ++last;
        std::stable_sort(order.begin() + first, order.begin() + last + 1, before);
        first = last + 1;
    }

    // The records are read from a copy because writing them in place would overwrite rows still to
    // be moved.
    auto copy = std::make_unique<std::array<data::WayPoints, data::WaypointSlots + 1>>(data::WaypointTable);
    std::array<int, data::WaypointSlots + 1> newNumber{};
    for (int p = 1; p <= data::WaypointSlots; ++p) {
        data::WaypointTable[p] = (*copy)[order[p]];
        // Inverts order. Names C, A, B in slots 1 to 3 give the order 2, 3, 1, so old number 2
        // becomes 1, 3 becomes 2 and 1 becomes 3.
        newNumber[order[p]] = p;
    }
    // Numbers outside the table, 0 included, are left alone, which also keeps the lookup in
    // newNumber within bounds.
    for (auto& route : data::RouteTable)
        for (auto& point : route.Wprr)
            if (point.WaypointNumber > 0 && point.WaypointNumber <= data::WaypointSlots)
                point.WaypointNumber = newNumber[point.WaypointNumber];
    if (core::TheSettings().NavTargetWaypoint > 0 && core::TheSettings().NavTargetWaypoint <= data::WaypointSlots)
        core::TheSettings().NavTargetWaypoint = newNumber[core::TheSettings().NavTargetWaypoint];

    // Control moved along with its record, so each one must now be told its new slot number; its
    // hint is rebuilt after that.
    for (int p = 1; p <= data::WaypointSlots; ++p) {
        data::WayPoints& w = data::WaypointTable[p];
        if (!data::IsUsedSlot(w) || !w.Control) continue;
        TheListHooks().RenumberWaypointControl(p);
        data::BuildMapObjectHint(*w.Control);
    }
    data::UpdateWaypointFileButton(false);
}

void RunOnWaypointSelection(const std::vector<int>& numbers, const std::function<void()>& action)
{
    auto copy = std::make_unique<std::array<data::WayPoints, data::WaypointSlots + 1>>(data::WaypointTable);
    const NavigationState navigation;
    // Declared after copy and navigation, so it is destroyed before them and its references are
    // still valid when the destructor runs.
    struct Restore {
        const std::array<data::WayPoints, data::WaypointSlots + 1>& table;
        const NavigationState& navigation;
        // Read when the guard is set up, before ClearWaypoints runs, so StoreRestored receives the
        // generation that belongs to the saved table.
        std::uint64_t generation;
        ~Restore()
        {
            data::WaypointTable = table;
            data::StoreRestored(data::ObjectStore::Waypoints, generation);
            navigation.Restore();
            data::ShowWaypointCount();
        }
    } restore{*copy, navigation, data::SlotGeneration(data::ObjectStore::Waypoints, 0)};

    // Emptying starts only once the copy and the guard exist, so an exception from here on still
    // brings the table back.
    data::ClearWaypoints(false);
    for (int number : numbers) {
        // Searched anew each round, since the previous copy took the last slot found. A negative
        // result means the table is full, and the remaining numbers are dropped.
        const int slot = data::FindFreeWaypointSlot();
        if (slot < 0) break;
        if (number < 1 || number > data::WaypointSlots) continue;
        data::WaypointTable[slot] = (*copy)[number];
    }
    action();
}

// Numbers outside the table are ignored. Position 0, 0 is what marks the slot as empty, so the
// other fields can stay.
void DeleteListedWaypoint(int number)
{
    if (number < 1 || number > data::WaypointSlots) return;
    data::WayPoints& w = data::WaypointTable[number];
    w.State = 0;
    w.Lat = 0;
    w.Lon = 0;
    data::FreeControl(w.Control);
    data::ObjectDeleted(data::ObjectStore::Waypoints, number);
    data::UpdateWaypointFileButton(false);
}

void DeleteListedEvent(int number)
{
    if (number < 1 || number > data::EventSlots) return;
    data::TEventRec& e = data::EventTable[number];
    e.Lat = 0;
    e.Lon = 0;
    data::FreeControl(e.Control);
    // Reported after the position is cleared and the control freed, so the store hears of the
    // deletion when the slot is already empty.
    data::ObjectDeleted(data::ObjectStore::Events, number);
    data::UpdateEventFileButton(false);
}

}  // namespace windows
