// Shapefile track import: files made by shapelib's tools and by GDAL, vertices compared with
// shpdump's listing (through cs2cs where projected), tracks by type value, damaged records.
#include "data/shapefile_tracks.h"

#include "core/globals.h"
#include "data/shapefile_points.h"
#include "data/track_store.h"
#include "data/vector_file_options.h"
#include "geodesy/datums.h"
#include "platform/cp1252.h"
#include "tests/support/object_store_fixture.h"
#include "tests/support/tool_output.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>

namespace {

// One vertex as both sides of a comparison hold it: x is longitude or easting, y latitude or
// northing, and newPart marks the first vertex of a part. Shpdump supplies the expected lists,
// ToLonLat turns projected ones into degrees in place, Joined strings shapes together for one
// track, and ExpectVertices sets them against what TrackVertices reads from the track table.
struct Vertex {
    double x, y;
    bool newPart;
};
using Shapes = std::vector<std::vector<Vertex>>;

// The shapes as shpdump lists them: "+" before a vertex starts a part after the first.
Shapes Shpdump(const std::string& shp)
{
    Shapes shapes;
    std::istringstream in(testsupport::ToolOutput("shpdump '" + shp + "'"));
    // Captures the optional "+", X and Y. Nothing but blanks and the plus may come before the
    // bracket, so lines that open with words do not match. The first vertex of a shape has no
    // plus, which is why newPart is also set while the shape is still empty.
    static const std::regex vertex(R"(^\s+(\+)?\s*\(([-0-9.e+]+),([-0-9.e+]+),)");
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
        if (line.rfind("Shape:", 0) == 0)
            shapes.emplace_back();
        else if (!shapes.empty() && std::regex_search(line, m, vertex))
            shapes.back().push_back({std::stod(m[2]), std::stod(m[3]), shapes.back().empty() || m[1].matched});
    }
    return shapes;
}

// Projected vertices to longitude/latitude through cs2cs.
void ToLonLat(Shapes& shapes, const std::string& projection)
{
    // Vertices go out one to a line and the answers are read back by the same nested loop, so the
    // order ties each result to its vertex. to_string keeps six decimals, a millionth of a metre
    // here.
    std::string input;
    for (const auto& s : shapes)
        for (const Vertex& v : s) input += std::to_string(v.x) + " " + std::to_string(v.y) + "\n";
    std::istringstream out(testsupport::ToolOutput("printf '" + input + "' | cs2cs -f %.9f " + projection +
                                                   " +to +proj=longlat +datum=WGS84"));
    // cs2cs prints a height after the two angles; skipping to the newline keeps it from being read
    // as the next longitude.
    for (auto& s : shapes)
        for (Vertex& v : s) out >> v.x >> v.y >> std::ws, out.ignore(64, '\n');
}

std::vector<Vertex> TrackVertices(int track)
{
    std::vector<Vertex> points;
    for (const data::TTrackPointRec* p = data::TrackTable[std::size_t(track)].Head; p; p = p->Next)
        points.push_back({p->Lon, p->Lat, p->NewSegment == 1});
    return points;
}

// The shapes' vertices in order, as the track should hold them.
std::vector<Vertex> Joined(const Shapes& shapes, std::initializer_list<int> which)
{
    // The newPart flags are copied along, so a track that ran two shapes together without a new
    // segment would fail the comparison.
    std::vector<Vertex> all;
    for (int i : which) all.insert(all.end(), shapes[std::size_t(i)].begin(), shapes[std::size_t(i)].end());
    return all;
}

void ExpectVertices(const std::vector<Vertex>& actual, const std::vector<Vertex>& expected, double tolerance)
{
    // A failed ASSERT leaves this helper but not the calling test. It keeps the loop from indexing
    // past the shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, tolerance) << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, tolerance) << i;
        EXPECT_EQ(actual[i].newPart, expected[i].newPart) << i;
    }
}

// The type colours by track number modulo 9, $BBGGRR.
constexpr int kTypeColours[9] = {0xFF0000, 0x0000FF, 0x008000, 0xFF00FF, 0x800080,
                                 0x000080, 0x800000, 0x808000, 0x808080};

class ShapefileTracksTest : public testsupport::ObjectStoreTest {
protected:
    void SetUp() override
    {
        ObjectStoreTest::SetUp();
        core::TheProgramFiles().ProgramFolder = folder.string();
        core::TheMapSession().SourceDatumIndex = geodesy::Wgs84DatumIndex;
        data::ClearAllTracks(false);
        data::SetChooseShapeFieldsHook(nullptr);
        AnswerOptions(data::vpLatLon);
    }
    void TearDown() override
    {
        data::ClearAllTracks(false);
        data::SetChooseShapeFieldsHook(nullptr);
        data::SetShowVectorOptionsHook(nullptr);
        ObjectStoreTest::TearDown();
    }
    // Sets what the options dialog will answer: 999 lets the import run, and 2 is used below as a
    // cancel. The values are captured by copy because the hook runs after this function has
    // returned.
    static void AnswerOptions(int format, int answer = 999)
    {
        data::SetShowVectorOptionsHook(
            [format, answer](data::VectorFileKind kind, const std::string&, data::VectorFileOptions& o) {
                EXPECT_EQ(kind, data::VectorFileKind::ShapeFile);
                o.DatumName = "WGS 84", o.PositionFormat = format, o.Zone = "56", o.Hemisphere = "S";
                return answer;
            });
    }
    // Sets the fields picked for track type and description, "None" standing for no field. For
    // lines the hook's name argument carries the type field.
    static void ChooseFields(const std::string& type, const std::string& desc)
    {
        data::SetChooseShapeFieldsHook(
            [type, desc](const std::vector<std::string>& fields, bool points, std::string& name, std::string& d) {
                EXPECT_FALSE(points);
                EXPECT_EQ(fields, (std::vector<std::string>{"TYPE", "DESC"}));
                name = type, d = desc;
            });
    }
    // Four polylines (the first of two parts) with a TYPE of A, B, A, C.
    std::string MakeTypedLines()
    {
        // The shapes have 4, 2, 3 and 2 vertices at coordinates that are exact in binary, so they
        // can be compared with a tolerance of 0. The last table record has a blank TYPE and the
        // second a blank DESC.
        const std::string base = TempPath("lines"), q = "'" + base + "'";
        testsupport::ToolOutput(
            "shpcreate " + q + " arc && shpadd " + q + " 150.125 -33.5 150.25 -33.75 + 150.5 -34 150.75 -34.125" +
            " && shpadd " + q + " 140.5 -20.25 141.0625 -21.5 && shpadd " + q + " 10 50 11 51 12 52" + " && shpadd " +
            q + " -70.5 -45.5 -71.5 -46.5 && dbfcreate " + q + " -s TYPE 10 -s DESC 20" + " && dbfadd " + q +
            " A 'first road' && dbfadd " + q + " B '' && dbfadd " + q + " A ignored && dbfadd " + q + " '' river");
        return base + ".shp";
    }
};

TEST_F(ShapefileTracksTest, TypeValuesGoToConsecutiveTracksNamedAndColouredByType)
{
    if (!testsupport::HaveTool("shpcreate") || !testsupport::HaveTool("shpdump"))
        GTEST_SKIP() << "shapelib tools missing";
    const std::string shp = MakeTypedLines();
    const Shapes shapes = Shpdump(shp);
    ASSERT_EQ(shapes.size(), 4u);
    ChooseFields("TYPE", "DESC");
    // Starts at track 5 with width 3. Types take tracks as they first appear: A gets 5, B gets 6
    // and blank gets 7, while the third shape goes back to 5.
    EXPECT_EQ(data::ImportShapeFile(shp, {5, 3, 0x00FFFF}), 0);

    ExpectVertices(TrackVertices(5), Joined(shapes, {0, 2}), 0);
    ExpectVertices(TrackVertices(6), Joined(shapes, {1}), 0);
    ExpectVertices(TrackVertices(7), Joined(shapes, {3}), 0);
    EXPECT_EQ(data::TrackTable[5].PointCount, 7);
    // The first shape of a type names the track, so the third record's "ignored" comes too late.
    EXPECT_EQ(data::TrackTable[5].TrackName, "first road");
    EXPECT_EQ(data::TrackTable[6].TrackName, "lines.shp");  // blank description
    EXPECT_EQ(data::TrackTable[7].TrackName, "river");
    EXPECT_EQ(data::TrackTable[5].TrackColor, kTypeColours[5]);
    EXPECT_EQ(data::TrackTable[6].TrackColor, kTypeColours[6]);
    EXPECT_EQ(data::TrackTable[7].TrackColor, 0x00FFFF);  // blank type: the window's colour
    for (int t : {5, 6, 7}) {
        EXPECT_EQ(data::TrackTable[std::size_t(t)].TrackWidth, 3);
        EXPECT_TRUE(data::TrackTable[std::size_t(t)].TrackShown);
        EXPECT_EQ(data::TrackTable[std::size_t(t)].TrackStyle, 0);
        EXPECT_FALSE(data::TrackTable[std::size_t(t)].TrackSaved) << t;  // held in no track file
    }
    EXPECT_EQ(data::TrackTable[8].PointCount, 0);
    EXPECT_TRUE(data::TrackTable[8].TrackSaved);
    EXPECT_EQ(hooks.status[0], "Track Imported");

    // "None" as type field: every shape in the one track, in the window's colour.
    ChooseFields("None", "None");
    data::ImportShapeFile(shp, {2, 1, 0x123456});
    ExpectVertices(TrackVertices(2), Joined(shapes, {0, 1, 2, 3}), 0);
    EXPECT_EQ(data::TrackTable[2].TrackColor, 0x123456);
    EXPECT_EQ(data::TrackTable[2].TrackName, "lines.shp");
}

// The file carries no times: every point holds UTC now, the local clock plus the zone's
// bias (minutes to add to local time to get UTC), east and west of Greenwich.
TEST_F(ShapefileTracksTest, PointsHoldUtcNow)
{
    if (!testsupport::HaveTool("shpcreate")) GTEST_SKIP() << "shapelib tools missing";
    const std::string shp = MakeTypedLines();
    ChooseFields("None", "None");
    clock.now = 45000.75;  // 18:00 local
    // A bias of -120 turns 18:00 into 16:00 UTC and 300 turns it into 23:00, so a wrong sign fails
    // in both passes.
    for (const int bias : {-120, 300}) {
        clock.utcOffset = bias;
        data::ClearAllTracks(false);
        data::ImportShapeFile(shp, {1, 1, 0});
        // 4 + 2 + 3 + 2 vertices. Asserted first, as the loop below would pass on an empty track.
        ASSERT_EQ(data::TrackTable[1].PointCount, 11);
        for (const data::TTrackPointRec* p = data::TrackTable[1].Head; p; p = p->Next)
            EXPECT_NEAR(p->Date, 45000.75 + bias / 1440.0, 1e-9) << bias;
    }
}

TEST_F(ShapefileTracksTest, GdalFilesInUtmAndPolygonsMatchShpdumpThroughCs2cs)
{
    if (!testsupport::HaveTool("ogr2ogr") || !testsupport::HaveTool("shpdump") || !testsupport::HaveTool("cs2cs"))
        GTEST_SKIP() << "GDAL, shapelib or PROJ tools missing";
    WriteFile(TempPath("in.geojson"), R"({"type":"FeatureCollection","features":[
{"type":"Feature","properties":{"K":1},"geometry":{"type":"MultiLineString","coordinates":[[[151.2,-33.8,10],[151.25,-33.85,20],[151.3,-33.9,30]],[[151.1,-33.7,5],[151.15,-33.75,6]]]}},
{"type":"Feature","properties":{"K":2},"geometry":{"type":"LineString","coordinates":[[152.5,-31.25,1],[152.75,-31.5,2]]}}]})");
    WriteFile(TempPath("area.geojson"), R"({"type":"FeatureCollection","features":[
{"type":"Feature","properties":{"K":1},"geometry":{"type":"Polygon","coordinates":[[[150,-35],[150.5,-35],[150.5,-34.5],[150,-35]],[[150.1,-34.9],[150.2,-34.9],[150.2,-34.8],[150.1,-34.9]]]}}]})");
    testsupport::ToolOutput("ogr2ogr -f 'ESRI Shapefile' -t_srs EPSG:32756 -nlt MULTILINESTRING25D '" +
                            TempPath("utm.shp") + "' '" + TempPath("in.geojson") +
                            "' 2>&1; ogr2ogr -f 'ESRI Shapefile' '" + TempPath("area.shp") + "' '" +
                            TempPath("area.geojson") + "' 2>&1");
    ASSERT_NE(testsupport::ToolOutput("shpdump '" + TempPath("utm.shp") + "'").find("Arc"), std::string::npos);

    Shapes utm = Shpdump(TempPath("utm.shp"));
    ASSERT_EQ(utm.size(), 2u);
    // The same zone is given three times: to ogr2ogr as EPSG:32756, here to cs2cs, and through
    // AnswerOptions to the import. If they disagree, the two sides no longer match.
    ToLonLat(utm, "+proj=utm +zone=56 +south +datum=WGS84");
    // The user picks no field for the names.
    data::SetChooseShapeFieldsHook([](const std::vector<std::string>&, bool, std::string&, std::string&) {});
    AnswerOptions(data::vpUtm);
    EXPECT_EQ(data::ImportShapeFile(TempPath("utm.shp"), {1, 2, 0xFF0000}), 0);
    ExpectVertices(TrackVertices(1), Joined(utm, {0, 1}), 1e-5);  // the grid inverse keeps 5 decimals
    EXPECT_EQ(data::TrackTable[1].TrackStyle, 0);
    EXPECT_FALSE(data::TrackTable[1].TrackSaved);

    // The polygon's outer ring and hole are two parts of one shape. The expected rings come from
    // shpdump and not from the GeoJSON, since GDAL may reverse a ring to suit the shapefile's
    // winding rule.
    const Shapes area = Shpdump(TempPath("area.shp"));
    // Back to degrees, or the polygon's coordinates would be taken as UTM metres.
    AnswerOptions(data::vpLatLon);
    data::ImportShapeFile(TempPath("area.shp"), {3, 2, 0xFF0000});
    ExpectVertices(TrackVertices(3), Joined(area, {0}), 0);
    EXPECT_EQ(data::TrackTable[3].TrackStyle, 10);
}

// Offsets of the index entries and the content lengths of the shapes, in bytes.
std::int32_t BigEndian(const std::string& b, std::size_t at)
{
    // Each byte goes through uint8_t first, because a negative char would extend its sign over the
    // higher bytes. Hex bytes 00 00 00 32 give 50.
    return std::int32_t(std::uint32_t(std::uint8_t(b[at])) << 24 | std::uint32_t(std::uint8_t(b[at + 1])) << 16 |
                        std::uint32_t(std::uint8_t(b[at + 2])) << 8 | std::uint32_t(std::uint8_t(b[at + 3])));
}
void PutBigEndian(std::string& b, std::size_t at, std::int32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = char(std::uint32_t(v) >> (24 - 8 * i));
}
// Copies in the machine's own byte order, which matches the little-endian fields of a record's
// content on a little-endian machine.
void PutLittle(std::string& b, std::size_t at, std::int32_t v) { std::memcpy(&b[at], &v, 4); }

TEST_F(ShapefileTracksTest, RecordsThatDoNotFitAreSkippedAndKeepTheirTableRecord)
{
    if (!testsupport::HaveTool("shpcreate") || !testsupport::HaveTool("shpdump"))
        GTEST_SKIP() << "shapelib tools missing";
    const std::string shp = MakeTypedLines(), shx = TempPath("lines.shx");
    const Shapes shapes = Shpdump(shp);
    const std::string goodShp = ReadFile(shp), goodShx = ReadFile(shx);
    // Index entries are 8 bytes each after a 100-byte header: offset, then content length, both in
    // 16-bit words. Record 0 has 50 there, giving byte 100 of the main file.
    auto offset = [&](int record) { return std::size_t(2 * BigEndian(goodShx, 100 + 8 * std::size_t(record))); };
    struct Damage {
        const char* what;
        std::function<void(std::string& shpBytes, std::string& shxBytes)> apply;
        int skipped;  // the record left out
    };
    // The main-file cases count from the record's offset: 8 bytes of record header, then in the
    // content the part count at 36, the point count at 40 and the part starts from 44. Record 0
    // has two parts, so its second start is at 48, and 9 is beyond its 4 points. Record 2 has 3
    // points, so a count of 4 asks for 16 bytes more than its content holds.
    const std::vector<Damage> cases = {
        {"index offset past the file", [&](std::string&, std::string& x) { PutBigEndian(x, 100 + 8 * 1, 0x7FFFFFF0); },
         1},
        {"negative index offset", [&](std::string&, std::string& x) { PutBigEndian(x, 100 + 8 * 2, -50); }, 2},
        {"content past the file", [&](std::string&, std::string& x) { PutBigEndian(x, 100 + 8 * 0 + 4, 0x00FFFFFF); },
         0},
        {"part count beyond the content",
         [&](std::string& s, std::string&) { PutLittle(s, offset(0) + 8 + 36, 1000000); }, 0},
        {"point count beyond the content", [&](std::string& s, std::string&) { PutLittle(s, offset(2) + 8 + 40, 4); },
         2},
        {"negative point count", [&](std::string& s, std::string&) { PutLittle(s, offset(2) + 8 + 40, -1); }, 2},
        {"part start beyond the points", [&](std::string& s, std::string&) { PutLittle(s, offset(0) + 8 + 48, 9); }, 0},
        {"first part not at the first point",
         [&](std::string& s, std::string&) { PutLittle(s, offset(0) + 8 + 44, 1); }, 0},
        {"main file cut inside the last record", [&](std::string& s, std::string&) { s.resize(offset(3) + 20); }, 3},
    };
    const char* const types[4] = {"A", "B", "A", ""};
    ChooseFields("TYPE", "DESC");
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.what);
        // Fresh copies, so that one case's damage does not carry into the next.
        std::string s = goodShp, x = goodShx;
        d.apply(s, x);
        WriteFile(shp, s);
        WriteFile(shx, x);
        data::ClearAllTracks(false);
        EXPECT_EQ(data::ImportShapeFile(shp, {1, 1, 0xFF0000}), 0);
        // The other records keep their table records: tracks by type in order of appearance.
        std::vector<std::string> seen;
        // With record 0 skipped, B is seen first and takes track 1 with shape 1, A takes track 2
        // with shape 2, blank takes track 3 with shape 3, and track 4 must stay empty. Were the
        // table to slip by one record, shapes 1 and 3 would share a track as type A.
        std::vector<std::vector<Vertex>> expected(4);
        for (int r = 0; r < 4; ++r) {
            if (r == d.skipped) continue;
            auto at = std::find(seen.begin(), seen.end(), types[r]);
            // Inserting may move the strings, so the iterator is taken anew from the result before
            // the index is computed.
            if (at == seen.end()) at = seen.insert(seen.end(), types[r]);
            auto& track = expected[std::size_t(at - seen.begin())];
            track.insert(track.end(), shapes[std::size_t(r)].begin(), shapes[std::size_t(r)].end());
        }
        for (int t = 1; t <= 4; ++t) ExpectVertices(TrackVertices(t), expected[std::size_t(t - 1)], 0);
    }
}

TEST_F(ShapefileTracksTest, RefusedFilesAndCancelledOptionsImportNothing)
{
    if (!testsupport::HaveTool("shpcreate")) GTEST_SKIP() << "shapelib tools missing";
    const std::string shp = MakeTypedLines();
    data::AddTrackPoint(1, 1, 45000, -777, 150, -33);
    // The count is raised by hand to match the point just added, and must still be 1 after the
    // cancelled and refused imports.
    ++data::TrackTable[1].PointCount;

    AnswerOptions(data::vpLatLon, 2);
    // Cancelling returns 1, while the refused files below return 0 like a finished import, so for
    // them the message tells the difference.
    EXPECT_EQ(data::ImportShapeFile(shp, {1, 1, 0xFF0000}), 1);
    EXPECT_EQ(data::TrackTable[1].PointCount, 1);

    const std::string points = TempPath("p"), q = "'" + points + "'";
    testsupport::ToolOutput("shpcreate " + q + " point && shpadd " + q + " 1 2");
    // Just the main file is copied, so the import finds no index beside it.
    std::filesystem::copy_file(shp, TempPath("alone.shp"));
    // Emptied so that the list compared below holds exactly the two refusals, in order.
    dialogs.asked.clear();
    EXPECT_EQ(data::ImportShapeFile(points + ".shp", {1, 1, 0xFF0000}), 0);
    EXPECT_EQ(data::ImportShapeFile(TempPath("alone.shp"), {1, 1, 0xFF0000}), 0);
    EXPECT_EQ(dialogs.Texts(),
              (std::vector<std::string>{platform::PathInMessage(points + ".shp") + " is Not a PolyLine or Polygon File",
                                        "The " + platform::PathInMessage(TempPath("alone.shx")) +
                                            " file does not exist.\n\nThe Shape file cannot be processed."}));
    EXPECT_EQ(data::TrackTable[1].PointCount, 1);
}

}  // namespace
