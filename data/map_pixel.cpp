// Position <-> pixel conversion of the loaded map for every calibration fit kind, with
// the chart-polynomial path tried first for charts.
#include "data/map_pixel.h"
#include "core/unknown_values.h"

#include <cmath>

#include "core/globals.h"
#include "data/least_squares.h"
#include "geodesy/distance_bearing.h"
#include "geodesy/grid_dispatch.h"
#include "geodesy/national_grids.h"
#include "data/map_calibration.h"
#include "images/bsb.h"
#include "geodesy/map_projection.h"

namespace data {
namespace {



bool IsChart() { return core::TheMapSession().MapImageKind == "bsb"; }

// Nearest integer, halves to even; false when the value is no usable pixel.
bool RoundPixel(long double value, int& pixel)
{
    if (!std::isfinite(value) || std::fabs(value) > 2.0e9L) return false;
    // Default mode: to nearest, ties to even; lrint stores the integer at once, where a cast
    // of rint's result would switch the rounding mode of the x87 unit twice.
    pixel = static_cast<int>(std::lrint(value));
    return true;
}

// The map's projection, looked up by its name once and again only when the name changes.
const geodesy::ProjectionEntry* MapProjection()
{
    // No reset: the projection looked up by its name, again when the name changes (these three)
    static std::string name;
    static const geodesy::ProjectionEntry* entry = nullptr;  // No reset: as above
    static bool found = false;  // No reset: as above
    if (!found || name != data::Calibration().MapProjectionName) {
        name = data::Calibration().MapProjectionName;
        entry = geodesy::FindProjectionEntry(geodesy::ProjectionKey(name));
        found = true;
    }
    return entry;
}

bool HasFit()
{
    const char t = data::Calibration().Fit.CalibrationFitType;
    return t == '2' || t == '3' || t == '5' || t == '6';
}

// Projected position to pixel by the fit at the zoom; false on any failure.
bool ProjectedToPixel(const data::CalibrationFit& fit, double u, double v, double zoomPercent, int& x, int& y)
{
    const long double z = static_cast<long double>(zoomPercent) * 0.01L;
    switch (fit.CalibrationFitType) {
        case '2':
            if (fit.CalEastingPerPixel == 0 || fit.CalNorthingPerPixel == 0) return false;
            return RoundPixel((u - static_cast<long double>(fit.CalLeftEasting)) / fit.CalEastingPerPixel * z, x) &&
                   RoundPixel((v - static_cast<long double>(fit.CalTopNorthing)) / fit.CalNorthingPerPixel * z, y);
        case '3': {
            const auto& a = fit.CalAffineForward;
            return RoundPixel((static_cast<long double>(a[0]) * u + static_cast<long double>(a[1]) * v + a[2]) * z,
                              x) &&
                   RoundPixel((static_cast<long double>(a[3]) * u + static_cast<long double>(a[4]) * v + a[5]) * z, y);
        }
        case '5':
        case '6': {
            // The evaluators round themselves; check their input so they never meet NaN.
            if (!std::isfinite(u) || !std::isfinite(v)) return false;
            auto eval = fit.CalibrationFitType == '5' ? data::EvalBilinearCal : data::EvalQuadraticCal;
            x = eval(fit.CalPolyForwardX, zoomPercent, u, v);
            y = eval(fit.CalPolyForwardY, zoomPercent, u, v);
            return true;
        }
        default:
            return false;
    }
}

// The loaded map as the conversions see it.
CalibratedMap LoadedMap()
{
    return {MapProjection(), geodesy::MapProjection(), core::TheMapSession().SourceDatumIndex, data::Calibration().Fit};
}

// Position to pixel through the projection and the fit (no chart path).
bool CalibratedPixel(double lat, double lon, double zoomPercent, int& x, int& y)
{
    return CalibratedPositionToPixel(LoadedMap(), lat, lon, zoomPercent, x, y);
}

void PositionToPixel(int& x, int& y, double lat, double lon, double zoomPercent)
{
    if (IsChart()) {
        const int cx = images::BsbPolyLatLonToX(core::TheMapSession().UseChartPolynomial, lat, lon, zoomPercent);
        const int cy = images::BsbPolyLatLonToY(core::TheMapSession().UseChartPolynomial, lat, lon, zoomPercent);
        if (cy != images::kBsbNoValue) {
            x = cx;
            y = cy;
            return;
        }
    }
    if (!HasFit()) return;
    int px, py;
    if (CalibratedPixel(lat, lon, zoomPercent, px, py)) {
        x = px;
        y = py;
    } else {
        x = y = kPixelFailed;
    }
}

int AxisPixel(bool wantX, double lat, double lon)
{
    if (IsChart()) {
        const int c = wantX ? images::BsbPolyLatLonToX(core::TheMapSession().UseChartPolynomial, lat, lon,
                                                       core::TheMapSession().ZoomPercent)
                            : images::BsbPolyLatLonToY(core::TheMapSession().UseChartPolynomial, lat, lon,
                                                       core::TheMapSession().ZoomPercent);
        if (c != images::kBsbNoValue) return c;
    }
    int x, y;
    if (!HasFit() || !CalibratedPixel(lat, lon, core::TheMapSession().ZoomPercent, x, y)) return kAxisFailed;
    return wantX ? x : y;
}

bool PixelToPosition(int x, int y, double& lat, double& lon)
{
    return CalibratedPixelToPosition(LoadedMap(), x, y, lat, lon);
}

}  // namespace

bool CalibratedPositionToPixel(const CalibratedMap& map, double lat, double lon, double zoomPercent, int& x, int& y)
{
    double u = 0, v = 0;
    if (!geodesy::ProjectionForward(map.projection, map.params, u, v, lat,
                                    geodesy::IntoWindow(lon, map.fit.LongitudeBand), map.datum))
        return false;
    return ProjectedToPixel(map.fit, u, v, zoomPercent, x, y);
}

bool CalibratedPixelToPosition(const CalibratedMap& map, int x, int y, double& lat, double& lon)
{
    const data::CalibrationFit& fit = map.fit;
    long double u, v;
    switch (fit.CalibrationFitType) {
        case '2':
            u = static_cast<long double>(x) * fit.CalEastingPerPixel + fit.CalLeftEasting;
            v = static_cast<long double>(y) * fit.CalNorthingPerPixel + fit.CalTopNorthing;
            break;
        case '3': {
            const auto& b = fit.CalAffineInverse;
            u = static_cast<long double>(b[0]) * x + static_cast<long double>(b[1]) * y + b[2];
            v = static_cast<long double>(b[3]) * x + static_cast<long double>(b[4]) * y + b[5];
            break;
        }
        case '5':
            // The reverse fit alone is no inverse of the forward fit where the points
            // scatter: refine it through the forward blocks so that a pixel's position goes
            // back to the same pixel.
            u = data::BilinearCalPixelToGridX(x, y, fit.CalPolyReverseE, fit.CalPolyReverseN, fit.CalPolyForwardX,
                                              fit.CalPolyForwardY);
            v = data::BilinearCalPixelToGridY(x, y, fit.CalPolyReverseE, fit.CalPolyReverseN, fit.CalPolyForwardX,
                                              fit.CalPolyForwardY);
            break;
        case '6':
            u = data::QuadraticCalPixelToGridX(x, y, fit.CalPolyReverseE, fit.CalPolyReverseN, fit.CalPolyForwardX,
                                               fit.CalPolyForwardY);
            v = data::QuadraticCalPixelToGridY(x, y, fit.CalPolyReverseE, fit.CalPolyReverseN, fit.CalPolyForwardX,
                                               fit.CalPolyForwardY);
            break;
        default:
            return false;
    }
    if (!std::isfinite(u) || !std::isfinite(v)) return false;
    return geodesy::ProjectionInverse(map.projection, map.params, lat, lon, static_cast<double>(u),
                                      static_cast<double>(v), map.datum) &&
           std::isfinite(lat) && std::isfinite(lon);
}

void LatLonToMapPixel(int& x, int& y, double lat, double lon)
{
    PositionToPixel(x, y, lat, lon, core::TheMapSession().ZoomPercent);
}

bool PlaceOnMap(double lat, double lon, int& x, int& y)
{
    if (!core::TheMapSession().MapLoaded) return false;
    LatLonToMapPixel(x, y, lat, lon);
    return x != kPixelFailed;
}

bool MapPixelOnImage(double x, double y)
{
    // Map pixels are zoomed: so is the image they are compared with.
    const double shown = core::TheMapSession().ZoomPercent / 100.0;
    return x >= 0 && y >= 0 && x <= core::TheMapSession().MapImageWidth * shown &&
           y <= core::TheMapSession().MapImageHeight * shown;
}

bool PositionOnLoadedMap(double lat, double lon)
{
    int x = kPixelFailed, y = kPixelFailed;
    return PlaceOnMap(lat, lon, x, y) && MapPixelOnImage(x, y);
}

void LatLonToImagePixel(int& x, int& y, double lat, double lon) { PositionToPixel(x, y, lat, lon, 100.0); }

int LatLonToMapX(double lat, double lon) { return AxisPixel(true, lat, lon); }
int LatLonToMapY(double lat, double lon) { return AxisPixel(false, lat, lon); }

double MapPixelToLat(int x, int y)
{
    if (IsChart()) {
        const double c = images::BsbPolyPixelToLat(x, y, core::TheMapSession().UseChartPolynomial);
        if (c != images::kBsbNoValue) return c;
    }
    double lat, lon;
    return PixelToPosition(x, y, lat, lon) ? lat : core::NoPosition;
}

double MapPixelToLon(int x, int y)
{
    double lon =
        IsChart() ? images::BsbPolyPixelToLon(x, y, core::TheMapSession().UseChartPolynomial) : images::kBsbNoValue;
    if (lon == images::kBsbNoValue) {
        double lat;
        if (!PixelToPosition(x, y, lat, lon)) return core::NoPosition;
    }
    return lon > 180 ? lon - 360 : lon;
}

double MapNorthAngle(int x, int y)
{
    const double a = geodesy::BearingDegrees(MapPixelToLat(x, y + 500), MapPixelToLon(x, y + 500), MapPixelToLat(x, y),
                                             MapPixelToLon(x, y));
    return a > 180 ? a - 360 : a;
}

bool MapPixelToSwedishGrid(int x, int y, int datum, double& northing, double& easting)
{
    const double lat = MapPixelToLat(x, y), lon = MapPixelToLon(x, y);
    if (lat == core::NoPosition || lon == core::NoPosition) return false;
    geodesy::LatLonToSwedishGrid(easting, northing, datum, lat, lon);
    return true;
}

}  // namespace data
