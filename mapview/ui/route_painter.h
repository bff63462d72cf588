// Drawing of the routes on any painter: every shown route of the listed range as straight
// segments between its linked waypoints, then the route selected in the route editor again,
// half as wide once more, on top. Only segments: the waypoints show through their controls.
#pragma once

class QPainter;

namespace mapview {

struct RouteDrawContext {
    // Printing and image saving (mode 111): image pixels at 100 % zoom, no clipping.
    bool OtherScale = false;
    double ZoomPercent = 100.0;
    // Other scale only: image pixels per drawn pixel (a thumbnail's reduction).
    double ImageScaleX = 1.0, ImageScaleY = 1.0;
    // Subtracted from every pixel: the scroll position on screen, the strip's corner otherwise.
    int XOffset = 0, YOffset = 0;
    // WidthScale non-zero: pen width round(WidthScale x WidthBasis), at least 1.
    double WidthBasis = 0.0, WidthScale = 0.0;
    // On screen: the visible map area widened by the margin, map pixels (before the offsets).
    int ClipLeft = 0, ClipTop = 0, ClipRight = 0, ClipBottom = 0;
    // The routes listed (route editor numbering) and the selected one, -1 when none or the
    // editor is hidden.
    int FirstRoute = 1, RouteCount = 20, SelectedRoute = -1;
    int LineWidth = 2;        // [Routes] "Route Line Width"
    int DraggedWaypoint = 0;  // slot of a waypoint being dragged, 0 none
};

void DrawRoutes(QPainter& painter, const RouteDrawContext& context);

}  // namespace mapview
