// World file terms from the calibration, sampled 1000 pixels apart so that rounding of the
// grid conversion weighs little.
#include "mapview/world_file.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "data/atomic_file.h"
#include "data/map_calibration.h"
#include "data/map_pixel.h"
#include "geodesy/grid_dispatch.h"
#include "geodesy/transverse_mercator.h"

#include <utility>

namespace mapview {

namespace {

struct GridPoint {
    double e = 0, n = 0;
};

GridPoint GridOfPixel(int x, int y)
{
    const double lat = app::MapPixelToLat(x, y), lon = app::MapPixelToLon(x, y);
    const std::string key = geodesy::ProjectionKey(mapmaking::MapProjectionName);
    GridPoint p;
    if (key == "(UTM)") {
        std::string zone;
        geodesy::LatLonToUtm(zone, p.e, p.n, lat, lon, app::SourceDatumIndex);
    } else {
        geodesy::ProjectionForward(key, p.e, p.n, lat, lon, app::SourceDatumIndex);
    }
    return p;
}

}  // namespace

WorldFileTerms ComputeWorldFile()
{
    const GridPoint origin = GridOfPixel(0, 0);
    const GridPoint x1 = GridOfPixel(1000, 0), x2 = GridOfPixel(2000, 0);
    const GridPoint y1 = GridOfPixel(0, 1000), y2 = GridOfPixel(0, 2000);
    // Lines 2 and 3 carry the rotation of the fit, from the same pixels as lines 1 and 4.
    return {
        (x2.e - x1.e) * 0.001, (x2.n - x1.n) * 0.001, (y2.e - y1.e) * 0.001, (y2.n - y1.n) * 0.001, origin.e, origin.n};
}

std::string FormatWorldFile(const WorldFileTerms& t)
{
    const std::pair<double, int> lines[] = {{t.xSize, 6}, {t.yRotation, 6}, {t.xRotation, 6},
                                            {t.ySize, 6}, {t.easting, 2},   {t.northing, 2}};
    std::string text;
    for (auto [value, decimals] : lines) text += app::TrimBlanks(app::FormatFixed(value, 30, decimals)) + "\r\n";
    return text;
}

std::string WriteWorldFile()
{
    const std::string text = FormatWorldFile(ComputeWorldFile());
    const std::string beside = app::ChangeFileExt(app::MapImageFileName, ".tfw");
    try {
        data::WriteFileAtomically(beside, text);
        return beside;
    } catch (const data::FileWriteError&) {
        const std::string inProgram = app::ProgramFolder + "/" + app::ExtractFileName(beside);
        data::WriteFileAtomically(inProgram, text);
        return inProgram;
    }
}

}  // namespace mapview
