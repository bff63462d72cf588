// The command tables of the main window and the rules that change item states.
#include "core/menu_tables.h"
#include "core/receiver_makes.h"

#include "core/string_helpers.h"

#include <array>

namespace core {

namespace {

// Keeps the main window's menus, popup menus, toolbar and file panel as constant tables, and works
// out which named entries must change when the program's situation changes. The table functions
// hand the arrays out as spans, and ItemHandler, CaptionOfHandler and FindMenuItem read rows from
// them. The state functions alter no table: each builds a fresh list of name, property and value
// for the caller to apply. Lists and tables are joined by name text alone, so a renamed row must
// be renamed in the lists too. A list may hold two entries for one name, so it has to be applied
// from front to back.
constexpr unsigned C = miChecked, D = miDisabled, H = miHidden, R = miRadio;

// clang-format off
constexpr MenuItemDef kFile[] = {
    {0, "OpenFile1", "Load from File", "", 0, ""},
    {0, "SaveFile1", "Save to File", "", 0, ""},
    {0, "CloseMap1", "Close Map", "", 0},
    {0, "LoadBitmap1", "Load and Calibrate Map Image", "", 0, nullptr, "N7"},
    {0, "CheckCalibration1", "Check Calibration of Map", "", D},
    {0, "ChangeImageFile1", "Change Image File Name, Path && Drive", "", 0},
    {0, "ImportMap1", "Import Map", "", 0, nullptr, "N26"},
    {1, "USGSDRGMaps1", "Single DRG Map", "", 0},
    {1, "AllDRGMapsfromCD1", "All DRG Maps on a CD or in a Folder", "", 0},
    {1, "SingleBSBChart1", "Single BSB or NOS/GEO Chart", "", 0, nullptr, "N28"},
    {1, "AllBSBChartsfromCD1", "All BSB or NOS/GEO Charts on a CD or in a Folder", "", 0},
    {1, "MaptechRMLorPCXCharts1", "Maptech RML or PCX Charts", "", 0, nullptr, "N29"},
    {1, "QuoVadisNavigatorMaps1", "QuoVadis Navigator Maps on CD", "", 0},
    {1, "SwedenRIKMaps1", "Sweden RIK Maps", "", H},
    {1, "ECWMaps1", "ECW Maps (UTM or Lat/Lon based only)", "", 0},
    {1, "TrovimapperNZTMapFiles1", "Trovimapper NZT Map Files", "", H},
    {1, "TrovimappermapFilesfromCD1", "Trovimapper Map Files (*.map) on CD", "", 0, nullptr, "N30"},
    {1, "MapFeaturesandCommentsfrommapFile1", "Map Features and Comments from Map File", "", 0, nullptr, "N35"},
    {0, "Print1", "Print", "", 0, nullptr, "N11"},
    {1, "PrintWaypointList1", "Print Waypoint List", "", 0, "PrintWaypointListClick"},
    {1, "PrintEventList1", "Print Event List", "", 0},
    {1, "PrintRouteList1", "Print Route List", "", 0},
    {1, "PrintMapImage1", "Print Map Image", "", D, "PrintDRGMaptoScale1Click", "N36"},
    {0, "SaveMaptoBitmapFile1", "Save Map to Image File", "", D, nullptr, "N37"},
    {1, "ColorImage1", "Color Image", "", 0},
    {1, "BlackWhiteImage1", "Black && White Image (2 colors Dithered)", "", 0},
    {1, "RunImg2Kvfprogram1", "Run Img2Kvf program", "", H, nullptr, "N38"},
    {0, "Configuration1", "Configuration", "Alt+C", 0, nullptr, "N1"},
    {0, "CustomizeToolbar1", "Customize Toolbar", "", 0},
    {0, "AssignFunctionKeys1", "Assign Function Keys", "", 0},
    {0, "ExitItem", "Quit", "Alt+X", 0, nullptr, "N2"},
};

// The rows with R form one choice: waypoints, events or track points. None of them also carries C,
// so the table itself starts with no choice marked.
constexpr MenuItemDef kSelect[] = {
    {0, "MarkingControl1", "Selection Control", "", 0},
    {0, "MarkWaypoints1", "Select Waypoints", "", R, nullptr, "N59"},
    {0, "MarkEvents1", "Select Events", "", R},
    {0, "SelectTrackPoints1", "Select Track Points (Track 1)", "", R},
    {0, "MarkNearestWaypoints1", "Select Nearest Waypoints", "", 0},
    {0, "InvertMarking1", "Invert Selection", "", 0},
    {0, "DeleteMarkedObjects1", "Delete Selected Objects", "", 0, nullptr, "N60"},
    {0, "SaveMarkedObjects1", "Save Selected Objects", "", 0},
    {0, "PasteMapViewtoClipboard1", "Copy Map Screen to Clipboard", "", 0, nullptr, "N61"},
};

// The order of rows carries the nesting: a row with 1 belongs under the nearest row above it with
// 0, so moving "Waypoints2" below "UnHide2" would turn a hide command into an unhide one. Captions
// repeat between the two groups, and only the names tell them apart. MenuShowTrack,
// PlotRoutesonMap1, ShowPointsonMap1, ZoomWindow1 and MapView1 also have a toolbar button paired
// with them in kMirrors.
constexpr MenuItemDef kView[] = {
    {0, "Show1", "Show", "", 0},
    {1, "MainToolbar1", "Main Toolbar", "", C},
    {1, "UserToolbar1", "User Toolbar", "", 0},
    {1, "ZoomWindow1", "Zoom Window", "", 0, nullptr, "N62"},
    {1, "MapView1", "Map View", "", 0},
    {0, "Hide2", "Hide ", "", 0},
    {1, "Waypoints2", "Waypoints", "", 0},
    {1, "Events5", "Events", "", 0},
    {1, "MapFeatures1", "Map Features", "", 0},
    {1, "MapComments1", "Map Comments", "", 0},
    {1, "AllMapObjects3", "All Map Objects", "", 0, nullptr, "N63"},
    {0, "UnHide2", "UnHide", "", 0},
    {1, "Waypoints3", "Waypoints", "", 0},
    {1, "Events2", "Events", "", 0},
    {1, "MapFeatures2", "Map Features", "", 0},
    {1, "MapComments2", "Map Comments", "", 0},
    {1, "AllMapObjects1", "All Map Objects", "", 0, nullptr, "N64"},
    {0, "Lists1", "Lists", "", 0, nullptr, "N65"},
    {1, "WaypointList1", "Waypoint List", "Alt+W", 0},
    {1, "EventList1", "Event List", "Alt+E", 0},
    {1, "MapFeatureList1", "Map Feature List", "", 0},
    {1, "MapCommentList1", "Map Comment List", "", 0},
    {0, "WaypointDistances1", "Distance Between Waypoints", "Alt+D", 0, nullptr, "N66"},
    {0, "DistanceDisplay1", "Distance Display", "Ctrl+D", 0},
    {0, "Routes1", "Route Editor", "Alt+R", 0, nullptr, "N67"},
    {0, "PlotRoutesonMap1", "Show Routes on Map", "Ctrl+R", 0},
    {0, "Tracks1", "Tracks", "", 0, nullptr, "N68"},
    {1, "TrackControl1", "Track Control", "Alt+T", 0},
    {1, "TrackReplayControl1", "Track Replay Control", "", 0},
    {1, "TrackMoveControl1", "Track Move Control", "", 0},
    {1, "TrackFilterControl1", "Track Filter Control", "", 0},
    {1, "TrackProfile1", "Track Profile", "", 0},
    {1, "TrackReverse1", "Track Reverse", "", 0},
    {1, "Track3D1", "Track 3D", "", H, ""},
    {0, "MenuShowTrack", "Show tracks on Map", "Ctrl+T", C},
    {0, "Points2", "Points", "", 0, nullptr, "N69"},
    {1, "PointControl1", "Point Control", "", 0},
    {0, "ShowPointsonMap1", "Show Points on Map", "", 0},
    {0, "SimulatedGPS1", "Simulated GPS", "", 0, nullptr, "N70"},
    {0, "DatumList1", "Datum List", "", 0, nullptr, "N71"},
};

// Of the interval rows under BlankMapGrid1 only N10Degrees1 starts checked. They carry no R, so
// nothing in the table makes them exclude each other. The rows under AddMapObject1 do carry R,
// except CreatePoints, and each of them has a toolbar partner in kMirrors. LocateMaps1 and
// ClearMap1 are disabled by MapCreateEditStates while editing.
constexpr MenuItemDef kMap[] = {
    {0, "ReindexMapFiles1", "Re-index Map Files", "", 0},
    {0, "IndexMap1", "Index Map", "", 0, nullptr, "N12"},
    {0, "MapLegend1", "Map Legend", "", H, ""},
    {0, "NewBlankMap1", "New Blank Map (Auto Scale)", "", H, nullptr, "N13"},
    {0, "ClearMap1", "Blank Map (Auto Scale)", "", 0},
    {0, "RescaleBlankMap1", "Rescale Blank Map", "", 0, "ReScaleBlankMap1Click"},
    {0, "BlankMapGrid1", "Blank Map Grid", "", H},
    {1, "NoGrid1", "No Grid", "", 0},
    {1, "N10Degrees1", "10 Degrees", "", C},
    {1, "N5Degrees1", "5 Degrees", "", 0},
    {1, "N2Degrees1", "2 Degrees", "", 0},
    {1, "N1Degree1", "1 Degree", "", 0},
    {1, "N30Minutes1", "30 Minutes", "", 0},
    {1, "N15Minutes1", "15 Minutes", "", 0},
    {1, "N10Minutes1", "10 Minutes", "", 0},
    {1, "N5Minutes1", "5 Minutes", "", 0},
    {1, "N2Minutes1", "2 Minutes", "", 0},
    {1, "N1Minute1", "1 Minute", "", 0},
    {0, "Grids1", "Grid Line Setup", "", 0, nullptr, "N14"},
    {0, "ClearWaypoints1", "Clear All Waypoints from Map", "", 0, nullptr, "N15"},
    {0, "ClearEvents1", "Clear All Events from Map", "", 0},
    {0, "ClearRoutesDatafrommap1", "Clear Route Data from Map", "", 0},
    {0, "ClearPlotTrail1", "Clear All Tracks from Map", "", 0},
    {0, "ClearPointsfromMap1", "Clear All Points from Map", "", 0},
    {0, "ClearAll1", "Clear All of Above", "", 0, nullptr, "N16"},
    {0, "AddMapObject1", "Add or Drag Map Object", "", 0, nullptr, "N17"},
    {1, "Waypoint1", "Waypoint", "", R},
    {1, "Event1", "Event", "", R},
    {1, "MapFeature1", "Map Feature", "", R},
    {1, "MapComment1", "Map Comment", "", R},
    {1, "TrackPoint1", "Track Point", "", R},
    {1, "CreatePoints", "Points", "", 0},
    {1, "Mark1", "Mark", "", R},
    {1, "DragMap1", "Drag Map Objects", "", R, nullptr, "N18"},
    {0, "LocateMaps1", "Find Maps .....", "", 0, nullptr, "N20"},
    {1, "FromEnteredPosition1", "From Entered Position", "", 0},
    {1, "AtCurrentPosition1", "At Current Position", "", 0, nullptr, "N21"},
    {1, "TotheNorth1", "To the North", "", 0},
    {1, "TotheSouth1", "To the South", "", 0},
    {1, "TotheEast1", "To the East", "", 0},
    {1, "TotheWest1", "To the West", "", 0},
    {1, "LocktoCurrentmapPath1", "Lock to Current map Path", "", 0},
    {0, "SaveMapPosition1", "Save Map Position", "", 0},
    {0, "MoveMapCalibration1", "Move Map Calibration", "", H, nullptr, "N45"},
    {0, "DatumShift1", "Datum Shift", "", H},
};

// N751, N501 and N251 are real rows (75%, 50% and 25%), though they look like the N names in the
// last column. FindMenuItem finds "N751" but not "N22", because it compares a row's own name and
// not its last column.
constexpr MenuItemDef kOptions[] = {
    {0, "NameSearch1", "Name Search", "", 0},
    {0, "NightVision1", "Night Vision", "", 0, nullptr, "N22"},
    {1, "NightVisionRed1", "Red", "", 0},
    {1, "NightVisionBlue1", "Blue", "", 0},
    {1, "NightVisionGray1", "Gray", "", 0},
    {0, "SetIntensity1", "Set Intensity", "", 0},
    {1, "Normal1", "Normal", "", C},
    {1, "N751", "75%", "", 0},
    {1, "N501", "50%", "", 0},
    {1, "N251", "25%", "", 0},
    {0, "AreaCalculation1", "Area Calculation", "", 0, nullptr, "N23"},
    {0, "projectNewWaypoint2", "Project New Waypoint", "", 0, nullptr, "N24"},
    {0, "DUZFindMap1", "DUZ Find Map", "", H, nullptr, "N81"},
    {0, "DUZDrawTrack1", "DUZ Draw Track", "", H},
    {0, "QMBFindMap1", "QMB Find Map", "", H},
    {0, "QMBDrawTrack1", "QMB Draw Track", "", H},
    {0, "WriteTFWFile1", "Write TFW File", "", H, nullptr, "N85"},
};

// The start flags agree with MovingMapStates(false): StopCommunication1 and ManOverboard begin
// disabled and StartCommunication1 enabled. Change the flags and that function together, or the
// menu shows one state at start and another after the first stop. ManOverboard2 and Marker1 have
// no flag of their own and no entry in that function, which only switches the row above them.
constexpr MenuItemDef kMovingMap[] = {
    {0, "MovingMapControl1", "Moving Map Control", "Ctrl+M", 0},
    {0, "GPSFixData1", "Show GPS Fix Data", "Ctrl+F", 0},
    {0, "StartCommunication1", "Start NMEA Communication with GPS", "Ctrl+S", 0, nullptr, "N3"},
    {0, "StopCommunication1", "Stop NMEA Communication with GPS", "Ctrl+E", D},
    {0, "IgnoreValidDataFlag1", "Ignore NMEA Valid Data Flag", "", C},
    {0, "ShowNMEA1", "Show NMEA Input && Output", "", 0},
    {0, "SoftwareSimulator1", "NMEA Simulator", "Alt+S", 0},
    {0, "LogTrackToMemoryMap1", "Log Track To Memory / Map", "", 0, nullptr, "N4"},
    {0, "LogTracktoFile1", "Log Track to File", "", 0},
    {0, "ChangeTrackLogFileName1", "Change Track Log File", "", 0},
    {0, "ClearTrackLogFile1", "Clear Track Log File", "", 0},
    {0, "AutoCenterPosition1", "Automatically Scroll Map", "", C, nullptr, "N5"},
    {0, "RangeRingsSetup1", "Range Rings Setup", "", 0, nullptr, "N8"},
    {0, "ManOverboard", "Set Waypoint at Position", "", D, nullptr, "N9"},
    {1, "ManOverboard2", "Man Overboard", "Alt+O", 0, "ManOverboardClick"},
    {1, "Marker1", "Marker", "Alt+K", 0, "MarkerWpClick"},
    {0, "AttachCursorLinetoPosition1", "Attach Cursor Line to Position", "", 0},
    {0, "RegionalMap1", "Show Regional Map Window", "Ctrl+H", 0, nullptr, "N10"},
};

// CancelNavigation1 starts disabled and NavigateTo enabled, the same result as
// NavigationStates(false). The name N32a has to stay different from N32, which belongs to the
// object popup and is shown and hidden by ObjectPopupStates.
constexpr MenuItemDef kNavigation[] = {
    {0, "NavigationControl1", "Navigation Control", "Ctrl+N", 0},
    {0, "NavigateTo", "Navigate To .....", "", 0, nullptr, "N25"},
    {1, "AlongaRoute2", "Along a Route", "", 0, "AlongaRoute1Click"},
    {1, "WaypointfromaList2", "Waypoint from a List", "", 0, "WaypointfromaList1Click", "N27"},
    {0, "CancelNavigation1", "Cancel Navigation", "", D, "xCancelNavigation1Click"},
    {0, "ViewWaypointProximityZones1", "View Waypoint Proximity Zones", "", C, nullptr, "N32a"},
};

// The last row names its handler because the default would not match: ItemHandler would make
// "ElevationConfiguration1Click" from the row's name, while the handler text has no 1.
constexpr MenuItemDef k3D[] = {
    {0, "ElevationControl1", "3D Map Control", "", 0},
    {0, "ElevationProfile1", "Elevation Profile", "", 0},
    {0, "ShowElevationDisplay1", "Show Elevation Display", "", 0},
    {0, "ElevationConfiguration1", "Elevation Configuration", "", 0, "ElevationConfigurationClick"},
};

// ClearRoutesfromGPS1 joins two flags with a bitwise or, so it is both disabled and hidden;
// showing it alone would leave it greyed. The whole menu is hidden and shown by ReceiverMenuStates
// under the name "Lowrance", which differs from "LowranceWS1" although the two captions look
// alike.
constexpr MenuItemDef kLowrance[] = {
    {0, "MergeWaypointsfromGPS1", "Merge Waypoints from GPS", "", 0},
    {0, "MergeEventsfromGPS1", "Merge Events from GPS", "", 0},
    {0, "DownloadWaypoints1", "Get Waypoints from GPS", "", 0, nullptr, "N39"},
    {0, "DownloadEvents1", "Get Events from GPS", "", 0},
    {0, "DownloadPlotTrail1", "Get Track from GPS", "", 0},
    {0, "GetRoutesfromGPS1", "Get Routes from GPS", "", 0},
    {0, "ClearUnResWaypoints1", "Delete \"UnReserved\" Waypoints from GPS", "", 0, nullptr, "N40"},
    {0, "ClearreservedWaypointsfromGPS1", "Delete \"Reserved\" Waypoints from GPS", "", 0},
    {0, "ClearRoutesfromGPS1", "Clear Routes from GPS", "", D | H, ""},
    {0, "UploadWayPoints1", "Send WayPoints to GPS", "", 0, nullptr, "N41"},
    {0, "UploadEvents1", "Send Events to GPS", "", 0},
    {0, "SendPlotTrailtoGPS1", "Send Track to GPS", "", 0},
    {0, "SendRoutestoGPS1", "Send Routes to GPS", "", 0},
    {0, "TrackfromGDMviaClipboard1", "Get Track from GDM (via Clipboard)", "", 0, nullptr, "N42"},
    {0, "TracktoGDMviaClipboard1", "Send Track to GDM (via Clipboard)", "", 0},
};

// The first row shares the handler of the Lowrance row MergeWaypointsfromGPS1, whose default name
// it spells out. The text file rows name handlers that cannot be derived from the row names, so
// dropping the handler text there would make ItemHandler give a different command.
constexpr MenuItemDef kGarmin[] = {
    {0, "MergeWaypointsFromGPS2", "Merge Waypoints from GPS", "", 0, "MergeWaypointsfromGPS1Click"},
    {0, "GetWaypointsfromGPS1", "Get Waypoints from GPS", "", 0, nullptr, "N44"},
    {0, "GetTrackfromGPS1", "Get Track from GPS", "", 0},
    {0, "GetRoutesfromGPS2", "Get Routes from GPS", "", 0},
    {0, "SendWaypointstoGPS1", "Send Waypoints to GPS", "", 0, nullptr, "N46"},
    {0, "SendTracktoGPS1", "Send Track to GPS", "", 0},
    {0, "SendRoutestoGPS2", "Send Routes to GPS", "", 0},
    {0, "TextFileSupport1", "Text File Support", "", 0, nullptr, "N47"},
    {1, "GetWaypointsfromTextFile1", "Get Waypoints from WP+ Text File", "", 0, "ImportWaypointTextfile1Click"},
    {1, "GetTrackfromTextFile1", "Get Track from WP+ Text File", "", 0, "LoadTrackTextFile1Click"},
    {1, "SaveWaypointstoTextFile1", "Save Waypoints to WP+ Text File", "", 0, "WriteWaypointTextFile1Click", "N48"},
    {1, "SaveTracktoTextFile1", "Save Track to WP+ Text File", "", 0, "SaveTrackTextFile1Click"},
    {0, "PCX5Support1", "PCX5 Support", "", 0},
    {1, "GetWaypointsfromGRMFile1", "Get Waypoints from GRM File", "", 0},
    {1, "GetTrackfromGRMFile1", "Get Track from GRM File", "", 0},
    {1, "SendWaypointstoGRMFile1", "Save Waypoints to WPT File", "", 0, nullptr, "N49"},
    {1, "SendTracktoGRMFile1", "Save Track to TRK File", "", 0},
    {0, "GPSTurnOff1", "Turn Off GPS", "", 0, nullptr, "N50"},
    {0, "GetAlmanac1", "Get Almanac from GPS", "", 0, nullptr, "N51"},
    {0, "ShowProtocolInfo1", "Show GPS Protocol Info", "", 0, nullptr, "N52"},
};

// The digits at the end of names such as Waypoints6 keep them different from Waypoints2 to
// Waypoints5 in the View menu and the map popup. A name is the only key FindMenuItem and the state
// lists have, so a new row needs one no other table uses.
constexpr MenuItemDef kMagellan[] = {
    {0, "MagGetWaypointsFromGPS1", "Get Waypoints from GPS", "", 0},
    {0, "MagGetRoutefromGPS", "Get Routes from GPS", "", 0},
    {0, "MagGetTrackfromGPS", "Get Track from GPS", "", 0},
    {0, "MagSendWaypointstoGPS1", "Send Waypoints to GPS", "", 0, nullptr, "N53"},
    {0, "MagSendRoutetoGPS", "Send Routes to GPS", "", 0},
    {0, "SendTracktoGPS2", "Send Track to GPS", "", 0},
    {0, "Delete2", "Delete from GPS", "", 0, nullptr, "N54"},
    {1, "Waypoints6", "All Waypoints", "", 0},
    {1, "Routes3", "All Routes", "", 0},
    {1, "Track2", "The Track", "", 0},
    {1, "AllSavedFixes1", "All Saved Fixes", "", 0},
    {0, "ManageVazoRaduPOIs1", "VazoRadu POI Manager", "", 0, nullptr, "N56"},
};

// Holds two sets of rows of which ReceiverMenuStates shows one: import and export for a model text
// with "WS1", the USR file rows for one with "USR FILE". N43, named in the
// ExportWaypointstoLowranceSoftware1 row, is switched with the first set and must be kept in step
// with it. All rows start visible, so the choice takes effect only once that list is applied.
constexpr MenuItemDef kLowranceWs[] = {
    {0, "ImportWaypointsfromLowranceSoftware1", "Import Waypoints from Lowrance Software", "", 0},
    {0, "ImportEventsfromLowranceSoftware1", "Import Events from Lowrance Software", "", 0},
    {0, "ExportWaypointstoLowranceSoftware1", "Export Waypoints to Lowrance Software", "", 0, nullptr, "N43"},
    {0, "ExportEventstoLowranceSoftware1", "Export Events to Lowrance Software", "", 0},
    {0, "LowranceLoadUSRFile1", "Load USR File", "", 0},
    {0, "LowranceSaveUSRFile1", "Save USR File", "", 0},
};

// Row names start partly with a small "mlr", and ItemHandler keeps the case: "mlrResetGps1" gives
// "mlrResetGps1Click". Handler names are compared exactly, so tidying the case of a name here also
// changes its command.
constexpr MenuItemDef kMlr[] = {
    {0, "GetWaypointsfromGPS2", "Get Waypoints from GPS (nmea method)", "", 0},
    {0, "mlrGetWaypointsfromGPSfastmethod1", "Get Waypoints from GPS (fast method)", "", 0},
    {0, "GetRoutesfromGPS3", "Get Routes from GPS (nmea method)", "", 0},
    {0, "GetTrackfromGPSfast1", "Get Track from GPS (fast method)", "", 0},
    {0, "GetTrackfromGPS2", "Get Track from GPS (nmea method)", "", 0},
    {0, "mlrGetMapProfilefromGPS1", "Get Map Profile from GPS", "", 0},
    {0, "SendWaypointstoGPS2", "Send Waypoints to GPS", "", 0, nullptr, "N57"},
    {0, "SendRoutestoGPS3", "Send Routes to GPS", "", 0},
    {0, "mlrSendMapProfiletoGPS1", "Send Map Profile to GPS", "", 0},
    {0, "mlrResetGps1", "Reset GPS", "", 0, nullptr, "N58"},
};

// The same holds for the mixed "Silva" and "silva" here: "silvaGetRoutesfromGPS4" gives
// "silvaGetRoutesfromGPS4Click", with the small s.
constexpr MenuItemDef kSilva[] = {
    {0, "SilvaGetWaypointsfromGPS3", "Get Waypoints from GPS", "", 0},
    {0, "silvaGetRoutesfromGPS4", "Get Routes from GPS", "", 0},
    {0, "SilvaGetTrackfromGPS3", "Get Track from GPS", "", 0},
    {0, "SilvaSendWaypointstoGPS3", "Send Waypoints to GPS", "", 0, nullptr, "N72"},
    {0, "silvaSendRoutestoGPS4", "Send Routes to GPS", "", 0},
    {0, "SilvaDeleteWaypointsandRoutes1", "Delete Waypoints and Routes", "", 0, nullptr, "N73"},
    {0, "SilvaDeleteRoutes1", "Delete Routes", "", 0},
};

// ReceiverMenuStates hides this menu with the other receiver menus and shows it again only when
// the receiver's row names "nmea_only1". The row's nmeaOnly flag does not show it; that flag only
// disables bShowGPS.
constexpr MenuItemDef kNmeaOnly[] = {
    {0, "SendWplWaypoints1", "Send Waypoints to GPS Using $GPWPL NMEA Sentence", "", 0},
    {0, "GetWplWaypoints1", "Get Waypoints from GPS Using $GPWPL NMEA Sentence", "", 0, nullptr, "N74"},
};

// The toolbar button bKivMC uses "MapCreate2Click", the handler ItemHandler derives from the first
// row's name. Renaming that row would part the button from the menu command unless the button's
// text changes too.
constexpr MenuItemDef kMapCreate[] = {
    {0, "MapCreate2", "KivMC Feature Edit", "", 0},
    {0, "MapCreateConfiguration1", "KivMC Configuration", "", 0, nullptr, "N75"},
};

// FAQ1 names its handler "FAQ", and ItemHandler returns it as written, with no "Click" added. In
// captions a single & marks the access key and a doubled && stands for one shown ampersand;
// CaptionOfHandler returns these marks unchanged, so "About1Click" gives " &About...".
constexpr MenuItemDef kHelp[] = {
    {0, "Contents1", "Help Contents", "F1", 0},
    {0, "DemonstrationDataHelp1", "Tutorial (Demonstration Data)", "", 0},
    {0, "ProgramHistory1", "Program History", "", 0},
    {0, "FAQ1", "Frequently Asked Questions", "", 0, "FAQ"},
    {0, "ConditionsofUse1", "Conditions of Use", "", 0, nullptr, "N77"},
    {0, "StartupDetails1", "Startup Information", "", H},
    {0, "About1", " &About...", "", 0, nullptr, "N78"},
    {0, "KivMCHelp", "KivMC Help", "", 0, "MapCreateHelp1Click", "N76"},
    {0, "RIKSupportHelp1", "RIK Support Help", "", H, nullptr, "N31"},
};

// None of the state functions below names these rows, so both stay enabled as far as this table
// and those lists go, unlike the start and stop pair of the Moving Map menu.
constexpr MenuItemDef kMultiTrack[] = {
    {0, "Start1", "Start Tracking", "", 0},
    {0, "Stop1", "Stop Tracking", "", 0},
};

// The order of menus is also the order of search: FindMenuItem and CaptionOfHandler go through it
// from the top, so where two menus share a handler the upper one gives the caption. The entry N33
// has no items and the searches pass over it. The flags are only the starting state: Garmin1 and
// MLR1 begin hidden and ReceiverMenuStates shows the one the receiver needs.
constexpr MenuDef kMainMenu[] = {
    {"N33", "", 0, {}},
    {"FileMenu", "File", 0, kFile},
    {"Edit1", "Select", 0, kSelect},
    {"View1", "View", 0, kView},
    {"Map", "Map", 0, kMap},
    {"Options1", "Options", 0, kOptions},
    {"MovingMapMenu", "Moving Map", 0, kMovingMap},
    {"NavigationMenu", "Navigation", 0, kNavigation},
    {"N3D1", "3D/Elevation", H, k3D},
    {"Lowrance", "Lowrance ", 0, kLowrance},
    {"Garmin1", "Garmin", H, kGarmin},
    {"Magellan1", "Magellan", 0, kMagellan},
    {"LowranceWS1", "Lowrance", 0, kLowranceWs},
    {"MLR1", "MLR", H, kMlr},
    {"BruntonSilva1", "Brunton/Silva", 0, kSilva},
    {"nmea_only1", "GPS - NMEA Only", 0, kNmeaOnly},
    {"MapCreate1", "MapCreate", H, kMapCreate},
    {"Help", "&Help", 0, kHelp},
    {"MultiTrack1", "MultiTrack", H, kMultiTrack},
};

// One popup serves every kind of map object, and ObjectPopupStates picks the rows for the kind
// clicked. A new row needs an entry there, or it shows for all kinds. The flags here are only a
// start: NewTrackSection1 and SnaptoClosestTrackPoint1 are hidden in the table but made visible
// for a track point.
constexpr MenuItemDef kGpsObjectMenu[] = {
    {0, "CloseMenu2", "Close Menu", "", 0, ""},
    {0, "Properties1", "Properties", "", 0, nullptr, "N6"},
    {0, "ShowAttachment1", "Open File Attachment", "", 0},
    {0, "Hide1", "Hide", "", 0},
    {0, "FindMap1", "Find Map", "", 0},
    {0, "NavigateTo1", "Navigate To ...", "", 0, nullptr, "N55"},
    {0, "CancelNavigation2", "Cancel Navigation", "", D},
    {0, "Delete1", "Delete", "", 0, nullptr, "N34"},
    {0, "DeleteSplittrack1", "Delete && Split track", "", 0},
    {0, "UploadSingleWaypoint1", "Send to GPS", "", 0, nullptr, "N19"},
    {0, "ProjectNewWaypoint1", "Project New Waypoint", "", 0, nullptr, "N32"},
    {0, "MarkNearestWaypoints2", "Select Nearest Waypoints", "", 0},
    {0, "CreateaMapFeature1", "Create a Map Feature at Wp", "", 0},
    {0, "CreateaTrackPoint1", "Create a Track Point at Wp", "", 0},
    {0, "TpCreateWaypoint1", "Create a Waypoint at Tp", "", 0},
    {0, "NewTrackSection1", "New Track Section", "", H},
    {0, "SnaptoClosestTrackPoint1", "Snap to Closest Track Point", "", H},
    {0, "SnaptoClosestTrackLine1", "Snap to Closest Track Line", "", 0},
};

// Most rows name the handler of a main menu command so that both run the same code. The digits do
// not match between the groups: hiding uses "Waypoints2Click" but "AllMapObjects3Click", and
// unhiding uses "Waypoints3Click" but "AllMapObjects1Click". Check a handler against the View menu
// row of that name and not by its number. CalibrationPanelStates and MapImageStates disable rows
// of this table.
constexpr MenuItemDef kMapMenu[] = {
    {0, "CloseMenu1", "Close Menu", "", 0, ""},
    {0, "Test1", "Refresh Screen", "", 0},
    {0, "ZoomFullMap1", "Zoom Full Map", "", 0, nullptr, "N79"},
    {0, "Zoom501", "Zoom 50%", "", 0},
    {0, "Zoom1001", "Zoom 100%", "", 0},
    {0, "Zoom2001", "Zoom 200%", "", 0},
    {0, "FindMapatCursor1", "Find Map at Cursor", "", 0, nullptr, "N80"},
    {0, "ShowCompassatCursor1", "Show Compass at Cursor", "", 0},
    {0, "SetWaypointPosition1", "Set Waypoint at Position", "", D, nullptr, "N82"},
    {1, "ManOverboard1", "Man Overboard", "Alt+O", 0, "ManOverboardClick"},
    {1, "MarkerWp", "Marker", "Alt+K", 0, "MarkerWpClick"},
    {0, "Hide3", "Hide", "", 0, nullptr, "N83"},
    {1, "Waypoints4", "Waypoints", "", 0, "Waypoints2Click"},
    {1, "Events3", "Events", "", 0, "Evemts1Click"},
    {1, "MapFeatures3", "Map Features", "", 0, "MapFeatures1Click"},
    {1, "MapComments3", "Map Comments", "", 0, "MapComments1Click"},
    {1, "AllMapObjects4", "All Map Objects", "", 0, "AllMapObjects3Click", "N84"},
    {0, "UnHide1", "UnHide", "", 0},
    {1, "Waypoints5", "Waypoints", "", 0, "Waypoints3Click"},
    {1, "Events4", "Events", "", 0, "Events2Click"},
    {1, "MapFeatures4", "Map Features", "", 0, "MapFeatures2Click"},
    {1, "MapComments4", "Map Comments", "", 0, "MapComments2Click"},
    {1, "AllMapObjects2", "All Map Objects", "", 0, "AllMapObjects1Click", "N86"},
    {0, "GridSetup1", "Grid Line Setup", "", 0, "Grids1Click", "N87"},
    {0, "Configuration2", "Configuration", "", 0, "Configuration1Click"},
    {0, "Print3", "Print", "", 0},
    {1, "PrintWaypointList2", "Print Waypoint List", "", 0, "PrintWaypointListClick"},
    {1, "PrintEventList2", "Print Event List", "", 0, "PrintEventList1Click"},
    {1, "PrintRouteList2", "Print Route List", "", 0, "PrintRouteList1Click"},
    {1, "PrintMapImage2", "Print Map Image", "", D, "PrintDRGMaptoScale1Click", "N88"},
    {0, "Closemap2", "Close map", "", 0, "ClearMap1Click", "N89"},
};

// CaptionOfHandler searches this table after the main menu, so a handler found in both takes the
// main menu's caption. OpenRecentMaps1 starts disabled, and MapCreateEditStates sets it and
// LoadMap together.
constexpr MenuItemDef kLoadMenu[] = {
    {0, "LoadMap", "Load Map File", "", 0},
    {0, "OpenRecentMaps1", "Open Recent Maps", "", D, ""},
    {0, "ClearRecentMapList1", "Clear Recent Maps List", "", 0},
    {0, "LoadWayPoints1", "Load Waypoints from File", "", 0, nullptr, "N90"},
    {0, "LoadEvents1", "Load Events from File", "", 0},
    {0, "LoadPlotTrail1", "Load Track from File (Multi)", "", 0, "LoadPlotFile1Click"},
    {0, "LoadRoutesfromFile1", "Load Routes from File", "", 0},
    {0, "LoadPointsfromFileMulti1", "Load Points from File", "", 0},
    {1, "LoadPointsfromFileMulti2", "Load Points from Points File (Multi)", "", 0},
    {1, "LoadFromWaypointFile1", "Load Points from Waypoint File", "", 0},
    {1, "LoadPointsfromTrackFile1", "Load Points from Track File", "", 0},
    {0, "AppendWaypointsfromFile1", "Append Waypoints from File", "", 0, nullptr, "N91"},
    {0, "AppendVisibleWaypointsfromFile1", "Append Visible Waypoints from File", "", 0},
    {0, "AppendEventsfromFile1", "Append Events from File", "", 0},
    {0, "AppendTrackfromFile1", "Append Track from File", "", 0, nullptr, "N92"},
    {0, "ImportWaypointsfromTextFile1", "Import Waypoints from Text File", "", 0, nullptr, "N93"},
    {0, "ImportTracks1", "Import", "", 0},
    {1, "TrackfromTextFile1", "Track from Text File", "", 0},
    {1, "FromMapInfo1", "From MapInfo MIF Files", "", 0},
    {1, "FromMapGenVectorFiles1", "From MapGen Vector Files", "", 0},
    {1, "FromArcInfoE00Files1", "From ArcInfo E00 Files", "", 0},
    {1, "FromIGCTrackFiles1", "From IGC Track Files", "", 0},
    {1, "FromCompeGpsTrackFiles1", "From Compe-Gps Track Files", "", 0},
    {0, "ImportESRIShapeFile1", "Import ESRI Shape File", "", 0},
    {1, "Points1", "Points", "", 0},
    {1, "PolylinesPolygons1", "Polylines && Polygons", "", 0},
};

// SavePointstoFile2 runs the handler that the row above it, SavePointstoFile1, gets by default.
// CaptionOfHandler takes the first match, so "SavePointstoFile1Click" gives "Save Points to File"
// and not the longer caption of the second row.
constexpr MenuItemDef kSaveMenu[] = {
    {0, "SaveMap1", "Save Map File", "", 0},
    {0, "SaveWayPoints1", "Save WayPoints to File", "", 0, nullptr, "N94"},
    {0, "SaveEvents1", "Save Events to File", "", 0},
    {0, "SavePlotTrail1", "Save Track to File", "", 0, "SavePlotFile1Click"},
    {0, "SaveRoutestoFile1", "Save Routes to File", "", 0},
    {0, "SavePointstoFile1", "Save Points to File", "", 0},
    {1, "SavePointstoFile2", "Save Points to Points File", "", 0, "SavePointstoFile1Click"},
    {1, "SavePointstoWaypointFile1", "Save Points to Waypoint File", "", 0},
    {1, "SaveWaypointstoPointsFile1", "Save Waypoints to Points File", "", 0},
    {0, "ExportWaypointstoTextFile1", "Export Waypoints to Text File", "", 0, nullptr, "N95"},
    {0, "ExportTracks1", "Export Track", "", 0},
    {1, "ExportTrackstoTextFile1", "To Text File", "", 0},
    {1, "ToIGCTrackFile1", "To IGC Track File", "", 0},
    {0, "ExporttoESRIShapeFile1", "Export to ESRI Shape File", "", 0},
    {1, "PointSet1toPoints1", "Point Set 1 to Points", "", 0},
    {1, "WaypointstoPoints1", "Waypoints to Points", "", 0},
    {1, "TrackstoPolylines1", "Tracks to Polylines", "", 0},
};

using K = ToolKind;
// The leading number ties a button to the divider with the same number in kDividers: bNorth,
// bWest, bCenter, bEast, bSouth and bMapFindCurDir share 18 with d11. Several buttons run a menu
// command by its default handler name, such as "WaypointList1Click" or "ExitItemClick", so those
// menu names cannot change alone. Each row must give a handler text, even an empty one, because
// CaptionOfHandler compares it without a null test.
constexpr ToolButtonDef kToolbar[] = {
    {1, "bHideBar", "", "Hide Toolbar", K::Push, "bHideBarClick", false, false},
    {2, "bQuit", "Quit", "Quit the Application", K::Push, "ExitItemClick", false, false},
    {3, "bLoad", "Load", "Load File Menu", K::DropDown, "", false, false},
    {4, "bSave", "Save", "Save File Menu", K::DropDown, "", false, false},
    {5, "bWaypoint", "", "Position & Set Waypoints on Map", K::ClickTool, "bWaypointClick", false, false},
    {6, "bEvent", "", "Position & Set Events on Map", K::ClickTool, "bEventClick", false, false},
    {7, "bMapFeature", "", "Position & Set Map Features on Map", K::ClickTool, "bMapFeatureClick", false, false},
    {7, "bMapComment", "", "Position & Set Map Comments on Map", K::ClickTool, "bMapCommentClick", false, false},
    {8, "bTrackPoint", "", "Manually create Track Points", K::ClickTool, "bTrackPointClick", false, false},
    {8, "bGPScenter2", "", "Mark Position on map, Draw Distance Line, Center the Simulated GPS", K::ClickTool,
     "bGPSCenterClick", false, false},
    {8, "bCreatePoint", "", "Manually create a Point", K::ClickTool, "bCreatePointClick", false, false},
    {9, "bShowTrackControl", "", "Show/Hide Track Control", K::Toggle, "bShowTrackControlClick", false, false},
    {9, "bShowTrack", "", "Show/Hide Tracks on Map (All Tracks)", K::Toggle, "bShowTrackClick", false, true},
    {10, "bShowPointControl", "", "Show/Hide Point Control", K::Toggle, "bShowPointControlClick", false, false},
    {10, "bShowPoints", "", "Show/Hide Points on Map (All Sets)", K::Toggle, "bShowPointsClick", false, false},
    {11, "bShowRouteEditor", "", "Show/Hide the Route editor", K::Toggle, "bShowRouteEditorClick", false, false},
    {11, "bShowRoute", "", "Show/Hide Route Plot", K::Toggle, "bShowRouteClick", false, false},
    {12, "bWpList", "", "Show the Waypoint List", K::Push, "WaypointList1Click", false, false},
    {12, "bWpDistance", "", "Show the Distance between Waypoints Window", K::Push, "WaypointDistances1Click", false,
     false},
    {12, "bLine", "", "Show Line from Position to Cursor", K::Toggle, "bLineClick", false, false},
    {12, "bDistanceDisplay", "", "Show the Distance and Bearing Display", K::Toggle, "bDistanceDisplayClick", false,
     false},
    {13, "bZoomWindow", "", "Show/Hide the Cursor Zoom window", K::Toggle, "bZoomWindowClick", false, false},
    {14, "bMapView", "", "Show/Hide the Map View window", K::Toggle, "bMapViewClick", false, true},
    {15, "ZoomCombo", "100", "Select the Zoom Range (%) for the Map", K::Combo, "ZoomComboChange", false, false},
    {15, "bZoomUp", "", "Zoom In", K::Push, "bZoomUpClick", false, false},
    {15, "bZoomDown", "", "Zoom Out", K::Push, "bZoomDownClick", false, false},
    {16, "bDragMap", "Drag", "Lock/Unlock the dragging of Map Objects", K::Toggle, "bDragMapClick", false, false},
    {17, "bInfo", "Info", "Show all Vital Information", K::Push, "bInfoClick", false, false},
    {18, "bNorth", "", "Find Maps North of this Map", K::Push, "bNorthClick", false, false},
    {18, "bWest", "", "Find Maps West of this Map", K::Push, "bWestClick", false, false},
    {18, "bCenter", "", "Find Other Maps at this Position", K::Push, "bCenterClick", false, false},
    {18, "bEast", "", "Find Maps East of this Map", K::Push, "bEastClick", false, false},
    {18, "bSouth", "", "Find Maps South of this Map", K::Push, "bSouthClick", false, false},
    {18, "bMapFindCurDir", "", "Lock Map Find/Searching to Current Map Path ", K::Toggle, "bMapFindCurDirClick",
     false, false},
    {19, "bIndexMap", "Index", "Show the Index Map", K::Toggle, "bIndexMapClick", false, false},
    {20, "bNameSearch", "Name", "Search by Place Name", K::Toggle, "bNameSearchClick", false, false},
    {21, "bKivMC", "", "Show KivMC Feature Edit Dialog", K::Push, "MapCreate2Click", true, false},
    {0, "bShowGPS", "123", "", K::Push, "SimulateGPSScreen1Click", true, false},
    {0, "bLegend", "Legend", "Show the Map Legend", K::Toggle, "bLegendClick", true, false},
    {0, "bNZindex", "Save", "Save Changes to the Map", K::Push, "bNZindexClick", true, false},
    {0, "bSelectArrow", "", "Reset Mouse Pointer", K::Push, "bSelectArrowClick", true, false},
    {0, "bTrackDisabled", "", "", K::Hidden, "", true, false},
    {0, "bTrackEnabled", "", "", K::Hidden, "", true, false},
    {0, "bShowBar", "", "Show Toolbar", K::Push, "bShowBarClick", false, false},
};

// The leading numbers repeat those of kToolbar and have to be changed with them. The last three
// dividers also name a button of their number; d14 and its button bKivMC both carry a true flag,
// so the two begin alike.
constexpr ToolDividerDef kDividers[] = {
    {1, "d1", "", false},   {2, "d2", "", false},   {4, "d3", "", false},   {8, "d4", "", false},
    {11, "d5", "", false},  {12, "d6", "", false},  {14, "d7", "", false},  {15, "d8", "", false},
    {16, "d9", "", false},  {17, "d10", "", false}, {18, "d11", "", false}, {19, "d12", "bIndexMap", false},
    {20, "d15", "bNameSearch", false}, {21, "d14", "bKivMC", true},
};

// MapCreateEditStates hides these buttons by name while editing, all but bSetMapDatum, which it
// leaves as it is. A button added here stays visible during editing unless it is added to that
// list.
constexpr FilePanelButtonDef kFilePanel[] = {
    {"bSetMapDatum", "", "Select the Display datum", "bSetMapDatumClick"},
    {"SaveAllButton", "", "Save All Files", "SaveAllButtonClick"},
    {"MapFileButton", "Map", "", "MapFileButtonClick"},
    {"WptFileButton", "Waypoint", "", "WptFileButtonClick"},
    {"EventFileButton", "Event", "", "EventFileButtonClick"},
    {"TrackFileButton", "Track", "", "TrackFileButtonClick"},
    {"RouteFileButton", "Route", "", "RouteFileButtonClick"},
};

// Pairs a main menu row with the toolbar button for the same choice, for example DragMap1 with
// bDragMap. Both sides are plain texts that the compiler does not check against the tables, so a
// rename on either side must be repeated here or the pair points at nothing.
constexpr MirrorDef kMirrors[] = {
    {"Waypoint1", "bWaypoint"},           {"Event1", "bEvent"},
    {"MapFeature1", "bMapFeature"},       {"MapComment1", "bMapComment"},
    {"TrackPoint1", "bTrackPoint"},       {"CreatePoints", "bCreatePoint"},
    {"Mark1", "bGPScenter2"},             {"DragMap1", "bDragMap"},
    {"MenuShowTrack", "bShowTrack"},      {"ShowPointsonMap1", "bShowPoints"},
    {"PlotRoutesonMap1", "bShowRoute"},   {"ZoomWindow1", "bZoomWindow"},
    {"MapView1", "bMapView"},             {"IndexMap1", "bIndexMap"},
    {"NameSearch1", "bNameSearch"},       {"MapLegend1", "bLegend"},
    {"LocktoCurrentmapPath1", "bMapFindCurDir"},
};
// clang-format on

template <std::size_t N>
const MenuItemDef* FindIn(const MenuItemDef (&items)[N], const std::string& name)
{
    // The array comes in by reference, so its length is deduced and a table can grow without a
    // count to update. Names are compared exactly, case included, and the first match wins.
    for (const MenuItemDef& item : items)
        if (name == item.name) return &item;
    // Null stands for "not in this table"; FindMenuItem relies on it to go on to the next result.
    return nullptr;
}

// Gives a group of names one value for one property, adding to the end of the list and never
// replacing an earlier entry for the same name. Callers use that order to set a general rule first
// and its exceptions after it.
void Add(StateChanges& out, std::initializer_list<const char*> names, StateProp prop, bool value)
{
    for (const char* n : names) out.push_back({n, prop, value});
}

}  // namespace

// The name of the command a row runs: the handler the row gives, or else the row's name with
// "Click" added, so CloseMap1 gives "CloseMap1Click". Toolbar and popup rows refer to commands by
// these derived names.
std::string ItemHandler(const MenuItemDef& item)
{
    // Only a null handler gets the default. An empty text is not null and is returned as it is,
    // which lets a row say that it has no command.
    if (item.handler) return item.handler;
    return std::string(item.name) + "Click";
}

// The spans returned here and below look straight into constant arrays that live as long as the
// program, so a caller may keep them, or pointers to their rows, without copying.
std::span<const MenuDef> MainMenuTable() { return kMainMenu; }
std::span<const MenuItemDef> GpsObjectMenuTable() { return kGpsObjectMenu; }
std::span<const MenuItemDef> MapMenuTable() { return kMapMenu; }
std::span<const MenuItemDef> LoadMenuTable() { return kLoadMenu; }
std::span<const MenuItemDef> SaveMenuTable() { return kSaveMenu; }
std::span<const ToolButtonDef> MainToolbarTable() { return kToolbar; }
std::span<const ToolDividerDef> MainToolbarDividers() { return kDividers; }
std::span<const FilePanelButtonDef> FilePanelTable() { return kFilePanel; }
std::span<const MirrorDef> MirrorTable() { return kMirrors; }

// Turns a command's name back into words for the user by searching the main menu, then the load
// and save menus, then the toolbar. The first match wins: "WaypointList1Click" gives the menu's
// "Waypoint List", and the hint of the toolbar button bWpList is never reached.
std::string CaptionOfHandler(const std::string& handler)
{
    for (const MenuDef& menu : MainMenuTable())
        for (const MenuItemDef& item : menu.items)
            if (ItemHandler(item) == handler) return item.caption;
    for (const auto& items : {LoadMenuTable(), SaveMenuTable()})
        for (const MenuItemDef& item : items)
            if (ItemHandler(item) == handler) return item.caption;
    // A button without a caption shows only a picture, so its hint stands in as the text.
    for (const ToolButtonDef& button : MainToolbarTable())
        if (button.handler == handler) return *button.caption ? button.caption : button.hint;
    // An unknown handler comes back unchanged, so the result is never a failure to be tested for.
    // The two popup menus are not searched: "Test1Click", used only by the map popup, returns as
    // "Test1Click".
    return handler;
}

// Looks for a row by its own name in the main menu and then in the four other menus. Names of
// whole menus ("FileMenu"), of toolbar buttons and from the last column of a row ("N55") are not
// rows and give null, so callers must test the result. The pointer leads into the constant tables
// and stays valid.
const MenuItemDef* FindMenuItem(const std::string& name)
{
    for (const MenuDef& menu : kMainMenu)
        for (const MenuItemDef& item : menu.items)
            if (name == item.name) return &item;
    // All four tables are searched before the loop begins; the loop then takes the first result
    // that is not null, so this order decides if a name were ever used twice.
    for (auto* found : {FindIn(kGpsObjectMenu, name), FindIn(kMapMenu, name), FindIn(kLoadMenu, name),
                        FindIn(kSaveMenu, name)})
        if (found) return found;
    return nullptr;
}

// Works from the general to the particular: enable bShowGPS and hide the receiver menus, then
// apply the make's row, then let certain model texts overrule both. The list can therefore set
// "Lowrance" or bShowGPS more than once, and the last entry has to win. Applying it in another
// order, or keeping only the first entry for a name, would leave the wrong menu showing.
StateChanges ReceiverMenuStates(const std::string& make, const std::string& model)
{
    StateChanges out;
    out.push_back({"bShowGPS", StateProp::Enabled, true});
    // Hides each receiver menu first so that the menu of the make chosen before does not remain. A
    // new receiver menu must be added here, or it stays visible after a change to another make.
    Add(out, {"Lowrance", "LowranceWS1", "nmea_only1", "Garmin1", "Magellan1", "MLR1", "BruntonSilva1"},
        StateProp::Visible, false);
    // A make that is not in the table gives null: no menu is shown again, SimulatedGPS1 is left
    // alone and bShowGPS stays enabled, unless the model text below says otherwise.
    if (const ReceiverMake* row = FindReceiverMake(make)) {
        out.push_back({row->menu, StateProp::Visible, true});
        // Unchanged adds no entry at all, so SimulatedGPS1 keeps the state an earlier make gave
        // it; the other values set it one way or the other.
        if (row->simulatedMenu != SimulatedMenu::Unchanged)
            out.push_back({"SimulatedGPS1", StateProp::Enabled, row->simulatedMenu == SimulatedMenu::Enabled});
        if (row->nmeaOnly) out.push_back({"bShowGPS", StateProp::Enabled, false});
    }
    // The model is compared in capitals and by part, so "USR File" matches "USR FILE", and any
    // text around the mark does no harm.
    const std::string upper = UpperCaseText(model);
    const bool ws = upper.find("WS1") != std::string::npos;
    const bool usr = upper.find("USR FILE") != std::string::npos;
    if (ws || usr) {
        // Both sets get an entry each time, one shown and one hidden, so going from one model to
        // the other leaves no rows behind. For "USR File" ws is false: import, export and N43 are
        // hidden and the two USR rows shown. A model text with both marks counts as WS1, because
        // ws alone decides.
        Add(out,
            {"ImportWaypointsfromLowranceSoftware1", "ImportEventsfromLowranceSoftware1",
             "ExportWaypointstoLowranceSoftware1", "ExportEventstoLowranceSoftware1", "N43"},
            StateProp::Visible, ws);
        Add(out, {"LowranceLoadUSRFile1", "LowranceSaveUSRFile1"}, StateProp::Visible, !ws);
        // Comes after the make's row on purpose: that row may just have shown "Lowrance", and this
        // later entry hides it again in favour of LowranceWS1. The entry for bShowGPS below
        // likewise overrules the one that opened the list.
        out.push_back({"Lowrance", StateProp::Visible, false});
        out.push_back({"LowranceWS1", StateProp::Visible, true});
        out.push_back({"bShowGPS", StateProp::Enabled, false});
    }
    return out;
}

// The two commands are always opposites, in the main menu and the object popup together.
// ObjectPopupStates sets NavigateTo1 and CancelNavigation2 again each time the popup is prepared,
// since a map feature may have nothing to navigate to; this function knows nothing of the object.
StateChanges NavigationStates(bool navigating)
{
    StateChanges out;
    Add(out, {"NavigateTo", "NavigateTo1"}, StateProp::Enabled, !navigating);
    Add(out, {"CancelNavigation1", "CancelNavigation2"}, StateProp::Enabled, navigating);
    return out;
}

// Start and stop are exact opposites, so only one can be chosen at a time. The two rows for
// setting a waypoint at the position, one in the main menu and one in the map popup, are enabled
// only while running.
StateChanges MovingMapStates(bool running)
{
    StateChanges out;
    out.push_back({"StartCommunication1", StateProp::Enabled, !running});
    out.push_back({"StopCommunication1", StateProp::Enabled, running});
    Add(out, {"ManOverboard", "SetWaypointPosition1"}, StateProp::Enabled, running);
    return out;
}

// These rows start disabled in their tables, which equals the result for false. PrintMapImage1 and
// PrintMapImage2 are the same command in the main menu and the map popup, so both must be listed.
StateChanges MapImageStates(bool imageShown)
{
    StateChanges out;
    Add(out, {"CheckCalibration1", "PrintMapImage1", "PrintMapImage2", "SaveMaptoBitmapFile1"}, StateProp::Enabled,
        imageShown);
    return out;
}

// Disables rows of the map popup only; the matching main menu rows, such as Configuration1 and
// Grids1, are not affected. Closemap2 is also set by MapCreateEditStates, and neither function
// knows the other's state, so the list applied last decides for it.
StateChanges CalibrationPanelStates(bool panelOpen)
{
    StateChanges out;
    Add(out, {"Closemap2", "Configuration2", "FindMapatCursor1", "GridSetup1", "Print3", "ShowCompassatCursor1"},
        StateProp::Enabled, !panelOpen);
    return out;
}

// Works on two properties: menus, rows and the map search buttons are disabled, while the file
// panel buttons are hidden. The receiver menus are changed here through Enabled and in
// ReceiverMenuStates through Visible, so ending an edit does not bring back a menu that the
// receiver's make keeps hidden.
StateChanges MapCreateEditStates(bool editing)
{
    StateChanges out;
    Add(out,
        {"CloseMap1", "ClearMap1", "ImportMap1", "LoadBitmap1", "LocateMaps1", "LowranceWS1", "Lowrance",
         "Magellan1", "Garmin1", "nmea_only1", "MovingMapMenu", "NavigationMenu", "OpenRecentMaps1", "Closemap2",
         "LoadMap", "bNorth", "bSouth", "bEast", "bWest", "bCenter"},
        StateProp::Enabled, !editing);
    Add(out, {"MapFileButton", "WptFileButton", "EventFileButton", "SaveAllButton", "TrackFileButton",
              "RouteFileButton"},
        StateProp::Visible, !editing);
    return out;
}

// Sets the object popup for one clicked object: first which rows the kind shows, then which of
// them can be used. Nearly every row gets a visible entry whether true or false, because the same
// popup is used again for the next object and must not keep rows from the last one.
ObjectPopupState ObjectPopupStates(const ObjectPopupContext& c)
{
    using P = PopupObjectKind;
    // An event and a map comment set none of these four. They get the common rows, Hide1 and N6,
    // and the rows tied to a waypoint, feature or track point are hidden.
    const bool wp = c.kind == P::Waypoint, mf = c.kind == P::MapFeature, tp = c.kind == P::TrackPoint,
               pt = c.kind == P::Point;
    ObjectPopupState state;
    StateChanges& out = state.changes;
    Add(out, {"CloseMenu2", "Properties1", "FindMap1", "Delete1"}, StateProp::Visible, true);
    out.push_back({"Hide1", StateProp::Visible, !tp && !pt});
    // N6 is named in the Properties1 row but is shown by a rule of its own: for a track point it
    // goes while Properties1 stays.
    out.push_back({"N6", StateProp::Visible, !tp});
    out.push_back({"ShowAttachment1", StateProp::Visible, wp || mf});
    Add(out, {"NavigateTo1", "CancelNavigation2", "N55"}, StateProp::Visible, wp || mf);
    const ReceiverMake* make = FindReceiverMake(c.gpsMake);
    // An unknown make gives null, so the pointer is tested first; with no known receiver the row
    // for sending one waypoint is hidden along with N19.
    const bool sendable = make && make->sendsSingleWaypoint;
    Add(out, {"UploadSingleWaypoint1", "N19"}, StateProp::Visible, wp && sendable);
    Add(out, {"ProjectNewWaypoint1", "MarkNearestWaypoints2", "CreateaMapFeature1", "CreateaTrackPoint1"},
        StateProp::Visible, wp);
    // N32 belongs to the ProjectNewWaypoint1 row, which only a waypoint shows, yet it also stays
    // for a track point, whose own rows come further down. Hiding it with its row would be wrong
    // for track points.
    out.push_back({"N32", StateProp::Visible, wp || tp});
    Add(out, {"TpCreateWaypoint1", "NewTrackSection1", "SnaptoClosestTrackPoint1", "SnaptoClosestTrackLine1",
              "DeleteSplittrack1"},
        StateProp::Visible, tp);

    // A feature is navigated to through its waypoint number: without one there is nothing to go to.
    out.push_back({"NavigateTo1", StateProp::Enabled, !c.navigating && !(mf && c.featureWaypoint == -1)});
    // Enabled is set for any kind, even where the row is hidden, so the state is right whichever
    // object comes next.
    out.push_back({"CancelNavigation2", StateProp::Enabled, c.navigating});
    // A blank attachment leaves the row visible but greyed for a waypoint or a feature. For other
    // kinds the attachment text is ignored, even if it is filled.
    const bool attached = (wp || mf) && !IsBlank(c.attachment);
    out.push_back({"ShowAttachment1", StateProp::Enabled, attached});
    // Finds ".map" in any case and anywhere in the text, not only at its end, so both "bay.map"
    // and "BAY.MAP" change the caption. Otherwise attachmentCaption keeps the value
    // ObjectPopupState starts with.
    if (attached && UpperCaseText(c.attachment).find(".MAP") != std::string::npos)
        state.attachmentCaption = "Load Attached Map";
    // For other kinds no entry is made, so the check mark keeps its last value; that is not seen,
    // as the row is hidden for them.
    if (tp) out.push_back({"NewTrackSection1", StateProp::Checked, c.newSegment});
    return state;
}

// Gives each kind of object its fixed two-letter text. The texts are in small letters and are part
// of what callers compare or pass on, so they should not be changed here alone.
std::string FindMapMode(PopupObjectKind kind)
{
    // The switch has no default, so compilers that check enum switches can warn when a new kind is
    // added without a text.
    switch (kind) {
    case PopupObjectKind::Waypoint: return "wp";
    case PopupObjectKind::Event: return "ev";
    case PopupObjectKind::MapFeature: return "mf";
    case PopupObjectKind::MapComment: return "mc";
    case PopupObjectKind::Point: return "pt";
    case PopupObjectKind::TrackPoint: return "tp";
    }
    // Reached only by a value that is none of the listed kinds; the empty text then stands for no
    // mode.
    return "";
}

}  // namespace core
