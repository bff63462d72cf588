// Shared routines around the object stores: unique names, free slots and counts,
// emptying a store, showing the objects of a kind, converting every stored position
// to another datum, the saved state of each data file with its main-window button,
// the loaded-map guard, the calibration backup and the hints of the on-map controls.
#pragma once

#include "core/settings_store.h"  // SetDataFileFolder, which the data-file commands call beside these

#include <string>

namespace data {
class MapObjectControl;
}

namespace app {

enum class DataFileKind { Waypoints, Events, Map, Track, Routes };
enum class FileButtonColour { Black, Red, Gray };

// What the stores and the data-file readers tell the windows that show them: one small
// interface per window, each installed by its window (not owned; nullptr: the no-op
// one, so the engine runs on its own).

// The main window: status panels 0..2, the data-file buttons, and the feedback of long work.
class StoreStatusHooks {
public:
    virtual ~StoreStatusHooks() = default;
    virtual void SetStatusText(int /*panel*/, const std::string& /*text*/) {}
    virtual void ShowFileButton(DataFileKind, FileButtonColour, const std::string& /*hint*/) {}
    virtual void ProcessMessages() {}
    virtual void Beep() {}
    virtual void SetBusyCursor(bool /*busy*/) {}
};
StoreStatusHooks& StoreStatus();
void InstallStoreStatusHooks(StoreStatusHooks* hooks);

// The map window: repaints, the on-map controls of new objects, and placing a position.
class StoreMapHooks {
public:
    virtual ~StoreMapHooks() = default;
    virtual void RepaintMap() {}
    virtual void RedrawMapObjects() {}
    virtual void CreateWaypointControl(int /*waypoint*/) {}
    virtual void CreateEventControl(int /*event*/) {}
    // Pixel of a position on the map at the current zoom; false when it cannot be placed.
    virtual bool LatLonToMapPixel(double /*lat*/, double /*lon*/, int& /*x*/, int& /*y*/) { return false; }
};
StoreMapHooks& StoreMapView();
void InstallStoreMapHooks(StoreMapHooks* hooks);

// The overview window: its position box, its guide box, and events plotted on it.
class StoreOverviewHooks {
public:
    virtual ~StoreOverviewHooks() = default;
    virtual void RefreshOverview() {}
    virtual void UpdateGuideBox() {}
    virtual void PlotEventOnOverview(int /*event*/) {}
};
StoreOverviewHooks& StoreOverview();
void InstallStoreOverviewHooks(StoreOverviewHooks* hooks);

// The simulated receiver screens.
class StoreSimulatorHooks {
public:
    virtual ~StoreSimulatorHooks() = default;
    virtual void SimGpsRefresh() {}
    virtual void SimGpsPlotEvent(int /*event*/) {}
};
StoreSimulatorHooks& StoreSimulator();
void InstallStoreSimulatorHooks(StoreSimulatorHooks* hooks);

// The list windows of waypoints and routes.
class StoreListHooks {
public:
    virtual ~StoreListHooks() = default;
    virtual void RefreshWaypointList() {}
    virtual void RefreshRouteList(bool /*show*/, int /*select*/) {}
    // Checks "Show Routes on Map" and presses the route buttons of the main and routes windows.
    virtual void ShowRoutesOnMap() {}
};
StoreListHooks& StoreLists();
void InstallStoreListHooks(StoreListHooks* hooks);

// The shell's questions and texts, and map creation's hold on its data.
class StoreShellHooks {
public:
    virtual ~StoreShellHooks() = default;
    // Save prompts of the shell (each asks only when its kind has unsaved changes). By
    // default the shell's own prompts run, so nothing unsaved is dropped silently.
    virtual void ConfirmSaveWaypointFile();
    virtual void ConfirmSaveEventFile();
    virtual void ConfirmSaveRouteFile();
    // Position text of the hints in the user's position format and display datum; without
    // a window side, decimal degrees.
    virtual std::string PositionText(double lat, double lon);
    // Map creation holds its data for editing (its point set then counts as changed).
    virtual bool MapCreationEditing() { return false; }
    virtual void MarkMapCreationPointsChanged() {}
};
StoreShellHooks& StoreShell();
void InstallStoreShellHooks(StoreShellHooks* hooks);

// ---- names, slots and counts
bool WaypointNameExists(const std::string& name);
std::string MakeUniqueWaypointName(const std::string& name);
int FindFreeWaypointSlot();  // -1 when none
int FindFreeEventSlot();     // -1 when none
int CountWaypoints();        // reserved numbers count as used
int CountEvents();
bool AnyWaypoints();
bool AnyEvents();
int FindFreeFeatureWaypointNumber();  // -1 when none
void RefreshMapFeatureControls();

// ---- emptying stores
void ClearWaypoints(bool forgetFile);
void ClearEvents();
void ClearMapFeatures();
void ClearMapComments();
// "Waypoints Used : n of capacity" (panel 2) and "Events Used : ..." (panel 1).
void ShowWaypointCount();
void ShowEventCount();

// ---- visibility
void ShowWaypointControls(bool visible);
void ShowEventControls(bool visible);
void ShowMapFeatureControls(bool visible);
void ShowMapCommentControls(bool visible);
void ShowAllObjectControls(bool visible);

// ---- datum change of the stores: every used slot, shown on the map or not
void ConvertWaypointsDatum(int fromDatum, int toDatum, double fromLatShift, double fromLonShift,
                           double toLatShift, double toLonShift);
void ConvertEventsDatum(int fromDatum, int toDatum, double fromLatShift, double fromLonShift,
                        double toLatShift, double toLonShift);
void ConvertRoutesDatum(int fromDatum, int toDatum, double fromLatShift, double fromLonShift,
                        double toLatShift, double toLonShift);

// ---- file state
void UpdateWaypointFileButton(bool saved);
void UpdateEventFileButton(bool saved);
void UpdateRouteFileButton(bool saved);
void UpdateMapFileButton(bool saved);
void SetPointFileSaved(bool saved);
// True when a map is loaded; otherwise "A Map must be Loaded to do this Operation".
bool CheckMapLoaded();

// ---- calibration backup: the first four neat-line corners, the moving-map flag text and
// the PolyCal and AutoCalOnly options, kept while the calibration panel changes them
void SaveCalibrationState();
void RestoreCalibrationState();

// ---- hints
void BuildMapObjectHint(data::MapObjectControl& control);
void RefreshAllObjectHints();

}  // namespace app
