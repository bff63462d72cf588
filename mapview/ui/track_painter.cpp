// Drawing of tracks (see track_painter.h).
#include "mapview/ui/track_painter.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/globals.h"
#include "core/units.h"
#include "core/unknown_values.h"
#include "data/map_pixel.h"
#include "data/line_clipping.h"
#include "data/map_file.h"
#include "data/track_revision.h"
#include "data/track_store.h"
#include "mapview/track_polygons.h"
#include "mapview/ui/object_symbols.h"

namespace mapview {
namespace {

constexpr int kNavy = 0x800000;

// Cached map pixels are for one zoom; a new zoom empties the caches of both kinds of track.
void KeepPixelCacheFor(double zoom)
{
    // No reset: the zoom of the runs below: a cache
    static double cachedZoom = -1;
    if (zoom == cachedZoom) return;
    cachedZoom = zoom;
    data::ResetTrackPixelCache();
}

// Pixel of a point before the offsets: the cached map pixel on screen, the image pixel at
// another scale.
QPoint PointPixel(data::TTrackPointRec& p, const TrackDrawContext& c)
{
    if (c.OtherScale) {
        int x = data::kPixelFailed, y = data::kPixelFailed;
        data::LatLonToImagePixel(x, y, p.Lat, p.Lon);
        return QPoint(x, y);
    }
    if (p.PixelX == core::NoPixel && p.PixelY == core::NoPixel) {
        int x = data::kPixelFailed, y = data::kPixelFailed;
        data::LatLonToMapPixel(x, y, p.Lat, p.Lon);
        p.PixelX = x, p.PixelY = y;
    }
    return QPoint(p.PixelX, p.PixelY);
}

// A line breaks only at a segment start (1); the other odd values and 4 that a track file
// may carry break filled polygons alone, and the track's length counts across them too.
bool StartsSegment(const data::TTrackPointRec& p) { return p.NewSegment == 1; }

int PenWidth(int trackWidth, const TrackDrawContext& c)
{
    if (c.WidthFactor1 != 0 && c.WidthFactor2 != 0)
        return std::max(1, core::RoundHalfEven(trackWidth * c.WidthFactor1 * c.WidthFactor2));
    return trackWidth;
}

// Lines handed over segment by segment, drawn as polylines where they join.
class PolylineCanvas final : public data::LineCanvas {
public:
    PolylineCanvas(QPainter& painter, int dx, int dy) : painter_(painter), dx_(dx), dy_(dy) {}
    ~PolylineCanvas() override { Flush(); }
    void MoveTo(int x, int y) override
    {
        const QPoint p(x - dx_, y - dy_);
        if (!line_.isEmpty() && line_.back() == p) return;
        Flush();
        line_ << p;
    }
    void LineTo(int x, int y) override
    {
        // Dense tracks put many points on one pixel: repeated vertices add nothing to the line.
        const QPoint p(x - dx_, y - dy_);
        if (line_.size() >= 2 && line_.back() == p) return;
        // Nor does a vertex in the middle of a straight run: the run continues to the new point.
        if (line_.size() >= 2 && Continues(line_[line_.size() - 2], line_.back(), p))
            line_.back() = p;
        else
            line_ << p;
    }
    void Flush()
    {
        if (line_.size() > 1) painter_.drawPolyline(line_);
        line_.clear();
    }

private:
    // c lies on the ray from a through b, beyond b (exact in integers; steps too long for an
    // exact product in doubles never merge).
    static bool Continues(QPoint a, QPoint b, QPoint c)
    {
        const double ux = double(b.x()) - a.x(), uy = double(b.y()) - a.y();
        const double vx = double(c.x()) - b.x(), vy = double(c.y()) - b.y();
        constexpr double kExact = double(1 << 26);
        if (std::fabs(ux) >= kExact || std::fabs(uy) >= kExact || std::fabs(vx) >= kExact || std::fabs(vy) >= kExact)
            return false;
        return ux * vy == uy * vx && ux * vx + uy * vy > 0;
    }

    QPainter& painter_;
    int dx_, dy_;
    QPolygon line_;
};

// On screen: the pixel (before the offsets) lies in the clip area.
bool InClip(QPoint p, const TrackDrawContext& c)
{
    return c.OtherScale ||
           (p.x() >= c.ClipLeft && p.x() <= c.ClipRight && p.y() >= c.ClipTop && p.y() <= c.ClipBottom);
}

void Segment(PolylineCanvas& canvas, QPoint a, QPoint b, const TrackDrawContext& c)
{
    if (c.OtherScale) {
        canvas.MoveTo(a.x(), a.y());
        canvas.LineTo(b.x(), b.y());
        return;
    }
    // Most segments of a long track lie wholly to one side of the view: clipping would
    // reject them anyway, this does it with four comparisons.
    if ((a.x() < c.ClipLeft && b.x() < c.ClipLeft) || (a.x() > c.ClipRight && b.x() > c.ClipRight) ||
        (a.y() < c.ClipTop && b.y() < c.ClipTop) || (a.y() > c.ClipBottom && b.y() > c.ClipBottom))
        return;
    data::DrawClippedLine(a.x(), a.y(), b.x(), b.y(), c.ClipLeft, c.ClipTop, c.ClipRight, c.ClipBottom, canvas);
}

// The fill styles as the track window lists them ("Solid", "Clear", "Diagonal 1",
// "Diagonal 2", "Cross", "Diag Cross", "Horizontal", "Vertical"); any other value keeps the
// default "/" hatch.
Qt::BrushStyle HatchStyle(int fillStyle)
{
    switch (fillStyle) {
    case 0: return Qt::SolidPattern;
    case 1: return Qt::NoBrush;
    case 3: return Qt::FDiagPattern;  // "\"
    case 4: return Qt::CrossPattern;
    case 5: return Qt::DiagCrossPattern;
    case 6: return Qt::HorPattern;
    case 7: return Qt::VerPattern;
    default: return Qt::BDiagPattern;  // "/"
    }
}

// Filled polygons; returns them for the area of track 1.
std::vector<TrackPolygon> DrawTrackPolygons(QPainter& painter, data::TTrackPointRec* head, int maxPoints,
                                            int color, int width, int fillColor, int fillStyle,
                                            const TrackDrawContext& c)
{
    std::vector<TrackPolygon> polygons = GatherTrackPolygons(head, maxPoints);
    const QColor outline = ColorFromTColor(color);
    for (const TrackPolygon& polygon : polygons) {
        QPolygon shape;
        shape.reserve(static_cast<int>(polygon.size()));
        for (const data::TTrackPointRec* p : polygon) {
            const QPoint px = PointPixel(*const_cast<data::TTrackPointRec*>(p), c);
            shape << QPoint(px.x() - c.XOffset, px.y() - c.YOffset);
        }
        const QRect clip(c.ClipLeft - c.XOffset, c.ClipTop - c.YOffset, c.ClipRight - c.ClipLeft + 1,
                         c.ClipBottom - c.ClipTop + 1);
        if (!c.OtherScale && !shape.boundingRect().intersects(clip)) continue;
        painter.setPen(QPen(outline, PenWidth(width, c)));
        painter.setBrush(QBrush(ColorFromTColor(fillColor), HatchStyle(fillStyle)));
        painter.drawPolygon(shape);
        painter.setPen(QPen(outline, 1));
        painter.setBrush(outline);
        const QPoint first = shape.first();
        painter.drawRoundedRect(QRect(first.x() - 2, first.y() - 2, 4, 4), 1, 1);
    }
    return polygons;
}

void DrawMarker(QPainter& painter, QPoint at, bool selected)
{
    painter.setPen(QPen(Qt::black, 1));
    if (selected) {
        painter.setBrush(Qt::white);
        painter.drawRect(at.x() - 2, at.y() - 2, 4, 4);
    } else {
        painter.drawLine(at.x() - 4, at.y(), at.x() + 4, at.y());
        painter.drawLine(at.x(), at.y() - 4, at.x(), at.y() + 4);
    }
}

void DrawReplayStretch(QPainter& painter, const TrackDrawContext& c)
{
    if (!c.ReplayFirst) return;
    const int interval = std::max(1, data::TrackTable[c.ReplayTrack].PointInterval);
    // One run per segment: the replay draws no line to a point that starts a segment.
    std::vector<std::vector<QPoint>> runs;
    int i = 0;
    for (data::TTrackPointRec* p = c.ReplayFirst; p; p = p->Next, ++i) {
        const bool starts = StartsSegment(*p);
        if (i % interval == 0 || starts) {
            if (runs.empty() || starts) runs.emplace_back();
            const QPoint px = PointPixel(*p, c);
            runs.back().emplace_back(px.x() - c.XOffset, px.y() - c.YOffset);
        }
        if (p == c.ReplayLast) break;
    }
    painter.setPen(QPen(ColorFromTColor(c.ReplayColor), PenWidth(data::TrackTable[c.ReplayTrack].TrackWidth, c)));
    for (const std::vector<QPoint>& run : runs)
        if (run.size() > 1) painter.drawPolyline(run.data(), static_cast<int>(run.size()));
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::blue);
    for (const std::vector<QPoint>& run : runs)
        for (const QPoint& p : run) painter.drawEllipse(QRect(p.x() - 2, p.y() - 2, 4, 4));
}

// A user track's points in runs of consecutive points, each with the box of its pixels and of
// the point before it, made at one zoom and kept while the store's revision stands: a run
// whose box misses the view has nothing to draw and is passed over without visiting its
// points.
struct TrackRuns {
    struct Run {
        data::TTrackPointRec* first;
        data::TTrackPointRec* last;
        int count;
        int left, top, right, bottom;
    };
    static constexpr int kPoints = 64;
    double zoom = -1;
    std::uint64_t revision = 0;
    const data::TTrackPointRec* head = nullptr;
    std::vector<Run> runs;

    bool ValidFor(const data::TTrackSlot& track, double zoomPercent) const
    {
        return zoom == zoomPercent && revision == data::TrackPointsRevision() && head == track.Head;
    }
    void Start() { runs.clear(); }
    // Point p at px joins the last run or opens one; the run's box takes in the point before.
    void Add(data::TTrackPointRec* p, QPoint px, const QPoint* before)
    {
        if (runs.empty() || runs.back().count == kPoints) {
            runs.push_back({p, p, 0, px.x(), px.y(), px.x(), px.y()});
            if (before) Take(*before);
        }
        Run& r = runs.back();
        r.last = p;
        ++r.count;
        Take(px);
    }
    void Finish(const data::TTrackSlot& track, double zoomPercent)
    {
        zoom = zoomPercent;
        revision = data::TrackPointsRevision();
        head = track.Head;
    }

private:
    void Take(QPoint px)
    {
        Run& r = runs.back();
        r.left = std::min(r.left, px.x()), r.right = std::max(r.right, px.x());
        r.top = std::min(r.top, px.y()), r.bottom = std::max(r.bottom, px.y());
    }
};

TrackRuns& RunsOf(int track)
{
    // No reset: the screen runs of the tracks last painted: a cache
    static std::array<TrackRuns, data::TrackCount + 1> runs;
    return runs[std::size_t(track)];
}

bool MeetsClip(const TrackRuns::Run& r, const TrackDrawContext& c)
{
    return r.right >= c.ClipLeft && r.left <= c.ClipRight && r.bottom >= c.ClipTop && r.top <= c.ClipBottom;
}

void DrawOneTrack(QPainter& painter, int t, const TrackDrawContext& c)
{
    data::TTrackSlot& track = data::TrackTable[t];
    if (track.TrackStyle == 10 || track.TrackStyle == 20) {
        DrawTrackPolygons(painter, track.Head, MaxUserTrackPolygonPoints, track.TrackColor, track.TrackWidth,
                          track.FillColor, track.FillStyle, c);
        return;
    }
    const bool dots = track.TrackStyle == 1;
    const bool noFactors = c.WidthFactor1 == 0 || c.WidthFactor2 == 0;
    const QColor color = ColorFromTColor(track.TrackColor);
    painter.setPen(QPen(color, dots && noFactors ? 1 : PenWidth(track.TrackWidth, c)));
    painter.setBrush(dots && noFactors ? QColor(Qt::white) : ColorFromTColor(kNavy));

    data::TTrackPointRec* start = track.Head;
    if (t == 1 && c.MovingMapRunning && core::TheSettings().TrackTailLength > 0) {
        // The tail: the last N + 2 points.
        start = track.Tail;
        for (int k = 0; k < core::TheSettings().TrackTailLength + 1 && start && start->Prev; ++k) start = start->Prev;
    }
    const int interval = std::max(1, track.PointInterval);
    const bool markers = c.ShowFixedTrackPoints || t == c.SelectedTrack;
    std::vector<QPoint> taken;
    PolylineCanvas canvas(painter, c.XOffset, c.YOffset);
    QPoint previous;
    bool havePrevious = false;
    int i = 0;
    const int radius = track.TrackWidth;
    // Runs serve plain lines drawn from the first point through every point on screen.
    TrackRuns& runs = RunsOf(t);
    const bool runsServe = !c.OtherScale && !dots && interval == 1 && start == track.Head;
    const bool skipping = runsServe && runs.ValidFor(track, c.ZoomPercent);
    const bool building = runsServe && !skipping;
    if (building) runs.Start();
    std::size_t nextRun = 0;
    for (data::TTrackPointRec* p = start; p; p = p->Next, ++i) {
        if (skipping && nextRun < runs.runs.size() && p == runs.runs[nextRun].first) {
            const TrackRuns::Run& r = runs.runs[nextRun++];
            if (!MeetsClip(r, c)) {
                previous = PointPixel(*r.last, c);
                havePrevious = true;
                i += r.count - 1;
                p = r.last;
                continue;
            }
        }
        if (interval > 1 && i % interval != 0 && !StartsSegment(*p)) continue;
        const QPoint px = PointPixel(*p, c);
        if (building) runs.Add(p, px, havePrevious ? &previous : nullptr);
        const bool seen = InClip(px, c);
        if (dots) {
            if (seen)
                painter.drawEllipse(QRect(px.x() - radius - c.XOffset, px.y() - radius - c.YOffset, 2 * radius,
                                          2 * radius));
        } else if (havePrevious && !StartsSegment(*p)) {
            Segment(canvas, previous, px, c);
        }
        if (t == 1 && p->Marked && seen) {
            canvas.Flush();
            const QPen pen = painter.pen();
            const QBrush brush = painter.brush();
            painter.setPen(ColorFromTColor(kNavy));
            painter.setBrush(ColorFromTColor(kNavy));
            painter.drawEllipse(QRect(px.x() - 3 - c.XOffset, px.y() - 3 - c.YOffset, 6, 6));
            painter.setPen(pen);
            painter.setBrush(brush);
        }
        if (markers && seen) taken.emplace_back(px.x() - c.XOffset, px.y() - c.YOffset);
        previous = px;
        havePrevious = true;
    }
    canvas.Flush();
    if (building) runs.Finish(track, c.ZoomPercent);
    for (const QPoint& p : taken) DrawMarker(painter, p, t == c.SelectedTrack);
}

}  // namespace

void DrawTracks(QPainter& painter, const TrackDrawContext& c)
{
    if (c.CalibrationPanel) return;
    if (!c.OtherScale) KeepPixelCacheFor(c.ZoomPercent);
    painter.save();
    if (c.AreaWindowOpen) {
        const data::TTrackSlot& t = data::TrackTable[1];
        const auto polygons = DrawTrackPolygons(painter, t.Head, MaxUserTrackPolygonPoints, t.TrackColor,
                                                t.TrackWidth, t.FillColor, t.FillStyle, c);
        if (c.SetArea)
            c.SetArea(TrackPolygonArea(polygons, core::TheMapSession().SourceDatumIndex,
                                       data::MapFile().MapMetresPerPixelX, data::MapFile().MapMetresPerPixelY));
        painter.restore();
        return;
    }
    const int selected = c.SelectedTrack >= 1 && c.SelectedTrack <= data::TrackCount ? c.SelectedTrack : 0;
    auto draw = [&](int t) {
        const data::TTrackSlot& track = data::TrackTable[t];
        if (track.TrackShown && track.Head) DrawOneTrack(painter, t, c);
    };
    for (int t = 1; t <= data::TrackCount; ++t)
        if (t != selected) draw(t);
    if (selected) draw(selected);
    if (c.ReplayTrack >= 1 && c.ReplayTrack <= data::TrackCount) DrawReplayStretch(painter, c);
    painter.restore();
}

void DrawMapTracks(QPainter& painter, const TrackDrawContext& c)
{
    if (c.CalibrationPanel) return;
    if (!c.OtherScale) KeepPixelCacheFor(c.ZoomPercent);
    painter.save();
    for (int t = 1; t <= data::MapTrackCount; ++t) {
        data::TMapTrackSlot& track = data::MapTrackTable[t];
        if (!track.Head) continue;
        if (track.TrackStyle == 10 || track.TrackStyle == 20) {
            DrawTrackPolygons(painter, track.Head, MaxMapTrackPolygonPoints, track.TrackColor, track.TrackWidth,
                              track.FillColor, track.FillStyle, c);
            continue;
        }
        painter.setPen(QPen(ColorFromTColor(track.TrackColor), PenWidth(track.TrackWidth, c)));
        PolylineCanvas canvas(painter, c.XOffset, c.YOffset);
        QPoint previous;
        bool havePrevious = false;
        for (data::TTrackPointRec* p = track.Head; p; p = p->Next) {
            const QPoint px = PointPixel(*p, c);
            if (havePrevious && !StartsSegment(*p)) Segment(canvas, previous, px, c);
            previous = px;
            havePrevious = true;
        }
    }
    painter.restore();
}

}  // namespace mapview
