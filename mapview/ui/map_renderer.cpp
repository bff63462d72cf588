// The map renderer: image, cursor line, marks and overlays in their fixed order.
#include "mapview/ui/map_renderer.h"

#include "core/globals.h"
#include "core/startup_services.h"
#include "core/units.h"
#include "data/map_pixel.h"
#include "data/track_store.h"
#include "images/map_image_loader.h"
#include "mapview/ui/bitmap_painter.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/object_symbols.h"

#include <QPainter>

#include <algorithm>

namespace mapview {

namespace {

constexpr QRgb kMarginColour = 0xFFF0F0F0;

int Round(double value) { return app::RoundHalfEven(value); }

bool Check(const std::function<bool()>& hook) { return !hook || hook(); }

}  // namespace

void MapRenderer::Paint(QPainter& painter, const MapViewState& state)
{
    if (!state.print) {
        PaintImage(painter, state);
        PaintMarks(painter, state);
        PaintOverlays(painter, state);
        return;
    }
    // The objects are placed for the strip at 100 % while it is drawn, then for the window again.
    const MapViewport screen = objects_.Viewport();
    objects_.SetViewport({100.0, state.view.h, state.view.v, state.view.clientWidth, state.view.clientHeight});
    const QRect strip(0, 0, state.view.clientWidth, state.view.clientHeight);
    if (state.print->pixels)
        DrawBitmapStretch(painter, *state.print->pixels, {0, 0, strip.width(), strip.height()}, {}, strip.width(),
                          strip.height(), frame_);
    else
        painter.fillRect(strip, Qt::white);
    painter.save();
    painter.setClipRect(strip, Qt::IntersectClip);
    PaintMarks(painter, state);
    PaintPrintOverlays(painter, state);
    painter.restore();
    objects_.SetViewport(screen);
}

void MapRenderer::DrawViewReaders(const MapViewState& state)
{
    images::ImageReader* reader = images::LoadedImageState().reader.get();
    if (!reader) return;
    const PaneView& view = state.view;
    images::ImageViewWindow window;
    window.left = view.h;
    window.top = view.v;
    window.clientWidth = view.clientWidth;
    window.clientHeight = view.clientHeight;
    window.visibleWidth = std::min(view.clientWidth, view.hRange);
    window.visibleHeight = std::min(view.clientHeight, view.vRange);
    window.zoomPercent = state.zoomPercent;
    window.zoomScale = state.zoomScale;
    window.fixedWindow = state.fixedWindow;
    if (!reader->DrawView(images::MapImageBitmap, window, images::Host().CurrentColourMode())) return;
    if (window.fixedWindow) objects_.RepositionAll();
}

void MapRenderer::PaintImage(QPainter& painter, const MapViewState& state)
{
    if (!images::MapImageLoaded) return;
    const PaneView& view = state.view;
    const int W = view.clientWidth, H = view.clientHeight;
    const int w = std::min(W, view.hRange), ht = std::min(H, view.vRange);
    if (view.h != lastPaintKey_.h || view.v != lastPaintKey_.v || W != lastPaintKey_.W || H != lastPaintKey_.H ||
        state.zoomPercent != lastPaintKey_.zoom)
        DrawViewReaders(state);
    // The parts of the window beyond a smaller image.
    if (view.hRange < W) painter.fillRect(QRect(view.hRange, 0, W - view.hRange, H), QColor::fromRgb(kMarginColour));
    if (view.vRange < H) painter.fillRect(QRect(0, view.vRange, W, H - view.vRange), QColor::fromRgb(kMarginColour));
    if (w > 0 && ht > 0) {
        const double sf = state.zoomScale;
        BlitRect from;
        if (!state.fixedWindow && band_.Reader()) {
            from = state.zoomPercent <= 100 ? BlitRect{view.h, 0, w, ht}
                                            : BlitRect{Round(view.h * sf), 0, Round(w * sf), Round(ht * sf)};
        } else if (state.fixedWindow) {
            from = {0, 0, w, ht};
        } else {
            from = {Round(view.h * sf), Round(view.v * sf), Round(w * sf), Round(ht * sf)};
        }
        // A drag of a view bitmap: the picture moves, the strips it leaves are white.
        if (!state.dragOffset.isNull()) painter.fillRect(QRect(0, 0, w, ht), Qt::white);
        DrawBitmapStretch(painter, images::MapImageBitmap, from, state.dragOffset, w, ht, frame_);
    }
    lastPaintKey_ = {view.h, view.v, W, H, state.zoomPercent};
    PaintCursorLine(painter, view);
}

// The remembered line from the distance tool's origin to the cursor: black, one pixel.
void MapRenderer::PaintCursorLine(QPainter& painter, const PaneView& view) const
{
    const app::TCursorLine& line = app::CursorLine;
    if (!app::CursorLineMode || (line.Lat1 == 0 && line.Lon1 == 0) || (line.Lat2 == 0 && line.Lon2 == 0)) return;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    app::LatLonToMapPixel(x1, y1, line.Lat1, line.Lon1);
    app::LatLonToMapPixel(x2, y2, line.Lat2, line.Lon2);
    if (x1 == app::kPixelFailed || y1 == app::kPixelFailed || x2 == app::kPixelFailed || y2 == app::kPixelFailed)
        return;
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(QPoint(x1, y1) - QPoint(view.h, view.v), QPoint(x2, y2) - QPoint(view.h, view.v));
}

void MapRenderer::PaintMarks(QPainter& painter, const MapViewState&)
{
    if (Check(options_.CalibrationPanelVisible) && options_.CalibrationPanelVisible) return;
    if (Check(options_.ShowProximityZones)) objects_.PaintProximityCircles(painter);
}

void MapRenderer::PaintOverlays(QPainter& painter, const MapViewState& state)
{
    const PaneView& view = state.view;
    const OverlayContext context{view.h, view.v, state.zoomPercent};
    auto run = [&](OverlaySlot slot) {
        if (const OverlayPainter& p = overlays_[std::size_t(slot)]) {
            painter.save();
            p(painter, context);
            painter.restore();
        }
    };
    run(OverlaySlot::MarkedPositionCross);
    run(OverlaySlot::DistanceBearingLine);
    run(OverlaySlot::MapCreateTileGrid);
    run(OverlaySlot::ElevationSection);
    // The map's own tracks and the user's follow the one setting.
    if (Check(options_.ShowTracks)) {
        run(OverlaySlot::MapTracks);
        run(OverlaySlot::UserTracks);
    }
    run(OverlaySlot::PointSets);
    if (Check(options_.ShowRoutes)) run(OverlaySlot::Routes);
    run(OverlaySlot::NavigationMarks);
    run(OverlaySlot::PositionMarkers);
    run(OverlaySlot::CompassRose);
    run(OverlaySlot::MovingMapOverlays);
    run(OverlaySlot::Grids);
    run(OverlaySlot::CalibrationMarks);
    objects_.PaintControls(painter);
    if (state.snapMark) {
        int x = 0, y = 0;
        app::LatLonToMapPixel(x, y, state.snapMark->first, state.snapMark->second);
        if (x != app::kPixelFailed && y != app::kPixelFailed) {
            painter.setPen(QPen(ColorFromTColor(data::TrackTable[1].TrackColor), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(QRect(x - 9 - view.h, y - 9 - view.v, 19, 19));
        }
    }
    if (state.selectionBox) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(state.selectionBox->translated(-view.h, -view.v));
    }
}

// The print set: the distance line, the grids, tracks, routes, point sets and the compass
// rose, then the point objects when they go on the strip.
void MapRenderer::PaintPrintOverlays(QPainter& painter, const MapViewState& state)
{
    const OverlayContext context{state.view.h, state.view.v, 100.0};
    auto run = [&](OverlaySlot slot) {
        if (const OverlayPainter& p = overlays_[std::size_t(slot)]) {
            painter.save();
            p(painter, context);
            painter.restore();
        }
    };
    run(OverlaySlot::DistanceBearingLine);
    run(OverlaySlot::Grids);
    if (Check(options_.ShowTracks)) {
        run(OverlaySlot::MapTracks);
        run(OverlaySlot::UserTracks);
    }
    if (Check(options_.ShowRoutes)) run(OverlaySlot::Routes);
    run(OverlaySlot::PointSets);
    run(OverlaySlot::CompassRose);
    if (state.print->pointObjects) objects_.PaintControls(painter);
}

}  // namespace mapview
