// Cutting the edited feature to one cell, and the cell outlines (see the header).
#include "mapmaking/cell_clipping.h"

#include "core/string_helpers.h"
#include "core/unknown_values.h"
#include "data/point_sets.h"
#include "data/polygons.h"
#include "data/track_store.h"
#include "mapmaking/feature_edit_state.h"
#include "mapmaking/mapcreate_cells.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace mapmaking {

// Cuts an edited track or point set down to one grid cell and builds the lat/lon outlines drawn
// around cells. The cell bounds worked out here in whole mercator units are the common base of the
// clipping and of the outlines. Both clipping functions collect their result in scratch slot 75
// and only then empty slot 1, if asked, and copy the result onto it. That order lets slot 1 itself
// be the source. Slot 75 cannot be, because it is emptied before the source is read.
CellBounds BoundsOfCell(const RegionGrid& grid, int row, int col)
{
    CellBounds b;
    // The origin is added before truncating, and the far edge is the near edge plus the cell size,
    // so a cell keeps its exact width. With a width of 1000 and an origin of 500.7, column 2 runs
    // from 2500 to 3500.
    b.eastMin = (long long)std::trunc(double(col) * grid.cellWidth + grid.originEast);
    b.northMin = (long long)std::trunc(double(row) * grid.cellHeight + grid.originNorth);
    b.eastMax = b.eastMin + grid.cellWidth;
    b.northMax = b.northMin + grid.cellHeight;
    return b;
}

bool SegmentCrossing(double& east, double& north, double aEast, double aNorth, double bEast, double bNorth,
                     double qEast, double qNorth, double pEast, double pNorth)
{
    const double dE = qEast - pEast, dN = qNorth - pNorth;  // d = Q - P
    const double eE = bEast - aEast, eN = bNorth - aNorth;  // e = B - A
    // Solves P + t*d = A + u*e with cross products. For P (0, 5), Q (10, 5) and an edge from (4,
    // 0) to (4, 10) the denominator is 100, t is 0.4 and u is 0.5, which gives the crossing (4,
    // 5).
    const double denominator = dE * eN - dN * eE;
    // Zero also results when either piece has no length. The return avoids a division by zero and
    // leaves east and north unchanged.
    if (denominator == 0.0) return false;
    const double wE = aEast - pEast, wN = aNorth - pNorth;
    const double t = (wE * eN - wN * eE) / denominator;
    const double u = (wE * dN - wN * dE) / denominator;
    // Both ends count as part of a piece, so a line through a cell corner reports a crossing with
    // each of the two edges that meet there.
    if (t < 0.0 || t > 1.0 || u < 0.0 || u > 1.0) return false;
    east = std::nearbyint(pEast + t * dE);
    north = std::nearbyint(pNorth + t * dN);
    return true;
}

double PointDistance(double east1, double north1, double east2, double north2)
{
    return std::sqrt((east1 - east2) * (east1 - east2) + (north1 - north2) * (north1 - north2));
}

namespace {

struct Snapped {
    double east, north;
};

// The snapped position serves the inside test and the crossing search only; a point that is kept
// goes into the track with its own latitude and longitude.
Snapped SnapToFive(const FeatureEditState& state, const data::TTrackPointRec& p)
{
    const CellPoint at = ToCellPoint(state, p.Lat, p.Lon, false);
    return {std::trunc(core::RoundToStep(double(at.east), 5)), std::trunc(core::RoundToStep(double(at.north), 5))};
}

void AppendTo(int track, int newSegment, double date, double altitude, double lon, double lat)
{
    // The count rises only when the point was really added, which keeps it in step with the list.
    if (data::AddTrackPoint(track, newSegment, date, altitude, lon, lat))
        ++data::TrackTable[std::size_t(track)].PointCount;
}

}  // namespace

bool ClipTrackToCell(FeatureEditState& state, int sourceTrack, bool clear, const RegionGrid& grid, int row, int col)
{
    const CellBounds b = BoundsOfCell(grid, row, col);
    // A cell from 2500 to 3500 is tested as 2501 to 3499. When cell edges are multiples of 5, a
    // snapped position cannot lie on a shrunk edge, so a point is not both kept as inside and
    // found again as a crossing.
    const double w = double(b.eastMin + 1), s = double(b.northMin + 1), e = double(b.eastMax - 1),
                 n = double(b.northMax - 1);
    auto inside = [&](const Snapped& p) { return p.east >= w && p.east <= e && p.north >= s && p.north <= n; };
    const std::array<std::array<double, 4>, 4> edges{{{w, s, w, n}, {w, s, e, s}, {e, s, e, n}, {w, n, e, n}}};

    if (!ClaimScratchTrack(state, 75)) return false;
    data::ClearTrack(75, false);
    // A source this short returns true before track 1 is touched, even when clear is set.
    if (data::TrackTable[std::size_t(sourceTrack)].PointCount < 2) return true;

    bool anyAppended = false;
    for (const data::TTrackPointRec* p = data::TrackTable[std::size_t(sourceTrack)].Head; p; p = p->Next) {
        const Snapped sp = SnapToFive(state, *p);
        // Stays true while the point is outside, so that the first crossing opens a new segment.
        // When a line passes right through the cell, its entry crossing starts a segment and its
        // exit crossing continues it.
        bool startNext = true;
        if (inside(sp)) {
            AppendTo(75, (p->NewSegment == 1 || !anyAppended) ? 1 : 0, p->Date, p->Altitude, p->Lon, p->Lat);
            anyAppended = true;
            startNext = false;
        }
        const data::TTrackPointRec* q = p->Next;
        // The gap between two segments of the source is no line and must not produce crossings.
        if (!q || q->NewSegment == 1) continue;
        const Snapped sq = SnapToFive(state, *q);
        std::vector<Snapped> crossings;
        for (const auto& edge : edges) {
            Snapped c{};
            if (SegmentCrossing(c.east, c.north, edge[0], edge[1], edge[2], edge[3], sq.east, sq.north, sp.east,
                                sp.north))
                crossings.push_back(c);
        }
        // In the order the segment meets them, so the piece keeps its direction.
        std::sort(crossings.begin(), crossings.end(), [&sp](const Snapped& a, const Snapped& c) {
            return PointDistance(a.east, a.north, sp.east, sp.north) <
                   PointDistance(c.east, c.north, sp.east, sp.north);
        });
        for (const Snapped& c : crossings) {
            double lat = 0, lon = 0;
            // Crossings exist only in mercator units and are converted back here; they take the
            // date and altitude of the point where the line starts.
            FromMercator(state, std::int64_t(c.north), std::int64_t(c.east), lat, lon);
            AppendTo(75, (startNext || !anyAppended) ? 1 : 0, p->Date, p->Altitude, lon, lat);
            anyAppended = true;
            startNext = false;
        }
    }
    if (clear) data::ClearTrack(1, false);
    data::TrackTable[1].TrackShown = true;
    for (const data::TTrackPointRec* p = data::TrackTable[75].Head; p; p = p->Next)
        AppendTo(1, p->NewSegment, p->Date, p->Altitude, p->Lon, p->Lat);
    return true;
}

bool ClipPointsToCell(FeatureEditState& state, int sourceSet, bool clear, const RegionGrid& grid, int row, int col)
{
    if (!ClaimScratchPointSet(state, 75)) return false;
    const CellBounds b = BoundsOfCell(grid, row, col);
    const std::array<data::PolyPoint, 4> cell{{{double(b.eastMin), double(b.northMin)},
                                               {double(b.eastMax), double(b.northMin)},
                                               {double(b.eastMax), double(b.northMax)},
                                               {double(b.eastMin), double(b.northMax)}}};
    data::ClearPointSet(75, false);
    // The source set's label mode and marker shape are changed too, not just those of the scratch
    // set.
    for (int set : {75, sourceSet}) {
        data::PointSetTable[std::size_t(set)].LabelMode = 1;
        data::PointSetTable[std::size_t(set)].MarkerShape = 0;
    }
    for (const data::PointRecord* p = data::PointSetTable[std::size_t(sourceSet)].Head; p; p = p->Next) {
        // Points are tested at their unsnapped position against the full cell, unlike the track's
        // shrunk one.
        const CellPoint at = ToCellPoint(state, p->Lat, p->Lon, false);
        if (!data::PointInArea(4, cell, double(at.east), double(at.north))) continue;
        // NoAltitude is passed where the second loop passes Value, so the source point's own Value
        // does not reach set 1.
        if (data::AddPoint(75, p->Name, p->Aux1, p->Rotation, core::NoAltitude, p->Aux3, p->Aux2, p->Lon, p->Lat))
            ++data::PointSetTable[75].PointCount;
    }
    if (clear) data::ClearPointSet(1, false);
    data::TPointSet& one = data::PointSetTable[1];
    one.SetShown = true;
    one.LabelMode = 1;
    one.MarkerShape = 0;
    for (const data::PointRecord* p = data::PointSetTable[75].Head; p; p = p->Next)
        if (data::AddPoint(1, p->Name, p->Aux1, p->Rotation, p->Value, p->Aux3, p->Aux2, p->Lon, p->Lat))
            ++one.PointCount;
    return true;
}

namespace {

CellOutline Ring(const FeatureEditState& state, double e0, double n0, double e1, double n1, bool region)
{
    CellOutline o;
    // The corners run south-west, south-east, north-east, north-west, and the first is not
    // repeated to close the ring.
    const double es[4] = {e0, e1, e1, e0}, ns[4] = {n0, n0, n1, n1};
    for (int i = 0; i < 4; ++i) FromMercator(state, std::int64_t(ns[i]), std::int64_t(es[i]), o.lat[i], o.lon[i]);
    o.region = region;
    return o;
}

CellOutline CellRing(const FeatureEditState& state, const RegionGrid& grid, int row, int col)
{
    const CellBounds b = BoundsOfCell(grid, row, col);
    return Ring(state, double(b.eastMin), double(b.northMin), double(b.eastMax), double(b.northMax), false);
}

}  // namespace

std::vector<CellOutline> TileGridOutlines(const FeatureEditState& state)
{
    std::vector<CellOutline> outlines;
    if (state.CellWidth == 0 || !state.FeatureEditActive) return outlines;
    const RegionGrid grid = state.Grid();
    const bool area = state.FeatureKind == kAreaKind;
    // One neighbour row and two neighbour columns give up to 3 x 5 = 15 cells; those beyond the
    // region's border are dropped by the Contains test.
    const int dr = area ? 0 : state.NeighbourRows, dc = area ? 0 : state.NeighbourCols;
    for (int r = state.FeatureRow - dr; r <= state.FeatureRow + dr; ++r)
        for (int c = state.FeatureCol - dc; c <= state.FeatureCol + dc; ++c)
            if (grid.Contains(r, c)) outlines.push_back(CellRing(state, grid, r, c));
    // Truncated just as BoundsOfCell does for row 0, column 0, so the region's south-west corner
    // coincides with that cell's.
    const double x0 = std::trunc(grid.originEast), y0 = std::trunc(grid.originNorth);
    outlines.push_back(
        Ring(state, x0, y0, x0 + double(grid.cellWidth) * grid.cols, y0 + double(grid.cellHeight) * grid.rows, true));
    return outlines;
}

bool CurrentCellOutline(const FeatureEditState& state, CellOutline& outline)
{
    if (state.CellWidth == 0 || !state.FeatureEditActive) return false;
    // The row and column are not tested against the grid here, and outline is left unchanged when
    // the function returns false.
    outline = CellRing(state, state.Grid(), state.FeatureRow, state.FeatureCol);
    return true;
}

}  // namespace mapmaking
