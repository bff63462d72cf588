// The index map's own map: conversions against PROJ's cs2cs for a UTM, an LCC and a lat/lon
// map, the 180th meridian, the coverage polygon, conversions of maps without a usable
// fit, and the load with its image found beside the map data file.
#include "mapview/index_map.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/program_state.h"
#include "core/globals.h"
#include "platform/dialogs.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/own_map_cases.h"
#include "tests/support/tool_output.h"

namespace {

namespace fs = std::filesystem;
using mapview::IndexMapState;

// Googletest builds a new fixture for each test, so index and dialogs start empty every time,
// while SetUp resets the program-wide state that outlives a test. A test that calibrates more than
// one map has to clear index itself in between.
class IndexMapTest : public ::testing::Test {
protected:
    void SetUp() override { app::ResetAllState(); }

    // Reads and calibrates map text without an image.
    void Calibrate(const std::string& text)
    {
        // A failed assertion here returns from this helper only; the calling test carries on with
        // an index that was never calibrated.
        ASSERT_TRUE(data::ReadOwnMapText(text, {.readCoverage = true}, index.Map));
        // The fit has to exist before the coverage is placed, because the polygon's latitudes and
        // longitudes are worked out from pixels through it.
        mapview::CalibrateIndexMap(index);
        mapview::PlaceIndexCoverage(index);
    }

    IndexMapState index;
    // No test passes this to the mapview functions, yet their messages arrive in asked, in the
    // order they were raised.
    platform::ScriptedDialogs dialogs;
};

TEST_F(IndexMapTest, ConversionsAgreeWithProj)
{
    if (!testsupport::HaveTool("cs2cs")) GTEST_SKIP() << "cs2cs";
    for (const testsupport::OwnMapCase& c : testsupport::OwnMapCases()) {
        SCOPED_TRACE(c.name);
        // A fresh state keeps the previous case's fit from answering for this one.
        index = IndexMapState{};
        Calibrate(testsupport::CaseMapText(c, "x.bmp"));
        // Type '0' means no usable fit. Stopping here gives one clear failure instead of a row of
        // wrong positions.
        ASSERT_NE(index.Map.Calibration.Fit.CalibrationFitType, '0');
        for (const auto& [px, py] : {std::pair{250, 600}, std::pair{731, 77}, std::pair{1000, 800}}) {
            double lat = 0, lon = 0;
            ASSERT_TRUE(testsupport::CasePosition(c, px, py, lat, lon));
            int x = 0, y = 0;
            index.IndexZoom = 100;
            mapview::LatLonToIndexPixel(index, x, y, lat, lon);
            // Both sides are whole numbers, so a tolerance of 0.5 demands the exact pixel.
            EXPECT_NEAR(x, px, 0.5) << px << "," << py;
            EXPECT_NEAR(y, py, 0.5) << px << "," << py;
            index.IndexZoom = 50;
            mapview::LatLonToIndexPixel(index, x, y, lat, lon);
            // At half zoom 731 becomes 365.5, and the slightly wider tolerance accepts either 365
            // or 366.
            EXPECT_NEAR(x, px / 2.0, 0.51);
            EXPECT_NEAR(y, py / 2.0, 0.51);
            // Half a pixel, in degrees of the map's scale.
            const double tolerance = c.scale * 0.5 / (*c.proj ? 111000.0 : 1.0);
            // The zoom is still 50 here, yet full-size pixels go in: this direction takes image
            // pixels and does not scale them. On a projected map of 50 m a pixel the tolerance is
            // 25 / 111000, about 0.000225 degrees.
            EXPECT_NEAR(mapview::IndexPixelToLat(index, px, py), lat, tolerance);
            // Longitude gets twice the tolerance because its degrees shrink with the cosine of the
            // latitude, to half their length at 60 degrees.
            EXPECT_NEAR(mapview::IndexPixelToLon(index, px, py), lon, 2 * tolerance);
        }
    }
    // The UTM map's meridian comes from its first position: zone 33.
    index = IndexMapState{};
    // The first case must stay the UTM one. Zone 33 has its central meridian at 33 * 6 - 183 = 15.
    Calibrate(testsupport::CaseMapText(testsupport::OwnMapCases()[0], "x.bmp"));
    EXPECT_EQ(index.Map.Calibration.ProjParams.MapUtmCentralMeridian, 15);
}

TEST_F(IndexMapTest, TwoPointMapScalesEastwardsAcrossThe180thMeridian)
{
    using testsupport::LatLonPointLine;
    Calibrate(testsupport::MapDataText(
        "x.bmp", "WGS 84", "Latitude/Longitude",
        {LatLonPointLine(1, 0, 0, 10, 170), LatLonPointLine(2, 2000, 1000, 0, -170), testsupport::kEndOfCalibration}));
    // From 170 east to 170 west is 20 degrees over 2000 pixels, or 0.01. Plain subtraction would
    // give -340 degrees and a map running westwards.
    EXPECT_NEAR(index.Map.Calibration.Fit.CalEastingPerPixel, 0.01, 1e-12);
    EXPECT_NEAR(mapview::IndexPixelToLon(index, 500, 500), 175, 1e-9);
    // 170 + 1500 * 0.01 is 185, which must come back wrapped to -175.
    EXPECT_NEAR(mapview::IndexPixelToLon(index, 1500, 500), -175, 1e-9);
    EXPECT_NEAR(mapview::IndexPixelToLat(index, 1500, 500), 5, 1e-9);
    int x = 0, y = 0;
    mapview::LatLonToIndexPixel(index, x, y, 5, 175);
    EXPECT_EQ(x, 500);
    EXPECT_EQ(y, 500);
}

TEST_F(IndexMapTest, CoveragePolygonFromCornersOrBorderPoints)
{
    using testsupport::LatLonPointLine;
    const std::vector<std::string> calibration = {
        LatLonPointLine(1, 0, 0, 50, 10), LatLonPointLine(2, 1000, 800, 49, 11), testsupport::kEndOfCalibration};
    auto with = [&](std::vector<std::string> tail) {
        std::vector<std::string> body = calibration;
        body.insert(body.end(), tail.begin(), tail.end());
        return testsupport::MapDataText("x.bmp", "WGS 84", "Latitude/Longitude", body);
    };
    // The corners are listed row by row, but the polygon runs around the edge, so the last two
    // change places: (1000,400) becomes point 3 at latitude 50 - 400 / 800 = 49.5, and (0,800)
    // becomes point 4.
    Calibrate(with({"MM1A,0,0,1000,0,0,800,1000,400"}));
    ASSERT_EQ(index.Map.Coverage.PointCount, 4);
    const double lons[] = {10, 11, 11, 10}, lats[] = {50, 50, 49.5, 49};
    // The coverage arrays count from 1, the expected values from 0.
    for (std::size_t i = 1; i <= 4; ++i) {
        EXPECT_NEAR(index.Map.Coverage.Lon[i], lons[i - 1], 1e-9) << i;
        EXPECT_NEAR(index.Map.Coverage.Lat[i], lats[i - 1], 1e-9) << i;
    }

    index = IndexMapState{};
    // With both kinds of line present the border points win: three points result, not the four
    // corners.
    Calibrate(
        with({"MM1A,0,0,1000,0,0,800,1000,800", "MMPNUM,3", "MMPXY,1,500,-40", "MMPXY,2,1000,800", "MMPXY,3,0,800"}));
    ASSERT_EQ(index.Map.Coverage.PointCount, 3);
    // A negative pixel is taken as 0.
    EXPECT_EQ(index.Map.Coverage.Y[1], 0);
    EXPECT_NEAR(index.Map.Coverage.Lon[1], 10.5, 1e-9);
    EXPECT_NEAR(index.Map.Coverage.Lat[1], 50, 1e-9);
    EXPECT_NEAR(index.Map.Coverage.Lat[3], 49, 1e-9);
}

// Maps that cannot be fitted convert nothing, rather than every pixel to the grid origin.
TEST_F(IndexMapTest, MapsWithoutAUsableFitConvertNothing)
{
    using testsupport::LatLonPointLine;
    // One point alone, three points on a diagonal, and two points sharing a pixel.
    const std::vector<std::vector<std::string>> bodies = {
        {LatLonPointLine(1, 10, 10, 50, 10)},
        {LatLonPointLine(1, 0, 0, 50, 10), LatLonPointLine(2, 100, 100, 49, 11), LatLonPointLine(3, 200, 200, 48, 12)},
        {LatLonPointLine(1, 0, 0, 50, 10), LatLonPointLine(2, 0, 0, 49, 11)},
    };
    for (const auto& body : bodies) {
        index = IndexMapState{};
        Calibrate(testsupport::MapDataText("x.bmp", "WGS 84", "Latitude/Longitude", body));
        EXPECT_EQ(index.Map.Calibration.Fit.CalibrationFitType, '0') << body.size();
        EXPECT_EQ(mapview::IndexPixelToLat(index, 50, 50), -777);
        EXPECT_EQ(mapview::IndexPixelToLon(index, 0, 0), -777);
        // Starting from 5 proves that the call writes -1 itself and does not just leave the
        // arguments alone.
        int x = 5, y = 5;
        mapview::LatLonToIndexPixel(index, x, y, 49.5, 10.5);
        EXPECT_EQ(x, -1);
        EXPECT_EQ(y, -1);
    }
    // The three points on one line and the two on one pixel were reported.
    EXPECT_EQ(dialogs.asked.size(), 2u);
}

TEST_F(IndexMapTest, PixelsBeyondTheProjectionsOutlineConvertNothing)
{
    // A Robinson world map whose pixels far above it lie past the pole line, where the
    // projection's inverse once read outside its table and crashed.
    std::ifstream file(std::string(TROVIM_FIXTURES_DIR) + "/maps/robinson_beyond_pole.map", std::ios::binary);
    Calibrate(std::string(std::istreambuf_iterator<char>(file), {}));
    // Without a fit every pixel would give -777 as well, and the loop below would pass without
    // reaching the projection.
    ASSERT_EQ(index.Map.Calibration.Fit.CalibrationFitType, '5');
    EXPECT_NEAR(mapview::IndexPixelToLat(index, 500, 500), 0.0, 1e-6);
    EXPECT_NEAR(mapview::IndexPixelToLon(index, 500, 500), 0.0, 1e-6);
    for (const auto& [x, y] : {std::pair{1000000, -5}, std::pair{500, -100000}, std::pair{500, 1000000}}) {
        EXPECT_EQ(mapview::IndexPixelToLat(index, x, y), -777) << x << "," << y;
        EXPECT_EQ(mapview::IndexPixelToLon(index, x, y), -777) << x << "," << y;
    }
}

TEST_F(IndexMapTest, LoadFindsAMovedImageBesideTheMapFile)
{
    if (!testsupport::HaveTool("convert")) GTEST_SKIP() << "convert";
    const fs::path folder = fs::path(::testing::TempDir()) / "index_map_load";
    // Clears what an interrupted earlier run may have left.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The destructor removes the folder even when an ASSERT leaves the test early; the error_code
    // overload keeps it from throwing.
    const struct RemovedAtEnd {
        fs::path path;
        ~RemovedAtEnd()
        {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    } removed{folder};
    ASSERT_TRUE(testsupport::Shell("convert -size 40x30 xc:'#336699' -type TrueColor BMP3:'" +
                                   (folder / "world.bmp").string() + "'"));
    const std::string mapFile = (folder / "World Index.map").string();
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded. The image path in it does not exist; only the file name matches the bitmap beside
    // the map.
    std::ofstream(mapFile, std::ios::binary)
        << testsupport::CaseMapText(testsupport::OwnMapCases()[2], "/gone/elsewhere/world.bmp");
    ASSERT_TRUE(mapview::LoadIndexMapData(index, mapFile));
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_TRUE(index.IndexLoaded);
    EXPECT_EQ(index.IndexMapFile, mapFile);
    EXPECT_EQ(index.Map.Title, "latlon");
    EXPECT_EQ(index.IndexImage.width, 40);
    EXPECT_EQ(index.IndexImage.height, 30);

    // RIK and NZ topographic maps are refused; the load ends without a map.
    for (const char* image : {"a.rik", "b.NZT"}) {
        std::ofstream(mapFile, std::ios::binary) << testsupport::CaseMapText(testsupport::OwnMapCases()[2], image);
        EXPECT_FALSE(mapview::LoadIndexMapData(index, mapFile));
        // The index still held the map loaded above, so a refused load must also clear that flag.
        EXPECT_FALSE(index.IndexLoaded);
    }
    ASSERT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(dialogs.asked[0].text, "RIK maps cannot be used in a Index Map window");
    EXPECT_EQ(dialogs.asked[1].text, "NZ Topo maps cannot be used in a Index Map window");
}

TEST_F(IndexMapTest, ChoosesTheGivenFileOrAsksWithTheWorldIndexOffered)
{
    const fs::path folder = fs::path(::testing::TempDir()) / "index_map_choose";
    fs::remove_all(folder);
    fs::create_directories(folder / "Index Maps");
    core::TheProgramFiles().ProgramFolder = folder.string();
    const std::string world = (folder / "Index Maps" / "World Index.map").string();
    // The content does not matter, since choosing a file only needs it to exist.
    std::ofstream(world) << "x";
    platform::FileDialog dialog;
    EXPECT_EQ(mapview::ChooseIndexMapFile(world, dialog), world);
    EXPECT_TRUE(dialogs.asked.empty());

    // "xxx" names no existing file, so the dialog opens and receives this answer.
    dialogs.AcceptFile("/maps/picked.map");
    EXPECT_EQ(mapview::ChooseIndexMapFile("xxx", dialog), "/maps/picked.map");
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text, "Open Index Map File");
    EXPECT_EQ(dialog.InitialDir(), (folder / "Index Maps").string());

    // Clearing the earlier pick shows that the call itself fills in the World Index. No answer is
    // queued this time, so the dialog counts as cancelled and the result is empty, though the
    // offered name stays in the dialog.
    dialog.FileName.clear();
    EXPECT_EQ(mapview::ChooseIndexMapFile("/no/such.map", dialog), "");  // cancelled
    EXPECT_EQ(dialog.FileName, world);
    fs::remove_all(folder);
}

}  // namespace
