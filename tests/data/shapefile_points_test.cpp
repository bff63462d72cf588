// Shapefile point import: Point, PointZ and PointM files made by ogr2ogr, names from the
// table, pairing of shapes and records when shapes are left out, waypoints, refused and
// damaged files.
#include "data/shapefile_points.h"

#include "core/globals.h"
#include "data/object_tables.h"
#include "data/point_sets.h"
#include "data/xbase.h"
#include "geodesy/datums.h"
#include "platform/cp1252.h"
#include "tests/support/lat_lon_map.h"
#include "tests/support/object_store_fixture.h"
#include "tests/support/tool_output.h"

#include <cstring>

namespace {

// The middle point is the odd one: its TOWN is two spaces, so the import must find another name
// for it, and its longitude of 170 puts it off the smaller map loaded later. The third coordinate
// gives ogr2ogr a value to write for the XYZ and XYM files.
const char* const kGeoJson = R"({"type":"FeatureCollection","features":[
{"type":"Feature","properties":{"TOWN":"Alpha","NOTE":"first"},"geometry":{"type":"Point","coordinates":[150.5,-33.5,10]}},
{"type":"Feature","properties":{"TOWN":"  ","NOTE":"blank name"},"geometry":{"type":"Point","coordinates":[170.0,-40.0,20]}},
{"type":"Feature","properties":{"TOWN":"Gamma","NOTE":"third"},"geometry":{"type":"Point","coordinates":[151.25,-34.75,30]}}
]})";

class ShapefilePointsTest : public testsupport::ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        core::TheProgramFiles().ProgramFolder = folder.string();
        // A world map, which holds every point of the files ("Only if On Map" is on).
        ASSERT_TRUE(testsupport::LoadDegreeGridMap(1, 90, -180, 360, 180));
        core::TheMapSession().SourceDatumIndex = geodesy::Wgs84DatumIndex;
        data::ClearPointSet(1, false);
        // Hooks outlive a test, and one below captures a local by reference, so they are reset
        // here and again in TearDown.
        data::SetChooseShapeFieldsHook(nullptr);
        data::SetShowVectorOptionsHook(nullptr);
    }
    void TearDown() override
    {
        data::ClearPointSet(1, false);
        data::SetChooseShapeFieldsHook(nullptr);
        data::SetShowVectorOptionsHook(nullptr);
        ObjectStoreTest::TearDown();
    }
    // Converts kGeoJson with ogr2ogr, where dim picks the shape type. An empty result means the
    // tool is not installed, and callers skip on it. A failed conversion still returns the path,
    // since the tool's output is dropped.
    std::string MakeShapefile(const std::string& name, const std::string& dim)
    {
        if (!testsupport::HaveTool("ogr2ogr")) return {};
        WriteFile(TempPath("in.geojson"), kGeoJson);
        testsupport::ToolOutput("ogr2ogr -f 'ESRI Shapefile' -dim " + dim + " '" + TempPath(name + ".shp") + "' '" +
                                TempPath("in.geojson") + "' 2>&1");
        return TempPath(name + ".shp");
    }
    static std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (const data::PointRecord* p = data::PointSetTable[1].Head; p; p = p->Next) names.push_back(p->Name);
        return names;
    }
};

TEST_F(ShapefilePointsTest, PointFilesOfEachDimensionImportNamedFromTheTable)
{
    for (const char* dim : {"XY", "XYZ", "XYM"}) {
        SCOPED_TRACE(dim);
        const std::string shp = MakeShapefile(std::string("p") + dim, dim);
        if (shp.empty()) GTEST_SKIP() << "ogr2ogr is not installed";
        std::vector<std::string> offered;
        // Set again on each pass, because offered is local to the loop body.
        data::SetChooseShapeFieldsHook([&](const std::vector<std::string>& fields, bool points, std::string& name, std::string&) {
            offered = fields;
            EXPECT_TRUE(points);
            name = "TOWN";
        });
        data::ClearPointSet(1, false);
        data::ShapefileImportChoice choice;
        data::ImportShapefiles({shp}, true, choice);
        EXPECT_EQ(offered, (std::vector<std::string>{"TOWN", "NOTE"}));
        // The second record's blank TOWN gives way to the point's number, hence "2" between the
        // two towns.
        EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha", "2", "Gamma"}));
        EXPECT_EQ(data::PointSetTable[1].PointCount, 3);
        EXPECT_NEAR(data::PointSetTable[1].Tail->Lat, -34.75, 1e-12);
        EXPECT_NEAR(data::PointSetTable[1].Tail->Lon, 151.25, 1e-12);
        EXPECT_EQ(data::PointSetTable[1].SetName, std::string("p") + dim + ".shp");
    }
}

TEST_F(ShapefilePointsTest, ShapesLeftOffTheMapKeepTheTablePaired)
{
    const std::string shp = MakeShapefile("onmap", "XY");
    if (shp.empty()) GTEST_SKIP() << "ogr2ogr is not installed";
    data::SetChooseShapeFieldsHook([](const std::vector<std::string>&, bool, std::string& name, std::string&) { name = "TOWN"; });
    // A map of 30 S to 40 S, 140 E to 160 E: the point at 170 E lies off it.
    ASSERT_TRUE(testsupport::LoadDegreeGridMap(10, -30, 140, 20, 10));
    data::ShapefileImportChoice choice;
    data::ImportShapefiles({shp}, true, choice);
    // Shape 2 is dropped, but its table record must be passed over with it. Otherwise the third
    // shape would read the blank TOWN and would not be called Gamma.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha", "Gamma"}));

    // Waypoints, named by slot without a table; the description from the table when chosen.
    std::filesystem::remove(TempPath("onmap.dbf"));
    // With the map filter off the point at 170 E comes in again, so the third shape lands in slot
    // 3.
    choice.OnlyOnMap = false;
    data::WaypointTable[1].Lat = 1, data::WaypointTable[1].Lon = 1;  // cleared by "Replace"
    choice.Points = false;
    data::ImportShapefiles({shp}, true, choice);
    EXPECT_EQ(data::WaypointTable[1].Name, "1");
    EXPECT_EQ(data::WaypointTable[3].Name, "3");
    EXPECT_NEAR(data::WaypointTable[2].Lon, 170, 1e-12);
    EXPECT_EQ(hooks.status[0], "Waypoints Imported");
}

TEST_F(ShapefilePointsTest, RefusedAndDamagedFiles)
{
    const std::string shp = MakeShapefile("good", "XY");
    if (shp.empty()) GTEST_SKIP() << "ogr2ogr is not installed";
    std::string bytes = ReadFile(shp);

    // A line file is refused by name.
    std::string line = bytes;
    // The shape type is a little-endian integer at byte 32 of the header, so changing its low byte
    // is enough.
    line[32] = 3;
    WriteFile(TempPath("line.shp"), line);
    data::ShapefileImportChoice choice;
    data::ImportShapefiles({TempPath("line.shp")}, true, choice);
    ASSERT_FALSE(dialogs.asked.empty());
    EXPECT_EQ(dialogs.asked.back().text, platform::PathInMessage(TempPath("line.shp")) + " is Not a Point File");
    EXPECT_EQ(data::PointSetTable[1].PointCount, 0);

    // The second record claims more than the file holds: the first is kept, nothing after it.
    std::string damaged = bytes;
    // The length is big-endian and counts 16-bit words. Twice 0x7FFFFFF0 does not fit a signed
    // 32-bit integer, so a size check done in that width could miss it.
    const std::int32_t huge = data::SwapLongIntBytes(0x7FFFFFF0);
    // 100 bytes of file header, then 28 for the first record (8 of header, 20 of type, X and Y).
    // The length is the second field of the next record header, at byte 132.
    std::memcpy(&damaged[100 + 28 + 4], &huge, 4);
    int type = 0;
    std::vector<data::ShapeRecordPoint> records;
    ASSERT_TRUE(data::ParseShapefilePoints(damaged, type, records));
    EXPECT_EQ(records.size(), 1u);
    // A file one byte shorter than the header fails outright, whereas the bad record above still
    // returned true.
    EXPECT_FALSE(data::ParseShapefilePoints(bytes.substr(0, 99), type, records));
    // A short record adds nothing but still counts.
    std::string shortRecord = bytes;
    // Five words are 10 bytes: the 4-byte type and 6 of the 8 bytes of X. The cut to 118 bytes
    // ends the file exactly there, so the record is whole by its own length yet too short for a
    // point.
    const std::int32_t five = data::SwapLongIntBytes(5);
    std::memcpy(&shortRecord[100 + 4], &five, 4);
    ASSERT_TRUE(data::ParseShapefilePoints(shortRecord.substr(0, 100 + 8 + 10), type, records));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_FALSE(records[0].Usable);
}

TEST_F(ShapefilePointsTest, UtmFileMadeByGdalImportsThroughTheGridOptions)
{
    if (!testsupport::HaveTool("ogr2ogr")) GTEST_SKIP() << "ogr2ogr is not installed";
    WriteFile(TempPath("in.geojson"), kGeoJson);
    testsupport::ToolOutput("ogr2ogr -f 'ESRI Shapefile' -t_srs EPSG:32756 '" + TempPath("utm.shp") + "' '" +
                            TempPath("in.geojson") + "' 2>&1");
    // Answers the options dialog with the projection given to ogr2ogr, EPSG:32756 being WGS 84 /
    // UTM zone 56 south. The 999 lets the import go on.
    data::SetShowVectorOptionsHook([](data::VectorFileKind, const std::string&, data::VectorFileOptions& o) {
        o.DatumName = "WGS 84", o.PositionFormat = data::vpUtm, o.Zone = "56", o.Hemisphere = "S";
        return 999;
    });
    // The user picks no field for the names.
    data::SetChooseShapeFieldsHook([](const std::vector<std::string>&, bool, std::string&, std::string&) {});
    data::ShapefileImportChoice choice;
    choice.OnlyOnMap = false;
    data::ImportShapefiles({TempPath("utm.shp")}, true, choice);
    // The middle point lies 17 degrees from the zone's central meridian of 153 E. The first and
    // last, whose positions are checked below, are within 2.5 degrees of it.
    ASSERT_EQ(data::PointSetTable[1].PointCount, 3);
    // Within a metre of the positions GDAL projected (the grid inverse rounds to 5 decimals).
    EXPECT_NEAR(data::PointSetTable[1].Head->Lat, -33.5, 1e-5);
    EXPECT_NEAR(data::PointSetTable[1].Head->Lon, 150.5, 1e-5);
    EXPECT_NEAR(data::PointSetTable[1].Tail->Lat, -34.75, 1e-5);
    EXPECT_NEAR(data::PointSetTable[1].Tail->Lon, 151.25, 1e-5);
}

}  // namespace
