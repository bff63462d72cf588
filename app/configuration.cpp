// The bulk read and write of the settings file and the configuration boxes' checks.
#include "app/configuration.h"

#include "app/settings_keys.h"
#include "core/file_dialog_module.h"
#include "data/map_calibration.h"
#include "core/receiver_tables.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "geodesy/datums.h"
#include "gps/receiver_drivers.h"
#include "platform/dialogs.h"
#include "platform/profile_file.h"

#include <cmath>

namespace app {

namespace {

using platform::ProfileDocument;

void Warn(const std::string& text)
{
    platform::Dialogs().MessageDlg(text, platform::MsgDlgType::Warning, platform::mbOK);
}

// Reads of the keys that other windows write.
struct Reader {
    const ProfileDocument& doc;
    bool Bool(const char* s, const char* k, bool def) const { return doc.ReadBool(s, k, def); }
    int Int(const char* s, const char* k, int def) const { return doc.ReadInteger(s, k, def); }
    std::string Text(const char* s, const char* k, const std::string& def) const { return doc.ReadString(s, k, def); }
    double Real(const char* s, const char* k, const char* def) const { return TextToFloat(doc.ReadString(s, k, def)); }
};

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

const char* const kElevationNames[6] = {"Gtopo30", "DTED", "Globe", "UsaDem250", "UsaDem24K", "GridAscii"};

void SetDialogsFolder(std::initializer_list<platform::FileDialog FileDialogSet::*> dialogs, const std::string& folder)
{
    if (!ExistingFileDialogs()) return;
    for (auto member : dialogs) (ExistingFileDialogs()->*member).SetInitialDir(folder);
}

// The keys that other windows write: their defaults for new objects, printing, range
// rings, elevation data and function keys.
void ReadKeysWrittenElsewhere(const Reader& r)
{
    // [Events]
    TheSettings().DefaultEventSymbol = std::max(0, r.Int("Events", "Default Event Icon", 3));
    TheSettings().DefaultEventSymbolSize = r.Int("Events", "Default Symbol Size", 17);
    if (TheSettings().DefaultEventSymbolSize < 4) TheSettings().DefaultEventSymbolSize = 17;
    TheSettings().EventForeColor = r.Int("Events", "Event Fore Color", 16711680);
    TheSettings().EventBackColor = r.Int("Events", "Event Back Color", 16777215);

    // [Waypoints]
    TheSettings().DefaultWaypointFontSize = r.Int("Waypoints", "Default Wp Font Size", 6);
    TheSettings().DefaultWaypointFontStyle = r.Int("Waypoints", "Default Wp Font Style", 0);
    TheSettings().DefaultWaypointSymbol = std::max(0, r.Int("Waypoints", "Default Wp Icon", 0));
    TheSettings().DefaultWaypointSymbolSize = r.Int("Waypoints", "Default Symbol Size", 17);
    TheSettings().WaypointForeColor = r.Int("Waypoints", "Waypoint Fore Color", 0);
    TheSettings().WaypointBackColor = r.Int("Waypoints", "Waypoint Back Color", 65535);
    TheSettings().WaypointDisplayFormat = r.Int("Waypoints", "Waypoint Display Format", 3);
    TheSettings().GarminDisplayFormat = r.Int("Waypoints", "Garmin GPS Display Format", 0);
    TheSettings().WaypointPointerDirection = r.Int("Waypoints", "Waypoint Pointer Direction", 0);

    // [Map Printing]
    TheSettings().PrintSettings.MapScale =
        Truncated(r.Text("Map Printing", "Map Scale", ResourceString("1,000,000")), 12);
    TheSettings().PrintSettings.MapCode = r.Int("Map Printing", "Map Code", 0);
    TheSettings().PrintSettings.NoImage = r.Bool("Map Printing", "No Image", false);
    TheSettings().PrintSettings.Orientation = r.Int("Map Printing", "Orientation", 0);
    TheSettings().PrintSettings.ObjectColor = r.Int("Map Printing", "Map Object Color", 0);
    TheSettings().PrintSettings.RouteLineWidth = r.Real("Map Printing", "Route Line Width", "0.4");
    TheSettings().PrintSettings.TrackLineWidth = r.Real("Map Printing", "Track Line Width", "0.4");
    TheSettings().PrintSettings.GridLabelHeight = r.Real("Map Printing", "Grid Label Height", "3.0");
    TheSettings().PrintSettings.PagesWide = r.Int("Map Printing", "Pages Wide", 1);
    TheSettings().PrintSettings.PagesDeep = r.Int("Map Printing", "Pages Deep", 1);
    TheSettings().PrintSettings.ObjectScale = r.Int("Map Printing", "Object Scale", 10) * 0.1;

    // [Map Comment], [Map Feature]
    TheSettings().CommentDefaults.ForeColor = r.Int("Map Comment", "Fore Color", 0);
    TheSettings().CommentDefaults.BackColor = r.Int("Map Comment", "Back Color", 65280);
    TheSettings().CommentDefaults.ShowFormat = r.Int("Map Comment", "Show Format", 0);
    TheSettings().CommentDefaults.Width = r.Int("Map Comment", "Width", 120);
    TheSettings().CommentDefaults.Height = r.Int("Map Comment", "Height", 20);
    TheSettings().CommentDefaults.FontSize = r.Int("Map Comment", "Font Size", 8);
    TheSettings().CommentDefaults.FontStyle = r.Int("Map Comment", "Font Style", 0);
    TheSettings().DefaultFeatureSymbol = Truncated(r.Text("Map Feature", "Default Symbol", ""), 30);

    // [Range Rings]
    TheSettings().RangeRings.On = r.Bool("Range Rings", "Rings On", false);
    TheSettings().RangeRings.Count = r.Int("Range Rings", "Number Rings", 5);
    TheSettings().RangeRings.Color = r.Int("Range Rings", "Ring Color", 255);
    TheSettings().RangeRings.Width = r.Int("Range Rings", "Ring Width", 1);
    {
        const double radius = r.Real("Range Rings", "Ring Radius", "1");
        TheSettings().RangeRings.RadiusMetres =
            radius * RadiusUnitFactor(r.Text("Range Rings", "Radius Unit", ResourceString("Kilometers")));
    }

    TheSettings().NameSearchDocked = r.Bool("Name Search", "Docked", true);

    // [Elevation Configuration]
    const char* elev = "Elevation Configuration";
    TheSettings().ElevationSettings.UseElevation = r.Bool(elev, "Use Elevation", false);
    TheSettings().ElevationSettings.Display = r.Bool(elev, "Elevation Display", false);
    TheSettings().ElevationSettings.Filter = r.Bool(elev, "Filter Elevation", true);
    TheSettings().ElevationSettings.ExcludeNeatLine = r.Bool(elev, "Exclude Neat Line", false);
    TheSettings().ElevationSettings.MaxVertices = r.Int(elev, "Max Vertices", 25000);
    TheSettings().ElevationSettings.SmallImageSection = r.Bool(elev, "Small Image Section", true);
    {
        std::string adjust = r.Text(elev, "Elevation Adjust", "0");
        if (IsBlank(adjust)) adjust = "0";
        TheSettings().ElevationSettings.Adjust = StrToIntDef(adjust, 0);
    }
    for (int i = 0; i < 6; ++i) {
        const std::string name = kElevationNames[i];
        const std::string folder =
            TheProgramFiles().ProgramFolder + "/Elevation Data/" + (i == 0 ? std::string("Demo Data") : name);
        // The demonstration data's folder is the default whether or not it exists.
        const std::string def = i == 0 || DirectoryExists(folder) ? folder : TheProgramFiles().ProgramFolder;
        TheSettings().ElevationSettings.Paths[i] = TrimBlanks(r.Text(elev, (name + " Path").c_str(), def));
        TheSettings().ElevationSettings.Active[i] = r.Bool(elev, (name + " Active").c_str(), i == 0);
    }

    // [Function Keys]
    for (int key = 2; key <= 12; ++key)
        TheSettings().FunctionKeyCommands[key] = r.Int("Function Keys", ("F" + std::to_string(key)).c_str(), 0);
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
    DriverAtLoad = TheSettings().SerialDriver;

    const ProfileDocument doc = ProfileDocument::Load(SettingsFilePath());
    const Reader r{doc};
    ConfigBoxes& b = boxes;
    const std::vector<SettingKey> keys = ConfigurationKeys(b);

    // The make's and the model's handlers fill boxes with the model's values, which the
    // stored values read after them replace.
    TheSettings().DetectedReceiverModel.clear();
    ReadKey(doc, KeyOfField(keys, b.cGpsMake));
    GpsMakeChange();
    ReadKey(doc, KeyOfField(keys, b.cGPSModel));
    GpsModelChange(false);
    ReadKey(doc, KeyOfField(keys, b.cGpsSymbolSet));
    GpsSymbolSetChange();

    // A change of the map-grid box counts as its click, and the debug log follows a change
    // of its box: both compare with the values before the reading.
    const bool useMapGridBefore = b.cbUseMapUserGrid;
    const bool gpsDebugBefore = TheSettings().GpsDebug;
    for (const SettingKey& key : keys) ReadKey(doc, key);

    // What the keys' values set beyond their boxes, with the keys that other windows write.
    // [System]
    TheMapSession().MapViewSize = Truncated(r.Text("System", "MapView Size", "normal"), 10);
    if (!TheMapSession().ShowMapView && hooks.MapViewButtonUp) hooks.MapViewButtonUp();
    if (hooks.SetScrollLineStep) hooks.SetScrollLineStep(static_cast<std::int16_t>(TheSettings().MapScrollIncrement));

    // [Map Images]
    for (int i = 0; i < 4; ++i) TheSettings().ImageFilePaths[i] = RemoveTrailingBackslash(b.cImagePath[i]);

    // [System] data files
    TheMapSession().DataFileDatumIndex = geodesy::FindDatumIndex(b.DataFileDatumCombo);
    TheSettings().ToolbarVisible = r.Bool("System", "Toolbar Visible", true);
    TheSettings().UserToolbarVisible = r.Bool("System", "User Toolbar Visible", true);
    TheProgramFiles().DataFilePath = RemoveTrailingBackslash(b.DataFilePathEdit);
    TheProgramFiles().DataFileFolder = r.Text("System", "Last Data File Path", "");
    const std::string dataFolder =
        IsBlank(TheProgramFiles().DataFileFolder) ? b.DataFilePathEdit : TheProgramFiles().DataFileFolder;
    if (hooks.SetMapAdvFolder) hooks.SetMapAdvFolder(dataFolder);
    SetDataDialogsFolder(dataFolder);

    TheProgramFiles().MapFilePath = RemoveTrailingBackslash(b.MapFilePathEdit);
    TheProgramFiles().MapFileFolder = r.Text("System", "Last Map File Path", "");
    const std::string mapFolder =
        IsBlank(TheProgramFiles().MapFileFolder) ? b.MapFilePathEdit : TheProgramFiles().MapFileFolder;
    SetDialogsFolder({&FileDialogSet::LoadMapFile, &FileDialogSet::LoadRegMapFile, &FileDialogSet::SaveMapFile}, mapFolder);

    TheProgramFiles().ImageFileFolder = r.Text("System", "Last Image File Path", "");
    const std::string imageFolder =
        IsBlank(TheProgramFiles().ImageFileFolder) ? mapFolder : TheProgramFiles().ImageFileFolder;
    SetDialogsFolder({&FileDialogSet::SaveBitmap, &FileDialogSet::OpenBitmap}, imageFolder);

    if (const char* code = AlternateGridCode(b.rgAltGrid)) TheMapSession().PositionFormat = code;
    AltGridClick();

    TheSettings().MainWindowMaximized = false;
    if (TheSettings().FirstSettingsRead) {
        TheSettings().MainWindowMaximized = b.cbWindowPosition == 0;
        if (hooks.PlaceMainWindow) hooks.PlaceMainWindow(TheSettings().MainWindowMaximized);
    }

    // [Maps]
    TheSettings().DistanceUnit = Truncated(b.cbMapDistance, 15);
    MapDistanceChange();
    TheSettings().SpeedUnit = Truncated(b.cbMapSpeed, 15);
    TheSettings().AltitudeUnit = Truncated(b.cAltitudeUnit, 12);
    TheSettings().BearingUnit = Truncated(b.cBearingUnit, 10);
    TheMapSession().SphericalDistances = b.sphereORellipse == ResourceString("Spherical");
    TheSettings().RegionHemisphereNS = b.cbMapRegion.find("(S") != std::string::npos ? "S" : "N";
    TheSettings().RegionHemisphereEW = b.cbMapRegion.find("E)") != std::string::npos ? "E" : "W";
    if (b.cbUseMapUserGrid != useMapGridBefore) UseMapUserGridClick();
    TheMapSession().BlankMapDatumIndex = geodesy::FindDatumIndex(b.cbDefaultBlankMapDatum);
    if (b.cbLLdisplayFormat == ResourceString("Degrees")) TheMapSession().LatLonFormat = "d";
    else if (b.cbLLdisplayFormat == ResourceString("Deg, Min, Sec")) TheMapSession().LatLonFormat = "dms";
    else TheMapSession().LatLonFormat = "dm";

    // [Navigation]
    TheSettings().TrackLogDistance = TextToFloat(b.cTrackUpdateDistance);
    TheSettings().TrackLogUnit = Truncated(b.cTrackPunit, 15);
    TheSettings().RouteWaypointProximity = static_cast<int>(std::trunc(TextToFloat(b.txtRouteWpProximity)));
    TheSettings().PointerStyle = b.mmPointer + 1;
    TheSettings().AutoLogTrackToMap = r.Bool("Navigation", "Auto Log Track to Map", true);
    TheSettings().AutoLogTrackToFile = r.Bool("Navigation", "Auto Log Track to File", false);
    if (hooks.ShowAutoLogChecks)
        hooks.ShowAutoLogChecks(TheSettings().AutoLogTrackToMap, TheSettings().AutoLogTrackToFile);
    TheProgramFiles().AutoTrackLogFileName =
        r.Text("Navigation", "Auto Track Log File Name", TheProgramFiles().ProgramFolder + "/mmTrack.plt");
    TheMapSession().CompassRose.Direction = Truncated(TheMapSession().CompassRose.Direction, 20);
    if (hooks.ShowAlwaysCheckForNewMap) hooks.ShowAlwaysCheckForNewMap(TheSettings().AlwaysCheckForNewMap);

    // [GPS]
    TheMapSession().GpsDatumIndex = geodesy::FindDatumIndex(b.cmGpsUDdatum);
    TheMapSession().NmeaOutputDatumIndex = geodesy::FindDatumIndex(b.cmGpsNMEAdatum);
    if (hooks.SetGpsDebugLog) hooks.SetGpsDebugLog(gpsDebugBefore, TheSettings().GpsDebug);
    TheSettings().NumRoutes = CapacityFromBox(b.NumRoutesEdit, 20, 100, kRoutesWarning);
    TheSettings().NumRouteWaypoints = CapacityFromBox(b.NumWpRoutesEdit, 50, 255, kRoutePointsWarning);
    TheSettings().WaypointCapacity = CapacityFromBox(b.NumWp, 250, 1000, kWaypointsWarning);
    TheSettings().EventCapacity = CapacityFromBox(b.NumEv, 500, 1000, kEventsWarning);
    TheSettings().EventsEnabled = TheSettings().EventCapacity >= 1;
    TheSettings().TrackPointCapacity = CapacityFromBox(b.NumPlotPoints, 2000, 300000, kTrackPointsWarning);
    TheSettings().GpsTrackCount = CapacityFromBox(b.NumPlotTrails, 1, 0, nullptr);
    TheSettings().WaypointNameLength = CapacityFromBox(b.WpNameLengthEdit, 8, 0, nullptr);

    // [Waypoints]
    TheSettings().ReservedWaypointRange = {b.LowReservedWpSpin, b.HighReservedWpSpin};
    // The reserved range is in force for the Lowrance protocol only.
    if (const gps::ReceiverDriver* driver = gps::ConfiguredReceiver(); driver && !driver->reservedWaypoints)
        TheSettings().ReservedWaypointRange = {0, 0};

    // [Routes], [Plot Trail], [GPS Simulator]
    TheSettings().RouteLineWidth = std::max(1, b.cRouteWidth);
    TheSettings().TrackWidth = std::max(1, b.TrailPlotWidth);
    TheSettings().SimUnits = Truncated(b.Units, 20);
    TheSettings().SimInitialZoomRange = Truncated(b.ZoomRange, 10);

    // [AutoPilot Communication]
    TheSettings().ApComPort = StrToIntDef(b.cfgapComPort, 1);
    TheSettings().ApBaudRate = StrToIntDef(b.cfgapBaudRate, 4800);
    TheSettings().ApParity = ParityIndex(b.cfgapParity);

    // [GPS Communication]
    TheSettings().SerialDriver = b.cDriver + 1;
    TheSettings().GpsComPort = StrToIntDef(b.configComPort, 1);
    TheSettings().GpsBaudRate = StrToIntDef(b.configBaudRate, 9600);
    TheSettings().NmeaBaudRate =
        IsBlank(b.configNMEAbaudrate) ? TheSettings().GpsBaudRate : StrToIntDef(b.configNMEAbaudrate, 4800);
    TheSettings().GpsParity = ParityIndex(b.configParity);
    TheSettings().GpsStopBits = b.cStopBits == "2" ? 1 : b.cStopBits == "3" ? 2 : 0;
    b.cfgapLineBoxesEnabled = b.cfgapComPort != b.configComPort;
    ShareAutopilotLine();

    ReadKeysWrittenElsewhere(r);
    TheSettings().MapFindLockDir = r.Bool("System", "Map Find Lock Dir", false);
    if (hooks.ShowMapFindLockDir) hooks.ShowMapFindLockDir(TheSettings().MapFindLockDir);

    if (TheSettings().FirstSettingsRead && hooks.LoadRecentFiles) hooks.LoadRecentFiles(doc);

    {
        const std::string display = r.Text("Maps", "Display Datum", ResourceString("Datum of Loaded Map"));
        TheMapSession().DisplayDatumIndex = geodesy::IsKnownDatum(display) ? geodesy::FindDatumIndex(display) : 0;
    }

    TheSettings().FirstSettingsRead = false;
    ApplyReceiverToMainWindow();
}

void Configuration::ApplyReceiverToMainWindow()
{
    boxes.ZoomRangeItems.clear();
    std::vector<std::string> ranges;
    const gps::ReceiverDriver* driver = gps::ConfiguredReceiver();
    const gps::SimulatedScreen zoom = driver ? driver->simZoomRanges : gps::SimulatedScreen::None;
    if (zoom == gps::SimulatedScreen::Lowrance) {
        if (hooks.LoadLowranceZoomRanges) ranges = hooks.LoadLowranceZoomRanges();
    } else if (zoom == gps::SimulatedScreen::Garmin) {
        if (hooks.LoadGarminZoomRanges) ranges = hooks.LoadGarminZoomRanges();
    }
    boxes.ZoomRangeItems = ranges;
    if (hooks.ApplyReceiverMenus) hooks.ApplyReceiverMenus(TheSettings().GpsMake, TheSettings().GpsModel);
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

    // Capacities beyond what the program holds.
    CapacityFromBox(b.NumWp, 250, 1000, kWaypointsWarning);
    CapacityFromBox(b.NumEv, 500, 1000, kEventsWarning);
    CapacityFromBox(b.NumPlotPoints, 2000, 300000, kTrackPointsWarning);

    // The serial driver cannot change while a port is open.
    if (b.cDriver + 1 != DriverAtLoad && hooks.PortInUse && hooks.PortInUse()) {
        b.cDriver = DriverAtLoad - 1;
        platform::ShowMessage(ResourceString("The Serial Port Driver cannot be changed while it is Active"));
    }

    for (const SettingKey& key : ConfigurationKeys(b)) WriteKey(doc, key);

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
    TheSettings().GpsMakeName = Truncated(b.cGpsMake, 30);
    b.cGPSModelItems.clear();
    b.cGpsSymbolSetItems.clear();
    const TGpsMakeRow* row = FindGpsMake(b.cGpsMake);
    if (!row) {
        TheSettings().GpsMake.clear();  // no make's link or menu
        return;
    }
    for (const char* model : row->Models) b.cGPSModelItems.push_back(ResourceString(model));
    b.cGPSModel = ResourceString(row->DefaultModel);
    TheSettings().GpsModel = Truncated(b.cGPSModel, 30);
    if (row->SymbolSets.empty()) {
        b.cGpsSymbolSetItems = GarminSymbolSetList();
    } else {
        for (const char* set : row->SymbolSets) b.cGpsSymbolSetItems.push_back(ResourceString(set));
    }
    b.cGpsSymbolSet = ResourceString(row->DefaultSymbolSet);
    TheSettings().SymbolSetName = row->SymbolSetName;
    TheSettings().GpsMake = row->Keyword;
    const std::string keyword = row->Keyword;
    if (keyword == "garmin") {
        b.bSymbolSetCreateEnabled = true;
        b.cmGpsUDdatum = "WGS 84";
        TheMapSession().GpsDatumIndex = geodesy::FindDatumIndex(b.cmGpsUDdatum);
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
    TheSettings().GpsModel = Truncated(boxes.cGPSModel, 30);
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
    TheSettings().SymbolSetName = setName;
    TheSettings().WaypointCharsetCode = Truncated(charsetName, 3);
    TheSettings().WaypointNameChars = WaypointNameCharSet(charsetName);
    boxes.NumWp = waypoints;
    boxes.NumEv = events;
    boxes.NumPlotPoints = trackPoints;
    boxes.NumPlotTrails = tracks;
    boxes.WpNameLengthEdit = nameLength;
    boxes.NumRoutesEdit = routes;
    boxes.NumWpRoutesEdit = pointsPerRoute;
}

void Configuration::GpsSymbolSetChange() { TheSettings().SymbolSetName = SymbolSetNameForCaption(boxes.cGpsSymbolSet); }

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
    if (boxes.cbUseMapUserGrid && TheMapSession().MapLoaded) mapmaking::CopyMapUserGrid();
}

}  // namespace app
