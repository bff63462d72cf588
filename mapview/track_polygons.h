// Filled-polygon tracks: how a track's points fall into polygons and the area of those
// polygons, for the track painter and the area calculation window.
#pragma once

#include <vector>

namespace data {
struct TTrackPointRec;
}

namespace mapview {

inline constexpr int MaxUserTrackPolygonPoints = 15000;
inline constexpr int MaxMapTrackPolygonPoints = 3000;

using TrackPolygon = std::vector<const data::TTrackPointRec*>;

// True when the point closes the polygon gathered so far and starts the next one
// (its NewSegment is odd or 4).
bool StartsTrackPolygon(const data::TTrackPointRec& point);

// The polygons of a track from its first point. A polygon that reaches maxPoints ends the
// gathering there: the rest of the track belongs to no polygon.
std::vector<TrackPolygon> GatherTrackPolygons(const data::TTrackPointRec* head, int maxPoints);

// Sum of the shoelace areas, in square metres, of the polygons of more than 2 points: in
// UTM metres when all of a polygon's points lie in one UTM zone (on the given datum),
// otherwise in image pixels at 100 % (whatever the zoom) times the map's metres per pixel
// in x and in y. A point that cannot be placed on the map leaves its polygon out.
double TrackPolygonArea(const std::vector<TrackPolygon>& polygons, int datum,
                        double metresPerPixelX, double metresPerPixelY);

}  // namespace mapview
