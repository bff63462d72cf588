// The print device on QPrinter: the sheet and the printable part come from the page layout's
// full and paint rectangles at the printer's resolution.
#include "platform/ui/print_device.h"

#include "platform/dialogs.h"
#include "platform/ui/qt_text.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

namespace platform {

namespace {

// A printout to a file is PDF. Its header is written first and its end-of-file marker last,
// so a file the disk or a size limit cut short lacks the marker in its last kilobyte.
bool HoldsWholePdf(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0 || !file.read(5).startsWith("%PDF-")) return false;
    const qint64 tail = std::min<qint64>(file.size(), 1024);
    return file.seek(file.size() - tail) && file.read(tail).contains("%%EOF");
}

// Qt's PDF engine keeps a failed write for the rest of its life: once a full disk or a size
// limit stopped one document, every later document on the same printer comes out empty. A
// document to a file therefore starts on a new engine; changing the PDF version makes the
// printer build one and hand it every setting made on the old one.
void RenewPdfEngine(QPrinter& printer)
{
    if (printer.outputFormat() != QPrinter::PdfFormat) return;
    const QPrinter::PdfVersion version = printer.pdfVersion();
    printer.setPdfVersion(version == QPrinter::PdfVersion_1_4 ? QPrinter::PdfVersion_1_6 : QPrinter::PdfVersion_1_4);
    printer.setPdfVersion(version);
}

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
        RenewPdfEngine(printer_);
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
    bool EndDocument() override
    {
        if (!painter_.isActive()) return true;
        // The printer says it ended even when its file took none of the document.
        const bool ended = painter_.end();
        const QString file = OutputFile();
        return file.isEmpty() || (ended && HoldsWholePdf(file));
    }
    void Abort() override
    {
        printer_.abort();
        if (painter_.isActive()) painter_.end();
    }
    bool Printing() const override { return painter_.isActive(); }
    QString OutputFile() const override { return printer_.outputFileName(); }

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
