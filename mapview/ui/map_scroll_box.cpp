// The map's scrolling container.
#include "mapview/ui/map_scroll_box.h"

#include <QEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace mapview {

namespace {

// Anything without a code of its own, SliderMove included, comes out as scTrack, so a thumb drag
// is reported as tracking.
TScrollCode CodeOfAction(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return scLineUp;
    case QAbstractSlider::SliderSingleStepAdd: return scLineDown;
    case QAbstractSlider::SliderPageStepSub: return scPageUp;
    case QAbstractSlider::SliderPageStepAdd: return scPageDown;
    case QAbstractSlider::SliderToMinimum: return scTop;
    case QAbstractSlider::SliderToMaximum: return scBottom;
    default: return scTrack;
    }
}

// The inverse for Scroll(). scPosition and scTrack both become SliderMove, which carries no step
// of its own: the bar stays where it is, but the request is still reported, as scTrack.
// scEndScroll has no action, so Scroll() does nothing with it.
QAbstractSlider::SliderAction ActionOfCode(TScrollCode code)
{
    switch (code) {
    case scLineUp: return QAbstractSlider::SliderSingleStepSub;
    case scLineDown: return QAbstractSlider::SliderSingleStepAdd;
    case scPageUp: return QAbstractSlider::SliderPageStepSub;
    case scPageDown: return QAbstractSlider::SliderPageStepAdd;
    case scTop: return QAbstractSlider::SliderToMinimum;
    case scBottom: return QAbstractSlider::SliderToMaximum;
    case scPosition:
    case scTrack: return QAbstractSlider::SliderMove;
    case scEndScroll: break;
    }
    return QAbstractSlider::SliderNoAction;
}

}  // namespace

TScrollBox1::TScrollBox1(QWidget* parent) : QAbstractScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setEraseBackground(false);
    for (Qt::Orientation axis : {Qt::Horizontal, Qt::Vertical}) {
        QScrollBar* bar = Bar(axis);
        bar->setRange(0, 0);
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, axis](int action) { OnBarAction(axis, action); });
        connect(bar, &QAbstractSlider::sliderReleased, this, [this, axis] {
            // The thumb was let go: its final position, then the end of the scroll.
            OnBarAction(axis, -1);
            const ScrollEvent& report = axis == Qt::Vertical ? OnVScroll : OnHScroll;
            if (report) {
                // Read only now because the scPosition report above may have moved the bar. The
                // handler gets a local copy here, so a change it makes to the position has no
                // effect.
                int pos = Bar(axis)->value();
                report(this, scEndScroll, pos);
            }
        });
    }
}

QScrollBar* TScrollBox1::Bar(Qt::Orientation axis) const
{
    return axis == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar();
}

int TScrollBox1::ClientWidth() const { return viewport()->width(); }
int TScrollBox1::ClientHeight() const { return viewport()->height(); }

// While NoScroll is off the bar holds the true position and the stored value is refreshed from it
// on each read; while it is on, the stored value alone counts.
int TScrollBox1::vPosition()
{
    if (!noScroll_) vPos_ = verticalScrollBar()->value();
    return vPos_;
}

int TScrollBox1::hPosition()
{
    if (!noScroll_) hPos_ = horizontalScrollBar()->value();
    return hPos_;
}

// A range set under NoScroll lasts only until the first read after NoScroll is turned off, when
// the range last given to the bar replaces it.
int TScrollBox1::vRange()
{
    if (!noScroll_) vRange_ = barVRange_;
    return vRange_;
}

int TScrollBox1::hRange()
{
    if (!noScroll_) hRange_ = barHRange_;
    return hRange_;
}

void TScrollBox1::setVPosition(int value)
{
    // The lower bound is applied last, so a map smaller than the window stays at 0. With a client
    // height of 600, range 1000 cuts 450 to 400, while range 500 gives a limit of -100 and so 0.
    value = std::max(std::min(value, vRange() - ClientHeight()), 0);
    const bool moved = value != vPos_;
    vPos_ = value;
    // Moving the bar reaches OnScrolled through scrollContentsBy. Under NoScroll the bar does not
    // move, so the handler is called directly, and only for a real change.
    if (!noScroll_) verticalScrollBar()->setValue(value);
    else if (moved && OnScrolled) OnScrolled();
}

void TScrollBox1::setHPosition(int value)
{
    value = std::max(std::min(value, hRange() - ClientWidth()), 0);
    const bool moved = value != hPos_;
    hPos_ = value;
    if (!noScroll_) horizontalScrollBar()->setValue(value);
    else if (moved && OnScrolled) OnScrolled();
}

// Only the visibility of the bars changes here; their values and ranges stay as they were.
void TScrollBox1::setNoScroll(bool value)
{
    noScroll_ = value;
    const Qt::ScrollBarPolicy policy = value ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    setHorizontalScrollBarPolicy(policy);
    setVerticalScrollBarPolicy(policy);
}

void TScrollBox1::setVRange(int value)
{
    vRange_ = value;
    if (noScroll_) return;
    barVRange_ = value;
    ApplyRange(Qt::Vertical);
}

void TScrollBox1::setHRange(int value)
{
    hRange_ = value;
    if (noScroll_) return;
    barHRange_ = value;
    ApplyRange(Qt::Horizontal);
}

// A bar's maximum is the last position that still fills the window: range 1000 with 600 visible
// gives 0 to 400. If the current value lies beyond a reduced maximum, Qt pulls it back, which
// scrolls the view.
void TScrollBox1::ApplyRange(Qt::Orientation axis)
{
    const int client = axis == Qt::Vertical ? ClientHeight() : ClientWidth();
    const int range = axis == Qt::Vertical ? barVRange_ : barHRange_;
    QScrollBar* bar = Bar(axis);
    bar->setPageStep(std::max(client, 1));
    bar->setRange(0, std::max(range - client, 0));
}

void TScrollBox1::SetLineStep(int pixels)
{
    verticalScrollBar()->setSingleStep(pixels);
    horizontalScrollBar()->setSingleStep(pixels);
}

void TScrollBox1::setEraseBackground(bool value)
{
    eraseBackground_ = value;
    viewport()->setAutoFillBackground(value);
    // An opaque viewport tells Qt that painting covers every pixel, so nothing is cleared first;
    // it must therefore stay the opposite of the background fill.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent, !value);
    viewport()->update();
}

// The pointer is kept and used at every resize, so the child must live as long as the box. Its
// geometry is in viewport coordinates, which calls for a child of the viewport.
void TScrollBox1::AddClientAligned(QWidget* child)
{
    clientAligned_.push_back(child);
    child->setGeometry(viewport()->rect());
}

void TScrollBox1::LayoutClientAligned()
{
    for (QWidget* child : clientAligned_) child->setGeometry(viewport()->rect());
}

void TScrollBox1::Scroll(Qt::Orientation axis, TScrollCode code)
{
    const QAbstractSlider::SliderAction action = ActionOfCode(code);
    if (action != QAbstractSlider::SliderNoAction) Bar(axis)->triggerAction(action);
}

// Qt emits actionTriggered once the slider position is updated but before the value follows, so
// the handler can still redirect the move. An action of -1 stands for the released thumb.
void TScrollBox1::OnBarAction(Qt::Orientation axis, int action)
{
    const ScrollEvent& report = axis == Qt::Vertical ? OnVScroll : OnHScroll;
    // One flag serves both axes: scrolling done from inside a handler still takes effect but is
    // not reported again.
    if (!report || reporting_) return;
    QScrollBar* bar = Bar(axis);
    // The position the request is about to give; the handler may change it. Positions
    // are passed whole (no 16-bit cut), so maps taller than 32767 pixels scroll right.
    int pos = bar->sliderPosition();
    const TScrollCode code = action < 0 ? scPosition : CodeOfAction(action);
    reporting_ = true;
    report(this, code, pos);
    reporting_ = false;
    if (pos != bar->sliderPosition()) {
        // During an action Qt copies the slider position into the value afterwards, so changing
        // the slider position is enough. After a release no such step follows, and the value has
        // to be set here.
        if (action < 0)
            bar->setValue(pos);
        else
            bar->setSliderPosition(pos);
    }
}

// Qt passes the shift of the contents, not of the position: scrolling down by 10 arrives as dy =
// -10, which moves the controls up with the map.
void TScrollBox1::scrollContentsBy(int dx, int dy)
{
    // The on-map controls move with the map; the paint boxes keep filling the window.
    for (QObject* object : viewport()->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child && std::find(clientAligned_.begin(), clientAligned_.end(), child) == clientAligned_.end())
            child->move(child->pos() + QPoint(dx, dy));
    }
    viewport()->update();
    if (OnScrolled) OnScrolled();  // no handler: allowed, as on every control
}

void TScrollBox1::resizeEvent(QResizeEvent* event)
{
    // The bar limits depend on the client size, so both are worked out again before the filling
    // children are fitted to the new viewport.
    QAbstractScrollArea::resizeEvent(event);
    ApplyRange(Qt::Vertical);
    ApplyRange(Qt::Horizontal);
    LayoutClientAligned();
}

bool TScrollBox1::viewportEvent(QEvent* event)
{
    // The handler runs before the base class sees the paint event, and the event is passed on in
    // either case.
    if (event->type() == QEvent::Paint && OnPaint) OnPaint(this);
    return QAbstractScrollArea::viewportEvent(event);
}

void TScrollBox1::wheelEvent(QWheelEvent* event)
{
    if (!OnMouseWheel) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // With a handler set, the bars do not react to the wheel themselves. The event is accepted
    // whatever the handler did, so it does not go on to the parent widget.
    OnMouseWheel(event);
    event->accept();
}

}  // namespace mapview
