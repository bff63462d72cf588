// Shapefile export: the waypoints or point set 1 as Point shapes, the 75 user tracks as one
// PolyLine shape per continuous section, each with its dBase attribute table, positions in
// latitude/longitude or a grid of the vector-file options. The ".shp", ".shx" and ".dbf" are
// written under temporary names and renamed over the targets only when all three are complete.
#pragma once

#include "data/vector_file_options.h"

#include <string>

namespace data {

// The menu commands: 0 when written or the file dialog was cancelled, 1 when the options
// were cancelled (nothing written then).
int ExportWaypointsToShapefile();
int ExportPointSetToShapefile();
int ExportTracksToShapefile();

// The same without questions: the three files of `shpPath` from the stores; false after a
// file error was reported.
bool WriteWaypointsShapefile(const std::string& shpPath, const VectorFileOptions& options);
bool WritePointSetShapefile(const std::string& shpPath, const VectorFileOptions& options);
bool WriteTracksShapefile(const std::string& shpPath, const VectorFileOptions& options);

}  // namespace data
