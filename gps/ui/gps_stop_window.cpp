// The stop-transfer window: placed above the status bar, its button sets the abort flag
// of the running transfer's receiver make.
#include "gps/ui/gps_stop_window.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

#include "core/globals.h"
#include "gps/gps_window_links.h"

namespace gps {

// Qt::CustomizeWindowHint drops the default title bar buttons and Qt::WindowTitleHint puts back
// the caption alone, so no close button is asked for.
TfmGPSstop::TfmGPSstop(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("fmGPSstop");
    setWindowTitle(tr("GPS"));
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(grey);
    bStop = new QToolButton(this);
    bStop->setObjectName("bStop");
    bStop->setText(tr("Stop Transfer"));
    bStop->setIcon(style()->standardIcon(QStyle::SP_BrowserStop));
    bStop->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bStop->setCursor(Qt::ArrowCursor);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(bStop);
    setFixedSize(129, 34);
    connect(bStop, &QToolButton::clicked, this, &TfmGPSstop::bStopClick);
}

void TfmGPSstop::bStopClick() { gps::RequestTransferAbortOfMake(core::TheSettings().GpsMake); }

// The place is worked out anew at each show, so the window follows a main window that was moved
// meanwhile. With its fixed height of 34 and a status bar top at 700, its own top lands at 700 -
// 34 - 25 = 641.
void TfmGPSstop::showEvent(QShowEvent* event)
{
    const QPoint anchor = MapAreaLeftAndStatusTop();
    move(anchor.x() + 5, anchor.y() - height() - 25);
    QWidget::showEvent(event);
}

}  // namespace gps
