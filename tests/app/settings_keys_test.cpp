// The keys the configuration window reads and writes: every key of the table through a
// read and a write, and the text a default write gives.
#include "app/settings_keys.h"

#include "core/globals.h"
#include "platform/profile_file.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/ini_keys.h"
#include "tests/support/settings_fixture.h"
#include "tests/support/config_hooks_without_main_window.h"

#include <array>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace app;

// Every key the window writes, each with a value other than its default, in the order a
// write into a new file puts them.
const char* const kEveryKey =
    "[System]\r\n"
    "Load Last Map=1\r\n"
    "Load Last Zoom=1\r\n"
    "Show Map View=0\r\n"
    "Show Zoom Window=0\r\n"
    "Ask Before Quitting=1\r\n"
    "Data File Datum=European 1950\r\n"
    "Data File Path=/data/files\r\n"
    "Map File Path=/data/maps/\r\n"
    "Alternate Grid=3\r\n"
    "Window Position=2\r\n"
    "Window Top=11\r\n"
    "Window Left=12\r\n"
    "Window Width=640\r\n"
    "Window Height=480\r\n"
    "Map Scroll Increment=25\r\n"
    "\r\n[Map Images]\r\n"
    "Check CD for Map Image=0\r\n"
    "Image File Path 1=/images/one\r\n"
    "Image File Path 2=/images/two/\r\n"
    "Image File Path 3=/images/three\r\n"
    "Image File Path 4=/images/four\r\n"
    "Check Drives=CE\r\n"
    "Image File Path 1 Active=0\r\n"
    "Image File Path 2 Active=0\r\n"
    "Image File Path 3 Active=0\r\n"
    "Image File Path 4 Active=0\r\n"
    "\r\n[Maps]\r\n"
    "MapView Thumbnail=1\r\n"
    "Map Distance=Miles\r\n"
    "Map Speed=Knots\r\n"
    "Altitude Unit=Meters\r\n"
    "Bearing Unit=Magnetic\r\n"
    "Distance Calc=Spherical\r\n"
    "Lat/Long Display Format=Deg, Min, Sec\r\n"
    "Map Region=South & East (SE)\r\n"
    "Keep Map Objects=0\r\n"
    "Keep Zoom Level=0\r\n"
    "User Grid Lat0=-37.500000000\r\n"
    "User Grid Lon0=175.250000000\r\n"
    "User Grid K0=0.999600000\r\n"
    "User Grid X0=500000.00\r\n"
    "User Grid Y0=10000000.00\r\n"
    "Use Map User Grid=0\r\n"
    "Blank Map Datum=Tokyo\r\n"
    "\r\n[Navigation]\r\n"
    "NMEA Update Rate=3\r\n"
    "Track Log Distance=12.5\r\n"
    "Track Log Units=Feet\r\n"
    "Dock Controls=0\r\n"
    "Current Map Dir=1\r\n"
    "Ignore Map With Error=1\r\n"
    "Track Tail Length=40\r\n"
    "Scroll Method=2\r\n"
    "Default Pointer=1\r\n"
    "Default Pointer Scale=25\r\n"
    "Pointer Color=16711935\r\n"
    "Pointer Solid Color=1\r\n"
    "Project Track Line=0\r\n"
    "Project Track Line Width=3\r\n"
    "Project Track Line Color=32768\r\n"
    "Show Compass Rose=1\r\n"
    "Compass Rose Size=90\r\n"
    "Compass Rose Circle Color=65535\r\n"
    "Compass Rose Line Color=254\r\n"
    "Compass Rose Circle Width=2\r\n"
    "Compass Rose Line Width=3\r\n"
    "Compass Rose Cross Length=40\r\n"
    "Compass Rose Direction=Magnetic North\r\n"
    "Check NMEA Check Sum=1\r\n"
    "Use Depth Sentence=1\r\n"
    "Always Check for New Map=0\r\n"
    "Always Check Map Interval=30\r\n"
    "Show Leg Details=0\r\n"
    "Show Line From Position=0\r\n"
    "Distance Color=8421504\r\n"
    "Route Waypoint Proximity Distance=150.7\r\n"
    "Alarm Duration=45\r\n"
    "\r\n[GPS]\r\n"
    "GPS Make=Garmin\r\n"
    "GPS Model=GPSMAP 176\r\n"
    "GPS Symbol Set=Garmin eTrex Vista\r\n"
    "Number of Waypoints=900\r\n"
    "Waypoint Name Length=10\r\n"
    "Number of Events=700\r\n"
    "Number of Plot Trails=5\r\n"
    "Number of Plot Points=9000\r\n"
    "Number of Routes=40\r\n"
    "Number of Waypoints per Route=100\r\n"
    "GPS Datum=European 1979\r\n"
    "GPS NMEA Output Datum=NAD27 Canada\r\n"
    "Garmin Warning=0\r\n"
    "GPS Debug=1\r\n"
    "\r\n[Waypoints]\r\n"
    "Reserved Waypoint Lower=10\r\n"
    "Reserved Waypoint Upper=20\r\n"
    "\r\n[Routes]\r\n"
    "Route Line Width=4\r\n"
    "\r\n[Plot Trail]\r\n"
    "Trail Plot Color=1193046\r\n"
    "Trail Plot Width=3\r\n"
    "\r\n[Track Control]\r\n"
    "Track Control Size=2\r\n"
    "\r\n[GPS Simulator]\r\n"
    "Units=Miles\r\n"
    "Initial Zoom Range=20\r\n"
    "Waypoint Show Format=1\r\n"
    "\r\n[GPS Communication]\r\n"
    "Com Port=3\r\n"
    "Baud Rate=19200\r\n"
    "NMEA Baud Rate=38400\r\n"
    "Parity=Even\r\n"
    "Stopbits=2\r\n"
    "Use PVT=1\r\n"
    "Serial Driver=0\r\n"
    "\r\n[AutoPilot Communication]\r\n"
    "Active=1\r\n"
    "Com Port=4\r\n"
    "Baud Rate=1200\r\n"
    "Parity=Odd\r\n"
    "Output Interval=5\r\n"
    "APB Out=0\r\n"
    "RMB Out=0\r\n"
    "RMC Out=0\r\n"
    "BWC Out=0\r\n";

// Adds scripted dialogs to the settings folder fixture. GoogleTest builds a new object for each
// test, so the questions recorded in one test are not there in the next.
class SettingKeysTest : public SettingsFolderTest {
protected:
    // Only the first test looks at its `asked` list; the other tests make no claim about
    // questions.
    platform::ScriptedDialogs dialogs;
};

// Takes kEveryKey through ReadSettings and WriteSettings and expects the same bytes back. Because
// the values differ from the defaults, a key that the read skips would come back with its default,
// and a key that the write skips would leave its line out. Either one fails the text comparison.
TEST_F(SettingKeysTest, EveryKeyComesBackFromAReadAndAWrite)
{
    WriteFile("trovim.ini", kEveryKey);
    Configuration config;
    config.hooks = testsupport::ConfigHooksWithoutMainWindow();
    // The list needs its rows before the read, so that the letters of "Check Drives=CE" have
    // drives to match. D is the row that must stay out: a write that took each row, ticked or not,
    // would give CDE.
    config.boxes.cDriveList = {{"C: system", false}, {"D: data", false}, {"E: disc", false}};
    config.ReadSettings();
    // The write must start without a file. If the old one stayed, its lines could stand in for
    // keys that the write left out, and their order would be the old file's rather than the
    // write's own.
    std::filesystem::remove(iniPath);
    // An assertion rather than an expectation: after a failed write the comparisons below would
    // have nothing meaningful to compare, so the test stops here.
    ASSERT_TRUE(config.WriteSettings());
    // The whole text counts: line ends, the blank line between sections, the number of decimals
    // (nine for User Grid Lat0, two for User Grid X0), and paths that keep or lack their trailing
    // slash just as they were given.
    EXPECT_EQ(ReadFile(iniPath), kEveryKey);
    // Neither the read nor the write may put a question to the user, even with these paths and
    // drives.
    EXPECT_TRUE(dialogs.asked.empty());

    // The settings that hold a key's value beside its box.
    const std::array<bool, 4> noneActive{};
    // The tuples are compared place by place, and many neighbours are of the same type, so a
    // member added to one side must go into the same place on the other; a swap can still compile.
    // The four "Image File Path n Active=0" lines meet in the one array noneActive. The values are
    // looked at after both calls, so they are what read and write together leave behind.
    EXPECT_EQ(
        std::tuple(core::TheSettings().LoadLastMap, core::TheSettings().LoadLastZoom, core::TheMapSession().ShowMapView,
                   core::TheMapSession().ShowZoomWindow, core::TheSettings().AskBeforeQuitting,
                   core::TheSettings().CheckCdForMapImage, core::TheSettings().ImageFilePathActive,
                   core::TheSettings().CheckDriveLetters, core::TheMapSession().MapViewThumbnail,
                   core::TheMapSession().KeepMapObjects, core::TheMapSession().KeepZoomLevel,
                   core::TheMapSession().UseMapUserGrid),
        std::tuple(true, true, false, false, true, false, noneActive, std::string("CE"), true, false, false, false));
    // The numbers here are those of the file except for the pointer scale, which the file gives in
    // tenths: "Default Pointer Scale=25" is held as 2.5.
    EXPECT_EQ(std::tuple(core::TheSettings().NmeaUpdateRate, core::TheSettings().DockControls,
                         core::TheSettings().CurrentMapDirOnly, core::TheSettings().IgnoreMapWithError,
                         core::TheSettings().TrackTailLength, core::TheSettings().ScrollMethod,
                         core::TheSettings().PointerScale, core::TheSettings().PointerColor,
                         core::TheSettings().PointerSolidColor, core::TheMapSession().ProjectTrackLine,
                         core::TheMapSession().ProjectTrackLineWidth, core::TheMapSession().ProjectTrackLineColor,
                         core::TheSettings().CheckNmeaChecksum, core::TheSettings().UseDepthSentence),
              std::tuple(3, false, true, true, 40, 2, 2.5, 16711935, true, false, 3, 32768, true, true));
    // noneActive serves a second time here, for the four autopilot sentences: APB, RMB, RMC and
    // BWC Out are all 0 in the text.
    EXPECT_EQ(
        std::tuple(core::TheSettings().AlwaysCheckForNewMap, core::TheSettings().AlwaysCheckMapInterval,
                   core::TheSettings().ShowLegDetails, core::TheSettings().ShowLineFromPosition,
                   core::TheSettings().LegDistanceColor, core::TheSettings().AlarmDuration,
                   core::TheSettings().GarminWarning, core::TheSettings().GpsDebug, core::TheSettings().TrackColor,
                   core::TheSettings().TrackControlSize, core::TheSettings().SimWaypointShowFormat,
                   core::TheSettings().UsePvt, core::TheSettings().ApActive, core::TheSettings().ApOutputInterval,
                   core::TheSettings().ApSendSentence),
        std::tuple(false, 30, false, false, 8421504, 45, false, true, 1193046, 2, 1, true, true, 5, noneActive));
}

// Keeps kEveryKey complete for the test above: a key added to the table but not to the text, or
// the other way round, makes the two lists differ, as does a change of order.
TEST_F(SettingKeysTest, TheFileOfEveryKeyHoldsTheTableInItsOrder)
{
    // Parsed straight from the string, so this test needs no settings file and no Configuration.
    const auto doc = platform::ProfileDocument::FromText(kEveryKey);
    std::vector<std::pair<std::string, std::string>> inFile, inTable;
    // Each key is paired with its section, because a key name alone is not unique: Com Port, Baud
    // Rate and Parity are in both [GPS Communication] and [AutoPilot Communication].
    for (const std::string& section : doc.ReadSections())
        for (const std::string& key : testsupport::IniKeys(kEveryKey, section)) inFile.emplace_back(section, key);
    // ConfigurationKeys needs boxes to build its table for, but only the section and key names are
    // used here, so freshly made ones will do.
    ConfigBoxes boxes;
    for (const SettingKey& key : ConfigurationKeys(boxes)) inTable.emplace_back(key.section, key.key);
    EXPECT_EQ(inFile, inTable);
}

// The keys other windows write, spelled here as a user's file holds them, are what the
// start-up read takes.
TEST_F(SettingKeysTest, KeysOtherWindowsWriteAreReadAtStartUp)
{
    // "Default Symbol Size" is in both [Events] and [Waypoints], with 3 and 24, so a read that
    // looked in the wrong section would show in the checks below.
    WriteFile("trovim.ini",
              "[System]\r\nMapView Size=large\r\nLast Data File Path=/d\r\nMap Find Lock Dir=1\r\n"
              "Toolbar Visible=0\r\n"
              "[Maps]\r\nDisplay Datum=Tokyo\r\n"
              "[Navigation]\r\nAuto Log Track to Map=0\r\nAuto Log Track to File=1\r\n"
              "Auto Track Log File Name=/t/log.plt\r\n"
              "[Events]\r\nDefault Event Icon=7\r\nDefault Symbol Size=3\r\nEvent Back Color=5\r\n"
              "[Waypoints]\r\nDefault Symbol Size=24\r\nGarmin GPS Display Format=2\r\n"
              "[Map Printing]\r\nMap Scale=50,000\r\nNo Image=1\r\nTrack Line Width=0.7\r\nObject Scale=25\r\n"
              "[Map Comment]\r\nWidth=99\r\n[Map Feature]\r\nDefault Symbol=tower.bmp\r\n"
              "[Range Rings]\r\nRings On=1\r\nNumber Rings=3\r\nRing Radius=2\r\nRadius Unit=Kilometers\r\n"
              "[Name Search]\r\nDocked=0\r\n"
              "[Elevation Configuration]\r\nMax Vertices=900\r\nGtopo30 Active=0\r\nGridAscii Path=/g\r\n"
              "GridAscii Active=1\r\n"
              "[Function Keys]\r\nF2=4\r\nF12=9\r\n");
    Configuration config;
    config.hooks = testsupport::ConfigHooksWithoutMainWindow();
    config.ReadSettings();
    const core::Settings& s = core::TheSettings();
    // The two auto log keys have opposite values, 0 for the map and 1 for the file, so mixing them
    // up would fail.
    EXPECT_EQ(std::tuple(core::TheMapSession().MapViewSize, core::TheProgramFiles().DataFileFolder,
                         s.MapFindLockDir, s.ToolbarVisible, s.AutoLogTrackToMap, s.AutoLogTrackToFile,
                         core::TheProgramFiles().AutoTrackLogFileName),
              std::tuple(std::string("large"), std::string("/d"), true, false, false, true,
                         std::string("/t/log.plt")));
    // Asks only that the name Tokyo leads to an index other than 0, so the test does not depend on
    // where else the datum stands in its table.
    EXPECT_NE(core::TheMapSession().DisplayDatumIndex, 0);
    // A symbol size under 4 is the default one.
    EXPECT_EQ(std::tuple(s.DefaultEventSymbol, s.DefaultEventSymbolSize, s.EventBackColor,
                         s.DefaultWaypointSymbolSize, s.GarminDisplayFormat),
              std::tuple(7, 17, 5, 24, 2));
    // Two scalings side by side: "Object Scale=25" is in tenths and becomes 2.5, while "Track Line
    // Width=0.7" is taken as written. The map scale stays text, with its comma.
    EXPECT_EQ(std::tuple(s.PrintSettings.MapScale, s.PrintSettings.NoImage, s.PrintSettings.TrackLineWidth,
                         s.PrintSettings.ObjectScale, s.CommentDefaults.Width, s.DefaultFeatureSymbol),
              std::tuple(std::string("50,000"), true, 0.7, 2.5, 99, std::string("tower.bmp")));
    // The radius is held in metres whatever unit the file names: 2 with Kilometers gives 2000.0.
    EXPECT_EQ(std::tuple(s.RangeRings.On, s.RangeRings.Count, s.RangeRings.RadiusMetres, s.NameSearchDocked),
              std::tuple(true, 3, 2000.0, false));
    // Paths and Active share one index for each elevation source: Gtopo30 is at 0 and GridAscii at
    // 5.
    EXPECT_EQ(std::tuple(s.ElevationSettings.MaxVertices, s.ElevationSettings.Active[0],
                         s.ElevationSettings.Paths[5], s.ElevationSettings.Active[5]),
              std::tuple(900, false, std::string("/g"), true));
    // The index is the number of the key itself, not one less: F2 is at 2 and F12 at 12. F7 has no
    // line in the file and stays 0.
    EXPECT_EQ(std::tuple(s.FunctionKeyCommands[2], s.FunctionKeyCommands[7], s.FunctionKeyCommands[12]),
              std::tuple(4, 0, 9));
}

// A default write, byte for byte as the reference captured from the key-by-key writing;
// the program folder stands as "<folder>".
TEST_F(SettingKeysTest, DefaultWriteKeepsItsBytes)
{
    Configuration config;
    config.hooks = testsupport::ConfigHooksWithoutMainWindow();
    // The test puts no settings file of its own in place before this read, so the write below
    // gives the default values.
    config.ReadSettings();
    ASSERT_TRUE(config.WriteSettings());
    std::string text = ReadFile(iniPath);
    // The folder's path can differ between runs, so it is replaced before comparing. Each round
    // searches from the start again, and the loop ends once no path is left. That needs a folder
    // that is not empty, since an empty string is found at every search, and one that "<folder>"
    // does not itself contain.
    for (std::size_t at; (at = text.find(folder)) != std::string::npos;) text.replace(at, folder.size(), "<folder>");
    // A deliberate change to a key, its default, its order or its number format must be made in
    // this reference file as well.
    EXPECT_EQ(text, ReadFile(TROVIM_FIXTURES_DIR "/settings/default_write.ini"));
}

}  // namespace
