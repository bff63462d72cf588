// A small lat/lon map for the regional map window's tests: a 400 x 300 image (made with
// ImageMagick) whose pixel (0, 0) lies at (north, west) and (400, 300) at (south, east)
// on WGS 84; by default 50 N 10 E and 49 N 11 E, so x = (lon - 10) * 400 and
// y = (50 - lat) * 300.
#pragma once

#include <fstream>
#include <string>

#include "tests/support/map_data_text.h"
#include "tests/support/tool_output.h"

namespace testsupport {

// Writes "<folder>/<name>.map" and its image; false when the image could not be made.
inline bool WriteRegionalTestMap(const std::string& folder, const std::string& name, const std::string& image = "",
                                 double north = 50, double west = 10, double south = 49, double east = 11)
{
    const std::string imageFile = image.empty() ? folder + "/" + name + ".bmp" : image;
    if (image.empty() && !Shell("convert -size 400x300 xc:'#c0d0e0' -type TrueColor BMP3:'" + imageFile + "'"))
        return false;
    std::ofstream(folder + "/" + name + ".map", std::ios::binary) << MapDataText(
        imageFile, "WGS 84", "Latitude/Longitude",
        {LatLonPointLine(1, 0, 0, north, west), LatLonPointLine(2, 400, 300, south, east), kEndOfCalibration}, name);
    return true;
}

}  // namespace testsupport
