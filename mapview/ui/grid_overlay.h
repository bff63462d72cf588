// The grids as the renderer's Grids overlay: lines and labels of both grids painted for the
// screen, a printout or a saved image, as the overlay context names the target.
#pragma once

#include "mapview/map_grids.h"
#include "platform/hook.h"

#include <memory>
#include <string>

class QPainter;

namespace mapview {

class MapRenderer;
struct OverlayContext;

// Paints both grids over the area straight from their computation (the lat/lon grid first).
void PaintGrids(QPainter& painter, const GridArea& area, bool calibrationPanelOpen);

// Paints the grids as PaintGrids does, pixel for pixel, computing them only when the view or
// anything else they depend on has changed since the last paint, and drawing only the lines
// and labels that reach the part of the canvas the painter may change (its clip). A screen
// view painted again on a widget or an image is drawn from a kept picture of its lines and
// label backgrounds, the label texts over it.
class GridPainter {
public:
    GridPainter();
    ~GridPainter();
    void Paint(QPainter& painter, const GridArea& area, bool calibrationPanelOpen);

private:
    struct Prepared;
    std::string key_;
    std::unique_ptr<Prepared> grids_;
};
// The area of the grids for a renderer target.
GridArea GridAreaFor(const OverlayContext& context);
// Whether the calibration panel is open (the grids leave its corner of the map free): the
// program fills it, for every renderer with the Grids overlay.
platform::Hook<bool()>& CalibrationPanelOpen();
// Installs the Grids overlay.
void InstallGridOverlay(MapRenderer& renderer);

}  // namespace mapview
