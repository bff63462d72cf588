// The overview's thumbnail of the loaded map: its size (300 pixels on the longer side), where
// it comes from (the ".mv1" cache keyed to the image file's date, a ".mvh" or ".mvt" file
// beside the map, the reader's reduced whole-image load), and the guide box arithmetic.
#pragma once

#include "images/bitmap.h"

#include <string>

namespace images {
class ImageReader;
}

namespace mapview {

inline constexpr int kThumbnailSide = 300;
// Images this large (bytes) have their tiled-reader thumbnail cached.
inline constexpr long long kThumbnailCacheMinBytes = 1048576;

struct ThumbnailSize {
    int width = 0, height = 0;
    int reduction = 1;  // image pixels per thumbnail pixel handed to the reader, at least 1
};
ThumbnailSize OverviewThumbnailSize(int imageWidth, int imageHeight);

// Client size = thumbnail size / divisor: "vsmall" 4.5, "small" 3, "medium" 2.25, "normal"
// 1.5, "large" 1; any other name 1.5.
double OverviewSizeDivisor(const std::string& sizeName);

// The map file's name with its extension replaced (".mv1", ".mvh", ".mvt").
std::string ThumbnailFileName(const std::string& mapFile, const std::string& extension);

// The thumbnail of an image read through a tiled reader: the ".mv1" cache when useCache and
// its date equals the image file's, else the reader's whole load at the reduction, then
// cached (dated like the image; a failed write is ignored). Empty when nothing could be read.
images::Bitmap TiledThumbnail(const images::ImageReader& reader, const std::string& mapFile,
                              const std::string& imageFile, const ThumbnailSize& size, bool useCache);
// A thumbnail supplied beside the map (".mvh" first, then ".mvt"); empty when neither loads.
images::Bitmap SuppliedThumbnail(const std::string& mapFile);
// Writes a thumbnail as a 24-bit BMP (".mvh" of maps drawn from tiles); false on failure.
bool SaveThumbnail(const images::Bitmap& thumbnail, const std::string& path);

// The guide box of the part of the map the main window shows, in thumbnail pixels.
struct GuideBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool marker = false;  // narrower or lower than 4 pixels: drawn with an outer marker frame
};
// scale: image pixels per thumbnail pixel across (x) and down (y).
GuideBox OverviewGuideBox(int centreX, int centreY, int windowWidth, int windowHeight, double scaleX, double scaleY,
                          double zoomPercent, int paintWidth, int paintHeight);
// The guide box centre for the main window's scroll position.
int GuideCentre(int scrollPosition, int windowSize, int imageSize, double zoomPercent, int thumbnailSize);
// The main window's scroll position that centres its view on thumbnail pixel `at`.
int ScrollForGuide(int at, int imageSize, double zoomPercent, int thumbnailSize, int windowSize);

}  // namespace mapview
