// The legend's place on the page, worked out in millimetres, and the legend file look-up.
#include "mapview/legend_layout.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace mapview {
namespace {

// A4 at 254 dpi (10 pixels a millimetre): 2100 x 2970 pixels, printable from 5 mm.
PageGeometry A4(bool landscape = false)
{
    PageGeometry p{254, 254, 2100, 2970, 50, 50, 2000, 2870};
    if (landscape) p = {254, 254, 2970, 2100, 50, 50, 2870, 2000};
    return p;
}

TEST(LegendLayout, PlacedTenMillimetresInWithItsAspect)
{
    struct Case {
        PageGeometry page;
        int w, h;
        PrintRect expected;
    };
    // Margins: 10 mm - 5 mm offset = 50 px from the printable corner; 190 x 277 mm of room.
    const Case cases[] = {
        {A4(), 2000, 500, {50, 50, 1900, 475}},        // across the width, a quarter as high
        {A4(), 500, 2000, {50, 50, 692, 2770}},        // across the height (692.5 to even)
        {A4(true), 1100, 1000, {50, 50, 2090, 1900}},  // wide, yet bound by the height
        {{254, 254, 2100, 2970, 0, 0, 1500, 2970}, 1000, 100, {100, 100, 1400, 140}},  // printable width limits
    };
    for (const Case& c : cases) {
        const PrintRect r = LegendPrintRect(c.page, c.w, c.h);
        EXPECT_EQ(r.left, c.expected.left) << c.w << "x" << c.h;
        EXPECT_EQ(r.top, c.expected.top) << c.w << "x" << c.h;
        EXPECT_EQ(r.width, c.expected.width) << c.w << "x" << c.h;
        EXPECT_EQ(r.height, c.expected.height) << c.w << "x" << c.h;
        EXPECT_LE(r.left + r.width, c.page.pageWidth);
        EXPECT_LE(r.top + r.height, c.page.pageHeight);
    }
}

TEST(LegendLayout, TheImagesLegendComesFirst)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("legend_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string image = (dir / "chart.png").string(), map = (dir / "sheet.map").string();
    EXPECT_EQ(FindLegendFile(image, map), "");
    std::ofstream(dir / "sheet.legend") << "x";
    EXPECT_EQ(FindLegendFile(image, map), (dir / "sheet.legend").string());
    std::ofstream(dir / "chart.legend") << "x";
    EXPECT_EQ(FindLegendFile(image, map), (dir / "chart.legend").string());
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace mapview
