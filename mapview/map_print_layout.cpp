// Map printing arithmetic: margins, scale, tiles and strips.
#include "mapview/map_print_layout.h"

#include "core/units.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace mapview {

namespace {

// Turns a printer's geometry and a map area into printable pages. ComputePageFrame measures the
// usable part of a sheet, and MapPrintArea picks the image pixels to print. ScaleImagePixelsPerMm
// or FitImagePixelsPerMm gives the density that ties the two together. From frame and density come
// the tile of one page, the page count to be judged, and the full plan of pages and strips.
// Nothing is kept between calls.
constexpr double kMmPerInch = 0.0393700787;
constexpr double kPaperMarginMm = 10.0;

// Rounds up, so a partly filled tile counts as a whole one: 7 over 3 gives (7 + 2) / 3 = 3. Needs
// a of at least 0 and b of at least 1.
int CeilDiv(int a, int b) { return (a + b - 1) / b; }

}  // namespace

PageFrame ComputePageFrame(const PrinterGeometry& printer)
{
    PageFrame f;
    f.pixelsPerMmX = printer.dpiX * kMmPerInch;
    f.pixelsPerMmY = printer.dpiY * kMmPerInch;
    // The printer cannot reach the first offset millimetres of the sheet, so only the rest of the
    // 10 mm remains as margin: an offset of 4 mm leaves 6, one of 12 mm leaves 0.
    const double offsetXMm = printer.offsetX / f.pixelsPerMmX, offsetYMm = printer.offsetY / f.pixelsPerMmY;
    f.marginLeftMm = std::max(0.0, kPaperMarginMm - offsetXMm);
    f.marginTopMm = std::max(0.0, kPaperMarginMm - offsetYMm);
    // The smaller limit wins. A sheet 210 mm wide allows 190; with 202 mm printable and a 6 mm
    // margin the printer allows 196, so 190 is used.
    f.printedWidthMm = std::min(printer.physicalWidth / f.pixelsPerMmX - 2 * kPaperMarginMm,
                                printer.printableWidth / f.pixelsPerMmX - f.marginLeftMm);
    f.printedHeightMm = std::min(printer.physicalHeight / f.pixelsPerMmY - 2 * kPaperMarginMm,
                                 printer.printableHeight / f.pixelsPerMmY - f.marginTopMm);
    f.marginLeft = int(f.marginLeftMm * f.pixelsPerMmX);
    f.marginTop = int(f.marginTopMm * f.pixelsPerMmY);
    f.printedWidth = int(f.printedWidthMm * f.pixelsPerMmX);
    f.printedHeight = int(f.printedHeightMm * f.pixelsPerMmY);
    return f;
}

ImageRect MapPrintArea(MapPrintMode mode, int imageWidth, int imageHeight, const WindowArea& window,
                       const ImageRect& selection)
{
    ImageRect a{0, 0, imageWidth, imageHeight};
    switch (mode) {
        case MapPrintMode::WindowFit:
        case MapPrintMode::WindowScale: {
            const double z = window.zoomPercent * 0.01;
            // Window pixels divided by the zoom give image pixels: at 50 percent a client width of
            // 800 covers 1600.
            a = {int(window.scrollX / z), int(window.scrollY / z), int(window.clientWidth / z),
                 int(window.clientHeight / z)};
            break;
        }
        case MapPrintMode::SelectedFit:
        case MapPrintMode::SelectedScale:
            // The selection arrives as left, top, right, bottom.
            a = {selection.x, selection.y, selection.width - selection.x, selection.height - selection.y};
            break;
        default:
            // The whole-image modes need no clamping, as the rectangle is the image itself.
            return a;
    }
    // The corner is clamped first because the size limits below are measured from it. A negative
    // size becomes 0.
    a.x = std::clamp(a.x, 0, imageWidth);
    a.y = std::clamp(a.y, 0, imageHeight);
    a.width = std::clamp(a.width, 0, imageWidth - a.x);
    a.height = std::clamp(a.height, 0, imageHeight - a.y);
    return a;
}

std::optional<double> ParseScaleText(const std::string& text)
{
    std::string digits;
    // Commas and dots are both dropped as thousands separators, so "25.000" is 25000 and "1.5" is
    // 15.
    for (char c : text)
        if (c != ',' && c != '.') digits += c;
    if (digits.empty()) return std::nullopt;
    char* end = nullptr;
    const double n = std::strtod(digits.c_str(), &end);
    // Trailing text leaves end short of the terminator, and so does text that does not start as a
    // number. Infinity and NaN are refused too.
    if (*end != '\0' || !std::isfinite(n)) return std::nullopt;
    return n;
}

std::string CheckMapPrintRequest(MapPrintMode mode, const std::string& scaleText, const ImageRect& selection)
{
    if (PrintsToScale(mode)) {
        // Only the first 20 characters count. Unreadable text becomes 0 and fails the same test as
        // a zero or negative scale.
        const double n = ParseScaleText(scaleText.substr(0, 20)).value_or(0);
        if (!(n > 0)) return "The Scale is Invalid";
        if (n < kMinimumPrintScale) return "The Scale is too Small - the Minimum allowed is 1:500";
    }
    if (mode == MapPrintMode::SelectedFit || mode == MapPrintMode::SelectedScale) {
        const ImageRect& s = selection;
        // With edges instead of sizes, equal left and right or equal top and bottom mean an empty
        // area.
        if ((s.x == 0 && s.y == 0 && s.width == 0 && s.height == 0) || s.width == s.x || s.height == s.y)
            return "Map area has not been Selected";
    }
    return {};
}

// At 1:25000 a paper millimetre is 25 m; with 5 m per pixel that makes 5 image pixels.
double ScaleImagePixelsPerMm(double scale, double metresPerPixel) { return scale / 1000.0 / metresPerPixel; }

double FitImagePixelsPerMm(const ImageRect& area, const PageFrame& frame, int pagesWide, int pagesDeep)
{
    // The larger density shrinks the image more, so both directions fit: 3800 x 2770 pixels on one
    // page of 190 x 277 mm needs 20 and 10, and 20 is used. Page counts below 1 are taken as 1.
    return std::max(area.width / (std::max(1, pagesWide) * frame.printedWidthMm),
                    area.height / (std::max(1, pagesDeep) * frame.printedHeightMm));
}

PageTile ComputePageTile(const PageFrame& frame, double imagePixelsPerMm)
{
    // The extra pixel keeps a fitted area on its pages: if 3800 comes out as 3799.99 and is cut to
    // 3799, the tile is still 3800 wide.
    return {int(frame.printedWidthMm * imagePixelsPerMm) + 1, int(frame.printedHeightMm * imagePixelsPerMm) + 1};
}

int PagesNeeded(const ImageRect& area, const PageTile& tile)
{
    // A frame with negative printed size can give such a tile. PlanPrintPages makes the same test,
    // so both report no pages.
    if (tile.width < 1 || tile.height < 1) return 0;
    return CeilDiv(area.width, tile.width) * CeilDiv(area.height, tile.height);
}

PageCountVerdict JudgePageCount(int pages)
{
    if (pages > kMaxPrintPages) return PageCountVerdict::Refuse;
    if (pages > kPagesWithoutQuestion) return PageCountVerdict::Ask;
    return PageCountVerdict::Print;
}

std::vector<PrintPage> PlanPrintPages(const ImageRect& area, const PageFrame& frame, double imagePixelsPerMm)
{
    std::vector<PrintPage> pages;
    const PageTile tile = ComputePageTile(frame, imagePixelsPerMm);
    if (tile.width < 1 || tile.height < 1) return pages;
    const double toPrinterX = frame.pixelsPerMmX / imagePixelsPerMm, toPrinterY = frame.pixelsPerMmY / imagePixelsPerMm;
    for (int row = 0; row < area.height; row += tile.height) {
        for (int col = 0; col < area.width; col += tile.width) {
            PrintPage page;
            page.image = {area.x + col, area.y + row, tile.width, tile.height};
            page.printedWidth = frame.printedWidth;
            page.printedHeight = frame.printedHeight;
            // A cut tile also shrinks its printed size by the same ratio, so the last column keeps
            // the scale of the others.
            if (col + tile.width > area.width) {
                page.image.width = area.width - col;
                page.printedWidth = core::RoundHalfEven(page.image.width * toPrinterX);
            }
            if (row + tile.height > area.height) {
                page.image.height = area.height - row;
                page.printedHeight = core::RoundHalfEven(page.image.height * toPrinterY);
            }
            int destY = frame.marginTop;
            for (int sy = 0; sy < page.image.height; sy += kStripPixels) {
                const int h = std::min(kStripPixels, page.image.height - sy);
                // Sizes are cut to whole printer pixels, and the next strip starts at the sum of
                // those cut sizes, so neighbours meet without gap or overlap.
                const int destHeight = int(h * toPrinterY);
                int destX = frame.marginLeft;
                for (int sx = 0; sx < page.image.width; sx += kStripPixels) {
                    const int w = std::min(kStripPixels, page.image.width - sx);
                    const int destWidth = int(w * toPrinterX);
                    page.strips.push_back(
                        {{page.image.x + sx, page.image.y + sy, w, h}, destX, destY, destWidth, destHeight});
                    destX += destWidth;
                }
                destY += destHeight;
            }
            pages.push_back(std::move(page));
        }
    }
    return pages;
}

}  // namespace mapview
