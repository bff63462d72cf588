// The map renderer: the map image with its overlays, in their fixed order, onto any paint
// device. The map window paints its three stacked boxes through it; the clipboard copy,
// the benchmark, and printing, image saving and the overview draw the same picture
// through Paint.
#pragma once

#include "mapview/image_blit.h"
#include "mapview/map_grids.h"
#include "mapview/view_reads.h"
#include "platform/hook.h"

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

// The overlays in the order they are drawn (grids last, objects above all). The calibration
// marks lie under all the others, with the marks of the map's points. MapOutlines: the
// outlines of other maps (the index map's).
enum class OverlaySlot {
    CalibrationMarks, MapOutlines, MarkedPositionCross, DistanceBearingLine, MapCreateTileGrid, ElevationSection,
    MapTracks, UserTracks, LiveTrackTail, PointSets, Routes, ActiveRouteLeg, PositionMarkers, NavigationMarks,
    CompassRose, MovingMapOverlays, Grids, Count
};

struct OverlayContext {
    int scrollX = 0, scrollY = 0;  // pane pixel at the window's top-left
    double zoomPercent = 100.0;
    DrawTarget target = DrawTarget::Screen;
    PaneView view;                 // for Print and Image: h, v and client size are image pixels
    QRect area;                    // Print and Image: the whole target (image pixels) the view is a strip of
    // Print only: image pixels per paper millimetre, grid label height, track and route line
    // widths (mm on paper).
    double printScale = 1.0, labelHeight = 3.0;
    double trackLineWidth = 0.4, routeLineWidth = 0.4;
};
using OverlayPainter = std::function<void(QPainter&, const OverlayContext&)>;

// The main window's menu checks that decide what the overlays of the loaded map draw, and
// its box selection. A window's own map (index and regional map) has no such menu: it
// draws the overlays it set.
struct MapDisplayOptions {
    platform::Hook<bool()> ShowTracks{"MapDisplayOptions.ShowTracks"};
    platform::Hook<bool()> ShowRoutes{"MapDisplayOptions.ShowRoutes"};
    platform::Hook<bool()> ShowPoints{"MapDisplayOptions.ShowPoints"};  // the user's point sets
    platform::Hook<bool()> ShowProximityZones{"MapDisplayOptions.ShowProximityZones"};
    platform::Hook<bool()> SelectionModeOn{"MapDisplayOptions.SelectionModeOn"};  // a box selection mode is on
    // The box selection ended: its outline as five lat/lon corners.
    platform::Hook<void(const std::array<double, 10>& outline)> AreaSelected{"MapDisplayOptions.AreaSelected"};
    // The same box as image pixels at 100 %, anchor then corner, as drawn.
    platform::Hook<void(int x1, int y1, int x2, int y2)> BoxDrawn{"MapDisplayOptions.BoxDrawn"};
};

// A printout's view: one strip of the image at 100 %, its pixels read at full resolution
// (null: no image, the strip is white), with the print overlays; the point objects go on
// the strip only when they are not drawn on the printer's own canvas (the map comments
// always do).
struct PrintStripView {
    const images::Bitmap* pixels = nullptr;
    bool pointObjects = false;
    bool colourObjects = true;  // false: the objects on the strip in black on white
    // Lets the event loop run between the overlays; true when Esc asked the run to stop,
    // and the strip goes out with what was drawn so far.
    std::function<bool()> aborted;
};

// The ring about a track point snapped onto track 1, in track 1's colour: a point placed
// by a snapping click or moved onto a line of the track gets the wide ring, one moved onto
// a point of the track the narrow one.
struct SnapRing {
    double lat = 0, lon = 0;
    bool wide = true;
    int PenWidth() const { return wide ? 2 : 1; }
    int Radius() const { return wide ? 9 : 8; }
};

// One view of the map: which part, at which zoom, and the marks of the mouse on it.
struct MapViewState {
    PaneView view;              // scroll position (pane pixels), window and zoomed image size
    double zoomPercent = 100.0;
    double zoomScale = 1.0;     // image pixels per pane pixel
    bool fixedWindow = false;   // the image fits the window: the view bitmap holds it all
    QPoint dragOffset;          // a drag of a view bitmap moves the picture this far
    std::optional<QRect> selectionBox;                      // pane pixels
    std::optional<SnapRing> snapMark;
    // Printing and image saving draw at 100 %: view.h, view.v are then the image pixel at
    // the target's top-left and the client size the size of the target in image pixels.
    DrawTarget target = DrawTarget::Screen;
    QRect area;  // the whole target of which the view is a strip; empty: the view itself
    double printScale = 1.0, labelHeight = 3.0, trackLineWidth = 0.4, routeLineWidth = 0.4;
    std::optional<PrintStripView> print;                    // printing: view.h, view.v is the strip's origin
    // A map a window keeps of its own (index map, regional map), held whole: drawn in place
    // of the loaded map's image, white around it, with the overlays the window set and
    // none of the loaded map's objects, marks and cursor line.
    images::Bitmap* ownImage = nullptr;
};

// A position on a thumbnail of scaleX x scaleY image pixels a pixel (rounded); false when it
// has no place on the map.
bool ThumbnailPixel(double lat, double lon, double scaleX, double scaleY, QPoint& at);

class MapRenderer {
public:
    MapRenderer(BandView& band, MapObjectsLayer& objects) : band_(band), objects_(objects) {}

    // allTargets: the overlay also draws printouts and saved images (it honours the
    // context's target); the others draw on the screen only.
    void SetOverlay(OverlaySlot slot, OverlayPainter painter, bool allTargets = false)
    {
        overlays_[std::size_t(slot)] = std::move(painter);
        allTargets_[std::size_t(slot)] = allTargets;
    }
    MapDisplayOptions& Options() { return options_; }

    // The whole picture: image, marks and overlays.
    void Paint(QPainter& painter, const MapViewState& state);
    // Its three layers, as the window's stacked boxes paint them.
    void PaintImage(QPainter& painter, const MapViewState& state);     // map1Paint
    void PaintMarks(QPainter& painter, const MapViewState& state);     // map2aPaint: marks under the overlays
    void PaintOverlays(QPainter& painter, const MapViewState& state);  // Map3Paint and the objects

    // The image rectangle at 100 %, with the overlays of every target unless bare, its
    // top-left corner at the painter's origin: a strip of the saved image `whole` (empty:
    // the rectangle is the whole saved image). False when the image cannot be read.
    bool PaintImageArea(QPainter& painter, int left, int top, int width, int height, bool bare = false,
                        const QRect& whole = {});

    // The cursor zoom window's square: the 21 x 21 pixels of the map bitmap around an image
    // pixel (the full-resolution image's own unless the bitmap holds only the view), white
    // where the square leaves the picture.
    static constexpr int kZoomSquare = 21;
    QImage ZoomSquare(const MapViewState& state, QPoint imagePixel) const;

    // The image held whole in memory stretched to width x height (the overview's thumbnail).
    QImage Thumbnail(int width, int height) const;
    // The object symbols of the overview on a thumbnail of scaleX x scaleY image pixels a
    // pixel, in their fixed order: while the calibration panel is visible only its points
    // and the corner markers (when cornerMarkers); otherwise the corner markers, the blank
    // map's lat/lon grid, the map-creation tile, features, events, shown tracks, shown point
    // sets, shown routes, the navigation route, waypoints and the moving-map position.
    void PaintOverviewSymbols(QPainter& painter, double scaleX, double scaleY, bool cornerMarkers = false);
    // The shown tracks alone (when the track option is on), each a line in its colour through
    // every k-th point (k its plot interval) and every segment start, on the same scale.
    void PaintThumbnailTracks(QPainter& painter, double scaleX, double scaleY);
    // Each waypoint as a square of that side in its back colour, outlined black, on the same
    // scale.
    static void PaintThumbnailWaypoints(QPainter& painter, double scaleX, double scaleY, int side);
    // Event n (nothing for an empty slot), or every event, as a plus of five pixels in its
    // colour, on the same scale.
    static void PaintThumbnailEvent(QPainter& painter, int n, double scaleX, double scaleY);
    static void PaintThumbnailEvents(QPainter& painter, double scaleX, double scaleY);
    // The overview's symbols that the layers above draw, each in its place of the order.
    enum class OverviewLayer { CalibrationPoints, MapCreateTile, Routes, NavigationRoute, MovingMapPosition, Count };
    using OverviewPainter = std::function<void(QPainter&, double scaleX, double scaleY)>;
    void SetOverviewLayer(OverviewLayer layer, OverviewPainter painter)
    {
        overviewLayers_[std::size_t(layer)] = std::move(painter);
    }

    // Forces the view readers to redraw at the next paint.
    void ForgetPaintKey() { lastPaintKey_.h = -1; }

private:
    void DrawViewReaders(const MapViewState& state);
    BlitRect VisibleSource(const MapViewState& state) const;
    static OverlayContext ContextOf(const MapViewState& state);
    void RunOverlay(QPainter& painter, OverlaySlot slot, const OverlayContext& context) const;
    void PaintTargetOverlays(QPainter& painter, const MapViewState& state);
    void PaintOwnImage(QPainter& painter, const MapViewState& state);
    void PaintCursorLine(QPainter& painter, const PaneView& view) const;

    BandView& band_;
    MapObjectsLayer& objects_;
    MapDisplayOptions options_;
    std::array<OverlayPainter, std::size_t(OverlaySlot::Count)> overlays_;
    std::array<bool, std::size_t(OverlaySlot::Count)> allTargets_{};
    void RunOverviewLayer(QPainter& painter, OverviewLayer layer, double scaleX, double scaleY) const;
    // Named seams, so that a layer the start-up leaves unjoined is loud, not blank.
    using OverviewHook = platform::Hook<void(QPainter&, double scaleX, double scaleY)>;
    std::array<OverviewHook, std::size_t(OverviewLayer::Count)> overviewLayers_{
        OverviewHook{"SetOverviewLayer(CalibrationPoints)"}, OverviewHook{"SetOverviewLayer(MapCreateTile)"},
        OverviewHook{"SetOverviewLayer(Routes)"}, OverviewHook{"SetOverviewLayer(NavigationRoute)"},
        OverviewHook{"SetOverviewLayer(MovingMapPosition)"}};
    struct PaintKey {
        int h = -1, v = -1, W = -1, H = -1;
        double zoom = -1;
    } lastPaintKey_;
    QImage frame_;  // the copy of the visible image, for targets that cannot take it directly
};

}  // namespace mapview
