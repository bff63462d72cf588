// New Zealand tile sheets: the series text, the tile names, the view drawn from a tile
// tree of JPEGs made by ImageMagick, and the open through the reader registry.
#include "app/program_state.h"
#include "core/globals.h"
#include "data/calibration_engine.h"
#include "data/map_calibration.h"
#include "data/map_pixel.h"
#include "geodesy/datums.h"
#include "images/map_image_loader.h"
#include "images/nz_topo_map.h"
#include "images/view_tiles.h"
#include "platform/scripted_dialogs.h"
#include "tests/images/images_test_util.h"
#include "tests/support/tool_output.h"
#include "tests/support/idle_hosts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

using namespace images;

namespace {

// Tests a map image held as a folder tree of 500-pixel JPEG tiles and described by one line of
// series text. The parsing and naming functions are checked on literal values; the drawing tests
// then use the same functions to build a small tree, draw views from it and sample pixels on both
// sides of tile edges. Loads go through LoadMapImage, which gets the series text from the
// installed SeriesHost, so the code must be set first; the host's job counter tells a finished
// open from a failed one. The last test compares calibrated positions with PROJ. Tests that need
// an outside tool skip without it.
struct SeriesHost : testing_support::IdleImageHost {
    std::string code;
    int overviewJobs = 0;
    std::string MapCode() override { return code; }
    void EnsureMapViewImage(const MapViewImageJob&) override { ++overviewJobs; }
};

// The tile colours of the tree: column c, row r.
const Rgb kTileColours[2][2] = {{{220, 30, 30}, {30, 200, 30}}, {{30, 30, 220}, {230, 230, 40}}};

// JPEG is lossy, so a decoded tile is not exactly the colour it was made from. A margin of 12 a
// channel absorbs that and still tells the tiles apart, whose colours differ by 170 or more in
// some channel.
bool Near(const Rgb& a, const Rgb& b)
{
    return std::abs(a.r - b.r) <= 12 && std::abs(a.g - b.g) <= 12 && std::abs(a.b - b.b) <= 12;
}

std::string Hex(const Rgb& c)
{
    // Eight bytes hold '#', six hex digits and the terminating zero: {220, 30, 30} becomes
    // "#dc1e1e".
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

}  // namespace

TEST(NzSeries, FieldsGiveTheTileOrigins)
{
    // The text gives sheet name, left easting, width, top northing, height. Origins count pixels
    // from easting 1800000 and down from northing 7000000, at 10 metres a pixel for NZ260-S and 50
    // for NZ262-S: (3600000 - 1800000) / 10 = 180000 and (7000000 - 6080000) / 10 = 92000, but
    // (1805000 - 1800000) / 50 = 100.
    const struct {
        const char* text;
        bool ok;
        long long c0, r0;
        int width, height;
    } cases[] = {
        {"NZ260-S,1800000,1000,7000000,1500", true, 0, 0, 1000, 1500},
        {"NZ260-S,3600000,35500,6080000,39000", true, 180000, 92000, 35500, 39000},
        {"NZ262-S,1800000,500,7000000,500", true, 0, 0, 500, 500},
        {"NZ262-S, 1805000 ,500, 6950000,500", true, 100, 1000, 500, 500},
        {"NZ261-S,1800000,1000,7000000,1500", false, 0, 0, 0, 0},  // not one of the two sheets
        {"NZ260-S,1800000,1000,7000000", false, 0, 0, 0, 0},       // a field missing
        {"NZ260-S,1800000,wide,7000000,1500", false, 0, 0, 0, 0},  // not a number
        {"NZ260-S,1800000,0,7000000,1500", false, 0, 0, 0, 0},     // not positive
        {"NZ260-S,-1800000,1000,7000000,1500", false, 0, 0, 0, 0},
        {"NZ260-S,1800000,1000,7000000,15.5", false, 0, 0, 0, 0},
        {"NZ260-S,1800000,1000,,1500", false, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        NzSeries series;
        ASSERT_EQ(ParseNzSeries(c.text, series), c.ok) << c.text;
        // A refused text ends its case here, so nothing is required of the fields that a failed
        // parse leaves behind.
        if (!c.ok) continue;
        EXPECT_EQ(series.columnOrigin, c.c0) << c.text;
        EXPECT_EQ(series.rowOrigin, c.r0) << c.text;
        EXPECT_EQ(series.width, c.width) << c.text;
        EXPECT_EQ(series.height, c.height) << c.text;
    }
}

TEST(NzSeries, TilesAreNamedByRowFolderAndColumn)
{
    NzSeries series;
    ASSERT_TRUE(ParseNzSeries("NZ260-S,1800000,1000,7000000,1500", series));
    EXPECT_EQ(NzTileFileName("/t/NZ260", series, 0, 0), "/t/NZ260/000000/000000.jpg");
    // Names are pixel positions, not tile counts: row 2 x 500 gives folder 001000 and column 3 x
    // 500 gives file 001500, both padded to six digits.
    EXPECT_EQ(NzTileFileName("/t/NZ260", series, 3, 2), "/t/NZ260/001000/001500.jpg");
    ASSERT_TRUE(ParseNzSeries("NZ260-S,3600000,35500,6080000,39000", series));
    // The series origin is added first: column 180000 + 1 x 500 = 180500, row 92000 + 0.
    EXPECT_EQ(NzTileFileName("/t", series, 1, 0), "/t/092000/180500.jpg");
    EXPECT_EQ(NzTileFolder("/maps/NZ260.NZT"), "/maps/NZ260");
}

struct NzTiles : ::testing::Test {
    imagestest::ScratchDir dir;
    SeriesHost host;
    platform::ScriptedDialogs dialogs;
    NzSeries series;
    std::string folder;

    void SetUp() override
    {
        // Installed before the tool check because TearDown also runs after a skip and takes the
        // host away again.
        InstallMapImageHost(&host);
        if (!testsupport::HaveTool("convert")) GTEST_SKIP() << "ImageMagick's convert is not installed";
        folder = dir / "NZ260";
        // Two columns, two rows; the tile of column 1, row 1 is missing.
        ASSERT_TRUE(ParseNzSeries("NZ260-S,1800000,1500,7000000,1000", series));
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c) {
                // Leaves a hole inside the sheet, so that the drawing tests can show what a
                // missing tile looks like.
                if (r == 1 && c == 1) continue;
                // The tree is laid out by the same function whose names are checked against
                // literal paths above, so the files land where the naming rule puts them.
                const std::string name = NzTileFileName(folder, series, c, r);
                std::filesystem::create_directories(std::filesystem::path(name).parent_path());
                // The tile must be 500 x 500 to match the step between file names. Quality 95
                // keeps a flat colour within the margin of Near.
                ASSERT_TRUE(testsupport::Shell("convert -size 500x500 xc:'" + Hex(kTileColours[c][r]) +
                                               "' -quality 95 " + testsupport::ShellWord(name)));
            }
    }
    void TearDown() override
    {
        // The global state is reset while the host is still installed. The host is a member of
        // this fixture and is destroyed after TearDown, so its address must be withdrawn here.
        ResetState();
        InstallMapImageHost(nullptr);
    }
};

TEST_F(NzTiles, AViewAtScaleTwoDrawsEachTileAt250Pixels)
{
    Bitmap view;
    // At scale 2.0 two image pixels make one view pixel, so a tile covers 500 / 2 = 250. The
    // samples at 249 and 250 would catch a tile edge that is off by one.
    DrawNzTopoTiles(folder, series, view, 0, 0, 1000, 1000, 2.0, nullptr);
    ASSERT_EQ(view.bitsPerPixel, 24);
    EXPECT_TRUE(Near(imagestest::Colour(view, 0, 0), kTileColours[0][0]));
    EXPECT_TRUE(Near(imagestest::Colour(view, 249, 249), kTileColours[0][0]));
    EXPECT_TRUE(Near(imagestest::Colour(view, 250, 0), kTileColours[1][0]));
    EXPECT_TRUE(Near(imagestest::Colour(view, 499, 0), kTileColours[1][0]));
    EXPECT_TRUE(Near(imagestest::Colour(view, 0, 250), kTileColours[0][1]));
    EXPECT_TRUE(Near(imagestest::Colour(view, 249, 499), kTileColours[0][1]));
    // The missing tile and everything beyond the sheet keep the background.
    EXPECT_EQ(imagestest::Colour(view, 250, 250), kViewBackground);
    // The last pixel of the missing tile's square is sampled as well as the first; the match is
    // exact because the background never passes through JPEG.
    EXPECT_EQ(imagestest::Colour(view, 499, 499), kViewBackground);
    // View x 500 is image pixel 1000. The series is 1500 pixels wide, so a third column would
    // start here, but SetUp writes no file for it.
    EXPECT_EQ(imagestest::Colour(view, 500, 0), kViewBackground);
}

TEST_F(NzTiles, AViewStartingInsideATileIsShiftedByItsOffset)
{
    Bitmap view;
    // From image pixel (400, 0) at full size: tile column 0 shows 100 pixels, then column 1.
    DrawNzTopoTiles(folder, series, view, 400, 0, 1200, 400, 1.0, nullptr);
    EXPECT_TRUE(Near(imagestest::Colour(view, 99, 10), kTileColours[0][0]));
    EXPECT_TRUE(Near(imagestest::Colour(view, 100, 10), kTileColours[1][0]));
    EXPECT_TRUE(Near(imagestest::Colour(view, 599, 10), kTileColours[1][0]));
    // Image pixel 400 + 600 = 1000 is the first one past column 1, where the tree has no more
    // tiles.
    EXPECT_EQ(imagestest::Colour(view, 600, 10), kViewBackground);
}

TEST_F(NzTiles, TheSheetOpensThroughTheRegistryAndBadSeriesFail)
{
    host.code = "NZ260-S,1800000,1500,7000000,1000";
    // No file named NZ260.nzt is made: the load succeeds on the host's series text and the folder
    // of the same name without its extension.
    ASSERT_TRUE(LoadMapImage(dir / "NZ260.nzt", false, 0));
    ASSERT_TRUE(LoadedImageState().reader);
    EXPECT_EQ(LoadedImageState().reader->Kind(), ImageKind::NzTopo);
    EXPECT_TRUE(LoadedImageState().noScroll);
    EXPECT_EQ(host.overviewJobs, 1);

    for (const char* code : {"", "NZ260-S,1800000,abc,7000000,1000", "NZ260-S,1800000,-5,7000000,1000",
                             "NZ260-S,1800000,1500", "XX999,1800000,1500,7000000,1000"}) {
        // Emptied before each load, so the message checked below belongs to this series text and
        // not to an earlier failure.
        dialogs.asked.clear();
        host.code = code;
        EXPECT_FALSE(LoadMapImage(dir / "NZ260.nzt", false, 0)) << code;
        ASSERT_FALSE(dialogs.asked.empty()) << code;
        // rfind with start 0 can match only at the beginning, so 0 means that the message starts
        // with these words; what follows them is left open.
        EXPECT_EQ(dialogs.asked.back().text.rfind("Error Loading Image", 0), 0u) << code;
    }
    // A good series again, which leaves the absent tile folder as the reason for the next failure.
    host.code = "NZ260-S,1800000,1500,7000000,1000";
    EXPECT_FALSE(LoadMapImage(dir / "nowhere.nzt", false, 0));  // no tile folder
    // Still the one job of the successful open: neither the bad series nor the absent folder asked
    // for an overview image.
    EXPECT_EQ(host.overviewJobs, 1);
}

// A sheet as the tile import writes it: corners in the New Zealand Map Grid on Geodetic
// Datum 1949; its positions agree with PROJ's nzmg.
TEST(NzSheetPositions, AgreeWithProjsNzmg)
{
    if (!testsupport::HaveTool("cs2cs")) GTEST_SKIP() << "PROJ's cs2cs is not installed";
    // Calibration, datum and session are globals. They are cleared before the test and again at
    // its end, so neither earlier nor later tests share this sheet.
    app::ResetAllState();
    const int width = 35500, height = 39000;
    const double left = 2400000, top = 5600000;  // one metre a pixel, on the South Island
    data::ClearCalibrationPoints(data::MaxCalPoints);
    data::ResetProjectionParams();
    data::Calibration().MapDatumName = "Geodetic Datum 1949";
    data::Calibration().MapProjectionName = "(NZG) New Zealand Grid";
    // Looked up from the calibration's datum name, so this has to come after the name is set.
    core::TheMapSession().SourceDatumIndex = geodesy::FindDatumIndex(data::Calibration().MapDatumName);
    core::TheMapSession().MapImageWidth = width, core::TheMapSession().MapImageHeight = height;
    // Calibration points hold text, as typed values would. std::to_string writes a double with six
    // decimals, which loses nothing of these whole metres.
    auto set = [](int n, int x, int y, double e, double north) {
        auto& p = data::Calibration().CalPoints[std::size_t(n)];
        p.x = std::to_string(x), p.y = std::to_string(y);
        p.easting = std::to_string(e), p.northing = std::to_string(north);
    };
    set(1, 0, 0, left, top);
    set(2, width, height, left + width, top - height);
    // Turns the two opposite corners into the fit that the pixel conversions below rely on, so it
    // must follow both points, and the test stops if it fails.
    ASSERT_TRUE(data::CalculateMapCalibration());

    const int pixels[][2] = {{0, 0}, {width, height}, {12345, 30000}, {30000, 777}};
    std::ostringstream input;
    // The default six digits would round 2412345 to 2.41234e+06 and move the point by metres.
    input.precision(12);
    // Pixel rows count downwards and northings upwards, hence the minus: pixel (12345, 30000) is
    // easting 2412345, northing 5570000.
    for (const auto& p : pixels) input << left + p[0] << " " << top - p[1] << "\n";
    // Both sides of the conversion name the same ellipsoid, so PROJ undoes the projection without
    // a datum shift.
    std::istringstream output(testsupport::ToolOutput("printf '" + input.str() +
                                                      "' | cs2cs -f %.9f +proj=nzmg +lat_0=-41 +lon_0=173 +x_0=2510000 "
                                                      "+y_0=6023150 +ellps=intl +to +proj=longlat +ellps=intl"));
    for (const auto& p : pixels) {
        double lon = 0, lat = 0, z = 0;
        // cs2cs prints longitude first and a height last; the height is read just to reach the
        // next line.
        ASSERT_TRUE(output >> lon >> lat >> z);
        // One metre is about 9e-6 degrees of latitude and 1.2e-5 of longitude here.
        EXPECT_NEAR(data::MapPixelToLat(p[0], p[1]), lat, 9e-6) << p[0] << "," << p[1];
        EXPECT_NEAR(data::MapPixelToLon(p[0], p[1]), lon, 1.2e-5) << p[0] << "," << p[1];
    }
    app::ResetAllState();
}
