// Reading the whole settings file into the settings (and the configuration window's
// boxes), and writing it back whole from them through the key table (settings_keys.h):
// what each key's value sets beyond its box, the receiver make/model/symbol-set steps
// and the checks of the boxes.
// The configuration window fills ConfigBoxes from its controls and shows them back.
#pragma once

#include "platform/hook.h"
#include "core/globals.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace platform {
class ProfileDocument;
}

namespace app {

// The values of the configuration window's boxes, by control name. Index boxes hold the
// item index (-1 none); texts hold what the box shows.
struct ConfigBoxes {
    // System
    bool LoadLastMapChk = false, cbLastZoom = false, ShowMapViewChk = false, cbZoomWindow = false,
         cAskQuit = false;
    int cbWindowPosition = -1;
    int cScrollIncrement = 0;
    std::string DataFileDatumCombo, MapFilePathEdit, DataFilePathEdit;
    // Maps
    std::string cbMapDistance, cbMapSpeed, cAltitudeUnit, cBearingUnit, sphereORellipse, cbLLdisplayFormat,
        cbMapRegion, cbDefaultBlankMapDatum;
    std::string RwpProximity;  // unit label beside the route waypoint proximity box
    bool cbThumbnail = false, cbKeepMapZoom = false, cbKeepMapGpsObjects = false;
    int rgAltGrid = -1;
    bool bUserSetupEnabled = false;  // also enables cbUseMapUserGrid
    bool cbUseMapUserGrid = false;
    // Map Images
    std::array<std::string, 4> cImagePath;
    std::array<bool, 4> cImagePathActive{};
    struct DriveEntry {
        std::string Text;  // drive letter first
        bool Checked = false;
    };
    std::vector<DriveEntry> cDriveList;  // filled from the machine's volumes
    bool cCheckCD4Image = false;
    // GPS
    std::string cGpsMake, cGPSModel, cGpsSymbolSet;
    std::vector<std::string> cGPSModelItems, cGpsSymbolSetItems;
    bool bSymbolSetCreateEnabled = false;
    std::string NumWp, NumEv, NumPlotPoints, NumPlotTrails, WpNameLengthEdit, NumRoutesEdit, NumWpRoutesEdit;
    std::string cmGpsUDdatum, cmGpsNMEAdatum;
    bool cbGarminWarning = false, cGpsDebug = false;
    // COM
    std::string configComPort, configParity, cStopBits, configNMEAbaudrate, configBaudRate;
    bool cfgapActive = false;
    std::string cfgapComPort, cfgapBaudRate, cfgapParity;
    bool cfgapLineBoxesEnabled = true;  // autopilot baud and parity boxes
    int cApOutputInterval = 1;
    bool cAPBout = false, cRMBout = false, cRMCout = false, cBWCout = false, cUsePvt = false;
    int cDriver = 0;  // 0 "Driver 1", 1 "Driver 2"
    // Objects
    int LowReservedWpSpin = 0, HighReservedWpSpin = 0, cRouteWidth = 1;
    // Track
    core::TColor TrailColorCombo = 0;
    int TrailPlotWidth = 1;
    int cbTrackControlSize = -1;
    // Moving Map
    int NavNMEAupdateRate = 0;
    int cbScrollMethod = -1;
    int TrackTailLength = 0;
    bool cbAlwaysCheck4NewMap = false;
    int spinAlwaysCheckMapInterval = 10;
    int mmPointer = -1;
    double mmScale = 0.5;
    core::TColor mmPColor = 0;
    bool mmCSnmea = false, cUseDepthSentence = false, cbmmPointerSolid = false, cfgmmControlsLocked = false,
         cmmCurrentMapDir = false, cIgnoreMapError = false;
    std::string cTrackUpdateDistance, cTrackPunit;
    // Navigation
    bool cbLegDetails = false, cbLinePosition = false;
    int txtAlarmDuration = 0;
    std::string txtRouteWpProximity;
    core::TColor DistColorCombo = 0;
    bool cbmmProjectLine = false;
    int spinmmProjectLineWidth = 0;
    core::TColor ccmmProjectLineColor = 0;
    // GPS Sim
    std::string ZoomRange, Units;
    std::vector<std::string> ZoomRangeItems;
    int GPSwptShowCombo = -1;
};

// What reading and writing do to windows and links of other units.
struct ConfigHooks {
    platform::Hook<void()> MapViewButtonUp{"ConfigHooks.MapViewButtonUp"};                // "Show Map View" false
    platform::Hook<void(int step)> SetScrollLineStep{"ConfigHooks.SetScrollLineStep"};      // map scroller line step
    platform::Hook<void(bool maximized)> PlaceMainWindow{"ConfigHooks.PlaceMainWindow"};  // first read only
    platform::Hook<void(bool locked)> ShowMapFindLockDir{"ConfigHooks.ShowMapFindLockDir"};
    platform::Hook<void(bool toMap, bool toFile)> ShowAutoLogChecks{"ConfigHooks.ShowAutoLogChecks"};
    platform::Hook<void(bool down)> ShowAlwaysCheckForNewMap{"ConfigHooks.ShowAlwaysCheckForNewMap"};  // when the moving-map control is open
    platform::Hook<void(bool previous, bool now)> SetGpsDebugLog{"ConfigHooks.SetGpsDebugLog"};
    platform::Hook<void(const platform::ProfileDocument& settings)> LoadRecentFiles{"ConfigHooks.LoadRecentFiles"};
    platform::Hook<std::vector<std::string>()> LoadGarminZoomRanges{"ConfigHooks.LoadGarminZoomRanges"};
    platform::Hook<std::vector<std::string>()> LoadLowranceZoomRanges{"ConfigHooks.LoadLowranceZoomRanges"};
    // Menus and GPS button of the main window for the make and model in force.
    platform::Hook<void(const std::string& make, const std::string& model)> ApplyReceiverMenus{"ConfigHooks.ApplyReceiverMenus"};
    platform::Hook<void()> ApplySymbolSet{"ConfigHooks.ApplySymbolSet"};  // symbol windows, map repaint, simulated GPS screen
    platform::Hook<bool()> PortInUse{"ConfigHooks.PortInUse"};       // a receiver port is open
    platform::Hook<void()> ClosePorts{"ConfigHooks.ClosePorts"};      // end the receiver link, release the autopilot port
    // Every window that shows a distance or length in the distance unit shows it in the new one.
    platform::Hook<void()> ShowDistancesInNewUnit{"ConfigHooks.ShowDistancesInNewUnit"};
};

// The hooks that work without windows: the receiver's debug log, the simulated screens'
// zoom ranges, the port in use and closing the ports. The program's configuration adds
// the main window's to them (app/ui/config_form.h).
ConfigHooks ReceiverConfigHooks();

// The engine of the configuration window: its state, the bulk read and write, and the
// handlers whose logic the reading runs.
class Configuration {
public:
    ConfigBoxes boxes;
    ConfigHooks hooks;
    bool Loading = false;
    bool PortSettingsChanged = false;
    int DriverAtLoad = 0;

    // Reads every key of the settings file into the boxes and settings and applies them.
    void ReadSettings();
    // Checks every box written as a number, then writes the window's keys in one
    // atomic save. False (nothing written, the reason shown) on a bad box or a failed
    // write. Runs the capacity checks and the serial-driver guard.
    bool WriteSettings();
    // Save: WriteSettings then ReadSettings; false when the writing failed.
    bool Save();

    // Handlers of the boxes.
    void GpsMakeChange();
    void GpsModelChange(bool userChoice);
    void GpsSymbolSetChange();
    void ApplyGpsModelSettings(const std::string& setCaption, const std::string& setName,
                               const std::string& charsetName, const std::string& waypoints,
                               const std::string& events, const std::string& trackPoints,
                               const std::string& tracks, const std::string& nameLength,
                               const std::string& routes, const std::string& pointsPerRoute);
    void BaudRateChange();
    void ParityChange();
    void ComPortChange();
    void GpsUDDatumChange();
    void ApActiveClicked();
    void BlankMapDatumChange();
    void MapDistanceChange();
    void AltGridClick();
    void UseMapUserGridClick();

private:
    void ShareAutopilotLine();
    void ApplyReceiverToMainWindow();
    // What is kept in the distance unit follows a change of it from `before`: the tracks'
    // lengths, the distance tool's total and the windows that show them.
    void FollowDistanceUnit(const std::string& before);
};

}  // namespace app
