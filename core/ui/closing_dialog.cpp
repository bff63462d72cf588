// The dialog whose close work runs once per close.
#include "core/ui/closing_dialog.h"

#include <QCloseEvent>

namespace core {

void ClosingDialog::CloseOnce()
{
    if (closed_) return;
    closed_ = true;
    FormClose();
}

void ClosingDialog::done(int result)
{
    CloseOnce();
    QDialog::done(result);
}

void ClosingDialog::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);  // a shown dialog goes on through reject() to done()
    if (event->isAccepted()) CloseOnce();
}

void ClosingDialog::setVisible(bool visible)
{
    if (visible && !isVisible()) closed_ = false;  // a new opening, a new close
    QDialog::setVisible(visible);
}

}  // namespace core
