// Swedish RIK maps, rendered on request by the RIK map engine (platform/rik_engine.h): the
// map's size from the engine's extent and resolution, and any rectangle of the map read
// by cutting it into tiles of 1000 x 1000 image pixels, each rendered through a bitmap file
// in the scratch folder.
#pragma once

#include "images/bitmap.h"

#include <string>

namespace images {

class TileProgress;

inline constexpr int kRikTileSize = 1000;
inline constexpr const char* kRikCalibrateText = "RIK maps cannot be calibrated manually";
inline constexpr const char* kSetRikAreaError = "Set RIK Area Error";
inline constexpr const char* kGetRikMapError = "Get RIK Map Error";

// The open RIK map as the engine reported it.
struct RikMapState {
    bool open = false;
    double resolution = 0;  // grid metres per pixel
    double scale = 0;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // X north, Y east
};
RikMapState& RikMap();

// The size of a map in pixels: Trunc((Ymax - Ymin + 1) / resolution) wide and
// Trunc((Xmax - Xmin + 1) / resolution) high; false when the values give no image.
bool RikImageSize(double resolution, double xMin, double yMin, double xMax, double yMax, int& width, int& height);

// The map code of a piece of a RIK map: "RIK,<column offset>,<width>,<row offset>,<height>".
std::string RikPieceCode(long long columnOffset, long long width, long long rowOffset, long long height);
// The piece's width and height from its map code; false when the text is no such code.
bool RikPieceSize(const std::string& mapCode, int& width, int& height);

// The scratch file the engine renders into ("<scratch folder>/temp.bmp").
std::string RikRenderFile();

// Tiles along one side of a region of `pixels` image pixels: 2000 -> 2, 2001 -> 3.
int RikTileCount(int pixels);

// Starts the engine and selects the map: its state filled; false when the engine is missing
// (its message shown) or refuses the map.
bool SelectRikMap(const std::string& rikFile);

// Renders the image rectangle (x0, y0) - (x1, y1) reduced by the scale into the 24-bit
// destination. Without progress (the map window's view) the destination is made 1.5 times
// the screen and filled with the background first. A refusal of the engine shows its
// message and ends the rendering; with progress Cancel ends it after the current tile.
// The map's pixels are turned into grid coordinates by the host (MapImageHost).
void RikReadRegion(Bitmap& destination, double scale, double x0, double y0, double x1, double y1,
                   TileProgress* progress);
// A full-resolution rectangle whose top-left image pixel is (x, y), for printing and saving.
bool RikReadRectangle(Bitmap& destination, int x, int y, int height, int width);

}  // namespace images
