// The regional map's own map: a second calibrated map shown beside the main map at full
// resolution, with its own map data file, datum, projection, calibration and whole image.
// Its calibration keeps the regional rules: the UTM meridian comes only from point 1 at
// pixel (0, 0), two lat/lon points span the 180th meridian eastwards, and a map without a
// usable fit converts nothing.
#pragma once

#include <string>

#include "data/own_map.h"
#include "images/bitmap.h"

namespace navigation {

inline constexpr int kRegionalPixelFailed = -1;

struct RegionalMapState {
    std::string MapFileName;  // empty until a map is chosen
    bool Loaded = false;      // a map and its image are loaded
    // The last GPS position in the window's client coordinates; off screen at first.
    int MarkerX = -100, MarkerY = -100;
    data::OwnMapFile Map;  // title, image name and the regional calibration set and results
    images::Bitmap Image;  // the whole image at full resolution
};

// Reads the map data file, calibrates and loads the image; messages as the reads fail.
// Loaded stays false unless all of it succeeded; a load that fails after the file was
// read keeps that file's calibration and name, and the previous picture.
bool LoadRegionalMapData(RegionalMapState& map, const std::string& mapFile);

// Fits the regional calibration set (fit kind '0' when nothing can be fitted).
void CalculateRegionalCalibration(RegionalMapState& map);

// A position on the loaded map's datum index `datum` (datum 0 with the loaded map's shift)
// -> on the regional map's datum (datum 0 with the regional map file's own shift).
void ToRegionalDatum(const RegionalMapState& map, int datum, double& lat, double& lon);

// Position on the window's datum -> pixel of the regional image at 100 %; (-1, -1) when
// it cannot be placed.
void LatLonToRegionalPixel(const RegionalMapState& map, double latitude, double longitude, int& x, int& y);

}  // namespace navigation
