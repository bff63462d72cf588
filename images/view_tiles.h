// What the two tile-drawn view readers (New Zealand topographic sheets, RIK maps) share:
// the background colour of a fresh view, stretching one decoded tile into the view, the
// progress of a long whole-map drawing, and the overview image job the map window runs.
#pragma once

#include "images/bitmap.h"

#include <functional>
#include <string>

namespace images {

// The background of a view before its tiles arrive (Windows colour $ECDFC6).
inline constexpr Rgb kViewBackground{198, 223, 236};

// A 24-bit bitmap of the size filled with the background; false when it cannot be had.
bool CreateViewBackground(Bitmap& target, int width, int height);

// Stretches the source window (0, 0, sourceWidth, sourceHeight) of the tile (8 or 24 bits)
// onto the 24-bit target at (x, y) with the size width x height, nearest pixel, clipped to
// the target; destination pixels whose source lies outside the tile keep their colour.
void StretchTileInto(const Bitmap& tile, int sourceWidth, int sourceHeight, Bitmap& target, int x, int y, int width,
                     int height);

// The drawing of a whole map tile by tile, watched by a progress window.
class TileProgress {
public:
    virtual ~TileProgress() = default;
    // Before each tile: shows "row of rows" and lets the window handle its events.
    virtual void ShowRow(int row, int rows) = 0;
    // Cancel was pressed: the drawing ends after the current tile.
    virtual bool Cancelled() = 0;
};

// The overview image of a map that only its reader can draw (".mvh" beside the map file).
struct MapViewImageJob {
    std::string mapFile;
    int width = 0, height = 0;  // the map in image pixels
    // Draws the whole map into the target (sized by the job's runner) at `scale` image
    // pixels per target pixel.
    std::function<void(Bitmap& target, double scale, TileProgress& progress)> draw;
};

}  // namespace images
