// Shapefile export: the files read back by GDAL's ogrinfo and shapelib's dumps, the header
// of an empty export byte by byte, sections of tracks, grid output against PROJ, and what a
// cancelled, failed or killed export leaves.
#include "data/shapefile_export.h"
#include "core/unknown_values.h"
#include "data/shapefile_writer.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/file_dialog_module.h"
#include "core/settings_store.h"
#include "data/object_tables.h"
#include "data/point_sets.h"
#include "data/track_store.h"
#include "data/xbase.h"
#include "geodesy/datums.h"
#include "platform/cp1252.h"
#include "platform/system_reason.h"
#include "tests/support/object_store_fixture.h"
#include "tests/support/tool_output.h"

#include <chrono>
#include <csignal>
#include <map>
#include <cstring>
#include <regex>
#include <set>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using testsupport::ToolOutput;

// Exports waypoints, points and tracks as shapefile sets and reads them back by other means: raw
// bytes, GDAL and shapelib tools, a Python layout reader and PROJ. The tests fill the global
// tables, then either call a Write function with a path or an Export function, which puts the file
// dialog and the options hook in front. Tables and hook outlive a test, so they are reset both
// before and after it. Tests whose outside tool is not installed skip themselves. The last two
// break an export midway, by a blocked rename and by a killed child process.
class ShapefileExportTest : public testsupport::ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        // The program folder is the test's own folder; an export makes it the current folder again
        // when it is done.
        core::TheProgramFiles().ProgramFolder = folder.string();
        core::TheMapSession().SourceDatumIndex = geodesy::Wgs84DatumIndex;
        data::ClearAllTracks(false);
        data::ClearPointSet(1, false);
        data::SetShowVectorOptionsHook(nullptr);
    }
    void TearDown() override
    {
        data::ClearAllTracks(false);
        data::ClearPointSet(1, false);
        data::SetShowVectorOptionsHook(nullptr);
        ObjectStoreTest::TearDown();
    }
    // Fills a slot directly. A slot with latitude and longitude both 0 counts as empty, so one
    // coordinate must differ from 0 for the waypoint to be exported.
    static void Waypoint(int slot, const char* name, double lat, double lon, float alt = core::NoAltitude)
    {
        data::WayPoints& w = data::WaypointTable[std::size_t(slot)];
        w.Name = name, w.Lat = lat, w.Lon = lon, w.Altitude = alt;
        w.Date = 36351.5;  // 10 July 1999 12:00
        w.Description = std::string("about ") + name;
    }
    // The file code and lengths of a shapefile are big-endian, so the bytes are swapped after
    // reading. The copy through memcpy avoids reading from an unaligned address.
    static std::int32_t BigEndian(const std::string& b, std::size_t at)
    {
        std::int32_t v;
        std::memcpy(&v, b.data() + at, 4);
        return data::SwapLongIntBytes(v);
    }
    // Coordinates are little-endian in the format, so they are taken as they stand on a
    // little-endian machine.
    static double Double(const std::string& b, std::size_t at)
    {
        double v;
        std::memcpy(&v, b.data() + at, 8);
        return v;
    }
    // Error output is merged in, so a failed check prints what the tool complained about.
    std::string Ogr(const std::string& shp) { return ToolOutput("ogrinfo -ro -al '" + shp + "' 2>&1"); }
    // A sorted set makes the comparison independent of the folder's order. Hidden files are
    // included, which is how leftover temporaries are found.
    std::set<std::string> Names() const
    {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
        return names;
    }
};

TEST_F(ShapefileExportTest, EmptyExportHoldsOnlyHeadersWithTheOpenBox)
{
    const std::string shp = TempPath("none.shp");
    ASSERT_TRUE(data::WriteWaypointsShapefile(shp, {}));
    for (const char* ext : {".shp", ".shx"}) {
        const std::string b = ReadFile(TempPath(std::string("none") + ext));
        // The header is 100 bytes; a single record in either file would make it longer.
        ASSERT_EQ(b.size(), 100u) << ext;
        EXPECT_EQ(BigEndian(b, 0), 9994);
        // The length is counted in 16-bit words: 50 words are 100 bytes.
        EXPECT_EQ(BigEndian(b, 24), 50);
        // The box starts inside out, minimum at the large positive value and maximum at the
        // negative one, so that the first point replaces both. With no points it stays that way.
        EXPECT_EQ(Double(b, 36), 99999999.0);
        EXPECT_EQ(Double(b, 44), 99999999.0);
        EXPECT_EQ(Double(b, 52), -99999999.0);
        EXPECT_EQ(Double(b, 60), -99999999.0);
    }
    data::TXBase table;
    table.SetFilename(TempPath("none.dbf"));
    table.SetActive(true);
    EXPECT_EQ(table.RecordCount(), 0);
    // Without rows the table still describes its seven columns.
    EXPECT_EQ(table.FieldCount(), 7);
}

TEST_F(ShapefileExportTest, WaypointsAndPointsReadBackThroughOgrinfoAndDbfdump)
{
    if (!testsupport::HaveTool("ogrinfo")) GTEST_SKIP() << "ogrinfo is not installed";
    // Latitude 0 with longitude 10 is a real place. Skipping on a single zero coordinate would
    // lose it.
    Waypoint(2, "EQUATOR", 0, 10, 328.084f);
    Waypoint(5, "NOWHERE", 0, 0);  // an empty slot: not written
    Waypoint(9, "SOUTH", -45.5, 170.25);
    const std::string shp = TempPath("wp.shp");
    ASSERT_TRUE(data::WriteWaypointsShapefile(shp, {}));

    const std::string ogr = Ogr(shp);
    EXPECT_NE(ogr.find("Geometry: Point"), std::string::npos) << ogr;
    EXPECT_NE(ogr.find("Feature Count: 2"), std::string::npos) << ogr;
    // The left edge at 10 also proves that the empty slot stayed out of the box; its longitude 0
    // would have moved it.
    EXPECT_NE(ogr.find("Extent: (10.000000, -45.500000) - (170.250000, 0.000000)"), std::string::npos) << ogr;
    EXPECT_NE(ogr.find("POINT (10 0)"), std::string::npos);
    EXPECT_NE(ogr.find("POINT (170.25 -45.5)"), std::string::npos);
    EXPECT_NE(ogr.find("NAME (String) = EQUATOR"), std::string::npos);
    EXPECT_NE(ogr.find("LONGNAME (String) = about SOUTH"), std::string::npos);
    EXPECT_NE(ogr.find("AUX1 (String) = 10-JUL-99 12:00:00"), std::string::npos);
    EXPECT_NE(ogr.find("AUX3 (String) = 328"), std::string::npos);
    // A waypoint without altitude is written with the marker -777, not as a blank.
    EXPECT_NE(ogr.find("AUX3 (String) = -777"), std::string::npos);

    // The fixed-width texts as the table holds them.
    const std::string dump = ToolOutput("dbfdump -m '" + TempPath("wp.dbf") + "'");
    // Positions carry a sign and seven decimals, filled with blanks to 12 characters: +0.0000000
    // needs two, -45.5000000 one and +170.2500000 none.
    EXPECT_NE(dump.find("LAT: +0.0000000  "), std::string::npos) << dump;
    EXPECT_NE(dump.find("LAT: -45.5000000 "), std::string::npos) << dump;
    EXPECT_NE(dump.find("LON: +170.2500000"), std::string::npos) << dump;
    const std::string shpdump = ToolOutput("shpdump '" + shp + "'");
    EXPECT_NE(shpdump.find("Shapefile Type: Point   # of Shapes: 2"), std::string::npos) << shpdump;

    // The last two arguments are longitude, then latitude, and the text a3 comes before a2. The
    // checks below would catch a swap of either pair.
    data::AddPoint(1, "Spring", "a1", 0, -777, "a3", "a2", 151.5, -33.25);
    data::AddPoint(1, "Origin", "", 0, -777, "", "", 0, 0);  // not written
    ASSERT_TRUE(data::WritePointSetShapefile(TempPath("pts.shp"), {}));
    const std::string pts = Ogr(TempPath("pts.shp"));
    EXPECT_NE(pts.find("Feature Count: 1"), std::string::npos) << pts;
    EXPECT_NE(pts.find("AUX2 (String) = a2"), std::string::npos);
    EXPECT_NE(pts.find("LONGNAME (String) = Spring"), std::string::npos);
    EXPECT_NE(pts.find("POINT (151.5 -33.25)"), std::string::npos);
}

TEST_F(ShapefileExportTest, TracksBecomeOnePolylinePerSection)
{
    if (!testsupport::HaveTool("ogrinfo")) GTEST_SKIP() << "ogrinfo is not installed";
    // Takes latitude first, while AddTrackPoint wants longitude first. PointCount is raised by the
    // test for each point added.
    auto add = [](int track, int seg, double lat, double lon) {
        ASSERT_NE(data::AddTrackPoint(track, seg, 36000, -777, lon, lat), nullptr);
        data::TrackTable[std::size_t(track)].PointCount++;
    };
    // A segment flag other than 0 starts a new section: track 3 gives sections of two and three
    // points.
    add(3, 1, -30, 150), add(3, 0, -30.5, 150.5), add(3, 1, -31, 151), add(3, 0, -31.5, 151.5), add(3, 0, -32, 152);
    // Track 7 begins with flag 0, yet its first point opens a section all the same; the flag at
    // the third point opens the second one.
    add(7, 0, 10, 20), add(7, 0, 11, 21), add(7, 1, 12, 22), add(7, 0, 13, 23);
    data::TrackTable[3].TrackName = "Coast";
    data::TrackTable[7].TrackName = "Inland";
    const std::string shp = TempPath("tracks.shp");
    ASSERT_TRUE(data::WriteTracksShapefile(shp, {}));

    const std::string ogr = Ogr(shp);
    EXPECT_NE(ogr.find("Feature Count: 4"), std::string::npos) << ogr;
    EXPECT_NE(ogr.find("Extent: (20.000000, -32.000000) - (152.000000, 13.000000)"), std::string::npos) << ogr;
    EXPECT_NE(ogr.find("LINESTRING (150 -30,150.5 -30.5)"), std::string::npos);
    EXPECT_NE(ogr.find("LINESTRING (151 -31,151.5 -31.5,152 -32)"), std::string::npos);
    EXPECT_NE(ogr.find("LINESTRING (22 12,23 13)"), std::string::npos);
    // Picks track number, section number and name from neighbouring fields of ogrinfo's listing,
    // so the three are checked as one row.
    std::regex row("TRACKNUM \\(String\\) = (\\d+)\\s+SECTIONNUM \\(String\\) = (\\d+)\\s+TRACKNAME \\(String\\) = (\\w+)");
    std::string seen;
    for (auto it = std::sregex_iterator(ogr.begin(), ogr.end(), row); it != std::sregex_iterator(); ++it)
        seen += (*it)[1].str() + "/" + (*it)[2].str() + "/" + (*it)[3].str() + " ";
    // Section numbers run on through the file and do not restart with a track: track 7 begins at
    // 3.
    EXPECT_EQ(seen, "3/1/Coast 3/2/Coast 7/3/Inland 7/4/Inland ");
    const std::string shpdump = ToolOutput("shpdump -validate '" + shp + "' 2>&1");
    EXPECT_NE(shpdump.find("# of Shapes: 4"), std::string::npos) << shpdump;
    EXPECT_NE(shpdump.find("0 object has invalid ring orderings"), std::string::npos) << shpdump;
}

// The main file and its index walked by a reader written from the published layout:
// record numbers, content lengths, index offsets, each section's own box and the file's.
TEST_F(ShapefileExportTest, RecordsAndIndexFollowThePublishedLayout)
{
    if (!testsupport::HaveTool("python3")) GTEST_SKIP() << "python3 is not installed";
    auto layout = [](const std::string& shp) {
        return ToolOutput("python3 '" TROVIM_SOURCE_DIR "/tests/support/shapefile_layout.py' '" + shp + "' 2>&1");
    };
    auto add = [](int track, int seg, double lat, double lon) {
        ASSERT_NE(data::AddTrackPoint(track, seg, 36000, -777, lon, lat), nullptr);
        data::TrackTable[std::size_t(track)].PointCount++;
    };
    // Track 2 starts with a segment flag (one section), then a single-point section; track 5
    // turns back on itself so that its box is not the span of its ends.
    add(2, 1, -30, 150), add(2, 0, -30.5, 150.5), add(2, 2, -31, 151);
    // The ends span longitude 19.5 to 20 and latitude 10 to 11, but the middle point stretches the
    // box to 18 and 12.
    add(5, 0, 10, 20), add(5, 0, 12, 18), add(5, 0, 11, 19.5);
    ASSERT_TRUE(data::WriteTracksShapefile(TempPath("t.shp"), {}));
    // The columns are record number, shape type (3 is a polyline), number of points and the box as
    // west, south, east, north. A section of one point is still written, with a box of no size.
    EXPECT_EQ(layout(TempPath("t.shp")), "1 3 2 150 -30.5 150.5 -30\n"
                                         "2 3 1 151 -31 151 -31\n"
                                         "3 3 3 18 10 20 12\n"
                                         "box 18 -31 151 12\n");

    Waypoint(3, "A", 0, 10);
    Waypoint(8, "B", -45.5, 170.25);
    ASSERT_TRUE(data::WriteWaypointsShapefile(TempPath("w.shp"), {}));
    // Shape type 1 is a point, whose box is the point itself.
    EXPECT_EQ(layout(TempPath("w.shp")), "1 1 1 10 0 10 0\n"
                                         "2 1 1 170.25 -45.5 170.25 -45.5\n"
                                         "box 10 -45.5 170.25 0\n");
    // No track at all: the header alone, with the box still open.
    data::ClearAllTracks(false);
    ASSERT_TRUE(data::WriteTracksShapefile(TempPath("e.shp"), {}));
    // The open box value 99999999 prints as 1e+08 when rounded to six digits.
    EXPECT_EQ(layout(TempPath("e.shp")), "box 1e+08 1e+08 -1e+08 -1e+08\n");
}

TEST_F(ShapefileExportTest, UtmOutputAgreesWithProj)
{
    if (!testsupport::HaveTool("cs2cs")) GTEST_SKIP() << "cs2cs is not installed";
    const int agd66 = geodesy::FindDatumIndex("Australian Geodetic 1966");
    // With WGS 84 on both sides there would be no datum shift to compare, so the test stops here
    // instead of passing for nothing.
    ASSERT_NE(agd66, geodesy::Wgs84DatumIndex) << "datum table changed";
    Waypoint(1, "A", -33.8, 151.2);
    Waypoint(2, "B", -35.3, 149.1);
    data::VectorFileOptions utm;
    utm.PositionFormat = data::vpUtm;
    // The zone is fixed by the options: 149.1 east belongs to zone 55, but must be written in zone
    // 56 like the first point.
    utm.Zone = "56";
    utm.Hemisphere = "S";
    utm.DatumName = geodesy::DatumTable[agd66].Name;
    ASSERT_TRUE(data::WriteWaypointsShapefile(TempPath("utm.shp"), utm));
    const std::string b = ReadFile(TempPath("utm.shp"));
    // A point record takes 28 bytes: 8 for its header, 4 for the shape type and 16 for two
    // doubles.
    ASSERT_EQ(b.size(), 100u + 2 * 28);
    // The program's own AGD66 shift, given to PROJ as its three parameters.
    const geodesy::TDatumRec& d = geodesy::DatumTable[agd66];
    const std::string towgs = std::to_string(d.DX) + "," + std::to_string(d.DY) + "," + std::to_string(d.DZ);
    const std::string out = ToolOutput("printf '151.2 -33.8\\n149.1 -35.3\\n' | cs2cs -f %.3f +proj=longlat +datum=WGS84 +to "
                                       "+proj=utm +zone=56 +south +ellps=aust_SA +towgs84=" + towgs);
    std::istringstream in(out);
    for (int i = 0; i < 2; ++i) {
        double e = 0, n = 0;
        in >> e >> n;
        // Drops the rest of the line, where cs2cs prints a height, so the next read starts at the
        // second point.
        in.ignore(1000, '\n');
        // Skips the record header and shape type, 8 + 4 = 12 bytes, to reach the easting; the
        // northing follows 8 bytes later. The second easting is at 100 + 28 + 12 = 140.
        EXPECT_NEAR(Double(b, 100 + 28 * i + 12), e, 1.0) << out;
        EXPECT_NEAR(Double(b, 100 + 28 * i + 20), n, 1.0) << out;
    }
}

TEST_F(ShapefileExportTest, CancelledDialogOrOptionsWriteNothing)
{
    Waypoint(1, "A", 1, 2);
    dialogs.CancelFile();
    // A cancelled file dialog returns 0, the same as a completed export below, so the result alone
    // does not tell whether files were written.
    EXPECT_EQ(data::ExportWaypointsToShapefile(), 0);
    data::SetShowVectorOptionsHook([](data::VectorFileKind kind, const std::string&, data::VectorFileOptions& o) {
        EXPECT_EQ(kind, data::VectorFileKind::ShapeFile);
        EXPECT_TRUE(o.DatumName.empty());  // emptied before the window shows
        // Stands for leaving the options window without accepting: the export returns 1 and writes
        // nothing. The hook below returns 999, with which the export goes ahead.
        return 2;
    });
    dialogs.AcceptFile(TempPath("x.shp"));
    EXPECT_EQ(data::ExportWaypointsToShapefile(), 1);
    EXPECT_FALSE(std::filesystem::exists(TempPath("x.shp")));

    data::SetShowVectorOptionsHook([](data::VectorFileKind, const std::string&, data::VectorFileOptions& o) {
        // The export empties the datum name before the window shows, so the hook has to supply
        // one.
        o.DatumName = "WGS 84";
        return 999;
    });
    dialogs.AcceptFile(TempPath("x.shp"));
    EXPECT_EQ(data::ExportWaypointsToShapefile(), 0);
    for (const char* ext : {".shp", ".shx", ".dbf"}) EXPECT_TRUE(std::filesystem::exists(TempPath(std::string("x") + ext)));
    for (const auto& e : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(e.path().string().find("~part"), std::string::npos) << "temporary file left: " << e.path();
}

// The folder of an export is where the next export's dialog opens, also after a restart (the
// setting), and the program folder is current again afterwards.
TEST_F(ShapefileExportTest, TheChosenFolderIsWhereTheNextExportStarts)
{
    data::SetShowVectorOptionsHook([](data::VectorFileKind, const std::string&, data::VectorFileOptions& o) {
        o.DatumName = "WGS 84";
        return 999;
    });
    Waypoint(1, "A", 1, 2);
    const std::string exports = TempPath("exports");
    std::filesystem::create_directories(exports);
    // Moves the process away from the program folder, so that the check below proves the export
    // switched back.
    std::filesystem::current_path(exports);
    dialogs.AcceptFile(exports + "/a.shp");
    EXPECT_EQ(data::ExportWaypointsToShapefile(), 0);
    EXPECT_TRUE(std::filesystem::exists(exports + "/a.dbf"));
    EXPECT_EQ(core::ReadIniString("Shape File Export", "Path", ""), exports);
    // The current folder is reported with links resolved, so the expected path is resolved too.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(core::GetProgramFolder()));

    // Overwrites the folder remembered in the dialog, which leaves the stored setting as the
    // source for the next start folder. The next export is of tracks, so the setting is shared
    // between the kinds.
    core::FileDialogs().SaveShpFile.SetInitialDir(folder.string());  // as a new start has it
    dialogs.CancelFile();
    EXPECT_EQ(data::ExportTracksToShapefile(), 0);
    ASSERT_FALSE(dialogs.startFolders.empty());
    EXPECT_EQ(dialogs.startFolders.back(), exports);
}

TEST_F(ShapefileExportTest, ARenameThatFailsLeavesASetWithoutItsShpAndNamesTheUsersFile)
{
    Waypoint(1, "OLD", 1, 2);
    const std::string shp = TempPath("set.shp");
    ASSERT_TRUE(data::WriteWaypointsShapefile(shp, {}));
    const std::string oldDbf = ReadFile(TempPath("set.dbf"));
    // The index cannot be replaced: a folder with a file in it holds its name.
    std::filesystem::remove(TempPath("set.shx"));
    // A file cannot be renamed over a folder, and the file inside keeps the folder from being
    // removed as an empty one.
    std::filesystem::create_directories(TempPath("set.shx") + "/keep");
    Waypoint(2, "NEW", 3, 4);

    // Forgets earlier dialogs, so the count of one below belongs to this export.
    dialogs.asked.clear();
    EXPECT_FALSE(data::WriteWaypointsShapefile(shp, {}));
    ASSERT_EQ(dialogs.Texts().size(), 1u);
    const std::string message = dialogs.Texts()[0];
    // The message names the final file, which the user knows, and not the temporary one that was
    // being renamed.
    EXPECT_NE(message.find(platform::PathInMessage(TempPath("set.shx")) + ": "), std::string::npos) << message;
    EXPECT_NE(message.find(platform::SystemReason(EISDIR)), std::string::npos) << message;
    // The new table was renamed, the index was not: the main file is gone, so no reader
    // takes the two for one shapefile. No temporary file stays.
    EXPECT_FALSE(std::filesystem::exists(shp));
    // Renaming has an order that readers rely on: the old .shp goes first and the new one would
    // come last, so a set broken off in between has no main file.
    EXPECT_NE(ReadFile(TempPath("set.dbf")), oldDbf);
    EXPECT_EQ(Names(), (std::set<std::string>{"set.dbf", "set.shx"}));
}

TEST_F(ShapefileExportTest, AKilledExportKeepsTheOldSetAndTheNextExportRemovesItsTemporaries)
{
    Waypoint(1, "OLD", 1, 2);
    const std::string shp = TempPath("k.shp");
    ASSERT_TRUE(data::WriteWaypointsShapefile(shp, {}));
    std::map<std::string, std::string> old;
    for (const char* ext : {".shp", ".shx", ".dbf"}) old[ext] = ReadFile(TempPath(std::string("k") + ext));

    // The pipe tells the parent when the child has written its records. Without it the kill could
    // arrive before the temporary files exist.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {  // the export stops before its commit, as a kill would stop it
        // The writer is used directly, because the export functions would run on to the commit.
        data::ShapefileWriter w(shp, data::ShpPoint, data::PointTableFields);
        for (int i = 0; i < 1000; ++i) {
            // One table row goes with one shape, so the two calls stay paired.
            w.AddRecord({"a", "b", "c", "d", "e", "f", "g"});
            w.AddPoint(i, i);
        }
        (void)!::write(ready[1], "x", 1);
        // The child must not return into the test runner. Waiting here also keeps the writer in
        // scope, so its destructor cannot run and tidy up before the kill.
        for (;;) ::pause();
    }
    char byte;
    // Blocks until the child's byte arrives.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);

    // The killed export wrote under temporary names, so the three old files must still match byte
    // for byte.
    for (const char* ext : {".shp", ".shx", ".dbf"}) EXPECT_EQ(ReadFile(TempPath(std::string("k") + ext)), old[ext]) << ext;
    ASSERT_EQ(Names().size(), 6u);  // the set and the three temporary files of the killed export
    for (const std::string& name : Names())  // as left by an earlier run of the program
        if (name[0] == '.') {
            const auto file = folder / name;
            // Sets the time back one hour, so the files are dated before this test process began
            // and look abandoned.
            std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) - std::chrono::hours(1));
        }

    ASSERT_TRUE(data::WriteWaypointsShapefile(shp, {}));
    // The new export replaces the set and clears the three leftovers, though they carry another
    // process's work.
    EXPECT_EQ(Names(), (std::set<std::string>{"k.dbf", "k.shp", "k.shx"}));
}

}  // namespace
