// The bulk read and write of the settings file: defaults, a file written by hand from
// the key table, the write order, the round trip and the checks.
#include "app/configuration.h"

#include "core/globals.h"
#include "core/receiver_tables.h"
#include "data/map_calibration.h"
#include "gps/garmin_symbols.h"
#include "platform/cp1252.h"
#include "platform/profile_file.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/ini_keys.h"
#include "tests/support/settings_fixture.h"
#include "windows/symbol_lists.h"
#include "tests/support/config_hooks_without_main_window.h"

#include <sys/stat.h>

namespace {

using namespace app;

// Shared ground for the settings tests. The base fixture supplies the folder, iniPath and the file
// helpers; this class adds scripted dialogs and a look at the key order on disk. Googletest builds
// a fresh fixture object for each test, so a message recorded in one test does not reach the next.
class ConfigurationTest : public SettingsFolderTest {
protected:
    // Reads the file from disk again at each call, so it reports what a write left there and not
    // what a Configuration holds in memory. Call it after WriteSettings.
    std::vector<std::string> KeyOrder(const std::string& section) const
    {
        return testsupport::IniKeys(ReadFile(iniPath), section);
    }
    void TearDown() override
    {
        SettingsFolderTest::TearDown();
    }
    // Messages pile up here during a test. That is why later checks look at Texts().back() for the
    // latest one, and why a count per step needs asked cleared first.
    platform::ScriptedDialogs dialogs;
};

// With no trovim.ini in the folder, each value checked here must come from the defaults of the
// reading code. A changed default shows up here first.
TEST_F(ConfigurationTest, NoSettingsFileGivesTheTableDefaults)
{
    Configuration config;
    // The hooks go in before the read, because ReadSettings itself calls some of them, such as
    // PlaceMainWindow, which places the main window.
    config.hooks = testsupport::ConfigHooksWithoutMainWindow();
    config.ReadSettings();
    EXPECT_TRUE(core::TheSettings().MainWindowMaximized);
    EXPECT_FALSE(core::TheSettings().FirstSettingsRead);
    EXPECT_EQ(core::TheSettings().GpsMake, "magellan");
    EXPECT_EQ(core::TheSettings().GpsModel, "315");
    EXPECT_EQ(core::TheSettings().SymbolSetName, "magellan");
    EXPECT_EQ(core::TheSettings().WaypointCharsetCode, "mag");
    EXPECT_EQ(core::TheSettings().GpsComPort, 1);
    EXPECT_EQ(core::TheSettings().GpsBaudRate, 9600);
    EXPECT_EQ(core::TheSettings().NmeaBaudRate, 4800);
    EXPECT_EQ(core::TheSettings().SerialDriver, 2);
    // A missing capacity key gives the key's default, not the model's value (500).
    EXPECT_EQ(core::TheSettings().WaypointCapacity, 250);
    // Reading fills two places: the typed setting and the text of its dialog box. WriteSettings
    // later works from box text, so the two must agree after a read.
    EXPECT_EQ(config.boxes.NumWp, "250");
    EXPECT_EQ(core::TheSettings().TrackPointCapacity, 2000);
    // No DATA folder exists yet, so the data path falls back to the program folder itself. The
    // second read below shows the other choice.
    EXPECT_EQ(core::TheProgramFiles().DataFilePath, folder);
    EXPECT_EQ(core::TheProgramFiles().AutoTrackLogFileName, folder + "/mmTrack.plt");
    EXPECT_EQ(core::TheMapSession().PositionFormat, "utm");
    EXPECT_EQ(core::TheMapSession().LatLonFormat, "dm");
    EXPECT_EQ(core::TheMapSession().DisplayDatumIndex, 0);
    EXPECT_EQ(core::TheMapSession().UserGridLat0, 777.0);
    EXPECT_EQ(core::TheSettings().ElevationSettings.Paths[0], folder + "/Elevation Data/Demo Data");
    EXPECT_EQ(core::TheSettings().ElevationSettings.Paths[1], folder);
    // Falling back to defaults is silent: a first start without a settings file must not greet the
    // user with messages.
    EXPECT_TRUE(dialogs.asked.empty());

    std::filesystem::create_directories(folder + "/DATA");
    // The same Configuration may read again. The first read created no settings file, so the path
    // is a default once more, and this time the DATA folder is found and chosen.
    config.ReadSettings();
    EXPECT_EQ(core::TheProgramFiles().DataFilePath, folder + "/DATA");
}

// Written by hand from the key table.
const char* const kHandWritten =
    "[System]\r\n"
    "Load Last Map=1\r\n"
    "Map Scroll Increment=0x32\r\n"
    "Alternate Grid=5\r\n"
    "Window Position=1\r\n"
    "Window Top=10\r\n"
    "Window Left=20\r\n"
    "Window Width=800\r\n"
    "Window Height=600\r\n"
    "Last Map File Path=/maps/last\r\n"
    "Data File Datum=Nowhere Datum\r\n"
    "[Map Images]\r\n"
    "Check Drives=DZC\r\n"
    "Image File Path 2=/images/two/\r\n"
    "Image File Path 3 Active=0\r\n"
    "[Maps]\r\n"
    "Map Distance=Miles\r\n"
    "Map Region=Chile (SW)\r\n"
    "Lat/Long Display Format=Degrees\r\n"
    "User Grid Lat0=-37,5\r\n"
    "User Grid X0=500000.00\r\n"
    "Use Map User Grid=1\r\n"
    "Display Datum=WGS 84\r\n"
    "[Navigation]\r\n"
    "Default Pointer=2\r\n"
    "Default Pointer Scale=25\r\n"
    "Route Waypoint Proximity Distance=150.7\r\n"
    "Track Log Distance=12,5\r\n"
    "[GPS]\r\n"
    "GPS Make=Garmin\r\n"
    "GPS Model=GPSMAP 176\r\n"
    "GPS Symbol Set=Garmin eTrex Vista\r\n"
    "Number of Routes=150\r\n"
    "Number of Waypoints=abc\r\n"
    "Number of Events=700\r\n"
    "[Waypoints]\r\n"
    "Reserved Waypoint Lower=10\r\n"
    "Reserved Waypoint Upper=20\r\n"
    "[GPS Communication]\r\n"
    "Com Port=2\r\n"
    "NMEA Baud Rate=38400\r\n"
    "Parity=Odd\r\n"
    "Stopbits=2\r\n"
    "Serial Driver=0\r\n"
    "[AutoPilot Communication]\r\n"
    "Com Port=2\r\n"
    "Baud Rate=1200\r\n"
    "[Range Rings]\r\n"
    "Ring Radius=100\r\n"
    "Radius Unit=Yards\r\n"
    "[Function Keys]\r\n"
    "F5=17\r\n";

// Feeds the reader values that need converting, clamping or rejecting, and checks the setting, and
// in places the box, that each one ends in. The expected numbers follow from the text of
// kHandWritten, so change both together.
TEST_F(ConfigurationTest, HandWrittenFileIsReadByTheKeyTable)
{
    WriteFile("trovim.ini", kHandWritten);
    Configuration config;
    config.hooks = testsupport::ConfigHooksWithoutMainWindow();
    // The drive list has to be filled before the read, since the read matches the stored letters
    // against it and ticks the entries found.
    config.boxes.cDriveList = {{"C: system", false}, {"D: data", false}};
    // Starts as true so that the false expected below proves two things: the hook was called, and
    // it was told not to maximize.
    bool placedMaximized = true;
    config.hooks.PlaceMainWindow = [&](bool maximized) { placedMaximized = maximized; };
    config.ReadSettings();

    EXPECT_TRUE(core::TheSettings().LoadLastMap);
    // The stored text is hexadecimal: 0x32 is 3 * 16 + 2 = 50.
    EXPECT_EQ(core::TheSettings().MapScrollIncrement, 50);
    // Alternate Grid=5 selects the user grid, which also enables the button for setting that grid
    // up.
    EXPECT_EQ(core::TheMapSession().PositionFormat, "user");
    EXPECT_TRUE(config.boxes.bUserSetupEnabled);
    EXPECT_FALSE(placedMaximized);
    EXPECT_FALSE(core::TheSettings().MainWindowMaximized);
    EXPECT_EQ(core::TheSettings().MainWindowWidth, 800);
    EXPECT_EQ(core::TheMapSession().DataFileDatumIndex, 118);  // unknown names give WGS 84
    // "DZC" loses its Z, which has no entry in the drive list, while D and C keep the order they
    // had in the file.
    EXPECT_EQ(core::TheSettings().CheckDriveLetters, "DC");
    EXPECT_TRUE(config.boxes.cDriveList[0].Checked);
    // Keys count paths from 1 and the array from 0, so "Image File Path 2" lands in element 1. The
    // trailing slash of "/images/two/" is dropped on the way.
    EXPECT_EQ(core::TheSettings().ImageFilePaths[1], "/images/two");
    EXPECT_FALSE(core::TheSettings().ImageFilePathActive[2]);
    EXPECT_EQ(core::TheSettings().DistanceUnit, "Miles");
    // The proximity unit follows from the map distance unit: Miles gives Feet.
    EXPECT_EQ(config.boxes.RwpProximity, "Feet");
    // The hemispheres come from the letters in brackets at the end of the region name: "(SW)"
    // gives S and W.
    EXPECT_EQ(core::TheSettings().RegionHemisphereNS, "S");
    EXPECT_EQ(core::TheSettings().RegionHemisphereEW, "W");
    EXPECT_EQ(core::TheMapSession().LatLonFormat, "d");
    // A decimal comma is accepted as well as a point: "-37,5" reads as -37.5, and "500000.00" on
    // the next line as 500000.
    EXPECT_DOUBLE_EQ(core::TheMapSession().UserGridLat0, -37.5);
    EXPECT_DOUBLE_EQ(core::TheMapSession().UserGridX0, 500000.0);
    EXPECT_EQ(core::TheMapSession().DisplayDatumIndex, 118);
    // The setting is one higher than the stored number: 2 in the file becomes 3.
    EXPECT_EQ(core::TheSettings().PointerStyle, 3);
    // The file keeps the scale in tenths: 25 / 10 = 2.5.
    EXPECT_DOUBLE_EQ(core::TheSettings().PointerScale, 2.5);
    // The fraction is cut off, not rounded: 150.7 gives 150, where rounding would give 151.
    EXPECT_EQ(core::TheSettings().RouteWaypointProximity, 150);
    EXPECT_DOUBLE_EQ(core::TheSettings().TrackLogDistance, 12.5);

    // The file holds the make as the caption "Garmin"; the setting holds the lower-case name. The
    // model on the next line keeps its caption unchanged.
    EXPECT_EQ(core::TheSettings().GpsMake, "garmin");
    EXPECT_EQ(core::TheSettings().GpsModel, "GPSMAP 176");
    // The eMap's set is applied: its 77 symbols of the Garmin set.
    EXPECT_EQ(core::TheSettings().SymbolSetName, "garmin");
    EXPECT_EQ(windows::SymbolEntryTexts("garmin").size(), 77u);
    // The stored 150 is above what the program can hold, so it is reduced to 100 in the setting
    // and in the box. This is the cut that raises the message checked at the end.
    EXPECT_EQ(core::TheSettings().NumRoutes, 100);
    EXPECT_EQ(config.boxes.NumRoutesEdit, "100");
    // A stored number that is no integer takes its default and the reading goes on.
    EXPECT_EQ(core::TheSettings().WaypointCapacity, 250);
    EXPECT_EQ(core::TheSettings().EventCapacity, 700);
    // The box still shows the 10 from the file, although the range in force is emptied for this
    // make.
    EXPECT_EQ(config.boxes.LowReservedWpSpin, 10);
    EXPECT_EQ(core::TheSettings().ReservedWaypointRange.First, 0);  // Garmin: no reserved range
    EXPECT_EQ(core::TheSettings().ReservedWaypointRange.Last, 0);
    // The line settings are held as code numbers, not as the stored text: "Odd" becomes 2 and a
    // stop bits text of "2" becomes 1.
    EXPECT_EQ(core::TheSettings().GpsParity, 2);
    EXPECT_EQ(core::TheSettings().GpsStopBits, 1);
    // A stored 0 gives 1 here, while a missing key gives 2, so the absent key and the zero must be
    // kept apart.
    EXPECT_EQ(core::TheSettings().SerialDriver, 1);
    // The autopilot on the GPS port shares its line settings; the read values stay.
    EXPECT_EQ(config.boxes.cfgapBaudRate, "38400");
    EXPECT_FALSE(config.boxes.cfgapLineBoxesEnabled);
    EXPECT_EQ(core::TheSettings().ApBaudRate, 1200);
    // The radius is converted to metres while reading: 100 yards * 0.9144 = 91.44.
    EXPECT_NEAR(core::TheSettings().RangeRings.RadiusMetres, 91.44, 1e-9);
    // The index is the number of the key, so F5 is element 5.
    EXPECT_EQ(core::TheSettings().FunctionKeyCommands[5], 17);

    // The only message: the routes warning (no symbol-set question while reading).
    ASSERT_EQ(dialogs.Texts().size(), 1u);
    EXPECT_EQ(dialogs.Texts()[0],
              "The Number of Routes specified for the GPS exceeded the capacity of the Software and has been reduced.");
}

// Reads the hand-written file, writes it out anew, wipes the globals and reads the result.
// Conversions made on reading, such as the pointer number that gains one, must be undone on
// writing or the values drift with each save.
TEST_F(ConfigurationTest, WriteThenReadGivesTheSameSettings)
{
    WriteFile("trovim.ini", kHandWritten);
    Configuration first;
    first.hooks = testsupport::ConfigHooksWithoutMainWindow();
    first.ReadSettings();
    // Without this the write would start from the old file, and a key that WriteSettings forgot
    // could survive from there and hide the loss.
    std::filesystem::remove(iniPath);
    ASSERT_TRUE(first.WriteSettings());

    // make_tuple copies numbers and strings, where std::tie would hold references. The copies are
    // needed because the second read overwrites the same global objects.
    const auto before = std::make_tuple(
        core::TheSettings().LoadLastMap, core::TheSettings().MapScrollIncrement, core::TheMapSession().PositionFormat,
        core::TheSettings().DistanceUnit, core::TheSettings().RegionHemisphereNS, core::TheMapSession().LatLonFormat,
        core::TheMapSession().UserGridLat0, core::TheMapSession().UserGridX0, core::TheSettings().PointerStyle,
        core::TheSettings().PointerScale, core::TheSettings().GpsMake, core::TheSettings().GpsModel,
        core::TheSettings().SymbolSetName, core::TheSettings().NumRoutes, core::TheSettings().EventCapacity,
        core::TheSettings().GpsParity, core::TheSettings().GpsStopBits, core::TheSettings().SerialDriver,
        core::TheSettings().TrackLogDistance, core::TheSettings().ImageFilePaths,
        core::TheSettings().ImageFilePathActive, core::TheSettings().MainWindowWidth,
        core::TheMapSession().CompassRose.Direction);
    // The reset makes the second read prove itself: a value that never reached the file would
    // otherwise still be there from the first read. The program folder is set again after the
    // reset and before that read.
    core::InitGlobals();
    core::TheProgramFiles().ProgramFolder = folder;
    Configuration second;
    second.hooks = testsupport::ConfigHooksWithoutMainWindow();
    second.ReadSettings();
    // Tuples compare by position, so a setting added to the list above must be added here at the
    // same place.
    const auto after = std::make_tuple(
        core::TheSettings().LoadLastMap, core::TheSettings().MapScrollIncrement, core::TheMapSession().PositionFormat,
        core::TheSettings().DistanceUnit, core::TheSettings().RegionHemisphereNS, core::TheMapSession().LatLonFormat,
        core::TheMapSession().UserGridLat0, core::TheMapSession().UserGridX0, core::TheSettings().PointerStyle,
        core::TheSettings().PointerScale, core::TheSettings().GpsMake, core::TheSettings().GpsModel,
        core::TheSettings().SymbolSetName, core::TheSettings().NumRoutes, core::TheSettings().EventCapacity,
        core::TheSettings().GpsParity, core::TheSettings().GpsStopBits, core::TheSettings().SerialDriver,
        core::TheSettings().TrackLogDistance, core::TheSettings().ImageFilePaths,
        core::TheSettings().ImageFilePathActive, core::TheSettings().MainWindowWidth,
        core::TheMapSession().CompassRose.Direction);
    EXPECT_TRUE(before == after);
    // Numbers are written with a decimal point and nine decimals, whatever form they were read in:
    // "-37,5" comes back as "-37.500000000".
    EXPECT_EQ(platform::ProfileDocument::Load(iniPath).ReadString("Maps", "User Grid Lat0", ""), "-37.500000000");
}

// Starts without a settings file, so the order on disk is purely that of the write calls. The
// lists are compared whole: a new key must be entered here at its place, and an extra, missing or
// moved one fails.
TEST_F(ConfigurationTest, KeysAreWrittenInTheirOrder)
{
    Configuration config;
    config.hooks = testsupport::ConfigHooksWithoutMainWindow();
    config.ReadSettings();
    ASSERT_TRUE(config.WriteSettings());
    // Not each key that is read is written here: "Last Map File Path", present in the hand-written
    // file, is absent from this list.
    EXPECT_EQ(KeyOrder("System"),
              (std::vector<std::string>{"Load Last Map", "Load Last Zoom", "Show Map View", "Show Zoom Window",
                                        "Ask Before Quitting", "Data File Datum", "Data File Path", "Map File Path",
                                        "Alternate Grid", "Window Position", "Window Top", "Window Left",
                                        "Window Width", "Window Height", "Map Scroll Increment"}));
    // The four paths come first and their Active flags last, with Check Drives between, so a path
    // and its flag are not neighbours.
    EXPECT_EQ(KeyOrder("Map Images"),
              (std::vector<std::string>{"Check CD for Map Image", "Image File Path 1", "Image File Path 2",
                                        "Image File Path 3", "Image File Path 4", "Check Drives",
                                        "Image File Path 1 Active", "Image File Path 2 Active",
                                        "Image File Path 3 Active", "Image File Path 4 Active"}));
    EXPECT_EQ(KeyOrder("GPS"),
              (std::vector<std::string>{"GPS Make", "GPS Model", "GPS Symbol Set", "Number of Waypoints",
                                        "Waypoint Name Length", "Number of Events", "Number of Plot Trails",
                                        "Number of Plot Points", "Number of Routes", "Number of Waypoints per Route",
                                        "GPS Datum", "GPS NMEA Output Datum", "Garmin Warning", "GPS Debug"}));
    EXPECT_EQ(KeyOrder("Maps"),
              (std::vector<std::string>{"MapView Thumbnail", "Map Distance", "Map Speed", "Altitude Unit",
                                        "Bearing Unit", "Distance Calc", "Lat/Long Display Format", "Map Region",
                                        "Keep Map Objects", "Keep Zoom Level", "User Grid Lat0", "User Grid Lon0",
                                        "User Grid K0", "User Grid X0", "User Grid Y0", "Use Map User Grid",
                                        "Blank Map Datum"}));
    // The compass rose keys, written from the settings, have their cross length before
    // their direction.
    EXPECT_EQ(KeyOrder("Navigation"),
              (std::vector<std::string>{"NMEA Update Rate", "Track Log Distance", "Track Log Units", "Dock Controls",
                                        "Current Map Dir", "Ignore Map With Error", "Track Tail Length",
                                        "Scroll Method", "Default Pointer", "Default Pointer Scale", "Pointer Color",
                                        "Pointer Solid Color", "Project Track Line", "Project Track Line Width",
                                        "Project Track Line Color", "Show Compass Rose", "Compass Rose Size",
                                        "Compass Rose Circle Color", "Compass Rose Line Color",
                                        "Compass Rose Circle Width", "Compass Rose Line Width",
                                        "Compass Rose Cross Length", "Compass Rose Direction", "Check NMEA Check Sum",
                                        "Use Depth Sentence", "Always Check for New Map", "Always Check Map Interval",
                                        "Show Leg Details", "Show Line From Position", "Distance Color",
                                        "Route Waypoint Proximity Distance", "Alarm Duration"}));
    EXPECT_EQ(KeyOrder("GPS Simulator"), (std::vector<std::string>{"Units", "Initial Zoom Range", "Waypoint Show Format"}));
    // The two communication sections share key names such as "Com Port" and "Baud Rate", so the
    // section is what tells them apart.
    EXPECT_EQ(KeyOrder("GPS Communication"), (std::vector<std::string>{"Com Port", "Baud Rate", "NMEA Baud Rate",
                                                                       "Parity", "Stopbits", "Use PVT", "Serial Driver"}));
    EXPECT_EQ(KeyOrder("AutoPilot Communication"),
              (std::vector<std::string>{"Active", "Com Port", "Baud Rate", "Parity", "Output Interval", "APB Out",
                                        "RMB Out", "RMC Out", "BWC Out"}));
    // Sections appear in the order first written.
    EXPECT_EQ(platform::ProfileDocument::FromText(ReadFile(iniPath)).ReadSections(),
              (std::vector<std::string>{"System", "Map Images", "Maps", "Navigation", "GPS", "Waypoints", "Routes",
                                        "Plot Trail", "Track Control", "GPS Simulator", "GPS Communication",
                                        "AutoPilot Communication"}));
}

// Covers two refusals: a box whose text is no number, and a file that may not be written. Neither
// may leave a changed or half-written file behind.
TEST_F(ConfigurationTest, BadBoxOrReadOnlyFileWritesNothing)
{
    Configuration config;
    config.hooks = testsupport::ConfigHooksWithoutMainWindow();
    config.ReadSettings();
    // Changed after the read, as a user typing in the box would do; a read would put valid text
    // back.
    config.boxes.NumEv = "12x";
    EXPECT_FALSE(config.WriteSettings());
    // The box is checked before the file is touched, so the failed write does not even create one.
    EXPECT_FALSE(std::filesystem::exists(iniPath));
    // Guards the next line: back() on an empty list is undefined.
    ASSERT_FALSE(dialogs.Texts().empty());
    EXPECT_EQ(dialogs.Texts().back(), "No. of Events: '12x' is not a valid integer value");

    // The box is made valid again so that the file's mode is the one obstacle left.
    config.boxes.NumEv = "500";
    WriteFile("trovim.ini", "[System]\r\nLoad Last Map=1\r\n");
    // Read-only for its owner too. Replacing a file by a rename needs rights on the folder and not
    // on the file, so a save working that way must look at the file itself to respect this mode.
    chmod(iniPath.c_str(), 0444);
    EXPECT_FALSE(config.Save());
    EXPECT_EQ(dialogs.Texts().back(), "Unable to write to " + platform::PathInMessage(iniPath));
    // Compares the bytes, so a refused save that had truncated or partly rewritten the file would
    // be caught.
    EXPECT_EQ(ReadFile(iniPath), "[System]\r\nLoad Last Map=1\r\n");
}

// Follows one number through the dialog: choosing the model puts its 3000 waypoints in the box
// uncut, and the cut to 1000 happens when saving.
TEST_F(ConfigurationTest, CapacitiesAreCutWhenSaving)
{
    Configuration config;
    config.hooks = testsupport::ConfigHooksWithoutMainWindow();
    config.ReadSettings();
    config.boxes.cGPSModel = "GPSMAP 176";
    // Setting the box text alone does nothing; this call stands for the change event and loads the
    // model's values into the other boxes.
    config.GpsModelChange(true);
    EXPECT_EQ(config.boxes.NumWp, "3000");
    EXPECT_EQ(dialogs.Texts().back(), core::kSymbolSetMissingMessage);
    ASSERT_TRUE(config.WriteSettings());
    // The write corrects the box as well, so the dialog shows the same 1000 that went to the file.
    EXPECT_EQ(config.boxes.NumWp, "1000");
    EXPECT_EQ(dialogs.Texts().back(),
              "The Number of Waypoints specified for the GPS exceeded the capacity of the Software and has been "
              "reduced.");
    EXPECT_EQ(platform::ProfileDocument::Load(iniPath).ReadString("GPS", "Number of Waypoints", ""), "1000");
}

// Both reads use the same file with "Use Map User Grid=1". The difference is whether a map is
// loaded: without one the grid values of the file stand, with one the map's projection replaces
// them.
TEST_F(ConfigurationTest, MapUserGridIsCopiedOnlyFromALoadedMap)
{
    WriteFile("trovim.ini",
              "[Maps]\r\nUser Grid Lat0=10\r\nUser Grid Lon0=20\r\nUser Grid K0=0.9996\r\n"
              "User Grid X0=500000\r\nUser Grid Y0=0\r\nUse Map User Grid=1\r\n");
    Configuration noMap;
    noMap.hooks = testsupport::ConfigHooksWithoutMainWindow();
    noMap.ReadSettings();
    EXPECT_DOUBLE_EQ(core::TheMapSession().UserGridLat0, 10.0);
    EXPECT_DOUBLE_EQ(core::TheMapSession().UserGridX0, 500000.0);

    // The projection is filled in before the second read because the copy is made during reading;
    // values set afterwards would not reach the user grid.
    core::TheMapSession().MapLoaded = true;
    geodesy::MapProjection().ProjOriginLat = -41.0;
    geodesy::MapProjection().ProjCentralMeridian = 173.0;
    geodesy::MapProjection().ProjScaleFactor = 0.9996;
    geodesy::MapProjection().ProjFalseEasting = 1600000.0;
    geodesy::MapProjection().ProjFalseNorthing = 10000000.0;
    Configuration withMap;
    withMap.hooks = testsupport::ConfigHooksWithoutMainWindow();
    withMap.ReadSettings();
    // The file still says 10 for this value and 0 for the false northing, so -41 and 10000000 can
    // only have come from the map.
    EXPECT_DOUBLE_EQ(core::TheMapSession().UserGridLat0, -41.0);
    EXPECT_DOUBLE_EQ(core::TheMapSession().UserGridY0, 10000000.0);
}

// Drives the make and model handlers from the boxes, without reading a settings file first.
// Choosing a make also picks a model, and the model supplies capacities, symbol set and allowed
// name characters.
TEST_F(ConfigurationTest, MakeAndModelChoicesFillTheBoxes)
{
    Configuration config;
    config.hooks = testsupport::ConfigHooksWithoutMainWindow();
    // Starts at 4800 so that the switch to 9600 for Garmin can be seen.
    config.boxes.configBaudRate = "4800";
    config.boxes.cGpsMake = "Garmin";
    config.GpsMakeChange();
    EXPECT_EQ(config.boxes.cGPSModel, "Other Garmins");
    EXPECT_EQ(config.boxes.cGpsSymbolSet, "Garmin Symbols");
    EXPECT_EQ(config.boxes.cmGpsUDdatum, "WGS 84");
    EXPECT_EQ(config.boxes.configBaudRate, "9600");
    EXPECT_TRUE(config.boxes.bSymbolSetCreateEnabled);
    const std::vector<std::string> capacities = {config.boxes.NumWp,          config.boxes.NumEv,
                                                 config.boxes.NumPlotPoints,  config.boxes.NumPlotTrails,
                                                 config.boxes.WpNameLengthEdit, config.boxes.NumRoutesEdit,
                                                 config.boxes.NumWpRoutesEdit};
    // In the order gathered above: 500 waypoints, 500 events, 1024 plot points, 1 plot trail,
    // names of 6 characters, 20 routes and 30 waypoints per route.
    EXPECT_EQ(capacities, (std::vector<std::string>{"500", "500", "1024", "1", "6", "20", "30"}));
    EXPECT_TRUE(dialogs.asked.empty());

    config.boxes.cGpsMake = "Brunton/Silva";
    config.boxes.configBaudRate = "9600";
    config.GpsMakeChange();
    // The change of make turns 9600 into 4800 here, but leaves the 19200 tried next alone, so a
    // rate picked by the user outside that pair is not lost.
    EXPECT_EQ(config.boxes.configBaudRate, "4800");
    config.boxes.configBaudRate = "19200";
    config.GpsMakeChange();
    EXPECT_EQ(config.boxes.configBaudRate, "19200");

    config.boxes.cGpsMake = "Lowrance";
    // The make has to be handled before the model is set, since this call puts a model of its own
    // choice in the box and would overwrite an earlier one.
    config.GpsMakeChange();
    config.boxes.cGPSModel = "iFinder (USR File)";
    config.GpsModelChange(true);
    EXPECT_EQ(core::TheSettings().SymbolSetName, "lei42");
    // The model also decides which characters a waypoint name may hold: this one takes '#' but no
    // lower-case letters.
    EXPECT_TRUE(core::TheSettings().WaypointNameChars.test('#'));
    EXPECT_FALSE(core::TheSettings().WaypointNameChars.test('a'));
    config.boxes.cGPSModel = "Other MLR";  // no row: the previous model's values stay
    config.GpsModelChange(true);
    EXPECT_EQ(core::TheSettings().SymbolSetName, "lei42");
    EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(ConfigurationTest, BaudAndPortChecks)
{
    Configuration config;
    config.hooks = testsupport::ConfigHooksWithoutMainWindow();
    config.boxes.cGpsMake = "Magellan";
    config.boxes.configBaudRate = "19200";
    // Pairs a model with whether 19200 baud brings up a message: the Map 330 does, the other two
    // Magellan models do not.
    const std::pair<const char*, bool> models[] = {{"Map 330", true}, {"Meridian Gold", false}, {"SporTrak Pro", false}};
    for (const auto& [model, warns] : models) {
        // Cleared for each model, or the message of the first would be counted again for the next
        // two.
        dialogs.asked.clear();
        config.boxes.cGPSModel = model;
        config.BaudRateChange();
        EXPECT_EQ(dialogs.asked.size(), warns ? 1u : 0u) << model;
    }
    config.boxes.configComPort = "3";
    config.boxes.configNMEAbaudrate = "4800";
    config.boxes.configParity = "Even";
    config.boxes.cfgapComPort = "3";
    config.boxes.cfgapBaudRate = "9600";
    // Both devices are on port 3, so the autopilot boxes are locked and take over the GPS line's
    // NMEA rate of 4800 and its parity. Neither the 19200 of the other GPS rate nor the
    // autopilot's own 9600 is shown.
    config.ComPortChange();
    EXPECT_TRUE(config.PortSettingsChanged);
    EXPECT_FALSE(config.boxes.cfgapLineBoxesEnabled);
    EXPECT_EQ(config.boxes.cfgapBaudRate, "4800");
    EXPECT_EQ(config.boxes.cfgapParity, "Even");
    config.boxes.cfgapComPort = "4";
    // Moving the autopilot to port 4 ends the sharing, and its line boxes can be edited again.
    config.ComPortChange();
    EXPECT_TRUE(config.boxes.cfgapLineBoxesEnabled);
}

TEST_F(ConfigurationTest, UserSymbolSetsComeFromTheirFile)
{
    // Three spellings of the key: case and leading blanks do not matter, but "name=" without a
    // blank before the equals sign is not taken as a set. Blanks after the value are dropped, as
    // "Second" shows.
    WriteFile("GarminSymbolSets.dat", "   name = My Set\r\nname= Not Read\r\nNAME = Second  \r\n");
    const auto list = core::GarminSymbolSetList();
    // The 13 built-in sets come first and the two from the file follow, so the user's sets start
    // at index 13. The ASSERT protects the indexing below.
    ASSERT_EQ(list.size(), 15u);
    EXPECT_EQ(list[13], "*My Set");
    EXPECT_EQ(list[14], "*Second");
    // A caption with the star is its own internal name, while a built-in caption is translated to
    // a short one, as the next line shows.
    EXPECT_EQ(core::SymbolSetNameForCaption("*My Set"), "*My Set");
    EXPECT_EQ(core::SymbolSetNameForCaption("Garmin eTrex Camo"), "garminetrex");
}

}  // namespace
