// Text exchange files: every coordinate code written and read back, grid values against
// PROJ's cs2cs with the program's datum shifts, the written line layouts, the mended
// reading rules, and the four commands with their option windows scripted.
#include "data/text_exchange_file.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/object_tables.h"
#include "data/track_dates.h"
#include "data/track_store.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/datums.h"
#include "tests/support/object_store_fixture.h"
#include "tests/support/tool_output.h"

#include <cstdio>
#include <filesystem>
#include <sstream>

namespace {

using data::TrackTable;
using data::WaypointTable;
using testsupport::ObjectStoreTest;

// Checks the text exchange of waypoints and tracks, from single coordinate fields up to whole
// commands. The plain tests hand text, datum index and user grid straight to the formatter and
// parser, and the grid test takes its expected values from the cs2cs tool. The fixture tests fill
// WaypointTable and TrackTable, script the file dialog and the option windows, then run a command,
// which finds the user's choices in TextFileState. The fixture clears tracks and window hooks so
// that none reach the next test. The numbers here index geodesy::DatumTable.
constexpr int Wgs84 = 118, Osgb = 88, Ireland65 = 49, Rt90 = 102, Ch1903 = 24, Ed50 = 32, Nzgd49 = 77;

// Each tolerance follows from the last written digit. DM keeps 0.001 minute, or 1.7e-5 degree, so
// rounding costs at most 8.3e-6. Grid codes keep whole metres, and one metre east at latitude
// 59.33 is about 1.8e-5 degree, just inside 2e-5.
TEST(TextCoordinates, EveryCodeWrittenAndReadBack)
{
    struct Case {
        const char* code;
        int datum;
        double lat, lon, tolerance;  // degrees: the written precision
    };
    // The writer takes the grid from this struct but the reader takes it from the USER GRID line
    // in the file text below, so both must hold the same five numbers.
    const data::TextUserGrid grid{0.0, 147.0, 0.9996, 500000.0, 10000000.0};
    // The DMS and DMX cases include a negative value with zero whole degrees (-0.120833 and -0.5).
    // The sign then hangs on a "-0", which a conversion through an integer would lose.
    for (const Case& c : {Case{"D", Wgs84, -33.5125, 151.2057, 1e-6}, Case{"DM", Wgs84, -33.5125, 151.2057, 1e-5},
                          Case{"DMS", Wgs84, -33.869583, -0.120833, 1e-6}, Case{"DMX", Wgs84, -0.5, 7.25, 1e-5},
                          Case{"DMSX", Wgs84, 45.123456, -122.5, 1e-6}, Case{"UTM", Ed50, 40.4, -3.7, 2e-5},
                          Case{"BNG", Osgb, 51.5, -0.12, 2e-5}, Case{"IG", Ireland65, 53.35, -6.26, 2e-5},
                          Case{"NZG", Nzgd49, -41.29, 174.78, 2e-5}, Case{"SG", Rt90, 59.33, 18.07, 2e-5},
                          Case{"SUI", Ch1903, 46.95, 7.44, 2e-5}, Case{"USER", Wgs84, -35.3, 149.1, 2e-5}}) {
        SCOPED_TRACE(c.code);
        const std::string fields = data::FormatTextCoordinates(c.code, c.lat, c.lon, c.datum, grid, false);
        const std::string file = "USER GRID,0,147,0.9996,500000,10000000,\r\nWP," + std::string(c.code) + ",N," +
                                 fields + "\r\n";
        // The last argument is the time given to waypoints without a date. These lines have none,
        // and 0.0 will do because dates are not compared here.
        const data::TextParse p = data::ParseTextFile(file, false, c.datum, 0.0);
        ASSERT_EQ(p.Waypoints.size(), 1u) << fields;
        EXPECT_NEAR(p.Waypoints[0].Lat, c.lat, c.tolerance) << fields;
        EXPECT_NEAR(p.Waypoints[0].Lon, c.lon, c.tolerance) << fields;
    }
}

// The packed forms put minutes and seconds straight after the decimal point. For DM, -33.5125 is
// 33 degrees 30.750 minutes, hence -33.30750. For DMS, -33.51253417 is 33 degrees 30 minutes
// 45.123 seconds, hence -33.3045123.
TEST(TextCoordinates, WrittenForms)
{
    const data::TextUserGrid none{};
    EXPECT_EQ(data::FormatTextCoordinates("D", 51.5, -0.5, Wgs84, none, false), "  51.500000,  -0.500000");
    EXPECT_EQ(data::FormatTextCoordinates("DM", -33.5125, 151.2057, Wgs84, none, false), "-33.30750,151.12342");
    EXPECT_EQ(data::FormatTextCoordinates("DMS", -33.51253417, 5.0, Wgs84, none, false), "-33.3045123,5.0000000");
    EXPECT_EQ(data::FormatTextCoordinates("DMX", -0.5, 7.25, Wgs84, none, false), "-0,30.000,7,15.000");
    // The last argument set to true gives the minutes a fourth decimal; the line above shows the
    // same position with three.
    EXPECT_EQ(data::FormatTextCoordinates("DMX", -0.5, 7.25, Wgs84, none, true), "-0,30.0000,7,15.0000");
    EXPECT_EQ(data::FormatTextCoordinates("DMSX", 45.5125, -1.0, Wgs84, none, false), "45,30,45.000,-1,0, 0.000");
    // The sign belongs to the whole sum: -(33 + 30.750 / 60) is -33.5125. Applying it to the
    // degrees alone would give -32.4875.
    EXPECT_DOUBLE_EQ(data::ParsePackedDegreesMinutes("-33.30750"), -33.5125);
    EXPECT_NEAR(data::ParsePackedDegreesMinutesSeconds("-33.3045123"), -(33 + 30 / 60.0 + 45.123 / 3600), 1e-12);
    // A grid value of 777 means not set and leaves its field empty, while the commas stay so that
    // later fields keep their places.
    EXPECT_EQ(data::TextUserGridLine({777, 147, 0.9996, 500000, 777}),
              "USER GRID,,   147.000000000,     0.999600000,       500000.00,,");
}

// cs2cs from WGS 84 to the grid on the datum's ellipsoid with the datum's shift.
bool Cs2cs(const std::string& target, double lat, double lon, double& e, double& n)
{
    // Longitude goes first, as PROJ's longlat input expects. std::to_string keeps six decimals,
    // about 0.1 m, which is well within the 1 m the caller allows.
    const std::string command = "echo '" + std::to_string(lon) + " " + std::to_string(lat) +
                                "' | cs2cs -f %.3f +proj=longlat +datum=WGS84 +to " + target + " 2>/dev/null";
    // No output, as when the tool is not installed, returns false, and the caller's ASSERT stops
    // before any numbers are compared. cs2cs prints a height after the two grid values, which is
    // left unread.
    const std::string out = testsupport::ToolOutput(command);
    std::istringstream(out) >> e >> n;
    return !out.empty();
}

// Builds the PROJ shift from the program's own datum table, so that a difference found by the
// caller comes from the projection or the shift calculation and not from two sets of shift
// parameters.
std::string Towgs84(int datum)
{
    const geodesy::TDatumRec& d = geodesy::DatumTable[datum];
    return " +towgs84=" + std::to_string(d.DX) + "," + std::to_string(d.DY) + "," + std::to_string(d.DZ);
}

TEST(TextCoordinates, GridValuesAgreeWithCs2cs)
{
    struct Case {
        const char* code;
        const char* datumName;
        int datum;
        double lat, lon;
        std::string projection;
    };
    // The UTM case names its zone by hand: longitude -3.7 lies in the six degrees from -6 to 0,
    // which is zone 30. Moving the point to another zone means changing the +zone value too.
    const Case cases[] = {
        {"UTM", "European 1950", Ed50, 40.4, -3.7, "+proj=utm +zone=30 +ellps=intl"},
        {"SG", "Rikets koordinatsystem 1990", Rt90, 59.33, 18.07,
         "+proj=tmerc +lat_0=0 +lon_0=15.80827778 +k=1 +x_0=1500000 +y_0=0 +ellps=bessel"},
        {"SUI", "CH-1903", Ch1903, 46.95, 7.44,
         "+proj=somerc +lat_0=46.95240555555556 +lon_0=7.439583333333333 +k_0=1 +x_0=600000 +y_0=200000 "
         "+ellps=bessel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        double e = 0, n = 0;
        ASSERT_TRUE(Cs2cs(c.projection + Towgs84(c.datum), c.lat, c.lon, e, n)) << "cs2cs";
        // ConvertDatum changes its arguments in place, so it works on copies. The formatter
        // expects a position already on the target datum, while cs2cs starts from WGS 84 and does
        // the shift itself.
        double lat = c.lat, lon = c.lon;
        geodesy::ConvertDatum(Wgs84, c.datum, lat, lon);
        std::string fields = data::FormatTextCoordinates(c.code, lat, lon, c.datum, {}, false);
        // UTM fields begin with the zone. It is cut off up to the first comma so that easting and
        // northing are the first two numbers, as for the other codes.
        if (std::string(c.code) == "UTM") fields = fields.substr(fields.find(',') + 1);
        double we = 0, wn = 0;
        ASSERT_EQ(std::sscanf(fields.c_str(), "%lf,%lf", &we, &wn), 2) << fields;
        EXPECT_NEAR(we, e, 1.0) << fields;  // written truncated to the metre
        EXPECT_NEAR(wn, n, 1.0) << fields;
    }
}

TEST(TextParse, LinesTheReaderSkipsOrMends)
{
    // The byte D1 stands for a comma inside a field, since a plain comma would end it. The literal
    // is split after "a\xD1" because a hex escape runs on over every hex digit, and the following
    // b is one.
    const std::string file =
        "Datum,WGS 84\r\n"
        "wp,d,Hut\xD1 north,10.5,20.25,02/29/2024,13:14:15,a\xD1" "b,C,S,100\r\n"
        "WP,XY,Bad,1,2\r\n"                   // no such code: skipped
        "WP,USER,Early,1000,2000\r\n"         // before any user grid: skipped
        "WAYPOINT,D,,1,2,,,,,,-9999\r\n"      // defaults
        "WP,D,BadDate,1,2,13/45/2024,25:00:00\r\n";
    const double now = 45000.75;
    const data::TextParse p = data::ParseTextFile(file, false, Wgs84, now);
    // Only the unknown code and the USER line without a grid count as skipped. The Datum line does
    // not, nor do lines mended with default values.
    EXPECT_EQ(p.SkippedLines, 2);
    ASSERT_EQ(p.Waypoints.size(), 3u);
    const data::TextWaypoint& w = p.Waypoints[0];
    EXPECT_EQ(w.Name, "Hut, north");
    EXPECT_EQ(w.Description, "a,b");
    // Letters count from A as zero, so C is symbol 2. The file's altitude is in metres and the
    // table's in feet: 100 m becomes 328.08399 ft.
    EXPECT_EQ(w.Symbol, 2);
    EXPECT_EQ(w.GarminDisplay, 1);
    EXPECT_NEAR(w.Altitude, 328.08399f, 1e-3);
    double date = 0;
    ASSERT_TRUE(data::EncodeDayNumber(2024, 2, 29, 13, 14, 15, date));
    EXPECT_DOUBLE_EQ(w.Date, date);
    EXPECT_EQ(p.Waypoints[1].Name, "");
    // The file marks an unknown altitude with -9999, and in memory it is -777.
    EXPECT_EQ(p.Waypoints[1].Altitude, -777.0f);
    EXPECT_EQ(p.Waypoints[1].Symbol, 0);
    EXPECT_EQ(p.Waypoints[1].GarminDisplay, -1);
    EXPECT_DOUBLE_EQ(p.Waypoints[1].Date, now);  // blank date: now
    EXPECT_DOUBLE_EQ(p.Waypoints[2].Date, now);  // bad time: now
    // The keyword matches in either case and blanks before the name are dropped. An unknown name,
    // or a file without a Datum line, falls back to WGS 84.
    EXPECT_EQ(data::TextFileDatum(file), "WGS 84");
    EXPECT_EQ(data::TextFileDatum("datum, European 1950\r\n"), "European 1950");
    EXPECT_EQ(data::TextFileDatum("Datum,Nowhere\r\n"), "WGS 84");
    EXPECT_EQ(data::TextFileDatum("WP,D,x,1,2\r\n"), "WGS 84");
}

// Runs the commands on WGS 84 with the tracks emptied first. The base fixture is set up before and
// torn down after this class's own steps.
class TextFileCommandTest : public ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        core::TheMapSession().SourceDatumIndex = Wgs84;
        core::TheSettings().WaypointCapacity = 1000;
        data::ClearAllTracks(false);
    }
    void TearDown() override
    {
        // The hooks are shared by the whole program, so a choice left here would answer the option
        // windows of later tests.
        data::TextFileWindowHooks() = {};
        data::ClearAllTracks(false);
        ObjectStoreTest::TearDown();
    }
    // The option windows as a user closes them: Save / OK with the given choices.
    void Choose(const std::string& datum, const std::string& format, const std::string& mode = "append")
    {
        // The hooks run after this method has returned, so the lambdas must copy the strings;
        // references would dangle. The format keeps its first ten characters, so "(DM) Degrees &
        // Minutes" becomes "(DM) Degre".
        data::TextFileWindowHooks().ShowExportWp = data::TextFileWindowHooks().ShowExportTrack = [=] {
            data::TextFileState().TextFileDatumName = datum;
            data::TextFileState().TextFileFormat = format.substr(0, 10);
            data::TextFileState().TextExportConfirmed = true;
        };
        data::TextFileWindowHooks().ShowImportWp = [=](bool) {
            data::TextFileState().TextImportMode = mode;
            data::TextFileState().TextImportConfirmed = true;
        };
    }
};

TEST_F(TextFileCommandTest, WaypointsGoOutAndComeBack)
{
    data::WayPoints& w = WaypointTable[3];
    w.Name = "Ridge, top", w.Lat = -33.5125, w.Lon = 151.2057, w.Altitude = -777, w.Symbol = -21;  // ',' -> "A"
    w.GarminDisplayFormat = 2, w.Description = "view", w.Date = 45000.5;
    Choose("WGS 84", "(DM) Degrees & Minutes");
    // The path has no extension, and the check below looks for the file with ".txt" added by the
    // export.
    const std::string path = TempPath("w");
    dialogs.AcceptFile(path);
    data::ExportWaypointsToTextFile();
    EXPECT_EQ(ReadFile(path + ".txt"),
              "Datum,WGS 84\r\nWP,DM,Ridge\xD1 top,-33.30750,151.12342,03/15/2023,12:00:00,view,A,C,-9999\r\n");

    dialogs.AcceptFile(path + ".txt");
    data::ImportWaypointsFromTextFile();
    // Appending fills the first free slot, number 1, and leaves the original in slot 3 as it was.
    EXPECT_EQ(WaypointTable[1].Name, "Ridge, top");
    EXPECT_NEAR(WaypointTable[1].Lat, -33.5125, 1e-5);
    EXPECT_EQ(WaypointTable[1].Altitude, -777.0f);
    EXPECT_EQ(WaypointTable[1].GarminDisplayFormat, 2);
    EXPECT_EQ(WaypointTable[3].Name, "Ridge, top");  // appended beside it

    dialogs.AcceptFile(path + ".txt");
    Choose("WGS 84", "", "replace");
    // Replacing asks for confirmation first. After the OK, slot 3 is empty and only the waypoint
    // from the file remains, in slot 1.
    dialogs.messageAnswers.push_back(platform::ModalResult::Ok);
    data::ImportWaypointsFromTextFile();
    EXPECT_TRUE(data::IsUsedSlot(WaypointTable[1]));
    EXPECT_FALSE(data::IsUsedSlot(WaypointTable[3]));
}

TEST_F(TextFileCommandTest, TrackLinesCarrySegmentsAndLegs)
{
    const double t0 = 45000.5;
    // AddTrackPoint takes longitude before latitude, and it does not count the point, so
    // PointCount is set by hand below. The altitude of 328.084 ft is written as 100.0 m.
    data::AddTrackPoint(1, 1, t0, 328.084f, 7.0, 46.0);
    data::AddTrackPoint(1, 0, t0 + 10 / 86400.0, -777, 7.0, 46.001);
    data::AddTrackPoint(1, 0, t0 + 10 / 86400.0, -777, 7.0, 46.002);
    data::AddTrackPoint(1, 1, t0 + 20 / 86400.0, -777, 0.0, 0.0);  // not written; starts segment 2
    data::AddTrackPoint(1, 0, t0 + 30 / 86400.0 + 0.25 / 86400.0, -777, 7.1, 46.1);
    TrackTable[1].PointCount = 5;
    Choose("WGS 84", "(D) Degrees ");
    const std::string path = TempPath("t.txt");
    dialogs.AcceptFile(path);
    data::ExportTracksToTextFile();
    std::istringstream lines(ReadFile(path));
    std::vector<std::string> l;
    // getline stops at the LF and leaves the CR on the line, so the last character is cut off.
    for (std::string s; std::getline(lines, s);) l.push_back(s.substr(0, s.size() - 1));
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[1], "TP,D,  46.000000,   7.000000,03/15/2023,12:00:00.000,1,100.0,1, , , , ");
    EXPECT_EQ(l[2].substr(0, 73), "TP,D,  46.001000,   7.000000,03/15/2023,12:00:10.000,0,-9999,1,111.1,10.0");  // geocentric latitudes: 0.06 minutes x 1852 m x 0.9997
    EXPECT_NE(l[2].find(",11.11,0.0"), std::string::npos) << l[2];
    EXPECT_NE(l[3].find(",0.0, ,0.0"), std::string::npos) << l[3];  // no time between: blank speed
    // The 0,0 point gets no line, yet the segment it began still counts: this point has flag 0 but
    // segment number 2, and its leg fields are blank as at the start of any segment.
    EXPECT_EQ(l[4], "TP,D,  46.100000,   7.100000,03/15/2023,12:00:30.250,0,-9999,2, , , , ");

    dialogs.AcceptFile(path);
    data::ImportTrackFromTextFile();
    // Track 1 held five points before the import. Four now means that the file's points took their
    // place and were not added to them.
    ASSERT_EQ(TrackTable[1].PointCount, 4);
    EXPECT_NEAR(TrackTable[1].Tail->Date, t0 + 30.25 / 86400.0, 1e-9);
    EXPECT_NEAR(TrackTable[1].Head->Altitude, 100 * 3.2808, 1e-3);
    EXPECT_FALSE(TrackTable[1].TrackSaved);
}

// From the save or open dialog on, each command ends with the program folder current, also
// when the dialog is cancelled.
TEST_F(TextFileCommandTest, CommandsLeaveTheProgramFolderCurrentAlsoWhenCancelled)
{
    WaypointTable[1].Lat = 1, WaypointTable[1].Lon = 2;
    data::AddTrackPoint(1, 1, 45000, -777, 2.0, 1.0);
    TrackTable[1].PointCount = 1;
    Choose("WGS 84", "(D) Degrees ");
    const std::filesystem::path program = std::filesystem::canonical(core::GetProgramFolder());
    const std::filesystem::path elsewhere = TempPath("elsewhere");
    std::filesystem::create_directories(elsewhere);
    // The exports stand first so that x.txt exists by the time the imports are told to open it.
    const std::pair<const char*, void (*)()> commands[] = {
        {"export waypoints", data::ExportWaypointsToTextFile},
        {"export track", data::ExportTracksToTextFile},
        {"import waypoints", data::ImportWaypointsFromTextFile},
        {"import track", data::ImportTrackFromTextFile},
    };
    for (const auto& [what, command] : commands) {
        for (const bool cancel : {true, false}) {
            SCOPED_TRACE(std::string(what) + (cancel ? ", cancelled" : ""));
            // Set anew for each run, since the previous command has already moved to the program
            // folder and a command that did nothing would otherwise pass.
            std::filesystem::current_path(elsewhere);
            if (cancel)
                dialogs.CancelFile();
            else
                dialogs.AcceptFile(TempPath("x.txt"));
            command();
            EXPECT_EQ(std::filesystem::current_path(), program);
        }
    }
}

TEST_F(TextFileCommandTest, UserFormatNeedsAUserGrid)
{
    WaypointTable[1].Lat = 1, WaypointTable[1].Lon = 2;
    // With the position format set to "utm" no user grid is in force, so the USER format must end
    // in the message. No file answer is queued, as the export is to stop before it asks for a
    // file.
    core::TheMapSession().PositionFormat = "utm";
    Choose("WGS 84", "(USER) Transverse Mercator");
    data::ExportWaypointsToTextFile();
    EXPECT_NE(dialogs.Texts().back().find("a User Grid is not configured"), std::string::npos);
    EXPECT_TRUE(dialogs.fileAnswers.empty());
}

}  // namespace
