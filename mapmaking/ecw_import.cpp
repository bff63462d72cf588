// ECW map import: datum and projection from the file information, two calibration points.
#include "mapmaking/ecw_import.h"

#include <fstream>

#include "core/globals.h"
#include "core/keyword_translation.h"
#include "core/string_helpers.h"
#include "data/calibration_engine.h"
#include "data/map_calibration.h"
#include "data/map_file.h"
#include "geodesy/datums.h"
#include "images/ecw.h"
#include "images/image_reader.h"
#include "mapmaking/import_support.h"
#include "mapmaking/map_set_import.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/state_reset.h"

namespace mapmaking {

namespace {

// Builds a map data file for an ECW image from the georeference the image itself carries. The
// import reads the file information, names the datum, sets the image corners as border, recognises
// the projection and derives two calibration points from origin and cell size. It then calibrates
// and writes the file. Results pass through the shared session, calibration and map file objects,
// so the steps depend on their order. The state object remembers that the warning about imprecise
// sheets has been shown.
TEcwImportState ecwState;

// The datum by the file's short code, then by the codes the short-code table lacks.
std::string EcwDatumName(const std::string& code)
{
    // The tests below run in order and the last match wins, also over a name the table supplied.
    // An unknown code ends as "WGS 84".
    std::string datum = geodesy::DatumNameFromShortCode(code);
    if (datum.empty()) datum = "WGS 84";
    if (code == "AGD66") datum = "Australian Geodetic 1966";
    if (code == "AGD84") datum = "Australian Geodetic 1984";
    if (code == "GDA94") datum = "Australian Geocentric 1994 (GDA94)";
    // These three look for the code inside longer ones, whereas the tests above need an exact
    // match.
    if (Contains(code, "NAD83")) datum = "NAD83";
    if (Contains(code, "NAD27")) datum = "NAD27 CONUS";
    if (Contains(code, "ED50")) datum = "European 1950";
    return datum;
}

// A geographic result is also a recognised one. Zone and hemisphere matter only for grid
// coordinates; north holds unless a rule below says south.
struct EcwProjection {
    bool recognised = false, geographic = false;
    std::string zone, hemisphere = "N";
};

EcwProjection RecogniseProjection(const images::ImageFileInfo& info)
{
    const std::string& p = info.projection;
    EcwProjection r;
    if (p.rfind("GEODETIC", 0) == 0) r.recognised = true;
    // The length test keeps the comparison within the text. "SUTM55" gives south and zone "55",
    // "NUTM33" gives north and zone "33".
    if (p.size() >= 4 && p.compare(1, 3, "UTM") == 0) {  // hemisphere letter, "UTM", zone
        r.recognised = true;
        if (p[0] == 'S') r.hemisphere = "S";
        r.zone = p.substr(4, 2);
    }
    // AMG, like MGA below, is an Australian grid, so the hemisphere is south without a letter to
    // say so. "AMG" may stand anywhere in the text, "MGA" only at its start.
    if (const std::size_t at = p.find("AMG"); at != std::string::npos) {
        r.recognised = true;
        r.hemisphere = "S";
        r.zone = p.substr(at + 3, 2);
    }
    if (p.rfind("MGA", 0) == 0) {
        r.recognised = true;
        r.hemisphere = "S";
        r.zone = p.substr(3, 2);
    }
    // Small origin values can only be degrees.
    if (std::abs(info.originX) < 360 && std::abs(info.originY) < 360) r.recognised = r.geographic = true;
    return r;
}

void SetEcwPoints(const images::ImageFileInfo& info, const EcwProjection& projection)
{
    if (projection.geographic) {
        data::Calibration().MapProjectionName = "Latitude/Longitude";
        data::Calibration().CalPoints[1].x = data::Calibration().CalPoints[1].y = "0";
        // Y is the latitude and X the longitude, so the origin's values are passed in reverse
        // order.
        SetCalPointLatLon(data::Calibration().CalPoints[1], info.originY, info.originX);
        // The second point lies 1000 pixels in, whatever the image's size.
        data::Calibration().CalPoints[2].x = data::Calibration().CalPoints[2].y = "1000";
        // With an origin latitude of -33 and a Y increment of -0.001, the second point lies at -33
        // + 1000 * -0.001 = -34.
        SetCalPointLatLon(data::Calibration().CalPoints[2], info.originY + 1000 * info.cellIncrementY,
                          info.originX + 1000 * info.cellIncrementX);
        return;
    }
    data::Calibration().MapProjectionName = "(UTM) Universal Transverse Mercator";
    // The points are the origin corner and the opposite corner. With an origin X of 300000, cells
    // of 25 and a width of 4000, the eastings are 300000 and 400000.
    const int xs[] = {0, info.width}, ys[] = {0, info.height};
    for (std::size_t i = 0; i < 2; ++i) {
        data::TCalPoint& p = data::Calibration().CalPoints[i + 1];
        p.x = std::to_string(xs[i]);
        p.y = std::to_string(ys[i]);
        p.easting = GridNumberText(info.originX + xs[i] * info.cellIncrementX);
        p.northing = GridNumberText(info.originY + ys[i] * info.cellIncrementY);
        p.zone = projection.zone;
        p.utmns = core::HemisphereLetter(projection.hemisphere);  // as the calibration boxes show it
    }
}

// Geographic sheets of one national series ("SC5012.ecw" ...) carry too coarse a georeference.
void WarnOfImpreciseSheets(const std::string& baseName)
{
    // The name arrives upper-cased and must have its first dot at index 6, as in "SC5012.ECW". The
    // size test protects the two character accesses. The projection name is read too, so
    // SetEcwPoints must have run before.
    if (ecwState.AusligWarningShown || baseName.size() < 2 || baseName[0] != 'S' || baseName[1] < 'C' ||
        baseName[1] > 'K' || baseName.find('.') != 6 || data::Calibration().MapProjectionName != "Latitude/Longitude")
        return;
    platform::ShowMessage(core::ResourceString(
        "You may be attempting to import Auslig RASTER 250K Release 2 maps. The internal Georeferencing in these "
        "maps is not accurate enoughfor precise GPS positioning in Trovimapper."));
    // Shows the message once for a whole run of sheets, until the state is reset.
    ecwState.AusligWarningShown = true;
}

}  // namespace

TEcwImportState& EcwImportState() { return ecwState; }
void ResetEcwImportState() { ecwState = TEcwImportState{}; }
const platform::StateReset ecwImportReset{"mapmaking/ecw_import", ResetEcwImportState};

bool EcwImportAvailable() { return images::EcwLibrary() != nullptr; }

int ImportEcwFile(const std::string& fileName, const std::string& mapFolder)
{
    std::string image = fileName;
    // An ".ecwp" file is a small text file: its first line, trimmed, names the real image, which
    // then replaces the file name in all that follows.
    if (Contains(core::UpperCaseText(fileName), ".ECWP")) {
        std::ifstream in(fileName, std::ios::binary);
        std::string line;
        core::ReadTextLine(in, line);
        image = core::TrimBlanks(line);
    }
    // The last component of the file or address names the map file.
    const std::string baseName = core::UpperCaseText(core::ExtractFileName(image));
    const std::string mapFile = MapFileFolderOrProgram(NormaliseFolder(mapFolder)) + "/" +
                                core::ChangeFileExt(core::ExtractFileName(image), ".map");
    // Done before the image is read, so the previous map's state is reset even if the read fails.
    ResetMapStateForImport();
    images::ImageFileInfo info;
    const bool read = images::CreateImageReader(".ECW")->ReadFileInfo(image, info);
    // Has its own message but returns the same result as an unreadable file.
    if (read && info.projection == "LOCAL") {
        platform::ShowMessage(platform::PathInMessage(core::ExtractFileName(image)) + "\r\n\r\n" +
                              core::ResourceString("The georeferencing in this map specifies the map projection as "
                                                   "\"LOCAL\" which is not a true projection and cannot be imported "
                                                   "using the ECW Import option, use the DRG Import option instead."));
        return EcwNotReadable;
    }
    if (!read) return EcwNotReadable;

    core::TheMapSession().MapImageFileName = image;
    core::TheMapSession().MapName = core::Truncated(core::FileNameAsText(image), 50);
    core::TheMapSession().MapImageWidth = info.width;
    core::TheMapSession().MapImageHeight = info.height;
    data::Calibration().MapDatumName = EcwDatumName(info.datum);
    // The index must match the name just set, so this line has to follow it.
    core::TheMapSession().SourceDatumIndex = geodesy::FindDatumIndex(data::Calibration().MapDatumName);
    data::MapFile().MapBorderPointCount = 4;
    const int xs[] = {0, info.width, info.width, 0}, ys[] = {0, 0, info.height, info.height};
    for (std::size_t i = 0; i < 4; ++i) {
        data::MapFile().MapBorderX[i + 1] = xs[i];
        data::MapFile().MapBorderY[i + 1] = ys[i];
    }
    const EcwProjection projection = RecogniseProjection(info);
    // Leaves before calibration and writing: no map file is made, though the session already names
    // this image and its datum.
    if (!projection.recognised) return EcwProjectionUnknown;
    // Sets the projection name and points that both the sheet warning and the calibration read, so
    // it must stay ahead of them.
    SetEcwPoints(info, projection);
    WarnOfImpreciseSheets(baseName);
    data::CalculateMapCalibration();
    data::ComputeMapScale(0, 0);
    core::ClearMapObjectLists();
    return data::WriteMapFile(mapFile) ? MapSetFileImported : MapSetFileNotImported;
}

}  // namespace mapmaking
