// The two position markers that list windows and searches place on the map: the plotted
// position (a crosshair in rings, held in WGS 84) and the colour of the name search's circle
// centre (the circle itself is data::SearchCircleState), and where they fall on the map.
#pragma once

#include "core/globals.h"

namespace mapview {

struct PositionMarkers {
    double PlottedLat = -1, PlottedLon = -1;  // -1: none
    core::TColor PlottedPositionColor = core::clRed;
    core::TColor SearchCentreColor = core::clBlue;
};
PositionMarkers& ThePositionMarkers();
void ResetPositionMarkers();

// Sets the plotted position from a stored position (working datum).
void SetPlottedPosition(double lat, double lon);
void ForgetPlottedPosition();

// Map pixel (current zoom) of a marker held in WGS 84; false when it cannot be placed.
bool MarkerPixel(double wgsLat, double wgsLon, int& x, int& y);
// Radius of the search circle in map pixels: metres / metres per pixel x zoom / 100, the
// fraction dropped.
int SearchRadiusPixels(double radiusMetres, double metresPerPixel, double zoomPercent);

}  // namespace mapview
