// The NMEA traffic window: a memo with a popup menu; its flags tell the writers what to list.
#include "gps/ui/nmea_traffic_window.h"
#include "core/ui/function_keys.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/ui/qt_text.h"

namespace gps {

TfmNMEAout::TfmNMEAout(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName("fmNMEAout");
    setWindowTitle(tr("NMEA Input and Output - Right click on Window for Menu"));
    resize(620, 360);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setFont(QFont("Courier New", 15));
    // This policy replaces the memo's own menu with a signal. Its position is relative to Memo1
    // and must be mapped to the screen before the popup opens.
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Memo1);

    PopupMenu1 = new QMenu(this);
    Pause1 = PopupMenu1->addAction(tr("Pause"), this, [] { SetFlags(false, false); });
    // Start switches both directions on; it does not return to a choice of input or output alone
    // made before Pause.
    Start1 = PopupMenu1->addAction(tr("Start"), this, [] { SetFlags(true, true); });
    PopupMenu1->addSeparator();
    InputOutput1 = PopupMenu1->addAction(tr("Input && Output"), this, [] { SetFlags(true, true); });
    InputOnly1 = PopupMenu1->addAction(tr("Input Only"), this, [] { SetFlags(true, false); });
    OutputOnly1 = PopupMenu1->addAction(tr("Output Only"), this, [] { SetFlags(false, true); });
    PopupMenu1->addSeparator();
    GPRMCInputOnly1 = PopupMenu1->addAction(tr("$GPRMC Input Only"));
    GPRMCInputOnly1->setCheckable(true);
    // This filter is separate from the two direction flags: neither SetFlags nor closing the
    // window changes it.
    connect(GPRMCInputOnly1, &QAction::toggled, this, [](bool on) { gps::RmcInputOnly = on; });
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Memo1->mapToGlobal(at)); });

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Comes last, so that Memo1 exists before a writer can reach it through the view.
    gps::InstallNmeaTrafficView(this);
}

// The view is withdrawn so that no writer is left with a pointer to a destroyed window.
TfmNMEAout::~TfmNMEAout()
{
    gps::InstallNmeaTrafficView(nullptr);
    SetFlags(false, false);
}

void TfmNMEAout::SetFlags(bool input, bool output)
{
    gps::NmeaWindowShowsInput = input;
    gps::NmeaWindowShowsOutput = output;
}

// An empty document still has one block, so blockCount() alone would report 1 for an empty memo.
int TfmNMEAout::LineCount()
{
    return Memo1->document()->isEmpty() ? 0 : Memo1->document()->blockCount();
}

void TfmNMEAout::ClearLines() { Memo1->clear(); }

void TfmNMEAout::AddLine(const std::string& text) { Memo1->appendPlainText(platform::ToQString(text)); }

// Showing the window starts the listing in both directions, whatever was chosen before it was
// closed.
void TfmNMEAout::showEvent(QShowEvent* event)
{
    SetFlags(true, true);
    QWidget::showEvent(event);
}

void TfmNMEAout::closeEvent(QCloseEvent* event)
{
    SetFlags(false, false);
    QWidget::closeEvent(event);
}

void TfmNMEAout::keyPressEvent(QKeyEvent* event)
{
    core::HandleZoomFunctionKey(event->key());
    QWidget::keyPressEvent(event);
}

}  // namespace gps
