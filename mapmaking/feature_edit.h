// The feature editor's engine: for a row of the feature list it finds the region and cell
// under the map centre, loads the feature of that cell and its neighbours into track 1 or
// point set 1 for editing, shows features read-only in other slots, and writes the edited
// feature back cell by cell.
#pragma once

#include "mapmaking/mapcreate_cells.h"

#include <string>
#include <vector>

namespace mapmaking {

struct FeatureEditState;
struct FeatureListRow;

// The image pixel at the centre of the main map view (its scroll position and client size
// at the zoom); false without a view.
bool ViewCentrePixel(int& x, int& y);

// A product path as the library files write it ("c:\data\", "data\R1\") on this system:
// backslashes become slashes, a drive letter stands for the CD mount point, a relative path
// lies in the product's folder, and each part is found without regard to case.
std::string ResolveMapCreatePath(const FeatureEditState& state, const std::string& path);

// The feature of a list row whose region holds the view centre.
struct FeatureRegion {
    std::string featureName;
    CellSource data;       // the region data file
    std::string fullFile;  // its companion
    std::string regionName;
    int row = 0, col = 0;  // the cell under the centre
    bool raster = false;   // the library's name holds "RASTER"
};
// Reads the row's library (PATH goes into the state) for the region that holds the centre
// (lineAreaOnly: TYPE and LAYER kinds other than LINE and AREA are not taken). A library
// that cannot be read has been reported when this returns.
enum class RegionLookup { Found, NoLibrary, NoRegion, LibraryUnreadable };
RegionLookup FindFeatureRegion(FeatureEditState& state, const FeatureListRow& row, double north, double east,
                               FeatureRegion& found, bool lineAreaOnly = false);

// The feature list of the window: one row per layer of every library of the map type (0
// world maps "wms", 1 and 2 smart maps "ims") whose region holds the position and whose
// feature name holds "Kiv" or "Low". Sets the data version from the libraries read.
std::vector<FeatureListRow> BuildFeatureList(FeatureEditState& state, int mapType, double north, double east);

// The status texts of a list row.
std::string EditingStatus(int points);
std::string ViewingStatus(int points);
std::string CompilingStatus();

// Loads the feature of the list row into track 1 or point set 1; false (nothing loaded)
// when its region was not found.
bool OpenFeatureForEdit(FeatureEditState& state, int listRow, const FeatureListRow& row);
// Shows the row's feature read-only in slot row + 10, or hides it when it is shown.
bool ToggleFeatureView(FeatureEditState& state, int listRow, const FeatureListRow& row);
// The current feature's data file at the cell, decoded into the track.
void ShowEncodedCell(FeatureEditState& state, int track, int row, int col);
// Writes track 1 or point set 1, whole, as the current cell (and its companion for lines and
// areas): for an area, or a feature already cut to that cell.
bool SaveCurrentCell(FeatureEditState& state);
// Writes the edited feature back over its neighbourhood; false when nothing or not all was
// written (the user has been told why).
bool SaveFeature(FeatureEditState& state);
// Writes the edited feature's part in the current cell alone, as SaveFeature writes that cell.
bool SaveFeatureCurrentCell(FeatureEditState& state);
// The edited feature came from the current cell alone (an area, or no neighbour inside the
// grid), so that writing that cell writes all of it.
bool FeatureLoadedFromCurrentCellOnly(const FeatureEditState& state);
// Writes track 1 into every cell of the row's region.
bool ProcessAllCells(FeatureEditState& state, int listRow, const FeatureListRow& row);

// Background data read-only: the LINE cells of the product's background libraries that
// touch the view centre, into track 8 (colour $D1721B) or, for the smart maps, track 9.
void ShowBackgroundData(FeatureEditState& state);
void ShowSmartMapBackground(FeatureEditState& state);
// One background library: every region that overlaps the polygon (mercator easting,
// northing pairs) passes its layers' data files to LoadRegionBackground.
void LoadLibraryBackground(FeatureEditState& state, int track, const std::string& library,
                           const std::vector<std::pair<double, double>>& polygon);
// The LINE cells of one data file whose rectangles overlap the polygon.
void LoadRegionBackground(FeatureEditState& state, int track, const std::vector<std::pair<double, double>>& polygon,
                          const std::string& file, int kind, int resolution, const LibraryLine& region);

}  // namespace mapmaking
