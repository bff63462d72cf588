#include "platform/ui/walk_progress.h"

#include "platform/dialogs.h"
#include "platform/ui/focus_return.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/work_origin.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>

namespace platform {

namespace {
constexpr qint64 QuietMilliseconds = 400;   // a walk shorter than this shows no window
constexpr qint64 EventsMilliseconds = 100;  // between two turns of the pending events
}  // namespace

QtWalkProgress::~QtWalkProgress() { delete window_.data(); }

void QtWalkProgress::Begin()
{
    if (depth_++ > 0) return;
    cancelled_ = false;
    asked_ = UserAskedForTheWork();
    started_.start();
    lastEvents_.start();
}

bool QtWalkProgress::Step(const std::string& folder)
{
    if (cancelled_ || NobodyAnswers()) return false;
    if (lastEvents_.elapsed() < EventsMilliseconds) return true;
    lastEvents_.restart();
    if (!window_ && started_.elapsed() >= QuietMilliseconds) ShowWindow();
    if (window_) window_->setLabelText(PathToQString(folder));
    const bool shown = window_;
    QApplication::processEvents(asked_ && !shown ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents);
    // Closing the window (the session's end closes every modal window) cancels too.
    if (shown && (!window_ || window_->wasCanceled())) cancelled_ = true;
    return !cancelled_ && !NobodyAnswers();
}

void QtWalkProgress::ShowWindow()
{
    window_ = new QProgressDialog(QApplication::activeWindow());
    window_->setWindowTitle(ToQString("Reading Folders"));
    auto* cancel = new QPushButton(ToQString("Cancel"));
    if (!asked_) {
        // Neither a space nor Enter presses it while the user types in another window.
        cancel->setAutoDefault(false);
        cancel->setFocusPolicy(Qt::NoFocus);
    }
    window_->setCancelButton(cancel);
    window_->setRange(0, 0);  // how many folders are left is not known
    window_->setMinimumDuration(0);
    window_->setAutoReset(false);
    window_->setAutoClose(false);
    window_->setMinimumWidth(480);
    if (asked_) {
        window_->setWindowModality(Qt::ApplicationModal);
    } else {
        window_->setWindowModality(Qt::NonModal);
        window_->setAttribute(Qt::WA_ShowWithoutActivating);
        window_->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    }
    ReturnFocusOnHide(*window_, asked_ ? FocusTaking::Takes : FocusTaking::Never);
    window_->show();
}

void QtWalkProgress::End()
{
    if (depth_ == 0 || --depth_ > 0) return;
    if (window_) window_->hide();  // gives the focus back before the window goes
    delete window_.data();
}

}  // namespace platform
