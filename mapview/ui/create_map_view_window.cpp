// The overview image progress window.
#include "mapview/ui/create_map_view_window.h"

#include "mapview/ui/map_frame.h"
#include "platform/ui/focus_return.h"
#include "platform/ui/qt_text.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace mapview {

// Shows the progress of an overview image drawing and lets the user cancel it. Run and Start both
// store the job through Prepare and show the window; showEvent then starts a single-shot timer,
// whose tick does the whole drawing on the GUI thread. The drawing reports back through ShowRow,
// which keeps events flowing so that a Cancel click can set cancel_. Until finished_ is set, every
// way of closing is refused.
TfmCrMapView::TfmCrMapView(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName("fmCrMapView");
    setWindowTitle(tr("Creating mapView Image"));
    auto* layout = new QVBoxLayout(this);
    auto* label1 = new QLabel(tr("Creating MapView Image - please wait"), this);
    label1->setObjectName("Label1");
    Label2 = new QLabel(tr("%1 of %2").arg(0).arg(0), this);
    Label2->setObjectName("Label2");
    bClose = new QPushButton(tr("Cancel"), this);
    bClose->setObjectName("bClose");
    bClose->setAutoDefault(false);
    layout->addWidget(label1);
    layout->addWidget(Label2);
    layout->addWidget(bClose, 0, Qt::AlignHCenter);
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setSingleShot(true);
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(bClose, &QPushButton::clicked, this, [this] { bCloseClick(); });
    platform::ReturnFocusOnHide(*this);
}

void TfmCrMapView::Prepare(const images::MapViewImageJob& job, images::Bitmap& target, double scale)
{
    job_ = job;
    // Only the address is kept, so the bitmap must outlive the drawing; after Start that is later
    // than the call's return.
    target_ = &target;
    scale_ = scale;
    cancel_ = false;
    finished_ = false;
    Label2->setText(tr("%1 of %2").arg(0).arg(0));
    bClose->setText(tr("Cancel"));
}

void TfmCrMapView::Start(const images::MapViewImageJob& job, images::Bitmap& target, double scale)
{
    Prepare(job, target, scale);
    show();
}

bool TfmCrMapView::Run(const images::MapViewImageJob& job, images::Bitmap& target, double scale)
{
    Prepare(job, target, scale);
    MapFrame* frame = CurrentMapFrame();
    if (frame) frame->SetStatusText(0, platform::FromQString(tr("Creating MapView Image")));
    exec();
    if (frame) frame->SetStatusText(0, "");
    // The dialog's result code is not used: a drawing cancelled and then closed with OK still
    // answers false.
    return !cancel_;
}

bool TfmCrMapView::Finished() const { return finished_; }

void TfmCrMapView::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Showing the window without a job, or again after the drawing has ended, starts nothing.
    if (target_ && !Finished()) Timer1->start();
}

void TfmCrMapView::Timer1Timer()
{
    if (!target_ || !job_.draw) return;
    job_.draw(*target_, scale_, *this);
    // Forgetting the target keeps a later show from drawing into it again.
    target_ = nullptr;
    Label2->setText(cancel_ ? tr("Cancelled ...") : tr("Done") + " ...");
    finished_ = true;
    bClose->setText(tr("OK"));
}

void TfmCrMapView::ShowRow(int row, int rows)
{
    Label2->setText(tr("%1 of %2").arg(row).arg(rows));
    // The drawing occupies the event loop's thread, so without this call neither the new text nor
    // a Cancel click would come through before the end.
    QCoreApplication::processEvents();
}

void TfmCrMapView::bCloseClick()
{
    if (!Finished()) {
        cancel_ = true;
        return;
    }
    accept();
}

void TfmCrMapView::closeEvent(QCloseEvent* event)
{
    if (!Finished()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TfmCrMapView::reject()
{
    if (Finished()) QDialog::reject();
}

}  // namespace mapview
