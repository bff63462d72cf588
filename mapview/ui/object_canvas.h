// Object drawing that is not tied to one item: proximity circles of waypoints and
// rotated labels, on any painter (screen, printing, image saving).
#pragma once

#include <functional>
#include <string>

class QPainter;

namespace mapview {

// Objects painted straight onto a print strip or a saved image, in image pixels less
// the offsets. Only used slots whose on-map control exists and is visible are drawn;
// useColours false draws black on white (a transparent ground stays transparent).
void DrawWaypointToCanvas(int xOffset, int yOffset, QPainter& painter, int number, bool useColours);
void DrawMapCommentToCanvas(int xOffset, int yOffset, QPainter& painter, int number, bool useColours);
void DrawMapFeatureToCanvas(int xOffset, int yOffset, QPainter& painter, int number, bool useColours);
void DrawEventToCanvas(int xOffset, int yOffset, QPainter& painter, int number);
// Events 1 to 1000, map comments 1 to 500 (when `comments`), map features 1 to 500 and
// waypoints 1 to 1000, in that order.
// aborted: asked between the kinds of objects; true stops the drawing.
void DrawPointObjectsToCanvas(int xOffset, int yOffset, QPainter& painter, bool comments, bool useColours,
                              const std::function<bool()>& aborted = nullptr);

// Mode "print" or "save" draws in image pixels, any other mode in map pixels at the zoom;
// the offsets are subtracted from every pixel.
void DrawProximityCircles(QPainter& painter, const std::string& mode, int xOffset, int yOffset,
                          double zoomPercent);

// A label whose text starts at (x, y), rotated by angle degrees (counter-clockwise), bold
// Arial sized by the zoom, on the ground of [Navigation] "Distance Color" for every label:
// dark grounds carry white text as they are, light ones only darken the map under them.
void DrawRotatedLabel(QPainter& painter, int x, int y, const std::string& text, double angle,
                      double zoomPercent);

}  // namespace mapview
