// The bulk read and write of the settings file and the configuration boxes' checks.
#include "app/configuration.h"

#include "core/file_dialog_module.h"
#include "data/map_calibration.h"
#include "core/receiver_tables.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "geodesy/datums.h"
#include "platform/dialogs.h"
#include "platform/profile_file.h"
#include "platform/program_folder.h"

#include <cmath>

namespace app {

namespace {

using platform::ProfileDocument;

void Warn(const std::string& text)
{
    platform::Dialogs().MessageDlg(text, platform::MsgDlgType::Warning, platform::mbOK);
}

// Reads of the key kinds.
struct Reader {
    const ProfileDocument& doc;
    bool Bool(const char* s, const char* k, bool def) const { return doc.ReadBool(s, k, def); }
    int Int(const char* s, const char* k, int def) const { return doc.ReadInteger(s, k, def); }
    std::string Text(const char* s, const char* k, const std::string& def) const { return doc.ReadString(s, k, def); }
    // An integer kept as text; a text that is no integer gives the default and the
    // reading goes on.
    int IntText(const char* s, const char* k, int def) const
    {
        return StrToIntDef(doc.ReadString(s, k, std::to_string(def)), def);
    }
    double Real(const char* s, const char* k, const char* def) const { return TextToFloat(doc.ReadString(s, k, def)); }
};

// Program folder + "/" + sub when that folder exists, else the program folder.
std::string DefaultSubFolder(const std::string& sub)
{
    const std::string found = platform::FindFileNoCase(ProgramFolder, sub);
    return DirectoryExists(found) ? found : ProgramFolder;
}

int ParityIndex(const std::string& text)
{
    if (text == ResourceString("Even")) return 1;
    if (text == ResourceString("Odd")) return 2;
    return 0;
}

// A capacity box: the number it holds (the default when it holds none), at most limit
// (0 = no limit) with the box set to the limit and the warning shown.
int CapacityFromBox(std::string& box, int def, int limit, const char* warning)
{
    int value = 0;
    if (!TryStrToInt(box, value)) {
        value = def;
        box = std::to_string(def);
    }
    if (limit > 0 && value > limit) {
        value = limit;
        box = std::to_string(limit);
        Warn(ResourceString(warning));
    }
    return value;
}

constexpr const char* kWaypointsWarning =
    "The Number of Waypoints specified for the GPS exceeded the capacity of the Software and has been reduced.";
constexpr const char* kEventsWarning =
    "The Number of Events specified for the GPS exceeded the capacity of the Software and has been reduced.";
constexpr const char* kTrackPointsWarning =
    "The Number of Track Points specified for the GPS exceeded the capacity of the Software and has been reduced.";
constexpr const char* kRoutesWarning =
    "The Number of Routes specified for the GPS exceeded the capacity of the Software and has been reduced.";
constexpr const char* kRoutePointsWarning =
    "The Number of Waypoints per Route specified for the GPS exceeded the capacity of the Software and has been "
    "reduced.";

constexpr const char* kSystem = "System";
constexpr const char* kMapImages = "Map Images";
constexpr const char* kMaps = "Maps";
constexpr const char* kNavigation = "Navigation";
constexpr const char* kGps = "GPS";
constexpr const char* kGpsCom = "GPS Communication";
constexpr const char* kApCom = "AutoPilot Communication";

const char* const kImagePathKeys[4] = {"Image File Path 1", "Image File Path 2", "Image File Path 3",
                                       "Image File Path 4"};
const char* const kImageActiveKeys[4] = {"Image File Path 1 Active", "Image File Path 2 Active",
                                         "Image File Path 3 Active", "Image File Path 4 Active"};
const char* const kElevationNames[6] = {"Gtopo30", "DTED", "Globe", "UsaDem250", "UsaDem24K", "GridAscii"};

void SetDialogsFolder(std::initializer_list<platform::FileDialog TDm1::*> dialogs, const std::string& folder)
{
    if (!Dm1) return;
    for (auto member : dialogs) (Dm1->*member).SetInitialDir(folder);
}

}  // namespace

// ---------------------------------------------------------------- reading

void Configuration::ReadSettings()
{
    struct LoadingGuard {
        bool& flag;
        explicit LoadingGuard(bool& f) : flag(f) { flag = true; }
        ~LoadingGuard() { flag = false; }
    } guard(Loading);
    PortSettingsChanged = false;
    DriverAtLoad = SerialDriver;

    const ProfileDocument doc = ProfileDocument::Load(SettingsFilePath());
    const Reader r{doc};
    ConfigBoxes& b = boxes;

    // [System]
    LoadLastMap = b.LoadLastMapChk = r.Bool(kSystem, "Load Last Map", false);
    LoadLastZoom = b.cbLastZoom = r.Bool(kSystem, "Load Last Zoom", false);
    MapViewSize = Truncated(r.Text(kSystem, "MapView Size", "normal"), 10);
    ShowMapView = b.ShowMapViewChk = r.Bool(kSystem, "Show Map View", true);
    if (!ShowMapView && hooks.MapViewButtonUp) hooks.MapViewButtonUp();
    ShowZoomWindow = b.cbZoomWindow = r.Bool(kSystem, "Show Zoom Window", true);
    AskBeforeQuitting = b.cAskQuit = r.Bool(kSystem, "Ask Before Quitting", false);
    MapScrollIncrement = b.cScrollIncrement = r.Int(kSystem, "Map Scroll Increment", 100);
    if (hooks.SetScrollLineStep) hooks.SetScrollLineStep(static_cast<std::int16_t>(MapScrollIncrement));

    // [Map Images]
    CheckCdForMapImage = b.cCheckCD4Image = r.Bool(kMapImages, "Check CD for Map Image", true);
    const std::string drives = r.Text(kMapImages, "Check Drives", "");
    CheckDriveLetters.clear();
    for (auto& entry : b.cDriveList) entry.Checked = false;
    for (char letter : drives) {
        for (auto& entry : b.cDriveList) {
            if (!entry.Text.empty() && entry.Text[0] == letter) {
                entry.Checked = true;
                CheckDriveLetters += letter;
            }
        }
    }
    for (int i = 0; i < 4; ++i) {
        b.cImagePath[i] = r.Text(kMapImages, kImagePathKeys[i], "");
        ImageFilePaths[i] = RemoveTrailingBackslash(b.cImagePath[i]);
    }
    for (int i = 0; i < 4; ++i) ImageFilePathActive[i] = b.cImagePathActive[i] = r.Bool(kMapImages, kImageActiveKeys[i], true);

    // [System] data files
    b.DataFileDatumCombo = r.Text(kSystem, "Data File Datum", "WGS 84");
    DataFileDatumIndex = geodesy::FindDatumIndex(b.DataFileDatumCombo);
    ToolbarVisible = r.Bool(kSystem, "Toolbar Visible", true);
    UserToolbarVisible = r.Bool(kSystem, "User Toolbar Visible", true);
    b.DataFilePathEdit = r.Text(kSystem, "Data File Path", DefaultSubFolder("DATA"));
    DataFilePath = RemoveTrailingBackslash(b.DataFilePathEdit);
    DataFileFolder = r.Text(kSystem, "Last Data File Path", "");
    const std::string dataFolder = IsBlank(DataFileFolder) ? b.DataFilePathEdit : DataFileFolder;
    if (hooks.SetMapAdvFolder) hooks.SetMapAdvFolder(dataFolder);
    SetDataDialogsFolder(dataFolder);

    b.MapFilePathEdit = r.Text(kSystem, "Map File Path", DefaultSubFolder("MAPS"));
    MapFilePath = RemoveTrailingBackslash(b.MapFilePathEdit);
    MapFileFolder = r.Text(kSystem, "Last Map File Path", "");
    const std::string mapFolder = IsBlank(MapFileFolder) ? b.MapFilePathEdit : MapFileFolder;
    SetDialogsFolder({&TDm1::LoadMapFile, &TDm1::LoadRegMapFile, &TDm1::SaveMapFile}, mapFolder);

    ImageFileFolder = r.Text(kSystem, "Last Image File Path", "");
    const std::string imageFolder = IsBlank(ImageFileFolder) ? mapFolder : ImageFileFolder;
    SetDialogsFolder({&TDm1::SaveBitmap, &TDm1::OpenBitmap}, imageFolder);

    b.rgAltGrid = r.Int(kSystem, "Alternate Grid", 0);
    if (const char* code = AlternateGridCode(b.rgAltGrid)) PositionFormat = code;
    b.bUserSetupEnabled = b.rgAltGrid == 5;

    b.cbWindowPosition = r.Int(kSystem, "Window Position", 0);
    MainWindowTop = r.Int(kSystem, "Window Top", 40);
    MainWindowLeft = r.Int(kSystem, "Window Left", 40);
    MainWindowWidth = r.Int(kSystem, "Window Width", 500);
    MainWindowHeight = r.Int(kSystem, "Window Height", 430);
    MainWindowMaximized = false;
    if (FirstSettingsRead) {
        MainWindowMaximized = b.cbWindowPosition == 0;
        if (hooks.PlaceMainWindow) hooks.PlaceMainWindow(MainWindowMaximized);
    }

    // [Maps]
    MapViewThumbnail = b.cbThumbnail = r.Bool(kMaps, "MapView Thumbnail", false);
    DistanceUnit = b.cbMapDistance = Truncated(r.Text(kMaps, "Map Distance", ResourceString("Kilometers")), 15);
    MapDistanceChange();
    SpeedUnit = b.cbMapSpeed = Truncated(r.Text(kMaps, "Map Speed", ResourceString("KPH")), 15);
    AltitudeUnit = b.cAltitudeUnit = Truncated(r.Text(kMaps, "Altitude Unit", ResourceString("Feet")), 12);
    BearingUnit = b.cBearingUnit = Truncated(r.Text(kMaps, "Bearing Unit", ResourceString("True")), 10);
    b.sphereORellipse = r.Text(kMaps, "Distance Calc", ResourceString("Ellipsoid"));
    SphericalDistances = b.sphereORellipse == ResourceString("Spherical");
    b.cbMapRegion = r.Text(kMaps, "Map Region", ResourceString("North & West (NW)"));
    RegionHemisphereNS = b.cbMapRegion.find("(S") != std::string::npos ? "S" : "N";
    RegionHemisphereEW = b.cbMapRegion.find("E)") != std::string::npos ? "E" : "W";
    UserGridLat0 = r.Real(kMaps, "User Grid Lat0", "777");
    UserGridLon0 = r.Real(kMaps, "User Grid Lon0", "777");
    UserGridK0 = r.Real(kMaps, "User Grid K0", "777");
    UserGridX0 = r.Real(kMaps, "User Grid X0", "777");
    UserGridY0 = r.Real(kMaps, "User Grid Y0", "777");
    {
        // Setting the box reports a change of state as a click.
        const bool useMapGrid = r.Bool(kMaps, "Use Map User Grid", true);
        const bool changed = useMapGrid != b.cbUseMapUserGrid;
        UseMapUserGrid = b.cbUseMapUserGrid = useMapGrid;
        if (changed) UseMapUserGridClick();
    }
    KeepMapObjects = b.cbKeepMapGpsObjects = r.Bool(kMaps, "Keep Map Objects", true);
    KeepZoomLevel = b.cbKeepMapZoom = r.Bool(kMaps, "Keep Zoom Level", true);
    b.cbDefaultBlankMapDatum = r.Text(kMaps, "Blank Map Datum", "WGS 84");
    BlankMapDatumIndex = geodesy::FindDatumIndex(b.cbDefaultBlankMapDatum);
    b.cbLLdisplayFormat = r.Text(kMaps, "Lat/Long Display Format", ResourceString("Deg, Min"));
    if (b.cbLLdisplayFormat == ResourceString("Degrees")) LatLonFormat = "d";
    else if (b.cbLLdisplayFormat == ResourceString("Deg, Min, Sec")) LatLonFormat = "dms";
    else LatLonFormat = "dm";

    // [Navigation]
    b.NavNMEAupdateRate = r.Int(kNavigation, "NMEA Update Rate", 1);
    b.cTrackUpdateDistance = r.Text(kNavigation, "Track Log Distance", "50");
    b.cTrackPunit = r.Text(kNavigation, "Track Log Units", ResourceString("Meters"));
    b.TrackTailLength = r.Int(kNavigation, "Track Tail Length", 0);
    b.cbScrollMethod = r.Int(kNavigation, "Scroll Method", 0);
    NmeaUpdateRate = b.NavNMEAupdateRate;
    TrackLogDistance = TextToFloat(b.cTrackUpdateDistance);
    TrackLogUnit = Truncated(b.cTrackPunit, 15);
    TrackTailLength = b.TrackTailLength;
    ScrollMethod = b.cbScrollMethod;
    ShowLegDetails = b.cbLegDetails = r.Bool(kNavigation, "Show Leg Details", true);
    ShowLineFromPosition = b.cbLinePosition = r.Bool(kNavigation, "Show Line From Position", true);
    b.txtRouteWpProximity = r.Text(kNavigation, "Route Waypoint Proximity Distance", "300");
    RouteWaypointProximity = static_cast<int>(std::trunc(TextToFloat(b.txtRouteWpProximity)));
    AlarmDuration = b.txtAlarmDuration = r.Int(kNavigation, "Alarm Duration", 20);
    b.mmPointer = r.Int(kNavigation, "Default Pointer", 0);
    PointerStyle = b.mmPointer + 1;
    PointerScale = b.mmScale = r.Int(kNavigation, "Default Pointer Scale", 15) * 0.1;
    PointerColor = b.mmPColor = r.Int(kNavigation, "Pointer Color", 255);
    PointerSolidColor = b.cbmmPointerSolid = r.Bool(kNavigation, "Pointer Solid Color", false);
    DockControls = b.cfgmmControlsLocked = r.Bool(kNavigation, "Dock Controls", true);
    CurrentMapDirOnly = b.cmmCurrentMapDir = r.Bool(kNavigation, "Current Map Dir", false);
    IgnoreMapWithError = b.cIgnoreMapError = r.Bool(kNavigation, "Ignore Map With Error", false);
    ProjectTrackLine = b.cbmmProjectLine = r.Bool(kNavigation, "Project Track Line", true);
    ProjectTrackLineWidth = b.spinmmProjectLineWidth = r.Int(kNavigation, "Project Track Line Width", 1);
    ProjectTrackLineColor = b.ccmmProjectLineColor = r.Int(kNavigation, "Project Track Line Color", 255);
    AutoLogTrackToMap = r.Bool(kNavigation, "Auto Log Track to Map", true);
    AutoLogTrackToFile = r.Bool(kNavigation, "Auto Log Track to File", false);
    if (hooks.ShowAutoLogChecks) hooks.ShowAutoLogChecks(AutoLogTrackToMap, AutoLogTrackToFile);
    AutoTrackLogFileName = r.Text(kNavigation, "Auto Track Log File Name", ProgramFolder + "/mmTrack.plt");
    CompassRose.Shown = r.Bool(kNavigation, "Show Compass Rose", false);
    CompassRose.Size = r.Int(kNavigation, "Compass Rose Size", 120);
    CompassRose.CircleColor = r.Int(kNavigation, "Compass Rose Circle Color", 255);
    CompassRose.LineColor = r.Int(kNavigation, "Compass Rose Line Color", 16711680);
    CompassRose.CircleWidth = r.Int(kNavigation, "Compass Rose Circle Width", 0);
    CompassRose.LineWidth = r.Int(kNavigation, "Compass Rose Line Width", 1);
    CompassRose.Direction = Truncated(r.Text(kNavigation, "Compass Rose Direction", ResourceString("True North")), 20);
    CompassRose.CrossLength = r.Int(kNavigation, "Compass Rose Cross Length", 50);
    CheckNmeaChecksum = b.mmCSnmea = r.Bool(kNavigation, "Check NMEA Check Sum", false);
    UseDepthSentence = b.cUseDepthSentence = r.Bool(kNavigation, "Use Depth Sentence", false);
    LegDistanceColor = b.DistColorCombo = r.Int(kNavigation, "Distance Color", 65535);
    AlwaysCheckForNewMap = b.cbAlwaysCheck4NewMap = r.Bool(kNavigation, "Always Check for New Map", true);
    if (hooks.ShowAlwaysCheckForNewMap) hooks.ShowAlwaysCheckForNewMap(AlwaysCheckForNewMap);
    AlwaysCheckMapInterval = b.spinAlwaysCheckMapInterval = r.Int(kNavigation, "Always Check Map Interval", 120);

    // [GPS]
    DetectedReceiverModel.clear();
    b.cGpsMake = r.Text(kGps, "GPS Make", "Magellan");
    GpsMakeChange();
    b.cGPSModel = r.Text(kGps, "GPS Model", "315");
    GpsModelChange(false);
    b.cGpsSymbolSet = r.Text(kGps, "GPS Symbol Set", "magellan");
    GpsSymbolSetChange();
    b.cmGpsUDdatum = r.Text(kGps, "GPS Datum", "WGS 84");
    GpsDatumIndex = geodesy::FindDatumIndex(b.cmGpsUDdatum);
    b.cmGpsNMEAdatum = r.Text(kGps, "GPS NMEA Output Datum", "WGS 84");
    NmeaOutputDatumIndex = geodesy::FindDatumIndex(b.cmGpsNMEAdatum);
    GarminWarning = b.cbGarminWarning = r.Bool(kGps, "Garmin Warning", true);
    {
        const bool previous = GpsDebug;
        GpsDebug = b.cGpsDebug = r.Bool(kGps, "GPS Debug", false);
        if (hooks.SetGpsDebugLog) hooks.SetGpsDebugLog(previous, GpsDebug);
    }
    // The stored capacities replace what the model change put in the boxes.
    b.NumWp = r.Text(kGps, "Number of Waypoints", "250");
    b.NumEv = r.Text(kGps, "Number of Events", "500");
    b.NumPlotPoints = r.Text(kGps, "Number of Plot Points", "2000");
    b.NumRoutesEdit = r.Text(kGps, "Number of Routes", "20");
    b.NumWpRoutesEdit = r.Text(kGps, "Number of Waypoints per Route", "50");
    b.NumPlotTrails = r.Text(kGps, "Number of Plot Trails", "1");
    b.WpNameLengthEdit = r.Text(kGps, "Waypoint Name Length", "8");
    NumRoutes = CapacityFromBox(b.NumRoutesEdit, 20, 100, kRoutesWarning);
    NumRouteWaypoints = CapacityFromBox(b.NumWpRoutesEdit, 50, 255, kRoutePointsWarning);
    WaypointCapacity = CapacityFromBox(b.NumWp, 250, 1000, kWaypointsWarning);
    EventCapacity = CapacityFromBox(b.NumEv, 500, 1000, kEventsWarning);
    EventsEnabled = EventCapacity >= 1;
    TrackPointCapacity = CapacityFromBox(b.NumPlotPoints, 2000, 300000, kTrackPointsWarning);
    GpsTrackCount = CapacityFromBox(b.NumPlotTrails, 1, 0, nullptr);
    WaypointNameLength = CapacityFromBox(b.WpNameLengthEdit, 8, 0, nullptr);

    // [Events]
    DefaultEventSymbol = std::max(0, r.Int("Events", "Default Event Icon", 3));
    DefaultEventSymbolSize = r.Int("Events", "Default Symbol Size", 17);
    if (DefaultEventSymbolSize < 4) DefaultEventSymbolSize = 17;
    EventForeColor = r.IntText("Events", "Event Fore Color", 16711680);
    EventBackColor = r.IntText("Events", "Event Back Color", 16777215);

    // [Waypoints]
    DefaultWaypointFontSize = r.Int("Waypoints", "Default Wp Font Size", 6);
    DefaultWaypointFontStyle = r.Int("Waypoints", "Default Wp Font Style", 0);
    DefaultWaypointSymbol = std::max(0, r.Int("Waypoints", "Default Wp Icon", 0));
    DefaultWaypointSymbolSize = r.Int("Waypoints", "Default Symbol Size", 17);
    WaypointForeColor = r.IntText("Waypoints", "Waypoint Fore Color", 0);
    WaypointBackColor = r.IntText("Waypoints", "Waypoint Back Color", 65535);
    WaypointDisplayFormat = r.IntText("Waypoints", "Waypoint Display Format", 3);
    GarminDisplayFormat = r.IntText("Waypoints", "Garmin GPS Display Format", 0);
    WaypointPointerDirection = r.Int("Waypoints", "Waypoint Pointer Direction", 0);
    b.LowReservedWpSpin = r.IntText("Waypoints", "Reserved Waypoint Lower", 0);
    b.HighReservedWpSpin = r.IntText("Waypoints", "Reserved Waypoint Upper", 0);
    ReservedWaypointRange = {b.LowReservedWpSpin, b.HighReservedWpSpin};
    // The reserved range is in force for the Lowrance protocol only.
    if (GpsMake == "garmin" || GpsMake == "magellan" || GpsMake == "nmea" || GpsMake == "mlr" || GpsMake == "silva")
        ReservedWaypointRange = {0, 0};

    // [Routes], [Plot Trail], [Track Control], [GPS Simulator]
    b.cRouteWidth = r.Int("Routes", "Route Line Width", 2);
    RouteLineWidth = std::max(1, b.cRouteWidth);
    TrackColor = b.TrailColorCombo = r.IntText("Plot Trail", "Trail Plot Color", 255);
    b.TrailPlotWidth = r.Int("Plot Trail", "Trail Plot Width", 2);
    TrackWidth = std::max(1, b.TrailPlotWidth);
    TrackControlSize = b.cbTrackControlSize = r.Int("Track Control", "Track Control Size", 1);
    b.Units = r.Text("GPS Simulator", "Units", ResourceString("Kilometers"));
    SimUnits = Truncated(b.Units, 20);
    b.ZoomRange = r.Text("GPS Simulator", "Initial Zoom Range", "100");
    SimInitialZoomRange = Truncated(b.ZoomRange, 10);
    SimWaypointShowFormat = b.GPSwptShowCombo = r.Int("GPS Simulator", "Waypoint Show Format", 0);

    // [AutoPilot Communication]
    ApActive = b.cfgapActive = r.Bool(kApCom, "Active", false);
    b.cfgapComPort = r.Text(kApCom, "Com Port", "1");
    ApComPort = StrToIntDef(b.cfgapComPort, 1);
    b.cfgapBaudRate = r.Text(kApCom, "Baud Rate", "4800");
    ApBaudRate = StrToIntDef(b.cfgapBaudRate, 4800);
    b.cfgapParity = r.Text(kApCom, "Parity", ResourceString("None"));
    ApParity = ParityIndex(b.cfgapParity);
    ApOutputInterval = b.cApOutputInterval = r.Int(kApCom, "Output Interval", 1);
    ApSendSentence[0] = b.cAPBout = r.Bool(kApCom, "APB Out", true);
    ApSendSentence[1] = b.cRMBout = r.Bool(kApCom, "RMB Out", true);
    ApSendSentence[2] = b.cRMCout = r.Bool(kApCom, "RMC Out", true);
    ApSendSentence[3] = b.cBWCout = r.Bool(kApCom, "BWC Out", true);

    // [GPS Communication]
    b.cDriver = r.Int(kGpsCom, "Serial Driver", 1);
    SerialDriver = b.cDriver + 1;
    b.configComPort = r.Text(kGpsCom, "Com Port", "1");
    GpsComPort = StrToIntDef(b.configComPort, 1);
    b.configBaudRate = r.Text(kGpsCom, "Baud Rate", "9600");
    GpsBaudRate = StrToIntDef(b.configBaudRate, 9600);
    b.configNMEAbaudrate = r.Text(kGpsCom, "NMEA Baud Rate", "4800");
    NmeaBaudRate = IsBlank(b.configNMEAbaudrate) ? GpsBaudRate : StrToIntDef(b.configNMEAbaudrate, 4800);
    b.configParity = r.Text(kGpsCom, "Parity", ResourceString("None"));
    GpsParity = ParityIndex(b.configParity);
    b.cStopBits = r.Text(kGpsCom, "Stopbits", "1");
    GpsStopBits = b.cStopBits == "2" ? 1 : b.cStopBits == "3" ? 2 : 0;
    UsePvt = b.cUsePvt = r.Bool(kGpsCom, "Use PVT", false);
    b.cfgapLineBoxesEnabled = b.cfgapComPort != b.configComPort;
    ShareAutopilotLine();

    // [Map Printing]
    PrintSettings.MapScale = Truncated(r.Text("Map Printing", "Map Scale", ResourceString("1,000,000")), 12);
    PrintSettings.MapCode = r.Int("Map Printing", "Map Code", 0);
    PrintSettings.NoImage = r.Bool("Map Printing", "No Image", false);
    PrintSettings.Orientation = r.Int("Map Printing", "Orientation", 0);
    PrintSettings.ObjectColor = r.Int("Map Printing", "Map Object Color", 0);
    PrintSettings.RouteLineWidth = r.Real("Map Printing", "Route Line Width", "0.4");
    PrintSettings.TrackLineWidth = r.Real("Map Printing", "Track Line Width", "0.4");
    PrintSettings.GridLabelHeight = r.Real("Map Printing", "Grid Label Height", "3.0");
    PrintSettings.PagesWide = r.Int("Map Printing", "Pages Wide", 1);
    PrintSettings.PagesDeep = r.Int("Map Printing", "Pages Deep", 1);
    PrintSettings.ObjectScale = r.Int("Map Printing", "Object Scale", 10) * 0.1;

    // [Map Comment], [Map Feature]
    CommentDefaults.ForeColor = r.Int("Map Comment", "Fore Color", 0);
    CommentDefaults.BackColor = r.Int("Map Comment", "Back Color", 65280);
    CommentDefaults.ShowFormat = r.Int("Map Comment", "Show Format", 0);
    CommentDefaults.Width = r.Int("Map Comment", "Width", 120);
    CommentDefaults.Height = r.Int("Map Comment", "Height", 20);
    CommentDefaults.FontSize = r.Int("Map Comment", "Font Size", 8);
    CommentDefaults.FontStyle = r.Int("Map Comment", "Font Style", 0);
    DefaultFeatureSymbol = Truncated(r.Text("Map Feature", "Default Symbol", ""), 30);

    MapFindLockDir = r.Bool(kSystem, "Map Find Lock Dir", false);
    if (hooks.ShowMapFindLockDir) hooks.ShowMapFindLockDir(MapFindLockDir);

    // [Range Rings]
    RangeRings.On = r.Bool("Range Rings", "Rings On", false);
    RangeRings.Count = r.Int("Range Rings", "Number Rings", 5);
    RangeRings.Color = r.Int("Range Rings", "Ring Color", 255);
    RangeRings.Width = r.Int("Range Rings", "Ring Width", 1);
    {
        const double radius = r.Real("Range Rings", "Ring Radius", "1");
        RangeRings.RadiusMetres = radius * RadiusUnitFactor(r.Text("Range Rings", "Radius Unit", ResourceString("Kilometers")));
    }

    NameSearchDocked = r.Bool("Name Search", "Docked", true);

    // [Elevation Configuration]
    const char* elev = "Elevation Configuration";
    ElevationSettings.UseElevation = r.Bool(elev, "Use Elevation", false);
    ElevationSettings.Display = r.Bool(elev, "Elevation Display", false);
    ElevationSettings.Filter = r.Bool(elev, "Filter Elevation", true);
    ElevationSettings.ExcludeNeatLine = r.Bool(elev, "Exclude Neat Line", false);
    ElevationSettings.MaxVertices = r.Int(elev, "Max Vertices", 25000);
    ElevationSettings.SmallImageSection = r.Bool(elev, "Small Image Section", true);
    {
        std::string adjust = r.Text(elev, "Elevation Adjust", "0");
        if (IsBlank(adjust)) adjust = "0";
        ElevationSettings.Adjust = StrToIntDef(adjust, 0);
    }
    for (int i = 0; i < 6; ++i) {
        const std::string name = kElevationNames[i];
        const std::string folder = ProgramFolder + "/Elevation Data/" + (i == 0 ? std::string("Demo Data") : name);
        // The demonstration data's folder is the default whether or not it exists.
        const std::string def = i == 0 || DirectoryExists(folder) ? folder : ProgramFolder;
        ElevationSettings.Paths[i] = TrimBlanks(r.Text(elev, (name + " Path").c_str(), def));
        ElevationSettings.Active[i] = r.Bool(elev, (name + " Active").c_str(), i == 0);
    }

    // [Function Keys]
    for (int key = 2; key <= 12; ++key)
        FunctionKeyCommands[key] = r.Int("Function Keys", ("F" + std::to_string(key)).c_str(), 0);

    // Only at start: the configuration window does not show the recent maps, and the list
    // holds maps opened since, which the settings file does not have yet.
    if (FirstSettingsRead && hooks.LoadRecentFiles) hooks.LoadRecentFiles(doc);

    {
        const std::string display = r.Text(kMaps, "Display Datum", ResourceString("Datum of Loaded Map"));
        DisplayDatumIndex = geodesy::IsKnownDatum(display) ? geodesy::FindDatumIndex(display) : 0;
    }

    FirstSettingsRead = false;
    ApplyReceiverToMainWindow();
}

void Configuration::ApplyReceiverToMainWindow()
{
    boxes.ZoomRangeItems.clear();
    std::vector<std::string> ranges;
    if (GpsMake == "lowrance") {
        if (hooks.LoadLowranceZoomRanges) ranges = hooks.LoadLowranceZoomRanges();
    } else if (GpsMake == "garmin" || GpsMake == "magellan" || GpsMake == "mlr" || GpsMake == "silva") {
        if (hooks.LoadGarminZoomRanges) ranges = hooks.LoadGarminZoomRanges();
    }
    boxes.ZoomRangeItems = ranges;
    if (hooks.ApplyReceiverMenus) hooks.ApplyReceiverMenus(GpsMake, GpsModel);
    if (hooks.ApplySymbolSet) hooks.ApplySymbolSet();
}

// ---------------------------------------------------------------- writing

bool Configuration::WriteSettings()
{
    ConfigBoxes& b = boxes;

    // Every box written as a number is checked before anything is written.
    struct NumberBox {
        const char* label;
        const std::string* text;
        bool blankAllowed;
    };
    const NumberBox numberBoxes[] = {
        {"No. of Waypoints", &b.NumWp, false},
        {"No. of Events", &b.NumEv, false},
        {"No. of Track Points", &b.NumPlotPoints, false},
        {"No. of Tracks", &b.NumPlotTrails, false},
        {"Wp Name Length", &b.WpNameLengthEdit, false},
        {"No. of Routes", &b.NumRoutesEdit, false},
        {"No. Wp's per Route", &b.NumWpRoutesEdit, false},
        {"Com Port", &b.configComPort, false},
        {"Upload/Download Baud Rate", &b.configBaudRate, false},
        {"NMEA Baud Rate", &b.configNMEAbaudrate, true},
        {"Auto Pilot Com Port", &b.cfgapComPort, false},
        {"Auto Pilot Baud Rate", &b.cfgapBaudRate, false},
    };
    for (const auto& box : numberBoxes) {
        int ignored = 0;
        if (box.blankAllowed && IsBlank(*box.text)) continue;
        if (!TryStrToInt(*box.text, ignored)) {
            platform::ShowMessage(ResourceString(box.label) + ": " + ConversionError(*box.text).what());
            return false;
        }
    }

    const std::string path = SettingsFilePath();
    ProfileDocument doc;
    if (!ProfileDocument::TryLoad(path, doc)) {
        platform::ShowMessage(platform::ProfileWriteError(path).what());
        return false;
    }

    // [System], [Map Images], [System]
    doc.WriteBool(kSystem, "Load Last Map", b.LoadLastMapChk);
    doc.WriteBool(kSystem, "Load Last Zoom", b.cbLastZoom);
    doc.WriteBool(kSystem, "Show Map View", b.ShowMapViewChk);
    doc.WriteBool(kSystem, "Show Zoom Window", b.cbZoomWindow);
    doc.WriteBool(kSystem, "Ask Before Quitting", b.cAskQuit);
    doc.WriteBool(kMapImages, "Check CD for Map Image", b.cCheckCD4Image);
    for (int i = 0; i < 4; ++i) doc.WriteString(kMapImages, kImagePathKeys[i], b.cImagePath[i]);
    {
        std::string letters;
        for (const auto& entry : b.cDriveList)
            if (entry.Checked && !entry.Text.empty()) letters += entry.Text[0];
        doc.WriteString(kMapImages, "Check Drives", letters);
    }
    for (int i = 0; i < 4; ++i) doc.WriteBool(kMapImages, kImageActiveKeys[i], b.cImagePathActive[i]);
    doc.WriteString(kSystem, "Data File Datum", b.DataFileDatumCombo);
    doc.WriteString(kSystem, "Data File Path", b.DataFilePathEdit);
    doc.WriteString(kSystem, "Map File Path", b.MapFilePathEdit);
    doc.WriteInteger(kSystem, "Alternate Grid", std::max(0, b.rgAltGrid));
    doc.WriteInteger(kSystem, "Window Position", std::max(0, b.cbWindowPosition));
    doc.WriteInteger(kSystem, "Window Top", MainWindowTop);
    doc.WriteInteger(kSystem, "Window Left", MainWindowLeft);
    doc.WriteInteger(kSystem, "Window Width", MainWindowWidth);
    doc.WriteInteger(kSystem, "Window Height", MainWindowHeight);
    doc.WriteInteger(kSystem, "Map Scroll Increment", b.cScrollIncrement);

    // [Maps]
    doc.WriteBool(kMaps, "MapView Thumbnail", b.cbThumbnail);
    doc.WriteString(kMaps, "Map Distance", b.cbMapDistance);
    doc.WriteString(kMaps, "Map Speed", b.cbMapSpeed);
    doc.WriteString(kMaps, "Altitude Unit", b.cAltitudeUnit);
    doc.WriteString(kMaps, "Bearing Unit", b.cBearingUnit);
    doc.WriteString(kMaps, "Distance Calc", b.sphereORellipse);
    doc.WriteString(kMaps, "Lat/Long Display Format", b.cbLLdisplayFormat);
    doc.WriteString(kMaps, "Map Region", b.cbMapRegion);
    doc.WriteBool(kMaps, "Keep Map Objects", b.cbKeepMapGpsObjects);
    doc.WriteBool(kMaps, "Keep Zoom Level", b.cbKeepMapZoom);
    doc.WriteString(kMaps, "User Grid Lat0", FormatFixed(UserGridLat0, 16, 9));
    doc.WriteString(kMaps, "User Grid Lon0", FormatFixed(UserGridLon0, 16, 9));
    doc.WriteString(kMaps, "User Grid K0", FormatFixed(UserGridK0, 16, 9));
    doc.WriteString(kMaps, "User Grid X0", FormatFixed(UserGridX0, 16, 2));
    doc.WriteString(kMaps, "User Grid Y0", FormatFixed(UserGridY0, 16, 2));
    doc.WriteBool(kMaps, "Use Map User Grid", b.cbUseMapUserGrid);
    doc.WriteString(kMaps, "Blank Map Datum", b.cbDefaultBlankMapDatum);

    // [Navigation]
    doc.WriteInteger(kNavigation, "NMEA Update Rate", b.NavNMEAupdateRate);
    doc.WriteString(kNavigation, "Track Log Distance", b.cTrackUpdateDistance);
    doc.WriteString(kNavigation, "Track Log Units", b.cTrackPunit);
    doc.WriteBool(kNavigation, "Dock Controls", b.cfgmmControlsLocked);
    doc.WriteBool(kNavigation, "Current Map Dir", b.cmmCurrentMapDir);
    doc.WriteBool(kNavigation, "Ignore Map With Error", b.cIgnoreMapError);
    doc.WriteInteger(kNavigation, "Track Tail Length", b.TrackTailLength);
    doc.WriteInteger(kNavigation, "Scroll Method", std::max(0, b.cbScrollMethod));
    doc.WriteInteger(kNavigation, "Default Pointer", std::max(0, b.mmPointer));
    doc.WriteInteger(kNavigation, "Default Pointer Scale", static_cast<int>(std::nearbyint(b.mmScale * 10)));
    doc.WriteInteger(kNavigation, "Pointer Color", b.mmPColor);
    doc.WriteBool(kNavigation, "Pointer Solid Color", b.cbmmPointerSolid);
    doc.WriteBool(kNavigation, "Project Track Line", b.cbmmProjectLine);
    doc.WriteInteger(kNavigation, "Project Track Line Width", b.spinmmProjectLineWidth);
    doc.WriteInteger(kNavigation, "Project Track Line Color", b.ccmmProjectLineColor);
    doc.WriteBool(kNavigation, "Show Compass Rose", CompassRose.Shown);
    doc.WriteInteger(kNavigation, "Compass Rose Size", CompassRose.Size);
    doc.WriteInteger(kNavigation, "Compass Rose Circle Color", CompassRose.CircleColor);
    doc.WriteInteger(kNavigation, "Compass Rose Line Color", CompassRose.LineColor);
    doc.WriteInteger(kNavigation, "Compass Rose Circle Width", CompassRose.CircleWidth);
    doc.WriteInteger(kNavigation, "Compass Rose Line Width", CompassRose.LineWidth);
    doc.WriteInteger(kNavigation, "Compass Rose Cross Length", CompassRose.CrossLength);
    doc.WriteString(kNavigation, "Compass Rose Direction", CompassRose.Direction);
    doc.WriteBool(kNavigation, "Check NMEA Check Sum", b.mmCSnmea);
    doc.WriteBool(kNavigation, "Use Depth Sentence", b.cUseDepthSentence);
    doc.WriteBool(kNavigation, "Always Check for New Map", b.cbAlwaysCheck4NewMap);
    doc.WriteInteger(kNavigation, "Always Check Map Interval", b.spinAlwaysCheckMapInterval);
    doc.WriteBool(kNavigation, "Show Leg Details", b.cbLegDetails);
    doc.WriteBool(kNavigation, "Show Line From Position", b.cbLinePosition);
    doc.WriteInteger(kNavigation, "Distance Color", b.DistColorCombo);
    doc.WriteString(kNavigation, "Route Waypoint Proximity Distance", b.txtRouteWpProximity);
    doc.WriteInteger(kNavigation, "Alarm Duration", b.txtAlarmDuration);

    // Capacities beyond what the program holds.
    CapacityFromBox(b.NumWp, 250, 1000, kWaypointsWarning);
    CapacityFromBox(b.NumEv, 500, 1000, kEventsWarning);
    CapacityFromBox(b.NumPlotPoints, 2000, 300000, kTrackPointsWarning);

    // [GPS] and the object and port sections
    auto number = [](const std::string& box) { return std::to_string(StrToIntDef(box, 0)); };
    doc.WriteString(kGps, "GPS Make", b.cGpsMake);
    doc.WriteString(kGps, "GPS Model", b.cGPSModel);
    doc.WriteString(kGps, "GPS Symbol Set", b.cGpsSymbolSet);
    doc.WriteString(kGps, "Number of Waypoints", number(b.NumWp));
    doc.WriteString(kGps, "Waypoint Name Length", number(b.WpNameLengthEdit));
    doc.WriteString(kGps, "Number of Events", number(b.NumEv));
    doc.WriteString(kGps, "Number of Plot Trails", number(b.NumPlotTrails));
    doc.WriteString(kGps, "Number of Plot Points", number(b.NumPlotPoints));
    doc.WriteString(kGps, "Number of Routes", number(b.NumRoutesEdit));
    doc.WriteString(kGps, "Number of Waypoints per Route", number(b.NumWpRoutesEdit));
    doc.WriteString(kGps, "GPS Datum", b.cmGpsUDdatum);
    doc.WriteString(kGps, "GPS NMEA Output Datum", b.cmGpsNMEAdatum);
    doc.WriteBool(kGps, "Garmin Warning", b.cbGarminWarning);
    doc.WriteBool(kGps, "GPS Debug", b.cGpsDebug);
    doc.WriteInteger("Waypoints", "Reserved Waypoint Lower", b.LowReservedWpSpin);
    doc.WriteInteger("Waypoints", "Reserved Waypoint Upper", b.HighReservedWpSpin);
    doc.WriteInteger("Routes", "Route Line Width", b.cRouteWidth);
    doc.WriteInteger("Plot Trail", "Trail Plot Color", b.TrailColorCombo);
    doc.WriteInteger("Plot Trail", "Trail Plot Width", b.TrailPlotWidth);
    doc.WriteInteger("Track Control", "Track Control Size", std::max(0, b.cbTrackControlSize));
    doc.WriteString("GPS Simulator", "Units", b.Units);
    doc.WriteString("GPS Simulator", "Initial Zoom Range", b.ZoomRange);
    doc.WriteInteger("GPS Simulator", "Waypoint Show Format", std::max(0, b.GPSwptShowCombo));
    doc.WriteString(kGpsCom, "Com Port", b.configComPort);
    doc.WriteString(kGpsCom, "Baud Rate", b.configBaudRate);
    doc.WriteString(kGpsCom, "NMEA Baud Rate", b.configNMEAbaudrate);
    doc.WriteString(kGpsCom, "Parity", b.configParity);
    doc.WriteString(kGpsCom, "Stopbits", b.cStopBits);
    doc.WriteBool(kGpsCom, "Use PVT", b.cUsePvt);
    doc.WriteBool(kApCom, "Active", b.cfgapActive);
    doc.WriteString(kApCom, "Com Port", b.cfgapComPort);
    doc.WriteString(kApCom, "Baud Rate", b.cfgapBaudRate);
    doc.WriteString(kApCom, "Parity", b.cfgapParity);
    doc.WriteInteger(kApCom, "Output Interval", b.cApOutputInterval);
    doc.WriteBool(kApCom, "APB Out", b.cAPBout);
    doc.WriteBool(kApCom, "RMB Out", b.cRMBout);
    doc.WriteBool(kApCom, "RMC Out", b.cRMCout);
    doc.WriteBool(kApCom, "BWC Out", b.cBWCout);

    // The serial driver cannot change while a port is open.
    if (b.cDriver + 1 != DriverAtLoad && hooks.PortInUse && hooks.PortInUse()) {
        b.cDriver = DriverAtLoad - 1;
        platform::ShowMessage(ResourceString("The Serial Port Driver cannot be changed while it is Active"));
    }
    doc.WriteInteger(kGpsCom, "Serial Driver", b.cDriver);

    try {
        doc.Save(path);
    } catch (const platform::ProfileWriteError& error) {
        platform::ShowMessage(error.what());
        return false;
    }

    if (PortSettingsChanged) {
        if (hooks.ClosePorts) hooks.ClosePorts();
        PortSettingsChanged = false;
    }
    return true;
}

bool Configuration::Save()
{
    if (!WriteSettings()) return false;
    ReadSettings();
    return true;
}

// ---------------------------------------------------------------- handlers

void Configuration::GpsMakeChange()
{
    ConfigBoxes& b = boxes;
    b.bSymbolSetCreateEnabled = false;
    GpsMakeName = Truncated(b.cGpsMake, 30);
    b.cGPSModelItems.clear();
    b.cGpsSymbolSetItems.clear();
    const TGpsMakeRow* row = FindGpsMake(b.cGpsMake);
    if (!row) return;
    for (const char* model : row->Models) b.cGPSModelItems.push_back(ResourceString(model));
    b.cGPSModel = ResourceString(row->DefaultModel);
    GpsModel = Truncated(b.cGPSModel, 30);
    if (row->SymbolSets.empty()) {
        b.cGpsSymbolSetItems = GarminSymbolSetList();
    } else {
        for (const char* set : row->SymbolSets) b.cGpsSymbolSetItems.push_back(ResourceString(set));
    }
    b.cGpsSymbolSet = ResourceString(row->DefaultSymbolSet);
    SymbolSetName = row->SymbolSetName;
    GpsMake = row->Keyword;
    const std::string keyword = row->Keyword;
    if (keyword == "garmin") {
        b.bSymbolSetCreateEnabled = true;
        b.cmGpsUDdatum = "WGS 84";
        GpsDatumIndex = geodesy::FindDatumIndex(b.cmGpsUDdatum);
        b.configBaudRate = "9600";
    } else if (keyword == "mlr") {
        b.configBaudRate = "4800";
    } else if (keyword == "silva") {
        if (b.configBaudRate != "4800" && b.configBaudRate != "19200") b.configBaudRate = "4800";
    }
    GpsModelChange(false);
}

void Configuration::GpsModelChange(bool userChoice)
{
    GpsModel = Truncated(boxes.cGPSModel, 30);
    if (!Loading) PortSettingsChanged = true;
    for (const TGpsModelRow* row : MatchingModelRows(boxes.cGPSModel)) {
        ApplyGpsModelSettings(ResourceString(row->SetCaption), row->SetName, row->CharsetName,
                              std::to_string(row->Waypoints), std::to_string(row->Events),
                              std::to_string(row->TrackPoints), std::to_string(row->Tracks),
                              std::to_string(row->NameLength), std::to_string(row->Routes),
                              std::to_string(row->PointsPerRoute));
        if (userChoice && row->AskForSymbolSet)
            platform::Dialogs().MessageDlg(ResourceString(kSymbolSetMissingMessage), platform::MsgDlgType::Information,
                                           platform::mbOK);
    }
}

void Configuration::ApplyGpsModelSettings(const std::string& setCaption, const std::string& setName,
                                          const std::string& charsetName, const std::string& waypoints,
                                          const std::string& events, const std::string& trackPoints,
                                          const std::string& tracks, const std::string& nameLength,
                                          const std::string& routes, const std::string& pointsPerRoute)
{
    boxes.cGpsSymbolSet = setCaption;
    SymbolSetName = setName;
    WaypointCharsetCode = Truncated(charsetName, 3);
    WaypointNameChars = WaypointNameCharSet(charsetName);
    boxes.NumWp = waypoints;
    boxes.NumEv = events;
    boxes.NumPlotPoints = trackPoints;
    boxes.NumPlotTrails = tracks;
    boxes.WpNameLengthEdit = nameLength;
    boxes.NumRoutesEdit = routes;
    boxes.NumWpRoutesEdit = pointsPerRoute;
}

void Configuration::GpsSymbolSetChange() { SymbolSetName = SymbolSetNameForCaption(boxes.cGpsSymbolSet); }

void Configuration::ShareAutopilotLine()
{
    // An autopilot on the GPS port shares that port's line settings.
    if (boxes.cfgapComPort == boxes.configComPort) {
        boxes.cfgapBaudRate = boxes.configNMEAbaudrate;
        boxes.cfgapParity = boxes.configParity;
        boxes.cfgapLineBoxesEnabled = false;
    } else {
        boxes.cfgapLineBoxesEnabled = true;
    }
}

void Configuration::BaudRateChange()
{
    const std::string make = UpperCaseText(boxes.cGpsMake);
    const std::string& baud = boxes.configBaudRate;
    if (make.find("SILVA") != std::string::npos && baud != "4800" && baud != "19200")
        Warn(ResourceString("Brunton/Silva GPS receivers can only use baud rates of 4800 or 19200."));
    if (make.find("GARMIN") != std::string::npos && baud != "9600")
        Warn(ResourceString("You have selected to change the Baud Rate from 9600 but you have a Garmin GPS selected. "
                            "Garmins always do upload/download at 9600 baud.") +
             "\r\n\r\n" +
             ResourceString("This is just a warning the Baud Rate can still be changed if new models require it."));
    if (make.find("MLR") != std::string::npos && baud != "4800")
        Warn(ResourceString("You have selected to change the Baud Rate from 4800 but you have a MLR GPS selected. "
                            "MLRs may require a Baud Rate of 4800 baud.") +
             "\r\n\r\n" +
             ResourceString("This is just a warning the Baud Rate can still be changed if new models require it."));
    if (make.find("MAGELLAN") != std::string::npos) {
        int rate = 0;
        if (!TryStrToInt(baud, rate)) {
            platform::ShowMessage(ConversionError(baud).what());
            return;
        }
        const std::string model = UpperCaseText(boxes.cGPSModel);
        bool tolerant = false;
        for (const char* name : {"MERIDIAN G", "MERIDIAN P", "MERIDIAN M", "SPORTRAK"})
            tolerant = tolerant || model.find(name) != std::string::npos;
        if (rate > 9600 && !tolerant)
            Warn(ResourceString("You have selected a Baud Rate greater than 9600.") + "\r\n" +
                 ResourceString("Some Magellans do not like to use Baud Rates greater than 9600 even though they can "
                                "be selected in the GPS.") +
                 "\r\n\r\n" + ResourceString("The Baud Rate can still be changed if required.") + "\r\n");
    }
    if (!Loading) PortSettingsChanged = true;
    if (boxes.cfgapComPort == boxes.configComPort) {
        boxes.cfgapBaudRate = boxes.configNMEAbaudrate;
        boxes.cfgapParity = boxes.configParity;
    }
}

void Configuration::ParityChange()
{
    if (!Loading) PortSettingsChanged = true;
    if (boxes.cfgapComPort == boxes.configComPort) {
        boxes.cfgapBaudRate = boxes.configNMEAbaudrate;
        boxes.cfgapParity = boxes.configParity;
    }
}

void Configuration::ComPortChange()
{
    if (!Loading) PortSettingsChanged = true;
    ShareAutopilotLine();
}

void Configuration::GpsUDDatumChange()
{
    if (UpperCaseText(boxes.cGpsMake).find("GARMIN") != std::string::npos && boxes.cmGpsUDdatum != "WGS 84")
        Warn(ResourceString("You have selected to change the GPS Upload/Download Datum from WGS 84 but you have a "
                            "Garmin GPS selected. Garmins always upload and download positions in the WGS 84 "
                            "datum.") +
             "\r\n\r\n" +
             ResourceString("This is just a warning the Datum can still be changed if new models require it."));
}

void Configuration::ApActiveClicked()
{
    if (!boxes.cfgapActive) return;
    platform::Dialogs().MessageDlg(ResourceString("The NMEA output for AutoPilots is new and untested.") + "\r\n\r\n" +
                                       ResourceString("DO NOT RELY on it for unsupervised NAVIGATION.") + "\r\n\r\n" +
                                       ResourceString("The sentences output are RMC,RMB,APB and BWC"),
                                   platform::MsgDlgType::Information, platform::mbOK);
}

void Configuration::BlankMapDatumChange()
{
    platform::ShowMessage(ResourceString(
        "If the Blank Map is open it must be closed and opened again for the new Datum to be activated"));
}

void Configuration::MapDistanceChange()
{
    boxes.RwpProximity = boxes.cbMapDistance == ResourceString("Kilometers") ? ResourceString("Meters")
                                                                               : ResourceString("Feet");
}

void Configuration::AltGridClick() { boxes.bUserSetupEnabled = boxes.rgAltGrid == 5; }

void Configuration::UseMapUserGridClick()
{
    // Without a loaded map there are no map parameters to copy: the user grid stays.
    if (boxes.cbUseMapUserGrid && MapLoaded) mapmaking::CopyMapUserGrid();
}

}  // namespace app
