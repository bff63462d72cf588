// The print area selection window.
#include "mapview/ui/print_area_window.h"

#include "core/globals.h"
#include "core/ui/color_combo.h"
#include "core/ui/form_registry.h"
#include "core/units.h"
#include "images/map_image_loader.h"
#include "mapview/map_print_state.h"
#include "mapview/overview_thumbnail.h"
#include "mapview/ui/bitmap_painter.h"
#include "mapview/ui/map_pane.h"
#include "mapview/ui/map_renderer.h"
#include "mapview/ui/overview_window.h"
#include "platform/ui/qt_text.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace mapview {

namespace {

// The objects of the map on the thumbnail, tx and ty image pixels a thumbnail pixel: each
// event a plus of five pixels in its colour, the shown tracks, each waypoint a 5 x 5 square
// in its back colour.
void MarkObjects(QPainter& painter, double tx, double ty)
{
    // Later calls paint over earlier ones, so waypoints end up on top. The tracks need the
    // renderer of an open map pane and are left out when there is none.
    MapRenderer::PaintThumbnailEvents(painter, tx, ty);
    if (MapPane* pane = ActiveMapPane()) pane->Renderer().PaintThumbnailTracks(painter, tx, ty);
    MapRenderer::PaintThumbnailWaypoints(painter, tx, ty, 4);
}

// Of the overview's size, or 300 pixels on the longer side for a MrSID map (and for a map
// the overview has no thumbnail of): the overview's thumbnail stretched into it when there is
// one, else the map bitmap when it holds the whole image, else a grey plate.
QImage MakeThumbnail()
{
    // At least 1, so that the ratios and scales below never divide by zero when no map size is
    // set.
    const int w = std::max(1, core::TheMapSession().MapImageWidth),
              h = std::max(1, core::TheMapSession().MapImageHeight);
    const auto* overview = dynamic_cast<const TfmMapView*>(core::FindForm("fmMapView"));
    const QImage* shown = overview && !overview->Thumbnail().isNull() ? &overview->Thumbnail() : nullptr;
    const bool sid = platform::PathToQString(core::TheMapSession().MapImageFileName).toUpper().contains(".SID");
    // The shorter side follows the image's shape: 4000 x 3000 with a side of 300 gives 300 x 225.
    // A very long map would round to 0, hence the minimum of 1.
    const QSize size = shown && !sid ? shown->size()
                       : w >= h
                           ? QSize(kThumbnailSide, std::max(1, core::RoundHalfEven(kThumbnailSide / (double(w) / h))))
                           : QSize(std::max(1, core::RoundHalfEven(kThumbnailSide * double(w) / h)), kThumbnailSide);
    QImage thumbnail(size, QImage::Format_RGB32);
    thumbnail.fill(Qt::lightGray);
    QPainter painter(&thumbnail);
    const images::Bitmap& map = images::LoadedImageState().bitmap;
    if (shown) {
        painter.drawImage(QRect(QPoint(0, 0), size), *shown);
    } else if (map.width == w && map.height == h && !map.Empty()) {
        // The bitmap is drawn at full image size through a scaled painter. The restore matters:
        // MarkObjects draws in thumbnail pixels and would otherwise be scaled down too.
        QImage scratch;
        painter.save();
        painter.scale(double(size.width()) / w, double(size.height()) / h);
        DrawBitmapStretch(painter, map, {0, 0, w, h}, {}, w, h, scratch);
        painter.restore();
    }
    MarkObjects(painter, double(w) / size.width(), double(h) / size.height());
    return thumbnail;
}

// The drawing surface of the window. It has exactly the thumbnail's size, so its mouse positions
// are thumbnail pixels without any offset. It takes that size in its constructor, so the window
// must have made the thumbnail before.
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
        // The band is mixed with the pixels under it, so it shows on light and dark maps alike:
        // the pen's red value of 160 stays 160 on white and becomes 95 on black.
        painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        painter.setPen(QPen(Qt::gray, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(window_.Band());
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton) window_.PaintBox1MouseDown(e->position().toPoint());
    }
    // Passed on for whatever button is held; the window ignores moves outside a drag begun with
    // the left button.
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
    // Taken from the finished thumbnail, whose sides were rounded, and separately for each axis,
    // so that the thumbnail's full width and height match the image's.
    sx_ = double(std::max(1, core::TheMapSession().MapImageWidth)) / Thumbnail.width();
    sy_ = double(std::max(1, core::TheMapSession().MapImageHeight)) / Thumbnail.height();
}

void TfmPrintSel::showEvent(QShowEvent* event)
{
    const ImageRect& s = PrintState().selection;
    // The last two members of the selection hold the right and bottom edges, as PaintBox1MouseUp
    // stores them, so they convert straight into the second corner without adding x or y.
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
    // A release without a press in this box leaves the stored selection alone.
    if (!dragging_) return;
    dragging_ = false;
    last_ = at;
    PaintBox1->update();
    // At 4000 image pixels over 300 thumbnail pixels, 30 becomes 400. The corners are sorted
    // afterwards, because a drag may run up or to the left.
    int left = core::RoundHalfEven(first_.x() * sx_), top = core::RoundHalfEven(first_.y() * sy_);
    int right = core::RoundHalfEven(last_.x() * sx_), bottom = core::RoundHalfEven(last_.y() * sy_);
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    // Kept in the shared print state, where the Print Map window reads it when Print is clicked.
    PrintState().selection = {left, top, right, bottom};
}

}  // namespace mapview
