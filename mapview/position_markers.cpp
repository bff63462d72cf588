/*
 * Keeps one shared set of marker values and turns WGS 84 positions into map pixels. A stored
 * position is converted from the session's source datum when it is set, and MarkerPixel converts
 * back to the source datum of the moment, so a held position does not depend on the map it came
 * from. The search radius is plain arithmetic that touches no shared state.
 */
#include "mapview/position_markers.h"

#include "data/map_pixel.h"
#include "geodesy/datum_conversion.h"
#include "geodesy/datums.h"
#include "platform/state_reset.h"

#include <cmath>

namespace mapview {

PositionMarkers& ThePositionMarkers()
{
    static PositionMarkers markers;
    return markers;
}

void ResetPositionMarkers() { ThePositionMarkers() = {}; }
const platform::StateReset positionMarkersReset{"mapview/position_markers", ResetPositionMarkers};

void SetPlottedPosition(double lat, double lon)
{
    geodesy::ConvertDatum(core::TheMapSession().SourceDatumIndex, geodesy::Wgs84DatumIndex, lat, lon);
    ThePositionMarkers().PlottedLat = lat;
    ThePositionMarkers().PlottedLon = lon;
}

void ForgetPlottedPosition() { ThePositionMarkers().PlottedLat = ThePositionMarkers().PlottedLon = -1; }

bool MarkerPixel(double wgsLat, double wgsLon, int& x, int& y)
{
    geodesy::ConvertDatum(geodesy::Wgs84DatumIndex, core::TheMapSession().SourceDatumIndex, wgsLat, wgsLon);
    // Preset to the failure value, so a conversion that leaves either coordinate untouched returns
    // false.
    x = y = data::kPixelFailed;
    data::LatLonToMapPixel(x, y, wgsLat, wgsLon);
    return x != data::kPixelFailed && y != data::kPixelFailed;
}

int SearchRadiusPixels(double radiusMetres, double metresPerPixel, double zoomPercent)
{
    if (metresPerPixel <= 0) return 0;
    return static_cast<int>(std::trunc(radiusMetres / metresPerPixel * zoomPercent * 0.01));
}

}  // namespace mapview
