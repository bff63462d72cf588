// The route editor's work on the route table.
#include "windows/route_editor.h"

#include "core/globals.h"
#include "core/receiver_makes.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "core/unknown_values.h"
#include "data/object_tables.h"
#include "geodesy/distance_bearing.h"
#include "geodesy/magnetic_variation.h"
#include "gps/received_refresh.h"
#include "platform/state_reset.h"

#include <algorithm>

namespace windows {

namespace {

// Builds the rows shown for a route and applies the editor's changes straight to the route table.
// Routines that take a route number check it before touching a record, and a bad number gives an
// empty result, false or no change. Points count from 1 up to the limit taken from the settings,
// which the rows and the edits share. The editor's selection and modes sit in one state object,
// which a reset routine handed to the platform puts back to its defaults.
RouteEditorState routeEditorState;

// Clamped so that loops from 1 to this count cover at least one point and stop at RoutePointSlots,
// whatever the settings hold.
int PointCount() { return std::clamp(core::TheSettings().NumRouteWaypoints, 1, data::RoutePointSlots); }

bool ValidRoute(int route) { return route >= 0 && route <= data::MaxRouteNumber; }

}  // namespace

RouteEditorState& RouteEditor() { return routeEditorState; }
void ResetRouteEditorState() { routeEditorState = {}; }
const platform::StateReset routeEditorReset{"windows/route_editor", ResetRouteEditorState};

int FirstListedRoute()
{
    const core::ReceiverMake* make = core::ConfiguredMake();
    // With no configured make the list starts at 1.
    return make && make->routesFromZero ? 0 : 1;
}

int ListedRouteCount()
{
    // Numbering from 0 leaves room for MaxRouteNumber + 1 routes and numbering from 1 for one
    // fewer, so the last listed route stays within MaxRouteNumber.
    return std::clamp(core::TheSettings().NumRoutes, 0, data::MaxRouteNumber + 1 - FirstListedRoute());
}

std::string RouteDistanceAbbreviation(const std::string& unit)
{
    if (core::IsUnit(unit, "Kilometers")) return core::ResourceString("Km");
    if (core::IsUnit(unit, "Miles")) return core::ResourceString("Miles");
    if (core::IsUnit(unit, "Nautical Miles")) return core::ResourceString("nm");
    return {};
}

std::vector<RouteDetailRow> RouteDetailRows(int route, double mapVariation)
{
    std::vector<RouteDetailRow> rows;
    if (!ValidRoute(route)) return rows;
    const data::RouteRecord& r = data::RouteTable[route];
    const data::RouteWpRecord* previous = nullptr;
    double sum = 0.0;
    for (int i = 1; i <= PointCount(); ++i) {
        const data::RouteWpRecord& p = r.Wprr[i];
        // A skipped point leaves previous alone: with points 1, 2 and 4 filled, the leg of point 4
        // runs from point 2.
        if (p.WaypointNumber == 0 && core::IsBlank(p.Name)) continue;
        RouteDetailRow row;
        row.Point = i;
        row.WaypointNumber = p.WaypointNumber;
        row.Name = p.Name;
        // This tests the point number, not the row: when point 1 is skipped, the first row shown
        // has neither headings nor a leg.
        if (i == 1) {
            row.LegDistance = row.AccDistance = RouteDistanceAbbreviation(core::TheSettings().DistanceUnit);
            row.TrueBearing = row.MagneticBearing = core::ResourceString("Bearing");
        } else if (previous) {
            const double leg = geodesy::DistanceInUnit("", previous->Lat, previous->Lon, p.Lat, p.Lon);
            sum += leg;
            const double bearing = geodesy::BearingDegrees(previous->Lat, previous->Lon, p.Lat, p.Lon);
            const double magnetic = geodesy::TrueToMagneticBearing(geodesy::kNoMagneticVariation, bearing,
                                                                   previous->Lat, previous->Lon, mapVariation);
            row.LegDistance = core::FormatFixed(leg, 10, 3);
            row.AccDistance = core::FormatFixed(sum, 10, 3);
            row.TrueBearing = core::FormatFixed(bearing, 10, 1);
            row.MagneticBearing = magnetic == core::Unknown ? "---" : core::FormatFixed(magnetic, 10, 1);
        }
        // Points into the route table, not into rows, so it stays valid when rows grows.
        previous = &p;
        rows.push_back(std::move(row));
    }
    return rows;
}

bool MoveRoutePointUp(int route, int point)
{
    if (!ValidRoute(route) || point <= 1 || point > PointCount()) return false;
    auto& points = data::RouteTable[route].Wprr;
    std::swap(points[point - 1], points[point]);
    return true;
}

bool MoveRoutePointDown(int route, int point)
{
    if (!ValidRoute(route) || point < 1 || point >= PointCount()) return false;
    auto& points = data::RouteTable[route].Wprr;
    // A point does not change places with an unnumbered one behind it; moving up makes no such
    // test.
    if (points[point + 1].WaypointNumber <= 0) return false;
    std::swap(points[point], points[point + 1]);
    return true;
}

void DeleteRoutePoint(int route, int point)
{
    const int last = PointCount();
    if (!ValidRoute(route) || point < 1 || point > last) return;
    auto& points = data::RouteTable[route].Wprr;
    // With five points, deleting point 3 copies 4 to 3 and 5 to 4, then empties 5.
    for (int p = point; p < last; ++p) points[p] = points[p + 1];
    points[last].WaypointNumber = 0;
    points[last].Name.clear();
}

bool ClearRoute(int route, double now) { return ValidRoute(route) && gps::EmptyReceivedRoute(route, now); }

void SwapRoutes(int a, int b)
{
    if (!ValidRoute(a) || !ValidRoute(b)) return;
    std::swap(data::RouteTable[a], data::RouteTable[b]);
    // A number held of either route names the other one now.
    data::ObjectDeleted(data::ObjectStore::Routes, a);
    data::ObjectDeleted(data::ObjectStore::Routes, b);
}

void WriteRouteWaypoints(int route, const std::string& name, const std::string& description,
                         const std::vector<int>& waypointNumbers)
{
    if (!ValidRoute(route)) return;
    data::RouteRecord& r = data::RouteTable[route];
    r.Name = name;
    r.Description = description;
    const int count = PointCount();
    // Every point is emptied first, so that a shorter list leaves nothing of the old route behind.
    for (int p = 1; p <= count; ++p) {
        r.Wprr[p].WaypointNumber = 0;
        r.Wprr[p].Name.clear();
    }
    // The list counts from 0 and the points from 1: {7, 9} gives point 1 waypoint 7 and point 2
    // waypoint 9. Numbers beyond the point count are dropped.
    for (int i = 0; i < int(waypointNumbers.size()) && i < count; ++i)
        r.Wprr[i + 1].WaypointNumber = waypointNumbers[i];
}

std::string WaypointListEntry(int waypoint, const std::string& name)
{
    return core::PadLeftZeros(std::to_string(waypoint), 4) + " - " + name;
}

int WaypointNumberOfEntry(const std::string& entry)
{
    int n = 0;
    // "0012 - Home" is cut to "0012" and gives 12; text that is no number gives 0.
    return core::TryStrToInt(core::TrimBlanks(entry.substr(0, 4)), n) ? n : 0;
}

}  // namespace windows
