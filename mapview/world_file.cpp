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

#include <charconv>
#include <iterator>

namespace mapview {

namespace {

struct GridPoint {
    double e = 0, n = 0;
};

GridPoint GridOfPixel(int x, int y)
{
    const double lat = data::MapPixelToLat(x, y), lon = data::MapPixelToLon(x, y);
    const std::string key = geodesy::ProjectionKey(data::Calibration().MapProjectionName);
    GridPoint p;
    if (key == "(UTM)") {
        std::string zone;
        geodesy::LatLonToUtm(zone, p.e, p.n, lat, lon, core::TheMapSession().SourceDatumIndex);
    } else {
        geodesy::ProjectionForward(key, p.e, p.n, lat, lon, core::TheMapSession().SourceDatumIndex);
    }
    return p;
}

// The shortest decimal text that reads back as the same double, without an exponent:
// a pixel size in degrees (1e-4 and less) keeps all its digits, which a fixed number of
// decimals would cut (six decimals misplace the far corner of a map in degrees by tens
// of metres).
std::string RoundTripText(double value)
{
    if (value == 0) value = 0;  // no "-0"
    char text[400];
    const auto end = std::to_chars(std::begin(text), std::end(text), value, std::chars_format::fixed).ptr;
    return std::string(text, end);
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
    std::string text;
    for (double value : {t.xSize, t.yRotation, t.xRotation, t.ySize, t.easting, t.northing})
        text += RoundTripText(value) + "\r\n";
    return text;
}

std::string WriteWorldFile()
{
    const std::string text = FormatWorldFile(ComputeWorldFile());
    const std::string beside = core::ChangeFileExt(core::TheMapSession().MapImageFileName, ".tfw");
    try {
        data::WriteFileAtomically(beside, text);
        return beside;
    } catch (const data::FileWriteError&) {
        const std::string inProgram = core::TheProgramFiles().ProgramFolder + "/" + core::ExtractFileName(beside);
        data::WriteFileAtomically(inProgram, text);
        return inProgram;
    }
}

}  // namespace mapview
