// MapInfo and MapGen import: files made by GDAL's ogr2ogr in degrees and in UTM, the shapes
// of the MIF table worked out by hand, a datum defined inside the file, and what a cancelled
// import leaves.
#include "data/mapinfo_import.h"

#include "core/globals.h"
#include "data/point_sets.h"
#include "data/track_store.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/datums.h"
#include "tests/support/object_store_fixture.h"
#include "tests/support/tool_output.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

using data::VectorImport;
// Serves both as the session's source datum and as the datum handed to the parsers, so coordinates
// in WGS 84 degrees are expected back unchanged.
constexpr int Wgs84 = geodesy::Wgs84DatumIndex;

// Gives each test empty tracks and an empty point set 1. The parsers fill a VectorImport of their
// own, while the import commands write to the global tables, which is why these are cleared on
// both sides of a test.
class MapInfoImportTest : public testsupport::ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        core::TheProgramFiles().ProgramFolder = folder.string();
        core::TheMapSession().SourceDatumIndex = Wgs84;
        data::ClearAllTracks(false);
        data::ClearPointSet(1, false);
    }
    void TearDown() override
    {
        // The tables outlive the test object, so whatever an import left in them would reach the
        // next test. They are cleared before the base fixture is taken down, the reverse of the
        // order in SetUp.
        data::ClearAllTracks(false);
        data::ClearPointSet(1, false);
        ObjectStoreTest::TearDown();
    }
    // Parses a body under a small header without a CoordSys line, so its numbers are read as
    // longitude then latitude in degrees. A null mid stands for a missing attribute file.
    static VectorImport Mif(const std::string& body, const std::string* mid = nullptr,
                            const std::string& header = "Version 300\nColumns 1\n  NAME Char(20)\nData\n")
    {
        VectorImport out;
        data::ParseMapInfo(header + body, mid, Wgs84, out);
        return out;
    }
    // Segment lengths in order.
    static std::vector<int> Segments(const VectorImport& in)
    {
        std::vector<int> sizes;
        for (const auto& v : in.Vertices) {
            // The first vertex opens a segment even when it isn't marked, so back() is never
            // called on an empty vector. Marks of true, false, true give {2, 1}, and an import
            // without vertices gives an empty list.
            if (v.NewSegment || sizes.empty()) sizes.push_back(0);
            ++sizes.back();
        }
        return sizes;
    }
    // Makes a MIF/MID pair with ogr2ogr from the GeoJSON text; empty when GDAL is missing.
    std::string Ogr2Mif(const std::string& geojson, const std::string& name, const std::string& extra)
    {
        if (!testsupport::HaveTool("ogr2ogr")) return {};
        WriteFile(TempPath(name + ".geojson"), geojson);
        // ogr2ogr takes the destination before the source. The .mif ending makes its MapInfo
        // driver write the MIF/MID text pair instead of a TAB file.
        testsupport::ToolOutput("ogr2ogr -f 'MapInfo File' " + extra + " '" + TempPath(name + ".mif") + "' '" +
                                TempPath(name + ".geojson") + "' 2>&1");
        return TempPath(name + ".mif");
    }
};

// One feature for each shape: a point whose name holds a comma, a line, a line in two parts, and a
// polygon with a hole. GeoJSON puts longitude first.
const char* const kGeoJson = R"({"type":"FeatureCollection","features":[
{"type":"Feature","properties":{"name":"Bay, North"},"geometry":{"type":"Point","coordinates":[151.2345678,-33.8765432]}},
{"type":"Feature","properties":{"name":"Road"},"geometry":{"type":"LineString","coordinates":[[151.1,-33.1],[151.2,-33.15],[151.3,-33.2]]}},
{"type":"Feature","properties":{"name":"Rivers"},"geometry":{"type":"MultiLineString","coordinates":[[[150.5,-34.5],[150.6,-34.6]],[[150.7,-34.7],[150.8,-34.8],[150.9,-34.9]]]}},
{"type":"Feature","properties":{"name":"Lake"},"geometry":{"type":"Polygon","coordinates":[[[150,-35],[151,-35],[151,-36],[150,-36],[150,-35]],[[150.2,-35.2],[150.4,-35.2],[150.4,-35.4],[150.2,-35.2]]]}}
]})";

// The vertices of kGeoJson in file order (rings as GDAL may orient them are compared as sets of points).
const std::vector<std::pair<double, double>> kVertices = {
    {151.1, -33.1}, {151.2, -33.15}, {151.3, -33.2}, {150.5, -34.5}, {150.6, -34.6}, {150.7, -34.7},
    {150.8, -34.8}, {150.9, -34.9}, {150, -35}, {151, -35}, {151, -36}, {150, -36}, {150, -35},
    {150.2, -35.2}, {150.4, -35.2}, {150.4, -35.4}, {150.2, -35.2}};

TEST_F(MapInfoImportTest, OgrMadeFilesImportInDegreesAndUtm)
{
    // EPSG:32756 is UTM zone 56 south on WGS 84, which covers these longitudes. The metres in that
    // file must come back as the same degrees as in the unprojected one.
    for (const char* srs : {"", "-t_srs EPSG:32756"}) {
        const std::string mif = Ogr2Mif(kGeoJson, *srs ? "utm" : "deg", srs);
        if (mif.empty()) GTEST_SKIP() << "ogr2ogr is not installed";
        // Dropping four characters removes ".mif", leaving the base name that the pair shares.
        const std::string mid = ReadFile(mif.substr(0, mif.size() - 4) + ".mid");
        VectorImport in;
        data::ParseMapInfo(ReadFile(mif), &mid, Wgs84, in);
        SCOPED_TRACE(srs);
        ASSERT_EQ(in.Points.size(), 1u);
        EXPECT_EQ(in.Points[0].Name, "Bay, North");
        EXPECT_NEAR(in.Points[0].Lat, -33.8765432, 1e-6);
        EXPECT_NEAR(in.Points[0].Lon, 151.2345678, 1e-6);
        EXPECT_EQ(Segments(in), (std::vector<int>{3, 2, 3, 5, 4}));
        ASSERT_EQ(in.Vertices.size(), kVertices.size());
        for (const auto& [lon, lat] : kVertices) {
            bool found = false;
            // Looks for the vertex anywhere in the import, because a ring may be written in the
            // other direction. The tolerance of 1e-6 degrees is about 0.1 m on the ground.
            for (const auto& v : in.Vertices) found = found || (std::fabs(v.Lat - lat) < 1e-6 && std::fabs(v.Lon - lon) < 1e-6);
            EXPECT_TRUE(found) << lon << " " << lat;
        }
    }
}

TEST_F(MapInfoImportTest, ShapesOfTheTableByHand)
{
    // Each body is paired with the segment lengths it must give. A rectangle has 5 because its
    // first corner is repeated to close it, and a Pline that promises 5 points but holds 2 keeps
    // those 2.
    struct Case {
        const char* what;
        const char* body;
        std::vector<int> segments;
    } cases[] = {
        {"pline with its count", "Pline 3\n1 1\n2 2\n3 3\n", {3}},
        {"pline count on the next line", "Pline\n2\n1 1\n2 2\n", {2}},
        {"region of two polygons", "Region 2\n4\n1 1\n2 1\n2 2\n1 1\n5\n1 1\n3 1\n3 3\n1 3\n1 1\n", {4, 5}},
        {"pline multiple", "Pline Multiple 2\n2\n1 1\n2 2\n3\n1 1\n2 2\n3 3\n", {2, 3}},
        {"line", "Line 1 2 3 4\n", {2}},
        {"rectangle", "Rect 1 1 3 2\n    Pen (1,2,0)\n    Brush (1,0)\n", {5}},
        {"text is passed over", "Text\n    \"label\"\n    1 1 2 2\n", {}},
        {"a point cut short at end of file", "Pline 5\n1 1\n2 2\n", {2}},
    };
    for (const Case& c : cases) EXPECT_EQ(Segments(Mif(c.body)), c.segments) << c.what;

    const VectorImport ellipse = Mif("Ellipse 0 0 2 2\n");
    // Steps of 5 degrees make 72 sides, and the closing vertex makes 73. The box from 0,0 to 2,2
    // gives centre 1,1 and radius 1, so vertex 18, at 90 degrees, lies at longitude 1, latitude 2.
    ASSERT_EQ(ellipse.Vertices.size(), 73u);
    for (std::size_t i = 0; i < 73; ++i) {
        const double a = 5.0 * double(i) * std::numbers::pi / 180;
        EXPECT_NEAR(ellipse.Vertices[i].Lon, 1 + std::cos(a), 1e-12);
        EXPECT_NEAR(ellipse.Vertices[i].Lat, 1 + std::sin(a), 1e-12);
    }
    EXPECT_NEAR(ellipse.Vertices.back().Lon, 2, 1e-12);

    const VectorImport arc = Mif("Arc 0 0 2 2 0 90\n");
    ASSERT_EQ(arc.Vertices.size(), 20u);  // 0, 5, ..., 90 and 90 again
    EXPECT_NEAR(arc.Vertices[18].Lat, 2, 1e-12);
    EXPECT_NEAR(arc.Vertices[19].Lat, 2, 1e-12);
    // An end angle below the start isn't carried on through 360 degrees; a single vertex is left.
    EXPECT_EQ(Mif("Arc 0 0 2 2 90 10\n").Vertices.size(), 1u);
}

TEST_F(MapInfoImportTest, AttributeRecordsNameThePoints)
{
    const std::string mid = "\"Quoted, name\",2\nplain;3\n4\nlast;5\n";
    const std::string header = "Version 300\nDelimiter \";\"\nColumns 1\nData\n";
    // Every object uses up one attribute record, whatever its shape. The second point has its
    // coordinates on the following line, which must read the same as on one line.
    const VectorImport in = Mif("Point 10 20\nPline 2\n1 1\n2 2\nPoint\n11 21\nPoint 0 0\n", &mid, header);
    // Three points are in the body, but the one at 0 0 is left out.
    ASSERT_EQ(in.Points.size(), 2u);
    EXPECT_EQ(in.Points[0].Name, "Quoted, name");
    EXPECT_EQ(in.Points[0].Comment, "\"Quoted, name\",2");
    EXPECT_EQ(in.Points[1].Name, "4");  // the pline used record 2
    EXPECT_NEAR(in.Points[1].Lat, 21, 1e-12);
    EXPECT_EQ(Mif("Point 5 6\n").Points[0].Name, "");  // no attribute file
}

TEST_F(MapInfoImportTest, DatumDefinedInTheFileIsUsedWithoutChangingTheTable)
{
    const int agd66 = geodesy::FindDatumIndex("Australian Geodetic 1966");
    // A copy taken before the import, whereas d below refers to the live entry and only supplies
    // the shifts for the header.
    const geodesy::TDatumRec before = geodesy::DatumTable[agd66];
    const geodesy::TDatumRec& d = geodesy::DatumTable[agd66];
    // The AGD66 ellipsoid (MapInfo code 2, Australian National) and shifts given in the file.
    const std::string header = "Version 300\nCoordSys Earth Projection 1, 999, 2, " + std::to_string(d.DX) + ", " +
                               std::to_string(d.DY) + ", " + std::to_string(d.DZ) + "\nData\n";
    const VectorImport in = Mif("Point 150 -35\n", nullptr, header);
    double lat = -35, lon = 150;
    // Converts lat and lon in place through the table's own entry. The file states the same
    // shifts, so both ways must agree.
    geodesy::ConvertDatum(agd66, Wgs84, lat, lon);
    ASSERT_EQ(in.Points.size(), 1u);
    EXPECT_NEAR(in.Points[0].Lat, lat, 1e-6);
    EXPECT_NEAR(in.Points[0].Lon, lon, 1e-6);
    EXPECT_EQ(std::memcmp(&before, &geodesy::DatumTable[agd66], sizeof before), 0);
}

TEST_F(MapInfoImportTest, MapGenSegmentsAndTheCommands)
{
    VectorImport in;
    // The 0 0 pair is skipped without splitting its segment, so the second segment still counts 2
    // vertices.
    data::ParseMapGen("# -b\n150 -30\n151 -31\n# -b\n152 -32\n0 0\n153 -33\n", Wgs84, in);
    EXPECT_EQ(Segments(in), (std::vector<int>{2, 2}));

    // The command keeps track 1 and point set 1 when the dialog is cancelled or the file is missing.
    ASSERT_NE(data::AddTrackPoint(1, 1, 0, -777, 10, 10), nullptr);
    // The count is set by hand to match the one point added, as the checks after the failed
    // imports compare against it.
    data::TrackTable[1].PointCount = 1;
    data::AddPoint(1, "keep", "", 0, -777, "", "", 10, 10);
    data::PointSetTable[1].PointCount = 1;
    // Dialog answers are queued before the command that asks for them.
    dialogs.CancelFile();
    data::ImportMapInfoFile();
    dialogs.AcceptFile(TempPath("missing.mif"));
    data::ImportMapInfoFile();
    EXPECT_EQ(data::TrackTable[1].PointCount, 1);
    EXPECT_EQ(data::PointSetTable[1].PointCount, 1);

    WriteFile(TempPath("v.dat"), "# -b\n150 -30\n151 -31\n");
    dialogs.AcceptFile(TempPath("v.dat"));
    data::ImportMapGenFile();
    // A count of 2, not 3, shows that the import replaced the earlier point instead of adding to
    // it.
    EXPECT_EQ(data::TrackTable[1].PointCount, 2);
    EXPECT_EQ(data::TrackTable[1].TrackFile, TempPath("v.dat"));
    EXPECT_EQ(hooks.status[0], "Track Points Loaded");

    WriteFile(TempPath("m.mif"), "Version 300\nData\nPoint 1 2\nLine 1 1 2 2\n");
    // One record for each object in file order: "P" goes to the point and "L" to the line.
    WriteFile(TempPath("m.mid"), "\"P\"\n\"L\"\n");
    dialogs.AcceptFile(TempPath("m.mif"));
    data::ImportMapInfoFile();
    EXPECT_EQ(data::TrackTable[1].PointCount, 2);
    EXPECT_EQ(data::TrackTable[1].TrackName, "MIF file import");
    // Still one point, but now named "P": the earlier "keep" was replaced. One MIF file fills both
    // the track and the point set.
    EXPECT_EQ(data::PointSetTable[1].PointCount, 1);
    EXPECT_EQ(data::PointSetTable[1].Head->Name, "P");
}

}  // namespace
