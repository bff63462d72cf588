// Image map import: a georeferenced image (a GeoTIFF, an image with a world file or FGDC
// metadata, an ECW or MrSID image) becomes a map data file naming the image, calibrated
// from two or three points of its georeference; one image, or a whole folder tree.
#pragma once

#include <string>

#include "mapmaking/chart_import.h"

namespace mapmaking {

enum ImageImportResult : int {
    ImageImported = 0,          // also when the user cancelled the save dialog
    ImageMapFileKept = 4,       // the existing map file is read-only and the user kept it
    ImageZoneMissing = 5,       // the grid needs a zone and none is known
    ImageNoGeoreference = 7,    // no world data, or the MrSID library refused the image
    ImageDefaultsCancelled = 9876,
};

// Writes the image's map file into mapFolder (the program folder when blank).
// Interactive, it asks for the map file name and opens the new map. A map file that
// cannot be written throws data::FileWriteError.
int ImportImageToMap(const std::string& imageFileName, const std::string& mapFolder, bool interactive,
                     bool useGeoTiff);
// File > Import Map > Single DRG Map.
void ImportUsgsDrgMap();
// Imports every image of the folder tree into the same tree under mapFolder, from and
// back to the blank map, and shows the counts. Cancelling the import defaults window
// stops the walk.
FolderImportCounts ImportImageFolder(const std::string& imageFolder, const std::string& mapFolder, bool useGeoTiff);

// The "Use Geotiff" setting of the folder import window and the single import.
bool UseGeoTiffSetting();

// Inserts "*.EXT;" for each registered image plug-in extension missing from the filter
// in front of its first "*.BMP".
void AddPluginExtensionsToFilter(std::string& filter);

}  // namespace mapmaking
