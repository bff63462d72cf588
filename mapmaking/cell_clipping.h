// The geometry of the feature editor's cells: cutting the edited track or point set to one
// cell before the cell is written, and the outlines of the loaded cells and of the region
// that the map draws while a feature is edited.
#pragma once

#include <vector>

namespace mapmaking {

struct FeatureEditState;
struct RegionGrid;

// Cell (row, col) in whole mercator units: Emin = Trunc(col * dx + x0), Emax = Emin + dx.
struct CellBounds {
    long long eastMin = 0, northMin = 0, eastMax = 0, northMax = 0;
};
CellBounds BoundsOfCell(const RegionGrid& grid, int row, int col);

// The crossing of segment P-Q with edge A-B, each coordinate rounded to a whole unit;
// false for parallel lines or when the crossing lies outside either piece.
bool SegmentCrossing(double& east, double& north, double aEast, double aNorth, double bEast, double bNorth,
                     double qEast, double qNorth, double pEast, double pNorth);
double PointDistance(double east1, double north1, double east2, double north2);

// The part of the source track inside the cell shrunk by one unit on each side (positions
// snapped to 5 units for the test), with the crossing points on the shrunk edges, into
// scratch track 75 and then onto track 1 (emptied first with `clear`). Track 1 is left
// alone when the source has fewer than 2 points. False when the user kept scratch track 75.
bool ClipTrackToCell(FeatureEditState& state, int sourceTrack, bool clear, const RegionGrid& grid, int row, int col);
// The points of the source set inside the full cell into scratch set 75 and onto set 1.
bool ClipPointsToCell(FeatureEditState& state, int sourceSet, bool clear, const RegionGrid& grid, int row, int col);

// The outlines the map draws while a feature is edited: the loaded cells (only the current
// one for an AREA feature) and the whole region, as lat/lon corner rings in the working
// datum. Empty unless a feature is open (cell width not 0 and editing active).
struct CellOutline {
    double lat[4]{}, lon[4]{};  // south-west, south-east, north-east, north-west
    bool region = false;        // the region's outline (drawn wide and blue)
};
std::vector<CellOutline> TileGridOutlines(const FeatureEditState& state);
// The current cell alone, as the overview marks it; false unless a feature is open.
bool CurrentCellOutline(const FeatureEditState& state, CellOutline& outline);

}  // namespace mapmaking
