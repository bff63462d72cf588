// The printer as the printouts see it: its resolution, the sheet and its printable part in
// device pixels, a painter whose origin is the printable part's top-left corner, page breaks
// and abort. The program prints through QPrinter (a CUPS queue or a PDF file); tests also use
// a device of their own with a chosen resolution and offsets.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QPainter;
class QPrinter;
class QWidget;

namespace platform {

class PrintDevice {
public:
    virtual ~PrintDevice() = default;

    virtual int DpiX() const = 0;
    virtual int DpiY() const = 0;
    // The whole sheet, device pixels.
    virtual QSize PhysicalSize() const = 0;
    // The printable part of the sheet: its top-left is the printing offset.
    virtual QRect PrintableRect() const = 0;

    // The sheet's orientation; set before the document starts.
    virtual bool Landscape() const = 0;
    virtual void SetLandscape(bool landscape) = 0;

    // Starts the one document of a print run; false when the printer cannot start it. A
    // document to a file starts afresh, whatever became of the one before on the printer.
    virtual bool BeginDocument(const QString& title) = 0;
    // The painter of the open document (page coordinates from the printable top-left).
    virtual QPainter& Painter() = 0;
    virtual bool NewPage() = 0;
    // The number of the page being printed, from 1.
    virtual int PageNumber() const = 0;
    // Ends the document: the pages printed so far are kept. False when it went to a file
    // that does not hold it afterwards (missing, empty or cut short, as by a full disk).
    virtual bool EndDocument() = 0;
    // Discards the document.
    virtual void Abort() = 0;
    virtual bool Printing() const = 0;
    // The file the document goes to; empty for a print queue.
    virtual QString OutputFile() const = 0;
};

// The device of a Qt printer (the printer must outlive it).
std::unique_ptr<PrintDevice> CreatePrinterDevice(QPrinter& printer);

// The platform's print dialog on a printer: the printer, the pages, and printing to a PDF
// file. False when the user cancelled it. Tests install a runner that answers for the user;
// an empty runner puts the platform's dialog back.
using PrintDialogRunner = std::function<bool(QPrinter& printer, QWidget* parent)>;
void InstallPrintDialog(PrintDialogRunner runner);
bool RunPrintDialog(QPrinter& printer, QWidget* parent);

// True when a document on the printer goes somewhere: a print queue, or a file that was chosen.
bool PrinterHasDestination(const QPrinter& printer);

// The print dialog, then the check that the document goes somewhere. False when the user
// cancelled the dialog, or when there is no printer and no file was chosen (the user is told).
bool ChoosePrintDestination(QPrinter& printer, QWidget* parent);

// Tells the user that the printer did not start the document: nothing was printed.
void ReportPrintNotStarted();

}  // namespace platform
