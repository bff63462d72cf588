// A print device of chosen resolution, sheet size and printing offsets whose pages are
// images of the whole sheet, for window tests that look at what was printed; it can also
// refuse to start documents.
#pragma once

#include "platform/ui/print_device.h"

#include <QImage>
#include <QPainter>

#include <vector>

namespace testsupport {

// Paints each page of a document into an image of its own, which stays readable after the document
// ends. BeginDocument drops the pages of the document before and starts the first new one; NewPage
// ends the painter on the current image and moves it to a fresh one. EndDocument releases the
// painter but keeps the images, and the next accepted BeginDocument clears them. An active painter
// is what counts as printing.
class FakePrintDevice final : public platform::PrintDevice {
public:
    FakePrintDevice(int dpi, QSize sheet, QRect printable) : dpi_(dpi), sheet_(sheet), printable_(printable) {}
    ~FakePrintDevice() override { EndDocument(); }

    int DpiX() const override { return dpi_; }
    int DpiY() const override { return dpi_; }
    QSize PhysicalSize() const override { return sheet_; }
    QRect PrintableRect() const override { return printable_; }

    bool Landscape() const override { return landscape_; }
    void SetLandscape(bool landscape) override
    {
        if (landscape == landscape_) return;
        landscape_ = landscape;
        sheet_.transpose();
        // Swaps the two axes so that the printable area still fits the transposed sheet: left 10,
        // top 20, 580 x 800 becomes left 20, top 10, 800 x 580.
        printable_ = QRect(printable_.top(), printable_.left(), printable_.height(), printable_.width());
    }

    bool BeginDocument(const QString& title) override
    {
        if (refuse_) return false;
        title_ = title;
        pages_.clear();
        ++documents_;
        StartPage();
        return true;
    }
    QPainter& Painter() override { return painter_; }
    bool NewPage() override
    {
        // The painter must leave the old image first: StartPage grows pages_, which can move the
        // images in memory while the painter holds a pointer to one.
        painter_.end();
        StartPage();
        return true;
    }
    int PageNumber() const override { return int(pages_.size()); }
    bool EndDocument() override
    {
        if (painter_.isActive()) painter_.end();
        return true;
    }
    void Abort() override
    {
        EndDocument();
        aborted_ = true;
    }
    bool Printing() const override { return painter_.isActive(); }
    QString OutputFile() const override { return {}; }

    // Every document is refused from now on, as by a printer that is gone.
    void RefuseDocuments() { refuse_ = true; }

    const std::vector<QImage>& Pages() const { return pages_; }
    const QString& Title() const { return title_; }
    int Documents() const { return documents_; }
    bool Aborted() const { return aborted_; }

private:
    void StartPage()
    {
        QImage page(sheet_, QImage::Format_RGB32);
        page.fill(Qt::white);
        // Images keep their resolution per metre: 300 dpi gives 300 / 0.0254, rounded to 11811.
        const int dotsPerMetre = qRound(dpi_ / 0.0254);
        page.setDotsPerMeterX(dotsPerMetre);
        page.setDotsPerMeterY(dotsPerMetre);
        pages_.push_back(page);
        painter_.begin(&pages_.back());
        // The clip is set before the shift, while coordinates still count from the sheet's corner.
        // After the shift (0, 0) is the corner of the printable area, and a clip set then would be
        // offset twice.
        painter_.setClipRect(printable_);
        painter_.translate(printable_.topLeft());
    }

    int dpi_;
    QSize sheet_;
    QRect printable_;
    std::vector<QImage> pages_;
    QPainter painter_;
    QString title_;
    int documents_ = 0;
    bool aborted_ = false;
    bool landscape_ = false;
    bool refuse_ = false;
};

}  // namespace testsupport
