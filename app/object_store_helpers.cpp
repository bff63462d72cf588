// Shared routines around the object stores (slots, counts, clears, visibility, datum
// change, file state).
#include "app/object_store_helpers.h"

#include "app/core/file_dialog_module.h"
#include "app/core/globals.h"
#include "app/core/string_helpers.h"
#include "data/map_object_control.h"
#include "data/object_tables.h"
#include "geodesy/datum_conversion.h"
#include "platform/dialogs.h"

#include <algorithm>

namespace app {
namespace {

// Works on the fixed, 1-based object tables: it finds and counts slots, empties tables, shows or
// hides on-map controls, converts positions between datums and keeps the saved state of the data
// files. A slot is occupied when data::IsUsedSlot says so. Searches for free slots and the counts
// stop at the configured capacity, while clearing, showing and converting run over the whole
// table. Effects on windows go through StoreHooks(), whose object is installed from outside.
ObjectStoreHooks noHooks;
// Not owned: the installed object has to outlive its use here. Installing null brings noHooks
// back, so callers of StoreHooks() need no null test.
ObjectStoreHooks* installedHooks = nullptr;

// The capacity is a setting and may lie outside the table. A negative one becomes 0, so the loops
// from 1 do not run; one above the table size stops at the last slot.
int WaypointLimit() { return std::clamp(WaypointCapacity, 0, data::WaypointSlots); }
int EventLimit() { return std::clamp(EventCapacity, 0, data::EventSlots); }

std::string UsedText(const char* usedResource, int count, int capacity)
{
    return ResourceString(usedResource) + " : " + std::to_string(count) + " " + ResourceString("of") + " " +
           std::to_string(capacity);
}

// A named file is black when saved and red when not. Without a name, saved data is gray; unsaved
// data is gray only with grayWhenUnsaved, else it stays red to show that there is something to
// save.
void ShowFileState(DataFileKind kind, bool saved, const std::string& fileName, bool grayWhenUnsaved,
                   const std::string& hintPrefix)
{
    FileButtonColour colour = saved ? FileButtonColour::Black : FileButtonColour::Red;
    std::string hint;
    if (IsBlank(fileName)) {
        if (saved || grayWhenUnsaved) colour = FileButtonColour::Gray;
        hint = hintPrefix + ResourceString("No File Loaded");
    } else {
        hint = hintPrefix + fileName;
    }
    StoreHooks().ShowFileButton(kind, colour, hint);
}

}  // namespace

ObjectStoreHooks& StoreHooks() { return installedHooks ? *installedHooks : noHooks; }
void InstallObjectStoreHooks(ObjectStoreHooks* hooks) { installedHooks = hooks; }

// ---- names, slots and counts

bool WaypointNameExists(const std::string& name)
{
    // Blanks around either name are ignored, but letter case counts. Slots are compared without a
    // used test, so a blank name matches a slot whose name is blank.
    const std::string wanted = TrimBlanks(name);
    for (int n = 1; n <= WaypointLimit(); ++n)
        if (TrimBlanks(data::WaypointTable[n].Name) == wanted) return true;
    return false;
}

std::string MakeUniqueWaypointName(const std::string& name)
{
    if (!WaypointNameExists(name)) return name;
    // The letter is added to the given name, not to the last candidate: with HOME and HOMEA taken
    // the result is HOMEB.
    for (char c = 'A'; c <= '['; ++c) {
        const std::string candidate = name + c;
        if (!WaypointNameExists(candidate)) return candidate;
    }
    // With every candidate taken the name comes back as given, so a caller that depends on
    // uniqueness has to check the result.
    return name;
}

// Gives the lowest free number, or -1 when none is left. Reserved numbers are passed over even
// when their record is empty.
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

// A reserved number counts as used even when empty, to match FindFreeWaypointSlot: with 250 slots,
// 10 reserved and 5 others used the count is 15, and 235 can still be handed out.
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

// Looks beyond the capacity and ignores reservation, so it can be true for a record that
// CountWaypoints leaves out, and false while reserved numbers make that count positive.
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

// Searches from the top down, away from the low numbers FindFreeWaypointSlot gives to real
// waypoints.
int FindFreeFeatureWaypointNumber()
{
    for (int n = WaypointLimit(); n >= 1; --n) {
        if (data::IsReservedWaypointNumber(n) || data::IsUsedSlot(data::WaypointTable[n])) continue;
        // A number given to a feature leaves its waypoint slot empty; the claim stands only in the
        // feature's WaypointNumber, so the features have to be searched too.
        bool taken = false;
        for (int f = 1; f <= data::MapFeatureSlots && !taken; ++f)
            taken = data::MapFeatureTable[f].WaypointNumber == n;
        if (!taken) return n;
    }
    return -1;
}

// Numbers are handed out afresh in table order. All old ones are dropped in a first pass, since a
// number still held by a later feature would look taken. With 250 free slots the first two used
// features that want a waypoint get 250 and 249.
void RefreshMapFeatureControls()
{
    for (int f = 1; f <= data::MapFeatureSlots; ++f) {
        data::MapFeatures& feature = data::MapFeatureTable[f];
        feature.WaypointNumber = -1;
        if (feature.Control) BuildMapObjectHint(*feature.Control);
    }
    for (int f = 1; f <= data::MapFeatureSlots; ++f) {
        data::MapFeatures& feature = data::MapFeatureTable[f];
        if (feature.CreateWaypoint == 0) continue;
        const int number = FindFreeFeatureWaypointNumber();
        // No later feature could get a number either; they keep the -1 and the hint of the first
        // pass.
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
    StoreHooks().SetStatusText(2, UsedText("Waypoints Used", CountWaypoints(), WaypointCapacity));
}

void ShowEventCount()
{
    StoreHooks().SetStatusText(1, UsedText("Events Used", CountEvents(), EventCapacity));
}

void ClearWaypoints(bool forgetFile)
{
    // The question comes while the table and file name are still intact. Its result is not read,
    // so clearing goes on afterwards. The name is emptied before the button update, which then
    // shows gray.
    if (forgetFile) {
        StoreHooks().ConfirmSaveWaypointFile();
        WaypointFileName.clear();
        UpdateWaypointFileButton(true);
    }
    for (int n = 1; n <= data::WaypointSlots; ++n) {
        data::WayPoints& w = data::WaypointTable[n];
        if (forgetFile)
            data::FreeControl(w.Control);
        w = data::ClearedWaypoint();
    }
    if (forgetFile) {
        StoreHooks().RefreshOverview();
        StoreHooks().SimGpsRefresh();
        StoreHooks().RefreshWaypointList();
    }
    // Route, leg and target would otherwise still refer to waypoints that are now empty.
    ActiveRouteNumber = -1;
    ActiveRouteLeg = -1;
    NavTargetWaypoint = -1;
    NavigationMode = -1;
    ShowWaypointCount();
}

void ClearEvents()
{
    StoreHooks().ConfirmSaveEventFile();
    EventFileName.clear();
    UpdateEventFileButton(true);
    for (int n = 1; n <= data::EventSlots; ++n) {
        data::TEventRec& e = data::EventTable[n];
        // The control goes first, because the assignment below overwrites the record that points
        // to it.
        data::FreeControl(e.Control);
        e = data::ClearedEvent();
    }
    StoreHooks().RefreshOverview();
    // The table is emptied in either case; only these displays depend on events being enabled.
    if (EventsEnabled) {
        StoreHooks().SimGpsRefresh();
        ShowEventCount();
    }
}

void ClearMapFeatures()
{
    for (int n = 1; n <= data::MapFeatureSlots; ++n) {
        data::MapFeatures& f = data::MapFeatureTable[n];
        data::FreeControl(f.Control);
        f = data::ClearedMapFeature();
    }
    StoreHooks().SimGpsRefresh();
}

void ClearMapComments()
{
    for (int n = 1; n <= data::MapCommentSlots; ++n) {
        data::MapComments& c = data::MapCommentTable[n];
        data::FreeControl(c.Control);
        data::ClearMapCommentSlot(c);
    }
}

// ---- visibility

void ShowWaypointControls(bool visible)
{
    WaypointsShown = visible;
    for (int n = 1; n <= data::WaypointSlots; ++n) {
        if (auto* c = data::WaypointTable[n].Control) {
            c->SetVisible(visible);
            c->SetCaptionVisible(visible);
        }
    }
}

void ShowEventControls(bool visible)
{
    EventsShown = visible;
    for (int n = 1; n <= data::EventSlots; ++n)
        if (auto* c = data::EventTable[n].Control) c->SetVisible(visible);
}

void ShowMapFeatureControls(bool visible)
{
    for (int n = 1; n <= data::MapFeatureSlots; ++n)
        if (auto* c = data::MapFeatureTable[n].Control) c->SetVisible(visible);
}

void ShowMapCommentControls(bool visible)
{
    // The zoom is read at the time of the call, so a zoom change needs a new call. The limit
    // itself hides: with a limit of 50, zoom 50 hides the comments and 60 may show them.
    const bool shown = visible && ZoomPercent > MapCommentHideZoom;
    for (int n = 1; n <= data::MapCommentSlots; ++n)
        if (auto* c = data::MapCommentTable[n].Control) c->SetVisible(shown);
}

void ShowAllObjectControls(bool visible)
{
    ShowMapFeatureControls(visible);
    ShowEventControls(visible);
    ShowWaypointControls(visible);
    ShowMapCommentControls(visible);
}

// ---- datum change

namespace {
// The record types share only the member names Lat and Lon. Mind the argument order: the latitude
// stands before the four shifts, the longitude after them.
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
        ConvertSlot(w, from, to, fLat, fLon, tLat, tLon);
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

void ConvertRoutesDatum(int from, int to, double fLat, double fLon, double tLat, double tLon)
{
    for (int r = 0; r <= data::MaxRouteNumber; ++r) {
        for (int p = 1; p <= data::RoutePointSlots; ++p) {
            data::RouteWpRecord& point = data::RouteTable[r].Wprr[p];
            // Route points are filled from 1 without gaps, so the first unused one ends the route.
            // They hold positions of their own, which converting the waypoint table does not
            // reach.
            if (!data::IsUsedSlot(point)) break;
            ConvertSlot(point, from, to, fLat, fLon, tLat, tLon);
        }
    }
}

// ---- file state

void UpdateWaypointFileButton(bool saved)
{
    WaypointsSaved = saved;
    ShowFileState(DataFileKind::Waypoints, saved, WaypointFileName, false, "");
}

void UpdateEventFileButton(bool saved)
{
    EventsSaved = saved;
    ShowFileState(DataFileKind::Events, saved, EventFileName, false, "");
}

void UpdateRouteFileButton(bool saved)
{
    RoutesSaved = saved;
    ShowFileState(DataFileKind::Routes, saved, RouteFileName, false, "");
}

void UpdateMapFileButton(bool saved)
{
    MapFileSaved = saved;
    ShowFileState(DataFileKind::Map, saved, MapFileName, true, "");
}

void SetPointFileSaved(bool saved)
{
    // While map creation is editing, the point file counts as saved whatever was passed, and the
    // change is reported to map creation instead.
    if (StoreHooks().MapCreationEditing()) {
        PointsSaved = true;
        StoreHooks().MarkMapCreationPointsChanged();
        return;
    }
    PointsSaved = saved;
}

bool CheckMapLoaded()
{
    // The message is shown here, so a caller only has to stop on false.
    if (ImageLoaded && MapLoaded) return true;
    platform::Dialogs().MessageDlg(ResourceString("A Map must be Loaded to do this Operation"),
                                   platform::MsgDlgType::Information, platform::mbOK);
    return false;
}

void SetDataFileFolder(const std::string& folder)
{
    DataFileFolder = folder;
    SetDataDialogsFolder(folder);
}

}  // namespace app
