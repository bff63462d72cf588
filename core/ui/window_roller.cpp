// Rolling tool windows up to a strip and down again.
#include "core/ui/window_roller.h"

#include <QEvent>
#include <QLayout>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <stdexcept>

namespace core {

namespace {
constexpr int kButtonSize = 16;
}

TWinRoller::TWinRoller(QWidget* window) : QObject(window), window_(window), button_(nullptr)
{
    if (!window->isWindow()) throw std::invalid_argument("Class of the owner is not a TForm!");
    button_ = new QToolButton(window);
    button_->setObjectName(QStringLiteral("RollButton"));
    button_->setFixedSize(kButtonSize, kButtonSize);
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setAutoRaise(false);
    connect(button_, &QToolButton::clicked, this, [this] { SetRoller(!rolled_); });
    window_->installEventFilter(this);
    DrawRollButton();
    PlaceRollButton();
}

void TWinRoller::SetEnabled(bool value)
{
    if (value == enabled_) return;
    enabled_ = value;
    DrawRollButton();
}

void TWinRoller::SetVisible(bool value)
{
    if (value == visible_) return;
    visible_ = value;
    button_->setVisible(value);
    PlaceRollButton();
}

void TWinRoller::SetRemainHeight(int value)
{
    if (value == remainHeight_) return;
    remainHeight_ = value;
    if (rolled_) window_->setFixedHeight(RolledHeight());
}

int TWinRoller::RolledHeight() const { return std::max(remainHeight_, kButtonSize + 2); }

// Rolled up, the window's width is still its own (it may be resized so); only the height is kept aside.
QSize TWinRoller::UnrolledSize() const
{
    return rolled_ ? QSize(window_->width(), unrolledSize_.height()) : window_->size();
}

void TWinRoller::SetRoller(bool value)
{
    if (!enabled_ || value == rolled_) return;
    rolled_ = value;
    if (rolled_) {
        unrolledSize_ = window_->size();
        savedMinimum_ = window_->minimumSize();
        savedMaximum_ = window_->maximumSize();
        window_->setFixedHeight(RolledHeight());
        if (OnRoller) OnRoller(this, TRollerMode::rmRolledUp);  // a window that ignores rolling leaves it unset
    } else {
        window_->setMinimumSize(savedMinimum_);
        window_->setMaximumSize(savedMaximum_);
        window_->resize(window_->width(), unrolledSize_.height());
        if (OnRoller) OnRoller(this, TRollerMode::rmUnrolled);  // a window that ignores rolling leaves it unset
    }
    DrawRollButton();
}

void TWinRoller::PlaceRollButton()
{
    button_->move(window_->width() - kButtonSize - 2, 1);
    button_->raise();
    button_->setVisible(visible_);
}

void TWinRoller::DrawRollButton()
{
    // The arrow points the way a press would roll the window.
    button_->setArrowType(rolled_ ? Qt::DownArrow : Qt::UpArrow);
    button_->setEnabled(enabled_);
}

TWinRoller* AddCornerRoller(QWidget& window, QLayout& layout)
{
    auto* roller = new TWinRoller(&window);
    roller->SetEnabled(true);
    QMargins margins = layout.contentsMargins();
    margins.setRight(std::max(margins.right(), roller->Button()->width() + 4));
    layout.setContentsMargins(margins);
    return roller;
}

bool TWinRoller::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) PlaceRollButton();
    return false;
}

}  // namespace core
