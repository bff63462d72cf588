// The grids as the renderer's Grids overlay: lines and labels of both grids painted for the
// screen, a printout or a saved image, as the overlay context names the target.
#pragma once

#include "mapview/map_grids.h"

#include <functional>

class QPainter;

namespace mapview {

class MapRenderer;
struct OverlayContext;

// Paints both grids over the area (the lat/lon grid first).
void PaintGrids(QPainter& painter, const GridArea& area, bool calibrationPanelOpen);
// The area of the grids for a renderer target.
GridArea GridAreaFor(const OverlayContext& context);
// Installs the Grids overlay; calibrationPanelOpen may be empty (never open).
void InstallGridOverlay(MapRenderer& renderer, std::function<bool()> calibrationPanelOpen);

}  // namespace mapview
