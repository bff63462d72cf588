// Tool button pictures drawn at run time: each is a few strokes on a 24 x 24 canvas,
// scaled to the size asked for, in an outline colour and one or two accents.
#include "app/ui/tool_glyphs.h"

#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

#include <cmath>
#include <initializer_list>

namespace app {

namespace {

struct Ink {
    QColor line, red, blue, green, yellow, paper;
};

const Ink kNormal{{38, 46, 62}, {206, 44, 44}, {34, 98, 196}, {36, 140, 64}, {238, 190, 40}, {255, 255, 255}};
const Ink kGrey{{128, 128, 128}, {150, 150, 150}, {150, 150, 150}, {150, 150, 150}, {175, 175, 175}, {232, 232, 232}};

void Pen(QPainter& p, const QColor& c, qreal width = 1.6)
{
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void Poly(QPainter& p, std::initializer_list<QPointF> points, bool closed = false)
{
    const QPolygonF poly{QList<QPointF>(points)};
    closed ? p.drawPolygon(poly) : p.drawPolyline(poly);
}

void Flag(QPainter& p, const Ink& k, qreal x, qreal y, qreal h, const QColor& cloth)
{
    Pen(p, k.line, 1.6);
    p.drawLine(QPointF(x, y), QPointF(x, y + h));
    p.setBrush(cloth);
    Pen(p, cloth.darker(130), 1);
    Poly(p, {{x + 0.8, y}, {x + h * 0.62, y + h * 0.2}, {x + 0.8, y + h * 0.42}}, true);
}

void Magnifier(QPainter& p, const Ink& k, qreal cx, qreal cy, qreal r)
{
    Pen(p, k.line, 2.6);
    p.drawLine(QPointF(cx + r * 0.72, cy + r * 0.72), QPointF(cx + r * 1.75, cy + r * 1.75));
    p.setBrush(k.paper);
    Pen(p, k.line, 1.8);
    p.drawEllipse(QPointF(cx, cy), r, r);
}

// A small window with its caption bar: the pictures of the "Show/Hide ... Control" buttons.
void Window(QPainter& p, const Ink& k)
{
    p.setBrush(k.paper);
    Pen(p, k.line, 1.4);
    p.drawRoundedRect(QRectF(2.5, 3.5, 19, 17), 1.5, 1.5);
    p.setBrush(k.blue);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(3.2, 4.2, 17.6, 3.8));
}

void Dot(QPainter& p, const QColor& c, qreal x, qreal y, qreal r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(x, y), r, r);
}

void Track(QPainter& p, const Ink& k, const QColor& c, std::initializer_list<QPointF> points, qreal dot)
{
    p.setBrush(Qt::NoBrush);
    Pen(p, c, 1.8);
    Poly(p, points);
    for (const QPointF& pt : points) Dot(p, k.line, pt.x(), pt.y(), dot);
}

void Disk(QPainter& p, const Ink& k, const QRectF& r)
{
    const qreal s = r.width() / 20;
    p.setBrush(k.blue);
    Pen(p, k.line, 1.2);
    Poly(p, {r.topLeft(), {r.right() - 4 * s, r.top()}, {r.right(), r.top() + 4 * s}, r.bottomRight(), r.bottomLeft()},
         true);
    p.setBrush(k.paper);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(r.left() + 4 * s, r.top() + 1 * s, 10 * s, 6 * s));  // shutter
    p.drawRect(QRectF(r.left() + 3 * s, r.top() + 11 * s, 14 * s, 8 * s));  // label
    Pen(p, k.line, 0.9);
    for (qreal y : {14.0, 16.5}) p.drawLine(QPointF(r.left() + 5 * s, r.top() + y * s), QPointF(r.left() + 15 * s, r.top() + y * s));
}

void Triangle(QPainter& p, const Ink& k, int dx, int dy)
{
    // Points right for (1, 0); the others are turned from it.
    p.save();
    p.translate(12, 12);
    p.rotate(std::atan2(dy, dx) * 180 / M_PI);
    p.setBrush(k.green);
    Pen(p, k.line, 1.2);
    Poly(p, {{9, 0}, {-6, -8}, {-6, 8}}, true);
    p.restore();
}

void Antenna(QPainter& p, const Ink& k)
{
    Pen(p, k.line, 2);
    p.drawLine(QPointF(12, 11), QPointF(12, 21));
    p.drawLine(QPointF(7, 21), QPointF(17, 21));
    Dot(p, k.red, 12, 10, 2.4);
    p.setBrush(Qt::NoBrush);
    Pen(p, k.blue, 1.7);
    for (qreal r : {5.5, 9.5}) {
        p.drawArc(QRectF(12 - r, 10 - r, 2 * r, 2 * r), 30 * 16, 120 * 16);
        p.drawArc(QRectF(12 - r, 10 - r, 2 * r, 2 * r), 210 * 16, 120 * 16);
    }
}

void MapSheet(QPainter& p, const Ink& k, const QRectF& r)
{
    p.setBrush(QColor(214, 236, 200));
    Pen(p, k.line, 1.3);
    p.drawRect(r);
    p.setBrush(QColor(150, 196, 236));
    p.setPen(Qt::NoPen);
    QPainterPath water;
    water.moveTo(r.left(), r.bottom() - r.height() * 0.35);
    water.cubicTo(r.left() + r.width() * 0.4, r.bottom() - r.height() * 0.55, r.left() + r.width() * 0.6,
                  r.bottom() - r.height() * 0.1, r.right(), r.bottom() - r.height() * 0.3);
    water.lineTo(r.bottomRight());
    water.lineTo(r.bottomLeft());
    p.drawPath(water);
    p.setBrush(Qt::NoBrush);
    Pen(p, k.line, 1.3);
    p.drawRect(r);
}

using Draw = void (*)(QPainter&, const Ink&);

struct Glyph {
    const char* name;
    Draw draw;
};

const Glyph kGlyphs[] = {
    {"bHideBar", [](QPainter& p, const Ink& k) {
         p.setBrush(Qt::NoBrush);
         Pen(p, k.line, 2.2);
         Poly(p, {{6, 15}, {12, 9}, {18, 15}});
         p.drawLine(QPointF(5, 5), QPointF(19, 5));
     }},
    {"bShowBar", [](QPainter& p, const Ink& k) {
         p.setBrush(Qt::NoBrush);
         Pen(p, k.line, 2.2);
         Poly(p, {{6, 9}, {12, 15}, {18, 9}});
         p.drawLine(QPointF(5, 19), QPointF(19, 19));
     }},
    {"bQuit", [](QPainter& p, const Ink& k) {
         p.setBrush(Qt::NoBrush);
         Pen(p, k.red, 2.6);
         p.drawArc(QRectF(4, 5, 16, 16), 120 * 16, 300 * 16);
         p.drawLine(QPointF(12, 2.5), QPointF(12, 12));
     }},
    {"bLoad", [](QPainter& p, const Ink& k) {
         p.setBrush(k.yellow.darker(115));
         Pen(p, k.line, 1.3);
         Poly(p, {{2, 6}, {9, 6}, {11, 8}, {20, 8}, {20, 20}, {2, 20}}, true);
         p.setBrush(k.yellow);
         Poly(p, {{2, 20}, {5.5, 11}, {23, 11}, {20, 20}}, true);
     }},
    {"bSave", [](QPainter& p, const Ink& k) { Disk(p, k, QRectF(3, 3, 18, 18)); }},
    {"bNZindex", [](QPainter& p, const Ink& k) { Disk(p, k, QRectF(3, 3, 18, 18)); }},
    {"SaveAllButton", [](QPainter& p, const Ink& k) {
         Disk(p, k, QRectF(2, 2, 14, 14));
         Disk(p, k, QRectF(8, 8, 14, 14));
     }},
    {"bWaypoint", [](QPainter& p, const Ink& k) {
         Flag(p, k, 7, 3, 17, k.red);
         p.setBrush(Qt::NoBrush);
         Pen(p, k.line, 1.2);
         p.drawEllipse(QPointF(7, 20.5), 4, 1.5);
     }},
    {"bEvent", [](QPainter& p, const Ink& k) {
         // A map pin.
         QPainterPath pin;
         pin.moveTo(12, 22);
         pin.cubicTo(8, 16, 5, 13, 5, 9.5);
         pin.arcTo(QRectF(5, 2.5, 14, 14), 180, -180);
         pin.cubicTo(19, 13, 16, 16, 12, 22);
         p.setBrush(QColor(240, 130, 30));
         Pen(p, k.line, 1.3);
         p.drawPath(pin);
         Dot(p, k.paper, 12, 9.5, 2.6);
     }},
    {"bMapFeature", [](QPainter& p, const Ink& k) {
         p.setBrush(k.green);
         Pen(p, k.line, 1.3);
         Poly(p, {{2, 20}, {9, 7}, {13, 13}, {16, 9}, {22, 20}}, true);
         p.setBrush(k.paper);
         Poly(p, {{9, 7}, {11, 10.5}, {9.5, 11}, {7.3, 10}}, true);
     }},
    {"bMapComment", [](QPainter& p, const Ink& k) {
         p.setBrush(QColor(255, 240, 120));
         Pen(p, k.line, 1.3);
         Poly(p, {{3, 4}, {21, 4}, {21, 16}, {11, 16}, {6, 21}, {7, 16}, {3, 16}}, true);
         Pen(p, k.line, 1);
         for (qreal y : {8.0, 12.0}) p.drawLine(QPointF(6, y), QPointF(18, y));
     }},
    {"bTrackPoint", [](QPainter& p, const Ink& k) {
         Track(p, k, k.red, {{3, 19}, {8, 11}, {14, 15}, {20, 5}}, 2);
         Pen(p, k.green, 2);
         p.drawLine(QPointF(16, 19), QPointF(22, 19));
         p.drawLine(QPointF(19, 16), QPointF(19, 22));
     }},
    {"bTrackEnabled", [](QPainter& p, const Ink& k) { Track(p, k, k.green, {{3, 19}, {8, 11}, {14, 15}, {20, 5}}, 2); }},
    {"bTrackDisabled", [](QPainter& p, const Ink& k) {
         Track(p, k, k.line, {{3, 19}, {8, 11}, {14, 15}, {20, 5}}, 2);
         Pen(p, k.red, 2.2);
         p.drawLine(QPointF(4, 4), QPointF(20, 20));
     }},
    {"bGPScenter2", [](QPainter& p, const Ink& k) {
         p.setBrush(Qt::NoBrush);
         Pen(p, k.red, 2);
         p.drawEllipse(QPointF(12, 12), 7, 7);
         Pen(p, k.line, 1.6);
         for (auto [a, b] : {std::pair{QPointF(12, 1), QPointF(12, 8)}, {QPointF(12, 16), QPointF(12, 23)},
                             {QPointF(1, 12), QPointF(8, 12)}, {QPointF(16, 12), QPointF(23, 12)}})
             p.drawLine(a, b);
     }},
    {"bCreatePoint", [](QPainter& p, const Ink& k) {
         Dot(p, k.line, 10, 14, 5);
         Dot(p, k.blue, 10, 14, 3.5);
         Pen(p, k.green, 2.2);
         p.drawLine(QPointF(18, 2), QPointF(18, 10));
         p.drawLine(QPointF(14, 6), QPointF(22, 6));
     }},
    {"bShowTrackControl", [](QPainter& p, const Ink& k) {
         Window(p, k);
         p.setBrush(Qt::NoBrush);
         Pen(p, k.red, 1.8);
         Poly(p, {{5, 18}, {9, 12}, {13, 15}, {19, 10}});
     }},
    {"bShowTrack", [](QPainter& p, const Ink& k) {
         Track(p, k, k.red, {{2, 20}, {7, 9}, {13, 16}, {17, 6}, {22, 11}}, 1.6);
     }},
    {"bShowPointControl", [](QPainter& p, const Ink& k) {
         Window(p, k);
         for (QPointF pt : {QPointF(7, 12), QPointF(12, 16.5), QPointF(16.5, 11), QPointF(8, 17.5)})
             Dot(p, k.red, pt.x(), pt.y(), 1.8);
     }},
    {"bShowPoints", [](QPainter& p, const Ink& k) {
         for (QPointF pt : {QPointF(5, 6), QPointF(13, 4), QPointF(19, 10), QPointF(8, 14), QPointF(16, 19),
                            QPointF(5, 20)})
             Dot(p, k.red, pt.x(), pt.y(), 2.4);
     }},
    {"bShowRouteEditor", [](QPainter& p, const Ink& k) {
         Window(p, k);
         p.setBrush(Qt::NoBrush);
         Pen(p, k.green, 1.6);
         Poly(p, {{6, 18}, {11, 11}, {17, 16}});
         for (QPointF pt : {QPointF(6, 18), QPointF(11, 11), QPointF(17, 16)}) Dot(p, k.line, pt.x(), pt.y(), 1.6);
     }},
    {"bShowRoute", [](QPainter& p, const Ink& k) {
         p.setBrush(Qt::NoBrush);
         Pen(p, k.green, 2);
         Poly(p, {{4, 20}, {10, 8}, {19, 14}});
         Flag(p, k, 4, 13, 8, k.red);
         Flag(p, k, 10, 2, 8, k.red);
         Flag(p, k, 19, 7, 8, k.red);
     }},
    {"bWpList", [](QPainter& p, const Ink& k) {
         for (qreal y : {4.0, 11.0, 18.0}) {
             Flag(p, k, 4, y - 1, 6, k.red);
             Pen(p, k.line, 1.6);
             p.drawLine(QPointF(10, y + 2), QPointF(21, y + 2));
         }
     }},
    {"bWpDistance", [](QPainter& p, const Ink& k) {
         Flag(p, k, 3, 3, 12, k.red);
         Flag(p, k, 18, 3, 12, k.red);
         p.setBrush(k.line);
         Pen(p, k.line, 1.4);
         p.drawLine(QPointF(4, 19), QPointF(20, 19));
         Poly(p, {{3, 19}, {7, 16.5}, {7, 21.5}}, true);
         Poly(p, {{21, 19}, {17, 16.5}, {17, 21.5}}, true);
     }},
    {"bLine", [](QPainter& p, const Ink& k) {
         Pen(p, k.red, 1.8);
         p.setPen(QPen(k.red, 1.8, Qt::DashLine, Qt::RoundCap));
         p.drawLine(QPointF(5, 19), QPointF(15, 9));
         Dot(p, k.blue, 5, 19, 3);
         p.setBrush(k.paper);
         Pen(p, k.line, 1.2);
         Poly(p, {{14, 4}, {14, 19}, {17.5, 15.5}, {20, 21}, {22, 20}, {19.5, 14.5}, {24, 14.5}}, true);
     }},
    {"bDistanceDisplay", [](QPainter& p, const Ink& k) {
         p.save();
         p.translate(12, 12);
         p.rotate(-35);
         p.setBrush(k.yellow);
         Pen(p, k.line, 1.3);
         p.drawRect(QRectF(-11, -4, 22, 8));
         Pen(p, k.line, 1);
         for (int i = -8; i <= 8; i += 4) p.drawLine(QPointF(i, -4), QPointF(i, i % 8 == 0 ? 1 : -1));
         p.restore();
     }},
    {"bZoomWindow", [](QPainter& p, const Ink& k) {
         Magnifier(p, k, 10, 10, 7);
         Pen(p, k.red, 1.4);
         p.drawLine(QPointF(10, 6), QPointF(10, 14));
         p.drawLine(QPointF(6, 10), QPointF(14, 10));
     }},
    {"bMapView", [](QPainter& p, const Ink& k) {
         MapSheet(p, k, QRectF(2.5, 4.5, 19, 15));
         p.setBrush(Qt::NoBrush);
         Pen(p, k.red, 1.8);
         p.drawRect(QRectF(9, 8, 7, 6));
     }},
    {"bZoomUp", [](QPainter& p, const Ink& k) {
         Magnifier(p, k, 10, 10, 7);
         Pen(p, k.green, 2.2);
         p.drawLine(QPointF(10, 6.5), QPointF(10, 13.5));
         p.drawLine(QPointF(6.5, 10), QPointF(13.5, 10));
     }},
    {"bZoomDown", [](QPainter& p, const Ink& k) {
         Magnifier(p, k, 10, 10, 7);
         Pen(p, k.red, 2.2);
         p.drawLine(QPointF(6.5, 10), QPointF(13.5, 10));
     }},
    {"bDragMap", [](QPainter& p, const Ink& k) {
         Pen(p, k.line, 1.8);
         p.drawLine(QPointF(12, 4), QPointF(12, 20));
         p.drawLine(QPointF(4, 12), QPointF(20, 12));
         p.setBrush(k.blue);
         Pen(p, k.blue, 1);
         Poly(p, {{12, 1}, {8.5, 5.5}, {15.5, 5.5}}, true);
         Poly(p, {{12, 23}, {8.5, 18.5}, {15.5, 18.5}}, true);
         Poly(p, {{1, 12}, {5.5, 8.5}, {5.5, 15.5}}, true);
         Poly(p, {{23, 12}, {18.5, 8.5}, {18.5, 15.5}}, true);
     }},
    {"bInfo", [](QPainter& p, const Ink& k) {
         Dot(p, k.blue, 12, 12, 10);
         Dot(p, k.paper, 12, 6.8, 1.8);
         p.setBrush(k.paper);
         p.drawRoundedRect(QRectF(10.4, 10, 3.2, 8.5), 1, 1);
     }},
    {"bNorth", [](QPainter& p, const Ink& k) { Triangle(p, k, 0, -1); }},
    {"bSouth", [](QPainter& p, const Ink& k) { Triangle(p, k, 0, 1); }},
    {"bWest", [](QPainter& p, const Ink& k) { Triangle(p, k, -1, 0); }},
    {"bEast", [](QPainter& p, const Ink& k) { Triangle(p, k, 1, 0); }},
    {"bCenter", [](QPainter& p, const Ink& k) {
         p.setBrush(k.paper);
         Pen(p, k.line, 1.8);
         p.drawEllipse(QPointF(12, 12), 9, 9);
         Dot(p, k.red, 12, 12, 4.5);
     }},
    {"bMapFindCurDir", [](QPainter& p, const Ink& k) {
         // A padlock.
         p.setBrush(Qt::NoBrush);
         Pen(p, k.line, 2.6);
         p.drawArc(QRectF(6.5, 2.5, 11, 13), 0, 180 * 16);
         p.drawLine(QPointF(6.5, 9), QPointF(6.5, 11));
         p.drawLine(QPointF(17.5, 9), QPointF(17.5, 11));
         p.setBrush(k.yellow);
         Pen(p, k.line, 1.4);
         p.drawRoundedRect(QRectF(3.5, 10.5, 17, 11), 1.5, 1.5);
         Dot(p, k.line, 12, 15.5, 2);
     }},
    {"bIndexMap", [](QPainter& p, const Ink& k) {
         p.setBrush(QColor(214, 236, 200));
         Pen(p, k.line, 1.2);
         for (int i = 0; i < 3; ++i)
             for (int j = 0; j < 3; ++j) p.drawRect(QRectF(2.5 + 6.5 * i, 2.5 + 6.5 * j, 6.5, 6.5));
         p.setBrush(k.red);
         p.drawRect(QRectF(9, 9, 6.5, 6.5));
     }},
    {"bNameSearch", [](QPainter& p, const Ink& k) {
         Magnifier(p, k, 10, 10, 7.5);
         Pen(p, k.line, 1.4);
         for (qreal y : {7.5, 10.0, 12.5}) p.drawLine(QPointF(6.5, y), QPointF(y == 10.0 ? 13.5 : 11.5, y));
     }},
    {"bKivMC", [](QPainter& p, const Ink& k) {
         MapSheet(p, k, QRectF(2.5, 6.5, 15, 15));
         p.save();
         p.translate(16, 8);
         p.rotate(45);
         p.setBrush(k.yellow);
         Pen(p, k.line, 1.2);
         p.drawRect(QRectF(-2, -7, 4, 12));
         Poly(p, {{-2, 5}, {0, 9}, {2, 5}}, true);
         p.restore();
     }},
    {"bSelectArrow", [](QPainter& p, const Ink& k) {
         p.setBrush(k.paper);
         Pen(p, k.line, 1.4);
         Poly(p, {{6, 2}, {6, 20}, {10.5, 15.5}, {14, 22.5}, {17, 21}, {13.5, 14}, {19.5, 14}}, true);
     }},
    {"bLegend", [](QPainter& p, const Ink& k) {
         const QColor swatches[] = {k.red, k.green, k.blue};
         for (int i = 0; i < 3; ++i) {
             p.setBrush(swatches[i]);
             Pen(p, k.line, 1);
             p.drawRect(QRectF(3, 3.5 + 6.5 * i, 5, 4.5));
             Pen(p, k.line, 1.6);
             p.drawLine(QPointF(11, 6 + 6.5 * i), QPointF(21, 6 + 6.5 * i));
         }
     }},
    {"bShowGPS", [](QPainter& p, const Ink& k) { Antenna(p, k); }},
    {"gps", [](QPainter& p, const Ink& k) { Antenna(p, k); }},
    {"bSetMapDatum", [](QPainter& p, const Ink& k) {
         p.setBrush(QColor(150, 196, 236));
         Pen(p, k.line, 1.4);
         p.drawEllipse(QPointF(12, 12), 10, 10);
         p.setBrush(Qt::NoBrush);
         Pen(p, k.line, 1);
         p.drawEllipse(QPointF(12, 12), 4.5, 10);
         p.drawLine(QPointF(12, 2), QPointF(12, 22));
         p.drawLine(QPointF(2, 12), QPointF(22, 12));
         p.drawLine(QPointF(4, 7), QPointF(20, 7));
         p.drawLine(QPointF(4, 17), QPointF(20, 17));
     }},
    {"map", [](QPainter& p, const Ink& k) { MapSheet(p, k, QRectF(2.5, 4.5, 19, 15)); }},
    {"print", [](QPainter& p, const Ink& k) {
         p.setBrush(k.paper);
         Pen(p, k.line, 1.3);
         p.drawRect(QRectF(6.5, 2.5, 11, 8));
         p.setBrush(QColor(190, 196, 206));
         p.drawRoundedRect(QRectF(2.5, 9.5, 19, 9), 1.5, 1.5);
         p.setBrush(k.paper);
         p.drawRect(QRectF(6.5, 15.5, 11, 6));
         Dot(p, k.green, 18.5, 12.5, 1.2);
     }},
    {"gear", [](QPainter& p, const Ink& k) {
         p.setBrush(QColor(170, 178, 190));
         Pen(p, k.line, 1.2);
         QPolygonF teeth;
         for (int i = 0; i < 16; ++i) {
             const qreal a = i * M_PI / 8, r = i % 2 ? 7.5 : 10.5;
             teeth << QPointF(12 + r * std::cos(a), 12 + r * std::sin(a));
         }
         p.drawPolygon(teeth);
         p.setBrush(k.paper);
         p.drawEllipse(QPointF(12, 12), 3.5, 3.5);
     }},
    {"keys", [](QPainter& p, const Ink& k) {
         p.setBrush(k.paper);
         Pen(p, k.line, 1.3);
         p.drawRoundedRect(QRectF(1.5, 6.5, 21, 11), 2, 2);
         p.setBrush(k.line);
         for (int i = 0; i < 4; ++i) p.drawRect(QRectF(4 + 4.5 * i, 9.5, 2.5, 2));
         p.drawRect(QRectF(6, 13.5, 12, 1.6));
     }},
    {"toolbar", [](QPainter& p, const Ink& k) {
         p.setBrush(QColor(214, 220, 230));
         Pen(p, k.line, 1.3);
         p.drawRoundedRect(QRectF(1.5, 7.5, 21, 9), 1.5, 1.5);
         const QColor keys[] = {k.red, k.green, k.blue};
         for (int i = 0; i < 3; ++i) {
             p.setBrush(keys[i]);
             Pen(p, k.line, 0.8);
             p.drawRect(QRectF(4 + 6 * i, 9.5, 4, 5));
         }
     }},
    {"grid", [](QPainter& p, const Ink& k) {
         p.setBrush(Qt::NoBrush);
         Pen(p, k.blue, 1.3);
         for (qreal v : {3.0, 9.0, 15.0, 21.0}) {
             p.drawLine(QPointF(v, 3), QPointF(v, 21));
             p.drawLine(QPointF(3, v), QPointF(21, v));
         }
     }},
    {"rings", [](QPainter& p, const Ink& k) {
         p.setBrush(Qt::NoBrush);
         Pen(p, k.red, 1.4);
         for (qreal r : {3.5, 6.5, 9.5}) p.drawEllipse(QPointF(12, 12), r, r);
         Dot(p, k.line, 12, 12, 1.5);
     }},
    {"navigate", [](QPainter& p, const Ink& k) {
         p.setBrush(k.paper);
         Pen(p, k.line, 1.4);
         p.drawEllipse(QPointF(12, 12), 10, 10);
         p.setBrush(k.red);
         Pen(p, k.line, 1);
         Poly(p, {{12, 3}, {15, 12}, {9, 12}}, true);
         p.setBrush(k.paper);
         Poly(p, {{12, 21}, {15, 12}, {9, 12}}, true);
     }},
    {"lifebuoy", [](QPainter& p, const Ink& k) {
         p.setBrush(Qt::NoBrush);
         Pen(p, k.red, 5);
         p.drawEllipse(QPointF(12, 12), 7, 7);
         Pen(p, k.paper, 5.2);
         for (int a : {20, 110, 200, 290}) p.drawArc(QRectF(5, 5, 14, 14), a * 16, 30 * 16);
         Pen(p, k.line, 1);
         p.drawEllipse(QPointF(12, 12), 9.6, 9.6);
         p.drawEllipse(QPointF(12, 12), 4.4, 4.4);
     }},
    {"night", [](QPainter& p, const Ink& k) {
         QPainterPath moon;
         moon.addEllipse(QPointF(12, 12), 9, 9);
         QPainterPath bite;
         bite.addEllipse(QPointF(16.5, 8.5), 8, 8);
         p.setBrush(k.red);
         Pen(p, k.line, 1.2);
         p.drawPath(moon.subtracted(bite));
     }},
    {"area", [](QPainter& p, const Ink& k) {
         p.setBrush(QColor(170, 220, 170));
         Pen(p, k.green.darker(130), 1.6);
         Poly(p, {{3, 17}, {7, 4}, {17, 3}, {21, 12}, {13, 21}}, true);
     }},
};

const Glyph* Find(const QString& name)
{
    for (const Glyph& g : kGlyphs)
        if (name == QLatin1String(g.name)) return &g;
    return nullptr;
}

class GlyphEngine : public QIconEngine
{
public:
    explicit GlyphEngine(const Glyph* glyph) : glyph_(glyph) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const qreal side = std::min(rect.width(), rect.height());
        painter->translate(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2);
        painter->scale(side / 24, side / 24);
        glyph_->draw(*painter, mode == QIcon::Disabled ? kGrey : kNormal);
        painter->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }
    QIconEngine* clone() const override { return new GlyphEngine(glyph_); }
    QString key() const override { return QStringLiteral("trovim-glyph"); }

private:
    const Glyph* glyph_;
};

}  // namespace

QIcon ToolGlyph(const QString& name)
{
    const Glyph* glyph = Find(name);
    return glyph ? QIcon(new GlyphEngine(glyph)) : QIcon();
}

bool HasToolGlyph(const QString& name) { return Find(name) != nullptr; }

QString CommandGlyphName(int list, int index)
{
    // Pictures of the numbered commands, by image list and index; commands that a main
    // tool bar button also runs share its picture.
    static const char* const kList1[] = {
        "toolbar",       "gear",           "keys",        "bSelectArrow",      "bShowTrack",    // 0-4
        "bDragMap",      "print",          "print",       "print",             "print",         // 5-9
        "bMapView",      "grid",           "grid",        "bWaypoint",         "bEvent",        // 10-14
        "rings",         "SaveAllButton",  "bShowRoute",  "navigate",          "navigate",      // 15-19
        "bWaypoint",     "lifebuoy",       "bWpDistance", "bDistanceDisplay",  "grid",          // 20-24
        "bShowRouteEditor", "bHideBar",    "bShowBar",    "night",             "area",          // 25-29
        "bShowPointControl", "bShowTrackControl", "bShowTrack", "bShowPoints", "bShowRoute",   // 30-34
        "gps",           "navigate",       "navigate",    "bWpList",           "bWpList",       // 35-39
        "bSetMapDatum",  "bCenter",        "bCenter",     "bDragMap",          "bIndexMap",     // 40-44
        "map",           "rings",          "bLine",       "gps",               "gps",           // 45-49
        "bWaypoint",     "rings",                                                               // 50-51
    };
    static const char* const kList2[] = {
        "gps",      "gps",      "gps",        "gps",          "gps",         // 0-4
        "gps",      "gps",      "gps",        "bZoomWindow",  "map",         // 5-9
        "bZoomDown", "bZoomUp", "bZoomDown",  "bShowTrack",   "bShowTrack",  // 10-14
        "bNameSearch", "bIndexMap", "",       "",             "",            // 15-19
        "bTrackDisabled", "night", "night",   "night",        "",            // 20-24
        "bTrackEnabled", "bTrackEnabled",                                    // 25-26
    };
    if (index < 0) return {};
    if (list == 1 && index < static_cast<int>(std::size(kList1))) return kList1[index];
    if (list == 2 && index < static_cast<int>(std::size(kList2))) return kList2[index];
    return {};
}

}  // namespace app
