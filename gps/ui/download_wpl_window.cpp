// The $GPWPL download window.
#include "gps/ui/download_wpl_window.h"

#include "core/ui/form_registry.h"
#include "gps/wpl_transfer.h"
#include "platform/ui/qt_text.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace gps {

// Shows the progress of a waypoint download in a modal window. RunModal opens the window and
// blocks until it is closed, while ShowSentence, called during that time, writes into its
// read-only field. InstallDownloadWplWindow has to run first, to make the adapter known to the
// transfer code.
TfmDownloadWPL::TfmDownloadWPL(QWidget* parent) : QDialog(parent)
{
    setObjectName("fmDownloadWPL");
    setWindowTitle(tr("Download WPL Waypoints"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    cWPLsentence = new QLineEdit(this);
    cWPLsentence->setObjectName("cWPLsentence");
    cWPLsentence->setReadOnly(true);
    cWPLsentence->setMinimumWidth(420);
    bClose = new QPushButton(tr("Close"), this);
    bClose->setObjectName("bClose");
    bClose->setToolTip(tr("Close and Cancel Waypoint download"));
    layout->addWidget(cWPLsentence);
    layout->addWidget(bClose, 0, Qt::AlignRight);
    connect(bClose, &QPushButton::clicked, this, &QDialog::accept);
}

namespace {

class DownloadView final : public WplDownloadView {
public:
    // Turns null by itself when the window is deleted, so no stale pointer is left between
    // downloads.
    QPointer<TfmDownloadWPL> window;
    void RunModal() override
    {
        window = new TfmDownloadWPL(core::TheFormOwner().MainWindow());
        // With WA_DeleteOnClose set, exec() deletes the window before it returns; nothing may be
        // read from it afterwards.
        window->exec();
    }
    void ShowSentence(const std::string& text) override
    {
        if (window) window->cWPLsentence->setText(platform::ToQString(text));
    }
};

}  // namespace

void InstallDownloadWplWindow()
{
    // No reset: an adapter made once, which keeps no values; the seams that reach it are emptied
    static DownloadView view;
    InstallWplDownloadView(&view);
}

}  // namespace gps
