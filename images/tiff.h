// TIFF map images through libtiff: images of one sample of 1, 2, 4 or 8 bits (bilevel,
// grey, palette) as 8-bit bitmaps read strip by strip or tile by tile, RGB images as
// 24-bit bitmaps, and the GeoTIFF key listing.
#pragma once

#include "images/bitmap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct tiff TIFF;

namespace images {

// Returned in place of a bitmap by the 8-bit operations for an RGB image.
constexpr int RgbTiffMarker = 1234567;

struct TTiffImage {
    TTiffImage() = default;
    TTiffImage(const TTiffImage&) = delete;
    TTiffImage& operator=(const TTiffImage&) = delete;
    ~TTiffImage();

    TIFF* tif = nullptr;
    int width = 0, height = 0;
    int bitsPerSample = 0;
    int samplesPerPixel = 1;
    int photometric = 1;
    int rowsPerStrip = 0;
    bool tiled = false;
    int tileWidth = 0, tileHeight = 0;
    Palette palette{};
    Palette colourMap{};        // the ColorMap as read (palette images)
    bool colourMapBlack[256]{};  // entries whose three ColorMap components are below 256
    // The strip or band of tiles last read, and its number.
    std::vector<std::uint8_t> block;
    std::int64_t blockNumber = -1;
    std::int64_t blockRowBytes = 0;
    std::vector<std::uint8_t> row;  // one expanded row
    std::int64_t stripsRead = 0;    // strips or tile bands read (for tests)
};

using TiffHandle = std::unique_ptr<TTiffImage>;

// Each operation sets rgbImage when the file is RGB (and returns no bitmap then).
Bitmap TiffOpenForDisplay(const std::string& fileName, int reductionFactor, TiffHandle& handle,
                          int& width, int& height, bool& rgbImage);
bool TiffReadRegion(TTiffImage* handle, Bitmap& destination, int reductionFactor, int firstRow,
                    int rowCount, int firstColumn, int columnCount);
void TiffClose(TiffHandle& handle);
Bitmap TiffLoadWhole(const std::string& fileName, int reductionFactor, bool& rgbImage);
// 8-bit images as 8-bit bitmaps, RGB images as 24-bit ones.
Bitmap TiffReadRect(const std::string& fileName, int x, int y, int width, int height);
Bitmap TiffLoadWholeRgb(const std::string& fileName);
bool TiffGetSize(const std::string& fileName, int& width, int& height);
// Writes the GeoTIFF tags and keys of the TIFF as libgeotiff lists them (the text its
// listgeo tool prints first) into listingFile; false when the TIFF cannot be opened or
// the listing not written. A TIFF without GeoTIFF tags gives a listing without them.
bool WriteGeoTiffListing(const std::string& fileName, const std::string& listingFile);

}  // namespace images
