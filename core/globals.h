// The program-wide settings and shared run-time state of the shell, as the fields of
// three owners (the program's files, the map session, the settings) with their start
// values, the reset routine of the grid set-ups and the tables of fixed data. InitGlobals
// puts every field back to its start value; it also runs once when the program loads.
// Code reaches the fields through the owners' accessors.
#pragma once

#include "core/unknown_values.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace core {

// Windows colour value $00BBGGRR.
using TColor = std::int32_t;
constexpr TColor clBlack = 0x000000, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                 clBlue = 0xFF0000, clWhite = 0xFFFFFF;

struct TCompassRose {
    bool Shown = false;
    int Size = 5;
    TColor CircleColor = clRed;
    TColor LineColor = clRed;
    int CircleWidth = 2;
    int LineWidth = 1;
    int CrossLength = 30;
    std::string Direction;  // 20, "True North"
};

struct TReservedWaypointRange {
    int First = 1;
    int Last = 20;
};
struct TCommentDefaults {
    TColor ForeColor = clBlack;
    TColor BackColor = clLime;
    int ShowFormat = 0;
    int Width = 98;
    int Height = 20;
    int FontSize = 8;
    int FontStyle = 0;
};

struct TPrintSettings {
    double ObjectScale = 1.0;
    int ObjectColor = 0;
    int Orientation = 0;
    int MapCode = 0;
    double RouteLineWidth = 0.4;
    double TrackLineWidth = 0.4;
    double GridLabelHeight = 3.0;
    double OffsetX = 0.0;
    double OffsetY = 0.0;
    int PagesWide = 1;
    int PagesDeep = 1;
    bool NoImage = false;
    std::string MapScale;  // 12 "1,000,000"
};

struct TRangeRings {
    bool On = false;
    int Count = 5;
    TColor Color = clRed;
    int Width = 1;
    double RadiusMetres = 1000.0;
};

// Elevation data sets in the order Gtopo30, DTED, Globe, UsaDem250, UsaDem24K, GridAscii.
struct TElevationSettings {
    bool UseElevation = false;
    bool Display = false;
    bool Filter = true;
    bool ExcludeNeatLine = false;
    int MaxVertices = 25000;
    bool SmallImageSection = true;
    int Adjust = 0;
    std::array<std::string, 6> Paths;
    std::array<bool, 6> Active{};
};

// Labelled keys of the range-ring radius units and their factor to metres.
double RadiusUnitFactor(const std::string& unit);

// ---- grid set-ups of the loaded map, each with the saved copy that the map file stores
struct TLatLonGridSettings {
    bool GridOn = false;
    double LineInterval = 0.0;  // degrees
    std::string LineIntervalText;
    bool AutoScale = true;
    TColor DegreeLineColour = clRed, MinuteLineColour = clBlue, SecondLineColour = clBlack;
    double LabelInterval = 0.0;
    std::string LabelIntervalText;
    TColor LabelTextColour = clBlack, LabelBackColour = clWhite;
    int LabelFontSize = 7;
    int LabelScreenShow = 1;
};
struct TOtherGridSettings {
    bool GridOn = false;
    double LineInterval = 0.0;  // metres
    std::string LineIntervalText;
    bool AutoScale = true;
    TColor KmLineColour = clRed, MetreLineColour = clBlue;
    double LabelInterval = 0.0;
    std::string LabelIntervalText;
    TColor LabelTextColour = clBlack, LabelBackColour = clWhite;
    int LabelFontSize = 8;
    int LabelScreenShow = 1;
    bool LabelNoMetres = false;
    bool LabelLast3Digits = false;
};

// ---- the state, by owner

// The program's files and folders, its language and help.
struct ProgramFiles {
    // program, files and language
    std::string ProgramFolder{};  // settings and program-written files; no trailing '/'
    std::string TempFolder{};  // scratch files
    bool RunningFromCd = false;  // the program lies on a read-only (optical) volume
    std::string IniFileName = "trovim.ini";  // "trovim.ini" or "trovim_" + code + ".ini"
    std::string LanguageCode = "ENG";  // "ENG"
    std::string HelpFileName = "trovimapper.chm";  // "trovimapper.chm"
    bool DeveloperMode = false;
    std::string DataFilePath{};  // configured default folders
    std::string MapFilePath{};  // configured default folders
    std::string DataFileFolder{};  // folders last used
    std::string MapFileFolder{};  // folders last used
    std::string ImageFileFolder{};  // folders last used
    std::string AutoTrackLogFileName{};
    int TimeZoneOffset = 0;  // minutes, UTC minus local
};

// The loaded map and its display: files, unsaved-changes flags, zoom, datums, position
// format, tool mode, grids and the user grid.
struct MapSession {
    std::string WaypointFileName{};
    std::string EventFileName{};
    std::string MapFileName{};
    std::string RouteFileName{};
    std::string CurrentMapFile{};
    std::string MapImageFileName{};
    std::string MapName{};
    std::string MapViewSize = "normal";  // 10
    // unsaved-changes flags (true = nothing unsaved)
    bool MapFileSaved = true;
    bool WaypointsSaved = true;
    bool EventsSaved = true;
    bool PointsSaved = true;
    bool RoutesSaved = true;
    // loaded map and display state
    double ZoomPercent = 100.0;
    double ZoomScale = 1.0;  // image pixels per screen pixel
    int MapCommentHideZoom = 49;
    int MapImageWidth = 100;
    int MapImageHeight = 100;
    std::string MapImageKind = "normal";  // 6
    int SourceDatumIndex = 118;
    int GpsDatumIndex = 118;
    int DataFileDatumIndex = 118;
    int BlankMapDatumIndex = 118;
    int DisplayDatumIndex = 0;  // 0 = the source datum
    int NmeaOutputDatumIndex = 118;  // "GPS NMEA Output Datum"
    std::string ShiftDatumName = "WGS 84";  // 40 each
    std::string ShiftEllipsoidName = "WGS 84";  // 40 each
    double AutoShiftLatSeconds = 0.0;
    double AutoShiftLonSeconds = 0.0;
    std::string PositionFormat = "deg";  // grid code, 10
    std::string LatLonFormat = "dm";  // "d", "dm", "dms"
    bool MapLoaded = false;
    bool BlankMapShown = false;
    bool ImageLoaded = false;
    int MapToolMode = 0;
    bool UpdatesSuspended = false;
    bool CursorLineMode = false;
    bool UseChartPolynomial = false;
    bool ShowMapView = true;
    bool MapViewThumbnail = true;
    bool ShowZoomWindow = true;
    bool UseMapUserGrid = true;
    bool KeepMapObjects = true;
    bool KeepZoomLevel = true;
    bool SphericalDistances = false;
    bool ProjectTrackLine = true;
    int ProjectTrackLineWidth = 1;
    TColor ProjectTrackLineColor = clRed;
    TCompassRose CompassRose{};
    bool CompassAtCursor = false;
    int CompassAtCursorX = 0;
    int CompassAtCursorY = 0;
    // user grid (the fifth grid's parameters)
    double UserGridLat0 = core::ParamUnset;
    double UserGridLon0 = core::ParamUnset;
    double UserGridK0 = core::ParamUnset;
    double UserGridX0 = core::ParamUnset;
    double UserGridY0 = core::ParamUnset;
    TLatLonGridSettings LatLonGridSettings{};
    TLatLonGridSettings SavedLatLonGridSettings{};
    TOtherGridSettings OtherGridSettings{};
    TOtherGridSettings SavedOtherGridSettings{};
    bool MapObjectsVisible{};
};

// What the settings file and the marker files hold: units, receiver and ports, object
// defaults, navigation, display, tool bars, printing, elevation and function keys.
struct Settings {
    bool CheckNmeaChecksum = false;
    // Marker-file flags (set at start-up from files beside the program).
    bool AusligTiff = false;
    bool EcwFullLoad = false;
    bool SidFullLoad = false;
    bool SidScrollBar = false;
    bool TiffFullLoad = false;
    bool BsbFullLoad = false;
    bool Jpeg64 = false;
    bool HatchIndexPolygons = false;
    bool LogAutopilotOutput = false;
    bool ShowCalCornerMarkers = false;
    bool LogNmea = false;
    bool MmScrollMap = false;
    bool ShowCalPoints = false;
    bool TripmateWakeUp = false;
    bool ShowMmInfo = false;
    bool ShowXyInfo = false;
    bool KivMCPresent = false;
    bool PaletteTechnique1 = true;
    bool SelectMapPalette = true;
    // units
    std::string DistanceUnit{};  // 15 "Kilometers"
    std::string SpeedUnit = "KPH";  // 15 "KPH"
    std::string AltitudeUnit = "Feet";  // 12 "Feet"
    std::string BearingUnit{};  // 10 "True"
    std::string TrackLogUnit{};  // 15 "Meters"
    // The Map Region's hemispheres as fixed letters ("N" or "S", "E" or "W"); a box shows
    // them in the language (core::HemisphereLetter).
    std::string RegionHemisphereNS{};
    std::string RegionHemisphereEW{};
    std::string MapMovingMapFlag{};  // "No": the map file's moving-map flag text
    // receiver, transfers and objects
    std::string GpsMake{};  // make keyword ("garmin", "lowrance" ...), 10
    std::string GpsMakeName{};  // make box text, 30
    std::string GpsModel{};  // 30
    std::string DetectedReceiverModel{};
    std::string SymbolSetName = "lei15";
    bool GarminWarning = true;
    bool GpsDebug = false;
    std::string WaypointCharsetCode = "cs1";  // 3
    std::bitset<256> WaypointNameChars{};
    int WaypointNameLength = 8;
    int NumRoutes = 20;
    int NumRouteWaypoints = 50;
    int WaypointCapacity = 250;
    int EventCapacity = 500;
    int TrackPointCapacity = 1999;
    int GpsTrackCount = 1;
    bool EventsEnabled = true;
    TReservedWaypointRange ReservedWaypointRange{};
    bool UsePvt = false;
    int SerialDriver = 2;  // 1 or 2
    // GPS port: port number, baud rates, parity 0 none / 1 even / 2 odd, stop bits 0 one / 1 two.
    int GpsComPort = 1;
    int GpsBaudRate = 9600;
    int NmeaBaudRate = 4800;
    int GpsParity = 0;
    int GpsStopBits = 0;
    // Autopilot output port.
    bool ApActive = false;
    int ApComPort = 1;
    int ApBaudRate = 4800;
    int ApParity = 0;
    int ApOutputInterval = 1;
    std::array<bool, 4> ApSendSentence{true, true, true, true};  // APB, RMB, RMC, BWC
    TColor EventForeColor = clBlue;
    TColor EventBackColor = clWhite;
    int DefaultEventSymbol = 3;
    int DefaultEventSymbolSize = 17;
    int DefaultEventDisplay = 0;
    TColor WaypointForeColor = clBlack;
    TColor WaypointBackColor = clYellow;
    int WaypointDisplayFormat = 0;
    int GarminDisplayFormat = 0;
    int DefaultWaypointSymbol = 0;
    int DefaultWaypointFontStyle = 0;
    int WaypointPointerDirection = 0;
    int DefaultWaypointFontSize = 7;
    int DefaultWaypointSymbolSize = 17;
    TColor DefaultFeatureForeColor = clWhite;
    TColor DefaultFeatureBackColor = clBlue;
    int DefaultFeatureValue = 0;
    std::string DefaultFeatureSymbol{};  // a symbol file's whole name
    TCommentDefaults CommentDefaults{};
    TColor TrackColor = clRed;
    int TrackWidth = 2;
    int RouteLineWidth = 2;
    double TrackLogDistance = 100.0;
    bool AutoLogTrackToMap = true;
    bool AutoLogTrackToFile = false;
    std::string SimUnits = "Kilometers";  // 20
    std::string SimInitialZoomRange = "100";  // 10
    int SimWaypointShowFormat = 0;
    int ActiveRouteNumber = -1;
    int NavTargetWaypoint = -1;
    int NavigationMode = -1;
    int ActiveRouteLeg = -1;
    TColor LegLineColor = clBlue;
    TColor ActiveLegLineColor = clRed;
    int RouteWaypointProximity = 200;
    bool ShowLegDetails = true;
    bool ShowLineFromPosition = true;
    int AlarmDuration = 10;
    bool AlwaysCheckForNewMap = true;
    int AlwaysCheckMapInterval = 60;
    int PointerStyle = 1;
    double PointerScale = 1.5;
    TColor PointerColor = clRed;
    bool PointerSolidColor = false;
    TColor LegDistanceColor = clYellow;
    bool DockControls = true;
    bool CurrentMapDirOnly = false;
    bool MapFindLockDir = false;
    bool IgnoreMapWithError = false;
    int NmeaUpdateRate = 1;
    int TrackTailLength = 0;
    int ScrollMethod = 0;
    int TrackControlSize = 2;
    bool NameSearchDocked = true;
    int MapScrollIncrement = 100;
    bool ToolbarVisible = true;
    bool UserToolbarVisible = true;
    bool UserToolbarFlow = true;
    std::string UserToolbarPosition{};  // the keyword of the place, "Top" .. "Right"
    bool CheckCdForMapImage = true;
    std::array<std::string, 4> ImageFilePaths{};
    std::array<bool, 4> ImageFilePathActive{true, true, true, true};
    std::string CheckDriveLetters{};  // one letter per drive to search for map images
    bool AskBeforeQuitting = false;
    bool WaypointsShown = true;
    bool EventsShown = true;
    bool LoadLastMap = true;
    bool LoadLastZoom = false;
    bool FirstSettingsRead = true;
    bool MainWindowMaximized = false;
    int MainWindowTop = 50;
    int MainWindowLeft = 50;
    int MainWindowWidth = 300;
    int MainWindowHeight = 300;
    bool UseDepthSentence = false;
    bool UseMsiPlanet = false;
    TPrintSettings PrintSettings{};
    double ScreenScaleFactor = 1.0;
    TRangeRings RangeRings{};
    TElevationSettings ElevationSettings{};
    std::array<int, 13> FunctionKeyCommands{};  // 2..12 used; 0 = none
};

namespace detail {
extern ProgramFiles programFiles;
extern MapSession mapSession;
extern Settings settings;
}  // namespace detail

inline ProgramFiles& TheProgramFiles() { return detail::programFiles; }
inline MapSession& TheMapSession() { return detail::mapSession; }
inline Settings& TheSettings() { return detail::settings; }

// ---- fixed tables (index 1..18; entry 0 unused)
extern const std::array<double, 19> GridIntervalDegrees;
extern const std::array<double, 19> MetricGridLineIntervals;
extern const std::array<double, 19> MetricGridLabelIntervals;
extern std::array<std::string, 19> GridIntervalNames;  // localized, 8 each

// ---- routines
// Resource strings: the Qt side installs a translator so that a language file replaces
// the built-in English texts; without one the text comes back unchanged.
std::string ResourceString(const std::string& english);
// A sentence with numbered places "%1".."%9" for the values put into it: the whole
// sentence is translated (a language may reorder the places), then each place takes its
// value; a value is never searched for places itself.
std::string ResourceString(const std::string& english, const std::vector<std::string>& values);
void SetResourceStringHook(std::function<std::string(const std::string&)> hook);

// Sets every global above to its start value, in the module's order (also runs once
// when the program loads).
void InitGlobals();
// The folder rules: program and temporary folders from the executable's folder, moved
// to the user's configuration folder when that folder is read-only or "OnNetwork.dat"
// lies beside the program.
void InitProgramFolders();
// Fills the texts that depend on the language (run after the language file is chosen).
void LoadLocalizedDefaults();
// Shows map objects and resets both grid set-ups and their saved copies. The grid labels
// are painted with the grid, so the map holds no list of their backgrounds to free.
void ClearMapObjectLists();

}  // namespace core
