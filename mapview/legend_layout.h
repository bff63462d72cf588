// The map legend: the picture kept beside a map as ".legend", and where its printout goes
// on the page (10 mm from the paper's edges where the printer allows, aspect kept).
#pragma once

#include <string>

namespace mapview {

// The image file's name with ".legend", else the map file's; empty when neither exists.
std::string FindLegendFile(const std::string& imageFile, const std::string& mapFile);

struct PrintRect {
    int left = 0, top = 0, width = 0, height = 0;  // device pixels
};
struct PageGeometry {
    double dpiX = 0, dpiY = 0;
    int paperWidth = 0, paperHeight = 0;  // physical paper, device pixels
    int offsetX = 0, offsetY = 0;         // printable area's offset on the paper
    int pageWidth = 0, pageHeight = 0;    // printable area
};
// The bitmap's place on the page: inside the 10 mm margins and the printable area, as large
// as its aspect allows.
PrintRect LegendPrintRect(const PageGeometry& page, int bitmapWidth, int bitmapHeight);

}  // namespace mapview
