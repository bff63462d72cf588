// The program-wide settings and run-time state of the shell and their start values.
#include "core/globals.h"

#include "core/string_helpers.h"
#include "platform/program_folder.h"

namespace app {

// Definitions; InitGlobals gives every one its start value.
std::string ProgramFolder, TempFolder;
bool RunningFromCd = false;
std::string IniFileName, LanguageCode, HelpFileName;
bool DeveloperMode = false;
std::string DataFilePath, MapFilePath, DataFileFolder, MapFileFolder, ImageFileFolder;
std::string WaypointFileName, EventFileName, MapFileName, RouteFileName;
std::string CurrentMapFile, MapImageFileName, AutoTrackLogFileName, MapName, MapViewSize;
int TimeZoneOffset = 0;
bool MapFileSaved, WaypointsSaved, EventsSaved, PointsSaved, RoutesSaved;
double ZoomPercent, ZoomScale;
int MapCommentHideZoom, MapImageWidth, MapImageHeight;
std::string MapImageKind;
int SourceDatumIndex, GpsDatumIndex, DataFileDatumIndex, BlankMapDatumIndex, DisplayDatumIndex,
    NmeaOutputDatumIndex;
std::string ShiftDatumName, ShiftEllipsoidName;
double AutoShiftLatSeconds, AutoShiftLonSeconds;
std::string PositionFormat, LatLonFormat;
bool MapLoaded, BlankMapShown;
int BlankMapWidth, BlankMapHeight;
bool ImageLoaded;
int MapToolMode;
bool UpdatesSuspended, CursorLineMode, UseChartPolynomial, NightVisionRed, NightVisionBlue;
int DisplayIntensity;
bool ShowMapView, MapViewThumbnail, ShowZoomWindow, UseMapUserGrid, KeepMapObjects, KeepZoomLevel;
bool SphericalDistances, ProjectTrackLine;
int ProjectTrackLineWidth;
TColor ProjectTrackLineColor;
TCompassRose CompassRose;
bool CompassAtCursor;
int CompassAtCursorX, CompassAtCursorY;
bool CheckNmeaChecksum;
bool AusligTiff, EcwFullLoad, SidFullLoad, SidScrollBar, TiffFullLoad, BsbFullLoad, Jpeg64,
    HatchIndexPolygons, LogAutopilotOutput, ShowCalCornerMarkers, LogNmea, MmScrollMap, ShowCalPoints,
    TripmateWakeUp, ShowMmInfo, ShowXyInfo, KivMCPresent;
bool PaletteTechnique1, SelectMapPalette;
int TripmateDelay;
double UserGridLat0, UserGridLon0, UserGridK0, UserGridX0, UserGridY0;
std::string DistanceUnit, SpeedUnit, AltitudeUnit, BearingUnit, TrackLogUnit;
std::string RegionHemisphereNS, RegionHemisphereEW, MapMovingMapFlag;
std::string GpsMake, GpsMakeName, GpsModel, DetectedReceiverModel, SymbolSetName;
bool GarminWarning, GpsDebug;
std::string WaypointCharsetCode;
std::bitset<256> WaypointNameChars;
int WaypointNameLength, NumRoutes, NumRouteWaypoints, WaypointCapacity, EventCapacity,
    TrackPointCapacity, GpsTrackCount;
bool EventsEnabled;
TReservedWaypointRange ReservedWaypointRange;
bool UsePvt;
int SerialDriver;
int GpsComPort, GpsBaudRate, NmeaBaudRate, GpsParity, GpsStopBits;
bool ApActive;
int ApComPort, ApBaudRate, ApParity, ApOutputInterval;
std::array<bool, 4> ApSendSentence;
TColor EventForeColor, EventBackColor;
int DefaultEventSymbol, DefaultEventSymbolSize, DefaultEventDisplay;
TColor WaypointForeColor, WaypointBackColor;
int WaypointDisplayFormat, GarminDisplayFormat, DefaultWaypointSymbol, DefaultWaypointFontStyle,
    WaypointPointerDirection, DefaultWaypointFontSize, DefaultWaypointSymbolSize;
TColor DefaultFeatureForeColor, DefaultFeatureBackColor;
int DefaultFeatureValue;
std::string DefaultFeatureSymbol;
TCommentDefaults CommentDefaults;
TColor TrackColor;
int TrackWidth, RouteLineWidth;
double TrackLogDistance;
bool AutoLogTrackToMap, AutoLogTrackToFile;
std::string SimUnits, SimInitialZoomRange;
int SimWaypointShowFormat;
int ActiveRouteNumber, NavTargetWaypoint, NavigationMode, ActiveRouteLeg;
TColor LegLineColor, ActiveLegLineColor;
int RouteWaypointProximity;
bool ShowLegDetails, ShowLineFromPosition;
int AlarmDuration;
bool AlwaysCheckForNewMap;
int AlwaysCheckMapInterval, PointerStyle;
double PointerScale;
TColor PointerColor;
bool PointerSolidColor;
TColor LegDistanceColor;
bool DockControls, CurrentMapDirOnly, MapFindLockDir, IgnoreMapWithError;
int NmeaUpdateRate, TrackTailLength, ScrollMethod, TrackControlSize;
bool NameSearchDocked;
int MapScrollIncrement;
bool ToolbarVisible, UserToolbarVisible, UserToolbarFlow;
std::string UserToolbarPosition;
bool CheckCdForMapImage;
std::array<std::string, 4> ImageFilePaths;
std::array<bool, 4> ImageFilePathActive;
std::string CheckDriveLetters;
bool AskBeforeQuitting, WaypointsShown, EventsShown, LoadLastMap, LoadLastZoom, FirstSettingsRead,
    MainWindowMaximized;
int MainWindowTop, MainWindowLeft, MainWindowWidth, MainWindowHeight;
bool UseDepthSentence, UseMsiPlanet;
TPrintSettings PrintSettings;
double ScreenScaleFactor;
TRangeRings RangeRings;
TElevationSettings ElevationSettings;
std::array<int, 13> FunctionKeyCommands;
TLatLonGridSettings LatLonGridSettings, SavedLatLonGridSettings;
TOtherGridSettings OtherGridSettings, SavedOtherGridSettings;
bool MapObjectsVisible;
std::array<TSelwaypoints*, 1001> SelWaypointList{};
std::array<std::string, 19> GridIntervalNames;

const std::array<double, 19> GridIntervalDegrees = {
    0.0,         1.0 / 3600, 2.0 / 3600, 5.0 / 3600, 10.0 / 3600, 15.0 / 3600, 30.0 / 3600,
    1.0 / 60,    2.0 / 60,   5.0 / 60,   10.0 / 60,  0.25,        0.5,         1.0,
    2.0,         5.0,        10.0,       20.0,       30.0};
const std::array<double, 19> MetricGridLineIntervals = {
    0, 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000, 50000, 100000, 200000, 500000};
const std::array<double, 19> MetricGridLabelIntervals = MetricGridLineIntervals;

namespace {

std::function<std::string(const std::string&)>& ResourceHook()
{
    static std::function<std::string(const std::string&)> hook;
    return hook;
}

std::function<void()>& ClearMapObjectsHook()
{
    static std::function<void()> hook;
    return hook;
}

// The English texts of the grid interval names, entries 1..18.
constexpr const char* kGridIntervalEnglish[19] = {
    "",       "1 Sec",  "2 Sec",  "5 Sec",  "10 Sec", "15 Sec", "30 Sec", "1 Min",  "2 Min", "5 Min",
    "10 Min", "15 Min", "30 Min", "1 Deg",  "2 Deg",  "5 Deg",  "10 Deg", "20 Deg", "30 Deg"};

void ResetGridSetups()
{
    LatLonGridSettings = TLatLonGridSettings{};
    LatLonGridSettings.LineIntervalText = Truncated(ResourceString("No Grid"), 10);
    LatLonGridSettings.LabelIntervalText = Truncated(ResourceString("No Labels"), 10);
    OtherGridSettings = TOtherGridSettings{};
    OtherGridSettings.LineIntervalText = LatLonGridSettings.LineIntervalText;
    OtherGridSettings.LabelIntervalText = LatLonGridSettings.LabelIntervalText;
    SavedLatLonGridSettings = LatLonGridSettings;
    SavedOtherGridSettings = OtherGridSettings;
}

void SetDefaultWaypointNameChars()
{
    WaypointNameChars.reset();
    WaypointNameChars.set(' ');
    WaypointNameChars.set('-');
    for (int c = '0'; c <= '9'; ++c) WaypointNameChars.set(static_cast<std::size_t>(c));
    for (int c = 'A'; c <= 'Z'; ++c) WaypointNameChars.set(static_cast<std::size_t>(c));
}

}  // namespace

std::string ResourceString(const std::string& english)
{
    return ResourceHook() ? ResourceHook()(english) : english;
}

void SetResourceStringHook(std::function<std::string(const std::string&)> hook)
{
    ResourceHook() = std::move(hook);
}

double RadiusUnitFactor(const std::string& unit)
{
    if (unit == "Metres" || unit == ResourceString("Meters")) return 1.0;
    if (unit == "Kilometres" || unit == ResourceString("Kilometers")) return 1000.0;
    if (unit == ResourceString("Miles")) return 1609.344;
    if (unit == ResourceString("Feet")) return 0.3048;
    if (unit == ResourceString("Yards")) return 3 * 0.3048;
    if (unit == ResourceString("Nautical Miles")) return 1852.0;
    return 1.0;
}

void InitProgramFolders()
{
    const platform::ProgramFolders folders = platform::DecideProgramFolders();
    ProgramFolder = folders.programFolder;
    TempFolder = folders.tempFolder;
    RunningFromCd = folders.runningFromReadOnly;
}

namespace {

void InitGlobalsImpl()
{
    const std::string exeFolder = GetProgramFolder();

    // Event, waypoint, map-feature and comment defaults.
    EventForeColor = clBlue;
    EventBackColor = clWhite;
    DefaultEventSymbol = 3;
    DefaultEventSymbolSize = 17;
    DefaultEventDisplay = 0;
    WaypointForeColor = clBlack;
    WaypointBackColor = clYellow;
    WaypointDisplayFormat = GarminDisplayFormat = DefaultWaypointSymbol = DefaultWaypointFontStyle =
        WaypointPointerDirection = 0;
    DefaultWaypointFontSize = 7;
    DefaultWaypointSymbolSize = 17;
    DefaultFeatureForeColor = clWhite;
    DefaultFeatureBackColor = clBlue;
    DefaultFeatureValue = 0;
    DefaultFeatureSymbol.clear();
    CommentDefaults = TCommentDefaults{};

    // Unsaved-changes flags.
    MapFileSaved = WaypointsSaved = EventsSaved = PointsSaved = RoutesSaved = true;

    // Zoom and map size.
    ZoomPercent = 100.0;
    ZoomScale = 1.0;
    MapCommentHideZoom = 49;
    MapImageWidth = MapImageHeight = 100;
    MapImageKind = "normal";
    BlankMapWidth = 2500;
    BlankMapHeight = 1395;

    // Datums.
    SourceDatumIndex = GpsDatumIndex = DataFileDatumIndex = BlankMapDatumIndex = NmeaOutputDatumIndex = 118;
    DisplayDatumIndex = 0;
    ShiftDatumName = ShiftEllipsoidName = "WGS 84";
    AutoShiftLatSeconds = AutoShiftLonSeconds = 0.0;

    // Receiver and route capacities.
    GpsMake.clear();
    GpsMakeName.clear();
    GpsModel.clear();
    DetectedReceiverModel.clear();
    SymbolSetName = "lei15";
    GarminWarning = true;
    GpsDebug = false;
    WaypointCharsetCode = "cs1";
    WaypointNameLength = 8;
    NumRoutes = 20;
    NumRouteWaypoints = 50;
    WaypointCapacity = 250;
    EventCapacity = 500;
    TrackPointCapacity = 1999;
    GpsTrackCount = 1;
    EventsEnabled = true;
    ReservedWaypointRange = TReservedWaypointRange{};
    UsePvt = false;
    SerialDriver = 2;
    GpsComPort = 1;
    GpsBaudRate = 9600;
    NmeaBaudRate = 4800;
    GpsParity = GpsStopBits = 0;
    ApActive = false;
    ApComPort = 1;
    ApBaudRate = 4800;
    ApParity = 0;
    ApOutputInterval = 1;
    ApSendSentence = {true, true, true, true};

    // Strings.
    WaypointFileName.clear();
    EventFileName.clear();
    MapFileName.clear();
    RouteFileName.clear();
    CurrentMapFile.clear();
    MapImageFileName.clear();
    MapName.clear();
    DataFileFolder.clear();
    MapFileFolder.clear();
    ImageFileFolder.clear();
    PositionFormat = "deg";
    LatLonFormat = "dm";
    MapViewSize = "normal";
    SpeedUnit = "KPH";
    AltitudeUnit = "Feet";
    SimUnits = "Kilometers";
    SimInitialZoomRange = "100";
    CheckDriveLetters.clear();

    // The two data-file folders.
    DataFilePath = MapFilePath = exeFolder;

    // Main window bounds.
    MainWindowTop = MainWindowLeft = 50;
    MainWindowWidth = MainWindowHeight = 300;
    MainWindowMaximized = false;

    // Print settings.
    PrintSettings = TPrintSettings{};
    ScreenScaleFactor = 1.0;

    // Program and temporary folders.
    InitProgramFolders();

    // Tool bar and display flags.
    ToolbarVisible = UserToolbarVisible = UserToolbarFlow = true;
    CheckCdForMapImage = true;
    ImageFilePaths = {};
    ImageFilePathActive = {true, true, true, true};
    AskBeforeQuitting = false;
    WaypointsShown = EventsShown = true;
    LoadLastMap = true;
    LoadLastZoom = false;
    FirstSettingsRead = true;
    MapLoaded = BlankMapShown = ImageLoaded = false;
    MapToolMode = 0;
    UpdatesSuspended = CursorLineMode = UseChartPolynomial = false;
    NightVisionRed = NightVisionBlue = false;
    DisplayIntensity = 100;
    ShowMapView = MapViewThumbnail = ShowZoomWindow = true;
    UseMapUserGrid = KeepMapObjects = KeepZoomLevel = true;
    SphericalDistances = false;
    ProjectTrackLine = true;
    ProjectTrackLineWidth = 1;
    ProjectTrackLineColor = clRed;
    CompassRose = TCompassRose{};
    CompassAtCursor = false;
    CompassAtCursorX = CompassAtCursorY = 0;
    CheckNmeaChecksum = false;
    AusligTiff = EcwFullLoad = SidFullLoad = SidScrollBar = TiffFullLoad = BsbFullLoad = Jpeg64 = false;
    HatchIndexPolygons = LogAutopilotOutput = ShowCalCornerMarkers = LogNmea = MmScrollMap = false;
    ShowCalPoints = TripmateWakeUp = ShowMmInfo = ShowXyInfo = KivMCPresent = false;
    PaletteTechnique1 = SelectMapPalette = true;
    TripmateDelay = 5;
    GpsDebug = UseDepthSentence = UseMsiPlanet = false;
    ElevationSettings = TElevationSettings{};
    RangeRings = TRangeRings{};
    FunctionKeyCommands = {};
    TrackColor = clRed;
    TrackWidth = RouteLineWidth = 2;
    TrackLogDistance = 100.0;
    AutoLogTrackToMap = true;
    AutoLogTrackToFile = false;
    SimWaypointShowFormat = 0;
    DockControls = true;
    CurrentMapDirOnly = MapFindLockDir = IgnoreMapWithError = false;
    TrackControlSize = 2;
    NameSearchDocked = true;
    MapScrollIncrement = 100;
    NmeaUpdateRate = 1;
    TrackTailLength = 0;
    ScrollMethod = 0;

    // Navigation state.
    ActiveRouteNumber = NavTargetWaypoint = NavigationMode = ActiveRouteLeg = -1;
    LegLineColor = clBlue;
    ActiveLegLineColor = clRed;
    RouteWaypointProximity = 200;
    ShowLegDetails = ShowLineFromPosition = true;
    AlarmDuration = 10;
    AlwaysCheckForNewMap = true;
    AlwaysCheckMapInterval = 60;
    PointerStyle = 1;
    PointerScale = 1.5;
    PointerColor = clRed;
    PointerSolidColor = false;
    LegDistanceColor = clYellow;

    // The user grid unset, as the projection parameters of no map.
    UserGridLat0 = UserGridLon0 = UserGridK0 = UserGridX0 = UserGridY0 = 777.0;
    ClearMapObjectLists();
    InitWaypointPickerRecords();

    // Language and help; the settings file name.
    LanguageCode = "ENG";
    HelpFileName = "trovimapper.chm";
    IniFileName = "trovim.ini";
    DeveloperMode = false;
    TimeZoneOffset = 0;

    SetDefaultWaypointNameChars();

    // The moving-map track log.
    AutoTrackLogFileName = exeFolder + "/mmTrack.plt";

    // Texts that a language file replaces, in their built-in form until it is chosen.
    LoadLocalizedDefaults();
}

}  // namespace

void InitGlobals() { InitGlobalsImpl(); }

void LoadLocalizedDefaults()
{
    DistanceUnit = Truncated(ResourceString("Kilometers"), 15);
    MapViewSize = "normal";
    TrackLogUnit = Truncated(ResourceString("Meters"), 15);
    MapMovingMapFlag = Truncated(ResourceString("No"), 2);
    RegionHemisphereNS = Truncated(ResourceString("N"), 1);
    RegionHemisphereEW = Truncated(ResourceString("W"), 1);
    PrintSettings.MapScale = Truncated(ResourceString("1,000,000"), 12);
    CompassRose.Direction = Truncated(ResourceString("True North"), 20);
    BearingUnit = Truncated(ResourceString("True"), 10);
    UserToolbarPosition = Truncated(ResourceString("Top"), 10);
    GridIntervalNames[0].clear();
    for (int i = 1; i <= 18; ++i) GridIntervalNames[static_cast<std::size_t>(i)] = Truncated(ResourceString(kGridIntervalEnglish[i]), 8);
}

void SetClearMapObjectListsHook(std::function<void()> hook) { ClearMapObjectsHook() = std::move(hook); }

void ClearMapObjectLists()
{
    if (ClearMapObjectsHook()) ClearMapObjectsHook()();
    MapObjectsVisible = true;
    ResetGridSetups();
}

void InitWaypointPickerRecords() { SelWaypointList.fill(nullptr); }

void FreeWaypointPickerRecords()
{
    for (auto& slot : SelWaypointList) {
        delete slot;
        slot = nullptr;
    }
}

namespace {
// The module initialisation: start values before main runs.
struct ModuleInit {
    ModuleInit() { InitGlobalsImpl(); }
} moduleInit;
}  // namespace

}  // namespace app
