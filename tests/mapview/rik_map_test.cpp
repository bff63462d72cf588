// RIK maps through a fake RIK map engine: tiling of a region into 1000-pixel requests, the
// areas asked for in the Swedish grid against PROJ (RT 90, EPSG:3021), the engine's
// scratch file, the messages, and the open with its overview job.
#include "app/program_state.h"
#include "core/globals.h"
#include "data/calibration_engine.h"
#include "data/map_calibration.h"
#include "data/map_pixel.h"
#include "geodesy/datums.h"
#include "images/map_image_loader.h"
#include "images/rik_map.h"
#include "images/view_tiles.h"
#include "mapview/print_strip_source.h"
#include "platform/rik_engine.h"
#include "platform/scripted_dialogs.h"
#include "tests/images/images_test_util.h"
#include "tests/support/fake_rik_engine.h"
#include "tests/support/tool_output.h"
#include "tests/support/idle_hosts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>

using namespace images;

namespace {

// The map's pixels in the grid through its calibration, as the program's host does it.
struct GridHost : testing_support::IdleImageHost {
    // Empty by default, which opens a map at its full size; a piece code such as "RIK,0,700,0,300"
    // narrows the opened map to that piece.
    std::string code;
    std::vector<MapViewImageJob> jobs;
    std::string MapCode() override { return code; }
    bool PixelToSwedishGrid(int x, int y, double& northing, double& easting) override
    {
        // The result depends on the session's source datum and the current calibration, so
        // CalibrateSwedishMap has to run before pixels are converted.
        return data::MapPixelToSwedishGrid(x, y, core::TheMapSession().SourceDatumIndex, northing, easting);
    }
    // Keeps the overview job without running it, so a test can call its draw function with its own
    // target and cancel rule.
    void EnsureMapViewImage(const MapViewImageJob& job) override { jobs.push_back(job); }
};

// A 4000 x 2000 latitude/longitude map on RT 90: (0, 0) at 60 N 15 E, (4000, 2000) at 59 N 17 E.
double LonOf(double x) { return 15 + x / 2000; }
// One degree spans 2000 pixels on both axes: pixel (1000, 500) is 59.75 N 15.5 E. These formulas
// must agree with the two points set in CalibrateSwedishMap.
double LatOf(double y) { return 60 - y / 2000; }

// Two opposite corners are enough here, because latitude and longitude change linearly with the
// pixels.
void CalibrateSwedishMap()
{
    data::ClearCalibrationPoints(data::MaxCalPoints);
    data::ResetProjectionParams();
    data::Calibration().MapDatumName = "RT 90";
    data::Calibration().MapProjectionName = "Latitude/Longitude";
    core::TheMapSession().SourceDatumIndex = geodesy::FindDatumIndex("RT 90");
    core::TheMapSession().MapImageWidth = 4000, core::TheMapSession().MapImageHeight = 2000;
    auto set = [](int n, int x, int y, const char* latDeg, const char* lonDeg) {
        auto& p = data::Calibration().CalPoints[std::size_t(n)];
        p.x = std::to_string(x), p.y = std::to_string(y);
        p.latdeg = latDeg, p.latmin = "0", p.latns = "N";
        p.longdeg = lonDeg, p.longmin = "0", p.longew = "E";
    };
    set(1, 0, 0, "60", "15");
    set(2, 4000, 2000, "59", "17");
    // Comes last, since the fit is computed from the points, names and datum stored above.
    data::CalculateMapCalibration();
}

struct RikMaps : ::testing::Test {
    imagestest::ScratchDir dir;
    GridHost host;
    platform::ScriptedDialogs dialogs;

    void SetUp() override
    {
        // Resetting comes first; afterwards it would wipe the temp folder and the calibration set
        // below.
        app::ResetAllState();
        core::TheProgramFiles().TempFolder = dir.Path();
        InstallMapImageHost(&host);
        CalibrateSwedishMap();
        // The whole map lies inside the extent, so no corner is clamped.
        testsupport::WriteFakeRikFile(dir / "area.rik", 250, 50000, 6500000, 1300000, 6700000, 1600000);
    }
    void TearDown() override
    {
        ResetState();
        // The host is a member of this fixture, so its pointer is withdrawn before the fixture is
        // destroyed.
        InstallMapImageHost(nullptr);
        app::ResetAllState();
    }
    void Select()
    {
        // A failed ASSERT in a helper leaves the helper but not the calling test, which runs on
        // with the failure recorded.
        ASSERT_TRUE(SelectRikMap(dir / "area.rik"));
    }
};

}  // namespace

TEST(RikTiles, ARegionTakesOneRequestPerStartedThousandPixels)
{
    // The count rounds up: 2000 pixels fill two requests exactly, while 2001 need a third for one
    // column.
    const std::pair<int, int> cases[] = {{2000, 2}, {2001, 3}, {1000, 1}, {999, 1}, {1, 1}, {0, 0}};
    for (const auto& [pixels, tiles] : cases) EXPECT_EQ(RikTileCount(pixels), tiles) << pixels;
}

TEST(RikTiles, TheMapSizeAndThePieceCode)
{
    int w = 0, h = 0;
    // The limits are inclusive and ordered bottom, left, top, right: (6199999 - 6100000 + 1) / 2.5
    // = 40000 pixels.
    ASSERT_TRUE(RikImageSize(2.5, 6100000, 1300000, 6199999, 1399999, w, h));
    EXPECT_EQ(w, 40000);
    EXPECT_EQ(h, 40000);
    // A zero scale, or a top below the bottom as in the next check, gives no size.
    EXPECT_FALSE(RikImageSize(0, 6100000, 1300000, 6199999, 1399999, w, h));
    EXPECT_FALSE(RikImageSize(2.5, 6100000, 1300000, 6000000, 1399999, w, h));

    EXPECT_EQ(RikPieceCode(500000, 504000, 0, 2000), "RIK,500000,504000,0,2000");
    // The fields are left, width, top, height. The second number is returned as it stands, 504000,
    // not as a distance from the first.
    ASSERT_TRUE(RikPieceSize("RIK,500000,504000,0,2000", w, h));
    EXPECT_EQ(w, 504000);
    EXPECT_EQ(h, 2000);
    for (const char* bad :
         {"RIK,1,2,3", "RIK,02001,50400000,5000", "RIK,1,2,3,4,5", "RIK,1,0,3,4", "RIK,a,2,3,4", "NZ260-S,1,2,3,4", ""})
        EXPECT_FALSE(RikPieceSize(bad, w, h)) << bad;
}

TEST_F(RikMaps, ARectangleIsRenderedTileByTileThroughTheScratchFile)
{
    // The fake engine has to be in place before the map is selected, because selecting already
    // hands it the output file.
    testsupport::FakeRikEngine engine;
    Select();
    EXPECT_EQ(engine.outputFile, dir / "temp.bmp");  // not the program folder

    for (const auto& [width, tiles] : {std::pair{2000, 2}, std::pair{2001, 3}}) {
        engine.areas.clear();
        // Colours go by render number, so restarting the count lets tile 0 of the second width
        // match colour 0 again.
        engine.renders = 0;
        Bitmap rectangle;
        // The height is passed before the width: 500 rows by 2000 or 2001 columns.
        ASSERT_TRUE(RikReadRectangle(rectangle, 0, 0, 500, width));
        EXPECT_EQ(int(engine.areas.size()), tiles) << width;
        EXPECT_EQ(rectangle.width, width);
        EXPECT_EQ(rectangle.height, 500);
        // Each request lands at its place: render n has colour n.
        for (int t = 0; t < tiles; ++t) {
            // Samples columns 10, 1010 and 2010; for width 2001 the last is held to column 2000,
            // the single column of the third tile.
            const int x = std::min(width - 1, t * 1000 + 10);
            EXPECT_EQ(imagestest::Colour(rectangle, x, 20), engine.colours[std::size_t(t)]) << width << " tile " << t;
        }
    }
}

// A printout of a RIK map reads its strips from the engine at full resolution.
TEST_F(RikMaps, PrintStripsAreRenderedByTheEngine)
{
    testsupport::FakeRikEngine engine;
    Select();
    const std::string file = dir / "area.rik";
    ASSERT_EQ(mapview::ChoosePrintStripSource(file, false, false), mapview::PrintStripSource::Rik);
    const Bitmap strip = mapview::ReadPrintStrip(mapview::PrintStripSource::Rik, file, {}, 1000, 500, 800, 300);
    EXPECT_EQ(strip.width, 800);
    EXPECT_EQ(strip.height, 300);
    // The 800 x 300 strip stays below 1000 pixels each way, so one request covers it.
    ASSERT_EQ(engine.areas.size(), 1u);
    EXPECT_EQ(imagestest::Colour(strip, 400, 150), engine.colours[0]);
}

TEST_F(RikMaps, AreasAreTheTileCornersInTheSwedishGrid)
{
    if (!testsupport::HaveTool("cs2cs")) GTEST_SKIP() << "PROJ's cs2cs is not installed";
    testsupport::FakeRikEngine engine;
    Select();
    Bitmap rectangle;
    // Left 1000, top 500, height 1000, width 2000: two tiles side by side, split at column 2000.
    ASSERT_TRUE(RikReadRectangle(rectangle, 1000, 500, 1000, 2000));
    ASSERT_EQ(engine.areas.size(), 2u);
    // Top-left and bottom-right image pixels of each tile.
    const double corners[][2] = {{1000, 500}, {2000, 1500}, {2000, 500}, {3000, 1500}};
    std::ostringstream input;
    input.precision(12);
    // EPSG:4124 is RT 90 in degrees, latitude first, so PROJ only projects and no datum shift
    // enters. The first corner is written as "59.75 15.5".
    for (const auto& c : corners) input << LatOf(c[1]) << " " << LonOf(c[0]) << "\n";
    std::istringstream output(
        testsupport::ToolOutput("printf '" + input.str() + "' | cs2cs -f %.4f EPSG:4124 EPSG:3021"));
    double expected[4][2] = {};
    for (auto& e : expected) {
        double z = 0;
        // cs2cs prints a height as a third number; it has to be read to reach the next point.
        ASSERT_TRUE(output >> e[0] >> e[1] >> z);  // northing, easting
    }
    for (std::size_t t = 0; t < 2; ++t) {
        const auto& a = engine.areas[t];
        // Each tile owns two consecutive expected points, 2t and 2t + 1. In an area x is the
        // northing and y the easting; one metre of difference is allowed.
        EXPECT_NEAR(a.x1, expected[2 * t][0], 1.0) << t;
        EXPECT_NEAR(a.y1, expected[2 * t][1], 1.0) << t;
        EXPECT_NEAR(a.x2, expected[2 * t + 1][0], 1.0) << t;
        EXPECT_NEAR(a.y2, expected[2 * t + 1][1], 1.0) << t;
    }
}

TEST_F(RikMaps, AreasOutsideTheMapAreClampedInsideItsExtent)
{
    // Pixel (0, 0) lies at about N 6653652, E 1454904: north of this map and west of it.
    testsupport::WriteFakeRikFile(dir / "small.rik", 1, 50000, 6653000, 1455000, 6653500, 1455500);
    testsupport::FakeRikEngine engine;
    ASSERT_TRUE(SelectRikMap(dir / "small.rik"));
    Bitmap rectangle;
    ASSERT_TRUE(RikReadRectangle(rectangle, 0, 0, 100, 100));
    ASSERT_EQ(engine.areas.size(), 1u);
    EXPECT_EQ(engine.areas[0].x1, 6653499);  // one inside its top
    EXPECT_EQ(engine.areas[0].y1, 1455001);  // one inside its left edge
}

TEST_F(RikMaps, TheEnginesMessages)
{
    struct Case {
        const char* name;
        int newMapFlag;
        bool engine, refuseArea, refuseRender;
        const char* text;
    };
    const Case cases[] = {
        {"no engine", 0, false, false, false, platform::kRikEngineMissingText},
        {"calibrating", 1, true, false, false, kRikCalibrateText},
        {"area refused", 0, true, true, false, kSetRikAreaError},
        {"render refused", 0, true, false, true, kGetRikMapError},
    };
    for (const Case& c : cases) {
        // Without clearing, a message from an earlier case could satisfy the search below.
        dialogs.asked.clear();
        // Exactly one of the two is created per case, and it is gone before the next case begins.
        std::optional<testsupport::FakeRikEngine> engine;
        std::optional<testsupport::NoRikEngine> none;
        if (c.engine) {
            engine.emplace();
            engine->refuseArea = c.refuseArea;
            engine->refuseRender = c.refuseRender;
        } else {
            none.emplace();
        }
        const bool opened = LoadMapImage(dir / "area.rik", false, c.newMapFlag);
        if (opened) {
            Bitmap rectangle;
            // At 2000 columns the rectangle needs two tiles, so there is a second request that a
            // refusal must prevent.
            RikReadRectangle(rectangle, 0, 0, 100, 2000);
            EXPECT_EQ(engine->renders, 0) << c.name;  // the first refusal ends the rendering
        }
        // Refused areas and renders do not stop the opening, as they show up when pixels are read;
        // a missing engine or a set flag does.
        EXPECT_EQ(opened, c.newMapFlag == 0 && c.engine) << c.name;
        const std::vector<std::string> texts = dialogs.Texts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.text), texts.end()) << c.name;
    }
}

TEST_F(RikMaps, TheMapOpensAtItsOrItsPiecesSizeAndOffersItsOverview)
{
    testsupport::FakeRikEngine engine;
    core::TheMapSession().MapFileName = dir / "area.map";
    ASSERT_TRUE(LoadMapImage(dir / "area.rik", false, 0));
    ASSERT_TRUE(LoadedImageState().reader);
    EXPECT_EQ(LoadedImageState().reader->Kind(), ImageKind::Rik);
    // The division gives 1200.004 and the fraction is dropped; the height likewise comes from
    // 200001 / 250.
    EXPECT_EQ(core::TheMapSession().MapImageWidth, 1200);  // (1600000 - 1300000 + 1) / 250
    EXPECT_EQ(core::TheMapSession().MapImageHeight, 800);
    EXPECT_TRUE(LoadedImageState().noScroll);
    EXPECT_TRUE(RikMap().open);
    ASSERT_EQ(host.jobs.size(), 1u);
    EXPECT_EQ(host.jobs[0].mapFile, dir / "area.map");

    // A cancelled overview stops after the tile that was being drawn.
    struct CancelAtOnce : TileProgress {
        void ShowRow(int, int) override {}
        bool Cancelled() override { return true; }
    } cancel;
    Bitmap thumbnail;
    ASSERT_TRUE(CreateViewBackground(thumbnail, 300, 200));
    // At scale 4 the first 1000-pixel tile fills columns 0 to 249 of the thumbnail. Column 299
    // belongs to the second tile, so it keeps the background after the cancel.
    host.jobs[0].draw(thumbnail, 1200.0 / 300, cancel);
    EXPECT_EQ(engine.renders, 1);
    EXPECT_EQ(imagestest::Colour(thumbnail, 5, 5), engine.colours[0]);
    EXPECT_EQ(imagestest::Colour(thumbnail, 299, 199), kViewBackground);

    // With a piece code the session takes the piece's 700 x 300 in place of the file's 1200 x 800.
    host.code = "RIK,0,700,0,300";
    ASSERT_TRUE(LoadMapImage(dir / "area.rik", false, 0));
    EXPECT_EQ(core::TheMapSession().MapImageWidth, 700);
    EXPECT_EQ(core::TheMapSession().MapImageHeight, 300);
}
