#include "platform/ui/focus_return.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace platform {

namespace {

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
    }

    QWidget& window_;
    const FocusTaking taking_;
    QPointer<QWidget> before_, beforeWindow_;
};

}  // namespace

void ReturnFocusOnHide(QWidget& window, FocusTaking taking) { new FocusReturn(window, taking); }

}  // namespace platform
