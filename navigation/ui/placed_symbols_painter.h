// Draws the symbols that client programs place on the map, over the moving-map pointer:
// each as its bitmap from the program's "symbols" folder or as a green numbered disc, with
// its label when labels are on.
#pragma once

class QPainter;

namespace navigation {

// originX, originY: the map pixel (current zoom) at the painter's top-left.
void DrawAvlObjects(QPainter& painter, int originX, int originY, double zoomPercent);

}  // namespace navigation
