// Map click actions.
#include "mapview/map_click_actions.h"
#include "core/unknown_values.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "data/map_pixel.h"
#include "data/object_stores.h"
#include "data/symbols.h"
#include "data/map_open_hooks.h"
#include "data/object_tables.h"
#include "data/held_point.h"
#include "data/point_sets.h"
#include "data/track_dates.h"
#include "data/track_store.h"
#include "geodesy/transverse_mercator.h"
#include "mapview/distance_tool.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/state_reset.h"

namespace mapview {


namespace {

// No reset: seams only, which the test programs and shut-down empty
ClickActionHooks hooks;

void Repaint()
{
    hooks.RepaintOverlays();
}

// A full table or failed allocation: a beep and the error box; nothing changes.
void Refuse(const char* text)
{
    data::StoreStatus().Beep();
    platform::MessageDlg(core::ResourceString(text), platform::MsgDlgType::Error, platform::mbOK);
}

// Position, name and altitude are in the slot before the map view, overview and simulator are
// told, so none of them is called on a half-filled waypoint. A full table returns before the
// distance origin moves.
void MakeWaypoint(double lat, double lon)
{
    const int n = data::FindFreeWaypointSlot();
    if (n < 0) return Refuse("There are no more free Waypoints to Allocate");
    SetDistanceBearingOrigin("wp", n, lat, lon);
    data::InitWaypointDisplay(n);
    data::WayPoints& wp = data::WaypointTable[std::size_t(n)];
    wp.Lon = lon;
    wp.Lat = lat;
    // The slot number is only the proposed name; the name stored is whatever
    // MakeUniqueWaypointName returns for it.
    wp.Name = data::MakeUniqueWaypointName(std::to_string(n));
    wp.Description.clear();
    wp.Altitude = core::NoAltitude;
    data::StoreMapView().CreateWaypointControl(n);
    data::RefreshMapFeatureControls();
    data::StoreOverview().RefreshOverview();
    data::StoreSimulator().SimGpsRefresh();
    data::ShowWaypointCount();
    data::UpdateWaypointFileButton(false);
}

void MakeEvent(double lat, double lon)
{
    const int n = data::FindFreeEventSlot();
    if (n < 0) return Refuse("There are no more free Events to Allocate");
    SetDistanceBearingOrigin("ev", n, lat, lon);
    data::TEventRec& ev = data::EventTable[std::size_t(n)];
    // A negative default symbol becomes 0 before it is narrowed to 16 bits.
    ev.Symbol = std::int16_t(std::max(core::TheSettings().DefaultEventSymbol, 0));
    ev.Lon = lon;
    ev.Lat = lat;
    ev.Code = core::TheSettings().DefaultEventDisplay;
    ev.ForeColor = core::TheSettings().EventForeColor;
    ev.BackColor = core::TheSettings().EventBackColor;
    // A default size below 4 is replaced by 17; 4 and above are used as they stand.
    ev.SymbolSize = core::TheSettings().DefaultEventSymbolSize < 4 ? 17 : core::TheSettings().DefaultEventSymbolSize;
    data::StoreMapView().CreateEventControl(n);
    data::StoreOverview().PlotEventOnOverview(n);
    data::StoreSimulator().SimGpsPlotEvent(n);
    data::ShowEventCount();
    data::UpdateEventFileButton(false);
}

// A slot counts as free while its longitude is 0. Slots are numbered from 1, so the table needs
// slots + 1 entries. The lowest free number is taken, which fills gaps before the end of the
// table, and -1 means that the table is full.
template <class Table>
int FirstFreeByLongitude(const Table& table, int slots)
{
    for (int n = 1; n <= slots; ++n)
        if (table[std::size_t(n)].Lon == 0) return n;
    return -1;
}

void MakeMapFeature(double lat, double lon)
{
    const int n = FirstFreeByLongitude(data::MapFeatureTable, data::MapFeatureSlots);
    if (n < 0) return Refuse("There are no more free Map Features to Allocate");
    SetDistanceBearingOrigin("mf", n, lat, lon);
    data::MapFeatures& mf = data::NewMapFeatureSlot(n);
    mf.Lon = lon;
    mf.Lat = lat;
    mf.Name = "MF " + std::to_string(n);
    // Slot 12 gets the name "MF 12" but the waypoint name "MF12", without the blank and cut to the
    // length limit for that field.
    mf.WaypointName = core::Truncated("MF" + std::to_string(n), data::MapFeatureWaypointNameLength);
    mf.Comment.clear();
    mf.AttachedFile.clear();
    mf.SymbolFile = core::TheSettings().DefaultFeatureSymbol;
    mf.Code = 0;
    mf.TextColor = 0xFFFFFF;
    mf.FillColor = 0xFF0000;
    data::RefreshMapFeatureControls();
    data::MapViewHooks().CreateMapFeatureControl(n);
    data::StoreOverview().RefreshOverview();
    data::StoreSimulator().SimGpsRefresh();
    data::UpdateMapFileButton(false);
}

void MakeMapComment(double lat, double lon)
{
    const int n = FirstFreeByLongitude(data::MapCommentTable, data::MapCommentSlots);
    if (n < 0) return Refuse("There are no more free Map Comments to Allocate");
    SetDistanceBearingOrigin("mc", n, lat, lon);
    data::MapComments& mc = data::MapCommentTable[std::size_t(n)];
    const core::TCommentDefaults& d = core::TheSettings().CommentDefaults;
    mc.Lon = lon;
    mc.Lat = lat;
    mc.Text = core::ResourceString("Map Comment") + " " + std::to_string(n);
    // The look and size are taken from the settings at this moment and stored with the comment, so
    // each comment carries its own values from here on.
    mc.Code = d.ShowFormat;
    mc.TextColor = d.ForeColor;
    mc.BoxColor = d.BackColor;
    mc.Width = d.Width;
    mc.Height = d.Height;
    mc.FontSize = d.FontSize;
    mc.FontStyle = d.FontStyle;
    data::MapViewHooks().CreateMapCommentControl(n);
    data::UpdateMapFileButton(false);
}

// The date text that names a new track or point set: the local date and time now.
std::string CreationDateText(std::size_t length)
{
    // One reading of the clock serves both parts, so the date and the time cannot fall on
    // different sides of midnight.
    const double now = core::LocalTimeNow();
    return (data::FormatTrackDate(now) + " " + data::FormatTrackTime(now)).substr(0, length);
}

// Adds a point to track 1. The order matters: snapping must settle the position before the point
// is stored, and the name and count must be in place before the TrackPointCreated hook runs. After
// the hook the point is reached only through the held reference.
void MakeTrackPoint(const MapClick& click, double lat, double lon)
{
    if (!hooks.TracksShown()) {
        data::TrackHooks().ShowTracksOnMap();
        Repaint();
    }
    const bool snapped = click.shift;
    // Shift alone snaps to the closest track point, and Shift with Ctrl to the closest track line.
    // Ctrl without Shift has no effect here.
    if (click.shift && !click.ctrl)
        data::FindClosestTrackPoint(lat, lon, nullptr);
    else if (click.shift && click.ctrl)
        data::FindClosestTrackLine(lat, lon, nullptr);
    // Points are stored in UTC like every other track point.
    const double now = platform::GetClock().UtcNow();
    data::TTrackPointRec* point = data::AddTrackPoint(1, 0, now, core::NoAltitude, lon, lat);
    if (!point) return Refuse("There is no more free memory to Allocate for TrackPoints");
    SetDistanceBearingOrigin("tp", 0, lat, lon);
    data::TTrackSlot& track = data::TrackTable[1];
    // A first point, or Alt held, starts a segment (drawn as a square, not joined).
    if (!point->Prev || click.alt) point->NewSegment = 1;
    // Only a point without a predecessor names the track, and only while the name is blank, so a
    // name already given is kept.
    if (!point->Prev && core::IsBlank(track.TrackName)) track.TrackName = CreationDateText(data::TrackNameLength);
    // Counted before its properties may open: the track may be cleared or replaced meanwhile.
    ++track.PointCount;
    track.TrackShown = true;
    // Taken before the hook, because the raw pointer may no longer be valid afterwards. Get is
    // asked again below, and a null answer skips the marking.
    const data::HeldTrackPoint held(1, point);
    hooks.TrackPointCreated(point);
    // Measured after the hook, so that changes made to the track in the meantime are included.
    track.TrackLengthCache = data::TrackLength(1);
    data::TrackHooks().UpdateTrackRow(1);
    data::MarkActiveTrackChanged();
    // Marks the position the point has now, which may differ from the one that was snapped to.
    if (const data::TTrackPointRec* placed = held.Get(); placed && snapped)
        hooks.MarkSnappedTrackPoint(placed->Lat, placed->Lon);
    Repaint();
    data::StoreOverview().RefreshOverview();
}

// Adds a point to point set 1, following the same order as MakeTrackPoint but without snapping or
// segments. The new point is not read again after the PointCreated hook.
void MakePoint(double lat, double lon)
{
    if (!hooks.PointsShown()) {
        data::PointHooks().ShowPointsOnMap();
        Repaint();
    }
    data::PointRecord* point = data::AddPoint(1, "", "", 0, core::NoAltitude, "", "", lon, lat);
    if (!point) return Refuse("There is no more free memory to Allocate for Points");
    SetDistanceBearingOrigin("pt", 0, lat, lon);
    data::TPointSet& set = data::PointSetTable[1];
    // Head equal to the new point means that it is the first in the set, so later points do not
    // name it. The length limit is the one used for track names.
    if (set.Head == point && core::IsBlank(set.SetName)) set.SetName = CreationDateText(data::TrackNameLength);
    // Counted before its properties may open: the set may be cleared or replaced meanwhile.
    set.SetShown = true;
    ++set.PointCount;
    hooks.PointCreated(point);
    data::PointHooks().UpdateSetRow(1);
    // While a map creation is being edited, the change is recorded there and the point file's
    // saved state is left alone.
    if (data::StoreShell().MapCreationEditing())
        data::StoreShell().MarkMapCreationPointsChanged();
    else
        data::SetPointFileSaved(false);
    Repaint();
    data::StoreOverview().RefreshOverview();
}

}  // namespace

// Hands out the one shared set by reference, so a slot filled or emptied by a caller takes effect
// at the next click.
ClickActionHooks& ClickHooks() { return hooks; }

// Every field, the last one included, is followed by a blank and a tab, and the line ends with CR
// LF. Latitude and longitude carry 11 decimals, easting and northing one.
std::string MapClickLine(int x, int y, double lat, double lon, const std::string& zone, double easting,
                         double northing)
{
    using core::FormatFixed;
    return "map_click \t" + std::to_string(x) + " \t" + std::to_string(y) + " \t" + FormatFixed(lat, 20, 11) +
           " \t" + FormatFixed(lon, 20, 11) + " \t" + zone + " \t" + FormatFixed(easting, 20, 1) + " \t" +
           FormatFixed(northing, 20, 1) + " \t" + "\r\n";
}

// Returns true when a waiting window has used the click. A name pick goes first and uses any click
// that has a position, while the simulated position hook decides by its own return value.
bool RunPickModes(const MapClick& click)
{
    // The pick slots are filled only while a window waits for a position.
    if (!click.left || (!hooks.PickNamePosition && !hooks.SetSimulatedPosition)) return false;
    const double lat = data::MapPixelToLat(click.imageX, click.imageY);
    const double lon = data::MapPixelToLon(click.imageX, click.imageY);
    // The slots are not touched here, so the waiting window can still take a later click.
    if (lat == core::NoPosition || lon == core::NoPosition) return false;
    if (hooks.PickNamePosition) {
        hooks.PickNamePosition(lat, lon);
        return true;
    }
    return hooks.SetSimulatedPosition && hooks.SetSimulatedPosition(lat, lon);
}

// Offers the click to one consumer after another, and the first that takes it ends the run: search
// centre, armed calibration point, profile point, then the active tool. The first two come before
// the MapLoaded test and so work without a loaded map. A click other than a left one does no more
// than update the cursor position.
void RunMapClick(const MapClick& click)
{
    if (click.left && hooks.PickSearchCentre) {
        hooks.PickSearchCentre(data::MapPixelToLat(click.imageX, click.imageY),
                               data::MapPixelToLon(click.imageX, click.imageY));
        Repaint();
        data::StoreStatus().Beep();
        return;
    }
    // The lowest armed number takes the click. It is given the image pixel, not a position,
    // because these points are what a calibration is made from.
    if (click.left)
        for (int n = 1; n <= 9; ++n)
            if (hooks.CalibrationPointArmed(n)) {
                hooks.SetCalibrationPoint(n, click.imageX, click.imageY);
                data::StoreOverview().UpdateGuideBox();  // the overview shows the point there
                return;
            }
    if (!core::TheMapSession().MapLoaded) return;
    // A hook that returns false leaves the click to the steps below.
    if (click.left && hooks.PickProfilePoint &&
        hooks.PickProfilePoint(data::MapPixelToLat(click.imageX, click.imageY),
                               data::MapPixelToLon(click.imageX, click.imageY))) {
        SetDistanceBearingOrigin("pos", 0, MapClicks().CursorLatitude, MapClicks().CursorLongitude);
        hooks.RepaintOverlays();
        return;
    }
    // Stored before the test, so a failed conversion also leaves NoPosition as the cursor
    // position.
    MapClicks().CursorLatitude = data::MapPixelToLat(click.imageX, click.imageY);
    MapClicks().CursorLongitude = data::MapPixelToLon(click.imageX, click.imageY);
    const double lat = MapClicks().CursorLatitude, lon = MapClicks().CursorLongitude;
    // No calibration: nothing is made and nobody is told.
    if (lat == core::NoPosition || lon == core::NoPosition) return;

    // The line goes out in addition to the tool's own action and before it, whichever tool is
    // active.
    if (click.left && hooks.MapClickNotify()) {
        std::string zone;
        double easting = 0, northing = 0;
        geodesy::LatLonToUtm(zone, easting, northing, lat, lon, core::TheMapSession().SourceDatumIndex);
        hooks.SendMapClick(MapClickLine(click.imageX, click.imageY, lat, lon, zone, easting, northing));
    }
    // For the tools that make objects this origin is provisional: the Make function replaces it
    // with the new object, and a refused one leaves the clicked position as the origin.
    if (core::TheMapSession().MapToolMode != kToolMark && click.left) SetDistanceBearingOrigin("pos", 0, lat, lon);
    if (core::TheMapSession().MapToolMode == kToolMark) {
        if (!click.left) return;
        DistanceTool().MarkedPosition = {lat, lon};
        // Measuring starts afresh from the mark, with a distance of 0.
        MapClicks().MeasuredDistance = {lat, lon, 0.0};
        data::StoreStatus().ProcessMessages();
        hooks.CentreSimulatedScreen(lat, lon);
        return;
    }
    if (!click.left) return;
    // In the order map feature, map comment, track point, point, event, waypoint.
    switch (core::TheMapSession().MapToolMode) {
    case kToolMapFeature: return MakeMapFeature(lat, lon);
    case kToolMapComment: return MakeMapComment(lat, lon);
    case kToolTrackPoint: return MakeTrackPoint(click, lat, lon);
    case kToolPoint: return MakePoint(lat, lon);
    // Alt swaps the waypoint and event tools, so either kind can be made without changing tools.
    case kToolWaypoint: return click.alt ? MakeEvent(lat, lon) : MakeWaypoint(lat, lon);
    case kToolEvent: return click.alt ? MakeWaypoint(lat, lon) : MakeEvent(lat, lon);
    default: return;
    }
}

namespace detail {
MapClickState mapClickState;
}

// Assigning a fresh value resets every field, so a field added to MapClickState needs no line
// here.
void ResetMapClickState() { detail::mapClickState = MapClickState{}; }
const platform::StateReset mapClickActionsReset{"mapview/map_click_actions", ResetMapClickState};

}  // namespace mapview
