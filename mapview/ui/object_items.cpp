// The light items of the on-map objects (see object_items.h).
#include "mapview/ui/object_items.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include "core/globals.h"
#include "core/settings_store.h"
#include "data/point_sets.h"
#include "data/track_store.h"
#include "mapview/object_placement.h"
#include "mapview/ui/map_objects_layer.h"
#include "platform/ui/qt_text.h"

namespace mapview {
namespace {

// A GDI-style rectangle (right and bottom excluded) as the QRect Qt outlines with a 1-pixel pen.
QRect OutlineRect(int left, int top, int right, int bottom)
{
    // Qt's one-pixel pen adds a pixel to width and height: (1, 1, 16, 16) gives a 14 by 14
    // rectangle whose outline covers pixels 1 to 15.
    return QRect(left, top, right - left - 1, bottom - top - 1);
}

}  // namespace

// ---- ObjectItem

ObjectItem::ObjectItem(MapObjectsLayer& layer, data::MapObjectKind kind, int tag)
    : layer_(layer), kind_(kind), tag_(tag)
{
}

// The pane paints the items itself: a hidden or shown item needs the pane painted again.
void ObjectItem::SetVisible(bool visible)
{
    // Setting the same state again costs no repaint.
    if (visible_ == visible) return;
    visible_ = visible;
    layer_.Repaint();
}

void ObjectItem::SetPosition(int left, int top)
{
    // Both coordinates must hold the parking value. The bounds then keep their last place, and
    // Moved is not called.
    if (left == ParkedPosition && top == ParkedPosition) {
        parked_ = true;
        return;
    }
    parked_ = false;
    // The arguments are relative to the visible part, while bounds are in map pixels: left 20 with
    // a scroll of 300 is stored as 320. The size does not change.
    bounds_.moveTo(left + layer_.Viewport().ScrollX, top + layer_.Viewport().ScrollY);
    Moved();
}

void ObjectItem::SetBounds(const QRect& bounds)
{
    // Taken as map pixels, with no scroll added, unlike SetPosition.
    bounds_ = bounds;
    parked_ = false;
    Moved();
}

void ObjectItem::Release() { layer_.Forget(this); }

// Paints ground, text and frame in that order, so the frame stays whole over the text. A
// transparent ground leaves out the frame as well as the fill.
void PaintBoxLabel(QPainter& painter, const QRect& box, const QString& text, const QFont& font,
                   int foreColor, int backColor, bool wordWrap)
{
    painter.save();
    const bool transparent = backColor == TransparentBackColor;
    if (!transparent) {
        // Without a pen the fill covers exactly the box.
        painter.setPen(Qt::NoPen);
        painter.setBrush(ColorFromTColor(backColor));
        painter.drawRect(box);
    }
    painter.setFont(font);
    painter.setPen(ColorFromTColor(foreColor));
    // A label draws inside its own bounds: text longer than the box is cut there.
    painter.save();
    // Intersecting respects a clip the caller has already set. The inner restore lifts this one
    // again before the frame is drawn.
    painter.setClipRect(box, Qt::IntersectClip);
    painter.drawText(box, Qt::AlignCenter | (wordWrap ? Qt::TextWordWrap : 0), text);
    painter.restore();
    if (!transparent) {
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        // One less each way, since the pen adds a pixel: a box 40 wide is framed on its own
        // outermost pixels instead of one beyond.
        painter.drawRect(box.adjusted(0, 0, -1, -1));
    }
    painter.restore();
}

// ---- WaypointItem

WaypointItem::WaypointItem(MapObjectsLayer& layer, int slot)
    : ObjectItem(layer, data::MapObjectKind::Waypoint, slot)
{
    SetBounds(QRect(0, 0, 17, 17));
    captionFont_.setFamily("Small Fonts");
    captionFont_.setPointSize(5);
    // Comes after the font settings because the caption box is measured with that font.
    MeasureCaption();
}

void WaypointItem::SetWCaption(const std::string& text)
{
    if (text == caption_) return;
    caption_ = text;
    // Measure first, then place: the position depends on the new box size. The font setters below
    // keep the same order.
    MeasureCaption();
    UpdateCaptionPosition();
}

void WaypointItem::SetCaptionFontSize(int size)
{
    // The same family switch as DrawWaypointToCanvas makes, so that screen and print agree. Sizes
    // of 0 or less become 1, since QFont needs a positive point size.
    captionFont_.setFamily(size > 7 ? "MS Sans Serif" : "Small Fonts");
    captionFont_.setPointSize(size > 0 ? size : 1);
    MeasureCaption();
    UpdateCaptionPosition();
}

void WaypointItem::SetFontBold(int bold)
{
    if (bold == fontBold_) return;
    fontBold_ = bold;
    // Only the value 1 is bold; the number is kept as given for the comparison above.
    captionFont_.setBold(bold == 1);
    MeasureCaption();
    UpdateCaptionPosition();
}

void WaypointItem::SetCaptionVisible(bool shown)
{
    // Records the wish only. UpdateCaptionPosition decides from it, the format and the pointer
    // whether the caption really shows.
    captionWanted_ = shown;
    UpdateCaptionPosition();
}

void WaypointItem::MeasureCaption()
{
    const QFontMetrics metrics(captionFont_);
    const QString text = platform::ToQString(caption_);
    int w = 0, h = 0;
    // The qualifier is needed: inside the class the plain name would find this member, not the
    // free function that fills w and h.
    mapview::MeasureCaption(metrics.horizontalAdvance(text), metrics.height(), w, h);
    // Changes the size only; the corner stays until UpdateCaptionPosition moves it.
    captionBox_.setSize(QSize(w, h));
}

// Recomputes place and visibility from the item's bounds, format, pointer and caption size, so it
// has to run again after a change to any of these.
void WaypointItem::UpdateCaptionPosition()
{
    const QRect& b = Bounds();
    const CaptionPlace place =
        CaptionPosition(displayFormat_, displayPointer_, captionWanted_,
                        Box{b.left(), b.top(), b.width(), b.height()}, captionBox_.width(),
                        captionBox_.height(), captionBox_.left(), captionBox_.top());
    captionBox_.moveTo(place.left, place.top);
    captionVisible_ = place.visible;
}

bool WaypointItem::CaptionContains(QPoint mapPixel) const
{
    // A hidden caption still has a box, so visibility is tested first to keep it from being hit.
    return captionVisible_ && captionBox_.contains(mapPixel);
}

void WaypointItem::Paint(QPainter& p) const
{
    const QRect& r = Bounds();
    const int W = r.width(), H = r.height(), b = W / 2, c = H / 2;
    p.save();
    // From here on drawing is relative to the item's corner, with (b, c) as its middle.
    p.translate(r.topLeft());
    // While dragged, the item shows just a crosshair and a grey frame, whatever its format, so the
    // map under it can be seen.
    if (dragging_) {
        p.setPen(Qt::black);
        p.drawLine(0, c, W - 1, c);
        p.drawLine(b, 0, b, H - 1);
        p.setPen(QColor(0xC0, 0xC0, 0xC0));
        p.setBrush(Qt::NoBrush);
        p.drawRect(OutlineRect(1, 1, W - 1, H - 1));
    } else if (displayFormat_ == 3) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        // With a 17-pixel item b is 8, and the circle covers pixels 5 to 11, evenly about the
        // middle.
        p.drawEllipse(OutlineRect(b - 3, c - 3, b + 4, c + 4));
        p.drawLine(b - 1, c, b + 1, c);
        p.drawLine(b, c - 1, b, c + 1);
        // The line joins the circle to the item's edge on the pointer side: 0 up, 1 down, 2 right,
        // 3 left.
        switch (displayPointer_) {
        case 0: p.drawLine(b, 0, b, c - 3); break;
        case 1: p.drawLine(b, c + 3, b, H - 1); break;
        case 2: p.drawLine(b + 3, c, W - 1, c); break;
        case 3: p.drawLine(0, c, b - 3, c); break;
        default: break;
        }
    } else if (displayFormat_ >= 4 && displayFormat_ <= 8) {
        // Formats 0 to 2 reach none of these branches: such a waypoint consists of its caption,
        // which PaintCaption draws.
        symbolCache_.Paint(p, symbol_, 0, 0, W, H, marked_);
    }
    p.restore();
}

void WaypointItem::PaintCaption(QPainter& p) const
{
    // The caption box is in map pixels like the bounds, so this must be called without the shift
    // Paint makes.
    if (!captionVisible_) return;
    PaintBoxLabel(p, captionBox_, platform::ToQString(caption_), captionFont_, foreColor_,
                  backColor_, false);
}

// ---- EventItem

EventItem::EventItem(MapObjectsLayer& layer, int slot)
    : TableObjectItem(layer, data::MapObjectKind::Event, slot)
{
    SetBounds(QRect(0, 0, 17, 17));
}

void EventItem::Paint(QPainter& p) const
{
    const QRect& r = Bounds();
    symbolCache_.Paint(p, symbol_, r.left(), r.top(), r.width(), r.height(), marked_);
}

// ---- MapFeatureItem

MapFeatureItem::MapFeatureItem(MapObjectsLayer& layer, int slot, bool locked)
    : TableObjectItem(layer, data::MapObjectKind::MapFeature, slot)
{
    // A locked feature cannot be dragged.
    draggable_ = !locked;
    SetBounds(QRect(0, 0, 20, 20));
}

// Returns the symbol as an ARGB image of SymbolCells + 1 pixels each way, or a null image when the
// name is empty or the file is not found or cannot be read. Callers test isNull and draw the
// numbered shape instead.
QImage LoadFeatureSymbol(const std::string& fileName)
{
    if (fileName.empty()) return {};
    // A symbol missing from the symbol folder is looked for where the program keeps its other
    // files, the map's folder among them.
    const std::string found = core::ResolveFeatureSymbol(fileName);
    const QString path = platform::PathToQString(found);
    QImage image;
    if (found == "$$$" || !QFileInfo::exists(path) || !image.load(path)) return {};
    // Dropping the alpha channel makes every pixel opaque, so the colour comparison below works on
    // whole values.
    image = image.convertToFormat(QImage::Format_RGB32);
    const SymbolFit fit = FeatureSymbolFit(image.width(), image.height());
    QImage square(SymbolCells + 1, SymbolCells + 1, QImage::Format_RGB32);
    // Fuchsia fills whatever the picture does not cover, so those margins turn transparent later.
    square.fill(0xFFFF00FF);
    {
        // The block ends the painter before the pixels are read back.
        QPainter p(&square);
        if (fit.scaled)
            p.drawImage(QRect(fit.left, fit.top, fit.width, fit.height), image);
        else
            p.drawImage(0, 0, image);
    }
    // A scaled symbol lies on fuchsia; an unscaled one names its own transparent colour in
    // its cell (17, 17).
    const QRgb transparent = fit.scaled ? 0xFFFF00FF : square.pixel(SymbolCells, SymbolCells);
    // The format with alpha is needed here, as the result has to carry the transparency that RGB32
    // cannot hold.
    QImage symbol(square.size(), QImage::Format_ARGB32);
    for (int y = 0; y < square.height(); ++y)
        for (int x = 0; x < square.width(); ++x) {
            const QRgb c = square.pixel(x, y);
            // Every pixel of the transparent colour is cleared, inside the picture as well as
            // around it; the rest stay opaque.
            symbol.setPixel(x, y, c == transparent ? 0u : c);
        }
    return symbol;
}

bool MapFeatureItem::LoadSymbol() const
{
    if (SymbolName.empty()) return false;
    // The cache is keyed by name, so a new SymbolName loads afresh, while a file changed under the
    // same name is not read again.
    if (cached_ && cachedName_ == SymbolName) return true;
    shown_ = LoadFeatureSymbol(SymbolName);
    // A failed load is not kept as valid, so the next paint tries again.
    cached_ = !shown_.isNull();
    cachedName_ = SymbolName;
    return cached_;
}

void MapFeatureItem::Paint(QPainter& p) const
{
    const QRect& r = Bounds();
    p.save();
    p.translate(r.topLeft());
    if (LoadSymbol()) {
        // Leaves out the last column and row, which hold the cell that names the transparent
        // colour.
        p.drawImage(0, 0, shown_, 0, 0, SymbolCells, SymbolCells);
        p.restore();
        return;
    }
    const int W = r.width(), H = r.height();
    // The shape's rectangle inside the pen, square forms centred in it.
    int x = PenWidth / 2, y = PenWidth / 2;
    // Leaves room for the pen: 20 pixels with pen width 3 give x = 1 and w = 18, so the stroke
    // stays inside the item.
    int w = W - PenWidth + 1, h = H - PenWidth + 1;
    const bool square = Shape == TMapFeatureType::stSquare2 || Shape == TMapFeatureType::stRoundSquare2 ||
                        Shape == TMapFeatureType::stCircle2 || Shape == TMapFeatureType::stRaisedCircle2 ||
                        Shape == TMapFeatureType::stSunkenCircle2;
    if (square) {
        // The offset must be worked out before the longer side is cut. A 30 by 20 item with pen
        // width 1 gets x = 5 and w = 20.
        if (w < h) y += (h - w) / 2, h = w;
        else x += (w - h) / 2, w = h;
    }
    const QRect shape = OutlineRect(x, y, x + w, y + h);
    const QPen pen(ColorFromTColor(PenColor), PenWidth);
    p.setPen(pen);
    p.setBrush(ColorFromTColor(BrushColor));
    const int corner = std::min(w, h) / 4;
    const QRect inner = shape.adjusted(2, 2, -2, -2);
    switch (Shape) {
    case TMapFeatureType::stRoundRect2:
    case TMapFeatureType::stRoundSquare2: p.drawRoundedRect(shape, corner, corner); break;
    case TMapFeatureType::stEllipse2:
    case TMapFeatureType::stCircle2: p.drawEllipse(shape); break;
    case TMapFeatureType::stDiamond2:
        // Uses the item's full width and height for the right and bottom corners, not the
        // pen-adjusted ones.
        p.drawPolygon(QPolygon({QPoint(x, H / 2), QPoint(W / 2, y), QPoint(W - 1, H / 2), QPoint(W / 2, H - 1)}));
        break;
    case TMapFeatureType::stRaisedCircle2:
    case TMapFeatureType::stSunkenCircle2: {
        p.setBrush(QColor(0xC0, 0xC0, 0xC0));
        p.drawEllipse(shape);
        p.setBrush(ColorFromTColor(BrushColor));
        p.drawEllipse(inner);
        p.setPen(Qt::white);
        const bool raised = Shape == TMapFeatureType::stRaisedCircle2;
        // Qt counts arcs in sixteenths of a degree, counter-clockwise from the right. Starting at
        // 45 lights the upper left half, which looks raised; starting at 225 lights the lower
        // right, which looks sunken.
        p.drawArc(inner, raised ? 45 * 16 : 225 * 16, 180 * 16);
        break;
    }
    case TMapFeatureType::stCross2:
        // Three neighbouring lines each way thicken the arms beyond the pen width.
        for (int d = -1; d <= 1; ++d) {
            p.drawLine(W / 2 + d, 0, W / 2 + d, H - 1);
            p.drawLine(0, H / 2 + d, W - 1, H / 2 + d);
        }
        break;
    // Plain rectangles and squares end here; stSquare2 has already been made square and centred
    // above.
    default: p.drawRect(shape); break;
    }
    if (!NumberText.isEmpty()) {
        p.setFont(NumberFont);
        p.setPen(ColorFromTColor(NumberColor));
        const QFontMetrics metrics(NumberFont);
        // A TextX of -1 asks for horizontal centring; any other value is the left edge of the
        // text.
        const int tx = TextX == -1 ? (W - metrics.horizontalAdvance(NumberText)) / 2 : TextX;
        // TextY is the top of the text, and the ascent turns it into the baseline drawText
        // expects.
        p.drawText(tx, TextY + metrics.ascent(), NumberText);
    }
    // Only the raised form repeats its ring; the missing brush keeps the number from being painted
    // over.
    if (Shape == TMapFeatureType::stRaisedCircle2) {
        // The ring again over the number.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), PenWidth));
        p.drawEllipse(shape);
        p.setPen(pen);
        p.drawEllipse(inner);
        p.setPen(Qt::white);
        p.drawArc(inner, 45 * 16, 180 * 16);
    }
    p.restore();
}

// ---- MapCommentItem

MapCommentItem::MapCommentItem(MapObjectsLayer& layer, int slot)
    : TableObjectItem(layer, data::MapObjectKind::MapComment, slot)
{
}

void MapCommentItem::Paint(QPainter& p) const
{
    // Text wraps inside the bounds and is cut at their edge, as in DrawMapCommentToCanvas.
    PaintBoxLabel(p, Bounds(), Text, Font, ForeColor, BackColor, true);
}

// ---- TrackPointItem and PointItem

TrackPointItem::TrackPointItem(MapObjectsLayer& layer, data::TTrackPointRec* point)
    : TableObjectItem(layer, data::MapObjectKind::TrackPoint, 0), point_(point)
{
    // The base gets slot 0 because a track point is known by its record pointer, not by a table
    // slot.
    SetBounds(QRect(0, 0, 5, 5));
}

void TrackPointItem::Paint(QPainter& p) const
{
    p.setPen(Qt::black);
    p.setBrush(Qt::red);
    // Reduced by one so that the black outline falls on the outer pixels of the 5 by 5 bounds.
    p.drawRect(Bounds().adjusted(0, 0, -1, -1));
}

PointItem::PointItem(MapObjectsLayer& layer, data::PointRecord* point)
    : TableObjectItem(layer, data::MapObjectKind::Point, 0), point_(point)
{
    SetBounds(QRect(0, 0, 9, 9));
}

void PointItem::Paint(QPainter& p) const
{
    p.setPen(Qt::white);
    p.setBrush(Qt::red);
    // The white rim sets the red dot off from the map and stays within the 9 by 9 bounds.
    p.drawEllipse(Bounds().adjusted(0, 0, -1, -1));
}

}  // namespace mapview
