// The print device on QPrinter: the sheet and the printable part come from the page layout's
// full and paint rectangles at the printer's resolution.
#include "platform/ui/print_device.h"

#include "platform/dialogs.h"
#include "platform/ui/qt_text.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace platform {

namespace {

class QtPrintDevice final : public PrintDevice {
public:
    explicit QtPrintDevice(QPrinter& printer) : printer_(printer) {}
    ~QtPrintDevice() override
    {
        if (painter_.isActive()) painter_.end();
    }

    int DpiX() const override { return printer_.logicalDpiX(); }
    int DpiY() const override { return printer_.logicalDpiY(); }
    QSize PhysicalSize() const override { return printer_.pageLayout().fullRectPixels(printer_.resolution()).size(); }
    QRect PrintableRect() const override { return printer_.pageLayout().paintRectPixels(printer_.resolution()); }

    bool Landscape() const override { return printer_.pageLayout().orientation() == QPageLayout::Landscape; }
    void SetLandscape(bool landscape) override
    {
        printer_.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    }

    bool BeginDocument(const QString& title) override
    {
        printer_.setDocName(title);
        page_ = 1;
        return painter_.begin(&printer_);
    }
    QPainter& Painter() override { return painter_; }
    bool NewPage() override
    {
        if (!printer_.newPage()) return false;
        ++page_;
        return true;
    }
    int PageNumber() const override { return page_; }
    void EndDocument() override
    {
        if (painter_.isActive()) painter_.end();
    }
    void Abort() override
    {
        printer_.abort();
        if (painter_.isActive()) painter_.end();
    }
    bool Printing() const override { return painter_.isActive(); }

private:
    QPrinter& printer_;
    QPainter painter_;
    int page_ = 0;
};

PrintDialogRunner& InstalledPrintDialog()
{
    // No reset: the print dialog; a test's stand-in is installed and removed by the test
    static PrintDialogRunner runner;
    return runner;
}

}  // namespace

std::unique_ptr<PrintDevice> CreatePrinterDevice(QPrinter& printer) { return std::make_unique<QtPrintDevice>(printer); }

void InstallPrintDialog(PrintDialogRunner runner) { InstalledPrintDialog() = std::move(runner); }

bool RunPrintDialog(QPrinter& printer, QWidget* parent)
{
    if (const PrintDialogRunner& runner = InstalledPrintDialog()) return runner(printer, parent);
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool PrinterHasDestination(const QPrinter& printer)
{
    if (!printer.outputFileName().isEmpty()) return true;
    return printer.outputFormat() == QPrinter::NativeFormat && printer.isValid() && !printer.printerName().isEmpty();
}

bool ChoosePrintDestination(QPrinter& printer, QWidget* parent)
{
    if (!RunPrintDialog(printer, parent)) return false;
    if (PrinterHasDestination(printer)) return true;
    MessageDlg(FromQString(QCoreApplication::translate(
                   "Dialogs", "Nothing was printed: there is no printer, and no file was chosen to print to.")),
               MsgDlgType::Warning, mbOK);
    return false;
}

void ReportPrintNotStarted()
{
    MessageDlg(FromQString(QCoreApplication::translate("Dialogs",
                                                       "Nothing was printed: the printer did not start the document.")),
               MsgDlgType::Error, mbOK);
}

}  // namespace platform
