// The bulk read and write of the settings file and the configuration boxes' checks.
#include "app/configuration.h"

#include "app/settings_keys.h"
#include "core/file_dialog_module.h"
#include "core/keyword_translation.h"
#include "core/receiver_makes.h"
#include "data/map_calibration.h"
#include "data/track_store.h"
#include "core/receiver_tables.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "geodesy/datums.h"
#include "geodesy/distance_bearing.h"
#include "gps/garmin_link.h"
#include "gps/receiver_drivers.h"
#include "gps/serial_link.h"
#include "gps/sim_gps_screen.h"
#include "mapview/distance_tool.h"
#include "mapview/map_index.h"
#include "navigation/autopilot.h"
#include "navigation/moving_map.h"
#include "platform/cp1252.h"
#include "platform/com_ports.h"
#include "platform/dialogs.h"
#include "platform/profile_file.h"
#include "windows/symbol_lists.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace app {

// Connects the configuration code to the receiver and moving map modules. Hooks that are not
// assigned here keep what ConfigHooks gives them, and the caller has to fill in those for the main
// window.
ConfigHooks ReceiverConfigHooks()
{
    ConfigHooks hooks;
    hooks.SetGpsDebugLog = gps::SetGpsDebugLog;
    hooks.LoadGarminZoomRanges = gps::LoadGarminZoomRanges;
    hooks.LoadLowranceZoomRanges = gps::LoadLowranceZoomRanges;
    hooks.PortInUse = [] { return gps::GpsPortIsOpen(); };
    hooks.ClosePorts = [] {
        const navigation::TMovingMapState& map = navigation::MovingMapStateOf();
        // The moving map on the receiver stops: that closes its port and the autopilot's.
        if (map.MovingMapOn && map.Input == navigation::MovingMapInput::Receiver) return navigation::StopMovingMap();
        // Reached when the map is off or takes its positions from another input. Stopping the map
        // is then not the way to free the ports, so each is released directly.
        gps::CloseGpsPort();
        navigation::ReleaseAutopilotPort();
    };
    return hooks;
}

namespace {

using platform::ProfileDocument;

// For warnings that do not stop the action: the answer of the box is ignored and the caller
// carries on.
void Warn(const std::string& text)
{
    platform::Dialogs().MessageDlg(text, platform::MsgDlgType::Warning, platform::mbOK);
}

// The fixed hemisphere letters of the Map Region: from the region the setting names, in
// English or in the language ("Peru (SW)"), whose letters the language may write its own
// way. A text that names no region (one stored under another language) is read by the
// letters in its brackets, in either form; North and West where they say nothing.
std::pair<std::string, std::string> RegionHemispheres(const std::string& setting)
{
    const std::string region = core::TrimBlanks(setting);
    std::string english;
    for (const char* item : core::MapRegions) {
        const std::string name = core::TrimBlanks(item);
        // The setting may hold the English name or the translated one, so both are compared.
        // Either way the English name is kept, whose letters are the fixed N, S, E and W.
        if (region == name || region == core::FixedItemText(item))
            english = name;
    }
    const std::string& text = english.empty() ? region : english;
    // The last bracket is used, as a region's name could hold an earlier one. "Peru (SW)" leaves
    // "SW)", whose first two characters give S and W.
    const std::size_t open = text.rfind('(');
    const std::string letters = open == std::string::npos ? "" : text.substr(open + 1);
    // A position past the end gives an empty text in place of the exception that substr would
    // throw, so a setting without brackets passes through.
    const auto letter = [&letters](std::size_t at) { return letters.size() > at ? letters.substr(at, 1) : ""; };
    const bool south = english.empty() ? core::NSKeyword(letter(0)) == "S" : letter(0) == "S";
    const bool east = english.empty() ? core::EWKeyword(letter(1)) == "E" : letter(1) == "E";
    return {south ? "S" : "N", east ? "E" : "W"};
}

// The settings hold parity as a number: 1 for even, 2 for odd, and 0 for any other text, a blank
// one included.
int ParityIndex(const std::string& text)
{
    if (core::IsKeyword(text, "Even")) return 1;
    if (core::IsKeyword(text, "Odd")) return 2;
    return 0;
}

// A capacity box: the number it holds (the default when it holds none), at most limit
// (0 = no limit) with the box set to the limit and the warning shown.
int CapacityFromBox(std::string& box, int def, int limit, const char* warning)
{
    // The box is rewritten along with the value, so the two agree afterwards. With default 250 and
    // limit 1000, "abc" gives 250 without a message, and "1500" gives 1000 with the warning. The
    // warning text is used only past a limit, so it may be null when limit is 0.
    int value = 0;
    if (!core::TryStrToInt(box, value)) {
        value = def;
        box = std::to_string(def);
    }
    if (limit > 0 && value > limit) {
        value = limit;
        box = std::to_string(limit);
        Warn(core::ResourceString(warning));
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

void SetDialogsFolder(std::initializer_list<platform::FileDialog core::FileDialogSet::*> dialogs,
                      const std::string& folder)
{
    // The dialogs are only adjusted if they have been created already; reading the settings does
    // not create them.
    if (!core::ExistingFileDialogs()) return;
    for (auto member : dialogs) (core::ExistingFileDialogs()->*member).SetInitialDir(folder);
}

// The keys that other windows write: their defaults for new objects, printing, range
// rings, elevation data and function keys.
void ReadKeysWrittenElsewhere(const ProfileDocument& doc)
{
    namespace keys = core::keys;
    using core::ReadSetting;
    core::Settings& s = core::TheSettings();

    // A negative symbol number is raised to 0, the first one. The waypoint symbol below is treated
    // in the same way.
    s.DefaultEventSymbol = std::max(0, ReadSetting(doc, keys::DefaultEventIcon));
    s.DefaultEventSymbolSize = ReadSetting(doc, keys::EventSymbolSize);
    // A size under 4 is replaced by the key's own default and not by 4.
    if (s.DefaultEventSymbolSize < 4) s.DefaultEventSymbolSize = keys::EventSymbolSize.def;
    s.EventForeColor = ReadSetting(doc, keys::EventForeColor);
    s.EventBackColor = ReadSetting(doc, keys::EventBackColor);

    s.DefaultWaypointFontSize = ReadSetting(doc, keys::WaypointFontSize);
    s.DefaultWaypointFontStyle = ReadSetting(doc, keys::WaypointFontStyle);
    s.DefaultWaypointSymbol = std::max(0, ReadSetting(doc, keys::DefaultWaypointIcon));
    s.DefaultWaypointSymbolSize = ReadSetting(doc, keys::WaypointSymbolSize);
    s.WaypointForeColor = ReadSetting(doc, keys::WaypointForeColor);
    s.WaypointBackColor = ReadSetting(doc, keys::WaypointBackColor);
    s.WaypointDisplayFormat = ReadSetting(doc, keys::WaypointDisplayFormat);
    s.GarminDisplayFormat = ReadSetting(doc, keys::GarminDisplayFormat);
    s.WaypointPointerDirection = ReadSetting(doc, keys::WaypointPointerDirection);

    core::TPrintSettings& print = s.PrintSettings;
    print.MapScale = core::Truncated(ReadSetting(doc, keys::PrintMapScale), 12);
    print.MapCode = ReadSetting(doc, keys::PrintMapCode);
    print.NoImage = ReadSetting(doc, keys::PrintNoImage);
    print.Orientation = ReadSetting(doc, keys::PrintOrientation);
    print.ObjectColor = ReadSetting(doc, keys::PrintObjectColor);
    // Widths and heights are stored as text because they can hold decimals, so they go through
    // TextToFloat.
    print.RouteLineWidth = core::TextToFloat(ReadSetting(doc, keys::PrintRouteLineWidth));
    print.TrackLineWidth = core::TextToFloat(ReadSetting(doc, keys::PrintTrackLineWidth));
    print.GridLabelHeight = core::TextToFloat(ReadSetting(doc, keys::PrintGridLabelHeight));
    print.PagesWide = ReadSetting(doc, keys::PrintPagesWide);
    print.PagesDeep = ReadSetting(doc, keys::PrintPagesDeep);
    // The file holds a whole number of tenths: 15 means a scale of 1.5.
    print.ObjectScale = ReadSetting(doc, keys::PrintObjectScaleTenths) * 0.1;

    s.CommentDefaults.ForeColor = ReadSetting(doc, keys::CommentForeColor);
    s.CommentDefaults.BackColor = ReadSetting(doc, keys::CommentBackColor);
    s.CommentDefaults.ShowFormat = ReadSetting(doc, keys::CommentShowFormat);
    s.CommentDefaults.Width = ReadSetting(doc, keys::CommentWidth);
    s.CommentDefaults.Height = ReadSetting(doc, keys::CommentHeight);
    s.CommentDefaults.FontSize = ReadSetting(doc, keys::CommentFontSize);
    s.CommentDefaults.FontStyle = ReadSetting(doc, keys::CommentFontStyle);
    s.DefaultFeatureSymbol = ReadSetting(doc, keys::DefaultFeatureSymbol);

    s.RangeRings.On = ReadSetting(doc, keys::RingsOn);
    s.RangeRings.Count = ReadSetting(doc, keys::NumberRings);
    s.RangeRings.Color = ReadSetting(doc, keys::RingColor);
    s.RangeRings.Width = ReadSetting(doc, keys::RingWidth);
    // The file keeps the radius in the unit the user chose, with the unit in a key of its own. The
    // product is in metres, so code that draws the rings needs no unit.
    s.RangeRings.RadiusMetres = core::TextToFloat(ReadSetting(doc, keys::RingRadius)) *
                                core::RadiusUnitFactor(ReadSetting(doc, keys::RingRadiusUnit));

    s.NameSearchDocked = ReadSetting(doc, keys::NameSearchDocked);

    core::TElevationSettings& elevation = s.ElevationSettings;
    elevation.UseElevation = ReadSetting(doc, keys::UseElevation);
    elevation.Display = ReadSetting(doc, keys::ElevationDisplay);
    elevation.Filter = ReadSetting(doc, keys::FilterElevation);
    elevation.ExcludeNeatLine = ReadSetting(doc, keys::ExcludeNeatLine);
    elevation.MaxVertices = ReadSetting(doc, keys::MaxVertices);
    elevation.SmallImageSection = ReadSetting(doc, keys::SmallImageSection);
    {
        std::string adjust = ReadSetting(doc, keys::ElevationAdjust);
        // A blank text and one that is no number both end as an adjustment of 0.
        if (core::IsBlank(adjust)) adjust = "0";
        elevation.Adjust = core::StrToIntDef(adjust, 0);
    }
    for (int i = 0; i < 6; ++i) {
        // The key's own default is only a folder name. The full default is built from it under the
        // program folder, and where that folder does not exist the program folder itself is
        // offered.
        const std::string folder =
            core::TheProgramFiles().ProgramFolder + "/Elevation Data/" + keys::ElevationPath[i].def;
        // The demonstration data's folder is the default whether or not it exists.
        const std::string def =
            i == 0 || core::DirectoryExists(folder) ? folder : core::TheProgramFiles().ProgramFolder;
        elevation.Paths[i] = core::TrimBlanks(ReadSetting(doc, keys::ElevationPath[i], def));
        elevation.Active[i] = ReadSetting(doc, keys::ElevationActive[i]);
    }

    // Function keys 2 to 12 have commands, while the array of keys counts from 0: key 2 reads
    // entry 0 and key 12 reads entry 10.
    for (int key = 2; key <= 12; ++key) s.FunctionKeyCommands[key] = ReadSetting(doc, keys::FunctionKey[key - 2]);
}

}  // namespace

// ---------------------------------------------------------------- reading

void Configuration::ReadSettings()
{
    // Loading stays true for the whole reading, because the handlers called below would otherwise
    // mark the port settings as changed by the user. The destructor clears it on each way out, an
    // exception included.
    struct LoadingGuard {
        bool& flag;
        explicit LoadingGuard(bool& f) : flag(f) { flag = true; }
        ~LoadingGuard() { flag = false; }
    } guard(Loading);
    // The boxes are about to show the stored values again, so no change by the user is left
    // pending. WriteSettings has to act on the flag before this, and does so when Save calls the
    // two in turn.
    PortSettingsChanged = false;
    DriverAtLoad = core::TheSettings().SerialDriver;

    const ProfileDocument doc = ProfileDocument::Load(core::SettingsFilePath());
        ConfigBoxes& b = boxes;
    // The list ties each key to a field of the boxes, so ReadKey stores straight into them.
    // KeyOfField picks one key out of it by the field's address, which lets a few keys be read
    // ahead of the rest.
    const std::vector<SettingKey> keys = ConfigurationKeys(b);

    // The make's and the model's handlers fill boxes with the model's values, which the
    // stored values read after them replace.
    core::TheSettings().DetectedReceiverModel.clear();
    // Make, model and symbol set have to be read in this order. GpsMakeChange puts the make's
    // default model in the box, and the stored model must then replace it before GpsModelChange
    // looks up the capacities.
    ReadKey(doc, KeyOfField(keys, b.cGpsMake));
    GpsMakeChange();
    ReadKey(doc, KeyOfField(keys, b.cGPSModel));
    GpsModelChange(false);
    ReadKey(doc, KeyOfField(keys, b.cGpsSymbolSet));
    GpsSymbolSetChange();

    // A change of the map-grid box counts as its click, and the debug log follows a change
    // of its box: both compare with the values before the reading.
    const bool useMapGridBefore = b.cbUseMapUserGrid;
    const bool gpsDebugBefore = core::TheSettings().GpsDebug;
    // The three keys read above come round again, now without their handlers. Capacities, baud
    // rates and the symbol set that the handlers filled in give way to the stored values.
    for (const SettingKey& key : keys) ReadKey(doc, key);

    // What the keys' values set beyond their boxes, with the keys that other windows write.
    // [System]
    core::TheMapSession().MapViewSize = core::Truncated(core::ReadSetting(doc, core::keys::MapViewSize), 10);
    // Only the button is put right here; the setting itself was read with the keys above.
    if (!core::TheMapSession().ShowMapView) hooks.MapViewButtonUp();
    hooks.SetScrollLineStep(static_cast<std::int16_t>(core::TheSettings().MapScrollIncrement));

    // [Map Images]
    for (int i = 0; i < 4; ++i) core::TheSettings().ImageFilePaths[i] = core::RemoveTrailingBackslash(b.cImagePath[i]);

    // [System] data files
    core::TheMapSession().DataFileDatumIndex = geodesy::FindDatumIndex(b.DataFileDatumCombo);
    core::TheSettings().ToolbarVisible = core::ReadSetting(doc, core::keys::ToolbarVisible);
    core::TheSettings().UserToolbarVisible = core::ReadSetting(doc, core::keys::UserToolbarVisible);
    // The path is taken from the box without its trailing backslash, so code that joins a file
    // name to it can add its own separator.
    core::TheProgramFiles().DataFilePath = core::RemoveTrailingBackslash(b.DataFilePathEdit);
    core::TheProgramFiles().DataFileFolder = core::ReadSetting(doc, core::keys::LastDataFilePath);
    // The folder used last is preferred for the dialogs, and the configured path serves when none
    // was stored. The map folder below follows the same rule.
    const std::string dataFolder = core::IsBlank(core::TheProgramFiles().DataFileFolder)
                                       ? b.DataFilePathEdit
                                       : core::TheProgramFiles().DataFileFolder;
    core::SetDataDialogsFolder(dataFolder);

    core::TheProgramFiles().MapFilePath = core::RemoveTrailingBackslash(b.MapFilePathEdit);
    core::TheProgramFiles().MapFileFolder = core::ReadSetting(doc, core::keys::LastMapFilePath);
    const std::string mapFolder = core::IsBlank(core::TheProgramFiles().MapFileFolder)
                                      ? b.MapFilePathEdit
                                      : core::TheProgramFiles().MapFileFolder;
    SetDialogsFolder(
        {&core::FileDialogSet::LoadMapFile, &core::FileDialogSet::LoadRegMapFile, &core::FileDialogSet::SaveMapFile},
        mapFolder);

    core::TheProgramFiles().ImageFileFolder = core::ReadSetting(doc, core::keys::LastImageFilePath);
    // Images fall back on the map folder worked out above, so this has to come after it. With
    // neither a last image folder nor a last map folder stored, the dialogs open at the configured
    // map path.
    const std::string imageFolder =
        core::IsBlank(core::TheProgramFiles().ImageFileFolder) ? mapFolder : core::TheProgramFiles().ImageFileFolder;
    SetDialogsFolder({&core::FileDialogSet::SaveBitmap, &core::FileDialogSet::OpenBitmap}, imageFolder);

    // A choice without a grid code gives null, and the position format then stays as it was.
    if (const char* code = core::AlternateGridCode(b.rgAltGrid)) core::TheMapSession().PositionFormat = code;
    AltGridClick();

    core::TheSettings().MainWindowMaximized = false;
    // The window is placed at the first reading only. Save reads the settings again, and the
    // window should not jump then.
    if (core::TheSettings().FirstSettingsRead) {
        core::TheSettings().MainWindowMaximized = b.cbWindowPosition == 0;
        hooks.PlaceMainWindow(core::TheSettings().MainWindowMaximized);
    }

    // [Maps]
    const std::string distanceUnitBefore = core::TheSettings().DistanceUnit;
    // Units are cut to a fixed length before they are stored. The comparison with the earlier unit
    // below therefore uses the shortened text, the same form on both sides.
    core::TheSettings().DistanceUnit = core::Truncated(b.cbMapDistance, 15);
    MapDistanceChange();
    // This has to follow the assignment of the new unit, because FollowDistanceUnit takes the unit
    // to convert to from the settings.
    if (core::TheSettings().DistanceUnit != distanceUnitBefore) FollowDistanceUnit(distanceUnitBefore);
    core::TheSettings().SpeedUnit = core::Truncated(b.cbMapSpeed, 15);
    core::TheSettings().AltitudeUnit = core::Truncated(b.cAltitudeUnit, 12);
    core::TheSettings().BearingUnit = core::Truncated(b.cBearingUnit, 10);
    core::TheMapSession().SphericalDistances = core::IsKeyword(b.sphereORellipse, "Spherical");
    std::tie(core::TheSettings().RegionHemisphereNS, core::TheSettings().RegionHemisphereEW) =
        RegionHemispheres(b.cbMapRegion);
    // The handler copies grid parameters from the loaded map, so it runs only when this reading
    // really changed the box and not at each reading with the box ticked.
    if (b.cbUseMapUserGrid != useMapGridBefore) UseMapUserGridClick();
    core::TheMapSession().BlankMapDatumIndex = geodesy::FindDatumIndex(b.cbDefaultBlankMapDatum);
    // Degrees and minutes is the format for any text that matches neither of the two names, a
    // blank one included.
    if (core::IsKeyword(b.cbLLdisplayFormat, "Degrees")) core::TheMapSession().LatLonFormat = "d";
    else if (core::IsKeyword(b.cbLLdisplayFormat, "Deg, Min, Sec")) core::TheMapSession().LatLonFormat = "dms";
    else core::TheMapSession().LatLonFormat = "dm";

    // [Navigation]
    core::TheSettings().TrackLogDistance = core::TextToFloat(b.cTrackUpdateDistance);
    core::TheSettings().TrackLogUnit = core::Truncated(b.cTrackPunit, 15);
    // The decimals are dropped and not rounded: "150.9" gives 150.
    core::TheSettings().RouteWaypointProximity = core::TruncToInt(core::TextToFloat(b.txtRouteWpProximity));
    // The box counts its choices from 0 and the pointer styles count from 1.
    core::TheSettings().PointerStyle = b.mmPointer + 1;
    core::TheSettings().AutoLogTrackToMap = core::ReadSetting(doc, core::keys::AutoLogTrackToMap);
    core::TheSettings().AutoLogTrackToFile = core::ReadSetting(doc, core::keys::AutoLogTrackToFile);
    hooks.ShowAutoLogChecks(core::TheSettings().AutoLogTrackToMap, core::TheSettings().AutoLogTrackToFile);
    core::TheProgramFiles().AutoTrackLogFileName =
        core::ReadSetting(doc, core::keys::AutoTrackLogFileName, core::TheProgramFiles().ProgramFolder + "/mmTrack.plt");
    core::TheMapSession().CompassRose.Direction = core::Truncated(core::TheMapSession().CompassRose.Direction, 20);
    hooks.ShowAlwaysCheckForNewMap(core::TheSettings().AlwaysCheckForNewMap);

    // [GPS]
    core::TheMapSession().GpsDatumIndex = geodesy::FindDatumIndex(b.cmGpsUDdatum);
    core::TheMapSession().NmeaOutputDatumIndex = geodesy::FindDatumIndex(b.cmGpsNMEAdatum);
    // Both the earlier and the new state are passed, so the hook can tell a change from a mere
    // repeat.
    hooks.SetGpsDebugLog(gpsDebugBefore, core::TheSettings().GpsDebug);
    // The capacity boxes are turned into numbers here, after the stored values have replaced the
    // model's. A box beyond its limit is corrected on screen as well, with its warning.
    core::TheSettings().NumRoutes = CapacityFromBox(b.NumRoutesEdit, 20, 100, kRoutesWarning);
    core::TheSettings().NumRouteWaypoints = CapacityFromBox(b.NumWpRoutesEdit, 50, 255, kRoutePointsWarning);
    core::TheSettings().WaypointCapacity = CapacityFromBox(b.NumWp, 250, 1000, kWaypointsWarning);
    core::TheSettings().EventCapacity = CapacityFromBox(b.NumEv, 500, 1000, kEventsWarning);
    // A receiver with an event capacity of 0 has no events, so the capacity also decides whether
    // events are on at all. This must follow the line that sets it.
    core::TheSettings().EventsEnabled = core::TheSettings().EventCapacity >= 1;
    core::TheSettings().TrackPointCapacity = CapacityFromBox(b.NumPlotPoints, 2000, 300000, kTrackPointsWarning);
    // The number of tracks and the name length have no upper limit, hence 0 and no warning text.
    core::TheSettings().GpsTrackCount = CapacityFromBox(b.NumPlotTrails, 1, 0, nullptr);
    core::TheSettings().WaypointNameLength = CapacityFromBox(b.WpNameLengthEdit, 8, 0, nullptr);

    // [Waypoints]
    core::TheSettings().ReservedWaypointRange = {b.LowReservedWpSpin, b.HighReservedWpSpin};
    // The reserved range is in force for the Lowrance protocol only.
    if (const gps::ReceiverDriver* driver = gps::ConfiguredReceiver(); driver && !driver->reservedWaypoints)
        core::TheSettings().ReservedWaypointRange = {0, 0};

    // [Routes], [Plot Trail], [GPS Simulator]
    core::TheSettings().RouteLineWidth = std::max(1, b.cRouteWidth);
    // A width of 0 or less would draw no proper line, so 1 is the least, as for routes.
    core::TheSettings().TrackWidth = std::max(1, b.TrailPlotWidth);
    core::TheSettings().SimUnits = core::Truncated(b.Units, 20);
    core::TheSettings().SimInitialZoomRange = core::Truncated(b.ZoomRange, 10);

    // [AutoPilot Communication]
    core::TheSettings().ApComPort = core::StrToIntDef(b.cfgapComPort, 1);
    core::TheSettings().ApBaudRate = core::StrToIntDef(b.cfgapBaudRate, 4800);
    core::TheSettings().ApParity = ParityIndex(b.cfgapParity);

    // [GPS Communication]
    core::TheSettings().SerialDriver = b.cDriver + 1;
    core::TheSettings().GpsComPort = core::StrToIntDef(b.configComPort, 1);
    core::TheSettings().GpsBaudRate = core::StrToIntDef(b.configBaudRate, 9600);
    // A blank NMEA rate means the same rate as for transfers, so GpsBaudRate has to be set first.
    // With transfers at 9600 a blank box gives 9600, while a text that is no number gives 4800.
    core::TheSettings().NmeaBaudRate = core::IsBlank(b.configNMEAbaudrate)
                                           ? core::TheSettings().GpsBaudRate
                                           : core::StrToIntDef(b.configNMEAbaudrate, 4800);
    core::TheSettings().GpsParity = ParityIndex(b.configParity);
    // The setting is an index and not the number in the box: "2" gives 1, "3" gives 2 and any
    // other text gives 0.
    core::TheSettings().GpsStopBits = b.cStopBits == "2" ? 1 : b.cStopBits == "3" ? 2 : 0;
    b.cfgapLineBoxesEnabled = b.cfgapComPort != b.configComPort;
    ShareAutopilotLine();

    ReadKeysWrittenElsewhere(doc);
    core::TheSettings().MapFindLockDir = core::ReadSetting(doc, core::keys::MapFindLockDir);
    hooks.ShowMapFindLockDir(core::TheSettings().MapFindLockDir);

    // The recent files are loaded once. A later reading, after a save, leaves the list of the
    // running program alone.
    if (core::TheSettings().FirstSettingsRead) hooks.LoadRecentFiles(doc);

    {
        const std::string display = core::ReadSetting(doc, core::keys::DisplayDatum);
        // A name that is not in the datum table gives index 0, so the display always has a datum
        // to work with.
        core::TheMapSession().DisplayDatumIndex = geodesy::IsKnownDatum(display) ? geodesy::FindDatumIndex(display) : 0;
    }

    // Cleared only now, since the window placement and the recent files above both depend on it.
    core::TheSettings().FirstSettingsRead = false;
    // Comes last because it passes on the make, model and symbol set that the steps above have
    // settled.
    ApplyReceiverToMainWindow();
}

// The settings must already hold the new unit, and before names the old one. Track lengths are
// worked out again from their tracks, but the distance tool keeps only a total, so that number is
// converted.
void Configuration::FollowDistanceUnit(const std::string& before)
{
    data::RecomputeTrackLengths();
    // A reference, so the converted figure goes back into the tool itself. A total of 10 miles
    // becomes about 16.1 when the unit changes to kilometers.
    double& total = mapview::DistanceTool().TotalDistance;
    total = geodesy::ConvertDisplayDistance(total, before, core::TheSettings().DistanceUnit);
    hooks.ShowDistancesInNewUnit();
}

// The zoom ranges depend on the driver of the configured receiver. Without a driver, or with one
// that has no simulated screen, the list is left empty, so ranges of an earlier make do not remain
// on offer.
void Configuration::ApplyReceiverToMainWindow()
{
    boxes.ZoomRangeItems.clear();
    std::vector<std::string> ranges;
    const gps::ReceiverDriver* driver = gps::ConfiguredReceiver();
    const gps::SimulatedScreen zoom = driver ? driver->simZoomRanges : gps::SimulatedScreen::None;
    if (zoom == gps::SimulatedScreen::Lowrance) {
        ranges = hooks.LoadLowranceZoomRanges();
    } else if (zoom == gps::SimulatedScreen::Garmin) {
        ranges = hooks.LoadGarminZoomRanges();
    }
    boxes.ZoomRangeItems = ranges;
    hooks.ApplyReceiverMenus(core::TheSettings().GpsMake, core::TheSettings().GpsModel);
    windows::ApplyGarminSymbolSet();
    hooks.ApplySymbolSet();
}

// ---------------------------------------------------------------- writing

bool Configuration::WriteSettings()
{
    // The work goes in stages: check the boxes, load the file, correct what can be corrected,
    // write the keys, save. A false result means that the user has been told and the file was not
    // saved; the boxes keep what was typed.
    ConfigBoxes& b = boxes;

    // Every box written as a number is checked before anything is written.
    struct NumberBox {
        const char* label;
        const std::string* text;
        bool blankAllowed;
    };
    // Only the NMEA rate may be blank, because ReadSettings gives a blank one a meaning: the
    // transfer rate.
    const NumberBox numberBoxes[] = {
        {"No. of Waypoints", &b.NumWp, false},
        {"No. of Events", &b.NumEv, false},
        {"No. of Track Points", &b.NumPlotPoints, false},
        {"No. of Tracks", &b.NumPlotTrails, false},
        {"Wp Name Length", &b.WpNameLengthEdit, false},
        {"No. of Routes", &b.NumRoutesEdit, false},
        {"No. Wp's per Route", &b.NumWpRoutesEdit, false},
        {"Upload/Download Baud Rate", &b.configBaudRate, false},
        {"NMEA Baud Rate", &b.configNMEAbaudrate, true},
        {"Auto Pilot Baud Rate", &b.cfgapBaudRate, false},
    };
    for (const auto& box : numberBoxes) {
        // The number is thrown away. Only whether the text can be read matters here, as the text
        // itself is what the key writes.
        int ignored = 0;
        if (box.blankAllowed && core::IsBlank(*box.text)) continue;
        if (!core::TryStrToInt(*box.text, ignored)) {
            platform::ShowMessage(core::NotAWholeNumberMessage(box.label, *box.text));
            return false;
        }
    }
    // Boxes read as decimals: a text that is no number is refused rather than stored as 0 or
    // as the number it begins with.
    const std::pair<const char*, const std::string*> decimalBoxes[] = {
        {"Store Track Point Interval", &b.cTrackUpdateDistance}, {"Route Wp Proximity", &b.txtRouteWpProximity}};
    for (const auto& [label, text] : decimalBoxes) {
        double ignored = 0;
        if (core::TryTextToNumber(*text, ignored)) continue;
        platform::ShowMessage(core::NotANumberMessage(label, *text));
        return false;
    }
    // A port is its number, as on Windows, or a serial device ("/dev/ttyUSB0", "ttyUSB0").
    const std::pair<const char*, const std::string*> ports[] = {{"Com Port", &b.configComPort},
                                                               {"Auto Pilot Com Port", &b.cfgapComPort}};
    for (const auto& [label, text] : ports) {
        int ignored = 0;
        // Here only a text that is neither a number nor resolves to a device name is refused. A
        // device that resolves but is absent gets through, and is dealt with after the file has
        // been loaded.
        if (core::TryStrToInt(*text, ignored) || !platform::ResolveComPortText(*text).empty()) continue;
        platform::ShowMessage(core::ResourceString(label) + ": " + core::ConversionError(*text).what());
        return false;
    }

    const std::string path = core::SettingsFilePath();
    ProfileDocument doc;
    // The present file is the starting point, so keys that other windows wrote survive the save.
    // If it cannot be read the write is given up, as saving an empty document would lose those
    // keys.
    if (!ProfileDocument::TryLoad(path, doc)) {
        platform::ShowMessage(core::UnableToWriteText(path));
        return false;
    }

    // A device named by its path that is not there (or is no device) is kept, since it may be
    // plugged in later, but the user hears of it now rather than at Start.
    for (const auto& [label, text] : ports) {
        int ignored = 0;
        // A port given as a number needs no look at the devices, so only names go on to the
        // warning.
        if (core::TryStrToInt(*text, ignored)) continue;
        const std::string device = platform::ResolveComPortText(*text);
        if (!platform::NamesSerialDevice(device))
            Warn(core::ResourceString(label) + ": " + platform::PathInMessage(device) + "\r\n" +
                 core::ResourceString("is not a serial device of this computer. The setting is kept, for a device "
                                      "that is plugged in later."));
    }

    // Capacities beyond what the program holds.
    CapacityFromBox(b.NumWp, 250, 1000, kWaypointsWarning);
    // The returned numbers are not needed: the calls are made for their effect on the boxes, so
    // that the reduced figure is what gets written. The route boxes are held to their limits in
    // ReadSettings.
    CapacityFromBox(b.NumEv, 500, 1000, kEventsWarning);
    CapacityFromBox(b.NumPlotPoints, 2000, 300000, kTrackPointsWarning);

    // The serial driver cannot change while a port is open.
    if (b.cDriver + 1 != DriverAtLoad && hooks.PortInUse()) {
        // The box goes back to the driver noted at the reading and the rest of the settings are
        // still saved. The box counts from 0 and DriverAtLoad from 1, hence the 1 added and taken
        // off.
        b.cDriver = DriverAtLoad - 1;
        platform::ShowMessage(core::ResourceString("The Serial Port Driver cannot be changed while it is Active"));
    }

    // The keys take their values from the boxes at this moment, so corrections to a box have to be
    // made above this line.
    for (const SettingKey& key : ConfigurationKeys(b)) WriteKey(doc, key);

    try {
        doc.Save(path);
    } catch (const platform::ProfileWriteError& error) {
        // The path comes from the error, which names the file that could not be written.
        // PortSettingsChanged stays set on this way out, so the next successful write still closes
        // the ports.
        platform::ShowMessage(core::UnableToWriteText(error.path));
        return false;
    }

    // An open port keeps running with the line settings it was opened with. Closing it makes the
    // next opening use the new ones, and this waits until the file is safely saved.
    if (PortSettingsChanged) {
        hooks.ClosePorts();
        PortSettingsChanged = false;
    }
    return true;
}

// Writing only stores the texts of the boxes; reading them back is what turns them into the
// program's settings. After a failed write nothing is read, so the user's entries stay in the
// boxes to be corrected.
bool Configuration::Save()
{
    if (!WriteSettings()) return false;
    ReadSettings();
    // The next map search scans the map folders again: the map path may have changed.
    mapview::MarkMapIndexOutOfDate();
    return true;
}

// ---------------------------------------------------------------- handlers

void Configuration::GpsMakeChange()
{
    // Choosing a make refills the lists of models and symbol sets, selects the defaults and then
    // lets the default model fill the capacities. It runs for the user's choice and also during
    // ReadSettings, where stored values replace these defaults afterwards.
    ConfigBoxes& b = boxes;
    b.bSymbolSetCreateEnabled = false;
    core::TheSettings().GpsMakeName = core::Truncated(b.cGpsMake, 30);
    // Both lists are emptied before the make is looked up, so an unknown make leaves nothing to
    // choose from.
    b.cGPSModelItems.clear();
    b.cGpsSymbolSetItems.clear();
    const core::TGpsMakeRow* row = core::FindGpsMake(b.cGpsMake);
    if (!row) {
        core::TheSettings().GpsMake.clear();  // no make's link or menu
        return;
    }
    for (const char* model : row->Models) b.cGPSModelItems.push_back(core::ResourceString(model));
    b.cGPSModel = core::ResourceString(row->DefaultModel);
    core::TheSettings().GpsModel = core::Truncated(b.cGPSModel, 30);
    // A make without symbol sets of its own is offered the Garmin list.
    if (row->SymbolSets.empty()) {
        b.cGpsSymbolSetItems = core::GarminSymbolSetList();
    } else {
        for (const char* set : row->SymbolSets) b.cGpsSymbolSetItems.push_back(core::ResourceString(set));
    }
    b.cGpsSymbolSet = core::ResourceString(row->DefaultSymbolSet);
    core::TheSettings().SymbolSetName = row->SymbolSetName;
    core::TheSettings().GpsMake = row->Keyword;
    // The result is used without a test for null, so each keyword in the table of makes needs an
    // entry that FindReceiverMake can find. Keep the two tables in step when adding a make.
    const core::ReceiverMake* make = core::FindReceiverMake(row->Keyword);
    b.bSymbolSetCreateEnabled = make->createsSymbolSets;
    if (make->wgs84Transfers) {
        b.cmGpsUDdatum = "WGS 84";
        // The index is set along with the box, so transfers use the right datum without waiting
        // for the settings to be read again.
        core::TheMapSession().GpsDatumIndex = geodesy::FindDatumIndex(b.cmGpsUDdatum);
    }
    const std::vector<const char*>& rates = make->transferBaudRates;
    // An empty list means the make does not restrict the rate. Otherwise the present rate is kept
    // if the list has it, and the first one is taken if not: with a list of 4800 and 19200, "9600"
    // becomes "4800".
    if (!rates.empty() && std::find(rates.begin(), rates.end(), b.configBaudRate) == rates.end())
        b.configBaudRate = rates.front();
    // Comes last, since the model's symbol set and capacities replace the make's general defaults
    // set above. Passing false keeps the symbol set message away, as the user chose a make and not
    // this model.
    GpsModelChange(false);
}

// userChoice is true only when the user picked the model in the box. It controls the message
// alone; the values are applied either way.
void Configuration::GpsModelChange(bool userChoice)
{
    core::TheSettings().GpsModel = core::Truncated(boxes.cGPSModel, 30);
    if (!Loading) PortSettingsChanged = true;
    // Several rows can match one model. They are applied in the table's order, so a later row
    // overrides an earlier one, and with no match the boxes keep their values.
    for (const core::TGpsModelRow* row : core::MatchingModelRows(boxes.cGPSModel)) {
        ApplyGpsModelSettings(core::ResourceString(row->SetCaption), row->SetName, row->CharsetName,
                              std::to_string(row->Waypoints), std::to_string(row->Events),
                              std::to_string(row->TrackPoints), std::to_string(row->Tracks),
                              std::to_string(row->NameLength), std::to_string(row->Routes),
                              std::to_string(row->PointsPerRoute));
        if (userChoice && row->AskForSymbolSet)
            platform::Dialogs().MessageDlg(core::ResourceString(core::kSymbolSetMissingMessage),
                                           platform::MsgDlgType::Information, platform::mbOK);
    }
}

void Configuration::ApplyGpsModelSettings(const std::string& setCaption, const std::string& setName,
                                          const std::string& charsetName, const std::string& waypoints,
                                          const std::string& events, const std::string& trackPoints,
                                          const std::string& tracks, const std::string& nameLength,
                                          const std::string& routes, const std::string& pointsPerRoute)
{
    // The symbol set and the character set take effect in the settings at once. The capacities go
    // into the boxes only, and reach the settings when ReadSettings passes the boxes through
    // CapacityFromBox.
    boxes.cGpsSymbolSet = setCaption;
    core::TheSettings().SymbolSetName = setName;
    core::TheSettings().WaypointCharsetCode = core::Truncated(charsetName, 3);
    // The allowed characters are looked up by the full name, not by the shortened code stored just
    // above.
    core::TheSettings().WaypointNameChars = core::WaypointNameCharSet(charsetName);
    boxes.NumWp = waypoints;
    boxes.NumEv = events;
    boxes.NumPlotPoints = trackPoints;
    boxes.NumPlotTrails = tracks;
    boxes.WpNameLengthEdit = nameLength;
    boxes.NumRoutesEdit = routes;
    boxes.NumWpRoutesEdit = pointsPerRoute;
}

void Configuration::GpsSymbolSetChange()
{
    // The box shows a caption in the user's language, while the settings keep the set's internal
    // name.
    core::TheSettings().SymbolSetName = core::SymbolSetNameForCaption(boxes.cGpsSymbolSet);
}

void Configuration::ShareAutopilotLine()
{
    // An autopilot on the GPS port shares that port's line settings.
    if (boxes.cfgapComPort == boxes.configComPort) {
        // The autopilot gets the NMEA rate and not the transfer rate, since its output consists of
        // NMEA sentences. If the NMEA box is blank, this box becomes blank too.
        boxes.cfgapBaudRate = boxes.configNMEAbaudrate;
        boxes.cfgapParity = boxes.configParity;
        boxes.cfgapLineBoxesEnabled = false;
    } else {
        // On a port of its own the autopilot's line can be edited again. The rate and parity
        // copied while the port was shared stay as a starting point.
        boxes.cfgapLineBoxesEnabled = true;
    }
}

void Configuration::BaudRateChange()
{
    // The make is matched by a part of its name in capitals, so a box text such as "Brunton/Silva"
    // is recognised. The warnings below only inform: the chosen rate stays in the box.
    const std::string make = core::UpperCaseText(boxes.cGpsMake);
    const std::string& baud = boxes.configBaudRate;
    if (make.find("SILVA") != std::string::npos && baud != "4800" && baud != "19200")
        Warn(core::ResourceString("Brunton/Silva GPS receivers can only use baud rates of 4800 or 19200."));
    if (make.find("GARMIN") != std::string::npos && baud != "9600")
        Warn(core::ResourceString(
                 "You have selected to change the Baud Rate from 9600 but you have a Garmin GPS selected. "
                 "Garmins always do upload/download at 9600 baud.") +
             "\r\n\r\n" +
             core::ResourceString(
                 "This is just a warning the Baud Rate can still be changed if new models require it."));
    if (make.find("MLR") != std::string::npos && baud != "4800")
        Warn(
            core::ResourceString("You have selected to change the Baud Rate from 4800 but you have a MLR GPS selected. "
                                 "MLRs may require a Baud Rate of 4800 baud.") +
            "\r\n\r\n" +
            core::ResourceString(
                "This is just a warning the Baud Rate can still be changed if new models require it."));
    if (make.find("MAGELLAN") != std::string::npos) {
        int rate = 0;
        // Only this make needs the rate as a number, to compare it with 9600. A text that cannot
        // be read ends the handler here, before the port is marked as changed.
        if (!core::TryStrToInt(baud, rate)) {
            platform::ShowMessage(core::ConversionError(baud).what());
            return;
        }
        const std::string model = core::UpperCaseText(boxes.cGPSModel);
        // These are beginnings of model names, so "MERIDIAN P" also covers a longer name that
        // starts that way. One match is enough to keep the warning away.
        bool tolerant = false;
        for (const char* name : {"MERIDIAN G", "MERIDIAN P", "MERIDIAN M", "SPORTRAK"})
            tolerant = tolerant || model.find(name) != std::string::npos;
        if (rate > 9600 && !tolerant)
            Warn(core::ResourceString("You have selected a Baud Rate greater than 9600.") + "\r\n" +
                 core::ResourceString(
                     "Some Magellans do not like to use Baud Rates greater than 9600 even though they can "
                     "be selected in the GPS.") +
                 "\r\n\r\n" + core::ResourceString("The Baud Rate can still be changed if required.") + "\r\n");
    }
    if (!Loading) PortSettingsChanged = true;
    // The copy keeps a shared port in step with the new rate. Whether the autopilot's boxes are
    // enabled depends on the ports alone, so that is left as it is.
    if (boxes.cfgapComPort == boxes.configComPort) {
        boxes.cfgapBaudRate = boxes.configNMEAbaudrate;
        boxes.cfgapParity = boxes.configParity;
    }
}

void Configuration::ParityChange()
{
    // A new parity matters to an open port, so the ports are closed at the next save. During
    // loading the value comes from the file and nothing has to be closed.
    if (!Loading) PortSettingsChanged = true;
    if (boxes.cfgapComPort == boxes.configComPort) {
        boxes.cfgapBaudRate = boxes.configNMEAbaudrate;
        boxes.cfgapParity = boxes.configParity;
    }
}

void Configuration::ComPortChange()
{
    if (!Loading) PortSettingsChanged = true;
    // A new port can start or end the sharing, so this handler uses the full step, which also
    // switches the autopilot's boxes on or off.
    ShareAutopilotLine();
}

void Configuration::GpsUDDatumChange()
{
    // The datum is compared letter by letter with the spelling that GpsMakeChange puts in the box.
    // The choice itself is not undone.
    if (core::UpperCaseText(boxes.cGpsMake).find("GARMIN") != std::string::npos && boxes.cmGpsUDdatum != "WGS 84")
        Warn(
            core::ResourceString("You have selected to change the GPS Upload/Download Datum from WGS 84 but you have a "
                                 "Garmin GPS selected. Garmins always upload and download positions in the WGS 84 "
                                 "datum.") +
            "\r\n\r\n" +
            core::ResourceString("This is just a warning the Datum can still be changed if new models require it."));
}

void Configuration::ApActiveClicked()
{
    // Only switching the output on brings the message; switching it off is silent.
    if (!boxes.cfgapActive) return;
    platform::Dialogs().MessageDlg(
        core::ResourceString("The NMEA output for AutoPilots is new and untested.") + "\r\n\r\n" +
            core::ResourceString("DO NOT RELY on it for unsupervised NAVIGATION.") + "\r\n\r\n" +
            core::ResourceString("The sentences output are RMC,RMB,APB and BWC"),
        platform::MsgDlgType::Information, platform::mbOK);
}

void Configuration::BlankMapDatumChange()
{
    // Nothing but the message happens here. The new datum's index is set when the settings are
    // next read.
    platform::ShowMessage(core::ResourceString(
        "If the Blank Map is open it must be closed and opened again for the new Datum to be activated"));
}

void Configuration::MapDistanceChange()
{
    // The proximity label follows the distance unit: meters go with kilometers, and feet with any
    // other unit. ReadSettings calls this too, so the label is right after loading.
    boxes.RwpProximity =
        core::IsUnit(boxes.cbMapDistance, "Kilometers") ? core::ResourceString("Meters") : core::ResourceString("Feet");
}

// Choice 5 is the user-defined grid, the only one whose setup button can be used.
void Configuration::AltGridClick() { boxes.bUserSetupEnabled = boxes.rgAltGrid == 5; }

// Runs for a click and also from ReadSettings when the stored value differs from the box. Clearing
// the box copies nothing, so the grid taken from a map stays in force.
void Configuration::UseMapUserGridClick()
{
    // Without a loaded map there are no map parameters to copy: the user grid stays.
    if (boxes.cbUseMapUserGrid && core::TheMapSession().MapLoaded) data::CopyMapUserGrid();
}

}  // namespace app
