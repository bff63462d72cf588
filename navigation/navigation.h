// Navigation to one waypoint or along the active route while the moving map runs: the
// navigation state, the first-fix rules, the per-fix leg, proximity and alarm-zone checks
// with their alarms, and the navigation read-outs that also feed the autopilot output.
// The windows are reached through NavigationView; without one every alarm and read-out
// goes nowhere.
#pragma once

#include "core/unknown_values.h"
#include "data/object_tables.h"
#include "data/track_store.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace navigation {

// The target, the active route and the leg position are the settings' NavTargetWaypoint,
// ActiveRouteNumber and ActiveRouteLeg (the data layer renumbers and clears them with
// the objects); the route colours are the settings' LegLineColor and ActiveLegLineColor.
// Everything else of a navigation lives here.
struct TNavigationState {
    std::array<int, data::RoutePointSlots + 1> RoutePoints{};  // waypoint numbers 1..255, 0 = empty
    int PreviousWaypoint = -1;
    double LegStartLat = 0, LegStartLon = 0;  // (0, 0) = not yet set
    double OriginLat = 0, OriginLon = 0;      // marked "Start" on the map
    bool LegPassed = false;
    bool Arrived = false;
    bool EndOfRouteAnnounced = true;
    bool ReverseRoute = false;  // the active route runs from its last point to its first
    // The first fixes of a single-target navigation came within 100 m of the target and
    // "End of Route" was given: it is given again only after leaving that circle.
    bool InsideStartCircle = false;
    std::array<int, data::WaypointSlots + 1> ProximityAlarmState{};  // 0 not alarmed, 2 given
    std::array<int, data::MapTrackCount + 1> ZoneState{};            // 0 outside, 2 given
};

TNavigationState& NavigationStateOf();
void ResetNavigationState();

// The values of one read-out, in the user's distance unit unless named otherwise;
// core::Unknown where there is no target or no leg start.
struct NavigationValues {
    bool HasTarget = false;
    bool HasLegStart = false;
    double Distance = core::Unknown;  // position to target
    double DistanceKm = core::Unknown;
    double BearingToTarget = core::Unknown;  // true
    double LegBearing = core::Unknown;       // true, leg start to target
    double CrossTrack = 0;                // signed, user's unit (right of the leg positive)
    double CrossTrackKm = core::Unknown;     // |CrossTrack| in km
    std::string CrossTrackSide;           // "Left", "Right" or empty
    double VmgKmh = 0;
    double SpeedKmh = 0;
    std::string DestId, OriginId;
};

// The navigation control window's texts of one fix.
struct NavControlTexts {
    std::string NextWp, Distance, Xte, Cts, Ete, Eta, Caption;
    bool ShowXte = false, ShowTimes = false;
    double RemainingDistance = 0;  // user's unit, from the position to the route end
    double SpeedKmh = 0;
};

// The moving-map control window's read-outs.
struct SpeedReadout {
    std::string Speed, Course, MagCourse, Altitude, RolledCaption;
};

// What the engine needs of the windows; the main window installs it.
class NavigationView {
public:
    virtual ~NavigationView() = default;
    // An alarm: kind "routewp", "routeend", "wp" or "az" (waypoint 0 for "az").
    virtual void ShowNavigationArrow(const std::string& kind, int waypoint, const std::string& text) = 0;
    virtual void RepaintMap() = 0;
    virtual bool NavControlOpen() = 0;
    virtual void RefreshNavControl() = 0;
    virtual void ShowArrivalState() = 0;
    virtual void ShowNavControlTexts(const NavControlTexts& texts) = 0;
    // The navigation control window's six read-outs emptied, and its caption back to
    // "Navigation Control" from the rolled-up read-out.
    virtual void ClearNavControl() = 0;
    virtual void ShowPlainNavControlCaption() = 0;
    virtual bool MovingMapControlOpen() = 0;
    virtual void ShowSpeedReadout(const SpeedReadout& readout) = 0;
};
void InstallNavigationView(NavigationView* view);  // nullptr: none
NavigationView& NavigationViewOf();

// ---- starting and ending a navigation
void ResetRouteLegState();
// The active route from its waypoint numbers in order (at most "Number of Waypoints per
// Route" are taken).
void StartRouteNavigation(int route, const int* waypoints, int count);
void StartWaypointNavigation(int waypoint);
void CancelNavigation();
bool NavigationActive();
// The main window shows whether navigation runs (the "Navigate To" and "Cancel
// Navigation" items); installed by the main window.
void SetNavigationStateHook(std::function<void(bool navigating)> hook);
// A navigation window started or ended navigation: menu items and map follow.
void NavigationStateChanged(bool navigating);
// After the window choosing a route or a waypoint to navigate to has closed: the navigation
// control, the map and the overview show the choice, and the pointer is worked out anew.
void ShowNavigationChoice();

// ---- the route windows
// "nnn - name * description" of every route whose first point holds a waypoint; empty
// when there is none.
std::vector<std::string> ActiveRouteChoices();
// Follows a route of the route table, forwards or from its last point to its first.
void SetActiveRoute(int route, bool reversed);
// Navigation along the listed waypoints of a route from the row holding `waypoint`: to
// the end, or (reversed) back to the first row. The active route stays as it is. False,
// and nothing changed, for a row without a waypoint (waypoint 0).
bool NavigateAlongListFrom(const std::vector<int>& listed, int waypoint, bool reversed);
// One row of the "Route Detail" list: the point position, waypoint number and name, and
// the leg texts (the first point's row carries the column headings of the unit).
struct RouteDetailRow {
    int Num = 0, WaypointNumber = 0;
    std::string Name, Leg, Accumulated, True, Magnetic;
};
std::vector<RouteDetailRow> RouteDetailRows(int route);
// Ends navigation without the menu and map updates of CancelNavigation; the read-outs
// of the ended navigation are emptied.
void DisableNavigation();
// The "Route Remaining" texts of a remaining length (user's unit, negative = unknown) at
// a speed; times stay empty without speed or distance.
struct RouteRemainingTexts {
    std::string Distance, Ete, Eta;
};
RouteRemainingTexts RemainingTexts(double remaining, double speedKmh);

// ---- the moving map's per-fix seams
void ClearStartPoints();
// The navigation control window, when open, drops the read-outs of an earlier target or run.
void ClearNavigationReadouts();
// The first-fix rules; true when the map needs repainting.
bool SetStartPoints(double lat, double lon);
// The leg start := the point when it is (0, 0); the origin is left alone. True when set.
bool SetLegStart(double lat, double lon);
void CheckRouteLeg(double lat, double lon);
void CheckProximityWaypoints(double lat, double lon);
void CheckAlarmZones(double lat, double lon);
double RouteRemainingDistance();
void UpdateNavigationDisplays(double speedKnots, double course, double magCourse);

// ---- pieces of the read-outs
// A distance in the user's unit as metres (kilometres) or feet (miles, nautical miles),
// the unit proximity distances are given in.
double ToProximityUnits(double distanceInUserUnit);
NavigationValues ComputeNavigationValues(double lat, double lon, double course, double speedKnots);
// Hours as H:MM:SS (hours not padded).
std::string TimeEnRouteText(double hours);

// Installs the navigation and autopilot into the moving map's seams; DisconnectNavigation
// empties them again.
void ConnectNavigation();
void DisconnectNavigation();

}  // namespace navigation
