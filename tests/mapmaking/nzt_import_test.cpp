// NZT tile sets: a tree of JPEG tiles made with ImageMagick becomes the map files of the
// parts that hold tiles, with their map codes; corners agree with PROJ's New Zealand Map Grid.
#include "mapmaking/nzt_import.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "app/program_state.h"
#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "data/map_calibration.h"
#include "data/map_file.h"
#include "data/map_pixel.h"
#include "mapmaking/map_set_import.h"
#include "tests/mapmaking/map_set_member.h"
#include "platform/scripted_dialogs.h"
#include "tests/mapmaking/reference_tools.h"
#include "tests/support/map_open_recorder.h"

namespace mapmaking {
namespace {

namespace fs = std::filesystem;

// Each test starts from freshly reset program state, with a temporary folder of its own standing
// in for the program folder and scripted answers in place of real message boxes.
class NztImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes first because the program folder set two lines below is global state too
        // and must be set on top of the cleared values.
        app::ResetAllState();
        core::FileDialogs();
        core::TheProgramFiles().ProgramFolder = dir.Path();
    }
    testing_support::TempFolder dir;
    testing_support::MapOpenRecorder window;
    platform::ScriptedDialogs dialogs;
};

TEST_F(NztImport, PartsWithTilesBecomeMapsOnTheGrid)
{
    REQUIRE_TOOLS("convert", "cs2cs");
    const std::string tile = dir.File("tile.jpg");
    // The tile is 500 pixels square, and that size enters the expected widths: a part reaches from
    // its westernmost column number to its easternmost one plus 500.
    ASSERT_TRUE(mapmakingtest::Run("convert -size 500x500 xc:gray60 " + mapmakingtest::Quoted(tile)));
    // Part 1 (rows 92000 ...) spans columns 60000 to 95000; row 112000 lies in parts 1 and 2;
    // part 3 has no tile. Files that are no JPEG or have no number add nothing.
    const char* tiles[] = {"092000/60000.jpg", "092500/95000.JPG", "112000/70000.jpg", "092000/50000.png",
                           "092000/abc.jpg"};
    // The upper-case .JPG must count, or the top part would end at column 70000. The .png at
    // column 50000 must not, or that part would begin 10000 pixels further west.
    for (const char* name : tiles) {
        fs::create_directories(fs::path(dir.File("NZ260") + "/" + name).parent_path());
        fs::copy_file(tile, dir.File("NZ260") + "/" + name);
    }
    dialogs.messageAnswers = {platform::ModalResult::Ok};
    const MapSetImportCounts counts =
        RunMapSetImport(testsupport::MapSetMember("fmMFTimport"), dir.File("NZ260"), dir.File("maps"));
    EXPECT_EQ(counts.imported, 2);
    EXPECT_EQ(dialogs.Texts().back(), "2 Maps were Imported successfully");
    EXPECT_FALSE(fs::exists(dir.File("maps/NZ260 Sth Island (bottom).map")));

    // The code holds the west edge in metres, the width in pixels, the north edge in metres and
    // the height in pixels.
    struct Part {
        const char* file;
        const char* code;
        int width;
    };
    // Top: columns 60000 to 95000 give 95000 - 60000 + 500 = 35500 pixels. Middle: its one tile is
    // in column 70000, 10000 pixels of 10 m east of column 60000, so its west edge is 2400000 +
    // 100000 = 2500000 and its width 500.
    for (const Part& part : {Part{"maps/NZ260 Sth Island (top).map", "NZ260-S,2400000,35500,6080000,39000", 35500},
                             Part{"maps/NZ260 Sth Island (middle).map", "NZ260-S,2500000,500,5885000,39000", 500}}) {
        SCOPED_TRACE(part.file);
        ASSERT_TRUE(data::ReadMapFile(dir.File(part.file), ""));
        EXPECT_EQ(data::MapFile().MapCode, part.code);
        EXPECT_EQ(core::TheMapSession().MapImageFileName, dir.File("NZ260.NZT"));
        EXPECT_EQ(core::TheMapSession().MapName, "NZ260.NZT");
        EXPECT_EQ(data::Calibration().MapDatumName, "Geodetic Datum 1949");

        // Pixels are 10 m from the map code's top-left corner.
        const double e0 = std::atof(part.code + 8);
        // The easting starts after the eight characters of "NZ260-S," and atof stops at the next
        // comma; the northing follows the second comma after that.
        const double n0 = std::atof(std::strchr(std::strchr(part.code + 8, ',') + 1, ',') + 1);
        const int probes[][2] = {{0, 0}, {part.width, 39000}, {part.width / 2, 19500}, {0, 39000}};
        std::ostringstream input;
        // The stream prints six significant digits, so these seven-digit metres reach cs2cs exact
        // because they are multiples of 10. A probe that gives odd metres needs a higher precision
        // set here. The doubled backslash leaves the line break for the shell's printf to make.
        for (const auto& p : probes) input << e0 + 10.0 * p[0] << ' ' << n0 - 10.0 * p[1] << "\\n";
        // Both sides use the International ellipsoid without a datum shift, so the comparison
        // covers the grid projection alone. The answer comes back as longitude, latitude, height.
        std::istringstream out(mapmakingtest::Capture(
            "printf -- '" + input.str() +
            "' | cs2cs -f %.10f +proj=nzmg +lat_0=-41 +lon_0=173 +x_0=2510000 +y_0=6023150 +ellps=intl "
            "+to +proj=longlat +ellps=intl"));
        for (const auto& p : probes) {
            double lon = 0, lat = 0, h = 0;
            ASSERT_TRUE(out >> lon >> lat >> h);
            // A degree of latitude is taken as 111320 m, and a degree of longitude as that times
            // the cosine of the latitude. The limit of 1 m is a tenth of a pixel.
            const double dn = (data::MapPixelToLat(p[0], p[1]) - lat) * 111320.0;
            const double de = (data::MapPixelToLon(p[0], p[1]) - lon) * 111320.0 * std::cos(lat * M_PI / 180);
            EXPECT_LE(std::hypot(dn, de), 1.0) << p[0] << "," << p[1];
        }
    }

    // A tile in row 140000 (parts 2 and 3) gives all three maps.
    fs::create_directories(dir.File("NZ260/140000"));
    fs::copy_file(tile, dir.File("NZ260/140000/75000.jpg"));
    dialogs.messageAnswers = {platform::ModalResult::Ok};
    // The second run writes into the same map folder, so the middle map read below must carry its
    // new width and not the one from the first run.
    EXPECT_EQ(RunMapSetImport(testsupport::MapSetMember("fmMFTimport"), dir.File("NZ260"), dir.File("maps")).imported, 3);
    ASSERT_TRUE(data::ReadMapFile(dir.File("maps/NZ260 Sth Island (bottom).map"), ""));
    // Column 75000 lies 15000 pixels east of column 60000: 2400000 + 150000 = 2550000. The middle
    // part now spans columns 70000 to 75000, hence 5000 + 500 = 5500 pixels.
    EXPECT_EQ(data::MapFile().MapCode, "NZ260-S,2550000,500,5695000,39000");
    ASSERT_TRUE(data::ReadMapFile(dir.File("maps/NZ260 Sth Island (middle).map"), ""));
    EXPECT_EQ(data::MapFile().MapCode, "NZ260-S,2500000,5500,5885000,39000");
}

}  // namespace
}  // namespace mapmaking
