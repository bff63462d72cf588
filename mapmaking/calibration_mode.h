// Calibration mode: a plain image becomes a map. The four commands (load and calibrate
// an image, check the loaded map's calibration, save, cancel), the checks a save makes on
// the panel's entries, and the adaptation of the panel's point fields to the projection.
// The panel's fields live in the mode state (CalPanelModel); the windows show them.
#pragma once

#include <array>
#include <map>
#include <string>

#include "data/calibration_points.h"

namespace mapmaking {

// How the panel's point fields read for the chosen projection (set by the grid set-up).
struct CalPanelGridState {
    std::string GridCode = "utm";
    std::string GridCaption = "UTM Coordinates";  // utmlabel1..9
    bool ZoneFieldsEnabled = true;                // zone, utmns
    bool LatLonFieldsEnabled = true;              // latdeg ... longew
    std::string ZonePicture = "posint";           // input picture of the zone edits
    bool ProjectionSetupEnabled = false;          // bProjOptions
    bool DatumPreset = false;                     // the datum was preset (yellow background)
};

// One waypoint as the waypoint picker offers it: its position on WGS 84.
struct TSelwaypoints {
    std::string Name;
    double Lat = 0, Lon = 0;
    std::string Description;
};

struct CalibrationModeState {
    bool NewMapCalibration = false;  // a fresh image, not a check of the loaded map
    // Flag n: the next click on the image places point n (its page is shown).
    std::array<bool, data::CalPanelPointCount + 1> CalPointPickFlags{};
    std::string PreCalibrationMapFile;  // the map file loaded when the image was chosen
    bool CalPanelActive = false;        // the panel exists
    bool CornerMarkersShown = false;
    // While Save or Cancel rearranges the main window, the map area's resize handler waits.
    bool MapResizeSuspended = false;
    data::CalPanelModel CalPanel;  // every field of the panel
    CalPanelGridState Grid;
    // The waypoint picker's copy of the waypoints, by slot; refreshed when a calibration
    // starts (LoadWaypointPicker), kept when there are no waypoints then.
    std::map<int, TSelwaypoints> SelWaypointList;
};

namespace detail {
extern CalibrationModeState calibrationModeState;
}
inline CalibrationModeState& CalibrationMode() { return detail::calibrationModeState; }
void ResetCalibrationModeState();

// What calibration mode needs of the main window; installed by the window side. Without
// one an idle stand-in lets the commands run without windows.
class CalibrationWindows {
public:
    virtual ~CalibrationWindows() = default;
    // Tools released, file buttons off, tool bars hidden, the panel shown in the main
    // window's calibration strip on its "Setup" page, the first 16 menu items off.
    virtual void EnterCalibrationLayout() = 0;
    // The reverse, the corner markers hidden and the panel and its helper windows released.
    virtual void LeaveCalibrationLayout() = 0;
    // The panel's controls show CalibrationMode().CalPanel and .Grid again.
    virtual void ShowCalPanel() = 0;
    // The projection's set-up window, modal ("Trans", "Lambe" ... ).
    virtual void ShowProjectionSetup(const std::string& key) = 0;
    // The overlay, the overview guide box and the scroll ranges follow the image.
    virtual void RefreshMap() = 0;
    // The map area takes the size the rearranged window leaves it and refills its view.
    virtual void ResizeMapArea() = 0;
};
CalibrationWindows& CalibrationWindowHost();
void InstallCalibrationWindows(CalibrationWindows* windows);  // not owned; nullptr: idle

// True when the number text, cut at the first decimal separator and trimmed, does not
// have exactly count characters.
bool GridDigitCountWrong(const std::string& text, int count);

// The panel's projection changed (request "Setup": also open its set-up window) or the
// mode started (request ""): the grid state, the set-up button and, for a new
// calibration, the datum a national grid is drawn on.
void SetupCalPanelForProjection(const std::string& request);
// The grid fields' meaning for a grid code ("utm", "bng", "user", "fr" ...).
void SetupCalPanelGrid(const std::string& gridCode);
// The set-up window a projection key has ("Trans", "Lambe" ...); false for none.
bool ProjectionHasSetupWindow(const std::string& key);

// The save's checks of the panel, with their messages and questions in order; true when
// the save may go on to the file dialog.
bool CheckCalPanelForSave(const data::CalPanelModel& panel);

// Menu "Load and Calibrate Map Image".
void StartMapCalibration();
// Menu "Check Calibration of Map".
void StartCalibrationCheck();
// The panel's "Save": checks, asks for the map file, calibrates and writes it. The mode
// stays when a check fails, the user stops or the calibration cannot be computed.
void SaveCalibratedMap();
// The panel's "Cancel" (and closing the main window during the mode).
void EndMapCalibration();

// The picker's copy of the waypoint table: named waypoints not at 0, 0, on WGS 84. With
// no waypoint at all the copy is kept as it is.
void LoadWaypointPicker();

// A click on the image while point n's page is shown: its pixel goes into the panel.
void PlaceCalibrationPoint(int n, int x, int y);
// Shift+arrow on the map: point n's pixel moves by (dx, dy); a pixel text that is no
// whole number leaves the point where it is.
void NudgeCalibrationPoint(int n, int dx, int dy);
// The map's calibration came from a chart with more than nine points (its "AutoCalOnly"
// option and a point beyond the ninth): the panel's points cannot change it.
bool CalibrationFixedByChart();
// The page shown: 0 "Setup", 1..9 a point (whose zone takes the previous point's when it
// is still empty); the pick flag of that point alone is set.
void SelectCalPanelPage(int n);

}  // namespace mapmaking
