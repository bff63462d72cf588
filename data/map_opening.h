// Opening a map: the map data file is checked, its image found even when it has moved
// (the map's folder, the configured image folders, drives and optical media, or the
// user's choice), the user's objects kept or emptied, the file read and zoom and scroll
// restored. Also the plain blank map and the import of another map's features.
#pragma once

#include <string>

namespace data {

// Results of OpenMap.
enum OpenMapResult : int {
    MapOpened = 0,
    MapOpenCancelled = 1,  // the user gave up locating a moved image; the old map stays
    MapFileUnreadable = 3,
};

// Set while a map opens; the moving map and the program interface do no map work then.
extern bool MapOpening;

// "newblank": the start-up world map; "" or a missing file: the plain blank map.
// A map that cannot be read whole (MapFileUnreadable), also for an exception on the way,
// gives way to the plain blank map after one message.
int OpenMap(const std::string& mapFileName);
// The blank-map branch of the reader: white 2500 x 1395 image, lat/lon calibration of the
// whole world, datum [Maps] "Blank Map Datum".
void ResetToBlankMap();
// Replaces the map by the plain blank map with default grids.
void NewBlankMap(bool clearObjects);
// File > Load Map: asks about unsaved changes, picks a map file and opens it.
void LoadMapCommand();
// Adds the features and comments of another map file that lie inside this map's neat line.
void ImportMapFeaturesFromMapFile();

// The image path the search of OpenMap finds for a map file's recorded image: empty path,
// stream addresses and special kinds as they are; cancelled = the user gave up.
struct ImageSearchResult {
    std::string path;
    bool cancelled = false;
    bool relocatedByUser = false;
};
// Maps that windows keep of their own (index map, regional map) take the recorded path
// as it stands: no stream addresses, no "#CD#" prefix.
enum class ImageSearchFor { MainMap, OwnMap };
// imageText is line 3 as the map file holds it, in the code page or UTF-8: each path it may
// name (platform::PathReadings) is looked for in every place before the next is tried, and
// the user is asked only when none is found.
ImageSearchResult LocateMapImage(const std::string& mapFileName, const std::string& imageText,
                                 ImageSearchFor searchFor = ImageSearchFor::MainMap);
// The same search without asking the user: the image path found, empty when none (an
// empty recorded path is not found).
std::string FindMapImageQuietly(const std::string& mapFileName, const std::string& imageText);

}  // namespace data
