// Legend file look-up and page placement.
#include "mapview/legend_layout.h"

#include "core/units.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace mapview {

namespace fs = std::filesystem;

// Finds the legend picture of a map and works out where it is printed. The look-up takes the first
// candidate name that is a regular file, trying the image's before the map's. Placement is
// independent of it: margins are worked out in millimetres, turned into device pixels, and one
// side is then shortened to the picture's aspect.
std::string FindLegendFile(const std::string& imageFile, const std::string& mapFile)
{
    for (const std::string& base : {imageFile, mapFile}) {
        if (base.empty()) continue;
        const std::string legend = fs::path(base).replace_extension(".legend").string();
        std::error_code error;
        if (fs::is_regular_file(legend, error)) return legend;
    }
    return {};
}

PrintRect LegendPrintRect(const PageGeometry& page, int bitmapWidth, int bitmapHeight)
{
    PrintRect r;
    if (page.dpiX <= 0 || page.dpiY <= 0 || bitmapWidth <= 0 || bitmapHeight <= 0) return r;
    const double px = page.dpiX / 25.4, py = page.dpiY / 25.4;
    // Positions count from the printable area's corner, so its offset already covers part of the
    // margin: 4 mm leaves 6, and 12 mm leaves 0.
    const double mL = std::max(0.0, 10 - page.offsetX / px), mT = std::max(0.0, 10 - page.offsetY / py);
    double W = page.paperWidth / px - 20, H = page.paperHeight / py - 20;
    if (mL + W > page.pageWidth / px) W = page.pageWidth / px - mL;
    if (mT + H > page.pageHeight / py) H = page.pageHeight / py - mT;
    r.left = int(std::trunc(mL * px));
    r.top = int(std::trunc(mT * py));
    r.width = int(std::trunc(W * px));
    r.height = int(std::trunc(H * py));
    // The aspect is kept inside both sides of the rectangle, so no part falls off the page.
    const double aspect = double(bitmapWidth) / bitmapHeight;
    // A 200 by 100 bitmap in a 300 by 400 rectangle has aspect 2, so the height becomes 150.
    if (r.width / aspect <= r.height)
        r.height = core::RoundHalfEven(r.width / aspect);
    else
        r.width = core::RoundHalfEven(aspect * r.height);
    return r;
}

}  // namespace mapview
