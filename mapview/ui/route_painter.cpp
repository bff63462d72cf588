// Drawing of the routes (see route_painter.h).
#include "mapview/ui/route_painter.h"

#include "core/globals.h"
#include "core/units.h"
#include "data/line_clipping.h"
#include "data/map_pixel.h"
#include "data/object_tables.h"
#include "mapview/ui/object_symbols.h"

#include <QPainter>

#include <algorithm>

namespace mapview {

namespace {

// Turns map or image pixels into painter pixels by subtracting the offsets, and keeps the current
// point, since QPainter draws a line from two given ends. MoveTo must come before the first
// LineTo.
class PainterCanvas final : public data::LineCanvas {
public:
    PainterCanvas(QPainter& painter, int dx, int dy) : painter_(painter), dx_(dx), dy_(dy) {}
    void MoveTo(int x, int y) override { at_ = QPoint(x - dx_, y - dy_); }
    void LineTo(int x, int y) override
    {
        const QPoint to(x - dx_, y - dy_);
        painter_.drawLine(at_, to);
        at_ = to;
    }

private:
    QPainter& painter_;
    int dx_, dy_;
    QPoint at_;
};

// The waypoint a route point is drawn to; null for an empty point, an emptied slot or a
// waypoint being dragged.
const data::WayPoints* LinkedWaypoint(const data::RouteWpRecord& point, const RouteDrawContext& c)
{
    const int n = point.WaypointNumber;
    // Slots count from 1, so 0 marks an empty point, and the upper bound keeps a bad number from
    // indexing past the table.
    if (n <= 0 || n > data::WaypointSlots || n == c.DraggedWaypoint) return nullptr;
    const data::WayPoints& w = data::WaypointTable[n];
    return data::IsUsedSlot(w) ? &w : nullptr;
}

bool Pixel(const data::WayPoints& w, const RouteDrawContext& c, QPoint& pixel)
{
    // Both values start as the failure mark, so a conversion that sets nothing is seen as failed
    // and the segment is left out.
    int x = data::kPixelFailed, y = data::kPixelFailed;
    data::LatLonToMapPixel(x, y, w.Lat, w.Lon);
    if (x == data::kPixelFailed || y == data::kPixelFailed) return false;
    // Undoes the screen zoom, then applies the thumbnail's reduction: at 200 % zoom with a scale
    // of 2, x = 800 becomes 100 / 200 * 800 / 2 = 200.
    if (c.OtherScale && c.ZoomPercent > 0) {
        x = core::RoundHalfEven(100.0 / c.ZoomPercent * x / c.ImageScaleX);
        y = core::RoundHalfEven(100.0 / c.ZoomPercent * y / c.ImageScaleY);
    }
    pixel = QPoint(x, y);
    return true;
}

void DrawRoute(QPainter& painter, int route, int lineWidth, const RouteDrawContext& c)
{
    const int width = c.WidthScale == 0 ? lineWidth : std::max(1, core::RoundHalfEven(c.WidthScale * c.WidthBasis));
    painter.setPen(QPen(ColorFromTColor(data::RouteColor[route]), width, Qt::SolidLine, Qt::RoundCap));
    PainterCanvas canvas(painter, c.XOffset, c.YOffset);
    const auto& points = data::RouteTable[route].Wprr;
    const int last = std::clamp(core::TheSettings().NumRouteWaypoints, 1, data::RoutePointSlots);
    // Segment f joins points f and f + 1, so stopping before last keeps f + 1 within the slots. A
    // missing point leaves a gap and is not bridged: with point 3 empty, 1-2 and 4-5 are drawn,
    // but not 2-4.
    for (int f = 1; f < last; ++f) {
        const data::WayPoints* a = LinkedWaypoint(points[f], c);
        const data::WayPoints* b = a ? LinkedWaypoint(points[f + 1], c) : nullptr;
        QPoint pa, pb;
        if (!b || !Pixel(*a, c, pa) || !Pixel(*b, c, pb)) continue;
        if (c.OtherScale) {
            canvas.MoveTo(pa.x(), pa.y());
            canvas.LineTo(pb.x(), pb.y());
        } else {
            // Clipping works in map pixels, before the canvas subtracts the offsets, so the clip
            // bounds must not be shifted beforehand.
            data::DrawClippedLine(pa.x(), pa.y(), pb.x(), pb.y(), c.ClipLeft, c.ClipTop, c.ClipRight, c.ClipBottom,
                                  canvas);
        }
    }
}

}  // namespace

void DrawRoutes(QPainter& painter, const RouteDrawContext& c)
{
    painter.save();
    const int first = std::max(0, c.FirstRoute);
    // The end is exclusive: first 1 with a count of 20 draws routes 1 to 20, cut off at the
    // table's last route.
    const int end = std::min(data::MaxRouteNumber + 1, first + c.RouteCount);
    for (int r = first; r < end; ++r)
        if (data::RouteShown[r]) DrawRoute(painter, r, c.LineWidth, c);
    const int selected = c.SelectedRoute;
    // With none selected, -1 fails the first test, as first is at least 0. A line width of 2
    // becomes 3 here, unless WidthScale is set, which then decides the width alone.
    if (selected >= first && selected < end && data::RouteShown[selected])
        DrawRoute(painter, selected, core::RoundHalfEven(c.LineWidth * 1.5), c);
    painter.restore();
}

}  // namespace mapview
