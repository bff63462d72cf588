// New Zealand topographic tile sets of the South Island: JPEG tiles of 500 x 500 pixels
// (10 m a pixel) in one folder per tile row, made into three map data files (top, middle
// and bottom of the island) in the New Zealand Map Grid on Geodetic Datum 1949, whose map
// codes tell the tile reader which tiles make the image.
#pragma once

#include <string>

namespace mapmaking {

// Writes the map files of the parts that hold tiles; the number written. A part whose
// row folders hold no tile is skipped.
int ImportNztTileMaps(const std::string& sourceFolder, const std::string& mapFolder);

}  // namespace mapmaking
