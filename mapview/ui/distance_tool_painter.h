// Drawing of the distance-bearing tool's line, end crosses and leg label, and of the
// marked-position cross, on any painter.
#pragma once

#include <string>

class QPainter;

namespace mapview {

// The marked position's cross (10-pixel arms, width 3) at its map pixel less the offsets.
void DrawMarkedPositionCross(QPainter& painter, int xOffset, int yOffset, int color);

// The tool's line while the mark-position button is down. Mode "print" or "save" works in
// image pixels, any other in map pixels at the zoom; color gray ($808080) draws the whole
// line in gray.
void DrawDistanceBearingLine(QPainter& painter, const std::string& mode, int xOffset, int yOffset,
                             int color, double zoomPercent);

}  // namespace mapview
