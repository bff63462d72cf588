// The DEM scan's progress window.
#include "elevation/ui/dem_scan_window.h"

#include <QApplication>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include "core/exception_handler.h"
#include "core/globals.h"
#include "core/ui/box_label.h"
#include "core/ui/form_registry.h"
#include "elevation/dem_scan.h"
#include "platform/dialogs.h"
#include "platform/ui/qt_text.h"

namespace elevation {

TfmElevScanDems::TfmElevScanDems(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    setObjectName("fmElevScanDems");
    setWindowTitle(tr("Scanning DEM Files"));
    auto* layout = new QVBoxLayout(this);
    cAction = new core::TBoxLabel(this);
    cAction->setObjectName("cAction");
    cAction->setMinimumWidth(260);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 100);
    layout->addWidget(cAction);
    layout->addWidget(ProgressBar1);
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TfmElevScanDems::Timer1Timer);
    Timer1->start(300);
}

void TfmElevScanDems::Timer1Timer()
{
    Timer1->stop();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DemScanProgress progress;
    progress.SetMaximum = [this](int count) { ProgressBar1->setMaximum(count); };
    progress.Step = [this](const std::string& file, int position) {
        cAction->SetCaption(platform::PathToQString(file));
        ProgressBar1->setValue(std::min(position, ProgressBar1->maximum()));
        QApplication::processEvents();
    };
    if (!core::RunShowingFailure([&] { Rejected = ScanDemFolders(Dem(), DemDataSetsFromSettings(), progress); }))
        Dem().DemScanDone = true;  // a failed scan is not repeated on every lookup
    QApplication::restoreOverrideCursor();
    accept();
}

void RunDemScan()
{
    if (!core::TheSettings().ElevationSettings.UseElevation) return;
    TfmElevScanDems window;
    core::TheFormOwner().Adopt(&window);  // placed as the windows of the registry are
    window.exec();
    if (window.Rejected.empty()) return;
    std::string text = platform::FromQString(
        TfmElevScanDems::tr("These Files could not be processed - the File is not in the expected Format."));
    text += "\r\n\r\n";
    for (const auto& file : window.Rejected) text += file + "\r\n";
    platform::ShowMessage(text);
}

}  // namespace elevation
