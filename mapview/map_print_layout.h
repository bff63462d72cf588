// The arithmetic of printing the map: which image area, how many image pixels per paper
// millimetre (to a 1:n scale or fitted to pages), the page tiles and the strips of at most
// 1000 x 1000 image pixels in which the image is read and placed on each page.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace mapview {

// Odd modes print to scale; 0 and 1 the map window's area, 2 and 3 the whole image, 4 and 5
// the selected area.
enum class MapPrintMode {
    WindowFit = 0,
    WindowScale = 1,
    MapFit = 2,
    MapScale = 3,
    SelectedFit = 4,
    SelectedScale = 5
};

constexpr bool PrintsToScale(MapPrintMode mode) { return int(mode) % 2 == 1; }

constexpr int kStripPixels = 1000;
constexpr int kMaxPrintPages = 200;
constexpr int kPagesWithoutQuestion = 20;
constexpr int kMinimumPrintScale = 500;

struct ImageRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The printer in device pixels: dots per inch, the whole sheet, and its printable part.
struct PrinterGeometry {
    int dpiX = 0, dpiY = 0;
    int physicalWidth = 0, physicalHeight = 0;
    int offsetX = 0, offsetY = 0;
    int printableWidth = 0, printableHeight = 0;
};

// The printed part of a page: 10 mm from the paper edges where the printer allows it.
struct PageFrame {
    double pixelsPerMmX = 0, pixelsPerMmY = 0;  // printer pixels
    double marginLeftMm = 0, marginTopMm = 0;   // from the printable area
    double printedWidthMm = 0, printedHeightMm = 0;
    int marginLeft = 0, marginTop = 0, printedWidth = 0, printedHeight = 0;  // printer pixels
};
PageFrame ComputePageFrame(const PrinterGeometry& printer);

// What the map window shows: scroll position (pane pixels), client size, zoom (percent).
struct WindowArea {
    int scrollX = 0, scrollY = 0, clientWidth = 0, clientHeight = 0;
    double zoomPercent = 100;
};
// The image area of a mode, cut to the image. selection: left, top, right, bottom.
ImageRect MapPrintArea(MapPrintMode mode, int imageWidth, int imageHeight, const WindowArea& window,
                       const ImageRect& selection);

// The 1:n denominator of a scale text ("25,000" is 25000); nullopt for text that is no number.
std::optional<double> ParseScaleText(const std::string& text);
// Image pixels per paper millimetre at 1:n for a map of metresPerPixel.
double ScaleImagePixelsPerMm(double scale, double metresPerPixel);
// The fit to pagesWide x pagesDeep pages, proportions kept.
double FitImagePixelsPerMm(const ImageRect& area, const PageFrame& frame, int pagesWide, int pagesDeep);

// The Print Map window's checks before a run: the message that refuses it, or empty.
// selection: left, top, right, bottom.
std::string CheckMapPrintRequest(MapPrintMode mode, const std::string& scaleText, const ImageRect& selection);

struct PageTile {
    int width = 0, height = 0;
};
PageTile ComputePageTile(const PageFrame& frame, double imagePixelsPerMm);
int PagesNeeded(const ImageRect& area, const PageTile& tile);

enum class PageCountVerdict { Print, Ask, Refuse };
PageCountVerdict JudgePageCount(int pages);

// One strip: its image rectangle and where it goes on the page (printer pixels).
struct PrintStrip {
    ImageRect image;
    int destX = 0, destY = 0, destWidth = 0, destHeight = 0;
};

// One page: its image rectangle and the printed rectangle it fills (printer pixels).
struct PrintPage {
    ImageRect image;
    int printedWidth = 0, printedHeight = 0;
    std::vector<PrintStrip> strips;
};

// The pages of the area, rows top to bottom, each row left to right; the last column and
// row hold what is left of the area.
std::vector<PrintPage> PlanPrintPages(const ImageRect& area, const PageFrame& frame, double imagePixelsPerMm);

}  // namespace mapview
