// A dialog with work to do as it closes. Every close of a shown dialog ends in done(): OK,
// Cancel and Escape call it, the close box reaches it through reject(), and it hides the
// dialog without a close event. So the work runs there, once per opening, whichever way the
// dialog closes (and in the close event of one closed while hidden); a subclass puts its close
// work in FormClose, not in done() or closeEvent().
#pragma once

#include <QDialog>

namespace core {

class ClosingDialog : public QDialog {
public:
    using QDialog::QDialog;
    void done(int result) final;
    void setVisible(bool visible) override;

protected:
    virtual void FormClose() = 0;
    void closeEvent(QCloseEvent* event) override;

private:
    void CloseOnce();

    bool closed_ = false;  // this opening's close work has run
};

}  // namespace core
