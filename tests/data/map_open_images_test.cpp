// Maps whose image is a real file of each supported kind: the map opens through the image
// readers, takes the image's size and kind, and its calibration places pixels where an
// independent UTM inverse (PROJ's cs2cs) puts them.
#include "app/program_state.h"
#include "data/map_opening.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/file_dialog_module.h"
#include "core/globals.h"
#include "data/map_pixel.h"
#include "data/object_stores.h"
#include "data/object_tables.h"
#include "images/map_image_loader.h"
#include "platform/scripted_dialogs.h"
#include "tests/support/bsb_test_writer.h"
#include "tests/support/kvf_test_writer.h"
#include "tests/support/map_open_recorder.h"
#include "tests/support/tool_output.h"

namespace data {
namespace {

using testing_support::ReadFileBytes;
using testing_support::TempFolder;

constexpr int Width = 96, Height = 64;
// Pixel (x, y) lies at UTM zone 32 easting 600000 + 100 x, northing 5500000 - 100 y.
double EastingOf(double x) { return 600000.0 + 100.0 * x; }
double NorthingOf(double y) { return 5500000.0 - 100.0 * y; }

// The golden map with the image, a UTM projection and three calibration points by grid;
// a chart's own polynomials are used only when asked.
std::string UtmMap(const std::string& image, bool chartPolynomials = false)
{
    std::string text = ReadFileBytes(std::string(TROVIM_FIXTURES_DIR) + "/maps/new_form.map");
    const auto replace = [&](const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    const auto pointLine = [](int n, int x, int y) {
        char line[160];
        std::snprintf(line, sizeof line,
                      "Point%02d,xy,%5d,%5d,in, deg,    ,        ,N,    ,        ,E, grid,32U,%11.0f,%11.0f,N", n, x, y,
                      EastingOf(x), NorthingOf(y));
        return std::string(line);
    };
    replace("\r\nimage.png\r\n", "\r\n" + image + "\r\n");
    replace("Latitude/Longitude,PolyCal", "(UTM) Universal Transverse Mercator,PolyCal");
    if (!chartPolynomials) replace("BSBUseWPX,Yes", "BSBUseWPX,No");
    for (int n = 1; n <= 3; ++n) {
        const std::size_t at = text.find("Point0" + std::to_string(n) + ",");
        text.replace(at, text.find("\r\n", at) - at,
                     pointLine(n, n == 2 ? Width : 0, n == 3 ? Height : 0));
    }
    replace("TF,missing.plt\r\n", "");
    return text;
}

struct Position {
    double lat = 0, lon = 0;
};

// cs2cs's inverse of the given pixels' grid positions on WGS 84.
std::vector<Position> ProjInverse(const std::vector<std::pair<int, int>>& pixels, const TempFolder& folder)
{
    std::string input;
    for (const auto& [x, y] : pixels)
        input += std::to_string(EastingOf(x)) + " " + std::to_string(NorthingOf(y)) + "\n";
    folder.Write("grid.txt", input);
    const std::string command = "cs2cs -f %.10f +proj=utm +zone=32 +datum=WGS84 +to +proj=longlat +datum=WGS84 < '" +
                                folder.File("grid.txt") + "'";
    std::vector<Position> out;
    std::istringstream lines(testsupport::ToolOutput(command));
    for (std::string line; std::getline(lines, line);) {
        Position p;
        std::istringstream(line) >> p.lon >> p.lat;
        out.push_back(p);
    }
    return out;
}

// A chart of Width x Height shown pixels; the header lines are added after the palette.
std::vector<std::uint8_t> ChartBytes(const std::string& extraHeader)
{
    // A chart shows one row fewer than its header gives: the last raster row is not shown.
    std::vector<std::vector<int>> rows(Height + 1, std::vector<int>(Width));
    for (int y = 0; y <= Height; ++y)
        for (int x = 0; x < Width; ++x) rows[std::size_t(y)][std::size_t(x)] = 1 + (x / 8 + y / 8) % 14;
    std::string header = "! test chart\r\nVER/3.0\r\nBSB/NA=TEST,NU=1\r\n    RA=" + std::to_string(Width) + "," +
                         std::to_string(Height + 1) + ",DU=254\r\nIFM/4\r\n";
    for (int i = 1; i < 16; ++i) header += "RGB/" + std::to_string(i) + "," + std::to_string(i * 16) + ",0,0\r\n";
    return bsbtest::Chart(header + extraHeader, rows, 4);
}

std::uint8_t Shade(int x, int y) { return std::uint8_t((x * 7 + y * 3) & 0x3F); }

TEST(MapOpenImages, EachImageKindOpensWithItsSizeAndCalibration)
{
    struct Case {
        const char* name;
        const char* file;
        std::function<bool(const std::string& path)> make;
        const char* kind;
    };
    const std::string size = std::to_string(Width) + "x" + std::to_string(Height);
    const auto magick = [size](const std::string& extra) {
        return [size, extra](const std::string& path) {
            return testsupport::Shell("convert -size " + size + " gradient:navy-yellow " + extra + " '" + path + "'");
        };
    };
    const Case cases[] = {
        {"PNG", "scan.png", magick(""), "normal"},
        {"palette PNG", "scan8.png", magick("-colors 16 -type Palette"), "normal"},
        {"TIFF", "scan.tif", magick("-compress lzw"), "normal"},
        {"tiled TIFF", "tiles.tif", magick("-define tiff:tile-geometry=32x32"), "normal"},
        {"JPEG", "photo.jpg", magick("-quality 90"), "normal"},
        {"row KVF", "rows.kvf",
         [](const std::string& path) {
             kvftest::WriteFile(path, kvftest::RowKvf(Width, Height, 8, Shade));
             return true;
         },
         "normal"},
        {"tiled KVF", "tiles.kvf",
         [](const std::string& path) {
             kvftest::WriteFile(path, kvftest::TiledKvf({{Width, Height, 100.0f, Shade},
                                                         {Width / 2, Height / 2, 50.0f, Shade}},
                                                        {8, 8, 0.0f, Shade}));
             return true;
         },
         "normal"},
        {"BSB chart", "chart.kap",
         [](const std::string& path) {
             kvftest::WriteFile(path, ChartBytes(""));
             return true;
         },
         "bsb"},
    };

    TempFolder folder;
    const std::vector<std::pair<int, int>> pixels = {{0, 0}, {Width, Height}, {17, 41}, {80, 5}, {48, 32}};
    const std::vector<Position> expected = ProjInverse(pixels, folder);
    ASSERT_EQ(expected.size(), pixels.size()) << "cs2cs gave no answer";

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app::ResetAllState();
        core::FileDialogs();
        data::ClearWaypoints(true);
        data::ClearMapFeatures();
        data::ClearMapComments();
        platform::ScriptedDialogs dialogs;
        const std::string image = folder.File(c.file);
        ASSERT_TRUE(c.make(image));
        folder.Write("m.map", UtmMap(image));

        ASSERT_EQ(OpenMap(folder.File("m.map")), MapOpened);
        EXPECT_TRUE(images::LoadedImageState().loaded);
        EXPECT_EQ(core::TheMapSession().MapImageFileName, image);
        EXPECT_EQ(core::TheMapSession().MapImageWidth, Width);
        EXPECT_EQ(core::TheMapSession().MapImageHeight, Height);
        EXPECT_EQ(core::TheMapSession().MapImageKind, c.kind);
        EXPECT_FALSE(core::TheMapSession().BlankMapShown);
        for (const std::string& text : dialogs.Texts()) ADD_FAILURE() << "asked: " << text;

        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const auto [x, y] = pixels[i];
            const double lat = data::MapPixelToLat(x, y), lon = data::MapPixelToLon(x, y);
            // Grid positions become whole 1e-5 degrees, at the three calibration points and in
            // the answer: 2e-5 degree (about 2 m) bounds that, a fiftieth of a 100 m pixel.
            EXPECT_NEAR(lat, expected[i].lat, 2e-5) << x << "," << y;
            EXPECT_NEAR(lon, expected[i].lon, 2e-5) << x << "," << y;
            int px = -1, py = -1;
            data::LatLonToImagePixel(px, py, expected[i].lat, expected[i].lon);
            EXPECT_EQ(px, x);
            EXPECT_EQ(py, y);
        }
    }
    images::CloseAllReaders();
}

// A chart map that asks for its chart's own polynomials converts through them, not through
// its calibration: each conversion equals the polynomial of the chart header evaluated by
// its definition (c1 + c2 x + c3 y + c4 x^2 + c5 xy + c6 y^2, x the longitude or pixel
// column, y the latitude or pixel row; pixels rounded).
TEST(MapOpenImages, ChartConvertsThroughItsOwnPolynomials)
{
    const double pwx[] = {8.5, 0.001, 0.0002, 1e-7, 2e-8, -3e-8};  // pixel -> longitude
    const double pwy[] = {49.7, 1e-4, -8e-4};                      // pixel -> latitude
    const double wpx[] = {-7000, 1000, 10};                         // position -> column
    const double wpy[] = {50000, 5, -1000};                         // position -> row
    const auto record = [](const char* name, int order, const double* c, int count) {
        std::string line = std::string(name) + "/" + std::to_string(order);
        char number[40];
        for (int i = 0; i < 12; ++i) {
            std::snprintf(number, sizeof number, ",%.10g", i < count ? c[i] : 0.0);
            line += number;
        }
        return line + "\r\n";
    };
    const auto second = [](const double* c, double x, double y) {
        return c[0] + c[1] * x + c[2] * y + c[3] * x * x + c[4] * x * y + c[5] * y * y;
    };
    const auto first = [](const double* c, double x, double y) { return c[0] + c[1] * x + c[2] * y; };

    app::ResetAllState();
    core::FileDialogs();
    data::ClearWaypoints(true);
    data::ClearMapFeatures();
    data::ClearMapComments();
    platform::ScriptedDialogs dialogs;
    TempFolder folder;
    const std::string image = folder.File("chart.kap");
    kvftest::WriteFile(image, ChartBytes(record("PWX", 2, pwx, 6) + record("PWY", 1, pwy, 3) +
                                         record("WPX", 1, wpx, 3) + record("WPY", 1, wpy, 3)));
    folder.Write("m.map", UtmMap(image, true));
    ASSERT_EQ(OpenMap(folder.File("m.map")), MapOpened);
    ASSERT_EQ(core::TheMapSession().MapImageKind, "bsb");

    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {17, 41}, {80, 5}, {Width, Height}}) {
        EXPECT_NEAR(data::MapPixelToLon(x, y), second(pwx, x, y), 1e-9) << x << "," << y;
        EXPECT_NEAR(data::MapPixelToLat(x, y), first(pwy, x, y), 1e-9) << x << "," << y;
    }
    for (const auto& [lat, lon] : std::vector<std::pair<double, double>>{{49.66, 8.52}, {49.7013, 8.4871}}) {
        int px = -1, py = -1;
        data::LatLonToImagePixel(px, py, lat, lon);
        EXPECT_EQ(px, int(std::nearbyint(first(wpx, lon, lat)))) << lat << "," << lon;
        EXPECT_EQ(py, int(std::nearbyint(first(wpy, lon, lat)))) << lat << "," << lon;
    }
    images::CloseAllReaders();
}

}  // namespace
}  // namespace data
