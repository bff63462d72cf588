// Place-name search: a ".names" table made by shapelib's dbfcreate/dbfadd, filtered by name
// and type as GDAL's ogrinfo -where filters the same table, and by the map border and circle.
#include "data/place_names.h"

#include "core/globals.h"
#include "data/object_tables.h"
#include "data/point_sets.h"
#include "data/xbase.h"
#include "geodesy/datums.h"
#include "tests/support/object_store_fixture.h"
#include "tests/support/tool_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testsupport::ToolOutput;

// One row of the test table: lat and lon are degrees, code goes into FULL_CODE, and name goes
// whole into FULL_NAME and cut to eight characters into NAME.
struct Place {
    const char* name;
    const char* code;
    double lat, lon;
};
// The order of the rows is part of the tests, because the expected strings list matches in table
// order. "Creek" stands at the start, at the end and in lower case, two rows share STREAM, and
// Little creek and Alpha lie outside the map border used below.
const Place kPlaces[] = {
    {"Big Creek", "STREAM", -33.50, 150.50}, {"Creekside", "LOCALITY", -33.52, 150.52},
    {"Little creek", "STREAM", -34.90, 151.90}, {"Mount Creek", "BROOK", -33.51, 150.49},
    {"Alpha", "LOCALITY", -35.00, 149.00},   {"Omega Bay", "BAY", -33.49, 150.51},
};

class PlaceNamesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the folder name keeps test processes that run at the same time out of
        // each other's files.
        folder = fs::temp_directory_path() / ("place_names." + std::to_string(::getpid()));
        fs::create_directories(folder);
        const std::string dbf = (folder / "towns.dbf").string(), q = "'" + dbf + "'";
        // Coordinates are text fields too, 12 wide; std::to_string gives six decimals, so
        // "-33.500000" and "150.500000" take 10 characters and fit uncut.
        std::string command = "dbfcreate " + q + " -s FULL_NAME 40 -s FULL_CODE 10 -s LATITUDE 12 -s LONGITUDE 12 -s NAME 20";
        for (const Place& p : kPlaces)
            command += " && dbfadd " + q + " '" + p.name + "' " + p.code + " " + std::to_string(p.lat) + " " +
                       std::to_string(p.lon) + " '" + std::string(p.name).substr(0, 8) + "'";
        // The commands are joined with "&&", so a step that fails stops those after it instead of
        // adding rows to a half-made table.
        ToolOutput(command);
        fs::copy_file(dbf, folder / "towns.names");
        fs::copy_file(dbf, folder / "other.dbf");  // the ".names" is read, not a ".dbf" beside it
        // With the original gone no towns.dbf is left, so a reader that swapped the extension
        // would find nothing. ogrinfo gets other.dbf, a copy of the same table, so a differing
        // result can only come from the filtering.
        fs::remove(dbf);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Names ogrinfo gives for the where clause.
    std::string Gdal(const std::string& where)
    {
        // The clause stands in double quotes for the shell so that its own single quotes reach
        // ogrinfo; a clause holding a double quote would break the command.
        const std::string out = ToolOutput("ogrinfo -ro -al -q -where \"" + where + "\" '" + (folder / "other.dbf").string() + "'");
        std::vector<std::string> names;
        // ogrinfo prints one "FULL_NAME (String) = value" line for each feature; the group takes
        // the rest of that line, spaces included.
        const std::regex row("FULL_NAME \\(String\\) = ([^\\n]*)");
        for (auto it = std::sregex_iterator(out.begin(), out.end(), row); it != std::sregex_iterator(); ++it)
            names.push_back((*it)[1].str());
        // Each name is followed by a semicolon, as in Ours, so one string comparison checks both
        // content and order, and no match gives an empty string.
        std::string joined;
        for (const auto& n : names) joined += n + ";";
        return joined;
    }
    // FilterPlaceNames returns indexes into records, not copies, so the names are looked up here
    // in the order the filter gave them.
    static std::string Ours(const std::vector<data::PlaceRecord>& records, const data::PlaceNameFilter& f)
    {
        std::string joined;
        for (int i : data::FilterPlaceNames(records, f)) joined += records[std::size_t(i)].Name + ";";
        return joined;
    }
    fs::path folder;
};

// Each case states one filter twice, as a PlaceNameFilter and as an SQL clause, and expects the
// same names from both.
TEST_F(PlaceNamesTest, NameAndTypeFiltersAgreeWithOgrinfo)
{
    if (!testsupport::HaveTool("ogrinfo") || !testsupport::HaveTool("dbfcreate")) GTEST_SKIP() << "GDAL or shapelib tools missing";
    const auto records = data::ReadPlaceNames((folder / "towns.names").string());
    // This has to stop the test when it fails, since records 0 and 2 are indexed next.
    ASSERT_EQ(records.size(), std::size(kPlaces));
    // WpName is read from the NAME field, which SetUp filled with the first eight characters of
    // "Big Creek".
    EXPECT_EQ(records[0].WpName, "Big Cree");
    EXPECT_NEAR(records[2].Lat, -34.9, 1e-9);

    // ILIKE ignores case, as the search text does. LeftOnly stands for a pattern without the
    // leading "%": "CREEK" then finds Creekside alone, while without it four rows match. An empty
    // text or type sets no condition.
    struct Case {
        const char* text;
        bool left;
        const char* type;
        const char* where;
    } cases[] = {
        {"CREEK", false, "", "FULL_NAME ILIKE '%creek%'"},
        {"CREEK", true, "", "FULL_NAME ILIKE 'creek%'"},
        {"", false, "STREAM", "FULL_CODE = 'STREAM'"},
        {"CREEK", false, "STREAM", "FULL_NAME ILIKE '%creek%' AND FULL_CODE = 'STREAM'"},
        {"ZZZ", false, "", "FULL_NAME ILIKE '%zzz%'"},
    };
    for (const Case& c : cases) {
        data::PlaceNameFilter f;
        f.SearchText = c.text, f.LeftOnly = c.left, f.Type = c.type;
        EXPECT_EQ(Ours(records, f), Gdal(c.where)) << c.where;
    }
    // The type is compared with its case (GDAL's "=" ignores it, so this is checked alone).
    auto mixed = records;
    // Only row 0 changes, so Little creek is the one exact STREAM left; a comparison blind to case
    // would list Big Creek as well.
    mixed[0].Type = "Stream";
    data::PlaceNameFilter f;
    f.Type = "STREAM";
    EXPECT_EQ(Ours(mixed, f), "Little creek;");
}

TEST_F(PlaceNamesTest, MapBorderAndSearchCircle)
{
    if (!testsupport::HaveTool("dbfcreate")) GTEST_SKIP() << "shapelib tools missing";
    const auto records = data::ReadPlaceNames((folder / "towns.names").string());
    data::PlaceNameFilter f;
    f.OnMap = true;  // no map: every record passes
    EXPECT_EQ(data::FilterPlaceNames(records, f).size(), std::size(kPlaces));
    // Corners are given longitude first and the first is not repeated at the end. Little creek at
    // -34.9 and Alpha at -35 lie south of the -34 edge and drop out.
    f.MapBorder = {{150, -33}, {151, -33}, {151, -34}, {150, -34}};
    EXPECT_EQ(Ours(records, f), "Big Creek;Creekside;Mount Creek;Omega Bay;");

    // A circle of 2 km round Big Creek: Creekside is 2.9 km away, Mount Creek 1.4 km, Omega Bay 1.4 km.
    f = {};
    // The filter was reset, so the border no longer takes part. Creekside is 0.02 degrees off both
    // ways, about 2.2 km north-south and 1.9 km east-west, hence 2.9 km; the two at 0.01 degrees
    // are half as far.
    f.RadiusOn = true, f.CentreLat = -33.5, f.CentreLon = 150.5, f.RadiusMetres = 2000;
    EXPECT_EQ(Ours(records, f), "Big Creek;Mount Creek;Omega Bay;");
    // RadiusOn stays true here, so it is the -777 latitude alone that disables the circle and lets
    // all six records pass.
    f.CentreLat = -777;  // no centre: the circle is off
    EXPECT_EQ(data::FilterPlaceNames(records, f).size(), std::size(kPlaces));
}

TEST_F(PlaceNamesTest, TypesFileListsTypesUpToItsEndMark)
{
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before it is read. It mixes a remark, a datum line, a field line, plain and quoted types,
    // padding, a blank line and the end mark.
    std::ofstream((folder / "towns.types").string()) << "; feature types\n"
                                                      << "DATUM, Australian Geodetic 1966\n"
                                                      << "#FIELD, full_name, place\n"
                                                      << "STREAM\n"
                                                      << "\"x\",\"Bay \"\"Inner\"\"\"\n"
                                                      << "  LOCALITY  \n\n"
                                                      << "#####\n"
                                                      << "HIDDEN\n";
    const data::PlaceNameTypes t = data::ReadPlaceNameTypes((folder / "towns.types").string());
    EXPECT_EQ(t.DatumName, "Australian Geodetic 1966");
    // The quoted line gives its second field with each quote turned into a space and the ends
    // trimmed: the space after Bay plus two for the doubled quote make three. HIDDEN comes after
    // "#####" and is not listed.
    EXPECT_EQ(t.Types, (std::vector<std::string>{"STREAM", "Bay   Inner", "LOCALITY"}));
    ASSERT_EQ(t.Fields.size(), 1u);
    // The field name is raised to upper case, from full_name to FULL_NAME.
    EXPECT_EQ(t.Fields[0].first, "FULL_NAME");
    // A missing file is no error: the result carries the default datum WGS 84.
    EXPECT_EQ(data::ReadPlaceNameTypes((folder / "none.types").string()).DatumName, "WGS 84");
}

// Plotting fills point set 1 of a global table, so that set is emptied before and after each test.
// With WGS 84 as the source datum, coordinates pass through without a shift.
class PlaceNameStoreTest : public testsupport::ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        core::TheMapSession().SourceDatumIndex = geodesy::Wgs84DatumIndex;
        data::ClearPointSet(1, false);
    }
    void TearDown() override
    {
        data::ClearPointSet(1, false);
        ObjectStoreTest::TearDown();
    }
};

TEST_F(PlaceNameStoreTest, AnAbortedPlotKeepsItsPointsAndAPlaceMakesAWaypoint)
{
    std::vector<data::PlaceRecord> records(5);
    for (int i = 0; i < 5; ++i) {
        records[std::size_t(i)].Name = "P" + std::to_string(i);
        records[std::size_t(i)].Lat = -30 - i, records[std::size_t(i)].Lon = 150 + i;
    }
    // This point shows that plotting replaces the set: afterwards the head is P4 and the count is
    // 2, so "old" is gone.
    data::AddPoint(1, "old", "", 0, -777, "", "", 1, 1);
    int asked = 0;
    // Places are plotted in the order of the index list, and the callback is asked before each
    // one. It answers false for 4 and 2 and true on the third call, so records 0 and 1 are not
    // plotted and the two points already made stay.
    const int added = data::PlotPlacesAsPoints(records, {4, 2, 0, 1}, geodesy::Wgs84DatumIndex, [&] { return ++asked > 2; });
    EXPECT_EQ(added, 2);
    EXPECT_EQ(data::PointSetTable[1].PointCount, 2);
    EXPECT_EQ(data::PointSetTable[1].Head->Name, "P4");
    EXPECT_EQ(data::PointSetTable[1].Tail->Name, "P2");
    EXPECT_EQ(data::PointSetTable[1].SetName, "Name Search");

    data::PlaceRecord place;
    // Name is left empty, so both the name and the description of the waypoint must come from
    // WpName.
    place.WpName = "Bondi", place.Lat = -33.89, place.Lon = 151.27;
    ASSERT_TRUE(data::MakeWaypointFromPlace(place, geodesy::Wgs84DatumIndex));
    // The call reports only success, so the slot is taken from the last waypoint control the hooks
    // recorded.
    const int slot = hooks.waypointControlsCreated.back();
    EXPECT_EQ(data::WaypointTable[std::size_t(slot)].Name, "Bondi");
    EXPECT_EQ(data::WaypointTable[std::size_t(slot)].Description, "Bondi");
    EXPECT_NEAR(data::WaypointTable[std::size_t(slot)].Lat, -33.89, 1e-12);
}

// A factor is metres for one unit, so a radius is the number times the factor: 2 miles are 2 *
// 1609.344 = 3218.688. A unit name that is not known gives 0, not an error.
TEST(PlaceNameUnits, RadiusUnitsInMetres)
{
    EXPECT_DOUBLE_EQ(2 * data::DistanceUnitMetres("Miles"), 3218.688);
    EXPECT_DOUBLE_EQ(data::DistanceUnitMetres("Nautical Miles"), 1852);
    EXPECT_DOUBLE_EQ(10 * data::DistanceUnitMetres("Yards"), 9.144);
    EXPECT_DOUBLE_EQ(data::DistanceUnitMetres("Kilometers"), 1000);
    EXPECT_EQ(data::DistanceUnitMetres("Furlongs"), 0);
}

}  // namespace
