// The index map's own map: its map data file, calibration, coverage polygon and whole
// image, held apart from the loaded map so that the main window can change maps while
// the index map stays. Conversions give core::NoPosition or -1 (pixel) when they fail,
// also when the map has no usable calibration.
#pragma once

#include <string>

#include "data/own_map.h"
#include "images/bitmap.h"

namespace platform {
struct FileDialog;
}

namespace mapview {
inline constexpr int kIndexPixelFailed = -1;

struct IndexMapState {
    std::string IndexMapFile;  // the map data file of the map shown
    bool IndexLoaded = false;  // a map and its image are loaded
    double IndexZoom = 100;    // percent of the image's pixels on the paint box
    // Title (the window caption), image name, calibration (IndexDatum, IndexProjection,
    // IndexProjParams with IndexCentralMeridian, the points, the fit) and coverage polygon.
    data::OwnMapFile Map;
    images::Bitmap IndexImage;  // the whole image at full resolution
};

// The file a load of the index map opens: the given name when it names a file; otherwise
// (also for "xxx") what the user picks in `dialog` ("Open Index Map File", starting at
// [Index Map] "Last Map", in the program's "Index Maps" folder when there is one, else
// the map folder, with its "World Index.map" offered when nothing was chosen before).
// Empty when the user cancels.
std::string ChooseIndexMapFile(const std::string& fileName, platform::FileDialog& dialog);

// Reads the map data file, calibrates, places the coverage polygon and loads the image
// (messages as the reads fail). IndexLoaded is false from the start and true only when
// all of it succeeded; a load that ends early keeps what it read.
bool LoadIndexMapData(IndexMapState& index, const std::string& mapFile);

// Every calibration point empty and included.
void ClearCalibrationPoints(IndexMapState& index);
// Fits the calibration points: fit type '0' (nothing converts) with fewer than two usable
// points or a failed fit.
void CalibrateIndexMap(IndexMapState& index);

// Position on the index map's datum -> paint-box pixel at IndexZoom; both -1 on failure.
void LatLonToIndexPixel(const IndexMapState& index, int& x, int& y, double latitude, double longitude);
// Full-resolution pixel -> position; core::NoPosition on failure. Longitudes above 180 come back
// 360 lower.
double IndexPixelToLat(const IndexMapState& index, int x, int y);
double IndexPixelToLon(const IndexMapState& index, int x, int y);

// The coverage points' positions from their pixels (negative pixels become 0).
void PlaceIndexCoverage(IndexMapState& index);

}  // namespace mapview
