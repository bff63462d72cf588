// Chart import: a BSB or NOS/GEO chart becomes a map data file that names the chart as
// its image and carries the chart's reference points, projection, datum and outline;
// one chart chosen by the user, or every chart of a folder.
#pragma once

#include <string>

namespace mapmaking {

// The datum chosen in the chart options window: 0 "No Shift .....", else a datum index.
struct TChartImportState {
    int BsbShiftDatumIndex = 0;
};
TChartImportState& ChartImportState();
void ResetChartImportState();

enum ChartImportResult : int {
    ChartImported = 0,     // also when the user cancelled the save dialog
    ChartUnreadable = 1,   // missing, unreadable, no reference point 1, or no chart name
    ChartGeoMissing = 2,   // the ".geo" file of a NOS chart
    ChartGeoUnreadable = 3,
    ChartMapFileKept = 4,  // the existing map file is read-only and the user kept it
};

// Reads the chart's header and writes its map file into mapFolder (the program folder
// when blank). Interactive, it asks for the map file name, then opens the new map. A map
// file that cannot be written throws data::FileWriteError.
int ImportChartToMap(const std::string& chartFileName, const std::string& mapFolder, bool interactive,
                     int shiftDatumIndex);
// File > Import Map > Single BSB or NOS/GEO Chart.
void ImportSingleBsbChart();

struct FolderImportCounts {
    int imported = 0, notImported = 0;
};
// Imports every ".kap" then ".nos" chart of the folder (no sub-folders) silently, from
// and back to the blank map, and shows the counts. Counts are also returned.
FolderImportCounts ImportChartFolder(const std::string& chartFolder, const std::string& mapFolder,
                                     int shiftDatumIndex);

}  // namespace mapmaking
