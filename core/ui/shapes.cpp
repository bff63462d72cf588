// Painting of the shape, marker, divider and glyph panel controls.
#include "core/ui/shapes.h"

#include <QAbstractButton>
#include <QPainter>

namespace core {

namespace {

// The rectangle from (x1, y1) to (x2, y2) with the far edges excluded, as the
// rectangle and ellipse calls of the class library take it.
QRect Box(int x1, int y1, int x2, int y2) { return QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1); }

// Draws an ellipse two pixels inside the given box with the painter's current pen and brush, then
// goes over its upper-left half in white. The brush is the caller's choice: a filled one covers
// what lies inside, NoBrush leaves it visible. The painter is left with `pen` set.
void RaisedRings(QPainter& p, int x, int y, int w, int h, const QPen& pen)
{
    p.drawEllipse(Box(x + 2, y + 2, x + w - 2, y + h - 2));
    QPen white = pen;
    white.setColor(Qt::white);
    p.setPen(white);
    // The upper-left half, counter-clockwise from the upper right to the lower left.
    p.drawArc(Box(x + 2, y + 2, x + w - 2, y + h - 2), 45 * 16, 180 * 16);
    p.setPen(pen);
}

}  // namespace

// Paints in three layers: the shape, the text, and for a raised circle its rings once more. The
// painter's state is saved and restored, so the caller's pen and brush survive. A textX of -1
// centres the text across the area; textY is always its top.
void PaintDpnShape(QPainter& p, QSize size, TdpnShapeType shape, const QPen& pen, const QBrush& brush,
                   const QString& text, int textX, int textY)
{
    const int W = size.width(), H = size.height(), PW = pen.width();
    p.save();
    p.setPen(pen);
    p.setBrush(brush);
    // The box is inset by half the pen so that a thick outline stays within the area. For 20 by 20
    // and a pen of 3, x is 1 and w is 18: the outline runs from 1 to 18 and its stroke covers 0 to
    // 19. A pen of width 0 still paints one pixel, so it is sized like a pen of 1.
    int x = PW / 2, y = PW / 2;
    int w = W - PW + 1, h = H - PW + 1;
    if (PW == 0) --w, --h;
    const int s = std::min(w, h);
    if (shape == TdpnShapeType::stSquare1 || shape == TdpnShapeType::stRoundSquare1 ||
        shape == TdpnShapeType::stCircle1) {
        // The largest square that fits, centred: an area of 30 by 20 with a pen of 1 gives s = 20
        // and x = 5.
        x += (w - s) / 2;
        y += (h - s) / 2;
        w = h = s;
    }
    const QRect outer = Box(x, y, x + w, y + h);
    switch (shape) {
    case TdpnShapeType::stRectangle1:
    case TdpnShapeType::stSquare1: p.drawRect(outer); break;
    case TdpnShapeType::stRoundRect1:
    // drawRoundedRect takes radii, hence the second halving: s = 20 gives a corner 5 wide and a
    // radius of 2.5.
    case TdpnShapeType::stRoundSquare1: p.drawRoundedRect(outer, (s / 4) / 2.0, (s / 4) / 2.0); break;  // corner ellipse s/4 wide
    case TdpnShapeType::stEllipse1:
    case TdpnShapeType::stCircle1: p.drawEllipse(outer); break;
    case TdpnShapeType::stDiamond1: {
        const QPoint points[] = {{x, H / 2}, {W / 2, y}, {W - 1, H / 2}, {W / 2, H - 1}};
        p.drawPolygon(points, 4);
        break;
    }
    case TdpnShapeType::stRaisedCircle1: {
        const QColor silver(0xC0, 0xC0, 0xC0);
        p.setPen(QPen(silver, PW));
        p.setBrush(silver);
        p.drawEllipse(outer);
        // The silver disc is down; the inner ellipse is filled with the shape's own brush.
        p.setPen(pen);
        p.setBrush(brush);
        RaisedRings(p, x, y, w, h, pen);
        break;
    }
    case TdpnShapeType::stSunkenCircle1: {
        p.drawEllipse(outer);
        // An arc is never filled, so going over half of the outline in white leaves the disc as it
        // is. The white half lies opposite to the one in RaisedRings.
        QPen white = pen;
        white.setColor(Qt::white);
        p.setPen(white);
        p.drawArc(outer, 225 * 16, 180 * 16);  // the lower-right half
        p.setPen(pen);
        break;
    }
    case TdpnShapeType::stCross1:
        // Three lines side by side make each arm three pixels thick with a pen of 1.
        for (int dx : {0, -1, 1}) p.drawLine(W / 2 + dx, y, W / 2 + dx, H);
        for (int dy : {-1, 0, 1}) p.drawLine(x, H / 2 + dy, W, H / 2 + dy);
        break;
    case TdpnShapeType::stTopLeftCnr:
    case TdpnShapeType::stTopRightCnr:
    case TdpnShapeType::stBottomLeftCnr:
    case TdpnShapeType::stBottomRightCnr: {
        // Hatched square, then the two arms from the centre along the area's edges.
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(Box(0, 0, W, H));
        // Each pass draws one diagonal across the top left corner and one across the bottom left,
        // 8 pixels further out each time, up to 120 pixels along the edges.
        for (int i = 1; i <= 15; ++i) {
            p.drawLine(8 * i, 0, 0, 8 * i);
            p.drawLine(0, H - 8 * i, 8 * i, H);
        }
        p.setPen(pen);
        const bool top = shape == TdpnShapeType::stTopLeftCnr || shape == TdpnShapeType::stTopRightCnr;
        const bool left = shape == TdpnShapeType::stTopLeftCnr || shape == TdpnShapeType::stBottomLeftCnr;
        // The shape is named after the corner it forms, so the arms run away from it: a top left
        // corner goes down and to the right.
        p.drawLine(W / 2, H / 2, W / 2, top ? H : y);
        p.drawLine(W / 2, H / 2, left ? W : x, H / 2);
        break;
    }
    }
    if (!text.isEmpty()) {
        const int tx = textX == -1 ? W / 2 - p.fontMetrics().horizontalAdvance(text) / 2 : textX;
        p.drawText(QRect(tx, textY, W, H), Qt::AlignLeft | Qt::AlignTop, text);
    }
    // The text may have run over the rings, so they are drawn again on top of it, without a brush
    // since a fill would hide the text.
    if (shape == TdpnShapeType::stRaisedCircle1) {
        p.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), PW));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(outer);
        p.setPen(pen);
        RaisedRings(p, x, y, w, h, pen);
    }
    p.restore();
}

TdpnShape::TdpnShape(QWidget* parent) : QWidget(parent) { resize(20, 20); }

void TdpnShape::SetShape(TdpnShapeType shape)
{
    if (shape == shape_) return;
    shape_ = shape;
    update();
}

void TdpnShape::SetPen(const QPen& pen)
{
    pen_ = pen;
    update();
}

void TdpnShape::SetBrush(const QBrush& brush)
{
    brush_ = brush;
    update();
}

void TdpnShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintDpnShape(painter, size(), shape_, pen_, brush_, ShapeText, TextX, TextY);
}

TTrack::TTrack(QWidget* parent) : QWidget(parent) { resize(5, 5); }

void TTrack::SetStyle(int style)
{
    style_ = style;
    update();
}

// Style 0 is red and 1 is blue; any other value paints nothing. With the one-pixel pen the 4 by 4
// rectangle covers 5 by 5 pixels, the size set in the constructor.
void TTrack::paintEvent(QPaintEvent*)
{
    if (style_ != 0 && style_ != 1) return;
    QPainter p(this);
    p.setPen(Qt::white);
    p.setBrush(style_ == 0 ? Qt::red : Qt::blue);
    p.drawRoundedRect(QRect(0, 0, 4, 4), 1.5, 1.5);
}

TdpnToolbarDivider::TdpnToolbarDivider(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::VLine);
    setFrameShadow(QFrame::Sunken);
    // Only the horizontal position is left to the owner; top, width and height are fixed here.
    setGeometry(x(), 2, 3, 22);
}

// Without a GlyphButton this is a plain frame. The icon is read from the button at each paint, in
// the button's own icon size.
void tdpnpanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (!GlyphButton) return;
    QPainter p(this);
    p.drawPixmap(GlyphX, GlyphY, GlyphButton->icon().pixmap(GlyphButton->iconSize()));
    const int W = width(), H = height();
    p.drawLine(W - 1, 2, W - 1, H);
    p.drawLine(W, 2, W, H);
}

}  // namespace core
