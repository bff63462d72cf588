// Shared routines around the object stores (slots, counts, clears, visibility, datum
// change, file state).
#include "data/object_stores.h"
#include "platform/hook.h"
#include "core/units.h"
#include "core/unknown_values.h"

#include "data/save_prompts.h"

#include "geodesy/distance_bearing.h"
#include "geodesy/position_text.h"
#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/map_file.h"
#include "data/map_object_control.h"
#include "data/object_tables.h"
#include "data/point_sets.h"
#include "data/track_dates.h"
#include "data/track_store.h"
#include "geodesy/datum_conversion.h"
#include "data/calibration_engine.h"
#include "platform/dialogs.h"
#include "platform/state_reset.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace data {
namespace {

// The capacity is a setting, so it is clamped to the table size before it bounds a loop. Slots are
// numbered from 1; a negative setting gives 0 and the loops from 1 to the limit do not run.
int WaypointLimit() { return std::clamp(core::TheSettings().WaypointCapacity, 0, data::WaypointSlots); }
int EventLimit() { return std::clamp(core::TheSettings().EventCapacity, 0, data::EventSlots); }

// With resource texts equal to their keys, a count of 12 and a capacity of 500 give "Waypoints
// Used : 12 of 500".
std::string UsedText(const char* usedResource, int count, int capacity)
{
    return core::ResourceString(usedResource) + " : " + std::to_string(count) + " " + core::ResourceString("of") + " " +
           std::to_string(capacity);
}

}  // namespace

namespace {

// The idle classes let the store routines call their hooks without testing for null: until a real
// implementation is installed, a repaint or refresh request simply does nothing.
class IdleMap final : public StoreMapHooks {
public:
    void RepaintMap() override {}
    void RedrawMapObjects() override {}
    void CreateWaypointControl(int) override {}
    void CreateEventControl(int) override {}
};
class IdleOverview final : public StoreOverviewHooks {
public:
    void RefreshOverview() override {}
    void UpdateGuideBox() override {}
    void PlotEventOnOverview(int) override {}
};
class IdleSimulator final : public StoreSimulatorHooks {
public:
    void SimGpsRefresh() override {}
    void SimGpsPlotEvent(int) override {}
};
class IdleLists final : public StoreListHooks {
public:
    void RefreshWaypointList() override {}
    void RefreshRouteList(bool, int) override {}
    void ShowRoutesOnMap() override {}
};
class IdleShell final : public StoreShellHooks {
public:
    // Answering false makes SetPointFileSaved store its argument as given instead of handing the
    // change to the shell.
    bool MapCreationEditing() override { return false; }
    void MarkMapCreationPointsChanged() override {}
};

// One installed implementation per interface, else its idle one.
template <typename Hooks, typename Idle>
struct HookSlot {
    // No reset: an idle stand-in, which keeps no values
    static inline Idle none;
    // A plain pointer that is not owned here: the installed object must stay alive until it is
    // replaced or uninstalled.
    static inline Hooks* installed = nullptr;
    // The choice is made at each call, so a reference kept from before an install still leads to
    // the earlier object. Fetch the hooks anew where they are used.
    static Hooks& Get() { return installed ? *installed : none; }
};
using StatusSlot = HookSlot<StoreStatusHooks, IdleStoreStatusHooks>;
using MapSlot = HookSlot<StoreMapHooks, IdleMap>;
using OverviewSlot = HookSlot<StoreOverviewHooks, IdleOverview>;
using SimulatorSlot = HookSlot<StoreSimulatorHooks, IdleSimulator>;
using ListSlot = HookSlot<StoreListHooks, IdleLists>;
using ShellSlot = HookSlot<StoreShellHooks, IdleShell>;
const platform::HostWatch watchedStoreMapHooks{"InstallStoreMapHooks", MapSlot::installed};
const platform::HostWatch watchedStoreOverviewHooks{"InstallStoreOverviewHooks", OverviewSlot::installed};
const platform::HostWatch watchedStoreSimulatorHooks{"InstallStoreSimulatorHooks", SimulatorSlot::installed};
const platform::HostWatch watchedStoreListHooks{"InstallStoreListHooks", ListSlot::installed};
const platform::HostWatch watchedStoreShellHooks{"InstallStoreShellHooks", ShellSlot::installed};
const platform::HostWatch watchedStoreStatusHooks{"InstallStoreStatusHooks", StatusSlot::installed};

}  // namespace

StoreStatusHooks& StoreStatus() { return StatusSlot::Get(); }
void InstallStoreStatusHooks(StoreStatusHooks* hooks) { StatusSlot::installed = hooks; }
StoreMapHooks& StoreMapView() { return MapSlot::Get(); }
void InstallStoreMapHooks(StoreMapHooks* hooks) { MapSlot::installed = hooks; }
StoreOverviewHooks& StoreOverview() { return OverviewSlot::Get(); }
void InstallStoreOverviewHooks(StoreOverviewHooks* hooks) { OverviewSlot::installed = hooks; }
StoreSimulatorHooks& StoreSimulator() { return SimulatorSlot::Get(); }
void InstallStoreSimulatorHooks(StoreSimulatorHooks* hooks) { SimulatorSlot::installed = hooks; }
StoreListHooks& StoreLists() { return ListSlot::Get(); }
void InstallStoreListHooks(StoreListHooks* hooks) { ListSlot::installed = hooks; }
StoreShellHooks& StoreShell() { return ShellSlot::Get(); }
void InstallStoreShellHooks(StoreShellHooks* hooks) { ShellSlot::installed = hooks; }

// ---- names, slots and counts

bool WaypointNameExists(const std::string& name)
{
    // Both sides are trimmed, so "CAMP" and " CAMP " count as the same name, while upper and lower
    // case differ. Slots are not tested for being in use: a blank name is found as soon as one
    // slot within the limit has a blank name.
    const std::string wanted = core::TrimBlanks(name);
    for (int n = 1; n <= WaypointLimit(); ++n)
        if (core::TrimBlanks(data::WaypointTable[n].Name) == wanted) return true;
    return false;
}

// Appends one character when the name is taken: "CAMP" becomes "CAMPA", or "CAMPB" if that exists
// too. When every candidate is taken the name comes back unchanged, so a caller that needs
// uniqueness has to check the result. Nothing is reserved; two calls without storing the first
// result give the same name.
std::string MakeUniqueWaypointName(const std::string& name)
{
    if (!WaypointNameExists(name)) return name;
    for (char c = 'A'; c <= '['; ++c) {
        const std::string candidate = name + c;
        if (!WaypointNameExists(candidate)) return candidate;
    }
    return name;
}

// Gives the lowest usable number within the capacity. Reserved numbers are passed over even when
// their slots are empty. The slot is not marked, so it must be filled before the next search,
// which would otherwise return it again.
int FindFreeWaypointSlot()
{
    for (int n = 1; n <= WaypointLimit(); ++n)
        if (!data::IsReservedWaypointNumber(n) && !data::IsUsedSlot(data::WaypointTable[n])) return n;
    return -1;
}

int FindFreeEventSlot()
{
    for (int n = 1; n <= EventLimit(); ++n)
        if (!data::IsUsedSlot(data::EventTable[n])) return n;
    return -1;
}

// Reserved numbers count as used even when empty. That keeps the count in step with
// FindFreeWaypointSlot: it equals the limit exactly when no free slot is left.
int CountWaypoints()
{
    int count = 0;
    for (int n = 1; n <= WaypointLimit(); ++n)
        if (data::IsReservedWaypointNumber(n) || data::IsUsedSlot(data::WaypointTable[n])) ++count;
    return count;
}

int CountEvents()
{
    int count = 0;
    for (int n = 1; n <= EventLimit(); ++n)
        if (data::IsUsedSlot(data::EventTable[n])) ++count;
    return count;
}

// Looks through the whole table and not just up to the capacity, so waypoints above a lowered
// capacity are still noticed. Reserved numbers matter here only if their slots are really used,
// unlike in CountWaypoints.
bool AnyWaypoints()
{
    for (int n = 1; n <= data::WaypointSlots; ++n)
        if (data::IsUsedSlot(data::WaypointTable[n])) return true;
    return false;
}

bool AnyEvents()
{
    for (int n = 1; n <= data::EventSlots; ++n)
        if (data::IsUsedSlot(data::EventTable[n])) return true;
    return false;
}

// Searches downwards from the capacity, while FindFreeWaypointSlot searches upwards, so the
// numbers given to features stay away from those new waypoints take first. A number already held
// by a map feature is passed over too, although its waypoint slot is still empty.
int FindFreeFeatureWaypointNumber()
{
    for (int n = WaypointLimit(); n >= 1; --n) {
        if (data::IsReservedWaypointNumber(n) || data::IsUsedSlot(data::WaypointTable[n])) continue;
        bool taken = false;
        for (int f = 1; f <= data::MapFeatureSlots && !taken; ++f)
            taken = data::MapFeatureTable[f].WaypointNumber == n;
        if (!taken) return n;
    }
    return -1;
}

// Renumbers the features in two passes. The first drops the old numbers, since
// FindFreeFeatureWaypointNumber would treat them as taken; the second hands out new ones in slot
// order. With a capacity of 500 and no waypoint used or reserved, the first feature that wants a
// waypoint gets 500 and the next one 499.
void RefreshMapFeatureControls()
{
    for (int f = 1; f <= data::MapFeatureSlots; ++f) {
        data::MapFeatures& feature = data::MapFeatureTable[f];
        feature.WaypointNumber = -1;
        // Rebuilt already here because features that get no number in the second pass must not go
        // on showing their old one.
        if (feature.Control) BuildMapObjectHint(*feature.Control);
    }
    for (int f = 1; f <= data::MapFeatureSlots; ++f) {
        data::MapFeatures& feature = data::MapFeatureTable[f];
        if (feature.CreateWaypoint == 0) continue;
        const int number = FindFreeFeatureWaypointNumber();
        // The numbers have run out, and later features would fare no better; they keep the -1 from
        // the first pass.
        if (number == -1) break;
        if (data::IsUsedSlot(feature)) {
            feature.WaypointNumber = number;
            if (feature.Control) BuildMapObjectHint(*feature.Control);
        }
    }
}

// ---- emptying stores

void ShowWaypointCount()
{
    StoreStatus().SetStatusText(2, UsedText("Waypoints Used", CountWaypoints(), core::TheSettings().WaypointCapacity));
}

void ShowEventCount()
{
    StoreStatus().SetStatusText(1, UsedText("Events Used", CountEvents(), core::TheSettings().EventCapacity));
}

// Empties the whole table, including slots above the capacity, and ends navigation in both modes.
// With forgetFile the user is first offered to save, the file name is dropped and the views are
// refreshed; without it the file name, its button and those views are left as they are.
void ClearWaypoints(bool forgetFile)
{
    if (forgetFile) {
        // The save prompt has to come before the name is cleared and the slots are emptied, while
        // there is still something to save and a name to save it under.
        ConfirmSaveWaypointFile();
        // Cleared before the button update, which reads the name from the session to choose its
        // colour and hint.
        core::TheMapSession().WaypointFileName.clear();
        UpdateWaypointFileButton(true);
    }
    StoreEmptied(ObjectStore::Waypoints);
    for (int n = 1; n <= data::WaypointSlots; ++n) {
        data::WayPoints& w = data::WaypointTable[n];
        if (forgetFile)
            data::FreeControl(w.Control);
        w = data::ClearedWaypoint();
    }
    if (forgetFile) {
        StoreOverview().RefreshOverview();
        StoreSimulator().SimGpsRefresh();
        StoreLists().RefreshWaypointList();
    }
    // The active route, its leg and the target could refer to waypoints that have just gone, so
    // navigation is set back to none.
    core::TheSettings().ActiveRouteNumber = -1;
    core::TheSettings().ActiveRouteLeg = -1;
    core::TheSettings().NavTargetWaypoint = -1;
    core::TheSettings().NavigationMode = -1;
    ShowWaypointCount();
}

// Unlike ClearWaypoints this has no mode that keeps the file: the save prompt, the dropped name
// and the button update happen on every call, in that order.
void ClearEvents()
{
    ConfirmSaveEventFile();
    core::TheMapSession().EventFileName.clear();
    UpdateEventFileButton(true);
    StoreEmptied(ObjectStore::Events);
    for (int n = 1; n <= data::EventSlots; ++n) {
        data::TEventRec& e = data::EventTable[n];
        // The control is freed while the record still holds its pointer; the assignment after it
        // replaces the whole record.
        data::FreeControl(e.Control);
        e = data::ClearedEvent();
    }
    StoreOverview().RefreshOverview();
    // With events switched off, the simulator refresh and the count in the status bar are skipped,
    // but the table has been emptied all the same.
    if (core::TheSettings().EventsEnabled) {
        StoreSimulator().SimGpsRefresh();
        ShowEventCount();
    }
}

// Asks nothing and leaves the file state alone, so a caller that wants unsaved features kept must
// see to it beforehand.
void ClearMapFeatures()
{
    StoreEmptied(ObjectStore::MapFeatures);
    for (int n = 1; n <= data::MapFeatureSlots; ++n) {
        data::MapFeatures& f = data::MapFeatureTable[n];
        data::FreeControl(f.Control);
        f = data::ClearedMapFeature();
    }
    StoreSimulator().SimGpsRefresh();
}

void ClearMapComments()
{
    StoreEmptied(ObjectStore::MapComments);
    for (int n = 1; n <= data::MapCommentSlots; ++n) {
        data::MapComments& c = data::MapCommentTable[n];
        data::FreeControl(c.Control);
        // Comments are reset in place by their own routine instead of being overwritten with a
        // cleared record as in the other stores. No view is refreshed here either.
        data::ClearMapCommentSlot(c);
    }
}

// ---- visibility

void ShowWaypointControls(bool visible)
{
    // The setting is stored even if no waypoint has a control yet, and the loop changes just the
    // controls that exist at this moment.
    core::TheSettings().WaypointsShown = visible;
    for (int n = 1; n <= data::WaypointSlots; ++n) {
        if (auto* c = data::WaypointTable[n].Control) {
            c->SetVisible(visible);
            c->SetCaptionVisible(visible);
        }
    }
}

void ShowEventControls(bool visible)
{
    core::TheSettings().EventsShown = visible;
    for (int n = 1; n <= data::EventSlots; ++n)
        if (auto* c = data::EventTable[n].Control) c->SetVisible(visible);
}

void ShowMapFeatureControls(bool visible)
{
    for (int n = 1; n <= data::MapFeatureSlots; ++n)
        if (auto* c = data::MapFeatureTable[n].Control) c->SetVisible(visible);
}

// Comments need more than the request: the zoom must also be above the threshold. With a threshold
// of 50 they are hidden at 50 percent and shown at 51. The zoom is read at the time of the call,
// so the routine must run again for a new zoom to count.
void ShowMapCommentControls(bool visible)
{
    const bool shown = visible && core::TheMapSession().ZoomPercent > core::TheMapSession().MapCommentHideZoom;
    for (int n = 1; n <= data::MapCommentSlots; ++n)
        if (auto* c = data::MapCommentTable[n].Control) c->SetVisible(shown);
}

// Also changes the WaypointsShown and EventsShown settings, through the two routines that store
// them, so a temporary hide must restore the earlier values itself.
void ShowAllObjectControls(bool visible)
{
    ShowMapFeatureControls(visible);
    ShowEventControls(visible);
    ShowWaypointControls(visible);
    ShowMapCommentControls(visible);
}

// ---- datum change

namespace {
// Serves any record with Lat and Lon members. The longitude is the last argument of the
// conversion, well apart from the latitude, with the two pairs of shift values between them.
template <class Rec>
void ConvertSlot(Rec& r, int from, int to, double fLat, double fLon, double tLat, double tLon)
{
    geodesy::ConvertDatumWithShift(from, to, r.Lat, fLat, fLon, tLat, tLon, r.Lon);
}
}  // namespace

// Every used slot is converted; a slot left behind because it had no control at that
// moment would sit in the wrong datum once shown again.
void ConvertWaypointsDatum(int from, int to, double fLat, double fLon, double tLat, double tLon)
{
    for (int n = 1; n <= data::WaypointSlots; ++n) {
        data::WayPoints& w = data::WaypointTable[n];
        if (!data::IsUsedSlot(w)) continue;
        // The conversion applies to whatever the slot holds, so a datum change must run through
        // here once; a second call with the same from and to would move the positions again.
        ConvertSlot(w, from, to, fLat, fLon, tLat, tLon);
        // The hint contains the position as text and would keep showing the old coordinates.
        if (w.Control) BuildMapObjectHint(*w.Control);
    }
}

void ConvertEventsDatum(int from, int to, double fLat, double fLon, double tLat, double tLon)
{
    for (int n = 1; n <= data::EventSlots; ++n) {
        data::TEventRec& e = data::EventTable[n];
        if (!data::IsUsedSlot(e)) continue;
        ConvertSlot(e, from, to, fLat, fLon, tLat, tLon);
        if (e.Control) BuildMapObjectHint(*e.Control);
    }
}

// Covers route 0 as well, although the points inside a route are numbered from 1.
void ConvertRoutesDatum(int from, int to, double fLat, double fLon, double tLat, double tLon)
{
    for (int r = 0; r <= data::MaxRouteNumber; ++r) {
        for (int p = 1; p <= data::RoutePointSlots; ++p) {
            data::RouteWpRecord& point = data::RouteTable[r].Wprr[p];
            // A route's points are packed from 1, so the first unused one ends it: with points 1
            // to 3 used and 4 empty, nothing from 5 on is looked at. Removing a point must
            // therefore close the gap.
            if (!data::IsUsedSlot(point)) break;
            ConvertSlot(point, from, to, fLat, fLon, tLat, tLon);
        }
    }
}

// ---- file state

void ShowFileState(DataFileKind kind, bool saved, const std::string& fileName, bool grayWhenUnsaved,
                   const std::string& hintPrefix)
{
    // Black means saved and red unsaved. Without a file name, gray replaces black, and replaces
    // red too if grayWhenUnsaved is set: an unsaved, unnamed map shows gray, while unsaved,
    // unnamed waypoints stay red as a reminder that they exist in memory alone.
    FileButtonColour colour = saved ? FileButtonColour::Black : FileButtonColour::Red;
    std::string hint;
    if (core::IsBlank(fileName)) {
        if (saved || grayWhenUnsaved) colour = FileButtonColour::Gray;
        hint = hintPrefix + core::ResourceString("No File Loaded");
    } else {
        hint = hintPrefix + fileName;
    }
    StoreStatus().ShowFileButton(kind, colour, hint);
}

// Stores the flag as well as showing it, so this is the call to make after a change to the
// waypoints. The name is taken from the session and must be up to date beforehand. The event,
// route and map versions below work the same way.
void UpdateWaypointFileButton(bool saved)
{
    core::TheMapSession().WaypointsSaved = saved;
    ShowFileState(DataFileKind::Waypoints, saved, core::TheMapSession().WaypointFileName, false, "");
}

void UpdateEventFileButton(bool saved)
{
    core::TheMapSession().EventsSaved = saved;
    ShowFileState(DataFileKind::Events, saved, core::TheMapSession().EventFileName, false, "");
}

void UpdateRouteFileButton(bool saved)
{
    core::TheMapSession().RoutesSaved = saved;
    ShowFileState(DataFileKind::Routes, saved, core::TheMapSession().RouteFileName, false, "");
}

void UpdateMapFileButton(bool saved)
{
    core::TheMapSession().MapFileSaved = saved;
    ShowFileState(DataFileKind::Map, saved, core::TheMapSession().MapFileName, true, "");
}

// While the map creation editor is active, the point file counts as saved whatever the argument
// says, and the change is reported to the shell instead. Otherwise the argument is stored. No file
// button is updated in either case.
void SetPointFileSaved(bool saved)
{
    if (StoreShell().MapCreationEditing()) {
        core::TheMapSession().PointsSaved = true;
        StoreShell().MarkMapCreationPointsChanged();
        return;
    }
    core::TheMapSession().PointsSaved = saved;
}

// Both the image and the map must be loaded. The message is shown from here, so a caller just has
// to give up when it gets false.
bool CheckMapLoaded()
{
    if (core::TheMapSession().ImageLoaded && core::TheMapSession().MapLoaded) return true;
    platform::Dialogs().MessageDlg(core::ResourceString("A Map must be Loaded to do this Operation"),
                                   platform::MsgDlgType::Information, platform::mbOK);
    return false;
}

// ---- calibration backup

namespace {

// Room for one saved state: a second save overwrites the first, so saves and restores cannot be
// nested.
struct CalibrationBackup {
    std::array<int, 5> borderX{}, borderY{};  // corners 1..4
    std::string movingMapFlag;
    bool polyCal = false;
    bool autoCalOnly = false;
};
CalibrationBackup calibrationBackup;
const platform::StateReset objectStoresReset{"data/object_stores", [] { calibrationBackup = {}; }};

}  // namespace

void SaveCalibrationState()
{
    CalibrationBackup& b = calibrationBackup;
    // The count comes from the backup array, so entries 0 to 4 are copied and the map's own arrays
    // must hold at least five. Entry 0 travels along to keep the corner numbers the same on both
    // sides.
    std::copy_n(data::MapFile().MapBorderX.begin(), b.borderX.size(), b.borderX.begin());
    std::copy_n(data::MapFile().MapBorderY.begin(), b.borderY.size(), b.borderY.begin());
    b.movingMapFlag = core::TheSettings().MapMovingMapFlag;
    b.polyCal = data::MapPolyCal;
    b.autoCalOnly = data::MapAutoCalOnly;
}

// Needs an earlier SaveCalibrationState. Without one the empty backup is written over the live
// values: zero borders, an empty flag text and both switches off. The backup survives the restore,
// so the same state can be brought back more than once.
void RestoreCalibrationState()
{
    const CalibrationBackup& b = calibrationBackup;
    std::copy(b.borderX.begin(), b.borderX.end(), data::MapFile().MapBorderX.begin());
    std::copy(b.borderY.begin(), b.borderY.end(), data::MapFile().MapBorderY.begin());
    core::TheSettings().MapMovingMapFlag = b.movingMapFlag;
    data::MapPolyCal = b.polyCal;
    data::MapAutoCalOnly = b.autoCalOnly;
}

// ---- hints

namespace {

// Altitude part of a hint ("1235ft" or "376m"); empty when there is no altitude.
std::string AltitudeText(double feet)
{
    // NoAltitude is a marker value, compared exactly; it must be caught before the conversion to
    // metres, which would turn it into an ordinary looking number.
    if (feet == core::NoAltitude) return {};
    // Altitudes are stored in feet, and any unit setting other than "Meters" shows them so. For
    // metres, 1235 * 0.3048 = 376.4 is rounded to "376m".
    if (core::IsUnit(core::TheSettings().AltitudeUnit, "Meters"))
        return std::to_string(std::lround(feet * 0.3048)) + "m";
    return std::to_string(std::lround(feet)) + "ft";
}

std::string OneDecimal(double value) { return core::PointFixed(value, 1); }

std::string DateTimeText(double dayNumber)
{
    const data::CalendarTime t = data::DecodeDayNumber(dayNumber);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d", t.day, t.month, t.year, t.hour, t.minute,
                  t.second);
    return buffer;
}

// Puts the number and position on the first line and the date on the second, followed by the
// altitude if there is one. Distance, speed and heading describe the leg from the previous point,
// so the first point of a chain has none. The parts of the second line are cut to a fixed length
// one by one, so an overlong part cannot push out the others.
std::string TrackPointHint(const data::TTrackPointRec& p)
{
    const std::string position = core::TrimLeadingBlanks(geodesy::FormatPosition(false, true, p.Lat, p.Lon));
    std::string hint = core::ResourceString("PID") + " : " + std::to_string(p.Number) + "   " + position + "\r\n";
    std::string date =
        p.Date == 0.0 ? core::ResourceString("No Date") + " " : DateTimeText(core::UtcToLocalTime(p.Date));
    hint += core::Truncated(date, 40);
    const std::string altitude = AltitudeText(p.Altitude);
    if (!altitude.empty()) hint += " " + core::Truncated("  Alt : " + altitude, 20);
    if (const data::TTrackPointRec* q = p.Prev) {
        const double metres = geodesy::DistanceInUnit("meters", q->Lat, q->Lon, p.Lat, p.Lon);
        // Legs are short, so the unit is the small one of the chosen system: metres for
        // "Kilometers", feet for anything else. A leg of 100 metres shows as 100.0 or 328.1.
        const double shown =
            core::IsUnit(core::TheSettings().DistanceUnit, "Kilometers") ? metres : metres * 3.280839895;
        hint += core::Truncated("   " + core::ResourceString("Dist") + " : " + OneDecimal(shown), 20);
        // Dates count in days, hence the factor 24.
        const double hours = (p.Date - q->Date) * 24.0;
        // The bound is 0.072 seconds. Equal times would divide by zero, and a point dated earlier
        // than its predecessor would give a negative speed; both show dashes instead.
        if (hours < 2e-5) {
            hint += core::Truncated("  " + core::ResourceString("Speed") + " : --- ", 20);
        } else {
            // Kilometres per hour first, then converted if the setting asks for it: 50 metres in
            // 10 seconds give 18.0, which is 11.2 in MPH and 9.7 in Knots. Any other unit setting
            // keeps km/h.
            double speed = metres / 1000.0 / hours;
            if (core::IsUnit(core::TheSettings().SpeedUnit, "MPH"))
                speed *= 0.6213711922;
            else if (core::IsUnit(core::TheSettings().SpeedUnit, "Knots"))
                speed *= 0.5399568035;
            hint += core::Truncated("   " + core::ResourceString("Speed") + " : " + OneDecimal(speed), 20);
        }
        hint += core::Truncated("   " + core::ResourceString("Heading") + " : " +
                                    OneDecimal(geodesy::BearingDegrees(q->Lat, q->Lon, p.Lat, p.Lon)),
                                20);
    }
    return hint;
}

}  // namespace

// Composes the hint from the record behind the control as it is now. The text is a copy, so it
// must be rebuilt after a change to the name, position or number, or to a unit setting. If the
// record cannot be found, the control keeps its previous hint.
void BuildMapObjectHint(data::MapObjectControl& control)
{
    const int n = control.Tag();
    switch (control.Kind()) {
    case data::MapObjectKind::Waypoint: {
        // The tag is the slot number in the table that belongs to the control's kind, and it is
        // checked before it is used as an index.
        if (n < 1 || n > data::WaypointSlots) return;
        const data::WayPoints& w = data::WaypointTable[static_cast<std::size_t>(n)];
        std::string hint =
            core::ResourceString("Wpt:%1  %2  %3  %4", {std::to_string(n), core::TrimTrailingBlanks(w.Name),
                                                        core::TrimTrailingBlanks(w.Description),
                                                        geodesy::FormatPosition(false, true, w.Lat, w.Lon)});
        const std::string altitude = AltitudeText(w.Altitude);
        if (!altitude.empty()) hint += "  " + altitude;
        control.SetHint(hint);
        return;
    }
    case data::MapObjectKind::Event: {
        if (n < 1 || n > data::EventSlots) return;
        const data::TEventRec& e = data::EventTable[static_cast<std::size_t>(n)];
        control.SetHint(core::ResourceString("Event:%1  %2",
                                             {std::to_string(n), geodesy::FormatPosition(false, true, e.Lat, e.Lon)}));
        return;
    }
    case data::MapObjectKind::MapFeature: {
        if (n < 1 || n > data::MapFeatureSlots) return;
        const data::MapFeatures& f = data::MapFeatureTable[static_cast<std::size_t>(n)];
        // The feature's kind is its last numeric field: 1 an information feature, 0 a
        // plain one; other kinds keep their hint.
        if (f.Locked == 1) {
            control.SetHint(f.Comment + "\r\n" + core::ResourceString("Double Click for more information"));
        } else if (f.Locked == 0) {
            // -1 is what RefreshMapFeatureControls leaves on a feature without a waypoint number;
            // it shows as asterisks.
            const std::string number =
                f.WaypointNumber == -1 ? "***" : core::Truncated(std::to_string(f.WaypointNumber), 5);
            control.SetHint(core::ResourceString(
                "%1  %2  Waypoint = %3",
                {core::TrimTrailingBlanks(f.Name), geodesy::FormatPosition(false, true, f.Lat, f.Lon), number}));
        }
        return;
    }
    case data::MapObjectKind::TrackPoint:
        // Track points and set points are reached through a pointer held by the control, not
        // through the tag, and a null pointer leaves the hint alone.
        if (const data::TTrackPointRec* p = control.TrackPoint()) control.SetHint(TrackPointHint(*p));
        return;
    case data::MapObjectKind::Point:
        if (const data::PointRecord* p = control.Point())
            control.SetHint(core::ResourceString("PID") + " : " + std::to_string(p->Number) + "   " + p->Name + "  " +
                            geodesy::FormatPosition(false, true, p->Lat, p->Lon));
        return;
    default:
        return;
    }
}

// Rebuilds the hints of the four slot tables, as is needed when a unit or position format changes.
// Controls of track points and set points are not reached from here.
void RefreshAllObjectHints()
{
    for (int n = 1; n <= data::WaypointSlots; ++n)
        if (auto* c = data::WaypointTable[static_cast<std::size_t>(n)].Control) BuildMapObjectHint(*c);
    for (int n = 1; n <= data::EventSlots; ++n)
        if (auto* c = data::EventTable[static_cast<std::size_t>(n)].Control) BuildMapObjectHint(*c);
    for (int n = 1; n <= data::MapFeatureSlots; ++n)
        if (auto* c = data::MapFeatureTable[static_cast<std::size_t>(n)].Control) BuildMapObjectHint(*c);
    for (int n = 1; n <= data::MapCommentSlots; ++n)
        if (auto* c = data::MapCommentTable[static_cast<std::size_t>(n)].Control) BuildMapObjectHint(*c);
    // One repaint after the loops is enough for the whole batch.
    StoreMapView().RepaintMap();
}

}  // namespace data
