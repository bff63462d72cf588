// The map renderer: the map image with its overlays, in their fixed order, onto any paint
// device. The map window paints its three stacked boxes through it; the clipboard copy,
// the benchmark, and printing, image saving and the overview draw the same picture
// through Paint.
#pragma once

#include "mapview/view_reads.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <utility>

class QPainter;

namespace mapview {

class MapObjectsLayer;

// The overlays in the order they are drawn (grids last, objects above all).
enum class OverlaySlot {
    MarkedPositionCross, DistanceBearingLine, MapCreateTileGrid, ElevationSection, MapTracks, UserTracks,
    PointSets, Routes, NavigationMarks, PositionMarkers, CompassRose, MovingMapOverlays, Grids, CalibrationMarks, Count
};

struct OverlayContext {
    int scrollX = 0, scrollY = 0;  // pane pixel at the window's top-left
    double zoomPercent = 100.0;
};
using OverlayPainter = std::function<void(QPainter&, const OverlayContext&)>;

// Menu checks that decide what the overlays draw (menu items found by name; true when
// the item does not exist).
struct MapDisplayOptions {
    std::function<bool()> ShowTracks, ShowPoints, ShowRoutes, ShowProximityZones;
    std::function<bool()> CalibrationPanelVisible;
    std::function<bool()> SelectionModeOn;    // a box selection mode is on
    // The box selection ended: its outline as five lat/lon corners.
    std::function<void(const std::array<double, 10>& outline)> AreaSelected;
};

// A printout's view: one strip of the image at 100 %, its pixels read at full resolution
// (null: no image, the strip is white), with the print overlays; the point objects go on
// the strip only when they are not drawn on the printer's own canvas.
struct PrintStripView {
    const images::Bitmap* pixels = nullptr;
    bool pointObjects = false;
};

// One view of the map: which part, at which zoom, and the marks of the mouse on it.
struct MapViewState {
    PaneView view;              // scroll position (pane pixels), window and zoomed image size
    double zoomPercent = 100.0;
    double zoomScale = 1.0;     // image pixels per pane pixel
    bool fixedWindow = false;   // the image fits the window: the view bitmap holds it all
    QPoint dragOffset;          // a drag of a view bitmap moves the picture this far
    std::optional<QRect> selectionBox;                      // pane pixels
    std::optional<std::pair<double, double>> snapMark;      // lat, lon of a snapped track point
    std::optional<PrintStripView> print;                    // printing: view.h, view.v is the strip's origin
};

class MapRenderer {
public:
    MapRenderer(BandView& band, MapObjectsLayer& objects) : band_(band), objects_(objects) {}

    void SetOverlay(OverlaySlot slot, OverlayPainter painter) { overlays_[std::size_t(slot)] = std::move(painter); }
    MapDisplayOptions& Options() { return options_; }

    // The whole picture: image, marks and overlays.
    void Paint(QPainter& painter, const MapViewState& state);
    // Its three layers, as the window's stacked boxes paint them.
    void PaintImage(QPainter& painter, const MapViewState& state);     // map1Paint
    void PaintMarks(QPainter& painter, const MapViewState& state);     // map2aPaint
    void PaintOverlays(QPainter& painter, const MapViewState& state);  // Map3Paint and the objects

    // Forces the view readers to redraw at the next paint.
    void ForgetPaintKey() { lastPaintKey_.h = -1; }

private:
    void DrawViewReaders(const MapViewState& state);
    void PaintPrintOverlays(QPainter& painter, const MapViewState& state);
    void PaintCursorLine(QPainter& painter, const PaneView& view) const;

    BandView& band_;
    MapObjectsLayer& objects_;
    MapDisplayOptions options_;
    std::array<OverlayPainter, std::size_t(OverlaySlot::Count)> overlays_;
    struct PaintKey {
        int h = -1, v = -1, W = -1, H = -1;
        double zoom = -1;
    } lastPaintKey_;
    QImage frame_;  // the copy of the visible image, for targets that cannot take it directly
};

}  // namespace mapview
