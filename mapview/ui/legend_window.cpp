// The legend window and its printout.
#include "mapview/ui/legend_window.h"

#include "core/ui/form_place.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/ui/print_document.h"
#include "mapview/legend_layout.h"
#include "platform/dialogs.h"
#include "platform/ui/print_device.h"
#include "platform/ui/qt_text.h"

#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace mapview {

namespace {
constexpr const char* kPlace = "Legend";
}

TfmLegend::TfmLegend(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("fmLegend");
    setWindowTitle(tr("Map Legend"));
    setAttribute(Qt::WA_DeleteOnClose);
    ScrollBox1 = new QScrollArea;
    ScrollBox1->setObjectName("ScrollBox1");
    Image1 = new QLabel;
    Image1->setObjectName("Image1");
    ScrollBox1->setWidget(Image1);
    bPrint = new QPushButton(tr("Print"));
    bPrint->setObjectName("bPrint");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ScrollBox1);
    layout->addWidget(bPrint);
    const core::FormBounds b = core::RestoreFormBounds(kPlace, 400, 400);
    // The place kept is the frame's (x, y), the size the client area's.
    resize(b.Width, b.Height);
    move(b.Left, b.Top);
    connect(bPrint, &QPushButton::clicked, this, [this] {
        // As every printout: the print dialog names the printer or a PDF file.
        QPrinter printer;
        printer.setDocName("Legend");
        if (platform::ChoosePrintDestination(printer, this)) PrintLegend(printer);
    });
}

void TfmLegend::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    core::SaveFormPlaceAndSize(*this, kPlace);
}

bool TfmLegend::LoadLegend()
{
    const std::string file = FindLegendFile(core::TheMapSession().MapImageFileName, core::TheMapSession().MapFileName);
    if (file.empty()) {
        QTimer::singleShot(0, this, &QWidget::close);
        return false;
    }
    if (!legend_.load(platform::PathToQString(file), "BMP")) {
        // A legend that is there but cannot be read is said, not passed over.
        const std::string message = file + "\n\n" + core::ResourceString("Bitmap image is not valid");
        QTimer::singleShot(0, this, [this, message] {
            platform::ShowMessage(message);
            close();
        });
        return false;
    }
    Image1->setPixmap(QPixmap::fromImage(legend_));
    Image1->resize(legend_.size());
    // A narrow legend gets a narrow window.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (ScrollBox1->viewport()->width() > legend_.width())
        resize(width() - ScrollBox1->viewport()->width() + legend_.width() + bar, height());
    return true;
}

void TfmLegend::PrintLegend(QPrinter& printer) const
{
    if (legend_.isNull()) return;
    const auto device = platform::CreatePrinterDevice(printer);
    const QRect printable = device->PrintableRect();
    PageGeometry page;
    page.dpiX = device->DpiX();
    page.dpiY = device->DpiY();
    page.paperWidth = device->PhysicalSize().width();
    page.paperHeight = device->PhysicalSize().height();
    page.offsetX = printable.left();
    page.offsetY = printable.top();
    page.pageWidth = printable.width();
    page.pageHeight = printable.height();
    const PrintRect r = LegendPrintRect(page, legend_.width(), legend_.height());
    if (!device->BeginDocument("Legend")) {
        platform::ReportPrintNotStarted();
        return;
    }
    // The painter's origin is the printable area's corner; the place is measured from it.
    device->Painter().drawImage(QRect(r.left, r.top, r.width, r.height), legend_);
    core::EndPrintDocument(*device);
}

void TfmLegend::showEvent(QShowEvent*) { LoadLegend(); }

}  // namespace mapview
