// The cursor zoom window: a child of the main window, its place kept as "Zoom Window".
#include "mapview/ui/zoom_window.h"
#include "mapview/ui/night_vision_palette.h"

#include "core/globals.h"
#include "core/ui/form_place.h"
#include "core/ui/form_registry.h"
#include "core/settings_store.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace mapview {

namespace {
// Shows a handed-in image, stretched and crossed by two inverted lines, in a small child widget
// that can be dragged by any point. Each move goes through Inside, which holds the widget within
// its parent and beside a visible panel. The place is restored on construction and saved on hiding
// or closing. CursorZoomOff hides the widget for its own lifetime, so the hide and show events
// also run OnShown.
constexpr const char* kPlace = "Zoom Window";
}

TfmZoom::TfmZoom(QWidget* parent) : QWidget(parent)
{
    setObjectName("fmZoom");
    setWindowTitle(tr("Zoom"));
    setFixedSize(kSide, kSide);
    picture_ = QImage(kPicture, kPicture, QImage::Format_RGB32);
    picture_.fill(Qt::white);
    const core::FormBounds b = core::RestoreFormPosition({x(), y(), kSide, kSide}, kPlace, 50, 100);
    move(Inside({b.Left, b.Top}));
}

void TfmZoom::ShowSquare(const QImage& square)
{
    picture_ = square.scaled(kPicture, kPicture, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                   .convertToFormat(QImage::Format_RGB32);
    // The cross-hair inverts what lies under it.
    auto invert = [this](int x, int y) { picture_.setPixel(x, y, picture_.pixel(x, y) ^ 0x00FFFFFF); };
    for (int i = 0; i < kPicture; ++i) invert(31, i);
    // The vertical line has already inverted pixel (31, 31); a second XOR would restore it and
    // leave a gap in the centre.
    for (int i = 0; i < kPicture; ++i)
        if (i != 31) invert(i, 31);
    update();
}

void TfmZoom::paintEvent(QPaintEvent*)
{
    PaintInColourMode(*this, [this](QPainter& painter) {
        painter.drawImage(QPoint(1, 1), picture_);
        painter.setPen(Qt::black);
        // The outline falls one pixel beyond the given size, so 66 puts the far edges on the last
        // column and row of 67.
        painter.drawRect(0, 0, kSide - 1, kSide - 1);
    });
}

// Dragging anywhere moves the window, kept inside the parent's client area.
void TfmZoom::mousePressEvent(QMouseEvent* event) { grab_ = event->position().toPoint(); }

void TfmZoom::mouseMoveEvent(QMouseEvent* event)
{
    // The event position is relative to the widget, so subtracting grab_ keeps the pressed point
    // under the pointer.
    if (event->buttons() & Qt::LeftButton) move(Inside(pos() + event->position().toPoint() - grab_));
}

QPoint TfmZoom::Inside(QPoint topLeft) const
{
    if (!parentWidget()) return topLeft;
    // Negative when the parent is smaller than this widget; the max with 0 then keeps the clamp
    // bounds in order and pins the position to 0.
    const QSize room = parentWidget()->size() - size();
    auto clamped = [&room](QPoint p) {
        return QPoint(std::clamp(p.x(), 0, std::max(0, room.width())), std::clamp(p.y(), 0, std::max(0, room.height())));
    };
    topLeft = clamped(topLeft);
    if (clearOf_ && clearOf_->isVisible()) {
        const QRect panel(clearOf_->mapTo(parentWidget(), QPoint(0, 0)), clearOf_->size());
        if (panel.intersects(QRect(topLeft, size()))) topLeft = clamped({panel.right() + 1, topLeft.y()});
    }
    return topLeft;
}

void TfmZoom::KeepClearOf(QWidget* panel)
{
    clearOf_ = panel;
    move(Inside(pos()));
}

void TfmZoom::SavePosition() const { core::SaveFormPlace(*this, kPlace); }

void TfmZoom::showEvent(QShowEvent*)
{
    // The parent or the panel may have changed size or place while the widget was hidden.
    move(Inside(pos()));
    OnShown(true);
}

void TfmZoom::hideEvent(QHideEvent*)
{
    OnShown(false);
    SavePosition();
}

void TfmZoom::closeEvent(QCloseEvent*) { SavePosition(); }

CursorZoomOff::CursorZoomOff(TfmZoom* zoom) : zoom_(zoom)
{
    if (zoom_) zoom_->hide();
}

CursorZoomOff::~CursorZoomOff()
{
    // Also null when the widget was destroyed in the meantime; the button is then left as it is.
    if (!zoom_) return;
    if (core::TheMapSession().ImageLoaded)
        zoom_->show();
    else
        core::SetMainWindowButtonChecked("bZoomWindow", false);
}

}  // namespace mapview
