// Proximity circles and rotated labels (see object_canvas.h).
#include "mapview/ui/object_canvas.h"

#include <algorithm>

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "core/globals.h"
#include "core/units.h"
#include "data/map_pixel.h"
#include "data/map_file.h"
#include "data/object_tables.h"
#include "data/polygons.h"
#include "mapview/object_placement.h"
#include "mapview/ui/object_items.h"
#include "mapview/ui/object_symbols.h"
#include "platform/ui/qt_text.h"

namespace mapview {

// Draws map objects from the data tables onto whatever painter it is given, without going through
// the map's own paint pass. Proximity circles choose between map and image pixels by mode, while
// waypoints, events, comments and features are brought back to 100 % by CanvasPixel, and both then
// subtract the caller's offsets. Positions, colours and fonts come from the tables; the on-map
// items are asked whether they are visible, and waypoints and events also give their symbol cells.
// DrawPointObjectsToCanvas runs the single-object functions kind by kind, so later kinds lie over
// earlier ones.
void DrawProximityCircles(QPainter& painter, const std::string& mode, int xOffset, int yOffset,
                          double zoomPercent)
{
    const double metresPerPixel = data::MapFile().MapMetresPerPixelX;
    // The radius is worked out from this scale, so without one there is nothing to draw. Leaving
    // before save() keeps the painter's save and restore paired.
    if (metresPerPixel == 0) return;
    const bool imagePixels = mode == "print" || mode == "save";
    // Corners are given longitude first, and PointInArea below gets the waypoint in the same
    // order; both must change together.
    const data::PolyPoint outline[4] = {{data::MapFile().MapOutlineLon[0], data::MapFile().MapOutlineLat[0]},
                                        {data::MapFile().MapOutlineLon[1], data::MapFile().MapOutlineLat[1]},
                                        {data::MapFile().MapOutlineLon[2], data::MapFile().MapOutlineLat[2]},
                                        {data::MapFile().MapOutlineLon[3], data::MapFile().MapOutlineLat[3]}};
    painter.save();
    painter.setPen(QPen(Qt::red, 1));
    painter.setBrush(QBrush(Qt::blue, Qt::BDiagPattern));
    // Slots count from 1 and the last one is included; entry 0 of the table is not looked at.
    for (int n = 1; n <= data::WaypointSlots; ++n) {
        const data::WayPoints& wp = data::WaypointTable[n];
        if (wp.ProximityDistance <= 0 || !data::IsUsedSlot(wp)) continue;
        if (!data::PointInArea(4, outline, wp.Lon, wp.Lat)) continue;
        int x = data::LatLonToMapX(wp.Lat, wp.Lon), y = data::LatLonToMapY(wp.Lat, wp.Lon);
        // For print and save the offsets are in image pixels, so the conversion has to come before
        // they are subtracted.
        if (imagePixels) x = MapToImagePixel(x, zoomPercent), y = MapToImagePixel(y, zoomPercent);
        x -= xOffset, y -= yOffset;
        // The test looks at the centre after the offsets, not at the circle's edge.
        if (std::abs(x) > 32000 || std::abs(y) > 32000) continue;
        const double metres = ProximityMetres(wp.ProximityDistance, core::TheSettings().DistanceUnit);
        // Image pixels are the map at 100 %, so the zoom must not scale the radius a second time.
        const int r = ProximityRadius(metres, metresPerPixel, imagePixels ? 100.0 : zoomPercent);
        // Radius 10 at x = 100 gives left 91 and width 18: the outline runs from 91 to 109,
        // centred on 100 and one pixel inside the radius.
        painter.drawEllipse(QRect(x - r + 1, y - r + 1, 2 * r - 2, 2 * r - 2));
    }
    painter.restore();
}

void DrawRotatedLabel(QPainter& painter, int x, int y, const std::string& text, double angle,
                      double zoomPercent)
{
    const int backColor = core::TheSettings().LegDistanceColor;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the label takes the size for ordinary resolution.
    const bool large = screen && screen->logicalDotsPerInch() > 96;
    QFont font("Arial");
    font.setBold(true);
    font.setPointSize(RotatedLabelFontSize(zoomPercent, large));
    // Only these four exact values count as dark. Any other ground takes the Multiply path with
    // black text.
    const bool dark = backColor == 0x800000 || backColor == 0x800080 || backColor == 0x000080 || backColor == 0;
    const QString label = platform::ToQString(text);
    const QFontMetrics metrics(font);
    painter.save();
    // The origin moves to (x, y) before the turn, so the label rotates about its text start. Qt
    // turns clockwise for positive angles, hence the minus sign: 90 makes the text run upwards.
    painter.translate(x, y);
    painter.rotate(-angle);
    const QRect box(0, 0, metrics.horizontalAdvance(label), metrics.height());
    // Multiply stays on for the text too, which works because black times any colour is black.
    // White text would vanish under it, so dark grounds keep the normal mode.
    if (!dark) painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.fillRect(box, ColorFromTColor(backColor));
    painter.setFont(font);
    painter.setPen(dark ? Qt::white : Qt::black);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, label);
    painter.restore();
}

}  // namespace mapview

namespace mapview {
namespace {

// Image pixel of a position for canvas drawing: the map pixel brought back to 100 %.
bool CanvasPixel(double lat, double lon, int xOffset, int yOffset, QPoint& at)
{
    // On false, `at` is left as it was, so callers must test the result before using it.
    if (!data::IsUsedPosition(lat, lon)) return false;
    // At zoom 50 a map pixel of 120 becomes 240, and an offset of 200 leaves 40. Rounding comes
    // before the offset, so a position lands on the same image pixel whatever strip is being
    // drawn.
    const double z = core::TheMapSession().ZoomPercent * 0.01;
    at = QPoint(core::RoundHalfEven(data::LatLonToMapX(lat, lon) / z) - xOffset,
                core::RoundHalfEven(data::LatLonToMapY(lat, lon) / z) - yOffset);
    return true;
}

// Gives null for a null control, for a control of another type and for a hidden item, so callers
// need a single test.
template <class Item>
const Item* VisibleItem(data::MapObjectControl* control)
{
    const auto* item = dynamic_cast<const Item*>(control);
    return item && item->Visible() ? item : nullptr;
}

// The label box: W = text width + 7 (at least 13), H given; no box on a transparent ground.
void LabelBox(QPainter& p, int left, int top, int w, int h, const QString& text, QColor fore, int back)
{
    // Measures with the painter's current font, so the caller must have set it before the call.
    const QFontMetrics metrics(p.font());
    if (back != TransparentBackColor) {
        p.setPen(Qt::black);
        p.setBrush(ColorFromTColor(back));
        // A one-pixel outline adds a pixel to each side length, so w - 1 by h - 1 covers exactly w
        // by h.
        p.drawRect(left, top, w - 1, h - 1);
    }
    p.setPen(fore);
    // drawText wants the baseline, hence the ascent: with h 18, text height 13 and ascent 11 it
    // lies at top + 9 - 6 + 11 = top + 14.
    p.drawText(left + w / 2 - metrics.horizontalAdvance(text) / 2, top + h / 2 - metrics.height() / 2 + metrics.ascent(),
               text);
}

void CanvasSymbol(QPainter& p, const SymbolCellArray& cells, QPoint at, int size)
{
    // Size 17 gives 8, so the image reaches 8 pixels to either side of the position.
    const int s = size / 2;
    QImage image(size, size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and transparent cells are skipped below, so the
    // clearing is what makes them transparent.
    image.fill(Qt::transparent);
    for (int r = 0; r < size; ++r)
        for (int c = 0; c < size; ++c) {
            // The limit keeps the index inside the array at the right and bottom edges. Cells are
            // indexed column first, although the loops run row by row.
            const int cx = std::min(CanvasSymbolCell(c, size), SymbolCells - 1);
            const int cy = std::min(CanvasSymbolCell(r, size), SymbolCells - 1);
            const int v = cells[cx][cy];
            if (v != TransparentCell) image.setPixel(c, r, ColorFromTColor(v).rgb());
        }
    p.drawImage(at.x() - s, at.y() - s, image);
}

}  // namespace

void DrawWaypointToCanvas(int xOffset, int yOffset, QPainter& p, int number, bool useColours)
{
    // All the checks that can leave early stand before p.save(), so no return skips the matching
    // restore.
    if (number < 1 || number > data::WaypointSlots) return;
    const data::WayPoints& wp = data::WaypointTable[number];
    const auto* item = VisibleItem<WaypointItem>(wp.Control);
    QPoint at;
    if (!item || !CanvasPixel(wp.Lat, wp.Lon, xOffset, yOffset, at)) return;
    const int format = wp.DisplayFormat;
    if (format > 8 || format < 0) return;
    p.save();
    const QColor fore = useColours ? ColorFromTColor(wp.ForeColor) : QColor(Qt::black);
    const int back = wp.BackColor == TransparentBackColor ? TransparentBackColor : useColours ? wp.BackColor : 0xFFFFFF;
    QFont font(wp.FontSize > 7 ? "MS Sans Serif" : "Small Fonts");
    // QFont accepts only point sizes above zero, so a stored size of 0 becomes 1.
    font.setPointSize(std::max(1, wp.FontSize));
    font.setBold(wp.FontStyle == 1);
    p.setFont(font);
    const QFontMetrics metrics(font);
    const int H = metrics.height() + 5;  // the height of "124ABC" + 5
    // Distance from the position to the symbol's edge, where the label starts: symbol size 17
    // gives 8.
    const int S = wp.SymbolSize / 2;
    const int X = at.x(), Y = at.y();
    // The label says what the waypoint's caption says on the map.
    const QString text = platform::ToQString(WaypointCaptionText(number, format, wp.Name, wp.Description));
    const int W = std::max(metrics.horizontalAdvance(text) + 7, 13);
    // Puts the label above (0), below (1), right (2) or left (3) of the position, its near edge
    // `reach` pixels away. With Y 100, reach 8 and H 18, direction 0 puts the top at 74 and the
    // bottom at 92. Any other direction draws no label.
    auto byPointer = [&](int reach) {
        switch (wp.PointerDirection) {
        case 0: LabelBox(p, X - W / 2, Y - reach - H, W, H, text, fore, back); break;
        case 1: LabelBox(p, X - W / 2, Y + reach, W, H, text, fore, back); break;
        case 2: LabelBox(p, X + reach, Y - H / 2, W, H, text, fore, back); break;
        case 3: LabelBox(p, X - W - reach, Y - H / 2, W, H, text, fore, back); break;
        default: break;
        }
    };
    // Formats 0 to 2 are a label centred on the position, 3 is a dot with a pointer line and
    // label, 5 is the symbol alone, and 4 and 6 to 8 are symbol and label.
    switch (format) {
    case 0: case 1: case 2: LabelBox(p, X - W / 2, Y - H / 2, W, H, text, fore, back); break;
    case 3: {
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        p.drawEllipse(X - 3, Y - 3, 6, 6);
        p.drawLine(X - 1, Y, X + 1, Y);
        p.drawLine(X, Y - 1, X, Y + 1);
        // The line runs from the rim of the dot to distance S, where byPointer starts the label,
        // so the two meet.
        switch (wp.PointerDirection) {
        case 0: p.drawLine(X, Y - 3, X, Y - S); break;
        case 1: p.drawLine(X, Y + 3, X, Y + S); break;
        case 2: p.drawLine(X + 3, Y, X + S, Y); break;
        case 3: p.drawLine(X - 3, Y, X - S, Y); break;
        default: break;
        }
        byPointer(S);
        break;
    }
    case 5: break;
    default: byPointer(S); break;
    }
    // Drawn after the label, so the symbol lies on top where they overlap. The cast is needed
    // because VisibleItem returns a const pointer.
    if (format >= 4) CanvasSymbol(p, const_cast<WaypointItem*>(item)->SymbolImage(), at, wp.SymbolSize);
    p.restore();
}

void DrawEventToCanvas(int xOffset, int yOffset, QPainter& p, int number)
{
    if (number < 1 || number > data::EventSlots) return;
    const data::TEventRec& ev = data::EventTable[number];
    const auto* item = VisibleItem<EventItem>(ev.Control);
    QPoint at;
    if (!item || !CanvasPixel(ev.Lat, ev.Lon, xOffset, yOffset, at)) return;
    // CanvasSymbol changes no painter state, so no save is needed here. Symbols keep their cell
    // colours; there is no black and white form.
    CanvasSymbol(p, const_cast<EventItem*>(item)->SymbolImage(), at, ev.SymbolSize);
}

void DrawMapCommentToCanvas(int xOffset, int yOffset, QPainter& p, int number, bool useColours)
{
    if (number < 1 || number > data::MapCommentSlots) return;
    const data::MapComments& mc = data::MapCommentTable[number];
    QPoint at;
    if (!VisibleItem<MapCommentItem>(mc.Control) || !CanvasPixel(mc.Lat, mc.Lon, xOffset, yOffset, at)) return;
    const int back = mc.BoxColor == TransparentBackColor ? TransparentBackColor : useColours ? mc.BoxColor : 0xFFFFFF;
    QFont font(mc.FontSize < 8 ? "Small Fonts" : "Arial");
    font.setPointSize(std::max(1, mc.FontSize));
    // Style 1 is bold and 2 is italic; any other value leaves the text plain.
    font.setBold(mc.FontStyle == 1);
    font.setItalic(mc.FontStyle == 2);
    p.save();
    // The position is the top left corner of the box, not its centre as for the other objects.
    PaintBoxLabel(p, QRect(at.x(), at.y(), mc.Width, mc.Height), platform::ToQString(mc.Text), font,
                  useColours ? mc.TextColor : 0, back, true);
    p.restore();
}

void DrawMapFeatureToCanvas(int xOffset, int yOffset, QPainter& p, int number, bool useColours)
{
    if (number < 1 || number > data::MapFeatureSlots) return;
    const data::MapFeatures& mf = data::MapFeatureTable[number];
    QPoint at;
    if (!VisibleItem<MapFeatureItem>(mf.Control) || !CanvasPixel(mf.Lat, mf.Lon, xOffset, yOffset, at)) return;
    const int X = at.x(), Y = at.y();
    p.save();
    // A symbol that loads replaces the numbered circle altogether and ignores useColours.
    if (const QImage symbol = LoadFeatureSymbol(mf.SymbolFile); !symbol.isNull()) {
        // Only the first SymbolCells columns and rows are copied. The loaded image is one larger
        // each way, and that extra edge must not show.
        p.drawImage(X - 8, Y - 8, symbol, 0, 0, SymbolCells, SymbolCells);
        p.restore();
        return;
    }
    const bool large = QGuiApplication::primaryScreen() && QGuiApplication::primaryScreen()->logicalDotsPerInch() > 96;
    QFont font("Small Fonts");
    font.setBold(true);
    // Three-digit numbers take a smaller font to fit the same 16-pixel circle.
    font.setPointSize(number > 99 ? (large ? 4 : 5) : (large ? 5 : 6));
    p.setFont(font);
    p.setPen(Qt::black);
    p.setBrush(useColours ? ColorFromTColor(mf.FillColor) : QColor(Qt::white));
    p.drawEllipse(X - 8, Y - 8, 16, 16);
    const QFontMetrics metrics(font);
    const QString text = QString::number(number);
    p.setPen(useColours ? ColorFromTColor(mf.TextColor) : QColor(Qt::black));
    p.drawText(X - 1 - metrics.horizontalAdvance(text) / 2, Y - 1 - metrics.height() / 2 + metrics.ascent(), text);
    p.setBrush(Qt::NoBrush);
    p.setPen(Qt::black);
    // The outline is drawn once more, unfilled, so that digits reaching the rim do not break it.
    p.drawEllipse(X - 8, Y - 8, 16, 16);
    p.restore();
}

void DrawPointObjectsToCanvas(int xOffset, int yOffset, QPainter& painter, bool comments, bool useColours,
                              const std::function<bool()>& aborted)
{
    // An empty function means the drawing is not interrupted.
    auto stop = [&aborted] { return aborted && aborted(); };
    // The order decides what covers what, with waypoints on top. The stop question comes after
    // events and comments together and again after features, not between single objects.
    for (int n = 1; n <= data::EventSlots; ++n) DrawEventToCanvas(xOffset, yOffset, painter, n);
    if (comments)
        for (int n = 1; n <= data::MapCommentSlots; ++n)
            DrawMapCommentToCanvas(xOffset, yOffset, painter, n, useColours);
    if (stop()) return;
    for (int n = 1; n <= data::MapFeatureSlots; ++n) DrawMapFeatureToCanvas(xOffset, yOffset, painter, n, useColours);
    if (stop()) return;
    for (int n = 1; n <= data::WaypointSlots; ++n) DrawWaypointToCanvas(xOffset, yOffset, painter, n, useColours);
}

}  // namespace mapview
