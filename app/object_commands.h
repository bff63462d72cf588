// The commands of the object popup menu that change the stores (a map feature or a track
// point made at a waypoint, a track point snapped to track 1, a new track section) and
// the marks of the box selection: which waypoints, events or points of track 1 lie in a
// drawn box.
#pragma once

#include "platform/hook.h"
#include "data/polygons.h"

#include <array>
#include <functional>
#include <span>

namespace data {
class MapObjectControl;
struct TTrackPointRec;
}  // namespace data

namespace app {

// What the selection has marked: 0 nothing, 1 waypoints, 2 events, 3 points of track 1.
extern int MarkedObjectKind;

// The window side's part of marking; empty hooks do nothing.
struct MarkHooks {
    // A waypoint or event control shows itself marked or not and repaints.
    platform::Hook<void(data::MapObjectControl& control, bool marked)> ShowMarked{"MarkHooks.ShowMarked"};
};
MarkHooks& ObjectMarkHooks();

// ---- marking. The area holds the box's corners as (longitude, latitude) = (x, y).
void MarkWaypointsInArea(std::span<const data::PolyPoint> area);
void MarkEventsInArea(std::span<const data::PolyPoint> area);
void MarkTrackPointsInArea(std::span<const data::PolyPoint> area);
// Marks by the selection mode that is on (1 waypoints, 2 events, 3 track points; others
// mark nothing).
void MarkObjectsInArea(std::span<const data::PolyPoint> area, int selectMode);
// The box drawn on the map as its five lat/lon corners -> the four (lon, lat) corners.
std::array<data::PolyPoint, 4> BoxOutlineToArea(std::span<const double, 10> outline);
void UnmarkAllWaypoints();
void UnmarkAllEvents();
void UnmarkAllTrackPoints();
// Marks the waypoints within the distance (metres) of the position; others stay as they are.
void MarkWaypointsWithinDistance(double lat, double lon, double metres);
// "Select Nearest Waypoints": marks, in place of every earlier mark, the waypoints on the
// map within the distance of the named waypoint or (a source starting with "*") of any
// point of track 1; the distance as core::TypedNumberString gives the box's text, refused
// when it is anything but one number. The message to show when it cannot, else "".
std::string SelectNearestWaypoints(const std::string& source, const std::string& distanceText,
                                   const std::string& unit);

// ---- the marked objects of MarkedObjectKind
// Asks "All Selected Objects will be Deleted" / "Continue" and deletes only on Yes.
void DeleteMarkedObjects();
void DeleteMarkedWaypoints();
void DeleteMarkedEvents();
// Writes the marked objects to a new file (the file dialog asks for its name).
void SaveMarkedObjects();
void InvertMarking();

// ---- object popup commands
// "Create a Map Feature at Wp": the feature's slot, or 0 after the beep and the message
// when every slot is taken.
int CreateMapFeatureAtWaypoint(int waypoint);
// "Create a Track Point at Wp": appended to track 1 at the current time; false when the
// point could not be had.
bool CreateTrackPointAtWaypoint(int waypoint);
// "New Track Section": the point starts a segment (or no longer does).
void SetNewTrackSection(data::TTrackPointRec& point, bool starts);
// "Snap to Closest Track Point" / "... Track Line": the point moves onto track 1 and its
// cached pixel is dropped; false when nothing of track 1 was near enough.
bool SnapTrackPoint(data::TTrackPointRec& point, bool toLine);

}  // namespace app
