// Map data files written by hand for tests of the readers that take them by line
// position: the header lines, calibration point lines by grid or by position, and the
// calibration section's end.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace testsupport {

inline std::string PointNumber(int n)
{
    char text[16];
    std::snprintf(text, sizeof text, "Point%02d", n);
    return text;
}

// A point given by grid zone, easting and northing only.
inline std::string GridPointLine(int n, int x, int y, const std::string& zone, double easting, double northing)
{
    char text[200];
    std::snprintf(text, sizeof text, "%s,xy,%d,%d,in, deg,,,N,,,W, grid,%s,%.3f,%.3f,N", PointNumber(n).c_str(), x, y,
                  zone.c_str(), easting, northing);
    return text;
}

// A point given by latitude and longitude (degrees and decimal minutes).
inline std::string LatLonPointLine(int n, int x, int y, double lat, double lon)
{
    const double alat = std::fabs(lat), alon = std::fabs(lon);
    const double latDeg = std::floor(alat), lonDeg = std::floor(alon);
    char text[200];
    std::snprintf(text, sizeof text, "%s,xy,%d,%d,in, deg,%.0f,%.9f,%s,%.0f,%.9f,%s, grid,,,,N", PointNumber(n).c_str(),
                  x, y, latDeg, (alat - latDeg) * 60, lat < 0 ? "S" : "N", lonDeg, (alon - lonDeg) * 60,
                  lon < 0 ? "W" : "E");
    return text;
}

// The whole file; `body` follows line 9 (points, "Projection Setup", the end of the
// calibration section and what comes after it), lines ended by CR LF.
inline std::string MapDataText(const std::string& image, const std::string& datum, const std::string& projection,
                               const std::vector<std::string>& body, const std::string& title = "Test Map")
{
    std::string text = "Trovimapper Map Data File Version 2.2\r\n" + title + "\r\n" + image + "\r\n1 ,Map Code,\r\n" +
                       datum + "," + datum +
                       ",   0.0000,   0.0000,WGS 84\r\nReserved 1\r\nReserved 2\r\nMagnetic Variation,,,E\r\n"
                       "Map Projection," +
                       projection + ",PolyCal,No,AutoCalOnly,No,BSBUseWPX,No\r\n";
    for (const std::string& line : body) text += line + "\r\n";
    return text;
}

inline const char* kEndOfCalibration = "Map Feature = MF ; Map Comment = MC     These follow if they exist";

}  // namespace testsupport
