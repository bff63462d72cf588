// A Mercator chart of Fiji across the 180th meridian, imported and calibrated as the user
// does, placed where GDAL places it; the same chart written with longitudes past 180
// calibrates the same way.
#include "app/program_state.h"
#include "mapmaking/chart_import.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "core/file_dialog_module.h"
#include "data/map_pixel.h"
#include "mapmaking/import_support.h"
#include "platform/scripted_dialogs.h"
#include "tests/mapmaking/reference_tools.h"
#include "tests/support/bsb_test_writer.h"
#include "tests/support/map_open_recorder.h"

namespace mapmaking {
namespace {

constexpr int Width = 400, Height = 300;

// A 4-bit chart, Mercator on WGS 84, from 179.8 E (left) to westLon (right), 16 S to 17 S.
std::vector<std::uint8_t> FijiChart(const std::string& westLon)
{
    std::string header = "! test chart\r\nVER/3.0\r\nBSB/NA=FIJI,NU=1\r\n    RA=" + std::to_string(Width) + "," +
                         std::to_string(Height + 1) + ",DU=254\r\nKNP/SC=100000,GD=WGS84,PR=MERCATOR,PP=-17\r\n";
    header += "REF/1,0,0,-16.0,179.8\r\nREF/2," + std::to_string(Width) + ",0,-16.0," + westLon + "\r\n";
    header += "REF/3," + std::to_string(Width) + "," + std::to_string(Height) + ",-17.0," + westLon + "\r\n";
    header += "REF/4,0," + std::to_string(Height) + ",-17.0,179.8\r\nIFM/4\r\nRGB/1,200,220,255\r\n";
    const std::vector<std::vector<int>> rows(Height + 1, std::vector<int>(Width, 1));
    return bsbtest::Chart(header, rows, 4);
}

struct Position {
    double lat = 0, lon = 0;
};

// gdaltransform's longitude and latitude of the chart's pixels on WGS 84.
std::vector<Position> GdalPositions(const std::string& chart, const std::vector<std::pair<int, int>>& pixels)
{
    std::string input;
    for (const auto& [x, y] : pixels) input += std::to_string(x) + " " + std::to_string(y) + "\\n";
    std::istringstream out(mapmakingtest::Capture("printf '" + input + "' | gdaltransform -t_srs EPSG:4326 " +
                                                  mapmakingtest::Quoted(chart)));
    std::vector<Position> positions;
    for (Position p; out >> p.lon >> p.lat;) {
        double height;
        out >> height;
        positions.push_back(p);
    }
    return positions;
}

TEST(DateLineChart, PlacedAsGdalPlacesItWhicheverWayTheLongitudesAreWritten)
{
    REQUIRE_TOOLS("gdaltransform");
    testing_support::TempFolder dir;
    const std::vector<std::pair<int, int>> pixels = {{0, 0}, {200, 150}, {100, 75}, {399, 299}, {250, 10}};

    for (const char* westLon : {"-179.8", "180.2"}) {
        SCOPED_TRACE(westLon);
        app::ResetAllState();
        core::FileDialogs();
        platform::ScriptedDialogs dialogs;
        testing_support::MapOpenRecorder window;
        const std::string chart = dir.File("fiji.kap");
        kvftest::WriteFile(chart, FijiChart(westLon));
        // GDAL reads the chart written with -179.8 (it takes no longitude past 180).
        kvftest::WriteFile(dir.File("reference.kap"), FijiChart("-179.8"));
        const std::vector<Position> expected = GdalPositions(dir.File("reference.kap"), pixels);
        ASSERT_EQ(expected.size(), pixels.size()) << "gdaltransform gave no answer";

        ASSERT_EQ(ImportChartToMap(chart, dir.Path(), false, 0), ChartImported);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const auto [x, y] = pixels[i];
            EXPECT_NEAR(data::MapPixelToLat(x, y), expected[i].lat, 1e-9) << x << "," << y;
            // 180 and -180 are one meridian.
            EXPECT_NEAR(std::remainder(data::MapPixelToLon(x, y) - expected[i].lon, 360.0), 0.0, 1e-9)
                << x << "," << y;
            // A position west of the meridian finds its pixel too, written either way.
            for (const double turn : {0.0, 360.0}) {
                int px = -1, py = -1;
                data::LatLonToImagePixel(px, py, expected[i].lat, expected[i].lon + turn);
                EXPECT_EQ(px, x) << turn;
                EXPECT_EQ(py, y) << turn;
            }
        }
    }
}

}  // namespace
}  // namespace mapmaking
