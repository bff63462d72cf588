// Image map import against GDAL: GeoTIFFs and world files made by gdal_translate are
// imported, the map file is read back, and positions of its pixels are compared with
// gdaltransform. Also names from FGDC metadata, neat-line points, the import defaults,
// the folder walk and its counts, and an ECW image without its library.
#include "app/program_state.h"
#include "mapmaking/image_import.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <vector>

#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/atomic_file.h"
#include "data/map_pixel.h"
#include "data/map_file.h"
#include "data/object_stores.h"
#include "geodesy/datums.h"
#include "geodesy/transverse_mercator.h"
#include "images/ecw.h"
#include "images/map_image_loader.h"
#include "data/map_calibration.h"
#include "mapmaking/import_defaults.h"
#include "mapmaking/import_support.h"
#include "platform/cp1252.h"
#include "platform/scripted_dialogs.h"
#include "tests/mapmaking/reference_tools.h"
#include "tests/support/map_open_recorder.h"

namespace mapmaking {
namespace {

using mapmakingtest::Quoted;


// The import defaults window as a user fills it.
struct ScriptedDefaults final : ImportWindows, data::IdleStoreStatusHooks {
    int result = ImportDefaultsOk;
    int gridKind = LatLonGrid;
    std::string datum = "WGS 84";
    std::vector<std::string> shownFor;
    bool busy = false;
    std::vector<bool> busyWhenShown;  // the cursor while the user answers
    void SetBusyCursor(bool on) override { busy = on; }
    int ShowImportDefaults(const std::string& image) override
    {
        shownFor.push_back(core::ExtractFileName(image));
        busyWhenShown.push_back(busy);
        ImportDefaults().DrgDefaultGridKind = gridKind;
        ImportDefaults().DrgDefaultDatum = datum;
        return result;
    }
    void ShowChartOptions() override {}
};

class ImageImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::ResetAllState();
        core::FileDialogs();
        core::TheProgramFiles().ProgramFolder = core::TheProgramFiles().TempFolder = dir.Path();
        ResetImportDefaults();
        InstallImportWindows(&defaults);
        data::InstallStoreStatusHooks(&defaults);
    }
    void TearDown() override
    {
        data::InstallStoreStatusHooks(nullptr);
        InstallImportWindows(nullptr);
        images::InstallEcwBackend(nullptr);
    }

    // A GDAL image of w x h pixels with the spatial reference and corners given.
    std::string Sheet(const std::string& name, const std::string& srs, const std::string& ullr, int w = 200,
                      int h = 150, const std::string& options = "")
    {
        const std::string out = dir.File(name);
        EXPECT_TRUE(mapmakingtest::Run("gdal_create -q -of GTiff -outsize " + std::to_string(w) + " " +
                                       std::to_string(h) + " -bands 1 -a_srs " + srs + " -a_ullr " + ullr + " " +
                                       options + " " + Quoted(out)));
        return out;
    }

    // gdaltransform's longitude and latitude of image positions (x, y) on datum srs, in one run.
    static std::vector<std::pair<double, double>> GdalPositions(const std::string& image, const std::string& srs,
                                                                const std::vector<std::pair<double, double>>& at)
    {
        std::ostringstream command;
        command.precision(17);
        command << "printf '";
        for (auto [x, y] : at) command << x << " " << y << "\\n";
        command << "' | gdaltransform -t_srs " << srs << " " << Quoted(image);
        std::istringstream out(mapmakingtest::Capture(command.str()));
        std::vector<std::pair<double, double>> positions;
        double lon = 0, lat = 0, h = 0;
        while (out >> lon >> lat >> h) positions.emplace_back(lon, lat);
        return positions;
    }

    // Reads the map file as opening it would and compares its pixels with GDAL's
    // positions at the same pixel plus offset.
    void ExpectAgreesWithGdal(const std::string& map, const std::string& image, const std::string& srs,
                              double offset, double tolerance)
    {
        ASSERT_TRUE(data::ReadMapFile(map, ""));
        const std::pair<int, int> pixels[] = {{20, 20}, {150, 100}, {0, 149}};
        std::vector<std::pair<double, double>> at;
        for (auto [x, y] : pixels) at.emplace_back(x + offset, y + offset);
        const auto positions = GdalPositions(image, srs, at);
        ASSERT_EQ(positions.size(), at.size());
        for (std::size_t i = 0; i < at.size(); ++i) {
            const auto [x, y] = pixels[i];
            const auto [lon, lat] = positions[i];
            EXPECT_NEAR(data::MapPixelToLat(x, y), lat, tolerance) << x << "," << y;
            EXPECT_NEAR(data::MapPixelToLon(x, y), lon, tolerance) << x << "," << y;
        }
    }

    testing_support::TempFolder dir;
    testing_support::MapOpenRecorder window;
    platform::ScriptedDialogs dialogs;
    ScriptedDefaults defaults;
};

TEST_F(ImageImport, GeoTiffSheetsAgreeWithGdal)
{
    REQUIRE_TOOLS("gdal_create", "gdal_translate", "gdaltransform");
    struct Case {
        const char* name;
        const char* srs;
        const char* ullr;
        const char* geographic;  // the map datum's own latitude/longitude
        const char* datum;
        const char* hemisphere;
    };
    const Case cases[] = {
        {"nad27.tif", "EPSG:26710", "500000 4000000 500480 3999640", "EPSG:4267", "NAD27 CONUS", "N"},
        {"south_east.tif", "EPSG:32733", "400000 7000000 401000 6999250", "EPSG:4326", "WGS 84", "S"},
    };
    std::filesystem::create_directories(dir.File("maps"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string image = Sheet(c.name, c.srs, c.ullr);
        ASSERT_EQ(ImportImageToMap(image, dir.File("maps"), false, true), ImageImported);
        EXPECT_TRUE(defaults.shownFor.empty());  // zone and datum known: nothing asked
        const std::string map = dir.File("maps/" + core::ChangeFileExt(c.name, ".map"));
        ExpectAgreesWithGdal(map, image, c.geographic, 0, 1e-5);
        EXPECT_EQ(data::Calibration().MapDatumName, c.datum);
        EXPECT_EQ(data::Calibration().MapProjectionName, "(UTM) Universal Transverse Mercator");
        EXPECT_EQ(data::Calibration().CalPoints[1].utmns, c.hemisphere);
        EXPECT_NE(testing_support::ReadFileBytes(map).find("IWH,Map Image Width/Height,200,150"), std::string::npos);
        // The moving-map corners lie where the new calibration puts the image corners.
        EXPECT_NEAR(data::MapFile().MapBorderLat[3], data::MapPixelToLat(200, 150), 1e-6);
    }
}

TEST_F(ImageImport, WorldFilesNameThePixelCentre)
{
    REQUIRE_TOOLS("gdal_create", "gdal_translate", "gdaltransform");
    const std::string tif = Sheet("geo.tif", "EPSG:4326", "-122.5 37.75 -122.3 37.6", 200, 150, "-co TFW=YES");
    ImportDefaults().DrgAskOnce = true;  // as the import commands set it
    ASSERT_EQ(ImportImageToMap(tif, dir.Path(), false, false), ImageImported);
    ASSERT_EQ(defaults.shownFor, std::vector<std::string>{"geo.tif"});  // no zone: the defaults are asked
    EXPECT_EQ(data::Calibration().MapProjectionName, "Latitude/Longitude");
    ExpectAgreesWithGdal(dir.File("geo.map"), tif, "EPSG:4326", 0.5, 1e-9);

    // A PNG with the same world file under a JPEG world file's name.
    ASSERT_TRUE(mapmakingtest::Run("gdal_translate -q -of PNG " + Quoted(tif) + " " + Quoted(dir.File("pic.png"))));
    std::filesystem::copy_file(dir.File("geo.tfw"), dir.File("pic.jgw"));
    ImportDefaults().DrgAlwaysAsk = true;
    ASSERT_EQ(ImportImageToMap(dir.File("pic.png"), dir.Path(), false, false), ImageImported);
    ExpectAgreesWithGdal(dir.File("pic.map"), tif, "EPSG:4326", 0.5, 1e-9);
    EXPECT_EQ(core::TheMapSession().MapName, "pic.jgw");

    // A rotated sheet: three points from the full affine transform of its world file.
    ASSERT_TRUE(mapmakingtest::Run("gdal_create -of GTiff -outsize 200 150 -bands 1 " + Quoted(dir.File("rot.tif"))));
    dir.Write("rot.tfw", "0.001\n0.0002\n0.0003\n-0.001\n-122.5\n37.75\n");
    ASSERT_EQ(ImportImageToMap(dir.File("rot.tif"), dir.Path(), false, false), ImageImported);
    EXPECT_FALSE(data::Calibration().CalPoints[3].x.empty());
    ASSERT_TRUE(data::ReadMapFile(dir.File("rot.map"), ""));
    for (auto [x, y] : {std::pair{20, 20}, std::pair{150, 100}}) {
        std::istringstream out(mapmakingtest::Capture("echo " + std::to_string(x + 0.5) + " " + std::to_string(y + 0.5) +
                                                      " | gdaltransform " + Quoted(dir.File("rot.tif"))));
        double lon = 0, lat = 0;
        out >> lon >> lat;
        EXPECT_NEAR(data::MapPixelToLat(x, y), lat, 1e-9);
        EXPECT_NEAR(data::MapPixelToLon(x, y), lon, 1e-9);
    }
}

TEST_F(ImageImport, UsgsSheetWithMetadata)
{
    REQUIRE_TOOLS("gdal_create", "gdal_translate", "gdaltransform");
    // A 2.4 m sheet whose neat line lies 100 pixels inside its upper-left corner.
    std::string zone;
    double e = 0, n = 0;
    geodesy::LatLonToUtm(zone, e, n, 37.5, -122.125, geodesy::FindDatumIndex("NAD27 CONUS"));
    const double ulx = std::round(e) - 240, uly = std::round(n) + 240;
    std::ostringstream ullr;
    ullr.precision(12);
    ullr << ulx << " " << uly << " " << ulx + 2.4 * 500 << " " << uly - 2.4 * 400;
    const std::string tif = Sheet("o37122a1.tif", "EPSG:26710", ullr.str(), 500, 400, "-co TFW=YES");
    const std::string fgd = "Identification_Information:\n  Citation:\n    Title: Palo Alto, CA\n"
                            "Spatial_Domain:\n  West_Bounding_Coordinate: -122.125\n  East_Bounding_Coordinate: -122.12\n"
                            "  North_Bounding_Coordinate: 37.5\n  South_Bounding_Coordinate: 37.496\n"
                            "Source_Scale_Denominator: 24000\nUTM_Zone_Number: 10\n"
                            "Horizontal_Datum_Name: North American Datum of 1927\n";
    dir.Write("o37122a1.fgd", fgd);
    ASSERT_EQ(ImportImageToMap(tif, dir.Path(), false, false), ImageImported);
    EXPECT_TRUE(defaults.shownFor.empty());
    const std::string map = dir.File("Palo Alto, CA (24000).map");
    ASSERT_TRUE(core::FileExists(map));
    ASSERT_TRUE(data::ReadMapFile(map, ""));
    EXPECT_EQ(core::TheMapSession().MapName, "Palo Alto, CA (24000) (o37122a1)");
    EXPECT_EQ(data::Calibration().MapDatumName, "NAD27 CONUS");
    // Three points on the neat line, at whole pixels: the north-west corner lies about
    // 100 pixels in (the world file names pixel centres), within a pixel of its bounds.
    EXPECT_FALSE(data::Calibration().CalPoints[3].x.empty());
    EXPECT_NEAR(std::stoi(data::Calibration().CalPoints[1].x), 100, 1);
    EXPECT_NEAR(std::stoi(data::Calibration().CalPoints[1].y), 100, 1);
    EXPECT_NEAR(data::MapPixelToLat(100, 100), 37.5, 3e-5);
    EXPECT_NEAR(data::MapPixelToLon(100, 100), -122.125, 3e-5);
    EXPECT_NEAR(data::MapFile().MapBorderLat[4], 37.496, 1e-6);
    EXPECT_NEAR(data::MapFile().MapBorderLon[4], -122.125, 1e-6);

    // Without its bounds the same sheet is placed by its world file.
    std::string noBounds = fgd;
    noBounds.erase(noBounds.find("Spatial_Domain"), noBounds.find("Source_Scale") - noBounds.find("Spatial_Domain"));
    dir.Write("o37122a1.fgd", noBounds);
    ASSERT_EQ(ImportImageToMap(tif, dir.Path(), false, false), ImageImported);
    ExpectAgreesWithGdal(map, tif, "EPSG:4267", 0.5, 1e-5);
    EXPECT_TRUE(data::Calibration().CalPoints[3].x.empty());
}

// The scale that the metadata gives becomes part of the map file's name: a separator or
// control character in it becomes a blank, and the map file stays in the map folder.
TEST_F(ImageImport, ScaleTextFromMetadataStaysInTheMapFileName)
{
    REQUIRE_TOOLS("gdal_create");
    const std::string tif = Sheet("sheet.tif", "EPSG:4326", "-122.2 37.6 -122.1 37.5", 200, 150, "-co TFW=YES");
    const std::filesystem::path parent = std::filesystem::path(dir.Path()).parent_path();
    std::filesystem::create_directory(dir.File("Sheet (1"));  // a folder the name could walk through
    dir.Write("sheet.fgd", "Title: Sheet\nSource_Scale_Denominator: 1/../../X\x01Y\n");
    ASSERT_EQ(ImportImageToMap(tif, dir.Path(), false, false), ImageImported);
    EXPECT_TRUE(core::FileExists(dir.File("Sheet (1 .. .. X Y).map")));
    EXPECT_FALSE(std::filesystem::exists(parent / "X\x01Y).map"));
    std::filesystem::remove(parent / "X\x01Y).map");
}

// The metadata's title and scale are the program's text (the code page), the metadata file's
// name a path: the map file spells each as the file system does, cut between letters.
TEST_F(ImageImport, MapFileNamedAfterMetadataBeyondAscii)
{
    REQUIRE_TOOLS("gdal_create");
    const std::string xe = "x\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";  // x and 10 é
    struct Case {
        std::string image;  // as the file system names it (UTF-8)
        std::string fgd;    // the metadata, in the code page
        std::string map;    // the map file's name (UTF-8), worked out by hand
    };
    const Case cases[] = {
        {"a.tif", "Title: C\xD4TE \x80\nSource_Scale_Denominator: 24000\n",
         "C\xC3\x94TE \xE2\x82\xAC (24000).map"},
        // 39 letters and two "é": the first is the 40th letter and stays whole, the second is cut.
        {"b.tif", "Title: " + std::string(39, 'x') + "\xE9\xE9\nSource_Scale_Denominator: 24000\n",
         std::string(39, 'x') + "\xC3\xA9 (24000).map"},
        {"c.tif", "Title: T\nSource_Scale_Denominator: \xB9" "5\n", "T (\xC2\xB9" "5).map"},
        // Without a scale the metadata file's name stands in its place: 15 letters in 25 bytes.
        {xe + ".tif", "Title: T\n", "T" + xe + ".fgd.map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        const std::string tif = Sheet(c.image, "EPSG:4326", "-122.2 37.6 -122.1 37.5", 200, 150, "-co TFW=YES");
        dir.Write(core::ChangeFileExt(c.image, ".fgd"), c.fgd);
        ASSERT_EQ(ImportImageToMap(tif, dir.Path(), false, false), ImageImported);
        EXPECT_TRUE(core::FileExists(dir.File(c.map)));
    }
    EXPECT_EQ(core::TheMapSession().MapName, "T (" + platform::PathAsText(xe) + ")");
}

TEST_F(ImageImport, ResultsWithoutGeoreferenceOrZone)
{
    dir.Write("plain.png", "not even a png");
    EXPECT_EQ(ImportImageToMap(dir.File("plain.png"), dir.Path(), false, true), ImageNoGeoreference);

    // A UTM world file without a zone anywhere and no zone given in the defaults.
    dir.Write("utm.jpg", "x");
    dir.Write("utm.jgw", "2\n0\n0\n-2\n500000\n-1000000\n");
    ImportDefaults().DrgDefaultGridKind = UtmGrid;
    EXPECT_EQ(ImportImageToMap(dir.File("utm.jpg"), dir.Path(), false, true), ImageZoneMissing);

    // With a zone: a negative northing is a southern sheet without its false northing.
    dir.Write("utm.met", "LONGITUDE_OF_CENTRAL_MERIDIAN = 147\nHORIZONTAL_DATUM_NAME = WGS84\n");
    ASSERT_EQ(ImportImageToMap(dir.File("utm.jpg"), dir.Path(), false, true), ImageImported);
    EXPECT_EQ(data::Calibration().CalPoints[1].zone, "55");
    EXPECT_EQ(data::Calibration().CalPoints[1].utmns, "S");
    EXPECT_EQ(data::Calibration().CalPoints[1].northing, "9000000");
    EXPECT_EQ(data::Calibration().CalPoints[2].northing,
              "8998000");  // the 1000 x 1000 span of an image of unknown size

    images::InstallEcwBackend(nullptr, true);
    dir.Write("a.ecw", "x");
    EXPECT_EQ(ImportImageToMap(dir.File("a.ecw"), dir.Path(), false, true), ImageNoGeoreference);
    EXPECT_EQ(dialogs.Texts().back(), images::kEcwMissingText);
}

TEST_F(ImageImport, FolderWalkMirrorsSubFoldersAndCounts)
{
    REQUIRE_TOOLS("gdal_create", "gdal_translate");
    std::filesystem::create_directories(dir.File("in/A"));
    std::filesystem::create_directories(dir.File("in/B/.hidden"));
    Sheet("in/A/one.tif", "EPSG:26710", "500000 4000000 500480 3999640");
    Sheet("in/B/two.tif", "EPSG:26710", "500000 4000000 500480 3999640");
    dir.Write("in/B/bad.png", "x");
    dir.Write("in/B/notes.txt", "x");
    const FolderImportCounts counts = ImportImageFolder(dir.File("in"), dir.File("out/"), true);
    EXPECT_EQ(counts.imported, 2);
    EXPECT_EQ(counts.notImported, 1);
    EXPECT_TRUE(core::FileExists(dir.File("out/A/one.map")));
    EXPECT_TRUE(core::FileExists(dir.File("out/B/two.map")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("out/B/.hidden")));
    EXPECT_EQ(dialogs.Texts().back(), "2 Maps were Imported successfully");
}

// A map folder that cannot take files ends the walk with its failure, not with a count
// that leaves the images out.
TEST_F(ImageImport, FolderWalkEndsWhereTheMapFolderCannotTakeFiles)
{
    REQUIRE_TOOLS("gdal_create", "gdal_translate");
    std::filesystem::create_directories(dir.File("in"));
    Sheet("in/one.tif", "EPSG:26710", "500000 4000000 500480 3999640");
    Sheet("in/two.tif", "EPSG:26710", "500000 4000000 500480 3999640");
    dir.Write("out", "a file where the map folder should be");
    EXPECT_THROW(ImportImageFolder(dir.File("in"), dir.File("out"), true), data::FileWriteError);
    for (const std::string& text : dialogs.Texts()) EXPECT_EQ(text.find("Imported successfully"), std::string::npos);
}

TEST_F(ImageImport, DefaultsAskedOnceAndCancelStopsTheWalk)
{
    REQUIRE_TOOLS("gdal_create", "gdal_translate");
    std::filesystem::create_directories(dir.File("in"));
    for (const char* name : {"in/a.tif", "in/b.tif", "in/c.tif"})
        Sheet(name, "EPSG:4326", "-122.5 37.75 -122.3 37.6", 200, 150, "-co TFW=YES");
    FolderImportCounts counts = ImportImageFolder(dir.File("in"), dir.File("out"), false);
    EXPECT_EQ(counts.imported, 3);
    EXPECT_EQ(defaults.shownFor, std::vector<std::string>{"a.tif"});  // the later sheets take the same answers
    EXPECT_EQ(defaults.busyWhenShown, std::vector<bool>{true});       // the walk shows the hourglass
    EXPECT_FALSE(defaults.busy);                                      // and ends with the normal cursor

    defaults.shownFor.clear();
    defaults.result = 2;  // Cancel
    counts = ImportImageFolder(dir.File("in"), dir.File("out2"), false);
    EXPECT_EQ(counts.imported, 0);
    EXPECT_EQ(defaults.shownFor.size(), 1u);
    EXPECT_FALSE(core::FileExists(dir.File("out2/b.map")));
    EXPECT_EQ(dialogs.Texts().back(),
              "0 Maps were Imported successfully\r\n\r\nThe import was cancelled before it was done.");
}

// The ECW library's file information: cell size, origin, datum and projection.
struct FakeEcw final : images::EcwBackend {
    std::string projection;
    int height = 300;
    double cellIncrementY = -10, originY = 3800000;
    void* OpenFileView(const std::string&, images::EcwFileInfo& info) override
    {
        info.width = 400;
        info.height = height;
        info.bands = 3;
        info.cellIncrementX = 10;
        info.cellIncrementY = cellIncrementY;
        info.originX = 350000;
        info.originY = originY;
        info.datum = "NAD83";
        info.projection = projection;
        return this;
    }
    bool SetFileView(void*, int, int, int, int, int, int, int) override { return true; }
    bool ReadViewLineBGR(void*, std::uint8_t*) override { return true; }
    void CloseFileView(void*) override {}
};

TEST_F(ImageImport, EcwFileInformation)
{
    FakeEcw ecw;
    images::InstallEcwBackend(&ecw);
    dir.Write("a.ecw", "x");
    for (auto [projection, zone] : {std::pair{"NUTM11", "11"}, std::pair{"MGA54", "54"}, std::pair{"xAMG56", "56"}}) {
        ecw.projection = projection;
        ASSERT_EQ(ImportImageToMap(dir.File("a.ecw"), dir.Path(), false, true), ImageImported) << projection;
        EXPECT_EQ(data::Calibration().CalPoints[1].zone, zone);
        EXPECT_EQ(data::Calibration().CalPoints[1].easting, "350000");
        EXPECT_EQ(data::Calibration().CalPoints[2].x, "400");
        EXPECT_EQ(data::Calibration().CalPoints[2].northing, "3797000");
        EXPECT_EQ(data::Calibration().MapDatumName, "NAD83");
    }
}

// A sheet whose lower edge lies on the equator: its northing works out a hair above 0
// (700.7 - 1001 * 0.7 in doubles), which must not come back as another number once the
// point's field is cut to its width.
TEST_F(ImageImport, GridValueNearZeroKeepsItsValueInItsField)
{
    FakeEcw ecw;
    ecw.projection = "NUTM32";
    ecw.height = 1001;
    ecw.cellIncrementY = -0.7;
    ecw.originY = 700.7;
    images::InstallEcwBackend(&ecw);
    dir.Write("a.ecw", "x");
    ASSERT_EQ(ImportImageToMap(dir.File("a.ecw"), dir.Path(), false, true), ImageImported);
    const std::string& northing = data::Calibration().CalPoints[2].northing;
    ASSERT_TRUE(data::FitsCalPointText(northing)) << northing;
    EXPECT_NEAR(core::StrToFloat(northing), 0.0, 1e-6) << northing;
}

TEST_F(ImageImport, PluginExtensionsJoinTheFilter)
{
    std::string filter = "Image Files|*.BMP;*.TIF;*.PNG";
    images::LoadedImageState().importPlugins[0].extension = "PNG";
    images::LoadedImageState().importPlugins[1].extension = "TGA";
    AddPluginExtensionsToFilter(filter);
    AddPluginExtensionsToFilter(filter);
    EXPECT_EQ(filter, "Image Files|*.TGA;*.BMP;*.TIF;*.PNG");
    images::LoadedImageState().importPlugins = {};
}

}  // namespace
}  // namespace mapmaking
