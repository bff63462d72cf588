// The program-wide settings and shared run-time state of the shell, one variable per
// setting, with the reset routines of the module (grid set-ups, map user grid copy,
// waypoint-picker records) and the tables of fixed data. Start values are set by
// InitGlobals, which also runs once when the program loads.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <string>

namespace app {

// Windows colour value $00BBGGRR.
using TColor = std::int32_t;
constexpr TColor clBlack = 0x000000, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                 clBlue = 0xFF0000, clWhite = 0xFFFFFF;

// ---- program, files and language
extern std::string ProgramFolder;  // settings and program-written files; no trailing '/'
extern std::string TempFolder;     // scratch files
extern bool RunningFromCd;         // the program lies on a read-only (optical) volume
extern std::string IniFileName;    // "trovim.ini" or "trovim_" + code + ".ini"
extern std::string LanguageCode;   // "ENG"
extern std::string HelpFileName;   // "trovimapper.chm"
extern bool DeveloperMode;
extern std::string DataFilePath, MapFilePath;                     // configured default folders
extern std::string DataFileFolder, MapFileFolder, ImageFileFolder;  // folders last used
extern std::string WaypointFileName, EventFileName, MapFileName, RouteFileName;
extern std::string CurrentMapFile, MapImageFileName;
extern std::string AutoTrackLogFileName;
extern std::string MapName;
extern std::string MapViewSize;  // 10
extern int TimeZoneOffset;       // minutes, UTC minus local

// ---- unsaved-changes flags (true = nothing unsaved)
extern bool MapFileSaved, WaypointsSaved, EventsSaved, PointsSaved, RoutesSaved;

// ---- loaded map and display state
extern double ZoomPercent;
extern double ZoomScale;  // image pixels per screen pixel
extern int MapCommentHideZoom;
extern int MapImageWidth, MapImageHeight;
extern std::string MapImageKind;  // 6
extern int SourceDatumIndex, GpsDatumIndex, DataFileDatumIndex, BlankMapDatumIndex;
extern int DisplayDatumIndex;      // 0 = the source datum
extern int NmeaOutputDatumIndex;   // "GPS NMEA Output Datum"
extern std::string ShiftDatumName, ShiftEllipsoidName;  // 40 each
extern double AutoShiftLatSeconds, AutoShiftLonSeconds;
extern std::string PositionFormat;  // grid code, 10
extern std::string LatLonFormat;    // "d", "dm", "dms"
extern bool MapLoaded, BlankMapShown;
extern int BlankMapWidth, BlankMapHeight;
extern bool ImageLoaded;
extern int MapToolMode;
extern bool UpdatesSuspended, CursorLineMode, UseChartPolynomial;
extern bool NightVisionRed, NightVisionBlue;
extern int DisplayIntensity;  // percent
extern bool ShowMapView, MapViewThumbnail, ShowZoomWindow;
extern bool UseMapUserGrid, KeepMapObjects, KeepZoomLevel;
extern bool SphericalDistances;
extern bool ProjectTrackLine;
extern int ProjectTrackLineWidth;
extern TColor ProjectTrackLineColor;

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
extern TCompassRose CompassRose;
extern bool CompassAtCursor;
extern int CompassAtCursorX, CompassAtCursorY;
extern bool CheckNmeaChecksum;
// Marker-file flags (set at start-up from files beside the program).
extern bool AusligTiff, EcwFullLoad, SidFullLoad, SidScrollBar, TiffFullLoad, BsbFullLoad, Jpeg64,
    HatchIndexPolygons, LogAutopilotOutput, ShowCalCornerMarkers, LogNmea, MmScrollMap,
    ShowCalPoints, TripmateWakeUp, ShowMmInfo, ShowXyInfo, KivMCPresent;
extern bool PaletteTechnique1, SelectMapPalette;
extern int TripmateDelay;  // seconds

// ---- user grid (the fifth grid's parameters; 777 = not set)
extern double UserGridLat0, UserGridLon0, UserGridK0, UserGridX0, UserGridY0;

// ---- units
extern std::string DistanceUnit;  // 15 "Kilometers"
extern std::string SpeedUnit;     // 15 "KPH"
extern std::string AltitudeUnit;  // 12 "Feet"
extern std::string BearingUnit;   // 10 "True"
extern std::string TrackLogUnit;  // 15 "Meters"
extern std::string RegionHemisphereNS, RegionHemisphereEW;  // "N", "W"
extern std::string MapMovingMapFlag;  // "No": the map file's moving-map flag text

// ---- receiver, transfers and objects
extern std::string GpsMake;      // make keyword ("garmin", "lowrance" ...), 10
extern std::string GpsMakeName;  // make box text, 30
extern std::string GpsModel;     // 30
extern std::string DetectedReceiverModel;
extern std::string SymbolSetName;
extern bool GarminWarning;
extern bool GpsDebug;
extern std::string WaypointCharsetCode;  // 3
extern std::bitset<256> WaypointNameChars;
extern int WaypointNameLength;
extern int NumRoutes, NumRouteWaypoints;
extern int WaypointCapacity, EventCapacity, TrackPointCapacity, GpsTrackCount;
extern bool EventsEnabled;
struct TReservedWaypointRange {
    int First = 1;
    int Last = 20;
};
extern TReservedWaypointRange ReservedWaypointRange;
extern bool UsePvt;
extern int SerialDriver;  // 1 or 2
// GPS port: port number, baud rates, parity 0 none / 1 even / 2 odd, stop bits 0 one / 1 two.
extern int GpsComPort, GpsBaudRate, NmeaBaudRate, GpsParity, GpsStopBits;
// Autopilot output port.
extern bool ApActive;
extern int ApComPort, ApBaudRate, ApParity, ApOutputInterval;
extern std::array<bool, 4> ApSendSentence;  // APB, RMB, RMC, BWC
extern TColor EventForeColor, EventBackColor;
extern int DefaultEventSymbol, DefaultEventSymbolSize, DefaultEventDisplay;
extern TColor WaypointForeColor, WaypointBackColor;
extern int WaypointDisplayFormat, GarminDisplayFormat, DefaultWaypointSymbol,
    DefaultWaypointFontStyle, WaypointPointerDirection;
extern int DefaultWaypointFontSize, DefaultWaypointSymbolSize;
extern TColor DefaultFeatureForeColor, DefaultFeatureBackColor;
extern int DefaultFeatureValue;
extern std::string DefaultFeatureSymbol;  // 30
struct TCommentDefaults {
    TColor ForeColor = clBlack;
    TColor BackColor = clLime;
    int ShowFormat = 0;
    int Width = 98;
    int Height = 20;
    int FontSize = 8;
    int FontStyle = 0;
};
extern TCommentDefaults CommentDefaults;
extern TColor TrackColor;
extern int TrackWidth, RouteLineWidth;
extern double TrackLogDistance;
extern bool AutoLogTrackToMap, AutoLogTrackToFile;
extern std::string SimUnits;             // 20
extern std::string SimInitialZoomRange;  // 10
extern int SimWaypointShowFormat;
extern int ActiveRouteNumber, NavTargetWaypoint, NavigationMode, ActiveRouteLeg;
extern TColor LegLineColor, ActiveLegLineColor;
extern int RouteWaypointProximity;
extern bool ShowLegDetails, ShowLineFromPosition;
extern int AlarmDuration;
extern bool AlwaysCheckForNewMap;
extern int AlwaysCheckMapInterval;
extern int PointerStyle;
extern double PointerScale;
extern TColor PointerColor;
extern bool PointerSolidColor;
extern TColor LegDistanceColor;
extern bool DockControls, CurrentMapDirOnly, MapFindLockDir, IgnoreMapWithError;
extern int NmeaUpdateRate, TrackTailLength, ScrollMethod;
extern int TrackControlSize;
extern bool NameSearchDocked;
extern int MapScrollIncrement;
extern bool ToolbarVisible, UserToolbarVisible, UserToolbarFlow;
extern std::string UserToolbarPosition;  // 10 "Top"
extern bool CheckCdForMapImage;
extern std::array<std::string, 4> ImageFilePaths;
extern std::array<bool, 4> ImageFilePathActive;
extern std::string CheckDriveLetters;  // one letter per drive to search for map images
extern bool AskBeforeQuitting;
extern bool WaypointsShown, EventsShown;
extern bool LoadLastMap, LoadLastZoom;
extern bool FirstSettingsRead;
extern bool MainWindowMaximized;
extern int MainWindowTop, MainWindowLeft, MainWindowWidth, MainWindowHeight;
extern bool UseDepthSentence, UseMsiPlanet;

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
extern TPrintSettings PrintSettings;
extern double ScreenScaleFactor;

struct TRangeRings {
    bool On = false;
    int Count = 5;
    TColor Color = clRed;
    int Width = 1;
    double RadiusMetres = 1000.0;
};
extern TRangeRings RangeRings;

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
extern TElevationSettings ElevationSettings;

extern std::array<int, 13> FunctionKeyCommands;  // 2..12 used; 0 = none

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
extern TLatLonGridSettings LatLonGridSettings, SavedLatLonGridSettings;
extern TOtherGridSettings OtherGridSettings, SavedOtherGridSettings;
extern bool MapObjectsVisible;

// ---- fixed tables (index 1..18; entry 0 unused)
extern const std::array<double, 19> GridIntervalDegrees;
extern const std::array<double, 19> MetricGridLineIntervals;
extern const std::array<double, 19> MetricGridLabelIntervals;
extern std::array<std::string, 19> GridIntervalNames;  // localized, 8 each

// ---- waypoint picker records
struct TSelwaypoints {
    std::string Name;
    double Lat = 0.0;
    double Lon = 0.0;
    std::string Description;
};
// Slots 1..1000 (0 unused); nullptr = empty slot.
extern std::array<TSelwaypoints*, 1001> SelWaypointList;
void InitWaypointPickerRecords();
void FreeWaypointPickerRecords();

// ---- routines
// Resource strings: the Qt side installs a translator so that a language file replaces
// the built-in English texts; without one the text comes back unchanged.
std::string ResourceString(const std::string& english);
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
// Frees the objects of the loaded map's object lists (through the hook that the object
// stores install), shows map objects and resets both grid set-ups and their saved copies.
void ClearMapObjectLists();
void SetClearMapObjectListsHook(std::function<void()> hook);

}  // namespace app
