// A calibrated 1000 x 800 latitude/longitude map for tests that place objects by pixel:
// image (0, 0) at 50 N 10 E and (1000, 800) at 49 N 11 E on WGS 84.
#pragma once

#include "core/globals.h"
#include "data/calibration_engine.h"
#include "data/map_calibration.h"

#include <cstdlib>
#include <string>

namespace testsupport {

inline double LonOfImageX(double x) { return 10 + x / 1000; }
inline double LatOfImageY(double y) { return 50 - y / 800; }

// True when the calibration took (a two-point linear fit). Other corners and sizes give
// other north-up maps: (0, 0) at north/west, (width, height) at south/east.
inline bool CalibrateLatLonMap(int north = 50, int west = 10, int south = 49, int east = 11, int width = 1000,
                               int height = 800)
{
    core::TheMapSession().SourceDatumIndex = 0;
    core::TheMapSession().MapImageWidth = width, core::TheMapSession().MapImageHeight = height;
    data::ClearCalibrationPoints(data::MaxCalPoints);
    data::ResetProjectionParams();
    data::Calibration().MapDatumName = "WGS 84";
    data::Calibration().MapProjectionName = "Latitude/Longitude";
    auto set = [](int n, int x, int y, int lat, int lon) {
        auto& p = data::Calibration().CalPoints[std::size_t(n)];
        p.x = std::to_string(x), p.y = std::to_string(y);
        p.latdeg = std::to_string(std::abs(lat)), p.latmin = "0", p.latns = lat < 0 ? "S" : "N";
        p.longdeg = std::to_string(std::abs(lon)), p.longmin = "0", p.longew = lon < 0 ? "W" : "E";
    };
    set(1, 0, 0, north, west);
    set(2, width, height, south, east);
    data::CalculateMapCalibration();
    return data::Calibration().Fit.CalibrationFitType == '2';
}

// A loaded latitude/longitude map shown at zoom 100 with `pixelsPerDegree` pixels to the
// degree, image (0, 0) at (north, west): pixel = ((lon - west), (north - lat)) * scale.
inline bool LoadDegreeGridMap(int pixelsPerDegree, int north, int west, int widthDegrees, int heightDegrees)
{
    core::TheMapSession().MapLoaded = core::TheMapSession().ImageLoaded = true;
    core::TheMapSession().ZoomPercent = 100;
    return CalibrateLatLonMap(north, west, north - heightDegrees, west + widthDegrees, widthDegrees * pixelsPerDegree,
                              heightDegrees * pixelsPerDegree);
}

}  // namespace testsupport
