// Navigation state, the per-fix checks and alarms, and the navigation read-outs.
#include "navigation/navigation.h"
#include "platform/hook.h"
#include "core/units.h"
#include "core/unknown_values.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/map_calibration.h"
#include "data/object_stores.h"
#include "data/polygons.h"
#include "data/track_dates.h"
#include "geodesy/distance_bearing.h"
#include "geodesy/magnetic_variation.h"
#include "gps/nmea_input.h"
#include "navigation/autopilot.h"
#include "navigation/moving_map.h"
#include "navigation/moving_map_seams.h"
#include "platform/clock.h"
#include "platform/state_reset.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace navigation {

namespace {

// Keeps the state of a navigation to one waypoint or along a route, and turns each position into
// leg changes, alarms, read-outs and autopilot input. Starting a navigation fills RoutePoints from
// slot 1, writes target and leg to the settings and zeroes the start points. SetStartPoints must
// then see a position before CheckRouteLeg, which does nothing while the leg start is (0, 0). In
// the start points (0, 0) means "not set"; a target, route or leg of -1 means none.
// ConnectNavigation puts these functions into the hooks, and windows are reached only through the
// installed NavigationView.
constexpr int ManOverboardFormat = 7;
constexpr double StartCircleMetres = 100.0;

// Not owned here: the installer keeps the view alive while it is installed. Null selects idleView.
NavigationView* installedView = nullptr;

// No windows: alarms and read-outs go nowhere.
class NoNavigationWindows final : public NavigationView {
public:
    void ShowNavigationArrow(const std::string&, int, const std::string&) override {}
    void RepaintMap() override {}
    // Answering false here and in MovingMapControlOpen lets callers skip building texts that
    // nobody would see.
    bool NavControlOpen() override { return false; }
    void RefreshNavControl() override {}
    void ShowArrivalState() override {}
    void ShowNavControlTexts(const NavControlTexts&) override {}
    void ClearNavControl() override {}
    void ShowPlainNavControlCaption() override {}
    bool MovingMapControlOpen() override { return false; }
    void ShowSpeedReadout(const SpeedReadout&) override {}
};

// No reset: an idle stand-in, which keeps no values
NoNavigationWindows idleView;

// Waypoint numbers count from 1, so both 0 (empty route slot) and -1 (no target) fail this test.
// Waypoint() does not check its index, so test a number here first.
bool IsWaypoint(int n) { return n >= 1 && n <= data::WaypointSlots; }
const data::WayPoints& Waypoint(int n) { return data::WaypointTable[static_cast<std::size_t>(n)]; }

// The clamp keeps loops from 1 to this limit inside the route slots, whatever number the settings
// hold.
int RouteLimit() { return std::clamp(core::TheSettings().NumRouteWaypoints, 1, data::RoutePointSlots); }

bool UnitIs(const char* unit) { return core::IsUnit(core::TheSettings().DistanceUnit, unit); }

// The short unit text of the read-outs, matching the unit DistanceInUnit measures in.
std::string ShortUnit()
{
    if (UnitIs("Miles")) return core::ResourceString("Miles");
    if (UnitIs("Nautical Miles")) return core::ResourceString("nm");
    return core::ResourceString("Km");
}

// Expects a distance in the user's unit. Any unit other than the two tested is taken to be
// kilometres already, so 10 nautical miles give 18.52 and 10 km stay 10.
double ToKm(double distanceInUserUnit)
{
    if (UnitIs("Miles")) return distanceInUserUnit * 1.609344;
    if (UnitIs("Nautical Miles")) return distanceInUserUnit * 1.852;
    return distanceInUserUnit;
}

double Distance(double lat1, double lon1, double lat2, double lon2)
{
    return geodesy::DistanceInUnit("", lat1, lon1, lat2, lon2);
}

std::string Fixed(double value, int precision, int digits) { return core::FormatFixed(value, precision, digits); }

void ShowAlarm(const std::string& kind, int waypoint, const std::string& text)
{
    NavigationViewOf().ShowNavigationArrow(kind, waypoint, text);
}

void AnnounceEndOfRoute(int target) { ShowAlarm("routeend", target, core::ResourceString("End of Route")); }

}  // namespace

TNavigationState& NavigationStateOf()
{
    static TNavigationState state;
    return state;
}

void ResetNavigationState() { NavigationStateOf() = {}; }
const platform::StateReset navigationReset{"navigation/navigation", ResetNavigationState};

namespace {
const platform::HostWatch watchedNavigationView{"InstallNavigationView", installedView};
}  // namespace
void InstallNavigationView(NavigationView* view) { installedView = view; }

namespace {
platform::Hook<void(bool)> navigationStateHook{"SetNavigationStateHook"};
}  // namespace

void SetNavigationStateHook(std::function<void(bool navigating)> hook) { navigationStateHook = std::move(hook); }

void NavigationStateChanged(bool navigating)
{
    navigationStateHook(navigating);
    data::StoreMapView().RepaintMap();
    data::StoreOverview().RefreshOverview();
}
// Chooses on each call, so callers get a usable view before one is installed and after it is
// removed. Don't keep the reference across an InstallNavigationView call.
NavigationView& NavigationViewOf() { return installedView ? *installedView : idleView; }

void ShowNavigationChoice()
{
    if (NavigationViewOf().NavControlOpen()) NavigationViewOf().RefreshNavControl();
    data::StoreMapView().RepaintMap();
    data::StoreOverview().RefreshOverview();
    MovingMapStateOf().LastPointerX = core::NoPixel;
}

// Needed for each new navigation: while EndOfRouteAnnounced stays set, CheckRouteLeg would not
// announce the end of the next route.
void ResetRouteLegState()
{
    TNavigationState& n = NavigationStateOf();
    n.LegPassed = n.Arrived = n.EndOfRouteAnnounced = false;
    n.InsideStartCircle = false;
}

namespace {
// The common last step of both starts. Callers fill RoutePoints first, because leg 1 refers to
// slot 1. Clearing the start points makes the next position the start of the new leg.
void BeginNavigation(int route, int target)
{
    TNavigationState& n = NavigationStateOf();
    core::TheSettings().ActiveRouteNumber = route;
    core::TheSettings().NavTargetWaypoint = target;
    core::TheSettings().ActiveRouteLeg = 1;
    core::TheSettings().NavigationMode = 1;
    n.PreviousWaypoint = -1;
    ClearStartPoints();
    ResetRouteLegState();
    ClearNavigationReadouts();
    MovingMapStateOf().LastPointerX = core::NoPixel;
}
}  // namespace

// Copies the zero-based list to slots counted from 1: {5, 9, 2} fills slots 1 to 3 and leaves slot
// 4 at 0. Points beyond RouteLimit are dropped. An empty list gives target -1, so NavigationActive
// then reports false.
void StartRouteNavigation(int route, const int* waypoints, int count)
{
    TNavigationState& n = NavigationStateOf();
    // Old points must go first: CheckRouteLeg takes a 0 in the slot after the current leg as the
    // end of the route, and a leftover number would lengthen it.
    n.RoutePoints.fill(0);
    const int limit = std::min(count, RouteLimit());
    for (int i = 0; i < limit; ++i) n.RoutePoints[static_cast<std::size_t>(i + 1)] = waypoints[i];
    BeginNavigation(route, n.RoutePoints[1] > 0 ? n.RoutePoints[1] : -1);
}

// A route of one point without a route number. Slot 2 stays 0, which marks the target as the last
// point.
void StartWaypointNavigation(int waypoint)
{
    TNavigationState& n = NavigationStateOf();
    n.RoutePoints.fill(0);
    n.RoutePoints[1] = waypoint;
    BeginNavigation(-1, waypoint);
}

// Leaves the start points and the autopilot flags as they are; the next BeginNavigation resets
// them. An open navigation window only gets its plain caption back, whereas DisableNavigation
// clears its contents.
void CancelNavigation()
{
    TNavigationState& n = NavigationStateOf();
    core::TheSettings().ActiveRouteNumber = core::TheSettings().NavTargetWaypoint = core::TheSettings().ActiveRouteLeg =
        -1;
    core::TheSettings().NavigationMode = -1;
    n.PreviousWaypoint = -1;
    n.RoutePoints.fill(0);
    if (NavigationViewOf().NavControlOpen()) NavigationViewOf().ShowPlainNavControlCaption();
    MovingMapStateOf().LastPointerX = core::NoPixel;
}

bool NavigationActive() { return IsWaypoint(core::TheSettings().NavTargetWaypoint); }

std::vector<std::string> ActiveRouteChoices()
{
    std::vector<std::string> lines;
    for (int r = 0; r <= std::min(core::TheSettings().NumRoutes, data::MaxRouteNumber); ++r) {
        const data::RouteRecord& route = data::RouteTable[static_cast<std::size_t>(r)];
        // A route counts as empty when its slot 1 holds no waypoint, whatever the later slots
        // contain.
        if (route.Wprr[1].WaypointNumber == 0) continue;
        char number[8];
        // Gives a fixed three-digit prefix, so route 7 is listed as "007 - name * description".
        std::snprintf(number, sizeof number, "%03d", r);
        lines.push_back(std::string(number) + " - " + route.Name + " * " + route.Description);
    }
    return lines;
}

// Starts the route from its filled slots only, which closes gaps: slots 4, 0, 7 become the points
// 4, 7, or 7, 4 when reversed. A route number out of range returns before anything changes, so a
// running navigation goes on.
void SetActiveRoute(int route, bool reversed)
{
    if (route < 0 || route > data::MaxRouteNumber) return;
    const data::RouteRecord& r = data::RouteTable[static_cast<std::size_t>(route)];
    std::vector<int> points;
    for (int j = 1; j <= RouteLimit(); ++j)
        if (const int wp = r.Wprr[static_cast<std::size_t>(j)].WaypointNumber; wp != 0) points.push_back(wp);
    if (reversed) std::reverse(points.begin(), points.end());
    NavigationStateOf().ReverseRoute = reversed;
    StartRouteNavigation(route, points.data(), static_cast<int>(points.size()));
}

// Restarts the navigation at a chosen waypoint of the list, keeping the active route number. From
// 5 in {3, 5, 8} it runs 5, 8, or 5, 3 when reversed. If the waypoint is not listed, the result is
// false and the running navigation is untouched.
bool NavigateAlongListFrom(const std::vector<int>& listed, int waypoint, bool reversed)
{
    if (waypoint <= 0) return false;
    std::vector<int> points;
    if (!reversed) {
        const auto from = std::find(listed.begin(), listed.end(), waypoint);
        for (auto it = from; it != listed.end(); ++it)
            if (*it != 0) points.push_back(*it);
    } else {
        // Searching from the back makes a repeated waypoint start at its last occurrence, the
        // first one met in the direction of travel.
        const auto from = std::find(listed.rbegin(), listed.rend(), waypoint);
        for (auto it = from; it != listed.rend(); ++it)
            if (*it != 0) points.push_back(*it);
    }
    if (points.empty()) return false;
    StartRouteNavigation(core::TheSettings().ActiveRouteNumber, points.data(), static_cast<int>(points.size()));
    return true;
}

// Builds one row for each slot with a waypoint number or a name. Legs run from the previous row
// that was kept, so an empty slot between two points is bridged, not counted as a stop.
std::vector<RouteDetailRow> RouteDetailRows(int route)
{
    std::vector<RouteDetailRow> rows;
    if (route < 0 || route > data::MaxRouteNumber) return rows;
    const data::RouteRecord& r = data::RouteTable[static_cast<std::size_t>(route)];
    double sum = 0;
    const data::RouteWpRecord* previous = nullptr;
    for (int j = 1; j <= RouteLimit(); ++j) {
        const data::RouteWpRecord& p = r.Wprr[static_cast<std::size_t>(j)];
        if (p.WaypointNumber == 0 && core::IsBlank(p.Name)) continue;
        RouteDetailRow row{j, p.WaypointNumber, p.Name, {}, {}, {}, {}};
        // The row of slot 1 has no leg behind it and carries the unit and the word for bearing in
        // its value columns instead.
        if (j == 1) {
            row.Leg = row.Accumulated = ShortUnit();
            row.True = row.Magnetic = core::ResourceString("Bearing");
        } else if (previous) {
            const double d = Distance(previous->Lat, previous->Lon, p.Lat, p.Lon);
            sum += d;
            const double b = geodesy::BearingDegrees(previous->Lat, previous->Lon, p.Lat, p.Lon);
            // The variation is taken at the start of the leg, the same point the true bearing is
            // measured from. Without a usable variation the result is core::Unknown and the column
            // shows dashes.
            const double m = geodesy::TrueToMagneticBearing(geodesy::kNoMagneticVariation, b, previous->Lat,
                                                            previous->Lon, data::ManualMagneticVariation());
            row.Leg = core::TrimBlanks(Fixed(d, 10, 3));
            row.Accumulated = core::TrimBlanks(Fixed(sum, 10, 3));
            row.True = core::TrimBlanks(Fixed(b, 10, 1));
            row.Magnetic = m == core::Unknown ? "---" : core::TrimBlanks(Fixed(m, 10, 1));
        }
        previous = &p;
        rows.push_back(row);
    }
    return rows;
}

void DisableNavigation()
{
    TNavigationState& n = NavigationStateOf();
    core::TheSettings().ActiveRouteNumber = core::TheSettings().NavTargetWaypoint = core::TheSettings().ActiveRouteLeg =
        -1;
    core::TheSettings().NavigationMode = -1;
    n.PreviousWaypoint = -1;
    n.LegStartLat = n.LegStartLon = 0;
    n.RoutePoints.fill(0);
    ClearNavigationReadouts();
}

void ClearStartPoints()
{
    TNavigationState& n = NavigationStateOf();
    n.LegStartLat = n.LegStartLon = n.OriginLat = n.OriginLon = 0;
}

void ClearNavigationReadouts()
{
    if (NavigationViewOf().NavControlOpen()) NavigationViewOf().ClearNavControl();
}

bool SetLegStart(double lat, double lon)
{
    TNavigationState& n = NavigationStateOf();
    // One coordinate other than 0 is enough to count as set, so a start on the equator at
    // longitude 10 is kept. Once set, later positions don't move the leg start.
    if (n.LegStartLat != 0 || n.LegStartLon != 0) return false;
    n.LegStartLat = lat;
    n.LegStartLon = lon;
    return true;
}

// Sets the leg start first, then decides the origin. A position outside the target's start circle
// becomes the origin itself. Inside the circle, a route with a second point goes straight on to
// leg 2, and a sole target is announced as reached.
bool SetStartPoints(double lat, double lon)
{
    TNavigationState& n = NavigationStateOf();
    const bool repaint = SetLegStart(lat, lon);
    // Once the origin is set, nothing below runs again until it is cleared. Inside the circle of a
    // sole ordinary target the origin stays unset on purpose, so each position measures the circle
    // anew.
    if (n.OriginLat != 0 || n.OriginLon != 0) return repaint;
    const int target = core::TheSettings().NavTargetWaypoint;
    if (IsWaypoint(target) &&
        geodesy::DistanceInUnit("meters", lat, lon, Waypoint(target).Lat, Waypoint(target).Lon) < StartCircleMetres) {
        const data::WayPoints& wp = Waypoint(target);
        if (n.RoutePoints[2] == 0) {
            // For this format the waypoint itself becomes the start, without an end-of-route
            // alarm, even though the position lies within the circle.
            if (wp.DisplayFormat == ManOverboardFormat) {
                n.OriginLat = n.LegStartLat = wp.Lat;
                n.OriginLon = n.LegStartLon = wp.Lon;
            } else if (!n.InsideStartCircle) {
                // Once per visit of the circle, not on every fix inside it.
                n.InsideStartCircle = true;
                AnnounceEndOfRoute(target);
                if (NavigationViewOf().NavControlOpen()) NavigationViewOf().RefreshNavControl();
            }
            return repaint;
        }
        // Overwrites the leg start SetLegStart has just taken from the position, so leg 2 runs
        // from the waypoint. With points 5, 9 and a position 60 metres from 5, the previous
        // waypoint becomes 5, the target 9 and the leg 2.
        n.OriginLat = n.LegStartLat = wp.Lat;
        n.OriginLon = n.LegStartLon = wp.Lon;
        n.PreviousWaypoint = target;
        core::TheSettings().NavTargetWaypoint = n.RoutePoints[2];
        core::TheSettings().ActiveRouteLeg = 2;
        return true;
    }
    n.InsideStartCircle = false;
    n.OriginLat = lat;
    n.OriginLon = lon;
    return repaint;
}

// Converts to the small unit in which proximity distances are compared: feet for miles and
// nautical miles, metres for kilometres. Half a mile gives 2640, half a kilometre 500.
double ToProximityUnits(double distanceInUserUnit)
{
    if (UnitIs("Miles")) return distanceInUserUnit * 5280.0;
    if (UnitIs("Nautical Miles")) return distanceInUserUnit * 6076.115486;
    return distanceInUserUnit * 1000.0;
}

// Ends a leg when the position is close enough to the target or has passed it, then moves on to
// the next point or announces the end. Passing is judged by two bearings seen from the waypoint,
// to the leg start and to the position. With the leg start at 180 degrees and the position at 45,
// they differ by 135, more than 90, so the waypoint lies behind.
void CheckRouteLeg(double lat, double lon)
{
    TNavigationState& n = NavigationStateOf();
    const int target = core::TheSettings().NavTargetWaypoint;
    if ((lat == 0 && lon == 0) || (n.LegStartLat == 0 && n.LegStartLon == 0) || !IsWaypoint(target)) return;
    const data::WayPoints& wp = Waypoint(target);
    const double b1 = geodesy::BearingDegrees(wp.Lat, wp.Lon, n.LegStartLat, n.LegStartLon);
    double b2 = geodesy::BearingDegrees(wp.Lat, wp.Lon, lat, lon);
    // Bearings jump at north, so one side is shifted before subtracting. With b1 = 10 and b2 =
    // 350, b2 becomes -10 and the difference 20; unshifted, 340 would count as passed.
    if (b1 <= 90 && b2 > 270) b2 -= 360;
    // The mirrored case: b1 = 350 and b2 = 10 become 350 and 370. For b1 between 90 and 270 no
    // shift is needed, because the plain difference stays within 270 and so gives the right answer
    // to the 90-degree test.
    if (b1 >= 270 && b2 >= 0 && b2 < 90) b2 += 360;
    bool now = false;
    if (std::fabs(b2 - b1) > 90) now = n.LegPassed = true;
    if (core::TheSettings().RouteWaypointProximity >= ToProximityUnits(Distance(lat, lon, wp.Lat, wp.Lon)))
        now = n.Arrived = true;
    if (!now) return;

    const int leg = core::TheSettings().ActiveRouteLeg;
    // The range test keeps the index within the route slots. On the last possible leg, or with no
    // leg, it gives 0, which is handled as the end of the route.
    const int next = leg >= 1 && leg < RouteLimit() ? n.RoutePoints[static_cast<std::size_t>(leg + 1)] : 0;
    if (next != 0) {
        ShowAlarm("routewp", target, core::ResourceString("Starting next Leg") + " ");
        // The new leg starts at the waypoint and not at the current position, so cross track is
        // measured from the line between the two route points. At most one leg is advanced per
        // call.
        n.LegStartLat = wp.Lat;
        n.LegStartLon = wp.Lon;
        n.PreviousWaypoint = target;
        core::TheSettings().NavTargetWaypoint = next;
        core::TheSettings().ActiveRouteLeg = leg + 1;
        return;
    }
    // The target stays in place at the end of a route, so later positions near it come here again.
    // The flag limits the alarm to one.
    if (!n.EndOfRouteAnnounced) {
        n.EndOfRouteAnnounced = true;
        AnnounceEndOfRoute(target);
    }
    if (NavigationViewOf().NavControlOpen() && wp.DisplayFormat != ManOverboardFormat)
        NavigationViewOf().ShowArrivalState();
}

// Raises one alarm per approach. State 2 means the alarm was given, and it returns to 0 outside
// the distance. With 200 metres set, positions at 150, 140, 250 and 150 metres alarm on the first
// and the last.
void CheckProximityWaypoints(double lat, double lon)
{
    if (lat == 0 && lon == 0) return;
    TNavigationState& n = NavigationStateOf();
    for (int i = 1; i <= data::WaypointSlots; ++i) {
        const data::WayPoints& wp = Waypoint(i);
        // A distance of 0 or less turns the check off for that waypoint, and one at (0, 0) is
        // treated as having no position.
        if (wp.ProximityDistance <= 0 || (wp.Lat == 0 && wp.Lon == 0)) continue;
        int& state = n.ProximityAlarmState[static_cast<std::size_t>(i)];
        const double d = ToProximityUnits(Distance(lat, lon, wp.Lat, wp.Lon));
        if (wp.ProximityDistance > d) {
            if (state != 2) {
                state = 2;
                ShowAlarm("wp", i, core::ResourceString("Approaching Proximity Waypoint") + " " + wp.Name);
            }
        } else {
            state = 0;
        }
    }
}

void CheckAlarmZones(double lat, double lon)
{
    TNavigationState& n = NavigationStateOf();
    for (int t = 1; t <= data::MapTrackCount; ++t) {
        if (data::MapTrackTable[static_cast<std::size_t>(t)].TrackStyle != 20) continue;
        // The state is kept per track, so overlapping zones each give their own alarm, once per
        // entry.
        int& state = n.ZoneState[static_cast<std::size_t>(t)];
        // The longitude goes before the latitude here, the reverse of the distance and bearing
        // calls.
        if (data::PointInMapTrackArea(t, lon, lat)) {
            if (state != 2) {
                state = 2;
                ShowAlarm("az", 0, core::ResourceString("Entering Alarm Zone"));
            }
        } else {
            state = 0;
        }
    }
}

// Sums the legs beyond the current target, in the user's unit; the way to the target itself is not
// included, and MakeNavControlTexts adds it. With points 4, 7, 9 on leg 2, slot 2 is the target,
// so only 7 to 9 counts. Without an active leg the result is 0.
double RouteRemainingDistance()
{
    const TNavigationState& n = NavigationStateOf();
    double sum = 0;
    int last = 0;
    for (int i = std::max(core::TheSettings().ActiveRouteLeg, 1); i <= RouteLimit(); ++i) {
        const int wp = n.RoutePoints[static_cast<std::size_t>(i)];
        if (!IsWaypoint(wp)) continue;
        if (last) sum += Distance(Waypoint(last).Lat, Waypoint(last).Lon, Waypoint(wp).Lat, Waypoint(wp).Lon);
        last = wp;
    }
    return core::TheSettings().ActiveRouteLeg >= 1 ? sum : 0;
}

// Without a target only the speed is filled in, and VmgKmh equals it. Distance and CrossTrack are
// in the user's unit; their Km counterparts are what the autopilot input takes.
NavigationValues ComputeNavigationValues(double lat, double lon, double course, double speedKnots)
{
    const TNavigationState& n = NavigationStateOf();
    NavigationValues v;
    v.SpeedKmh = 1.852 * speedKnots;
    v.VmgKmh = v.SpeedKmh;
    const int target = core::TheSettings().NavTargetWaypoint;
    if (!IsWaypoint(target)) return v;
    const data::WayPoints& wp = Waypoint(target);
    v.HasTarget = true;
    v.DestId = std::to_string(target);
    // "0" stands for a leg that began at a position and not at a waypoint.
    v.OriginId = n.PreviousWaypoint == -1 ? "0" : std::to_string(n.PreviousWaypoint);
    v.Distance = Distance(lat, lon, wp.Lat, wp.Lon);
    v.DistanceKm = ToKm(v.Distance);
    v.BearingToTarget = geodesy::BearingDegrees(lat, lon, wp.Lat, wp.Lon);
    if (n.LegStartLat != 0 || n.LegStartLon != 0) {
        v.HasLegStart = true;
        const double dl = Distance(n.LegStartLat, n.LegStartLon, lat, lon);
        const double bp = geodesy::BearingDegrees(n.LegStartLat, n.LegStartLon, lat, lon);
        v.LegBearing = geodesy::BearingDegrees(n.LegStartLat, n.LegStartLon, wp.Lat, wp.Lon);
        // The angle at the leg start between the leg and the position, times the distance covered,
        // gives the offset from the line. With a leg bearing of 90, a position at bearing 120 and
        // 2 km away, sin(30) * 2 = 1 km. Positive is right of the leg, negative left.
        v.CrossTrack = std::sin((bp - v.LegBearing) * std::numbers::pi / 180.0) * dl;
        v.CrossTrackSide = v.CrossTrack < 0   ? core::ResourceString("Left")
                           : v.CrossTrack > 0 ? core::ResourceString("Right")
                                              : std::string();
        v.CrossTrackKm = ToKm(std::fabs(v.CrossTrack));
    }
    // An unknown course gives no speed made good (the cosine of 777 degrees means nothing).
    v.VmgKmh = course == gps::NoCourse ? core::Unknown
                                       : std::cos((course - v.BearingToTarget) * std::numbers::pi / 180.0) * v.SpeedKmh;
    return v;
}

namespace {
// H:MM:SS with the seconds of the last minute truncated, or rounded as the "Route
// Remaining" window shows them.
std::string HoursText(double hours, bool roundSeconds)
{
    const double h = std::trunc(hours);
    const int mm = static_cast<int>(std::trunc((hours - h) * 60.0));
    const double seconds = (hours * 60.0 - std::trunc(hours * 60.0)) * 60.0;
    const int ss = static_cast<int>(roundSeconds ? std::round(seconds) : std::trunc(seconds));
    char text[48];
    std::snprintf(text, sizeof text, "%.0f:%02d:%02d", h, mm, ss);
    return text;
}
}  // namespace

std::string TimeEnRouteText(double hours) { return HoursText(hours, false); }

// Takes the distance in the user's unit but the speed in km/h, hence the conversion before
// dividing. A negative distance leaves all texts empty; without speed or distance only the
// distance text is filled.
RouteRemainingTexts RemainingTexts(double remaining, double speedKmh)
{
    RouteRemainingTexts t;
    if (remaining < 0) return t;
    t.Distance = (Fixed(remaining, 10, 3) + " " + ShortUnit()).substr(0, 20);
    const double km = ToKm(remaining);
    if (speedKmh <= 0 || km <= 0) return t;
    const double hours = km / speedKmh;
    t.Ete = HoursText(hours, true);
    // The clock counts in days, so hours are divided by 24: 30 km at 60 km/h adds half an hour,
    // about 0.0208.
    t.Eta = data::FormatTrackTime(platform::GetClock().Now() + hours / 24.0);
    return t;
}

namespace {

SpeedReadout MakeSpeedReadout(double speedKnots, double course, double magCourse)
{
    SpeedReadout r;
    // The speed stays in knots for any unit other than the two tested; 10 knots show as 11.5 in
    // MPH and 18.5 in KPH.
    double s = speedKnots;
    if (core::IsUnit(core::TheSettings().SpeedUnit, "MPH"))
        s *= 1.150779448;
    else if (core::IsUnit(core::TheSettings().SpeedUnit, "KPH"))
        s *= 1.852;
    const auto angle = [](double a) {
        return a == gps::NoCourse ? std::string("???") : core::TrimBlanks(Fixed(a, 3, 0));
    };
    r.Speed = core::TrimBlanks(Fixed(s, 7, 1));
    r.Course = angle(course);
    r.MagCourse = angle(magCourse);
    r.RolledCaption = core::ResourceString("Sp : %1   Tr : %2   Mag : %3", {r.Speed, r.Course, r.MagCourse});
    const double feet = gps::FixStateOf().AltitudeFt;
    // The depth test comes first because depth is read from the same AltitudeFt field and must not
    // be labelled as an altitude.
    if (gps::FixStateOf().DepthSeen) {
        r.Altitude = gps::DepthReadoutText(feet);
    } else if (feet == core::NoAltitude) {
        r.Altitude = "???";
    } else {
        const bool metres = core::IsUnit(core::TheSettings().AltitudeUnit, "Meters");
        r.Altitude = core::TrimBlanks(Fixed(metres ? std::round(feet * 0.3048) : feet, 5, 0)) +
                     core::ResourceString(metres ? "m" : "ft");
    }
    return r;
}

// Call this only with values whose HasTarget is true, since the target number indexes the waypoint
// table unchecked.
NavControlTexts MakeNavControlTexts(const NavigationValues& v)
{
    NavControlTexts t;
    const data::WayPoints& wp = Waypoint(core::TheSettings().NavTargetWaypoint);
    const std::string u = ShortUnit();
    t.NextWp = wp.Name;
    t.Distance = Fixed(v.Distance, 10, 3) + " " + u;
    t.RemainingDistance = RouteRemainingDistance() + v.Distance;
    t.SpeedKmh = v.SpeedKmh;
    if (v.HasLegStart) {
        t.ShowXte = true;
        t.Xte = Fixed(std::fabs(v.CrossTrack), 8, 3) + " " + v.CrossTrackSide;
    }
    double m = gps::NoCourse;
    if (gps::FixStateOf().MagVar != geodesy::kNoMagneticVariation) {
        // fmod keeps the sign, so a bearing of 5 with a variation of 10 gives -5, and adding 360
        // makes it 355. Without a known variation m keeps NoCourse and the true bearing is shown.
        m = std::fmod(v.BearingToTarget - gps::FixStateOf().MagVar, 360.0);
        if (m < 0) m += 360.0;
    }
    t.Cts = core::TrueBearings() || m == gps::NoCourse
                ? Fixed(v.BearingToTarget, 10, 0) + " " + core::ResourceString("Tr")
                : Fixed(m, 10, 0) + " " + core::ResourceString("Mg");
    // A speed of 0 would divide by zero, so the times are left out. They use the plain speed, not
    // the speed made good, and so don't depend on the course.
    if (v.SpeedKmh > 0) {
        const double hours = v.DistanceKm / v.SpeedKmh;
        t.ShowTimes = true;
        t.Ete = TimeEnRouteText(hours);
        t.Eta = data::FormatTrackTime(platform::GetClock().Now() + hours / 24.0);
    }
    t.Caption = core::ResourceString("[%1]  D:%2 %3  CTS:%4", {wp.Name, Fixed(v.Distance, 10, 3), u, t.Cts});
    return t;
}

}  // namespace

// Computes the navigation values once and uses them for both the navigation window and the
// autopilot, and not at all when neither needs them. Without a position v keeps its defaults, yet
// an active autopilot is still sent its input, with ValidFix false.
void UpdateNavigationDisplays(double speedKnots, double course, double magCourse)
{
    MovingMapStateOf().SpeedKnots = speedKnots;
    NavigationView& view = NavigationViewOf();
    if (view.MovingMapControlOpen()) view.ShowSpeedReadout(MakeSpeedReadout(speedKnots, course, magCourse));

    const bool navOpen = view.NavControlOpen();
    const bool position = gps::FixStateOf().Lat != 0 || gps::FixStateOf().Lon != 0;
    NavigationValues v;
    if (position && (navOpen || core::TheSettings().ApActive)) {
        v = ComputeNavigationValues(gps::FixStateOf().Lat, gps::FixStateOf().Lon, course, speedKnots);
        if (navOpen && v.HasTarget) view.ShowNavControlTexts(MakeNavControlTexts(v));
    }
    if (!core::TheSettings().ApActive) return;
    const TNavigationState& n = NavigationStateOf();
    AutopilotInput in;
    in.ValidFix = position;
    in.SteerSide = v.CrossTrackSide;
    in.HasTarget = v.HasTarget;
    in.Arrived = n.Arrived;
    in.Passed = n.LegPassed;
    // Without a target VmgKmh would merely repeat the speed, so the autopilot is given Unknown
    // instead.
    in.VmgKmh = v.HasTarget ? v.VmgKmh : core::Unknown;
    in.LegBearing = v.LegBearing;
    in.BearingToTarget = v.BearingToTarget;
    in.DistanceKm = v.DistanceKm;
    if (v.HasTarget) {
        in.TargetLat = Waypoint(core::TheSettings().NavTargetWaypoint).Lat;
        in.TargetLon = Waypoint(core::TheSettings().NavTargetWaypoint).Lon;
    }
    in.DestId = v.DestId;
    in.OriginId = v.OriginId;
    in.XteKm = v.CrossTrackKm;
    in.MagVar = gps::FixStateOf().MagVar;
    in.MagCourse = magCourse;
    in.Course = course;
    in.SpeedKmh = 1.852 * speedKnots;
    in.Lat = gps::FixStateOf().Lat;
    in.Lon = gps::FixStateOf().Lon;
    SendAutopilotSentences(in);
}

void ConnectNavigation()
{
    NavigationHooks& hooks = Navigation();
    hooks.UpdateNavigationDisplays = UpdateNavigationDisplays;
    hooks.ClearStartPoints = ClearStartPoints;
    hooks.ClearReadouts = ClearNavigationReadouts;
    hooks.SetStartPoints = SetStartPoints;
    hooks.SetLegStart = SetLegStart;
    hooks.CheckRouteLeg = CheckRouteLeg;
    hooks.CheckProximityWaypoints = CheckProximityWaypoints;
    hooks.CheckAlarmZones = CheckAlarmZones;
    hooks.OpenAutopilot = [](bool simulator) {
        // With the autopilot switched off there is nothing to open, and true keeps callers from
        // taking that for a failure.
        return !core::TheSettings().ApActive || OpenAutopilotOutput(simulator);
    };
    hooks.CloseAutopilot = [] {
        if (AutopilotStateOf().AutopilotPortOpen || AutopilotStateOf().SimulatorOutput) ReleaseAutopilotPort();
    };
}

// Replaces the whole struct, so hooks installed by others on Navigation() are dropped as well.
void DisconnectNavigation()
{
    NavigationHooks& hooks = Navigation();
    hooks = {};
}

}  // namespace navigation
