// Map printing arithmetic: margins, scale, fit, tiles, page counts, areas and strips, with
// the figures worked out by hand from a sheet of paper.
#include "mapview/map_print_layout.h"

#include <gtest/gtest.h>

#include <numeric>

namespace mapview {
namespace {

// A4 portrait at 254 dpi (10 printer pixels per mm), 5 mm unprintable on every side.
PrinterGeometry A4Portrait() { return {254, 254, 2100, 2970, 50, 50, 2000, 2870}; }

// Paper measures follow from the geometry: 2100 x 2970 printer pixels at 10 per mm are 210 x 297
// mm, and 10 mm off each side leaves 190 x 277 mm. The margins come out as 5 mm, not 10, because
// they count from the edge of the printable part, which already lies 5 mm inside the sheet.
TEST(MapPrintLayoutTest, ScaleGivesMarginsPrintedAreaAndTile)
{
    const PageFrame frame = ComputePageFrame(A4Portrait());
    EXPECT_NEAR(frame.marginLeftMm, 5.0, 1e-6);
    EXPECT_NEAR(frame.marginTopMm, 5.0, 1e-6);
    EXPECT_NEAR(frame.printedWidthMm, 190.0, 1e-6);
    EXPECT_NEAR(frame.printedHeightMm, 277.0, 1e-6);
    EXPECT_NEAR(frame.printedWidth, 1900, 1);
    // 1:50,000 at 5 m per pixel: 10 image pixels per mm.
    const double ipm = ScaleImagePixelsPerMm(*ParseScaleText("50,000"), 5.0);
    // At 1:50,000 one mm of paper stands for 50 m of ground, and 50 m at 5 m per pixel are 10
    // image pixels.
    EXPECT_DOUBLE_EQ(ipm, 10.0);
    const PageTile tile = ComputePageTile(frame, ipm);
    // 190 mm x 10 gives 1900 pixels and 277 mm x 10 gives 2770; the tile takes one pixel more each
    // way.
    EXPECT_EQ(tile.width, 1901);
    EXPECT_EQ(tile.height, 2771);
}

TEST(MapPrintLayoutTest, MarginsStayInsideAPrinterWithWideBorders)
{
    // 15 mm unprintable at the left, 3 mm at the top; printable part 180 mm wide.
    const PageFrame frame = ComputePageFrame({254, 254, 2100, 2970, 150, 30, 1800, 2900});
    // The 10 mm line falls within the 15 mm the printer cannot reach, so the margin stops at zero
    // instead of going negative, and the width shrinks to the 180 mm that can be printed.
    EXPECT_NEAR(frame.marginLeftMm, 0.0, 1e-6);
    // The top border is narrower than 10 mm, so the margin makes up the rest: 10 - 3 = 7 mm, and
    // the height stays 277 mm.
    EXPECT_NEAR(frame.marginTopMm, 7.0, 1e-6);
    EXPECT_NEAR(frame.printedWidthMm, 180.0, 1e-6);
    EXPECT_NEAR(frame.printedHeightMm, 277.0, 1e-6);
}

TEST(MapPrintLayoutTest, ScaleTextsAreReadWithoutGroupSeparators)
{
    EXPECT_EQ(ParseScaleText("25,000"), 25000.0);
    EXPECT_EQ(ParseScaleText("1.000.000"), 1000000.0);
    // Reading a scale sets no lower limit; 499 is refused later, by CheckMapPrintRequest.
    EXPECT_EQ(ParseScaleText("499"), 499.0);
    EXPECT_FALSE(ParseScaleText(""));
    EXPECT_FALSE(ParseScaleText("1:500"));
    // Beyond any number, or no number: no scale.
    for (const char* none : {"1e999", "inf", "nan", "-inf"}) EXPECT_FALSE(ParseScaleText(none)) << none;
}

TEST(MapPrintLayoutTest, RequestsAreCheckedBeforeTheRun)
{
    // A selection holds left, top, right and bottom, so flat, with left and right both 10, has no
    // width and counts as not selected.
    const ImageRect selected{10, 20, 300, 400}, none{}, flat{10, 20, 10, 400};
    struct Case {
        MapPrintMode mode;
        std::string scale;
        ImageRect selection;
        // An empty message means the request is accepted.
        std::string message;
    } cases[] = {
        {MapPrintMode::MapScale, "25,000", none, ""},
        {MapPrintMode::MapScale, "500", none, ""},
        {MapPrintMode::MapScale, "499", none, "The Scale is too Small - the Minimum allowed is 1:500"},
        {MapPrintMode::WindowScale, "0", none, "The Scale is Invalid"},
        {MapPrintMode::WindowScale, "", none, "The Scale is Invalid"},
        {MapPrintMode::WindowFit, "", none, ""},  // fit modes ignore the scale
        {MapPrintMode::SelectedFit, "", selected, ""},
        {MapPrintMode::SelectedFit, "", none, "Map area has not been Selected"},
        {MapPrintMode::SelectedScale, "50,000", flat, "Map area has not been Selected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        EXPECT_EQ(CheckMapPrintRequest(c.mode, c.scale, c.selection), c.message);
    }
}

TEST(MapPrintLayoutTest, FitModesKeepTheProportionsWithinThePages)
{
    const PageFrame frame = ComputePageFrame(A4Portrait());
    // The larger of the two ratios of image pixels to mm must win, or the other side would
    // overflow. For 4000 x 2000 on 2 x 1 pages, 4000 / 380 = 10.53 beats 2000 / 277 = 7.22, so the
    // width fills its pages and the height prints as 190 mm.
    struct Case {
        ImageRect area;
        int wide, deep;
    } cases[] = {
        {{0, 0, 4000, 2000}, 2, 1},  // width decides
        {{0, 0, 1000, 6000}, 2, 1},  // height decides
        {{0, 0, 3000, 3000}, 1, 1},
        {{100, 50, 9000, 2500}, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.area.width << "x" << c.area.height << " on " << c.wide << "x" << c.deep);
        const double ipm = FitImagePixelsPerMm(c.area, frame, c.wide, c.deep);
        const double printedW = c.area.width / ipm, printedH = c.area.height / ipm;
        EXPECT_LE(printedW, c.wide * 190.0 + 1e-6);
        EXPECT_LE(printedH, c.deep * 277.0 + 1e-6);
        // One side fills its pages exactly.
        EXPECT_TRUE(std::abs(printedW - c.wide * 190.0) < 1e-5 || std::abs(printedH - c.deep * 277.0) < 1e-5);
        // Fewer pages than offered may do: 1000 x 6000 fitted to 2 x 1 prints only about 46 mm
        // wide, so one page holds it.
        EXPECT_LE(PagesNeeded(c.area, ComputePageTile(frame, ipm)), c.wide * c.deep);
        const auto pages = PlanPrintPages(c.area, frame, ipm);
        // Every printed rectangle holds its image part at the one scale.
        for (const PrintPage& p : pages) {
            // Printed sizes are in printer pixels, 10 per mm here. The tolerance allows two of
            // them plus one image pixel for rounding to whole pixels.
            EXPECT_NEAR(p.printedWidth / 10.0, p.image.width / ipm, 0.2 + 1 / ipm);
            EXPECT_NEAR(p.printedHeight / 10.0, p.image.height / ipm, 0.2 + 1 / ipm);
        }
    }
}

TEST(MapPrintLayoutTest, PageCountsAskFromTwentyOneAndRefuseAboveTwoHundred)
{
    EXPECT_EQ(JudgePageCount(1), PageCountVerdict::Print);
    EXPECT_EQ(JudgePageCount(20), PageCountVerdict::Print);
    EXPECT_EQ(JudgePageCount(21), PageCountVerdict::Ask);
    EXPECT_EQ(JudgePageCount(200), PageCountVerdict::Ask);
    EXPECT_EQ(JudgePageCount(201), PageCountVerdict::Refuse);
    // 4 x 5 tiles of 1901 x 2771 pixels: 20 pages; one pixel more in width: 25.
    const PageTile tile{1901, 2771};
    EXPECT_EQ(PagesNeeded({0, 0, 4 * 1901, 5 * 2771}, tile), 20);
    // The extra pixel opens a fifth column, and that column runs through all five rows: 5 x 5 =
    // 25.
    EXPECT_EQ(PagesNeeded({0, 0, 4 * 1901 + 1, 5 * 2771}, tile), 25);
}

TEST(MapPrintLayoutTest, AreasAreCutToTheImage)
{
    // Unlike the expected areas, which give x, y, width and height, this one gives edges. It
    // overhangs the 800 x 1000 image on three sides, so it is cut to x 0 to 800 and y 50 to 1000,
    // a height of 950.
    const ImageRect selection{-100, 50, 900, 2000};  // left, top, right, bottom
    // The last value is the zoom in percent: at 200 every window measure is halved to reach image
    // pixels, 100, 60, 400, 300 becoming 50, 30, 200, 150.
    const WindowArea window{100, 60, 400, 300, 200};
    // At 50 percent the window spans 2000 x 1600 image pixels, more than the image has, so the
    // whole image is the area.
    const WindowArea zoomedOut{0, 0, 1000, 800, 50};
    struct Case {
        MapPrintMode mode;
        WindowArea window;
        ImageRect expected;
    } cases[] = {
        {MapPrintMode::MapScale, window, {0, 0, 800, 1000}},
        {MapPrintMode::SelectedFit, window, {0, 50, 800, 950}},
        {MapPrintMode::SelectedScale, window, {0, 50, 800, 950}},
        {MapPrintMode::WindowFit, window, {50, 30, 200, 150}},
        {MapPrintMode::WindowScale, zoomedOut, {0, 0, 800, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        const ImageRect a = MapPrintArea(c.mode, 800, 1000, c.window, selection);
        EXPECT_EQ(a.x, c.expected.x);
        EXPECT_EQ(a.y, c.expected.y);
        EXPECT_EQ(a.width, c.expected.width);
        EXPECT_EQ(a.height, c.expected.height);
    }
}

TEST(MapPrintLayoutTest, PagesAreTiledInStripsOfAtMostAThousandPixels)
{
    const PageFrame frame = ComputePageFrame(A4Portrait());
    // 2500 x 3000 pixels at 10 pixels per mm: two columns, two rows of pages.
    const ImageRect area{200, 300, 2500, 3000};
    const auto pages = PlanPrintPages(area, frame, 10.0);
    // Pages run along a row before going down, so page 1 is the right neighbour of page 0 and page
    // 2 starts the second row. The last column keeps 2500 - 1901 = 599 pixels, the last row 3000 -
    // 2771 = 229.
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(pages[0].image.x, 200);
    EXPECT_EQ(pages[1].image.x, 200 + 1901);
    EXPECT_EQ(pages[1].image.width, 599);
    // Image and printer both have 10 pixels per mm here, so sizes match one to one.
    EXPECT_EQ(pages[1].printedWidth, 599);
    EXPECT_EQ(pages[2].image.y, 300 + 2771);
    EXPECT_EQ(pages[2].image.height, 229);

    const PrintPage& first = pages[0];
    // 1901 splits into 1000 + 901 and 2771 into 1000 + 1000 + 771. Strips are ordered like pages,
    // so index 2 begins the second row and index 5 is the bottom right one.
    ASSERT_EQ(first.strips.size(), 6u);  // 2 across, 3 down
    int covered = 0;
    for (const PrintStrip& s : first.strips) {
        EXPECT_LE(s.image.width, kStripPixels);
        EXPECT_LE(s.image.height, kStripPixels);
        covered += s.image.width * s.image.height;
    }
    EXPECT_EQ(covered, 1901 * 2771);
    EXPECT_EQ(first.strips[0].destX, frame.marginLeft);
    // Each neighbour must start exactly where the previous strip ends on paper, or a white line or
    // an overlap would show at the seam.
    EXPECT_EQ(first.strips[1].destX, first.strips[0].destX + first.strips[0].destWidth);
    EXPECT_EQ(first.strips[1].image.width, 901);
    EXPECT_EQ(first.strips[2].destY, first.strips[0].destY + first.strips[0].destHeight);
    EXPECT_EQ(first.strips[5].image.height, 771);
}

}  // namespace
}  // namespace mapview
