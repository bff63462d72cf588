// Object popup commands on the stores, and the box selection's marks.
#include "app/object_commands.h"
#include "core/unknown_values.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/object_stores.h"
#include "data/map_object_control.h"
#include "data/map_open_hooks.h"
#include "data/object_tables.h"
#include "data/route_table.h"
#include "data/event_file.h"
#include "data/symbols.h"
#include "data/track_file.h"
#include "data/track_revision.h"
#include "data/track_store.h"
#include "data/waypoint_file.h"
#include "geodesy/distance_bearing.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/state_reset.h"

namespace app {

// Says which store the marks belong to: 0 none, 1 waypoints, 2 events, 3 points of track 1.
// Deleting, saving and inverting act on that one kind, while the marks themselves sit in the
// records.
int MarkedObjectKind = 0;
const platform::StateReset objectCommandsReset{"app/object_commands", [] { MarkedObjectKind = 0; }};

MarkHooks& ObjectMarkHooks()
{
    // No reset: seams only, which the test programs and shut-down empty
    static MarkHooks hooks;
    return hooks;
}

namespace {

// PointInArea wants longitude before latitude, the reverse of this function's own order; swapping
// them would test the wrong place.
bool Inside(std::span<const data::PolyPoint> area, double lat, double lon)
{
    return data::PointInArea(static_cast<int>(area.size()), area, lon, lat);
}

void ShowMarked(data::MapObjectControl& control, bool marked)
{
    ObjectMarkHooks().ShowMarked(control, marked);
}

// Walks track 1 with the progress text of long tracks, then repaints.
template <class Fn> void ForEachTrack1Point(Fn fn)
{
    int count = 0;
    // Next is read after fn has run, so fn may change a point but must not free it.
    for (data::TTrackPointRec* p = data::TrackTable[1].Head; p; p = p->Next) {
        fn(*p);
        if (++count % 100 == 0)
            data::StoreStatus().SetStatusText(0, core::ResourceString("Track Point") + " " + std::to_string(count) + " "
                                              + core::ResourceString("Processed"));
    }
    data::StoreMapView().RepaintMap();
}

}  // namespace

// ---------------------------------------------------------------- marking

void MarkWaypointsInArea(std::span<const data::PolyPoint> area)
{
    for (int n = 1; n <= data::WaypointSlots; ++n) {
        data::WayPoints& wp = data::WaypointTable[std::size_t(n)];
        if (!wp.Control) continue;
        const bool inside = Inside(area, wp.Lat, wp.Lon);
        if (inside) MarkedObjectKind = 1;
        // The mark is written both ways, so a new box replaces the earlier selection among the
        // waypoints with a control instead of adding to it.
        wp.Selected = inside ? 1 : 0;
        ShowMarked(*wp.Control, inside);
    }
}

void MarkEventsInArea(std::span<const data::PolyPoint> area)
{
    for (int n = 1; n <= data::EventSlots; ++n) {
        data::TEventRec& ev = data::EventTable[std::size_t(n)];
        if (!ev.Control) continue;
        const bool inside = Inside(area, ev.Lat, ev.Lon);
        if (inside) MarkedObjectKind = 2;
        ev.Marked = inside ? 1 : 0;
        ShowMarked(*ev.Control, inside);
    }
}

void MarkTrackPointsInArea(std::span<const data::PolyPoint> area)
{
    ForEachTrack1Point([&](data::TTrackPointRec& p) {
        // Set for each point walked, inside or not, so a box selects kind 3 whenever track 1 has
        // points.
        MarkedObjectKind = 3;
        p.Marked = Inside(area, p.Lat, p.Lon) ? 1 : 0;
    });
}

void MarkObjectsInArea(std::span<const data::PolyPoint> area, int selectMode)
{
    if (selectMode == 1)
        MarkWaypointsInArea(area);
    else if (selectMode == 2)
        MarkEventsInArea(area);
    else if (selectMode == 3)
        MarkTrackPointsInArea(area);
}

std::array<data::PolyPoint, 4> BoxOutlineToArea(std::span<const double, 10> outline)
{
    std::array<data::PolyPoint, 4> area;
    // Each pair changes places: i = 1 takes outline[3] and then outline[2]. The fifth pair,
    // outline[8] and outline[9], is not used.
    for (std::size_t i = 0; i < 4; ++i) area[i] = {outline[2 * i + 1], outline[2 * i]};
    return area;
}

void UnmarkAllWaypoints()
{
    // With the kind back at 0, deleting, saving and inverting have nothing to work on until
    // something is marked again. UnmarkAllEvents and UnmarkAllTrackPoints do the same.
    MarkedObjectKind = 0;
    for (int n = 1; n <= data::WaypointSlots; ++n) {
        data::WayPoints& wp = data::WaypointTable[std::size_t(n)];
        if (wp.Selected != 1) continue;
        // A hidden waypoint keeps no mark either, or the next save of the marked ones writes it.
        wp.Selected = 0;
        if (wp.Control) ShowMarked(*wp.Control, false);
    }
}

void UnmarkAllEvents()
{
    MarkedObjectKind = 0;
    for (int n = 1; n <= data::EventSlots; ++n) {
        data::TEventRec& ev = data::EventTable[std::size_t(n)];
        if (ev.Marked != 1) continue;
        ev.Marked = 0;
        if (ev.Control) ShowMarked(*ev.Control, false);
    }
}

void UnmarkAllTrackPoints()
{
    MarkedObjectKind = 0;
    ForEachTrack1Point([](data::TTrackPointRec& p) { p.Marked = 0; });
}

void MarkWaypointsWithinDistance(double lat, double lon, double metres)
{
    // Only adds marks and takes none away, so calls for several centres build up a union. A
    // waypoint at exactly the given distance is included.
    for (int n = 1; n <= data::WaypointSlots; ++n) {
        data::WayPoints& wp = data::WaypointTable[std::size_t(n)];
        // Only what the user sees: a hidden waypoint marked here would go with the next
        // delete or save of the marked ones.
        if (!wp.Control || !wp.Control->Visible() ||
            geodesy::DistanceInUnit("meters", lat, lon, wp.Lat, wp.Lon) > metres)
            continue;
        MarkedObjectKind = 1;
        wp.Selected = 1;
        ShowMarked(*wp.Control, true);
    }
}

// Returns an empty text on success and otherwise the message to show. All checks come before the
// unmarking, so bad input leaves the current selection alone.
std::string SelectNearestWaypoints(const std::string& source, const std::string& distanceText,
                                   const std::string& unit)
{
    if (core::IsBlank(source)) return core::ResourceString("Waypoint Name or Object not Specified");
    // A leading "*" means track 1 instead of a waypoint name; reading the first character relies
    // on the blank check above.
    const bool track = source[0] == '*';
    int from = 0;
    if (track) {
        if (!data::TrackTable[1].Head) return core::ResourceString("There is no Track available");
    } else if ((from = data::FindWaypointByName(source)) < 1) {
        return core::ResourceString("Start Waypoint not specified");
    }
    double value = 0;
    // Blank text skips the parse, leaves 0 and so gets the "not specified" answer below, as a
    // typed 0 does; other text that is no number is named in its own message.
    if (!core::IsBlank(distanceText) && !core::TryTextToNumber(distanceText, value))
        return core::NotANumberMessage("Distance", distanceText);
    if (value == 0) return core::ResourceString("Distance not specified");
    const double metres = value * core::RadiusUnitFactor(unit);
    // Must precede the marking: it sets the kind back to 0, and MarkWaypointsWithinDistance then
    // sets it to 1 only if a waypoint is near enough.
    UnmarkAllWaypoints();
    UnmarkAllEvents();
    if (!track) {
        MarkWaypointsWithinDistance(data::WaypointTable[std::size_t(from)].Lat, data::WaypointTable[std::size_t(from)].Lon,
                                    metres);
        return {};
    }
    // Scans the waypoint slots anew for each track point, so the time grows with the track's
    // length; a waypoint near several points is simply marked again.
    for (const data::TTrackPointRec* p = data::TrackTable[1].Head; p; p = p->Next)
        MarkWaypointsWithinDistance(p->Lat, p->Lon, metres);
    return {};
}

// ---------------------------------------------------------------- marked objects

void DeleteMarkedObjects()
{
    const auto answer = platform::MessageDlg(
        core::ResourceString("All Selected Objects will be Deleted") + "\r\n" + core::ResourceString("Continue"),
        platform::MsgDlgType::Warning, platform::mbYesNo);
    if (answer != platform::ModalResult::Yes) return;
    // The answer covers one kind only; with kind 0 nothing is deleted even after Yes.
    if (MarkedObjectKind == 1)
        DeleteMarkedWaypoints();
    else if (MarkedObjectKind == 2)
        DeleteMarkedEvents();
    else if (MarkedObjectKind == 3)
        data::DeleteMarkedTrackPoints();
}

void DeleteMarkedWaypoints()
{
    // Deleting empties a slot without moving the others, so the numbers stay valid while the loop
    // runs, and ObjectDeleted is told each one.
    for (int n = 1; n <= data::WaypointSlots; ++n) {
        data::WayPoints& wp = data::WaypointTable[std::size_t(n)];
        if (!wp.Control || wp.Selected != 1) continue;
        wp.Name.clear();
        wp.Lat = wp.Lon = 0;
        data::FreeControl(wp.Control);
        data::InitWaypointDisplay(n);
        data::ObjectDeleted(data::ObjectStore::Waypoints, n);
    }
    data::ShowWaypointCount();
    data::StoreOverview().RefreshOverview();
    data::StoreSimulator().SimGpsRefresh();
    data::UpdateWaypointFileButton(false);
}

void DeleteMarkedEvents()
{
    for (int n = 1; n <= data::EventSlots; ++n) {
        data::TEventRec& ev = data::EventTable[std::size_t(n)];
        if (!ev.Control || ev.Marked != 1) continue;
        ev.Lat = ev.Lon = 0;
        data::FreeControl(ev.Control);
        data::ObjectDeleted(data::ObjectStore::Events, n);
    }
    data::ShowEventCount();
    data::StoreOverview().RefreshOverview();
    data::StoreSimulator().SimGpsRefresh();
    data::UpdateEventFileButton(false);
}

void SaveMarkedObjects()
{
    if (MarkedObjectKind == 1)
        data::WriteWaypointFile(false, true);
    else if (MarkedObjectKind == 2)
        data::WriteEventFile(false, true);
    else if (MarkedObjectKind == 3)
        data::WriteMarkedTrackPointsFile();
}

void InvertMarking()
{
    if (MarkedObjectKind == 1) {
        for (int n = 1; n <= data::WaypointSlots; ++n) {
            data::WayPoints& wp = data::WaypointTable[std::size_t(n)];
            if (!wp.Control) continue;
            // Anything other than 1 becomes 1. The kind stays as it is even when the inversion
            // leaves nothing marked.
            wp.Selected = wp.Selected == 1 ? 0 : 1;
            ShowMarked(*wp.Control, wp.Selected == 1);
        }
    } else if (MarkedObjectKind == 2) {
        for (int n = 1; n <= data::EventSlots; ++n) {
            data::TEventRec& ev = data::EventTable[std::size_t(n)];
            if (!ev.Control) continue;
            ev.Marked = ev.Marked == 1 ? 0 : 1;
            ShowMarked(*ev.Control, ev.Marked == 1);
        }
    } else if (MarkedObjectKind == 3) {
        ForEachTrack1Point([](data::TTrackPointRec& p) { p.Marked = p.Marked == 1 ? 0 : 1; });
    }
}

// ---------------------------------------------------------------- popup commands

int CreateMapFeatureAtWaypoint(int waypoint)
{
    // The number is used as a table index below, so one outside 1 to WaypointSlots ends here with
    // 0, which also stands for no free slot.
    if (waypoint < 1 || waypoint > data::WaypointSlots) return 0;
    const data::WayPoints& wp = data::WaypointTable[std::size_t(waypoint)];
    int slot = 0;
    // A longitude of 0 marks a free slot. The loop stops at the first one, since slot is then no
    // longer 0.
    for (int f = 1; f <= data::MapFeatureSlots && slot == 0; ++f)
        if (data::MapFeatureTable[std::size_t(f)].Lon == 0) slot = f;
    if (slot == 0) {
        data::StoreStatus().Beep();
        platform::MessageDlg(core::ResourceString("There are no more free Map Features to Allocate"),
                             platform::MsgDlgType::Error, platform::mbOK);
        return 0;
    }
    data::MapFeatures& mf = data::NewMapFeatureSlot(slot);
    mf.Lon = wp.Lon;
    mf.Lat = wp.Lat;
    mf.Name = wp.Name;
    // Waypoint 12 gives "MF12", cut to the field's length if longer.
    mf.WaypointName = ("MF" + std::to_string(waypoint)).substr(0, data::MapFeatureWaypointNameLength);
    mf.Comment = wp.Description;
    mf.AttachedFile.clear();
    mf.Code = 0;
    mf.TextColor = 0xFFFFFF;
    mf.FillColor = 0xFF0000;
    data::RefreshMapFeatureControls();
    // Gets only the slot number, so the record must be filled in before this call.
    data::MapViewHooks().CreateMapFeatureControl(slot);
    data::StoreOverview().RefreshOverview();
    data::StoreSimulator().SimGpsRefresh();
    data::UpdateMapFileButton(false);
    return slot;
}

bool CreateTrackPointAtWaypoint(int waypoint)
{
    if (waypoint < 1 || waypoint > data::WaypointSlots) return false;
    const data::WayPoints& wp = data::WaypointTable[std::size_t(waypoint)];
    data::TrackHooks().ShowTracksOnMap();
    const double utc = platform::GetClock().UtcNow();
    // Longitude goes in before latitude. On failure the function leaves before the count, so
    // PointCount grows only for a point really added.
    if (!data::AddTrackPoint(1, 0, utc, core::NoAltitude, wp.Lon, wp.Lat)) return false;
    data::TTrackSlot& track = data::TrackTable[1];
    ++track.PointCount;
    track.TrackShown = true;
    // The length is cached, so it has to be worked out again after the point is in the track and
    // before the row is updated.
    track.TrackLengthCache = data::TrackLength(1);
    data::TrackHooks().UpdateTrackRow(1);
    data::MarkActiveTrackChanged();
    data::StoreMapView().RepaintMap();
    return true;
}

// The point must belong to track 1: that track's length and row are the ones renewed.
void SetNewTrackSection(data::TTrackPointRec& point, bool starts)
{
    point.NewSegment = starts ? 1 : 0;
    data::TrackTable[1].TrackLengthCache = data::TrackLength(1);
    data::TrackHooks().UpdateTrackRow(1);
    data::StoreMapView().RepaintMap();
    data::StoreOverview().RefreshOverview();
}

bool SnapTrackPoint(data::TTrackPointRec& point, bool toLine)
{
    // The search works on these copies, so a failed one leaves the point where it was.
    double lat = point.Lat, lon = point.Lon;
    const bool found = toLine ? data::FindClosestTrackLine(lat, lon, &point)
                              : data::FindClosestTrackPoint(lat, lon, &point);
    if (!found) return false;
    point.Lat = lat;
    point.Lon = lon;
    // The pixel kept for the point belongs to the old position and must go after the move.
    data::ForgetTrackPointPixel(point);
    data::MarkActiveTrackChanged();
    return true;
}

}  // namespace app
