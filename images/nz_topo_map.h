// New Zealand topographic map sheets: a folder tree of 500 x 500 JPEG tiles named by grid
// position, found from the map's series text ("NZ260-S,<easting>,<width>,<northing>,<height>").
// The map window redraws its view from the tiles; the whole map is drawn only for its
// overview image.
#pragma once

#include "images/bitmap.h"

#include <string>

namespace images {

class TileProgress;

inline constexpr int kNzTileSize = 500;

struct NzSeries {
    long long columnOrigin = 0, rowOrigin = 0;  // C0 and R0: the names of column 0 and row 0
    int width = 0, height = 0;                  // the map in pixels
};

// Reads the five fields of the series text. False when the series code is not one of the
// two sheets' or a number field is missing, not a whole number or not positive.
bool ParseNzSeries(const std::string& text, NzSeries& series);

// The tile of column c and row r: "<folder>/<row name>/<column name>.jpg", each name the
// grid number (r x 500 + R0, c x 500 + C0) padded with zeros to 6 characters.
std::string NzTileFileName(const std::string& folder, const NzSeries& series, int column, int row);

// The tile folder of an image name ("D:/NZ260.NZT" -> "D:/NZ260").
std::string NzTileFolder(const std::string& imageName);

// Draws the tiles covering the full-resolution rectangle at 1 / scale into the 24-bit
// target, whose top-left is the rectangle's top-left. Missing tiles leave the background.
// Without progress (the map window's view) the target is made the screen size (or the
// rectangle's, when larger) + 500 and filled first; with progress (the overview) it keeps its size and each tile is one
// pixel larger, so that rounding leaves no seams, and Cancel ends it after the current tile.
void DrawNzTopoTiles(const std::string& folder, const NzSeries& series, Bitmap& target, double left, double top,
                     double right, double bottom, double scale, TileProgress* progress);

}  // namespace images
