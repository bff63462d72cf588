// Answers each modal window of the class that shows while it lives, once the window's own
// event loop runs: the commands let pending events run before they ask, so a timer set
// before the command would fire before the window is there.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <utility>

namespace testsupport {

template <class Dialog>
class AnswerWhenShown final : public QObject {
public:
    explicit AnswerWhenShown(std::function<void(Dialog&)> act) : act_(std::move(act)) { qApp->installEventFilter(this); }
    ~AnswerWhenShown() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* dialog = dynamic_cast<Dialog*>(watched); dialog && dialog->isModal())
                QTimer::singleShot(0, this, [this, shown = QPointer<Dialog>(dialog)] {
                    if (shown && shown->isVisible()) act_(*shown);  // once, though Show may come twice
                });
        return false;
    }

private:
    std::function<void(Dialog&)> act_;
};

}  // namespace testsupport
