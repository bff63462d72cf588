// A calibrated 1000 x 800 latitude/longitude map for tests that place objects by pixel:
// image (0, 0) at 50 N 10 E and (1000, 800) at 49 N 11 E on WGS 84.
#pragma once

#include "core/globals.h"
#include "data/calibration_engine.h"
#include "data/map_calibration.h"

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
    auto set = [](int n, int x, int y, const char* latDeg, const char* lonDeg) {
        auto& p = data::Calibration().CalPoints[std::size_t(n)];
        p.x = std::to_string(x), p.y = std::to_string(y);
        p.latdeg = latDeg, p.latmin = "0", p.latns = "N";
        p.longdeg = lonDeg, p.longmin = "0", p.longew = "E";
    };
    set(1, 0, 0, std::to_string(north).c_str(), std::to_string(west).c_str());
    set(2, width, height, std::to_string(south).c_str(), std::to_string(east).c_str());
    data::CalculateMapCalibration();
    return data::Calibration().Fit.CalibrationFitType == '2';
}

}  // namespace testsupport
