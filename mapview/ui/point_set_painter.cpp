// Drawing of point sets (see point_set_painter.h).
#include "mapview/ui/point_set_painter.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <cmath>
#include <numbers>

#include "data/map_pixel.h"
#include "data/point_sets.h"
#include "mapview/ui/map_renderer.h"
#include "mapview/ui/object_symbols.h"
#include "mapview/ui/track_painter.h"
#include "platform/ui/qt_text.h"

namespace mapview {
namespace {

// Draws sets of points as markers with labels on the map, and as bare markers on the overview
// thumbnail. DrawPointSets and DrawMapPointSets walk their tables from entry 1 and hand a set's
// style and linked list to DrawSet, which sets pen, brush and font once, turns positions into
// pixels and passes them to DrawPointMarkerAndLabel. The thumbnail route skips DrawSet, as it
// needs no font, offsets or clip area. These three entry points save and restore the painter;
// DrawSet leaves its style on it.
bool Blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// A GDI-style box (right and bottom excluded) as the QRect that a 1-pixel pen outlines.
QRect OutlineRect(int left, int top, int right, int bottom) { return QRect(left, top, right - left - 1, bottom - top - 1); }

// The far edges get + 1 because OutlineRect excludes them, which keeps the shape centred. With x =
// 10 and s = 3 the box runs from 7 to 14, the QRect is 6 wide, and a 1-pixel pen outlines pixels 7
// to 13.
void DrawMarker(QPainter& painter, int x, int y, int s, int shape)
{
    switch (shape) {
    case 0: painter.drawEllipse(OutlineRect(x - s, y - s, x + s + 1, y + s + 1)); break;
    case 1: painter.drawEllipse(OutlineRect(x - 2 * s, y - s, x + 2 * s + 1, y + s + 1)); break;
    case 2: painter.drawRect(OutlineRect(x - s, y - s, x + s + 1, y + s + 1)); break;
    case 3: painter.drawRect(OutlineRect(x - 2 * s, y - s, x + 2 * s + 1, y + s + 1)); break;
    case 4: painter.drawPolygon(QPolygon({QPoint(x - s, y - s), QPoint(x + s, y - s), QPoint(x, y + s)})); break;
    default: break;
    }
}

// Text with its top-left corner at (left, top).
void TextAt(QPainter& painter, int left, int top, const QString& text, const QFontMetrics& metrics)
{
    painter.drawText(left, top + metrics.ascent(), text);
}

// Style fields common to both kinds of set, so that one DrawSet serves both. The callers fill it
// by position and the members are all int, so reordering them here still compiles but mixes up the
// values.
struct SetStyle {
    int FontColor, FillColor, LabelMode, MarkerShape, SymbolSize, FontSize;
};

void PrepareStyle(QPainter& painter, const SetStyle& style)
{
    QFont font("Arial");
    // QFont accepts only sizes above 0, so a set with size 0 or less gets 1 point.
    font.setPointSize(style.FontSize > 0 ? style.FontSize : 1);
    painter.setFont(font);
    painter.setPen(QPen(ColorFromTColor(style.FontColor), 1));
    painter.setBrush(ColorFromTColor(style.FillColor));
}

void DrawSet(QPainter& painter, const data::PointRecord* head, const SetStyle& style, const TrackDrawContext& c,
             bool visibilityTest)
{
    if (!head) return;
    PrepareStyle(painter, style);
    for (const data::PointRecord* p = head; p; p = p->Next) {
        // Preset to the failure value, so a conversion that writes nothing also makes the point be
        // skipped.
        int x = data::kPixelFailed, y = data::kPixelFailed;
        if (c.OtherScale) data::LatLonToImagePixel(x, y, p->Lat, p->Lon);
        else data::LatLonToMapPixel(x, y, p->Lat, p->Lon);
        if (x == data::kPixelFailed || y == data::kPixelFailed) continue;
        // Tested before the offsets are subtracted, since the clip bounds are in the same map
        // pixels as x and y. A point on the edge is drawn; one outside loses its marker and label
        // together.
        if (visibilityTest && !c.OtherScale &&
            (x < c.ClipLeft || x > c.ClipRight || y < c.ClipTop || y > c.ClipBottom))
            continue;
        DrawPointMarkerAndLabel(painter, x - c.XOffset, y - c.YOffset, style.SymbolSize, p->Name, p->Rotation,
                                style.LabelMode, style.MarkerShape);
    }
}

}  // namespace

void DrawPointMarkerAndLabel(QPainter& painter, int x, int y, int size, const std::string& label, int angle,
                             int labelMode, int shape)
{
    const bool blank = Blank(label);
    const QFontMetrics metrics(painter.font());
    if (labelMode == 1) {
        const QString text = platform::ToQString(" " + (blank ? std::string("???") : label) + " ");
        const double a = angle * std::numbers::pi / 180.0;
        const double w = metrics.horizontalAdvance(text), h = metrics.height();
        // The painter turns about the text's top-left corner, so that corner is placed where the
        // text's centre falls on (x, y). For a text 40 x 12 at (100, 100), angle 0 gives (80, 94);
        // angle 90 gives (94, 120), from where the text runs upwards.
        const double ox = x - (std::cos(a) * w / 2 + std::sin(a) * h / 2);
        const double oy = y + (std::sin(a) * w / 2 - std::cos(a) * h / 2);
        painter.save();
        painter.translate(ox, oy);
        painter.rotate(-angle);  // counterclockwise on screen, as a rotated font runs
        TextAt(painter, 0, 0, text, metrics);
        painter.restore();
        return;
    }
    const QString text = blank ? QString() : platform::ToQString(" " + label + " ");
    if (labelMode == 2) {
        DrawMarker(painter, x, y, size, shape);
        return;
    }
    if (labelMode == 3) {
        if (!blank) TextAt(painter, x - 5 - metrics.horizontalAdvance(text), y - metrics.height() / 2, text, metrics);
        DrawMarker(painter, x, y, size, shape);
        return;
    }
    // With y = 100, size 4 and a text height of 12 the text's top is at 82 and its bottom at 94, 2
    // pixels above the marker's top at 96.
    if (!blank)
        TextAt(painter, x - metrics.horizontalAdvance(text) / 2, y - size - 2 - metrics.height(), text, metrics);
    DrawMarker(painter, x, y, size, shape);
}

void DrawPointSets(QPainter& painter, const TrackDrawContext& c)
{
    if (c.CalibrationPanel) return;
    painter.save();
    for (int n = 1; n <= data::PointSetCount; ++n) {
        const data::TPointSet& s = data::PointSetTable[std::size_t(n)];
        if (!s.SetShown) continue;
        DrawSet(painter, s.Head, {s.FontColor, s.FillColor, s.LabelMode, s.MarkerShape, s.SymbolSize, s.FontSize}, c,
                true);
    }
    painter.restore();
}

void DrawPointSetsOnThumbnail(QPainter& painter, double scaleX, double scaleY)
{
    painter.save();
    for (int n = 1; n <= data::PointSetCount; ++n) {
        const data::TPointSet& s = data::PointSetTable[std::size_t(n)];
        if (!s.SetShown || !s.Head) continue;
        painter.setPen(QPen(ColorFromTColor(s.FontColor), 1));
        painter.setBrush(ColorFromTColor(s.FillColor));
        for (const data::PointRecord* p = s.Head; p; p = p->Next) {
            QPoint at;
            if (ThumbnailPixel(p->Lat, p->Lon, scaleX, scaleY, at)) DrawMarker(painter, at.x(), at.y(), 2, 0);
        }
    }
    painter.restore();
}

// Unlike the user sets these have no shown flag tested here, and a false last argument turns the
// clip test off.
void DrawMapPointSets(QPainter& painter, const TrackDrawContext& c)
{
    if (c.CalibrationPanel) return;
    painter.save();
    for (int n = 1; n <= data::MapPointSetCount; ++n) {
        const data::TMapPointSet& s = data::MapPointSetTable[std::size_t(n)];
        DrawSet(painter, s.Head, {s.FontColor, s.FillColor, s.LabelMode, s.MarkerShape, s.SymbolSize, s.FontSize}, c,
                false);
    }
    painter.restore();
}

}  // namespace mapview
