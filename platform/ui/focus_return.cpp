#include "platform/ui/focus_return.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace platform {

namespace {

// A window manager gives the focus of a window that closes to a window of its own choice,
// after the program asked for the one that had it: the first time it activates another
// window of the program, before the user presses a key or a button, the request is made
// again. Bounded in time so that a window the user activates much later stays active.
class LateFocusReturn final : public QObject {
public:
    LateFocusReturn(QWidget& window, QWidget* control) : QObject(&window), window_(window), control_(control)
    {
        qApp->installEventFilter(this);
        QTimer::singleShot(5000, this, [this] { deleteLater(); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::TouchBegin:
        case QEvent::Wheel:
            deleteLater();  // the user moves on
            break;
        case QEvent::WindowActivate:
            if (watched == &window_) {
                if (control_ && control_->isVisible() && control_->isEnabled()) control_->setFocus(Qt::OtherFocusReason);
                deleteLater();
            } else if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow() && window_.isVisible()) {
                window_.activateWindow();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget& window_;
    QPointer<QWidget> control_;
};

class FocusReturn final : public QObject {
public:
    FocusReturn(QWidget& window, FocusTaking taking) : QObject(&window), window_(window), taking_(taking)
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &window_) return false;
        switch (event->type()) {
        case QEvent::Show:
            // Sent before the platform activates the window.
            before_ = QApplication::focusWidget();
            beforeWindow_ = before_ ? before_->window() : QApplication::activeWindow();
            break;
        case QEvent::WindowActivate:
            if (taking_ == FocusTaking::Never) GiveBack();
            break;
        case QEvent::Hide: {
            // Also where the focus seems not to have left: the window manager may have given
            // it to this window a moment ago, and takes it away with the window.
            const QWidget* active = QApplication::activeWindow();
            if (!active || active == &window_ || active == beforeWindow_) GiveBack();
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    void GiveBack()
    {
        if (!beforeWindow_ || beforeWindow_ == &window_ || !beforeWindow_->isVisible()) return;
        beforeWindow_->activateWindow();
        if (before_ && before_->isVisible() && before_->isEnabled()) before_->setFocus(Qt::OtherFocusReason);
        if (!beforeWindow_->isActiveWindow()) new LateFocusReturn(*beforeWindow_, before_);
    }

    QWidget& window_;
    const FocusTaking taking_;
    QPointer<QWidget> before_, beforeWindow_;
};

}  // namespace

void ReturnFocusOnHide(QWidget& window, FocusTaking taking) { new FocusReturn(window, taking); }

}  // namespace platform
