// The map renderer: image, cursor line, marks and overlays in their fixed order.
#include "mapview/ui/map_renderer.h"

#include "core/globals.h"
#include "core/startup_state.h"
#include "core/units.h"
#include "data/map_pixel.h"
#include "data/map_file.h"
#include "data/object_tables.h"
#include "data/track_store.h"
#include "data/waypoint_file.h"
#include "images/map_image_loader.h"
#include "mapview/image_area_read.h"
#include "mapview/night_vision.h"
#include "mapview/ui/bitmap_painter.h"
#include "mapview/ui/map_objects_layer.h"
#include "mapview/ui/map_pane_links.h"
#include "mapview/ui/object_canvas.h"
#include "mapview/ui/night_vision_palette.h"
#include "mapview/ui/object_symbols.h"
#include "mapview/ui/point_set_painter.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace mapview {

namespace {

constexpr QRgb kMarginColour = 0xFFF0F0F0;

int Round(double value) { return core::RoundHalfEven(value); }

// Draws the bitmap in the colour mode in force: an 8-bit bitmap through its recoloured table,
// a 24-bit view of a KVF2, ECW or MrSID image through recoloured copies of its lines.
void DrawInColourMode(QPainter& painter, images::Bitmap& bitmap, const BlitRect& from, QPoint at, int w, int h,
                      QImage& scratch)
{
    if (!ColourModeActive() || bitmap.Empty()) {
        DrawBitmapStretch(painter, bitmap, from, at, w, h, scratch);
        return;
    }
    if (bitmap.bitsPerPixel == 8) {
        const images::Palette own = bitmap.palette;
        bitmap.palette = MapDisplayPalette(own);
        DrawBitmapStretch(painter, bitmap, from, at, w, h, scratch);
        bitmap.palette = own;
        return;
    }
    if (!RecolouredLineByLine()) {  // a true-colour whole image keeps its colours
        DrawBitmapStretch(painter, bitmap, from, at, w, h, scratch);
        return;
    }
    const int x0 = std::clamp(from.x, 0, bitmap.width), x1 = std::clamp(from.x + from.width, 0, bitmap.width);
    const int y0 = std::clamp(from.y, 0, bitmap.height), y1 = std::clamp(from.y + from.height, 0, bitmap.height);
    images::Bitmap part;
    if (x1 <= x0 || y1 <= y0 || !part.Create(x1 - x0, y1 - y0, 24)) return;
    const images::ColourMode mode = CurrentColourMode();
    for (int y = y0; y < y1; ++y) {
        std::uint8_t* row = part.Row(y - y0);
        std::memcpy(row, bitmap.Row(y) + 3 * x0, std::size_t(x1 - x0) * 3);
        images::Kvf2ApplyColourMode(row, x1 - x0, mode);
    }
    DrawBitmapStretch(painter, part, BlitRect{from.x - x0, from.y - y0, from.width, from.height}, at, w, h, scratch);
}

// A map without an image is its blank page: white inside a black frame from (-1, -1) to
// (2500, 1395), so its right and bottom edges fall on column 2499 and row 1394 and the other
// two lie outside the image, under the overlays. (left, top): the image pixel at the
// painter's origin. Filled, not stroked, so that a printout's scaling cannot round the
// outside edges onto the paper.
void PaintBlankMapFrame(QPainter& painter, int left, int top)
{
    if (!core::TheMapSession().MapLoaded || !core::TheMapSession().MapImageFileName.empty()) return;
    painter.fillRect(QRect(-left, -top, 2499, 1394), Qt::white);
    painter.fillRect(QRect(2499 - left, -top, 1, 1395), Qt::black);
    painter.fillRect(QRect(-left, 1394 - top, 2499, 1), Qt::black);
}

}  // namespace

void MapRenderer::Paint(QPainter& painter, const MapViewState& state)
{
    if (!state.print) {
        PaintImage(painter, state);
        PaintMarks(painter, state);
        PaintOverlays(painter, state);
        return;
    }
    const QRect strip(0, 0, state.view.clientWidth, state.view.clientHeight);
    if (state.print->pixels) {
        DrawBitmapStretch(painter, *state.print->pixels, {0, 0, strip.width(), strip.height()}, {}, strip.width(),
                          strip.height(), frame_);
        painter.save();
        painter.setClipRect(strip, Qt::IntersectClip);
        PaintBlankMapFrame(painter, state.view.h, state.view.v);
        painter.restore();
    } else
        painter.fillRect(strip, Qt::white);
    painter.save();
    painter.setClipRect(strip, Qt::IntersectClip);
    PaintTargetOverlays(painter, state);
    painter.restore();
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
    if (!reader->DrawView(images::LoadedImageState().bitmap, window, images::Host().CurrentColourMode())) return;
    if (window.fixedWindow) objects_.RepositionAll();
}

void MapRenderer::PaintOwnImage(QPainter& painter, const MapViewState& state)
{
    const PaneView& view = state.view;
    painter.fillRect(QRect(0, 0, view.clientWidth, view.clientHeight), MapColourInMode(Qt::white));
    // view.hRange, view.vRange: the zoomed image; the window shows it from view.h, view.v.
    const int w = std::min(view.clientWidth, view.hRange - view.h), ht = std::min(view.clientHeight, view.vRange - view.v);
    if (w <= 0 || ht <= 0 || view.h < 0 || view.v < 0) return;
    const double sf = state.zoomScale;
    DrawInColourMode(painter, *state.ownImage, {Round(view.h * sf), Round(view.v * sf), Round(w * sf), Round(ht * sf)},
                     {}, w, ht, frame_);
}

void MapRenderer::PaintImage(QPainter& painter, const MapViewState& state)
{
    if (state.ownImage) {
        PaintOwnImage(painter, state);
        return;
    }
    if (!images::LoadedImageState().loaded) return;
    const PaneView& view = state.view;
    const int W = view.clientWidth, H = view.clientHeight;
    const int w = std::min(W, view.hRange), ht = std::min(H, view.vRange);
    if (view.h != lastPaintKey_.h || view.v != lastPaintKey_.v || W != lastPaintKey_.W || H != lastPaintKey_.H ||
        state.zoomPercent != lastPaintKey_.zoom)
        DrawViewReaders(state);
    // The parts of the window beyond a smaller image.
    const QColor margin = MapColourInMode(QColor::fromRgb(kMarginColour));
    if (view.hRange < W) painter.fillRect(QRect(view.hRange, 0, W - view.hRange, H), margin);
    if (view.vRange < H) painter.fillRect(QRect(0, view.vRange, W, H - view.vRange), margin);
    if (w > 0 && ht > 0) {
        const BlitRect from = VisibleSource(state);
        // A drag of a view bitmap: the picture moves, the strips it leaves are white.
        if (!state.dragOffset.isNull()) painter.fillRect(QRect(0, 0, w, ht), MapColourInMode(Qt::white));
        DrawInColourMode(painter, images::LoadedImageState().bitmap, from, state.dragOffset, w, ht, frame_);
    }
    lastPaintKey_ = {view.h, view.v, W, H, state.zoomPercent};
    PaintCursorLine(painter, view);
}

// The part of the map bitmap the window shows (its w x ht visible pixels).
BlitRect MapRenderer::VisibleSource(const MapViewState& state) const
{
    const PaneView& view = state.view;
    const int w = std::min(view.clientWidth, view.hRange), ht = std::min(view.clientHeight, view.vRange);
    const double sf = state.zoomScale;
    if (!state.fixedWindow && band_.Reader())
        return state.zoomPercent <= 100 ? BlitRect{view.h, 0, w, ht}
                                        : BlitRect{Round(view.h * sf), 0, Round(w * sf), Round(ht * sf)};
    if (state.fixedWindow) return {0, 0, w, ht};
    return {Round(view.h * sf), Round(view.v * sf), Round(w * sf), Round(ht * sf)};
}

QImage MapRenderer::ZoomSquare(const MapViewState& state, QPoint imagePixel) const
{
    QImage square(kZoomSquare, kZoomSquare, QImage::Format_RGB32);
    square.fill(Qt::white);
    images::Bitmap& bitmap = images::LoadedImageState().bitmap;
    if (!images::LoadedImageState().loaded || bitmap.Empty()) return square;
    // The pixel in the bitmap and the picture's bounds there: a bitmap that holds the window
    // has its pixels, a band reader's band the rows of the window (at the zoom up to 100 %,
    // else full-resolution rows of which only the visible columns are current when stale);
    // otherwise the bitmap is the image at full resolution.
    const PaneView& view = state.view;
    const double z = state.zoomPercent / 100.0;
    int x = imagePixel.x(), y = imagePixel.y();
    int left = 0, right = core::TheMapSession().MapImageWidth, bottom = core::TheMapSession().MapImageHeight;
    if (state.fixedWindow) {
        x = Round(z * x - view.h);
        y = Round(z * y - view.v);
    } else if (band_.Reader() && state.zoomPercent > 100) {
        y = int(std::trunc(y - view.v / z));
        bottom = int(std::trunc(view.clientHeight / z));
        if (band_.stale) {
            left = int(std::trunc(view.h / z));
            right = int(std::trunc((view.h + view.clientWidth) / z));
        }
    } else if (band_.Reader()) {
        x = int(std::trunc(x * z));
        y = int(std::trunc(y * z - view.v));
        bottom = view.clientHeight;
    }
    const QRect picture = QRect(left, 0, right - left, bottom) & QRect(0, 0, bitmap.width, bitmap.height);
    const QRect wanted(x - kZoomSquare / 2, y - kZoomSquare / 2, kZoomSquare, kZoomSquare);
    const QRect part = wanted & picture;
    if (part.isEmpty()) return square;
    QPainter painter(&square);
    QImage scratch;
    DrawInColourMode(painter, bitmap, {part.x(), part.y(), part.width(), part.height()},
                     part.topLeft() - wanted.topLeft(), part.width(), part.height(), scratch);
    return square;
}

QImage MapRenderer::Thumbnail(int width, int height) const
{
    QImage thumbnail(width, height, QImage::Format_RGB32);
    thumbnail.fill(Qt::white);
    const images::Bitmap& image = images::LoadedImageState().bitmap;
    if (image.Empty() || width <= 0 || height <= 0) return thumbnail;
    QPainter painter(&thumbnail);
    QImage scratch;
    DrawBitmapStretch(painter, image, BlitRect{0, 0, image.width, image.height}, QPoint(0, 0), width, height, scratch);
    return thumbnail;
}

bool ThumbnailPixel(double lat, double lon, double scaleX, double scaleY, QPoint& at)
{
    int x = 0, y = 0;
    data::LatLonToImagePixel(x, y, lat, lon);
    if (x == data::kPixelFailed || y == data::kPixelFailed || scaleX <= 0 || scaleY <= 0) return false;
    at = {Round(x / scaleX), Round(y / scaleY)};
    return true;
}

void MapRenderer::PaintThumbnailTracks(QPainter& painter, double scaleX, double scaleY)
{
    if (scaleX <= 0 || scaleY <= 0 || !options_.ShowTracks()) return;
    for (int t = 1; t <= data::TrackCount; ++t) {
        const data::TTrackSlot& track = data::TrackTable[std::size_t(t)];
        if (!track.TrackShown || !track.Head) continue;
        painter.setPen(QPen(ColorFromTColor(track.TrackColor), 1));
        const int every = std::max(1, track.PointInterval);
        QPolygon line;
        int passed = 0;
        for (const data::TTrackPointRec* p = track.Head; p; p = p->Next) {
            // The first point and every new segment start a line; of the others every
            // k-th is drawn.
            const bool start = p == track.Head || p->NewSegment == 1;
            if (!start && ++passed < every) continue;
            passed = 0;
            QPoint at;
            if (!ThumbnailPixel(p->Lat, p->Lon, scaleX, scaleY, at)) continue;
            if (start) {
                if (line.size() > 1) painter.drawPolyline(line);
                line.clear();
            }
            if (line.isEmpty() || line.back() != at) line << at;
        }
        if (line.size() > 1) painter.drawPolyline(line);
    }
}

namespace {

// The neat line: a closed blue polygon 2 pixels wide with each point a numbered green dot.
void PaintThumbnailCornerMarkers(QPainter& painter, double scaleX, double scaleY)
{
    QPolygonF line;
    for (int n = 1; n <= std::min(data::MapFile().MapBorderPointCount, data::MaxNeatLinePoints); ++n)
        line << QPointF(data::MapFile().MapBorderX[std::size_t(n)] / scaleX,
                        data::MapFile().MapBorderY[std::size_t(n)] / scaleY);
    painter.setPen(QPen(Qt::blue, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(line);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::green);
    for (int i = 0; i < line.size(); ++i) {
        painter.drawEllipse(line[i], 3, 3);
        painter.drawText(line[i] + QPointF(5, -3), QString::number(i + 1));
    }
}

// A blank map's lat/lon grid: straight meridians from -180 and parallels from 90 at the
// line interval, 0 black and the others silver, each across the thumbnail; meridians east
// of the map's west edge, parallels south of its top edge, up to the first beyond it.
void PaintThumbnailLatLonGrid(QPainter& painter, double scaleX, double scaleY)
{
    const core::MapSession& session = core::TheMapSession();
    const core::TLatLonGridSettings& grid = session.LatLonGridSettings;
    if (!session.MapLoaded || !session.MapImageFileName.empty() || !grid.GridOn || !(grid.LineInterval > 0)) return;
    const double step = grid.LineInterval;
    const int width = Round(session.MapImageWidth / scaleX), height = Round(session.MapImageHeight / scaleY);
    const double west = data::MapPixelToLon(0, 0), top = data::MapPixelToLat(0, 0);
    auto pen = [&](double degrees) {
        painter.setPen(QPen(std::abs(degrees) < step / 2 ? QColor(Qt::black) : QColor(0xC0, 0xC0, 0xC0), 1));
    };
    for (long k = std::max(0L, long(std::floor((west + 180) / step))); -180 + k * step <= 180; ++k) {
        const double lon = -180 + k * step;
        if (lon <= west) continue;
        QPoint at;
        if (!ThumbnailPixel(top, lon, scaleX, scaleY, at)) break;
        if (at.x() > width) break;
        pen(lon);
        painter.drawLine(at.x(), 0, at.x(), height);
    }
    for (long k = std::max(0L, long(std::floor((90 - top) / step))); 90 - k * step >= -90; ++k) {
        const double lat = 90 - k * step;
        if (lat >= top) continue;
        QPoint at;
        if (!ThumbnailPixel(lat, west, scaleX, scaleY, at)) break;
        if (at.y() > height) break;
        pen(lat);
        painter.drawLine(0, at.y(), width, at.y());
    }
}

// Each map feature with a position: a blue circle of radius 2 filled white.
void PaintThumbnailFeatures(QPainter& painter, double scaleX, double scaleY)
{
    painter.setPen(QPen(Qt::blue, 1));
    painter.setBrush(Qt::white);
    for (int n = 1; n <= data::MapFeatureSlots; ++n) {
        const data::MapFeatures& f = data::MapFeatureTable[std::size_t(n)];
        QPoint at;
        if (data::IsUsedSlot(f) && ThumbnailPixel(f.Lat, f.Lon, scaleX, scaleY, at))
            painter.drawEllipse(QRect(at.x() - 2, at.y() - 2, 4, 4));
    }
}

}  // namespace

void MapRenderer::RunOverviewLayer(QPainter& painter, OverviewLayer layer, double scaleX, double scaleY) const
{
    painter.save();
    overviewLayers_[std::size_t(layer)](painter, scaleX, scaleY);
    painter.restore();
}

void MapRenderer::PaintOverviewSymbols(QPainter& painter, double scaleX, double scaleY, bool cornerMarkers)
{
    if (scaleX <= 0 || scaleY <= 0) return;
    painter.save();
    const bool calibrating = MapPaneLinksOf().CalibrationPanelVisible();
    if (calibrating) RunOverviewLayer(painter, OverviewLayer::CalibrationPoints, scaleX, scaleY);
    if (cornerMarkers) PaintThumbnailCornerMarkers(painter, scaleX, scaleY);
    if (!calibrating) {
        PaintThumbnailLatLonGrid(painter, scaleX, scaleY);
        RunOverviewLayer(painter, OverviewLayer::MapCreateTile, scaleX, scaleY);
        PaintThumbnailFeatures(painter, scaleX, scaleY);
        PaintThumbnailEvents(painter, scaleX, scaleY);
        PaintThumbnailTracks(painter, scaleX, scaleY);
        if (options_.ShowPoints()) DrawPointSetsOnThumbnail(painter, scaleX, scaleY);
        if (core::TheMapSession().MapLoaded && options_.ShowRoutes())
            RunOverviewLayer(painter, OverviewLayer::Routes, scaleX, scaleY);
        RunOverviewLayer(painter, OverviewLayer::NavigationRoute, scaleX, scaleY);
        PaintThumbnailWaypoints(painter, scaleX, scaleY, 3);
        RunOverviewLayer(painter, OverviewLayer::MovingMapPosition, scaleX, scaleY);
    }
    painter.restore();
}

void MapRenderer::PaintThumbnailEvent(QPainter& painter, int n, double scaleX, double scaleY)
{
    if (n < 1 || n > data::EventSlots) return;
    const data::TEventRec& e = data::EventTable[std::size_t(n)];
    QPoint at;
    if (!data::IsUsedSlot(e) || !ThumbnailPixel(e.Lat, e.Lon, scaleX, scaleY, at)) return;
    painter.setPen(QPen(ColorFromTColor(e.ForeColor), 1));
    for (const QPoint step : {QPoint(0, 0), QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
        painter.drawPoint(at + step);
}

void MapRenderer::PaintThumbnailEvents(QPainter& painter, double scaleX, double scaleY)
{
    for (int n = 1; n <= data::EventSlots; ++n) PaintThumbnailEvent(painter, n, scaleX, scaleY);
}

void MapRenderer::PaintThumbnailWaypoints(QPainter& painter, double scaleX, double scaleY, int side)
{
    painter.setPen(QPen(Qt::black, 1));
    for (int n = 1; n <= data::WaypointSlots; ++n) {
        const data::WayPoints& wp = data::WaypointTable[std::size_t(n)];
        if (!data::IsUsedSlot(wp)) continue;
        int x = 0, y = 0;
        data::LatLonToImagePixel(x, y, wp.Lat, wp.Lon);
        if (x == data::kPixelFailed || y == data::kPixelFailed) continue;
        painter.setBrush(ColorFromTColor(wp.BackColor));
        painter.drawRect(int(x / scaleX) - 2, int(y / scaleY) - 2, side, side);
    }
    painter.setBrush(Qt::NoBrush);
}

bool MapRenderer::PaintImageArea(QPainter& painter, int left, int top, int width, int height, bool bare,
                                 const QRect& whole)
{
    images::Bitmap strip;
    if (!ReadImageArea(strip, left, top, width, height)) return false;
    QImage scratch;
    DrawBitmapStretch(painter, strip, BlitRect{0, 0, width, height}, QPoint(0, 0), width, height, scratch);
    PaintBlankMapFrame(painter, left, top);
    if (bare) return true;
    MapViewState state;
    state.view = {left, top, width, height, core::TheMapSession().MapImageWidth, core::TheMapSession().MapImageHeight};
    state.target = DrawTarget::Image;
    state.area = whole;
    PaintTargetOverlays(painter, state);
    return true;
}

// The remembered line from the distance tool's origin to the cursor: black, one pixel.
void MapRenderer::PaintCursorLine(QPainter& painter, const PaneView& view) const
{
    const core::TCursorLine& line = core::Startup().CursorLine;
    if (!core::TheMapSession().CursorLineMode || (line.Lat1 == 0 && line.Lon1 == 0) ||
        (line.Lat2 == 0 && line.Lon2 == 0))
        return;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    data::LatLonToMapPixel(x1, y1, line.Lat1, line.Lon1);
    data::LatLonToMapPixel(x2, y2, line.Lat2, line.Lon2);
    if (x1 == data::kPixelFailed || y1 == data::kPixelFailed || x2 == data::kPixelFailed || y2 == data::kPixelFailed)
        return;
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(QPoint(x1, y1) - QPoint(view.h, view.v), QPoint(x2, y2) - QPoint(view.h, view.v));
}

void MapRenderer::PaintMarks(QPainter& painter, const MapViewState& state)
{
    RunOverlay(painter, OverlaySlot::CalibrationMarks, ContextOf(state));
    if (state.ownImage || MapPaneLinksOf().CalibrationPanelVisible()) return;
    if (options_.ShowProximityZones()) objects_.PaintProximityCircles(painter);
}

OverlayContext MapRenderer::ContextOf(const MapViewState& state)
{
    const PaneView& view = state.view;
    OverlayContext c;
    c.scrollX = view.h;
    c.scrollY = view.v;
    c.zoomPercent = state.zoomPercent;
    c.target = state.print ? DrawTarget::Print : state.target;
    c.view = view;
    c.area = state.area.isEmpty() ? QRect(view.h, view.v, view.clientWidth, view.clientHeight) : state.area;
    c.printScale = state.printScale;
    c.labelHeight = state.labelHeight;
    c.trackLineWidth = state.trackLineWidth;
    c.routeLineWidth = state.routeLineWidth;
    return c;
}

void MapRenderer::RunOverlay(QPainter& painter, OverlaySlot slot, const OverlayContext& context) const
{
    if (context.target != DrawTarget::Screen && !allTargets_[std::size_t(slot)]) return;
    if (const OverlayPainter& p = overlays_[std::size_t(slot)]) {
        painter.save();
        p(painter, context);
        painter.restore();
    }
}

void MapRenderer::PaintOverlays(QPainter& painter, const MapViewState& state)
{
    if (state.target != DrawTarget::Screen) return PaintTargetOverlays(painter, state);
    const PaneView& view = state.view;
    const OverlayContext context = ContextOf(state);
    auto run = [&](OverlaySlot slot) { RunOverlay(painter, slot, context); };
    // A window's own map has no menu of options: it draws the overlays it set.
    auto shown = [&](const platform::Hook<bool()>& option) { return state.ownImage || option(); };
    run(OverlaySlot::MapOutlines);
    run(OverlaySlot::MarkedPositionCross);
    run(OverlaySlot::DistanceBearingLine);
    run(OverlaySlot::MapCreateTileGrid);
    run(OverlaySlot::ElevationSection);
    // The map's own tracks (its polygons and alarm zones) are part of the map: always drawn.
    // The user's tracks and the moving map's line on from track 1 follow the one setting;
    // like the point sets they are left out while a waypoint file is being read.
    run(OverlaySlot::MapTracks);
    if (shown(options_.ShowTracks) && !data::WaypointsLoading) {
        run(OverlaySlot::UserTracks);
        run(OverlaySlot::LiveTrackTail);
    }
    run(OverlaySlot::PointSets);
    if (shown(options_.ShowRoutes)) run(OverlaySlot::Routes);
    run(OverlaySlot::ActiveRouteLeg);
    run(OverlaySlot::PositionMarkers);
    run(OverlaySlot::NavigationMarks);
    run(OverlaySlot::CompassRose);
    run(OverlaySlot::MovingMapOverlays);
    run(OverlaySlot::Grids);
    if (state.ownImage) return;
    objects_.PaintControls(painter);
    if (state.snapMark) {
        int x = 0, y = 0;
        const SnapRing& ring = *state.snapMark;
        data::LatLonToMapPixel(x, y, ring.lat, ring.lon);
        if (x != data::kPixelFailed && y != data::kPixelFailed) {
            // About the centre of the point's pixel, through the centres of the pixels
            // Radius() away.
            const double r = ring.Radius();
            painter.setPen(QPen(ColorFromTColor(data::TrackTable[1].TrackColor), ring.PenWidth()));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(QPointF(x - view.h + 0.5, y - view.v + 0.5), r, r);
        }
    }
    if (state.selectionBox) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(state.selectionBox->translated(-view.h, -view.v));
    }
}

// A strip of a printout or a saved image, in image pixels at 100 % less the strip's corner.
// The saved image: proximity zones, the distance line, map and user tracks, routes, grids,
// point sets, then events, comments, features and waypoints. The printout: proximity zones,
// the distance line, grids, map tracks, map comments, user tracks, routes, point sets and
// the compass rose, then the other point objects when they go on the strip.
void MapRenderer::PaintTargetOverlays(QPainter& painter, const MapViewState& state)
{
    const OverlayContext context = ContextOf(state);
    auto run = [&](OverlaySlot slot) { RunOverlay(painter, slot, context); };
    const bool print = context.target == DrawTarget::Print;
    const bool colour = !state.print || state.print->colourObjects;
    const int h = state.view.h, v = state.view.v;
    const std::function<bool()> aborted = print ? state.print->aborted : nullptr;
    if (!MapPaneLinksOf().CalibrationPanelVisible() && options_.ShowProximityZones())
        objects_.PaintProximityCircles(painter, context);
    run(OverlaySlot::DistanceBearingLine);
    if (print) run(OverlaySlot::Grids);
    const std::function<void()> overlays[] = {
        [&] { run(OverlaySlot::MapTracks); },
        [&] {
            if (print)
                for (int n = 1; n <= data::MapCommentSlots; ++n) DrawMapCommentToCanvas(h, v, painter, n, colour);
        },
        [&] {
            if (options_.ShowTracks()) run(OverlaySlot::UserTracks);
        },
        [&] {
            if (options_.ShowRoutes()) run(OverlaySlot::Routes);
            if (!print) run(OverlaySlot::Grids);
        },
        [&] { run(OverlaySlot::PointSets); },
        [&] { run(OverlaySlot::CompassRose); },
    };
    for (const std::function<void()>& overlay : overlays) {
        if (aborted && aborted()) return;
        overlay();
    }
    if (print && !state.print->pointObjects) return;
    if (aborted && aborted()) return;
    DrawPointObjectsToCanvas(h, v, painter, !print, colour, aborted);
}

}  // namespace mapview
