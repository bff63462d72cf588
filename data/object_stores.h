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

namespace data {

enum class DataFileKind { Waypoints, Events, Map, Track, Routes };
enum class FileButtonColour { Black, Red, Gray };

// What the stores and the data-file readers tell the windows that show them: one small
// interface per window, each installed by its window (not owned; nullptr: an idle one,
// so the engine runs on its own).

// The main window: status panels 0..2, the data-file buttons, and the feedback of long work.
class StoreStatusHooks {
public:
    virtual ~StoreStatusHooks() = default;
    virtual void SetStatusText(int panel, const std::string& text) = 0;
    virtual void ShowFileButton(DataFileKind kind, FileButtonColour colour, const std::string& hint) = 0;
    virtual void ProcessMessages() = 0;
    virtual void Beep() = 0;
    virtual void SetBusyCursor(bool busy) = 0;
};

// The stores on their own (no windows): nothing to show, no position can be placed.
class IdleStoreStatusHooks : public StoreStatusHooks {
public:
    void SetStatusText(int, const std::string&) override {}
    void ShowFileButton(DataFileKind, FileButtonColour, const std::string&) override {}
    void ProcessMessages() override {}
    void Beep() override {}
    void SetBusyCursor(bool) override {}
};
StoreStatusHooks& StoreStatus();
void InstallStoreStatusHooks(StoreStatusHooks* hooks);

// The map window: repaints, the on-map controls of new objects, and placing a position.
class StoreMapHooks {
public:
    virtual ~StoreMapHooks() = default;
    virtual void RepaintMap() = 0;
    virtual void RedrawMapObjects() = 0;
    virtual void CreateWaypointControl(int waypoint) = 0;
    virtual void CreateEventControl(int event) = 0;
};
StoreMapHooks& StoreMapView();
void InstallStoreMapHooks(StoreMapHooks* hooks);

// The overview window: its position box, its guide box, and events plotted on it.
class StoreOverviewHooks {
public:
    virtual ~StoreOverviewHooks() = default;
    virtual void RefreshOverview() = 0;
    virtual void UpdateGuideBox() = 0;
    virtual void PlotEventOnOverview(int event) = 0;
};
StoreOverviewHooks& StoreOverview();
void InstallStoreOverviewHooks(StoreOverviewHooks* hooks);

// The simulated receiver screens.
class StoreSimulatorHooks {
public:
    virtual ~StoreSimulatorHooks() = default;
    virtual void SimGpsRefresh() = 0;
    virtual void SimGpsPlotEvent(int event) = 0;
};
StoreSimulatorHooks& StoreSimulator();
void InstallStoreSimulatorHooks(StoreSimulatorHooks* hooks);

// The list windows of waypoints and routes.
class StoreListHooks {
public:
    virtual ~StoreListHooks() = default;
    virtual void RefreshWaypointList() = 0;
    virtual void RefreshRouteList(bool show, int select) = 0;
    // Checks "Show Routes on Map" and presses the route buttons of the main and routes windows.
    virtual void ShowRoutesOnMap() = 0;
};
StoreListHooks& StoreLists();
void InstallStoreListHooks(StoreListHooks* hooks);

// Map creation's hold on track 1 and point set 1 while it edits a feature.
class StoreShellHooks {
public:
    virtual ~StoreShellHooks() = default;
    // Map creation holds its data for editing (its point set then counts as changed).
    virtual bool MapCreationEditing() = 0;
    virtual void MarkMapCreationPointsChanged() = 0;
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
// Shows a data file's button: black when saved, red when changed, gray with no file loaded
// (and saved, or always when grayWhenUnsaved); the hint names the file after hintPrefix.
void ShowFileState(DataFileKind kind, bool saved, const std::string& fileName, bool grayWhenUnsaved,
                   const std::string& hintPrefix);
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

}  // namespace data
