// Dragging the map with the mouse: the press point is remembered, the picture follows
// the mouse without reading the image, and the release scrolls the map there and, for
// the kinds whose bitmap holds only the visible part, reads that part again.
#pragma once

#include <QPoint>
#include <Qt>

namespace mapview {

class MapPane;
struct PaneView;

// The mouse position kept so that the scroll position it gives stays inside the image
// (pane pixels; start: the press point).
QPoint ClampDragPoint(QPoint mouse, QPoint start, const PaneView& view);

void DragMapStart(MapPane& pane, Qt::MouseButton button, QPoint panePixel);
void DragMapMove(MapPane& pane, QPoint panePixel);
void DragMapEnd(MapPane& pane, Qt::MouseButton button, QPoint panePixel);
// The drag start; (-1, -1) when no drag is pending.
QPoint DragStart();

}  // namespace mapview
