// Maptech ".RML" maps and ".HDR" charts of PCX tiles: mosaics of 640 x 480 tiles of 16
// colours assembled into one 8-bit bitmap, tile by tile as views need them. RML tiles
// and tile counts come from the decoder library loaded at run time; PCX tiles are
// decoded by our own code.
#pragma once

#include "images/bitmap.h"

#include <string>
#include <vector>

namespace images {

constexpr int kRmlTileWidth = 640;
constexpr int kRmlTileHeight = 480;

class RmlBackend {
public:
    virtual ~RmlBackend() = default;
    virtual int GetXtiles(const std::string& rmlFile) = 0;
    virtual int GetYtiles(const std::string& rmlFile) = 0;
    virtual int GetPCXXtiles(const std::string& hdrFile) = 0;
    virtual int GetPCXYtiles(const std::string& hdrFile) = 0;
    virtual bool GetRMLpalette(const std::string& rmlFile, Palette& palette) = 0;
    // Tile (column, row), counted from 1: 640 x 480 palette indices; empty when missing.
    virtual Bitmap GetRMLdib(const std::string& rmlFile, int column, int row) = 0;
};

extern std::string RmlLibraryName;  // "libkivpcx.so"
RmlBackend* RmlLibrary();           // null when missing
void InstallRmlBackend(RmlBackend* backend, bool missing = false);

constexpr const char* kRmlMissingText =
    "The DLL to load Maptech files (kivpcx.dll) was not found or could not be loaded";

// Tile counts of the open map and the tiles already in its bitmap.
struct TRmlState {
    int columns = 0, rows = 0;
    std::vector<bool> drawn;  // column * rows + row
    std::int64_t tilesDrawn = 0;
};
extern TRmlState RmlState;

// The tile file of an HDR chart: tile folder + chart name + ".A01" style suffix.
std::string RmlTileFileName(const std::string& hdrFile, int column, int row);

int RmlOpenForDisplay(const std::string& mapFileName, const std::string& imageFileName, Bitmap& mapBitmap);
void RmlDrawView(const std::string& imageFileName, Bitmap& mapBitmap, double left, double top, double right,
                 double bottom);
void RmlDrawAllTiles(const std::string& imageFileName, Bitmap& mapBitmap);
int RmlLoadIntoBitmap(const std::string& imageFileName, Bitmap& bitmap);
void RmlDrawTile(const std::string& imageFileName, Bitmap& mapBitmap, int column, int row, bool useTable);

}  // namespace images
