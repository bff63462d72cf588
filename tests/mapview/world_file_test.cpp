// The world file read back by GDAL: gdaltransform at the centre of pixel (i, j) of an image
// with our ".tfw" beside it gives the grid position the calibration gives pixel (i, j), for
// a north-up UTM map and a rotated one, and the file's text form.
#include "mapview/world_file.h"

#include <gtest/gtest.h>
#include <tiffio.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/program_state.h"
#include "core/globals.h"
#include "data/calibration_engine.h"
#include "data/map_calibration.h"
#include "data/map_pixel.h"
#include "geodesy/datums.h"
#include "geodesy/map_projection.h"
#include "tests/support/tool_output.h"

namespace mapview {
namespace {

namespace fs = std::filesystem;

// The side of the square test image in pixels, shared by the session's map size, the TIFF on disk
// and the sampled pixels, so the last pixel index is 1999.
constexpr int kSize = 2000;
// kE0 counts from the central meridian, so the expected eastings add the UTM false easting: 500000
// - 40000 = 460000.
constexpr double kPixel = 10, kE0 = -40000, kN0 = 5350000;  // TM plane of zone 32, no false easting

// The calibration and the session are global state. SetUp prepares the datum, projection and
// image, each test then fills in the fit, and only after that may WriteWorldFile run, since it
// takes no arguments and works from those globals.
class WorldFile : public testing::Test {
protected:
    void SetUp() override
    {
        app::ResetAllState();
        core::TheMapSession().SourceDatumIndex = geodesy::Wgs84DatumIndex;
        core::TheMapSession().MapImageWidth = core::TheMapSession().MapImageHeight = kSize;
        data::Calibration().MapProjectionName = "(UTM)";
        geodesy::MapProjection().MapUtmCentralMeridian = 9;
        fs::create_directories(dir);
        core::TheMapSession().MapImageFileName = (dir / "map.tif").string();
        // The image must exist on disk because gdaltransform opens it by name and finds the ".tfw"
        // beside it.
        WriteBlankTiff(core::TheMapSession().MapImageFileName);
    }
    void TearDown() override
    {
        fs::remove_all(dir);
        app::ResetAllState();
    }
    // None of the tags set here holds a georeference, so the world file is all that gdaltransform
    // has to place the pixels with.
    static void WriteBlankTiff(const std::string& path)
    {
        TIFF* tif = TIFFOpen(path.c_str(), "w");
        ASSERT_NE(tif, nullptr);
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kSize);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kSize);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
        // The whole image is one strip, and the rows go in from top to bottom, as a compressed
        // strip has to be written in order.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, kSize);
        std::vector<std::uint8_t> row(kSize, 0);
        for (int y = 0; y < kSize; ++y) TIFFWriteScanline(tif, row.data(), std::uint32_t(y), 0);
        TIFFClose(tif);
    }
    // gdaltransform's positions of the given pixel coordinates.
    std::vector<std::pair<double, double>> Gdal(const std::vector<std::pair<double, double>>& pixels)
    {
        const fs::path input = dir / "pixels.txt";
        {
            // The inner block ends the stream's life, which flushes and closes the file before the
            // command reads it.
            std::ofstream out(input);
            out.precision(10);
            for (auto [x, y] : pixels) out << x << " " << y << "\n";
        }
        const std::string command =
            "gdaltransform '" + core::TheMapSession().MapImageFileName + "' < '" + input.string() + "'";
        std::vector<std::pair<double, double>> result;
        std::istringstream out(testsupport::ToolOutput(command));
        // Each output line holds three numbers; the height is read to keep in step and then
        // dropped. Text that is not a number ends the loop, so a failed run gives a short list,
        // which the callers' size check catches.
        for (double e = 0, n = 0, z = 0; out >> e >> n >> z;) result.emplace_back(e, n);
        return result;
    }
    // Over the image, GDAL at (i + 0.5, j + 0.5) against the calibration's pixel (i, j).
    template <typename Expected>
    void CheckAgainstGdal(Expected expected)
    {
        // The fit must be set by now, and the file must be written before Gdal runs.
        const std::string written = WriteWorldFile();
        ASSERT_EQ(written, (dir / "map.tfw").string());
        std::vector<std::pair<double, double>> pixels;
        // Steps of 333 give 0, 333 ... 1998, seven values each way and 49 pixels; the far corner
        // (1999, 1999) is missed by the step and added below.
        for (int i = 0; i < kSize; i += 333)
            for (int j = 0; j < kSize; j += 333) pixels.emplace_back(i, j);
        pixels.emplace_back(kSize - 1, kSize - 1);
        std::vector<std::pair<double, double>> centres;
        // GDAL counts from the outer corner of the top left pixel, while the calibration's pixel
        // (i, j) means its centre. Leaving out the half would move each position by 5 m along both
        // axes at 10 m a pixel.
        for (auto [i, j] : pixels) centres.emplace_back(i + 0.5, j + 0.5);
        const auto positions = Gdal(centres);
        ASSERT_EQ(positions.size(), pixels.size()) << "gdaltransform";
        for (std::size_t k = 0; k < pixels.size(); ++k) {
            const auto [e, n] = expected(pixels[k].first, pixels[k].second);
            EXPECT_NEAR(positions[k].first, e, 0.5 * kPixel) << pixels[k].first << "," << pixels[k].second;
            EXPECT_NEAR(positions[k].second, n, 0.5 * kPixel) << pixels[k].first << "," << pixels[k].second;
        }
    }
    // The process number keeps test processes that run at the same time out of each other's
    // folder.
    fs::path dir = fs::temp_directory_path() / ("world_file_" + std::to_string(::getpid()));
};

TEST_F(WorldFile, NorthUpUtmMapIsPlacedByGdal)
{
    data::Calibration().Fit.CalibrationFitType = '2';
    data::Calibration().Fit.CalLeftEasting = kE0;
    data::Calibration().Fit.CalTopNorthing = kN0;
    data::Calibration().Fit.CalEastingPerPixel = kPixel;
    // Negative because rows count downwards while northings grow upwards.
    data::Calibration().Fit.CalNorthingPerPixel = -kPixel;
    // Pixel (333, 666), for example, belongs at E 460000 + 3330 = 463330, N 5350000 - 6660 =
    // 5343340.
    CheckAgainstGdal([](double i, double j) { return std::pair{500000 + kE0 + kPixel * i, kN0 - kPixel * j}; });

    // Six plain decimal numbers on CR LF lines, as every world-file reader takes them.
    std::ifstream in(dir / "map.tfw", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // World-file order: x size, the two rotation terms, y size, then easting and northing of the
    // top left pixel's centre.
    const double expected[] = {10, 0, 0, -10, 460000, 5350000};
    std::size_t at = 0;
    for (double value : expected) {
        const std::size_t end = text.str().find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        const std::string number = text.str().substr(at, end - at);
        // Rejects exponent forms such as 1e-05 and a decimal comma.
        EXPECT_EQ(number.find_first_not_of("-.0123456789"), std::string::npos) << number;
        EXPECT_NEAR(std::stod(number), value, 1e-3) << number;
        at = end + 2;
    }
    // Nothing may follow the sixth line's CR LF.
    EXPECT_EQ(at, text.str().size());
}

// A map in degrees: a pixel is 1/1200 degree, which no fixed number of decimals holds. GDAL
// places the far corner where the program's own conversion puts it, within a hundredth of
// a pixel (six decimals put it 0.4 pixel, about 30 m, away).
TEST_F(WorldFile, DegreeMapFarCornerWithinAHundredthOfAPixel)
{
    core::TheMapSession().MapImageWidth = 1200, core::TheMapSession().MapImageHeight = 900;
    data::ClearCalibrationPoints(data::MaxCalPoints);
    data::Calibration().MapDatumName = "WGS 84";
    data::Calibration().MapProjectionName = "Latitude/Longitude";
    // Latitudes take degrees and minutes, longitudes whole degrees west, so 30 W comes out as -30.
    // The two points span 1 degree over 1200 columns and 0.6 degree (45 36' to 45) over 900 rows.
    auto set = [](int n, int x, int y, const char* latDeg, const char* latMin, const char* lonDeg) {
        auto& p = data::Calibration().CalPoints[std::size_t(n)];
        p.x = std::to_string(x), p.y = std::to_string(y);
        p.latdeg = latDeg, p.latmin = latMin, p.latns = "N";
        p.longdeg = lonDeg, p.longmin = "0", p.longew = "W";
    };
    set(1, 0, 0, "45", "36", "30");
    set(2, 1200, 900, "45", "0", "29");
    // Fills in the fit from the two points; WriteWorldFile depends on it.
    ASSERT_TRUE(data::CalculateMapCalibration());
    ASSERT_EQ(data::Calibration().Fit.CalibrationFitType, '2');
    ASSERT_EQ(WriteWorldFile(), (dir / "map.tfw").string());

    // An error in the pixel size is multiplied by the column or row, so it shows most at 1199 and
    // 899.
    const std::vector<std::pair<double, double>> pixels = {{0, 0}, {1199, 0}, {0, 899}, {1199, 899}};
    std::vector<std::pair<double, double>> centres;
    for (auto [i, j] : pixels) centres.emplace_back(i + 0.5, j + 0.5);
    const auto positions = Gdal(centres);
    ASSERT_EQ(positions.size(), pixels.size()) << "gdaltransform";
    const double degreesPerPixel = 1.0 / 1200;
    for (std::size_t k = 0; k < pixels.size(); ++k) {
        const auto [i, j] = pixels[k];
        SCOPED_TRACE(std::to_string(i) + "," + std::to_string(j));
        EXPECT_NEAR(positions[k].first, data::MapPixelToLon(int(i), int(j)), 0.01 * degreesPerPixel);
        EXPECT_NEAR(positions[k].second, data::MapPixelToLat(int(i), int(j)), 0.01 * (0.6 / 900));
        // and the calibration itself, from its definition
        EXPECT_NEAR(positions[k].first, -30 + i * degreesPerPixel, 0.01 * degreesPerPixel);
        // Row 899, for example: 45.6 - 899 / 1500 = 45.000667.
        EXPECT_NEAR(positions[k].second, 45.6 - j * (0.6 / 900), 0.01 * (0.6 / 900));
    }
}

TEST_F(WorldFile, RotatedMapIsPlacedByGdal)
{
    // E = E0 + 10 (c x + s y), N = N0 + 10 (s x - c y): 10 degrees of rotation.
    const double c = std::cos(10 * M_PI / 180), s = std::sin(10 * M_PI / 180);
    data::Calibration().Fit.CalibrationFitType = '3';
    // Pixel to grid, three terms for E and then three for N; pixel (0, 0) gives (kE0, kN0).
    data::Calibration().Fit.CalAffineInverse = {kPixel * c, kPixel * s, kE0, kPixel * s, -kPixel * c, kN0};
    // Grid to pixel, which has to undo the terms above. The matrix (c, s; s, -c) is its own
    // inverse, so the same pattern returns divided by kPixel, and the constants bring (kE0, kN0)
    // back to pixel (0, 0).
    data::Calibration().Fit.CalAffineForward = {c / kPixel, s / kPixel,  -(c * kE0 + s * kN0) / kPixel,
                             s / kPixel, -c / kPixel, -(s * kE0 - c * kN0) / kPixel};
    CheckAgainstGdal([&](double i, double j) {
        return std::pair{500000 + kE0 + kPixel * (c * i + s * j), kN0 + kPixel * (s * i - c * j)};
    });
    const WorldFileTerms t = ComputeWorldFile();
    // With rows running downwards both rotation terms have the same sign and size: 10 sin 10
    // degrees, about 1.736.
    EXPECT_NEAR(t.yRotation, kPixel * s, 0.01);
    EXPECT_NEAR(t.xRotation, kPixel * s, 0.01);
}

TEST_F(WorldFile, UnwritableFolderFallsBackToTheProgramFolder)
{
    data::Calibration().Fit.CalibrationFitType = '2';
    data::Calibration().Fit.CalEastingPerPixel = kPixel;
    data::Calibration().Fit.CalNorthingPerPixel = -kPixel;
    // The "missing" folder is never created, so no file can be written beside the image. The
    // result keeps the image's base name and moves to the program folder.
    core::TheMapSession().MapImageFileName = (dir / "missing" / "map.tif").string();
    core::TheProgramFiles().ProgramFolder = dir.string();
    EXPECT_EQ(WriteWorldFile(), (dir / "map.tfw").string());
    EXPECT_TRUE(fs::exists(dir / "map.tfw"));
}

}  // namespace
}  // namespace mapview
