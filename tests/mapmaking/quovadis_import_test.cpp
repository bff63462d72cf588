// QuoVadis calibration files: every point layout imported and its map checked against the
// image's own definition or PROJ's cs2cs; the key reader's rules; the folder frame's walk,
// counts, messages and prompts.
#include "mapmaking/quovadis_import.h"
#include "core/unknown_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "app/program_state.h"
#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/calibration_engine.h"
#include "data/map_calibration.h"
#include "data/map_file.h"
#include "data/map_pixel.h"
#include "mapmaking/map_set_import.h"
#include "tests/mapmaking/map_set_member.h"
#include "platform/cp1252.h"
#include "platform/scripted_dialogs.h"
#include "tests/mapmaking/reference_tools.h"
#include "tests/support/map_open_recorder.h"
#include "tests/support/names_beyond_ascii.h"

namespace mapmaking {
namespace {

// The point coordinates in a calibration file are in twips. The writer below multiplies pixels by
// this number and states the same 15 in twipsx and twipsy, so the import has to divide to get the
// pixels back.
constexpr int Twips = 15;

// Latitude comes first here, while cs2cs prints longitude first; ProjInverse swaps them when it
// fills this.
struct LatLon {
    double lat, lon;
};
struct Pixel {
    int x, y;
};

// Positions of projected pixels by cs2cs: E = e0 + 10 x, N = n0 - 10 y.
std::vector<LatLon> ProjInverse(const std::string& proj, double e0, double n0, const std::vector<Pixel>& pixels)
{
    std::ostringstream input;
    for (const Pixel& p : pixels) input << e0 + 10.0 * p.x << ' ' << n0 - 10.0 * p.y << "\\n";
    // The "--" keeps printf from taking a format that begins with a minus sign for an option, as
    // happens with an easting of -50000.
    const std::string out = mapmakingtest::Capture("printf -- '" + input.str() + "' | cs2cs -f %.10f " + proj +
                                                   " +ellps=WGS84 +to +proj=longlat +ellps=WGS84");
    std::istringstream in(out);
    std::vector<LatLon> positions;
    // Reading stops at the first answer that is not three numbers, so a failed conversion shows as
    // a short list. Callers check the size before they index it.
    for (double lon, lat, h; in >> lon >> lat >> h;) positions.push_back({lat, lon});
    return positions;
}

// A calibration file's lines from its keys.
class CalWriter {
public:
    // A line has two equals signs with a 1 between them, and the value stands after the second.
    // Key, Point and Position return the writer so that calls can be chained.
    CalWriter& Key(const std::string& key, const std::string& value)
    {
        text_ += key + " = 1 = " + value + "\r\n";
        return *this;
    }
    // Points are numbered from 1, and the pixel is written in twips.
    CalWriter& Point(int n, const Pixel& p)
    {
        Key("c" + std::to_string(n) + "_x", std::to_string(p.x * Twips));
        return Key("c" + std::to_string(n) + "_y", std::to_string(p.y * Twips));
    }
    // The two numbers are written as given. The UTM test passes northings and eastings through the
    // same keys.
    CalWriter& Position(int n, double lat, double lon)
    {
        Key("c" + std::to_string(n) + "_lat", core::FormatFixed(lat, 18, 9));
        return Key("c" + std::to_string(n) + "_lon", core::FormatFixed(lon, 18, 9));
    }
    const std::string& Text() const { return text_; }

private:
    // The tests that use this writer put no map.jpg in the folder, so their imports have to
    // succeed without the image being there.
    std::string text_ = "fname = 1 = map.jpg\r\ntwipsx = 1 = 15\r\ntwipsy = 1 = 15\r\n";
};

// The temporary folder is both the program folder and the place for the calibration and map files.
// Checks after an import read the program's global calibration, which the last file read has
// filled.
class QuoVadisImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::ResetAllState();
        core::FileDialogs();
        core::TheProgramFiles().ProgramFolder = dir.Path();
    }

    // Imports the file and reopens its map file; false when either failed.
    bool ImportAndRead(const std::string& text)
    {
        dir.Write("test.cal", text);
        if (ImportCalFile(dir.File("test.cal"), dir.Path()) != MapSetFileImported) return false;
        // The map file takes its name from the calibration file, test.cal to test.map, and not
        // from the image named inside it. Reading it back means that the checks see what was
        // written to disk.
        return data::ReadMapFile(dir.File("test.map"), "");
    }

    testing_support::TempFolder dir;
    testing_support::MapOpenRecorder window;
    platform::ScriptedDialogs dialogs;
};

// How far the map's position of a pixel lies from the expected one, in pixels of the
// given size (metres per pixel across and down).
double PixelError(const Pixel& p, const LatLon& expected, double metresX, double metresY)
{
    // The result is the larger of the two axis errors, not their diagonal, so a limit of 0.5
    // allows half a pixel across and half a pixel down at once.
    const double lat = data::MapPixelToLat(p.x, p.y), lon = data::MapPixelToLon(p.x, p.y);
    const double dy = (lat - expected.lat) * 111320.0 / metresY;
    const double dx = (lon - expected.lon) * 111320.0 * std::cos(expected.lat * M_PI / 180) / metresX;
    return std::max(std::fabs(dx), std::fabs(dy));
}

// The image corners lie outside the calibration points used in these tests, so an error in scale
// or rotation that is small between the points grows here and shows.
const std::vector<Pixel> Probes = {{0, 0}, {4000, 3000}, {1234, 2345}, {3000, 500}, {4000, 0}};

TEST_F(QuoVadisImport, LatLonLayoutsAgreeWithTheImageDefinition)
{
    // An image linear in latitude and longitude: 0.0005 degrees of longitude and 0.0003 of
    // latitude a pixel from 48 N 10 E at its top left.
    const auto at = [](const Pixel& p) { return LatLon{48.0 - 0.0003 * p.y, 10.0 + 0.0005 * p.x}; };
    // At 48 degrees north a pixel is about 37.2 m wide and 33.4 m high, so the two axes need their
    // own sizes.
    const double metresX = 0.0005 * 111320.0 * std::cos(48 * M_PI / 180), metresY = 0.0003 * 111320.0;
    // The steps between rows are equal, as are those between columns, and the outermost points
    // stay inside the probes at the image corners.
    const int rowsY[] = {500, 1500, 2500}, columnsX[] = {300, 2000, 3700};
    // The mode names rows first: "2x3" is two rows of three points.
    struct Layout {
        const char* mode;
        int rows, columns;
    };
    for (const Layout& layout : {Layout{"2x2", 2, 2}, Layout{"3x3", 3, 3}, Layout{"2x3", 2, 3}, Layout{"3x2", 3, 2}}) {
        SCOPED_TRACE(layout.mode);
        CalWriter cal;
        cal.Key("proj_mode", layout.mode);
        int n = 1;
        // Points are numbered along a row before going down, so in "2x3" point 4 is the first of
        // the second row. The import must pair pixels and positions in the same order.
        for (int r = 0; r < layout.rows; ++r)
            for (int c = 0; c < layout.columns; ++c) cal.Point(n++, {columnsX[c], rowsY[r]});
        // In these layouts the latitudes belong to rows and the longitudes to columns, not to
        // single points. Three of each are written for every layout, so in "2x2" the third
        // latitude and longitude are surplus and must not disturb the result.
        for (int i = 0; i < 3; ++i) {
            cal.Key("c" + std::to_string(i + 1) + "_lat", core::FormatFixed(at({0, rowsY[i]}).lat, 18, 9));
            cal.Key("c" + std::to_string(i + 1) + "_lon", core::FormatFixed(at({columnsX[i], 0}).lon, 18, 9));
        }
        ASSERT_TRUE(ImportAndRead(cal.Text()));
        // Of these four layouts the nine points of "3x3" alone turn on the polynomial calibration.
        EXPECT_EQ(data::MapPolyCal, std::string(layout.mode) == "3x3");
        EXPECT_EQ(data::Calibration().MapProjectionName, "Latitude/Longitude");
        for (const Pixel& p : Probes) EXPECT_LE(PixelError(p, at(p), metresX, metresY), 0.5) << p.x << "," << p.y;
    }

    // "frei": points up to the first without a position; the one after it is not used.
    CalWriter cal;
    cal.Key("proj_mode", "frei");
    const Pixel own[] = {{100, 100}, {3900, 200}, {2000, 2800}, {300, 2900}, {3800, 2700}};
    for (int i = 0; i < 5; ++i) cal.Point(i + 1, own[i]).Position(i + 1, at(own[i]).lat, at(own[i]).lon);
    // A position of 0, 0 counts as none and ends the list at point 6. Point 7 is deliberately
    // wrong: the image has about 47.997 N 10.005 E at that pixel, not 47 N 11 E, so using it would
    // push the probes far beyond half a pixel.
    cal.Point(6, {50, 50}).Position(6, 0, 0).Point(7, {10, 10}).Position(7, 47, 11);
    ASSERT_TRUE(ImportAndRead(cal.Text()));
    // Calibration points count from 1 and hold text. Point 5 comes back as pixel 3800 from the
    // 57000 twips in the file, and the unused point 6 stays empty.
    EXPECT_EQ(data::Calibration().CalPoints[5].x, "3800");
    EXPECT_EQ(data::Calibration().CalPoints[6].x, "");
    for (const Pixel& p : Probes) EXPECT_LE(PixelError(p, at(p), metresX, metresY), 0.5) << p.x << "," << p.y;
}

TEST_F(QuoVadisImport, ProjectedMapsAgreeWithProj)
{
    REQUIRE_TOOLS("cs2cs");
    // The two parameter strings describe one projection. What the file leaves out and the import
    // has to supply, such as the scale factor of 1, is spelled out for cs2cs.
    struct Case {
        const char* params;  // the file's "projparams"
        const char* proj;    // the same for cs2cs
        double e0, n0;
        const char* projection;
    };
    // Zone 33 has its central meridian at 33 * 6 - 183 = 15 degrees east. In the third case the
    // false northing of -5000000 makes a grid northing of 300000 stand for 5300000 m from the
    // equator.
    const Case cases[] = {
        // No lon_0: the central meridian comes from the zone.
        {"proj=utm zone=33 ellps=WGS84", "+proj=utm +zone=33", 400000, 5300000, "Transverse Mercator"},
        {"proj=utm zone=56 south", "+proj=utm +zone=56 +south", 300000, 6300000, "Transverse Mercator"},
        {"proj=tmerc lat_0=0 lon_0=15 x_0=500000 y_0=-5000000",
         "+proj=tmerc +lat_0=0 +lon_0=15 +k=1 +x_0=500000 +y_0=-5000000", 400000, 300000, "Transverse Mercator"},
        {"proj=lcc lat_1=46 lat_2=49 lat_0=47 lon_0=13", "+proj=lcc +lat_1=46 +lat_2=49 +lat_0=47 +lon_0=13", -50000,
         100000, "Lambert Conformal Conic"},
    };
    const std::vector<Pixel> points = {{100, 200}, {3900, 300}, {2000, 2900}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params);
        // PROJ supplies the positions of the three calibration points, which go into the file, and
        // separately those of the probes, which do not. The import is therefore judged at pixels
        // it was not told about.
        const std::vector<LatLon> given = ProjInverse(c.proj, c.e0, c.n0, points);
        const std::vector<LatLon> expected = ProjInverse(c.proj, c.e0, c.n0, Probes);
        ASSERT_EQ(given.size(), 3u);
        ASSERT_EQ(expected.size(), Probes.size());
        CalWriter cal;
        cal.Key("proj_mode", "proj").Key("projparams", c.params).Key("datum1", "WGS 84");
        for (int i = 0; i < 3; ++i) cal.Point(i + 1, points[i]).Position(i + 1, given[i].lat, given[i].lon);
        ASSERT_TRUE(ImportAndRead(cal.Text()));
        EXPECT_EQ(data::Calibration().MapProjectionName, c.projection);
        // ProjInverse lays the pixels out 10 m apart, so that is the pixel size on both axes.
        for (std::size_t i = 0; i < Probes.size(); ++i)
            EXPECT_LE(PixelError(Probes[i], expected[i], 10, 10), 0.5) << Probes[i].x << "," << Probes[i].y;
    }
}

TEST_F(QuoVadisImport, ProjectionParametersByFirstWord)
{
    // ParamUnset in an expected column means that the import must leave the value unset, not put a
    // zero there.
    struct Case {
        const char* params;
        const char* projection;
        double originLat, meridian, height;
    };
    constexpr double U = core::ParamUnset;
    // Where lon_0 is missing the meridian is -90, halfway between the points' longitudes of -90.1
    // and -89.9. Mercator ignores lat_0, Polyconic and Albers take 0 for a missing one, and nsper
    // without h gets a height of 10000000. A first word that is not known, "cass", falls back to
    // latitude and longitude and sets nothing, although lon_0 is given.
    const Case cases[] = {
        {"proj=merc lat_0=5", "Mercator", U, -90, U},
        {"proj=poly lon_0=-88", "Polyconic (American)", 0, -88, U},
        {"proj=sinu lat_0=2 lon_0=-91", "Sinusoidal", 2, -91, U},
        {"proj=aea lat_1=5 lat_2=15", "Albers Equal Area", 0, -90, U},
        {"proj=nsper lat_0=10 lon_0=-90 h=3000000", "Vertical Near-Sided Perspective", 10, -90, 3000000},
        {"proj=nsper lat_0=10 lon_0=-90", "Vertical Near-Sided Perspective", 10, -90, 10000000},
        {"proj=cass lon_0=1", "Latitude/Longitude", U, U, U},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params);
        CalWriter cal;
        cal.Key("proj_mode", "proj").Key("projparams", c.params);
        cal.Point(1, {0, 0}).Position(1, 10.1, -90.1).Point(2, {1000, 0}).Position(2, 10.1, -89.9);
        cal.Point(3, {0, 1000}).Position(3, 9.9, -90.1);
        // The import is called directly here because the checks look at the projection state it
        // leaves behind, without reading the map file back.
        dir.Write("p.cal", cal.Text());
        ASSERT_EQ(ImportCalFile(dir.File("p.cal"), dir.Path()), MapSetFileImported);
        EXPECT_EQ(data::Calibration().MapProjectionName, c.projection);
        EXPECT_DOUBLE_EQ(geodesy::MapProjection().ProjOriginLat, c.originLat);
        EXPECT_DOUBLE_EQ(geodesy::MapProjection().ProjCentralMeridian, c.meridian);
        EXPECT_DOUBLE_EQ(geodesy::MapProjection().ProjHeight, c.height);
    }
}

TEST_F(QuoVadisImport, UtmGridOfNorthingsAndEastings)
{
    REQUIRE_TOOLS("cs2cs");
    // Three northings by three eastings on nine pixels, zone 33 band T (north).
    const double e0 = 400000, n0 = 5300000;
    // The spacing is uneven on purpose: the columns fall on pixels 1000, 3000 and 4000 and the
    // rows on 1000, 2000 and 2500. A mix-up of rows, columns or their order would not fit the
    // grid.
    const double eastings[] = {410000, 430000, 440000}, northings[] = {5290000, 5280000, 5275000};
    CalWriter cal;
    cal.Key("proj_mode", "utm").Key("utm_zone", "33").Key("utm_letter", "T");
    int n = 1;
    for (double north : northings)
        for (double east : eastings) cal.Point(n++, {int((east - e0) / 10), int((n0 - north) / 10)});
    // In "utm" mode the lat keys carry the three northings and the lon keys the three eastings,
    // shared by rows and columns as in the degree layouts.
    for (int i = 0; i < 3; ++i) cal.Position(i + 1, northings[i], eastings[i]);
    ASSERT_TRUE(ImportAndRead(cal.Text()));
    EXPECT_EQ(data::Calibration().MapProjectionName, "(UTM) Universal Transverse Mercator");
    // Point 9 is the last column of the last row, so it must have the third easting.
    EXPECT_EQ(data::Calibration().CalPoints[9].easting, "440000");
    // The hemisphere comes from the band letter: UTM bands from N on lie north of the equator, and
    // T is one of them.
    EXPECT_EQ(data::Calibration().CalPoints[9].utmns, "N");
    const std::vector<LatLon> expected = ProjInverse("+proj=utm +zone=33", e0, n0, Probes);
    ASSERT_EQ(expected.size(), Probes.size());
    for (std::size_t i = 0; i < Probes.size(); ++i) EXPECT_LE(PixelError(Probes[i], expected[i], 10, 10), 0.5);
}

TEST_F(QuoVadisImport, KeyReaderRules)
{
    // These readers work on single lines and parameter strings. The value starts after the second
    // equals sign, so a line with just one gives an empty text.
    EXPECT_EQ(CalValueText("name = 1 = My Map"), "My Map");
    EXPECT_EQ(CalValueText("name = 1 =x"), "");  // one character after the second "="
    EXPECT_EQ(CalValueText("name = My Map"), "");
    EXPECT_EQ(CalValueInt("c1_x = 1 = 2.5"), 2);  // halves to even
    // A decimal comma is read like a point.
    EXPECT_DOUBLE_EQ(CalValueFloat("nord = 1 = 47,25"), 47.25);
    // Parameter names match in either case. A name that is missing or has no number after it gives
    // ParamUnset, which callers can tell from a real 0.
    EXPECT_DOUBLE_EQ(CalParamValue("lon_0", "proj=tmerc LON_0=15.5 k=1"), 15.5);
    EXPECT_DOUBLE_EQ(CalParamValue("lat_1", "proj=lcc"), core::ParamUnset);
    EXPECT_DOUBLE_EQ(CalParamValue("lon_0", "proj=tmerc lon_0="), core::ParamUnset);

    TCalFile cal;
    // The point number can have two digits, as in c10_lat. Numbers 0 and 31 must not make the
    // parse fail, though c0_y and c31_x are written like proper keys.
    ASSERT_TRUE(
        ParseCalText("c10_lat = 1 = 47.5\r\nC1_x = 1 = 5\r\nc31_x = 1 = 5\r\nc0_y = 1 = 5\r\n"
                     "twipsx = 1 = 0\r\nutm_letter = 1 = L\r\nproj_mode = 1 = 2x2\r\n"
                     "c1_lat = 1 = 48\r\nc2_lat = 1 = 47\r\nc1_lon = 1 = 10\r\nc2_lon = 1 = 11\r\n"
                     "c1_x = 1 = 1\r\nc2_x = 1 = 2\r\nc3_x = 1 = 3\r\nc4_x = 1 = 4\r\n",
                     "/maps", cal));
    EXPECT_DOUBLE_EQ(cal.lat[10], 47.5);
    EXPECT_EQ(cal.x[1], 1);  // the upper-case key did not set it
    // A twips value of 0 becomes 1, so dividing by it stays possible and the coordinates are then
    // taken as pixels.
    EXPECT_EQ(cal.twipsX, 1);
    const std::vector<CalFilePoint> points = LayoutCalPoints(cal);
    ASSERT_EQ(points.size(), 4u);
    // The columns are x, latitude and longitude. Points 1 and 2 share the first latitude, and
    // points 1 and 3 the first longitude, which is the row-by-row order.
    const double expected[4][3] = {{1, 48, 10}, {2, 48, 11}, {3, 47, 10}, {4, 47, 11}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(points[i].x, expected[i][0]);
        EXPECT_EQ(points[i].lat, expected[i][1]);
        EXPECT_EQ(points[i].lon, expected[i][2]);
    }
    TCalFile bad;
    // A point number that is no integer makes the whole file fail, not just its own line. The
    // folder test below relies on this for its bad.CAL.
    EXPECT_FALSE(ParseCalText("cx_lat = 1 = 47\r\n", "/maps", bad));

    // Datum by number and by text.
    struct DatumCase {
        const char* lines;
        const char* datum;
    };
    // The first case has the text key alone, the second has both keys, and the third has the
    // number alone.
    for (const DatumCase& d : {DatumCase{"datum1 = 1 = WGS 84", "WGS 84"},
                               DatumCase{"datum1 = 1 = ED 1950\r\nmap_datum = 1 = 1", "European 1950"},
                               DatumCase{"map_datum = 1 = 118", "Ord Srvy Grt Britn"}}) {
        dir.Write("d.cal", std::string(d.lines) +
                               "\r\nproj_mode = 1 = 2x2\r\nc1_lat = 1 = 48\r\nc2_lat = 1 = 47\r\n"
                               "c1_lon = 1 = 10\r\nc2_lon = 1 = 11\r\nc1_x = 1 = 0\r\nc1_y = 1 = 0\r\n"
                               "c2_x = 1 = 100\r\nc2_y = 1 = 0\r\nc3_x = 1 = 0\r\nc3_y = 1 = 100\r\n"
                               "c4_x = 1 = 100\r\nc4_y = 1 = 100\r\n");
        ASSERT_EQ(ImportCalFile(dir.File("d.cal"), ""), MapSetFileImported);
        EXPECT_EQ(data::Calibration().MapDatumName, d.datum);
    }
    EXPECT_TRUE(core::FileExists(dir.File("d.map")));  // blank map folder: the program folder
}

TEST_F(QuoVadisImport, FolderWalkMirrorsTheTreeAndCounts)
{
    // There are no twips keys here, so the coordinates count as pixels. The same four points serve
    // the visible file and the one in the hidden folder.
    const std::string good =
        "fname = 1 = x.jpg\r\nproj_mode = 1 = 2x2\r\nc1_lat = 1 = 48\r\nc2_lat = 1 = 47\r\n"
        "c1_lon = 1 = 10\r\nc2_lon = 1 = 11\r\nc1_x = 1 = 0\r\nc1_y = 1 = 0\r\nc2_x = 1 = 100\r\n"
        "c2_y = 1 = 0\r\nc3_x = 1 = 0\r\nc3_y = 1 = 100\r\nc4_x = 1 = 100\r\nc4_y = 1 = 100\r\n";
    std::filesystem::create_directories(dir.File("src/a/b"));
    std::filesystem::create_directories(dir.File("src/.hidden"));
    // The four extra keys give the edges of the map: north, south, east and west. They equal the
    // positions of the corner points, so the border must fall on those pixels.
    dir.Write("src/a/b/x.cal", good + "nord = 1 = 48\r\nsued = 1 = 47\r\nost = 1 = 11\r\nwest = 1 = 10\r\n");
    dir.Write("src/a/bad.CAL", "cx_lat = 1 = 47\r\n");           // a point number that is no integer
    dir.Write("src/a/none.cal", "proj_mode = 1 = unknown\r\n");  // no points
    dir.Write("src/a/one.cal",
              "proj_mode = 1 = frei\r\nc1_x = 1 = 5\r\nc1_y = 1 = 5\r\nc1_lat = 1 = 48\r\n"
              "c1_lon = 1 = 10\r\n");  // one point cannot be calibrated
    // This file is valid, so walking into the hidden folder would raise the imported count to 2.
    dir.Write("src/.hidden/y.cal", good);
    dir.Write("src/notes.txt", "not a calibration");

    const MapSetImportMember& member = testsupport::MapSetMember("fmQVimport");
    // With a map loaded the run asks before it starts. Abort must end it before the map folder is
    // created, which the check after it confirms.
    core::TheMapSession().MapFileName = dir.File("loaded.map");  // a loaded map: the user aborts
    dialogs.messageAnswers = {platform::ModalResult::Abort};
    EXPECT_FALSE(RunMapSetImport(member, dir.File("src/"), dir.File("maps")).ran);
    EXPECT_FALSE(std::filesystem::exists(dir.File("maps")));

    dialogs.asked.clear();
    dialogs.messageAnswers = {platform::ModalResult::Ok};
    // Both folders are given with a closing slash here, and the mirrored paths below must still
    // come out right.
    const MapSetImportCounts counts = RunMapSetImport(member, dir.File("src/"), dir.File("maps/"));
    EXPECT_EQ(counts.imported, 1);
    // The three are bad.CAL, none.cal and one.cal, so the upper-case extension is matched as well.
    // The text file appears in neither count.
    EXPECT_EQ(counts.notImported, 3);
    ASSERT_TRUE(core::FileExists(dir.File("maps/a/b/x.map")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("maps/.hidden")));
    const std::vector<std::string> texts = dialogs.Texts();
    ASSERT_GE(texts.size(), 3u);
    // The two totals come last, imported before not imported, so the message just before them is
    // the last one from the walk itself.
    EXPECT_EQ(texts[texts.size() - 2], "1 Maps were Imported successfully");
    EXPECT_EQ(texts.back(), "3 Maps were NOT Imported successfully");
    EXPECT_NE(texts[texts.size() - 3].find("This CAL file generated an error"), std::string::npos);
    EXPECT_TRUE(core::IsBlank(core::TheMapSession().MapFileName));  // the blank map again

    // The written map: image beside the calibration file, border from the edges.
    ASSERT_TRUE(data::ReadMapFile(dir.File("maps/a/b/x.map"), ""));
    EXPECT_EQ(core::TheMapSession().MapImageFileName, dir.File("src/a/b/x.jpg"));
    EXPECT_EQ(core::TheMapSession().MapName, "x.jpg");
    // Corner 3 is the south-east one. 47 N 11 E is the position of point 4, at pixel 100, 100.
    EXPECT_EQ(data::MapFile().MapBorderX[3], 100);
    EXPECT_EQ(data::MapFile().MapBorderY[3], 100);

    // No map folder: nothing is walked.
    dialogs.asked.clear();
    // An empty map folder is refused here, unlike in ImportCalFile, where it stands for the
    // program folder.
    EXPECT_FALSE(RunMapSetImport(member, dir.File("src"), "").ran);
    EXPECT_NE(dialogs.Texts().back().find("Unable to create directory"), std::string::npos);
}

// The image a calibration names, in the code page as QuoVadis writes it or in UTF-8, is the
// file of that name in the calibration's folder; a name that is no UTF-8 by its own bytes.
TEST(QuoVadisImageName, NamesBeyondAsciiFindTheirImage)
{
    testing_support::TempFolder folder;
    std::vector<std::pair<std::string, std::string>> cases;  // value, name on the disk
    for (const std::string& name : testsupport::NamesBeyondAscii(40)) {
        cases.emplace_back(platform::PathToFileText(name + ".png"), name + ".png");
        // The second form is added for names that the code page can hold exactly; for others there
        // is no such spelling to test.
        if (std::string codePage, refused; platform::Utf8ToCp1252Exact(name + ".png", codePage, refused))
            cases.emplace_back(codePage, name + ".png");
    }
    for (const std::string& raw : testsupport::NamesNotUtf8()) cases.emplace_back(raw + ".png", raw + ".png");
    for (const auto& [value, name] : cases) {
        SCOPED_TRACE(name);
        // The image exists just while its own case runs, so a name resolved wrongly cannot be
        // satisfied by the file of another case.
        folder.Write(name, "image");
        TCalFile cal;
        ASSERT_TRUE(ParseCalText("fname = 1 = " + value + "\r\n", folder.Path(), cal));
        EXPECT_EQ(cal.imageFileName, folder.File(name));
        std::filesystem::remove(folder.File(name));
    }
}

// A calibration names its image whole, however long: a value cut to the other values' 250
// characters names no file, or another one.
TEST(QuoVadisImageName, ALongNameFindsItsImage)
{
    testing_support::TempFolder folder;
    // The value is 200 + 1 + 124 = 325 characters long, well past the 250 at which other values
    // are cut.
    const std::string sub(200, 's'), name = std::string(120, 'n') + ".png";
    std::filesystem::create_directory(folder.File(sub));
    folder.Write(sub + "/" + name, "image");
    // What the 250 characters after the "=" held, its blank and the separator taken away.
    folder.Write(sub + "/" + name.substr(0, 250 - 1 - sub.size() - 1), "another image");
    TCalFile cal;
    // The file separates folders with a backslash, and the resulting path must have a forward
    // slash.
    ASSERT_TRUE(ParseCalText("fname = 1 = " + sub + "\\" + name + "\r\n", folder.Path(), cal));
    EXPECT_EQ(cal.imageFileName, folder.File(sub + "/" + name));
}

}  // namespace
}  // namespace mapmaking
