// The live layers of the moving map and of navigation over the map window: the active
// route with its current leg and leg labels (the ActiveRouteLeg slot), the line to the
// target and the "Start" mark (the NavigationMarks slot); the range rings, projected track
// line, pointer and the gap from the logged track to the position (the MovingMapOverlays
// slot).
#pragma once

#include "platform/hook.h"
#include <functional>
#include <string>

class QPainter;

namespace navigation {

// What the overlays ask of the main window: pixels of positions at the current zoom
// (false when no map is placed) and whether the track replay window is showing.
struct OverlayLinks {
    platform::Hook<bool()> ReplayWindowVisible{"OverlayLinks.ReplayWindowVisible"};
    platform::Hook<bool(int waypoint)> WaypointDragged{"OverlayLinks.WaypointDragged"};
};

// hOff, vOff: the pane pixel at the painter's top-left.
void DrawActiveRouteLeg(QPainter& p, const OverlayLinks& links, int hOff, int vOff, double zoomPercent);
void DrawNavigationLine(QPainter& p, const OverlayLinks& links, int hOff, int vOff);
void DrawNavigationStartMark(QPainter& p, int hOff, int vOff, double zoomPercent);
void DrawLiveTrackTail(QPainter& p, const OverlayLinks& links, int hOff, int vOff);
void DrawMovingMapPosition(QPainter& p, int hOff, int vOff, double zoomPercent);

// The overview's marks, on a thumbnail of scaleX x scaleY image pixels a pixel: the route
// being navigated as lines between its consecutive waypoints in the route colour, and the
// moving-map position once set as a red circle of radius 5 with a cross.
void DrawOverviewNavigationRoute(QPainter& p, double scaleX, double scaleY);
void DrawOverviewPosition(QPainter& p, double scaleX, double scaleY);

// Where a leg label goes: its start pixel (before the offsets) and angle, from the end
// pixels of the leg and the text width; false when the leg gives no direction.
struct LegLabelPlace {
    int x = 0, y = 0;
    double angle = 0;
};
bool PlaceLegLabel(int x1, int y1, int x2, int y2, int textWidth, LegLabelPlace& place);
// " d  b° Tr " (or " Mg ") of a leg.
std::string LegLabelText(double fromLat, double fromLon, double toLat, double toLon);

}  // namespace navigation
