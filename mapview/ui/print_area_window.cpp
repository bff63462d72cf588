// The print area selection window.
#include "mapview/ui/print_area_window.h"

#include "core/globals.h"
#include "core/units.h"
#include "images/map_image_loader.h"
#include "mapview/map_print_state.h"
#include "mapview/ui/bitmap_painter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace mapview {

namespace {

constexpr int kThumbnailSide = 300;

// The whole map at most 300 pixels on its longer side: from the map bitmap when it holds
// the whole image, else a grey plate of the map's proportions.
QImage MakeThumbnail()
{
    const int w = std::max(1, core::TheMapSession().MapImageWidth),
              h = std::max(1, core::TheMapSession().MapImageHeight);
    const QSize size = w >= h
                           ? QSize(kThumbnailSide, std::max(1, core::RoundHalfEven(kThumbnailSide / (double(w) / h))))
                           : QSize(std::max(1, core::RoundHalfEven(kThumbnailSide * double(w) / h)), kThumbnailSide);
    QImage thumbnail(size, QImage::Format_RGB32);
    thumbnail.fill(Qt::lightGray);
    const images::Bitmap& map = images::LoadedImageState().bitmap;
    if (map.width == w && map.height == h && !map.Empty()) {
        QPainter painter(&thumbnail);
        QImage scratch;
        painter.scale(double(size.width()) / w, double(size.height()) / h);
        DrawBitmapStretch(painter, map, {0, 0, w, h}, {}, w, h, scratch);
    }
    return thumbnail;
}

class SelectionBox final : public QWidget {
public:
    explicit SelectionBox(TfmPrintSel& window) : QWidget(&window), window_(window)
    {
        setObjectName("PaintBox1");
        setFixedSize(window.Thumbnail.size());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, window_.Thumbnail);
        painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        painter.setPen(QPen(Qt::gray, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(window_.Band());
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton) window_.PaintBox1MouseDown(e->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* e) override { window_.PaintBox1MouseMove(e->position().toPoint()); }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton) window_.PaintBox1MouseUp(e->position().toPoint());
    }

private:
    TfmPrintSel& window_;
};

}  // namespace

TfmPrintSel::TfmPrintSel(QWidget* parent) : QDialog(parent)
{
    setObjectName("fmPrintSel");
    setWindowTitle(tr("Select printing Area"));
    Thumbnail = MakeThumbnail();
    auto* layout = new QVBoxLayout(this);
    PaintBox1 = new SelectionBox(*this);
    layout->addWidget(PaintBox1);
    bClose = new QPushButton(tr("Close"), this);
    bClose->setObjectName("bClose");
    layout->addWidget(bClose, 0, Qt::AlignHCenter);
    connect(bClose, &QPushButton::clicked, this, &QDialog::close);
    sx_ = double(std::max(1, core::TheMapSession().MapImageWidth)) / Thumbnail.width();
    sy_ = double(std::max(1, core::TheMapSession().MapImageHeight)) / Thumbnail.height();
}

void TfmPrintSel::showEvent(QShowEvent* event)
{
    const ImageRect& s = PrintState().selection;
    first_ = QPoint(core::RoundHalfEven(s.x / sx_), core::RoundHalfEven(s.y / sy_));
    last_ = QPoint(core::RoundHalfEven(s.width / sx_), core::RoundHalfEven(s.height / sy_));
    PaintBox1->update();
    QDialog::showEvent(event);
}

void TfmPrintSel::PaintBox1MouseDown(QPoint at)
{
    dragging_ = true;
    first_ = last_ = at;
    PaintBox1->update();
}

void TfmPrintSel::PaintBox1MouseMove(QPoint at)
{
    if (!dragging_) return;
    last_ = at;
    PaintBox1->update();
}

void TfmPrintSel::PaintBox1MouseUp(QPoint at)
{
    if (!dragging_) return;
    dragging_ = false;
    last_ = at;
    PaintBox1->update();
    int left = core::RoundHalfEven(first_.x() * sx_), top = core::RoundHalfEven(first_.y() * sy_);
    int right = core::RoundHalfEven(last_.x() * sx_), bottom = core::RoundHalfEven(last_.y() * sy_);
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    PrintState().selection = {left, top, right, bottom};
}

}  // namespace mapview
