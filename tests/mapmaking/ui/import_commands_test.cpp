// The Import Map commands end to end as a user runs them: the command by its menu
// handler, the file and save dialogs answered, the new map opened calibrated.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/program_state.h"
#include "core/command_registry.h"
#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "data/map_pixel.h"
#include "data/map_calibration.h"
#include "mapmaking/import_defaults.h"
#include "mapmaking/import_support.h"
#include "mapmaking/ui/import_window_host.h"
#include "platform/scripted_dialogs.h"
#include "tests/mapmaking/reference_tools.h"
#include "tests/support/map_open_recorder.h"

namespace mapmaking {
namespace {

// Runs the import commands through the command registry, as the menu would, and checks the map
// that results. Each test writes or makes a source file, queues the answers to the file dialogs in
// the order they will be asked, runs the command by name, and then reads the map session, the
// pixel-to-position functions and the recorded messages. The queue must be filled before
// RunCommand, because the whole import takes place inside that call.
class ImportCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::ResetAllState();
        core::FileDialogs();
        core::TheProgramFiles().ProgramFolder = core::TheProgramFiles().TempFolder = dir.Path();
        ResetImportDefaults();
        // The registry is global, so it is emptied before the import commands are registered and
        // again after each test.
        core::ClearCommands();
        RegisterMapImportCommands();
    }
    void TearDown() override { core::ClearCommands(); }
    testing_support::TempFolder dir;
    testing_support::MapOpenRecorder window;
    platform::ScriptedDialogs dialogs;
};

TEST_F(ImportCommands, SingleChartOpensCalibrated)
{
    // A minimal chart header: RA gives the image size, and the two REF lines tie pixel 0,0 to 38.0
    // N 76.5 W and pixel 1000,800 to 37.9 N 76.4 W. The byte \x1a ends the header text.
    dir.Write("12221_1.kap", "BSB/NA=CHESAPEAKE BAY,NU=12221\r\n    RA=1000,800,DU=254\r\n"
                             "KNP/GD=WGS84,PR=MERCATOR\r\nREF/1,0,0,38.0,-76.5\r\nREF/2,1000,800,37.9,-76.4\r\n\x1a");
    dialogs.AcceptFile(dir.File("12221_1.kap"));
    // The second answer names the map file to save; the first was the chart to open.
    dialogs.AcceptFile(dir.File("chart.map"));
    ASSERT_TRUE(core::RunCommand("SingleBSBChart1Click"));
    EXPECT_EQ(core::TheMapSession().MapImageFileName, dir.File("12221_1.kap"));
    EXPECT_EQ(core::TheMapSession().MapFileName, dir.File("chart.map"));
    // A reference pixel must give back its own position, one corner being checked for latitude and
    // the other for longitude.
    EXPECT_NEAR(data::MapPixelToLat(0, 0), 38.0, 1e-6);
    EXPECT_NEAR(data::MapPixelToLon(1000, 800), -76.4, 1e-6);
    const auto texts = dialogs.Texts();
    EXPECT_EQ(texts.front(), "Step 1 : Find the KAP or NOS file of the BSB or NOS/GEO Chart you want to import");
    // The chart here is a header without raster rows, so opening its image reports an error
    // after the import's own message.
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [](const std::string& t) { return t.rfind("The BSB Chart has been Imported ", 0) == 0; }));
}

TEST_F(ImportCommands, NotAChartOrNoGeoreference)
{
    // This header has neither a KNP nor a REF line. It is refused before any save name is asked
    // for, so one queued answer is enough.
    dir.Write("plain.kap", "BSB/NA=X,RA=10,10\r\n");
    dialogs.AcceptFile(dir.File("plain.kap"));
    core::RunCommand("SingleBSBChart1Click");
    EXPECT_EQ(dialogs.Texts().back(), "This is not a Navigation Chart and cannot be imported");

    // The picture carries no position data, and no file beside it supplies any.
    dir.Write("photo.jpg", "x");
    dialogs.AcceptFile(dir.File("photo.jpg"));
    core::RunCommand("USGSDRGMaps1Click");
    EXPECT_EQ(dialogs.Texts().back(), "Cannot find georeference data");
}

TEST_F(ImportCommands, SingleGeoTiffOpensCalibrated)
{
    REQUIRE_TOOLS("gdal_create", "gdal_translate", "gdaltransform");
    const std::string tif = dir.File("sheet.tif");
    // The sheet covers 480 by 360 metres in 200 by 150 pixels, so a pixel is 2.4 metres each way.
    // EPSG:26710 is UTM zone 10 north on NAD27.
    ASSERT_TRUE(mapmakingtest::Run("gdal_create -of GTiff -outsize 200 150 -bands 1 -a_srs EPSG:26710 -a_ullr "
                                   "500000 4000000 500480 3999640 " + mapmakingtest::Quoted(tif)));
    dialogs.AcceptFile(tif);
    dialogs.AcceptFile(dir.File("sheet.map"));
    ASSERT_TRUE(core::RunCommand("USGSDRGMaps1Click"));
    EXPECT_EQ(core::TheMapSession().MapImageFileName, tif);
    EXPECT_EQ(core::TheMapSession().MapImageWidth, 200);
    // GDAL works out the expected position independently. EPSG:4267 is latitude and longitude on
    // the same NAD27 datum, so no datum shift enters the comparison.
    const std::string out = mapmakingtest::Capture("echo 20 20 | gdaltransform -t_srs EPSG:4267 " + mapmakingtest::Quoted(tif));
    double lon = 0, lat = 0;
    // gdaltransform prints x before y, so longitude comes first.
    ASSERT_EQ(std::sscanf(out.c_str(), "%lf %lf", &lon, &lat), 2);
    // 1e-5 degrees of latitude is about 1.1 metres, less than half a pixel, so an image placed
    // half a pixel off would fail.
    EXPECT_NEAR(data::MapPixelToLat(20, 20), lat, 1e-5);
    EXPECT_NEAR(data::MapPixelToLon(20, 20), lon, 1e-5);
}

}  // namespace
}  // namespace mapmaking
