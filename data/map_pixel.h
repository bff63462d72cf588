// Conversion between positions (degrees on the source datum) and pixels of the loaded
// map: through a chart's own polynomials when a chart allows them, otherwise through
// the map's projection and its calibration fit. Map pixels are image pixels scaled by
// ZoomPercent / 100 and rounded half to even. Failures give sentinels, never throw.
#pragma once

#include "core/unknown_values.h"

namespace geodesy {
struct MapProjectionParams;
struct ProjectionEntry;
}  // namespace geodesy
namespace data {
struct CalibrationFit;
}  // namespace data

namespace data {

inline constexpr int kPixelFailed = -999999;       // LatLonToMapPixel / LatLonToImagePixel
inline constexpr int kAxisFailed = -1;             // LatLonToMapX / LatLonToMapY

// Map pixel at the current zoom. Both outputs kPixelFailed on failure; left unchanged
// when no calibration fit is loaded.
void LatLonToMapPixel(int& x, int& y, double lat, double lon);
// The pixel of a position on the loaded map at the current zoom; false with no map
// loaded or when the position cannot be placed.
bool PlaceOnMap(double lat, double lon, int& x, int& y);
// The one test of "on the map": a map pixel at the current zoom lies on the map image as
// shown, 0 <= x <= image width x ZoomPercent / 100 and the same for y, bounds included.
bool MapPixelOnImage(double x, double y);
// The position can be placed on the loaded map and its pixel lies on the image as shown.
bool PositionOnLoadedMap(double lat, double lon);
// The same at zoom 100: an image pixel.
void LatLonToImagePixel(int& x, int& y, double lat, double lon);
// One axis of LatLonToMapPixel; kAxisFailed on failure or with no fit loaded.
int LatLonToMapX(double lat, double lon);
int LatLonToMapY(double lat, double lon);
// Position of an image pixel (zoom 100); core::NoPosition on failure. The longitude is
// brought below 180 by subtracting 360 once.
double MapPixelToLat(int x, int y);
double MapPixelToLon(int x, int y);
// An image pixel in the Swedish grid (northing, easting in metres) on the datum, as the RIK
// map engine takes its areas; false when the pixel has no position.
bool MapPixelToSwedishGrid(int x, int y, int datum, double& northing, double& easting);

// A calibrated map as the conversions need it: its projection (geodesy::FindProjectionEntry),
// the projection's parameters, the datum of positions and the calibration fit. The loaded
// map's conversions above go through it, and so do maps that windows keep of their own.
struct CalibratedMap {
    const geodesy::ProjectionEntry* projection;
    const geodesy::MapProjectionParams& params;
    int datum;
    const data::CalibrationFit& fit;
};
// Position to pixel at the zoom (halves to even); false when it cannot be placed.
bool CalibratedPositionToPixel(const CalibratedMap& map, double lat, double lon, double zoomPercent, int& x, int& y);
// Image pixel (zoom 100) to position, the longitude as the projection gives it; false on failure.
bool CalibratedPixelToPosition(const CalibratedMap& map, int x, int y, double& lat, double& lon);

// Direction of "map up" at an image pixel, degrees true in (-180, 180].
double MapNorthAngle(int x, int y);

}  // namespace data
