// Import of RIK maps through the RIK map engine.
#include "mapmaking/rik_import.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "data/calibration_engine.h"
#include "data/map_calibration.h"
#include "data/map_file.h"
#include "geodesy/datums.h"
#include "geodesy/national_grids.h"
#include "images/rik_map.h"
#include "mapmaking/import_support.h"
#include "mapmaking/map_set_import.h"
#include "platform/rik_engine.h"

#include <algorithm>

namespace mapmaking {

namespace {

// Closes the engine object whatever way the import leaves.
struct EngineSession {
    // The session object is made only after StartRikEngine has succeeded, so this end pairs with a
    // started engine. It also runs on the early returns and when a failed map file write throws
    // out of the import.
    ~EngineSession() { platform::EndRikEngine(); }
};

// Piece counts along a side: 1000000 -> 2, 500000 -> 1.
int PieceCount(int pixels) { return pixels / kRikPieceStep - (pixels % kRikPieceStep == 0 ? 1 : 0) + 1; }

// Has the form SetGridCorners calls for each corner: easting before northing in, latitude and
// longitude out. It reports success for every position.
bool SwedishGridPosition(double easting, double northing, int datum, double& lat, double& lon)
{
    geodesy::SwedishGridToLatLon(lat, lon, datum, easting, northing);
    return true;
}

// False when the map file was kept (read-only); a failed write throws.
bool WritePiece(const std::string& rikFileName, const std::string& mapFile, const std::string& mapName,
                const images::RikMapState& map, const RikPiece& piece)
{
    // The session and calibration records are shared by all pieces of a map, so each piece starts
    // with the reset. It has to stay ahead of the assignments below, which fill the same records.
    ResetMapStateForImport();
    core::TheMapSession().MapImageWidth = piece.width;
    core::TheMapSession().MapImageHeight = piece.height;
    data::Calibration().MapProjectionName = "(SG) Swedish Grid";
    data::Calibration().MapDatumName = "RT 90";
    core::TheMapSession().MapImageFileName = rikFileName;
    core::TheMapSession().MapName = core::Truncated(mapName, 50);
    core::TheMapSession().SourceDatumIndex = geodesy::FindDatumIndex(data::Calibration().MapDatumName);
    const double res = map.resolution;
    // In the engine's extent x runs north and y runs east, so the west edge comes from yMin and
    // the north edge from xMax. Rows count downwards from the north. At resolution 2 a piece with
    // column offset 500000 starts 1000000 east of yMin.
    const double west = piece.columnOffset * res + map.yMin, north = map.xMax - piece.rowOffset * res;
    SetGridCorners(piece.width, piece.height, west, north, west + piece.width * res, north - piece.height * res,
                   SwedishGridPosition);
    data::CalculateMapCalibration();
    data::ComputeMapScale(0, 0);
    core::ClearMapObjectLists();
    // All pieces name the same RIK file as their image, so this code of offsets and sizes records
    // which part of it the map file covers.
    data::MapFile().MapCode = images::RikPieceCode(piece.columnOffset, piece.width, piece.rowOffset, piece.height);
    return data::WriteMapFile(mapFile);
}

}  // namespace

std::vector<RikPiece> RikPieces(int width, int height)
{
    std::vector<RikPiece> pieces;
    if (width <= 0 || height <= 0) return pieces;
    // A remainder counts as a further piece: a width of 1002000 gives 2 + 1 = 3 columns. The third
    // is 2000 pixels wide and is dropped by the test in the loop, while the second, 502000 wide,
    // reaches the edge.
    const int columns = PieceCount(width), rows = PieceCount(height);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            RikPiece piece{r + 1, c + 1, c * kRikPieceStep, r * kRikPieceStep, 0, 0};
            // The break below leaves only the current row. A thin column is the last of its row,
            // so nothing else is lost; a thin row already fails at its first column, so none of
            // its pieces is kept.
            piece.width = std::min(kRikPieceSize, width - piece.columnOffset);
            piece.height = std::min(kRikPieceSize, height - piece.rowOffset);
            // The rest lies wholly in the overlap, which the piece before already shows.
            if ((columns > 1 && piece.width <= kRikPieceSize - kRikPieceStep) ||
                (rows > 1 && piece.height <= kRikPieceSize - kRikPieceStep))
                break;
            pieces.push_back(piece);
        }
    }
    return pieces;
}

std::string RikPieceName(const std::string& name, int scale, const RikPiece& piece, bool several)
{
    std::string text = name + " (" + std::to_string(scale) + ")";
    if (several) text += " " + std::to_string(piece.row) + "," + std::to_string(piece.column);
    return text;
}

int ImportRikFile(const std::string& rikFileName, const std::string& mapFolder)
{
    const std::string fileName = core::ExtractFileName(rikFileName);
    // The path loses the extension because ".map" is put after the piece name; the title is made
    // from fileName, which keeps it.
    const std::string baseName =
        MapFileFolderOrProgram(NormaliseFolder(mapFolder)) + "/" + core::ChangeFileExt(fileName, "");
    if (!platform::StartRikEngine()) return MapSetFileNotImported;
    const EngineSession session;
    // A map the engine cannot open or measure gets no map file, so it is not counted.
    if (!images::SelectRikMap(rikFileName)) return MapSetFileNotImported;
    const images::RikMapState& map = images::RikMap();
    int width = 0, height = 0;
    if (!images::RikImageSize(map.resolution, map.xMin, map.yMin, map.xMax, map.yMax, width, height))
        return MapSetFileNotImported;
    const int scale = core::RoundHalfEven(map.scale);
    const std::vector<RikPiece> pieces = RikPieces(width, height);
    const bool several = pieces.size() > 1;
    // The &= evaluates WritePiece for every piece, so a read-only file that was kept does not stop
    // the pieces after it; it only changes the result.
    bool everyPiece = true;
    for (const RikPiece& piece : pieces)
        everyPiece &= WritePiece(rikFileName, RikPieceName(baseName, scale, piece, several) + ".map",
                                 RikPieceName(fileName, scale, piece, several), map, piece);
    return everyPiece ? MapSetFileImported : MapSetFileNotImported;
}

}  // namespace mapmaking
