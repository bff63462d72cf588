#include "platform/ui/walk_progress.h"

#include "platform/dialogs.h"
#include "platform/ui/qt_text.h"

#include <QApplication>
#include <QProgressDialog>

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
    started_.start();
    lastEvents_.start();
}

bool QtWalkProgress::Step(const std::string& folder)
{
    if (cancelled_ || NobodyAnswers()) return false;
    if (lastEvents_.elapsed() < EventsMilliseconds) return true;
    lastEvents_.restart();
    if (!window_ && started_.elapsed() >= QuietMilliseconds) {
        window_ = new QProgressDialog(QApplication::activeWindow());
        window_->setWindowTitle(ToQString("Reading Folders"));
        window_->setCancelButtonText(ToQString("Cancel"));
        window_->setRange(0, 0);  // how many folders are left is not known
        window_->setWindowModality(Qt::ApplicationModal);
        window_->setMinimumDuration(0);
        window_->setAutoReset(false);
        window_->setAutoClose(false);
        window_->setMinimumWidth(480);
        window_->show();
    }
    if (window_) {
        window_->setLabelText(PathToQString(folder));
        QApplication::processEvents();
        // Closing the window (the session's end closes every modal window) cancels too.
        if (!window_ || window_->wasCanceled()) cancelled_ = true;
    } else {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return !cancelled_ && !NobodyAnswers();
}

void QtWalkProgress::End()
{
    if (depth_ == 0 || --depth_ > 0) return;
    delete window_.data();
}

}  // namespace platform
