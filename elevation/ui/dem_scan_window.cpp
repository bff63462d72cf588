// The DEM scan's progress window.
#include "elevation/ui/dem_scan_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/exception_handler.h"
#include "core/globals.h"
#include "core/ui/box_label.h"
#include "core/ui/form_registry.h"
#include "elevation/dem_scan.h"
#include "platform/dialogs.h"
#include "platform/folder_walk.h"
#include "platform/ui/focus_return.h"
#include "platform/ui/qt_text.h"

namespace elevation {

namespace {

// Runs the scan of the DEM files inside a modal window, on the thread of the user interface.
// RunDemScan opens the window, a short timer starts the scan once the window's event loop runs,
// and the scan calls back through Going, which shows the current file, lets pending events through
// and tells whether to carry on. A cancel sets a flag that the next Going reports, so the scan
// winds down by itself. The outcome stays in Stopped and Rejected, which RunDemScan reads after
// the window has closed.
constexpr qint64 EventsMilliseconds = 100;  // between two turns of the pending events

// The window in place of the program's walk progress while the scan runs, so that no
// second window opens over it; the one before comes back however the scan ends.
class ScanWindowWalkProgress final : public platform::WalkProgress {
public:
    // previous_ must be read before this object is installed, or it would refer to this object
    // itself.
    explicit ScanWindowWalkProgress(TfmElevScanDems& window)
        : window_(window), previous_(platform::WalkProgressHost())
    {
        platform::InstallWalkProgress(this);
    }
    ~ScanWindowWalkProgress() override { platform::InstallWalkProgress(&previous_); }
    ScanWindowWalkProgress(const ScanWindowWalkProgress&) = delete;
    ScanWindowWalkProgress& operator=(const ScanWindowWalkProgress&) = delete;

    // Nothing to open or close here: the scan window is already up.
    void Begin() override {}
    // A walk through the folders is stopped by the same cancel as the scan itself.
    bool Step(const std::string& folder) override { return window_.Going(folder); }
    void End() override {}

private:
    TfmElevScanDems& window_;
    platform::WalkProgress& previous_;
};

}  // namespace

TfmElevScanDems::TfmElevScanDems(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    setObjectName("fmElevScanDems");
    setWindowTitle(tr("Scanning DEM Files"));
    platform::ReturnFocusOnHide(*this);
    auto* layout = new QVBoxLayout(this);
    cAction = new core::TBoxLabel(this);
    cAction->setObjectName("cAction");
    cAction->setMinimumWidth(260);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 100);
    bCancel = new QPushButton(tr("Cancel"), this);
    bCancel->setObjectName("bCancel");
    connect(bCancel, &QPushButton::clicked, this, &TfmElevScanDems::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bCancel);
    layout->addWidget(cAction);
    layout->addWidget(ProgressBar1);
    layout->addLayout(buttons);
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TfmElevScanDems::Timer1Timer);
    // The delay lets exec() show the window before the scan takes over the thread.
    Timer1->start(300);
}

bool TfmElevScanDems::Going(const std::string& shown)
{
    if (!cancelled_ && !platform::NobodyAnswers() && lastEvents_.elapsed() >= EventsMilliseconds) {
        cAction->SetCaption(platform::PathToQString(shown));
        // May run reject() through the Cancel button, so cancelled_ is read again below.
        QApplication::processEvents();
        lastEvents_.restart();
    }
    return !cancelled_ && !platform::NobodyAnswers();
}

// During the scan this sets the flag and hides the window, but Timer1Timer still runs to its end,
// so the window object must live until then.
void TfmElevScanDems::reject()
{
    cancelled_ = true;
    // Before the scan began: stopped all the same, and not begun again by the next lookup.
    if (Timer1->isActive()) {
        Timer1->stop();
        Stopped = true;
        Dem().DemScanDone = true;
    }
    QDialog::reject();
}

void TfmElevScanDems::Timer1Timer()
{
    Timer1->stop();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Going reads the elapsed time, so the clock must be started before the first step.
    lastEvents_.start();
    DemScanProgress progress;
    progress.SetMaximum = [this](int count) { ProgressBar1->setMaximum(count); };
    progress.Step = [this](const std::string& file, int position) {
        // QProgressBar ignores a value outside its range, so a position past the maximum is held
        // at the maximum.
        ProgressBar1->setValue(std::min(position, ProgressBar1->maximum()));
        return Going(file);
    };
    // Lives to the end of the function, so the walk progress stays redirected for the whole scan.
    const ScanWindowWalkProgress walkProgress(*this);
    const bool ran = core::RunShowingFailure([&] {
        DemScanOutcome outcome = ScanDemFolders(Dem(), DemDataSetsFromSettings(), progress);
        Rejected = std::move(outcome.rejected);
        Stopped = outcome.stopped;
    });
    if (!ran) Dem().DemScanDone = true;  // a failed scan is not repeated on every lookup
    QApplication::restoreOverrideCursor();
    accept();
}

// The window lives on the stack and exec() returns once it is closed, so its results can be read
// directly. A stopped scan gets its own message, without the list of rejected files.
void RunDemScan()
{
    if (!core::TheSettings().ElevationSettings.UseElevation) return;
    TfmElevScanDems window;
    core::TheFormOwner().Adopt(&window);  // placed as the windows of the registry are
    window.exec();
    if (window.Stopped) {
        platform::ShowMessage(platform::FromQString(
            TfmElevScanDems::tr("The scan of the DEM files was stopped: no elevation data are used until the "
                                "elevation settings are saved again.")));
        return;
    }
    if (window.Rejected.empty()) return;
    std::string text = platform::FromQString(
        TfmElevScanDems::tr("These Files could not be processed - the File is not in the expected Format."));
    text += "\r\n\r\n";
    for (const auto& file : window.Rejected) text += file + "\r\n";
    platform::ShowMessage(text);
}

}  // namespace elevation
