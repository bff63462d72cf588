// Small drawn controls: the shape control with its four corner markers (the map-area
// corner handles), the 5 x 5 track point marker, the tool-bar divider line and the two
// panels the main window paints on (status fields, the user tool bar with a glyph).
#pragma once

#include <QFrame>
#include <QPen>
#include <QWidget>

class QAbstractButton;

namespace core {

enum class TdpnShapeType {
    stRectangle1, stSquare1, stRoundRect1, stRoundSquare1, stEllipse1, stCircle1, stDiamond1,
    stRaisedCircle1, stSunkenCircle1, stCross1, stTopLeftCnr, stTopRightCnr, stBottomLeftCnr, stBottomRightCnr
};

// Paints the shape of a W x H control with the pen and brush, then its text.
void PaintDpnShape(QPainter& painter, QSize size, TdpnShapeType shape, const QPen& pen, const QBrush& brush,
                   const QString& text, int textX, int textY);

// 20 x 20 after construction; a change of pen, brush or shape repaints.
class TdpnShape : public QWidget {
    Q_OBJECT
public:
    explicit TdpnShape(QWidget* parent = nullptr);
    TdpnShapeType Shape() const { return shape_; }
    void SetShape(TdpnShapeType shape);
    const QPen& Pen() const { return pen_; }
    void SetPen(const QPen& pen);
    const QBrush& Brush() const { return brush_; }
    void SetBrush(const QBrush& brush);
    QString ShapeText;
    int TextX = 0, TextY = 0;  // TextX -1 centres the text

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TdpnShapeType shape_ = TdpnShapeType::stRectangle1;
    QPen pen_{Qt::black, 1};
    QBrush brush_{Qt::white};
};

// The marker of a track point: Style 0 red, 1 blue, anything else invisible (it still
// takes the mouse over its 5 x 5 pixels).
class TTrack : public QWidget {
    Q_OBJECT
public:
    explicit TTrack(QWidget* parent = nullptr);
    int Style() const { return style_; }
    void SetStyle(int style);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int style_ = 0;
};

// A vertical line at the left edge between groups of tool-bar buttons; 3 x 22 at top 2.
class TdpnToolbarDivider : public QFrame {
    Q_OBJECT
public:
    explicit TdpnToolbarDivider(QWidget* parent = nullptr);
};

// A panel that the owner paints on (the status line's fields).
class TPanelCanvas : public QFrame {
    Q_OBJECT
public:
    using QFrame::QFrame;
};

// A panel that shows a button's glyph at (GlyphX, GlyphY) and a divider at its right edge.
class tdpnpanel : public QFrame {
    Q_OBJECT
public:
    using QFrame::QFrame;
    int GlyphX = 0, GlyphY = 0;
    QAbstractButton* GlyphButton = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace core
