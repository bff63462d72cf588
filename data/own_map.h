// A map that a window keeps of its own beside the loaded map (the index map, the regional
// map). Its map data file's header and calibration section are read into its own state,
// fitted by the calibration engine and converted by the pixel conversion of the loaded
// map, with the window's rules; its image is found as map opening finds a moved image
// and is read whole. Nothing of the loaded map is read or changed.
#pragma once

#include <array>
#include <string>

#include "data/calibration_engine.h"
#include "data/map_calibration.h"
#include "data/map_file.h"
#include "geodesy/map_projection.h"
#include "images/bitmap.h"

namespace data {

// The calibration state of an own map.
struct OwnMapCalibration {
    int Datum = 0;           // index into the datum table
    // The map's own shift of the user datum 0 in arc seconds (the datum line's third and
    // fourth fields), which the loaded map's may differ from.
    double ShiftLatSeconds = 0.0, ShiftLonSeconds = 0.0;
    std::string Projection;  // display name; conversions dispatch on its first five characters
    // The "Projection Setup" line (777 = not given); its MapUtmCentralMeridian is the
    // map's own UTM meridian (7777 = not known).
    geodesy::MapProjectionParams ProjParams;
    bool PolynomialOption = false;  // line 9, field 4 "Yes": the second-order fit is allowed
    data::CalPointTable Points;
    data::CalibrationFit Fit;
};

// The border polygon of an own map: points 1..PointCount in full-resolution pixels and
// the same points as positions on the map's datum.
struct OwnMapCoverage {
    int PointCount = 4;
    BorderPixels X{}, Y{};
    std::array<double, MaxNeatLinePoints + 1> Lon{}, Lat{};
};

// What the map data file gives an own map.
struct OwnMapFile {
    std::string Title;          // line 2
    std::string ImageText;      // line 3 as the file holds it (code page or UTF-8)
    OwnMapCalibration Calibration;
    OwnMapCoverage Coverage;
};

struct OwnMapReadOptions {
    bool readCoverage = false;  // the border lines after the calibration section (index map)
};

// Reads a map data file's text by line position: 2 title, 3 image, 5 datum (default
// "WGS 84") and its shift, 9 projection and polynomial option, then "Point" and
// "Projection" lines up to the first line whose field 1 begins "Map Featur" (a file
// without one ends there), then, with readCoverage, the border lines. The calibration
// points are emptied first and the border count starts at 4. False, with why in failure,
// when a field cannot be read; what was read before stays.
bool ReadOwnMapText(const std::string& text, const OwnMapReadOptions& options, OwnMapFile& map,
                    std::string* failure = nullptr);
bool ReadOwnMapFile(const std::string& path, const OwnMapReadOptions& options, OwnMapFile& map,
                    std::string* failure = nullptr);

// The rules of the two own maps' calibrations.
data::CalibrationRules IndexMapCalibrationRules();
data::CalibrationRules RegionalMapCalibrationRules();

// Fits the map by its points under the rules; false (fit type '0', nothing converts)
// with fewer than two usable points or a failed fit.
bool CalibrateOwnMap(OwnMapCalibration& map, const data::CalibrationRules& rules);

// Position on the map's datum -> image pixel at the zoom (halves to even); false when
// the map has no fit or the position cannot be placed.
bool OwnMapLatLonToPixel(const OwnMapCalibration& map, double lat, double lon, double zoomPercent, int& x, int& y);
// Full-resolution image pixel -> position, the longitude as the projection gives it.
bool OwnMapPixelToLatLon(const OwnMapCalibration& map, int x, int y, double& lat, double& lon);

// The image of an own map, found as map opening finds a moved image (without stream
// addresses and "#CD#" paths) and read whole. windowName ("Index Map", "Regional Map")
// completes the refusal of RIK and NZ topographic maps. Messages are shown here; false
// when the map has no image now ("Loaded Map is not Valid" and the like). An extension
// no reader takes leaves the bitmap as it was, which counts when it holds a picture.
bool LoadOwnMapImage(const std::string& mapFileName, const std::string& imageText, const std::string& windowName,
                     images::Bitmap& image);

}  // namespace data
