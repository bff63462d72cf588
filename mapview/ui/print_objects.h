// Waypoints, events and map features drawn on the printer's own canvas over a printed map
// page: sized in millimetres on paper from the printer's resolution and the object scale,
// so that symbols and labels stay sharp at any map scale. Only what the map shows prints.
#pragma once

#include "mapview/ui/map_print.h"

#include <string>

class QPainter;

namespace mapview {

// The back colour that means "no label box".
constexpr int kNoLabelBox = 13158342;

void PrintEventOnPage(QPainter& painter, const PagePlacement& page, int event);
void PrintMapFeatureOnPage(QPainter& painter, const PagePlacement& page, int feature);
void PrintWaypointsOnPage(QPainter& painter, const PagePlacement& page);
// Events 1 to 1000, features 1 to 500, then the waypoints.
void PrintPointObjectsOnPage(QPainter& painter, const PagePlacement& page);

// The marker file beside the program that sends the objects into the strips instead.
bool PointObjectsOnStrips(const std::string& programFolder);

}  // namespace mapview
