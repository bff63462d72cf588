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
    // Refused until the dialog has gone: close work that fails leaves it open.
    event->ignore();
    QDialog::closeEvent(event);  // a shown dialog goes on through reject() to done()
    if (isVisible()) return;
    event->accept();
    CloseOnce();
}

void ClosingDialog::setVisible(bool visible)
{
    if (visible && !isVisible()) closed_ = false;  // a new opening, a new close
    QDialog::setVisible(visible);
}

}  // namespace core
