// Drawing the plotted position and the name search's centre with its radius circle on the map.
#pragma once

class QPainter;

namespace mapview {

// (x0, y0): the scroll origin. A marker that cannot be drawn is switched off.
void DrawPlottedPositionMarkers(QPainter& painter, int x0, int y0);

}  // namespace mapview
