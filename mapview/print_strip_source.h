// Where the strips of a map printout come from: the kinds that read rectangles of their
// file give every strip at full resolution, so that maps of any size print in bounded
// memory; the others are copied from the map bitmap the window shows.
#pragma once

#include "images/bitmap.h"

#include <string>

namespace mapview {

enum class PrintStripSource { MapBitmap, Tiff, Kvf, Rik, Bsb, Ecw, MrSid, None };

// By the upper-cased image file name (substring tests: ".TIF" also finds ".TIFF").
// pluginLoaded: an import plug-in made the picture; readsRegions: the open reader reads
// the file as the window scrolls instead of holding the whole image.
PrintStripSource ChoosePrintStripSource(const std::string& imageFileName, bool pluginLoaded, bool readsRegions);

// The image rectangle (x, y, width, height in full-resolution pixels) as a bitmap; empty
// when it cannot be read.
images::Bitmap ReadPrintStrip(PrintStripSource source, const std::string& imageFileName,
                              const images::Bitmap& mapBitmap, int x, int y, int width, int height);

}  // namespace mapview
