// Point objects at printer resolution.
#include "mapview/ui/print_objects.h"

#include "core/units.h"
#include "data/map_pixel.h"
#include "data/object_tables.h"
#include "mapview/ui/object_items.h"
#include "mapview/ui/object_symbols.h"
#include "platform/ui/qt_text.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <filesystem>

namespace mapview {

namespace {

int Round(double v) { return core::RoundHalfEven(v); }
// An odd size has a centre pixel with equal halves around it: 16 becomes 17, with 8 pixels on each
// side. Zero becomes 1.
int Odd(int size) { return size % 2 == 0 ? size + 1 : size; }

bool Shown(const data::MapObjectControl* control)
{
    // A null control, or one that is not an ObjectItem, counts as not shown, so its object is left
    // off the page.
    const auto* item = dynamic_cast<const ObjectItem*>(control);
    return item && item->Visible();
}

// The object's printer pixel; false when the position has no image pixel.
bool PagePoint(const PagePlacement& page, double lat, double lon, QPoint& at)
{
    int x = 0, y = 0;
    data::LatLonToImagePixel(x, y, lat, lon);
    // One failed coordinate is enough to reject the point; the caller's point is then left
    // unchanged.
    if (x == data::kPixelFailed || y == data::kPixelFailed) return false;
    // The margin is added after scaling, so it is in printer pixels: image x 1500 with origin
    // 1000, scale 2 and margin 100 lands at 1100.
    at = {Round((x - page.origin.x()) * page.scale) + page.margin.x(),
          Round((y - page.origin.y()) * page.scale) + page.margin.y()};
    return true;
}

void DrawScaledSymbol(QPainter& painter, const SymbolCellArray& cells, QPoint at, int size)
{
    size = Odd(size);
    // With the size made odd, the symbol is centred on the point: size 16 at x 100 becomes 17
    // pixels starting at 92 and ending at 108.
    PaintSymbolCells(painter, cells, at.x() - size / 2, at.y() - size / 2, size, size, false);
}

// The box (black pen, unless its colour means none) and the text centred in it.
void DrawWaypointLabelBox(QPainter& painter, const QPen& pen, int left, int top, int w, int h, const QString& text,
                          int backColor, const QColor& textColour)
{
    if (backColor != kNoLabelBox) {
        painter.setPen(pen);
        painter.setBrush(ColorFromTColor(backColor));
        painter.drawRect(left, top, w, h);
    }
    // The text is measured in the painter's current font, so the caller must set the same font it
    // used to work out w and h.
    const QFontMetrics m = painter.fontMetrics();
    const int tw = m.horizontalAdvance(text), th = m.height();
    painter.setPen(textColour);
    painter.drawText(left + w / 2 - tw / 2, top + h / 2 - th / 2 + m.ascent(), text);
}

QString LabelText(int slot, const data::WayPoints& wp)
{
    const QString name = platform::ToQString(wp.Name).trimmed();
    // Formats not listed, among them 1, 3, 7 and 8, fall through to the plain name.
    switch (wp.DisplayFormat) {
        case 0:
            return QString::number(slot);
        case 2:
            return QString::number(slot) + "  :  " + name;
        case 5:
            return {};
        case 6:
            // Cut before trimming, so leading blanks use up part of the 40 characters.
            return platform::ToQString(wp.Description).left(40).trimmed();
        default:
            return name;
    }
}

}  // namespace

bool PointObjectsOnStrips(const std::string& programFolder)
{
    // Only the presence of the file counts; its contents are not read.
    return std::filesystem::exists(std::filesystem::path(programFolder) / "NoPcanvas.dat");
}

void PrintEventOnPage(QPainter& painter, const PagePlacement& page, int event)
{
    // The index is not checked here, so the caller must pass a valid slot; PrintPointObjectsOnPage
    // counts from 1 to EventSlots.
    const data::TEventRec& ev = data::EventTable[event];
    QPoint at;
    if (!data::IsUsedSlot(ev) || !Shown(ev.Control) || !PagePoint(page, ev.Lat, ev.Lon, at)) return;
    SymbolCellArray cells;
    BuildSymbolCells(cells, "event", ev.Symbol, ev.ForeColor, ev.BackColor);
    // SymbolSize 17 means 4.5 mm at object scale 1: at 23.6 pixels per mm that is 106, made odd to
    // 107. SymbolSize 34 doubles it.
    DrawScaledSymbol(painter, cells, at, Round(page.objectScale * 4.5 * page.pixelsPerMm * ev.SymbolSize / 17));
}

void PrintMapFeatureOnPage(QPainter& painter, const PagePlacement& page, int feature)
{
    const data::MapFeatures& f = data::MapFeatureTable[feature];
    QPoint at;
    if (!data::IsUsedSlot(f) || !Shown(f.Control) || !PagePoint(page, f.Lat, f.Lon, at)) return;
    const double mm = page.pixelsPerMm;
    // A feature whose symbol image loads is drawn from that image alone; the numbered disc below
    // is the fallback.
    if (const QImage symbol = LoadFeatureSymbol(f.SymbolFile); !symbol.isNull()) {
        // Nearest symbol pixel for each printer pixel of the odd D x D square on the point.
        const int d = Odd(Round(mm * page.objectScale * 3.6));
        QImage square(d, d, QImage::Format_ARGB32);
        // The symbol is sampled on a 17-step grid. With d = 85 the last index 84 gives 16.8,
        // rounded to 17, one past the end of a 17-pixel image, so the index is held to the last
        // column or row.
        for (int j = 0; j < d; ++j)
            for (int i = 0; i < d; ++i)
                square.setPixel(i, j,
                                symbol.pixel(std::min(Round(i * 17.0 / d), symbol.width() - 1),
                                             std::min(Round(j * 17.0 / d), symbol.height() - 1)));
        painter.drawImage(at.x() - d / 2, at.y() - d / 2, square);
        return;
    }
    // Without colour the disc is white with a black number, whatever colours the feature has.
    const QColor text = page.colour ? ColorFromTColor(f.TextColor) : QColor(Qt::black);
    const QColor fill = page.colour ? ColorFromTColor(f.FillColor) : QColor(Qt::white);
    painter.save();
    painter.setPen(QPen(Qt::black, std::max(1, Round(mm * 0.2))));
    painter.setBrush(fill);
    QFont font("Arial");
    font.setBold(true);
    int size = 1;
    font.setPointSize(size);
    // The font grows one point at a time until the sample is wider than 3.5 mm times the object
    // scale. The limit of 1000 ends the loop if the width never gets there.
    while (QFontMetrics(font, painter.device()).horizontalAdvance("345") <= mm * page.objectScale * 3.5 && size < 1000)
        font.setPointSize(++size);
    painter.setFont(font);
    const QFontMetrics m = painter.fontMetrics();
    // Sized from the fixed sample and not from the feature's own number, so all discs on a page
    // match: a sample 84 pixels wide gives a disc of 126.
    const int d = Round(m.horizontalAdvance("345") * 1.5);
    const QRect disc(at.x() - d / 2, at.y() - d / 2, d, d);
    painter.drawEllipse(disc);
    const QString number = QString::number(feature);
    painter.setPen(text);
    painter.drawText(at.x() - 1 - m.horizontalAdvance(number) / 2, at.y() - 1 - m.height() / 2 + m.ascent(), number);
    // The outline is drawn again without a fill, so that a number reaching the edge doesn't break
    // the ring.
    painter.setPen(QPen(Qt::black, std::max(1, Round(mm * 0.2))));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(disc);
    painter.restore();
}

void PrintWaypointsOnPage(QPainter& painter, const PagePlacement& page)
{
    const double mm = page.pixelsPerMm, k = page.objectScale;
    painter.save();
    const QPen pen(Qt::black, std::max(1, Round(mm * 0.2)));
    QFont base("Arial");
    base.setPointSize(8);
    // Height of 8-point Arial in printer pixels, the base for waypoint symbol sizes; 30 stands in
    // if the font reports no height.
    int h0 = QFontMetrics(base, painter.device()).height();
    if (h0 == 0) h0 = 30;
    // Circle radius and half-length of the cross for format 3: at 23.6 pixels per mm and object
    // scale 1 they are 19 and 11, so the cross stays inside the circle.
    const int r = Round(mm * 0.82 * k), c = Round(mm * 0.45 * k);
    for (int slot = 1; slot <= data::WaypointSlots; ++slot) {
        const data::WayPoints& wp = data::WaypointTable[slot];
        QPoint at;
        if (!data::IsUsedSlot(wp) || !Shown(wp.Control) || !PagePoint(page, wp.Lat, wp.Lon, at)) continue;
        QFont font(wp.FontSize > 7 ? "MS Sans Serif" : "Small Fonts");
        // The scaled size is cut to a whole point, 9 at scale 1.5 giving 13, and is kept at 1 or
        // more because Qt needs a positive point size.
        font.setPointSize(std::max(1, int(wp.FontSize * k)));
        font.setBold(wp.FontStyle == 1);
        painter.setFont(font);
        const QFontMetrics m = painter.fontMetrics();
        // The no-box value is kept even without colour; replacing it with white would put a box
        // around labels that have none.
        const int boxColour = wp.BackColor == kNoLabelBox ? kNoLabelBox : page.colour ? wp.BackColor : 0xFFFFFF;
        const QColor textColour = page.colour ? ColorFromTColor(wp.ForeColor) : QColor(Qt::black);
        const QString text = LabelText(slot, wp);
        // The box is the text plus padding, shared by both sides because the text is centred: at
        // 23.6 pixels per mm, 12 more in height and 38 in width.
        const int H = m.height() + Round(mm * 0.5);
        const int W = std::max(13, m.horizontalAdvance(text) + Round(mm * 1.6));
        // A SymbolSize of 17 gives the base height times the object scale. Half of the result is
        // also the gap between the point and its label, so a larger symbol pushes the label
        // further out.
        const int s = Round(h0 * k * wp.SymbolSize / 17.0), half = s / 2;
        const int X = at.x(), Y = at.y();
        auto label = [&](int left, int top) {
            DrawWaypointLabelBox(painter, pen, left, top, W, H, text, boxColour, textColour);
        };
        // The box beside the point by the pointer direction.
        auto besidePoint = [&](int& left, int& top) {
            // Page y grows downwards: 1 puts the box below the point, 2 to its right, 3 to its
            // left, and any other value above it.
            switch (wp.PointerDirection) {
                case 1:
                    left = X - W / 2;
                    top = Y + half;
                    break;
                case 2:
                    left = X + half;
                    top = Y - H / 2;
                    break;
                case 3:
                    left = X - W - half;
                    top = Y - H / 2;
                    break;
                default:
                    left = X - W / 2;
                    top = Y - half - H;
                    break;
            }
        };
        SymbolCellArray cells;
        const char* kind = wp.DisplayFormat == 8 ? "wpmarker" : wp.DisplayFormat == 7 ? "wpmob" : "waypoint";
        switch (wp.DisplayFormat) {
            case 0:
            case 1:
            case 2:
                // These formats have no symbol; the label itself is centred on the point.
                label(X - W / 2, Y - H / 2);
                break;
            case 3: {
                painter.setPen(pen);
                painter.setBrush(Qt::white);
                painter.drawEllipse(QPoint(X, Y), r, r);
                painter.drawLine(X - c, Y, X + c, Y);
                painter.drawLine(X, Y - c, X, Y + c);
                int left = 0, top = 0;
                besidePoint(left, top);
                // The connecting line runs from the circle's rim to the middle of the box side
                // facing the point. Both choices must follow the same directions as besidePoint,
                // or the line would miss the box.
                const QPoint edge = wp.PointerDirection == 1   ? QPoint(X, Y + r)
                                    : wp.PointerDirection == 2 ? QPoint(X + r, Y)
                                    : wp.PointerDirection == 3 ? QPoint(X - r, Y)
                                                               : QPoint(X, Y - r);
                const QPoint end = wp.PointerDirection == 1   ? QPoint(X, Y + half)
                                   : wp.PointerDirection == 2 ? QPoint(X + half, Y)
                                   : wp.PointerDirection == 3 ? QPoint(X - half, Y)
                                                              : QPoint(X, Y - half);
                painter.drawLine(edge, end);
                label(left, top);
                break;
            }
            // Symbol only: no label is drawn, not even an empty box.
            case 5:
                BuildSymbolCells(cells, kind, wp.Symbol, wp.ForeColor, wp.BackColor);
                DrawScaledSymbol(painter, cells, at, s);
                break;
            default: {
                int left = 0, top = 0;
                besidePoint(left, top);
                label(left, top);
                // Painted after the label, so the symbol stays on top where its square meets the
                // box edge.
                BuildSymbolCells(cells, kind, wp.Symbol, wp.ForeColor, wp.BackColor);
                DrawScaledSymbol(painter, cells, at, s);
                break;
            }
        }
    }
    painter.restore();
}

void PrintPointObjectsOnPage(QPainter& painter, const PagePlacement& page)
{
    // An unset abort callback means the run is never stopped here.
    auto stop = [&page] { return page.aborted && page.aborted(); };
    // Groups drawn later cover earlier ones, so waypoints end up on top. A stop request is looked
    // at only between groups; what is already drawn stays on the page.
    for (int e = 1; e <= data::EventSlots; ++e) PrintEventOnPage(painter, page, e);
    if (stop()) return;
    for (int f = 1; f <= data::MapFeatureSlots; ++f) PrintMapFeatureOnPage(painter, page, f);
    if (stop()) return;
    PrintWaypointsOnPage(painter, page);
}

}  // namespace mapview
