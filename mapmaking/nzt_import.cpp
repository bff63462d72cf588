// NZT tile sets: the column range of each part from its row folders, one map file a part.
#include "mapmaking/nzt_import.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "core/globals.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "data/calibration_engine.h"
#include "data/map_calibration.h"
#include "data/map_file.h"
#include "geodesy/datums.h"
#include "geodesy/national_grids.h"
#include "mapmaking/import_support.h"
#include "mapmaking/map_set_import.h"
#include "platform/folder_walk.h"

namespace mapmaking {

namespace {

// 78 rows of 500 pixels make each part 39000 pixels high. The first part's last row is 92000 + 77
// * 500 = 130500, which is the third part's first row, so the parts overlap.
constexpr int RowsPerPart = 78;
constexpr int TileUnits = 500;  // tens of metres a tile, and pixels a tile
// Starting value of the minimum. When no tile is found it stays above the maximum of 0, which is
// how ImportNztTileMaps recognises an empty part.
constexpr int NoColumn = 99999999;

struct NztPart {
    int firstRow;
    const char* suffix;
};
constexpr NztPart Parts[] = {
    {92000, " Sth Island (top)"}, {111500, " Sth Island (middle)"}, {130500, " Sth Island (bottom)"}};

// The smallest and largest tile column of the part's row folders.
void ColumnRange(const std::string& source, int firstRow, int& minimum, int& maximum)
{
    minimum = NoColumn;
    maximum = 0;
    for (int r = 0; r < RowsPerPart; ++r) {
        // Row folders are named by six digits in steps of 500: the first part starts with
        // "092000", then "092500".
        const std::string folder = source + "/" + core::PadLeftZeros(std::to_string(firstRow + r * TileUnits), 6);
        std::vector<platform::FolderEntry> entries;
        platform::ListFolder(folder, entries);  // a row without a folder has no tiles
        for (const platform::FolderEntry& entry : entries) {
            const std::string& name = entry.name;
            if (core::UpperCaseText(std::filesystem::path(name).extension().string()) != ".JPG") continue;
            int column = 0;
            // The column is the file name up to its first dot; a JPEG whose name is not a whole
            // number is passed over.
            if (!core::TryStrToInt(name.substr(0, name.find('.')), column)) continue;
            minimum = std::min(minimum, column);
            maximum = std::max(maximum, column);
        }
    }
}

// Gives the conversion the shape that SetGridCorners calls. The datum argument is ignored, as the
// grid conversion takes none.
bool NzmgCorner(double easting, double northing, int /*datum*/, double& lat, double& lon)
{
    return geodesy::NzmgToLatLon(lat, lon, easting, northing);
}

}  // namespace

int ImportNztTileMaps(const std::string& sourceFolder, const std::string& mapFolder)
{
    const std::string name = core::ExtractFileName(sourceFolder);
    // Cuts the folder name at its last dot. Without a dot find_last_of gives npos, and the minimum
    // with the size keeps the whole name.
    const std::string base =
        MapFileFolderOrProgram(mapFolder) + "/" + name.substr(0, std::min(name.find_last_of('.'), name.size()));
    int written = 0;
    for (const NztPart& part : Parts) {
        int minimum = 0, maximum = 0;
        ColumnRange(sourceFolder, part.firstRow, minimum, maximum);
        if (minimum > maximum) continue;  // no tile in any row folder: no map
        // Both end columns count, hence the added tile: columns 10000 to 12500 give (2500 + 500) /
        // 500 * 500 = 3000 pixels, which is six tiles.
        const int width = (maximum - minimum + TileUnits) / TileUnits * TileUnits;
        const int height = RowsPerPart * TileUnits;
        // Tile numbers count tens of metres from fixed grid origins, the rows running south.
        // Column 10000 gives easting 1900000 and row 92000 gives northing 6080000.
        const double leftEasting = minimum * 10.0 + 1800000, topNorthing = 7000000 - part.firstRow * 10.0;

        ResetMapStateForImport();
        data::Calibration().MapProjectionName = "(NZG) New Zealand Grid";
        data::Calibration().MapDatumName = "Geodetic Datum 1949";
        core::TheMapSession().MapImageFileName = sourceFolder + ".NZT";
        core::TheMapSession().MapName =
            core::Truncated(core::FileNameAsText(core::TheMapSession().MapImageFileName), 50);
        // The size comes from the tile range, as no single image is opened here to ask for it.
        core::TheMapSession().MapImageWidth = width;
        core::TheMapSession().MapImageHeight = height;
        core::TheMapSession().SourceDatumIndex = geodesy::FindDatumIndex(data::Calibration().MapDatumName);
        SetGridCorners(width, height, leftEasting, topNorthing, leftEasting + width * 10.0, topNorthing - height * 10.0,
                       NzmgCorner);
        data::CalculateMapCalibration();
        data::ComputeMapScale(0, 0);
        core::ClearMapObjectLists();
        // Left easting, width, top northing and height in this order, for example
        // "NZ260-S,1900000,3000,6080000,39000".
        data::MapFile().MapCode = "NZ260-S," + std::to_string(core::TruncToInt(leftEasting)) + "," + std::to_string(width) +
                                  "," + std::to_string(core::TruncToInt(topNorthing)) + "," + std::to_string(height);
        // A part that cannot be written is left out of the count, and the remaining parts are
        // still tried.
        if (data::WriteMapFile(base + part.suffix + ".map")) ++written;
    }
    return written;
}

}  // namespace mapmaking
