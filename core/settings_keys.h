// The keys of the settings file that more than one place reads or writes, each a row with
// its section, its name and the value a read gives when the key is absent. The start-up
// read and every window that saves one of them go through the row, so each key is spelled
// once. A key that only one window reads and writes, in a section of its own, stays with
// that window; the configuration window's keys are the rows of its own table, which takes
// the names it shares with other windows from here.
#pragma once

#include <string>

namespace platform {
class ProfileDocument;
}

namespace core {

struct FlagKey {
    const char* section;
    const char* name;
    bool def;
};

struct NumberKey {
    const char* section;
    const char* name;
    int def;
};

struct TextKey {
    const char* section;
    const char* name;
    const char* def;
    bool translated = false;  // the default is the resource text of def
};

// The text a read of the key gives when it is absent.
std::string DefaultText(const TextKey& key);

// Through the single-value access of the settings file.
bool ReadSetting(const FlagKey& key);
int ReadSetting(const NumberKey& key);
std::string ReadSetting(const TextKey& key);
// A default other than the key's: what the reader holds already, or worked out there.
bool ReadSetting(const FlagKey& key, bool def);
int ReadSetting(const NumberKey& key, int def);
std::string ReadSetting(const TextKey& key, const std::string& def);
// Throw platform::ProfileWriteError when the file cannot be written.
void WriteSetting(const FlagKey& key, bool value);
void WriteSetting(const NumberKey& key, int value);
void WriteSetting(const TextKey& key, const std::string& value);

// Through a document of the whole file.
bool ReadSetting(const platform::ProfileDocument& doc, const FlagKey& key);
int ReadSetting(const platform::ProfileDocument& doc, const NumberKey& key);
std::string ReadSetting(const platform::ProfileDocument& doc, const TextKey& key);
std::string ReadSetting(const platform::ProfileDocument& doc, const TextKey& key, const std::string& def);
void WriteSetting(platform::ProfileDocument& doc, const FlagKey& key, bool value);
void WriteSetting(platform::ProfileDocument& doc, const NumberKey& key, int value);
void WriteSetting(platform::ProfileDocument& doc, const TextKey& key, const std::string& value);

// A window's place, kept in the window's own section: every window that keeps its place
// (see RestoreFormBounds and RestoreFormPosition) reads these names.
struct WindowPlaceKeys {
    NumberKey Left;
    NumberKey Top;
    NumberKey Width;   // default: the window's own size
    NumberKey Height;  // default: the window's own size
};
constexpr WindowPlaceKeys WindowPlace(const char* section)
{
    return {{section, "Left", 100}, {section, "Top", 100}, {section, "Width", 0}, {section, "Height", 0}};
}

// What the map-book windows (the QMB and DUZ finders and track windows) keep, each window in
// its own section: the map last chosen, the folder its choosing starts in, and the place.
struct MapBookWindowKeys {
    TextKey LastMap;
    TextKey MapPath;  // default: the map folder
    WindowPlaceKeys Place;
};
constexpr MapBookWindowKeys MapBookWindow(const char* section)
{
    return {{section, "Last Map", ""}, {section, "Map Path", ""}, WindowPlace(section)};
}

// The track boxes of the windows that draw or import a track, each window in its own
// section: the track's number, line width and colour.
struct TrackBoxKeys {
    NumberKey Number;
    NumberKey Width;
    NumberKey Color;
};
constexpr TrackBoxKeys TrackBoxes(const char* section)
{
    return {{section, "Track No", 1}, {section, "Track Width", 1}, {section, "Track Color", 0xFF0000}};
}

// The folder a map import window writes its map files to, in the window's own section
// (default: the map folder).
constexpr TextKey ImportMapFolder(const char* section) { return {section, "Map File Path", ""}; }

namespace keys {

// [System]
inline constexpr TextKey DataFilePath{"System", "Data File Path", ""};  // default: the configuration table's
inline constexpr TextKey LastMapFile{"System", "Last Map File", ""};
inline constexpr TextKey LastMapZoom{"System", "Last Map Zoom", "100"};
inline constexpr NumberKey LastMapX{"System", "Last Map X", 0};
inline constexpr NumberKey LastMapY{"System", "Last Map Y", 0};
inline constexpr TextKey MapViewSize{"System", "MapView Size", "normal"};
inline constexpr TextKey LastMapFilePath{"System", "Last Map File Path", ""};
inline constexpr TextKey LastDataFilePath{"System", "Last Data File Path", ""};
inline constexpr TextKey LastImageFilePath{"System", "Last Image File Path", ""};
inline constexpr FlagKey ToolbarVisible{"System", "Toolbar Visible", true};
inline constexpr FlagKey UserToolbarVisible{"System", "User Toolbar Visible", true};
inline constexpr FlagKey MapFindLockDir{"System", "Map Find Lock Dir", false};

// [Toolbar]: the user tool bar; its buttons follow as the keys "1", "2", ... in bar order.
inline constexpr const char* ToolbarSection = "Toolbar";
// The keyword of the place: "Top", "Bottom", "Left", "Right".
inline constexpr TextKey ToolbarPosition{ToolbarSection, "Position", "Top"};
inline constexpr FlagKey ToolbarFlow{ToolbarSection, "Flow to Next Line", true};
inline constexpr FlagKey ToolbarFlat{ToolbarSection, "Flat Buttons", true};

// [Maps]
inline constexpr TextKey DisplayDatum{"Maps", "Display Datum", "Datum of Loaded Map", true};

// [Navigation]
inline constexpr FlagKey AutoLogTrackToMap{"Navigation", "Auto Log Track to Map", true};
inline constexpr FlagKey AutoLogTrackToFile{"Navigation", "Auto Log Track to File", false};
// Default: mmTrack.plt in the program's folder.
inline constexpr TextKey AutoTrackLogFileName{"Navigation", "Auto Track Log File Name", ""};

// [Plot Trail], [Track Control]
inline constexpr NumberKey TrailPlotColor{"Plot Trail", "Trail Plot Color", 255};
inline constexpr NumberKey TrailPlotWidth{"Plot Trail", "Trail Plot Width", 2};
inline constexpr NumberKey TrackControlSize{"Track Control", "Track Control Size", 1};

// [DRG Import]: what imported images and vector files are taken to be in, shared by the
// image import windows (which have defaults of their own) and the vector file options.
inline constexpr TextKey ImportDatum{"DRG Import", "Default Datum", "WGS 84"};
inline constexpr TextKey ImportZone{"DRG Import", "Default ZONE", ""};
inline constexpr TextKey ImportHemisphere{"DRG Import", "Hemisphere", "N"};
inline constexpr TextKey ImportProjection{"DRG Import", "Projection", "0"};
inline constexpr FlagKey UseGeotiff{"DRG Import", "Use Geotiff", true};
// The projection's parameters: standard parallels, central meridian, latitude of origin,
// false easting and northing, scale factor.
inline constexpr TextKey ProjectionLat1{"DRG Import", "pjlat1", "34"};
inline constexpr TextKey ProjectionLat2{"DRG Import", "pjlat2", "40.5"};
inline constexpr TextKey ProjectionLon0{"DRG Import", "pjlon0", "-120"};
inline constexpr TextKey ProjectionLat0{"DRG Import", "pjlat0", "0"};
inline constexpr TextKey ProjectionX0{"DRG Import", "pjx0", "0"};
inline constexpr TextKey ProjectionY0{"DRG Import", "pjy0", "-4000000"};
inline constexpr TextKey ProjectionK0{"DRG Import", "pjk0", "0.9996"};

// [Index Map]
inline constexpr TextKey IndexMapLastMap{"Index Map", "Last Map", ""};

// [Events]
inline constexpr NumberKey DefaultEventIcon{"Events", "Default Event Icon", 3};
inline constexpr NumberKey EventSymbolSize{"Events", "Default Symbol Size", 17};
inline constexpr NumberKey EventForeColor{"Events", "Event Fore Color", 16711680};
inline constexpr NumberKey EventBackColor{"Events", "Event Back Color", 16777215};

// [Waypoints]
inline constexpr NumberKey WaypointFontSize{"Waypoints", "Default Wp Font Size", 6};
inline constexpr NumberKey WaypointFontStyle{"Waypoints", "Default Wp Font Style", 0};
inline constexpr NumberKey DefaultWaypointIcon{"Waypoints", "Default Wp Icon", 0};
inline constexpr NumberKey WaypointSymbolSize{"Waypoints", "Default Symbol Size", 17};
inline constexpr NumberKey WaypointForeColor{"Waypoints", "Waypoint Fore Color", 0};
inline constexpr NumberKey WaypointBackColor{"Waypoints", "Waypoint Back Color", 65535};
inline constexpr NumberKey WaypointDisplayFormat{"Waypoints", "Waypoint Display Format", 3};
inline constexpr NumberKey GarminDisplayFormat{"Waypoints", "Garmin GPS Display Format", 0};
inline constexpr NumberKey WaypointPointerDirection{"Waypoints", "Waypoint Pointer Direction", 0};

// [Map Printing]
inline constexpr TextKey PrintMapScale{"Map Printing", "Map Scale", "1,000,000", true};
inline constexpr NumberKey PrintMapCode{"Map Printing", "Map Code", 0};
inline constexpr FlagKey PrintNoImage{"Map Printing", "No Image", false};
inline constexpr NumberKey PrintOrientation{"Map Printing", "Orientation", 0};
inline constexpr NumberKey PrintObjectColor{"Map Printing", "Map Object Color", 0};
inline constexpr TextKey PrintRouteLineWidth{"Map Printing", "Route Line Width", "0.4"};
inline constexpr TextKey PrintTrackLineWidth{"Map Printing", "Track Line Width", "0.4"};
inline constexpr TextKey PrintGridLabelHeight{"Map Printing", "Grid Label Height", "3.0"};
inline constexpr NumberKey PrintPagesWide{"Map Printing", "Pages Wide", 1};
inline constexpr NumberKey PrintPagesDeep{"Map Printing", "Pages Deep", 1};
inline constexpr NumberKey PrintObjectScaleTenths{"Map Printing", "Object Scale", 10};

// [Map Comment], [Map Feature]
inline constexpr NumberKey CommentForeColor{"Map Comment", "Fore Color", 0};
inline constexpr NumberKey CommentBackColor{"Map Comment", "Back Color", 65280};
inline constexpr NumberKey CommentShowFormat{"Map Comment", "Show Format", 0};
inline constexpr NumberKey CommentWidth{"Map Comment", "Width", 120};
inline constexpr NumberKey CommentHeight{"Map Comment", "Height", 20};
inline constexpr NumberKey CommentFontSize{"Map Comment", "Font Size", 8};
inline constexpr NumberKey CommentFontStyle{"Map Comment", "Font Style", 0};
inline constexpr TextKey DefaultFeatureSymbol{"Map Feature", "Default Symbol", ""};

// [Range Rings]
inline constexpr FlagKey RingsOn{"Range Rings", "Rings On", false};
inline constexpr NumberKey NumberRings{"Range Rings", "Number Rings", 5};
inline constexpr NumberKey RingColor{"Range Rings", "Ring Color", 255};
inline constexpr NumberKey RingWidth{"Range Rings", "Ring Width", 1};
inline constexpr TextKey RingRadius{"Range Rings", "Ring Radius", "1"};
inline constexpr TextKey RingRadiusUnit{"Range Rings", "Radius Unit", "Kilometers", true};

// [Name Search]
inline constexpr FlagKey NameSearchDocked{"Name Search", "Docked", true};

// [Elevation Configuration]
inline constexpr FlagKey UseElevation{"Elevation Configuration", "Use Elevation", false};
inline constexpr FlagKey ElevationDisplay{"Elevation Configuration", "Elevation Display", false};
inline constexpr FlagKey FilterElevation{"Elevation Configuration", "Filter Elevation", true};
inline constexpr FlagKey ExcludeNeatLine{"Elevation Configuration", "Exclude Neat Line", false};
inline constexpr NumberKey MaxVertices{"Elevation Configuration", "Max Vertices", 25000};
inline constexpr FlagKey SmallImageSection{"Elevation Configuration", "Small Image Section", true};
inline constexpr TextKey ElevationAdjust{"Elevation Configuration", "Elevation Adjust", "0"};
// The elevation data sets in the order of their windows' rows: the folder (default: the
// def folder under the program's "Elevation Data" folder when it exists, the first set's
// always) and whether the set is searched (the first set only).
inline constexpr TextKey ElevationPath[6] = {
    {"Elevation Configuration", "Gtopo30 Path", "Demo Data"},
    {"Elevation Configuration", "DTED Path", "DTED"},
    {"Elevation Configuration", "Globe Path", "Globe"},
    {"Elevation Configuration", "UsaDem250 Path", "UsaDem250"},
    {"Elevation Configuration", "UsaDem24K Path", "UsaDem24K"},
    {"Elevation Configuration", "GridAscii Path", "GridAscii"},
};
inline constexpr FlagKey ElevationActive[6] = {
    {"Elevation Configuration", "Gtopo30 Active", true},    {"Elevation Configuration", "DTED Active", false},
    {"Elevation Configuration", "Globe Active", false},     {"Elevation Configuration", "UsaDem250 Active", false},
    {"Elevation Configuration", "UsaDem24K Active", false}, {"Elevation Configuration", "GridAscii Active", false},
};

// [Function Keys]: the command of F2..F12 at index 0..10 (0 = none).
inline constexpr NumberKey FunctionKey[11] = {
    {"Function Keys", "F2", 0},  {"Function Keys", "F3", 0},  {"Function Keys", "F4", 0},
    {"Function Keys", "F5", 0},  {"Function Keys", "F6", 0},  {"Function Keys", "F7", 0},
    {"Function Keys", "F8", 0},  {"Function Keys", "F9", 0},  {"Function Keys", "F10", 0},
    {"Function Keys", "F11", 0}, {"Function Keys", "F12", 0},
};

}  // namespace keys

}  // namespace core
