// Three calibrated maps for the tests of the maps that windows keep of their own: a UTM
// map on European 1950 by four grid points, a Lambert conformal conic map by three
// positions and a lat/lon map by two. Their pixels are linear in the projected plane, so
// the position of any pixel is what PROJ's cs2cs gives for its projected coordinates.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/map_data_text.h"
#include "tests/support/tool_output.h"

namespace testsupport {

struct OwnMapCase {
    const char* name;
    const char* datum;
    const char* projection;
    const char* proj;  // the plane for cs2cs; empty: the plane is lat/lon
    // Plane coordinates of pixel (x, y): (e0 + scale * x, n0 - scale * y).
    double e0, n0, scale;
    std::vector<std::pair<int, int>> calibrationPixels;
    bool byGrid;        // points by UTM grid (zone 33) or by position
    std::string setup;  // "Projection Setup" line or empty
};

inline const std::vector<OwnMapCase>& OwnMapCases()
{
    static const std::vector<OwnMapCase> cases = {
        {"utm",
         "European 1950",
         "(UTM) Universal Transverse Mercator",
         "+proj=utm +zone=33 +ellps=intl",
         480000,
         5010000,
         5,
         {{0, 0}, {1000, 0}, {0, 800}, {1000, 800}},
         true,
         ""},
        {"lcc",
         "WGS 84",
         "Lambert Conformal Conic",
         "+proj=lcc +lat_1=33 +lat_2=45 +lon_0=-96 +lat_0=0 +datum=WGS84",
         100000,
         4400000,
         20,
         {{0, 0}, {1000, 100}, {200, 900}},
         false,
         "Projection Setup,777,-96,777,777,777,33,45,777,777,777"},
        {"latlon", "WGS 84", "Latitude/Longitude", "", 10, 50, 0.001, {{0, 0}, {1000, 800}}, false, ""},
    };
    return cases;
}

// Latitude and longitude of a pixel of the case's map, by cs2cs (by definition for lat/lon).
inline bool CasePosition(const OwnMapCase& c, int x, int y, double& lat, double& lon)
{
    const double e = c.e0 + c.scale * x, n = c.n0 - c.scale * y;
    if (!*c.proj) {
        lon = e, lat = n;
        return true;
    }
    std::istringstream out(
        ToolOutput("echo '" + std::to_string(e) + " " + std::to_string(n) + "' | cs2cs -f %.10f " + c.proj +
                   " +to +proj=longlat " +
                   (std::string(c.proj).find("intl") != std::string::npos ? "+ellps=intl" : "+datum=WGS84")));
    return static_cast<bool>(out >> lon >> lat);
}

// The map data file of the case.
inline std::string CaseMapText(const OwnMapCase& c, const std::string& image)
{
    std::vector<std::string> body;
    int n = 1;
    for (const auto& [x, y] : c.calibrationPixels) {
        if (c.byGrid) {
            body.push_back(GridPointLine(n++, x, y, "33", c.e0 + c.scale * x, c.n0 - c.scale * y));
        } else {
            double lat = 0, lon = 0;
            CasePosition(c, x, y, lat, lon);
            body.push_back(LatLonPointLine(n++, x, y, lat, lon));
        }
    }
    if (!c.setup.empty()) body.push_back(c.setup);
    body.push_back(kEndOfCalibration);
    return MapDataText(image, c.datum, c.projection, body, c.name);
}

}  // namespace testsupport
