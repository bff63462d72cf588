// Drawing of point sets on any painter: the user sets that are shown and the loaded map's
// sets, each point a marker and a label in the set's shape, colours and label mode.
#pragma once

#include <string>

class QPainter;

namespace mapview {

struct TrackDrawContext;

// One point at pixel (x, y): marker of half-size `size` in `shape` (0 circle, 1 ellipse
// twice as wide, 2 square, 3 rectangle twice as wide, 4 triangle pointing down, others
// none) and the label by `labelMode` (0 centred above, 1 rotated by `angle` degrees and
// centred on the point without marker, 2 marker only, 3 left of the marker; others as 0).
// Pen, brush and font are the caller's.
void DrawPointMarkerAndLabel(QPainter& painter, int x, int y, int size, const std::string& label, int angle,
                             int labelMode, int shape);

// User sets 1..75 that are shown; on screen only points inside the context's clip area.
// The context's offsets, zoom, other-scale flag and calibration-panel flag apply as for
// tracks.
void DrawPointSets(QPainter& painter, const TrackDrawContext& context);
// User sets 1..75 that are shown, each point a circle of radius 2 in the set's colours, on a
// thumbnail of scaleX x scaleY image pixels a pixel.
void DrawPointSetsOnThumbnail(QPainter& painter, double scaleX, double scaleY);
// Map sets 1..50, all points.
void DrawMapPointSets(QPainter& painter, const TrackDrawContext& context);

}  // namespace mapview
