// The page printing engine: device units hidden behind centimetres and line codes.
#include "mapview/ui/print_object.h"

#include "core/ui/print_document.h"
#include "core/units.h"
#include "platform/ui/print_device.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace mapview {

namespace {

// Multiplying dots per inch by this gives dots per centimetre: 600 dpi becomes 236.22, which
// ReadPrinterMetrics rounds to 236.
constexpr double kCmPerInch = 0.3937007874;

}  // namespace

bool TPrintObject::BeginPrintJob(const QString& title)
{
    // The document must be open before the rest: the font is measured on the device's painter, and
    // the margins and body area need the metrics and line height read after it.
    if (!device_.BeginDocument(title)) return false;
    autoPageBreak_ = true;
    ReadPrinterMetrics();
    SelectPrintFont("Arial", 10);
    SetPageMargins(PixelsToCmY(topOffset_), PixelsToCmY(bottomUnprintable_), PixelsToCmX(leftOffset_),
                   PixelsToCmX(rightUnprintable_));
    SetBodyArea(PixelsToCmY(topOffset_), PixelsToCmY(physicalHeight_) - PixelsToCmY(bottomUnprintable_));
    // The first next-line text lands one line below the top margin.
    linePosition_ = 0;
    return true;
}

bool TPrintObject::EndPrintJob() { return core::EndPrintDocument(device_); }

void TPrintObject::ReadPrinterMetrics()
{
    // At least 1, because PixelsToCmX and PixelsToCmY divide by these.
    pixelsPerCmX_ = std::max(1, core::RoundHalfEven(device_.DpiX() * kCmPerInch));
    pixelsPerCmY_ = std::max(1, core::RoundHalfEven(device_.DpiY() * kCmPerInch));
    const QSize sheet = device_.PhysicalSize();
    const QRect printable = device_.PrintableRect();
    physicalWidth_ = sheet.width();
    physicalHeight_ = sheet.height();
    leftOffset_ = printable.left();
    topOffset_ = printable.top();
    // What remains of the sheet beyond the printable area: 4960 wide with a left offset of 100 and
    // 4760 printable leaves 100 on the right.
    rightUnprintable_ = physicalWidth_ - leftOffset_ - printable.width();
    bottomUnprintable_ = physicalHeight_ - topOffset_ - printable.height();
    printableHeight_ = printable.height();
}

void TPrintObject::SelectPrintFont(const QString& name, int size, PrintFontStyle style)
{
    font_ = QFont(name);
    font_.setPointSize(size);
    font_.setBold(style.bold);
    font_.setItalic(style.italic);
    font_.setUnderline(style.underline);
    font_.setStrikeOut(style.strikeOut);
    QPainter& painter = device_.Painter();
    painter.setFont(font_);
    painter.setPen(Qt::black);
    // Measured against the painter's device, so line height and ascent come out in printer pixels.
    // A font change alters the advance of the following lines too.
    const QFontMetrics metrics(font_, painter.device());
    lineHeight_ = std::max(1, metrics.height() + metrics.leading());
    ascent_ = metrics.ascent();
}

// The distance comes in from the paper edge but is kept from the printable area: 2 cm at 236
// pixels per cm is 472, less an offset of 100 gives 372. A margin inside the unprintable strip
// becomes 0.
void TPrintObject::SetLeftMarginCm(float cm) { leftMargin_ = std::max(0, CmToPixelsX(cm) - leftOffset_); }

void TPrintObject::SetTopMarginCm(float cm) { topMargin_ = std::max(0, CmToPixelsY(cm) - topOffset_); }

// The bottom and right values are ignored; the lower limit for text comes from SetBodyArea.
void TPrintObject::SetPageMargins(float top, float, float left, float)
{
    SetTopMarginCm(top);
    SetLeftMarginCm(left);
}

void TPrintObject::SetBodyArea(float top, float bottom)
{
    bodyTop_ = top;
    bodyBottom_ = bottom;
    // One line above the body, so that the next kNextLine text lands exactly on bodyTop_.
    linePosition_ = top - LineHeightCm();
}

void TPrintObject::PrintText(const QString& text, float x, float y)
{
    const int px = CmToPixelsX(x) + leftMargin_;
    int py = 0;
    // The small tolerance lets a position that rounding left just under zero still count as a
    // position and not as a line code.
    if (y > -0.01f) {
        py = CmToPixelsY(y) + topMargin_;
        if (py > physicalHeight_) py = physicalHeight_ - bottomUnprintable_;
        linePosition_ = y;
    } else if (y == kNextLine) {
        // The break is decided before the position is used, since StartNewPage resets
        // linePosition_ and the text must then land on the new page's first line.
        if (autoPageBreak_ && linePosition_ + LineHeightCm() > bodyBottom_) StartNewPage();
        py = CmToPixelsY(linePosition_ + LineHeightCm()) + topMargin_;
        linePosition_ += LineHeightCm();
    } else {
        // Reached by kSameLine and by any other negative value; the current line stays where it
        // is.
        py = CmToPixelsY(linePosition_) + topMargin_;
    }
    // Qt draws text from its baseline, so the ascent is added to make py the top of the text.
    device_.Painter().drawText(px, py + ascent_, text);
}

int TPrintObject::LinesLeftOnPage() const
{
    // Counted from the top of the current line down to the end of the printable area, so 500 rows
    // with a line height of 47 give 10.
    const int rows = printableHeight_ - (CmToPixelsY(linePosition_) + topMargin_);
    return int(std::max(0.0f, float(rows) / float(lineHeight_)));
}

void TPrintObject::StartNewPage()
{
    linePosition_ = bodyTop_ - LineHeightCm();
    device_.NewPage();
    // A new page of a Qt printer starts with the default font.
    device_.Painter().setFont(font_);
    device_.Painter().setPen(Qt::black);
}

void TPrintObject::DrawRule(float x1, float y1, float x2, float y2, float width)
{
    QPainter& painter = device_.Painter();
    // The width is in mm, hence the tenth to reach cm: 0.5 mm at 236 pixels per cm is 11 pixels.
    // The minimum of 1 keeps thin rules from becoming Qt's zero-width pen.
    painter.setPen(QPen(Qt::black, std::max(1, CmToPixelsY(0.1f * width))));
    painter.drawLine(CmToPixelsX(x1) + leftMargin_, CmToPixelsY(y1) + topMargin_, CmToPixelsX(x2) + leftMargin_,
                     CmToPixelsY(y2) + topMargin_);
}

void TPrintObject::DrawFrame(float x1, float y1, float x2, float y2, float width)
{
    DrawBoxPixels(255, x1, y1, x2, y2, width);
}

void TPrintObject::DrawShadedFrame(int greyLevel, float x1, float y1, float x2, float y2, float width)
{
    DrawBoxPixels(greyLevel, x1, y1, x2, y2, width);
}

// Level 255 leaves the box unfilled.
void TPrintObject::DrawBoxPixels(int greyLevel, float x1, float y1, float x2, float y2, float width)
{
    QPainter& painter = device_.Painter();
    // Saved so that the frame's pen and brush don't carry over into later text and rules.
    painter.save();
    painter.setPen(QPen(Qt::black, std::max(1, CmToPixelsY(0.1f * width))));
    if (greyLevel >= 255)
        painter.setBrush(Qt::NoBrush);
    else
        painter.setBrush(QColor(greyLevel, greyLevel, greyLevel));
    painter.drawRect(QRect(QPoint(CmToPixelsX(x1) + leftMargin_, CmToPixelsY(y1) + topMargin_),
                           QPoint(CmToPixelsX(x2) + leftMargin_, CmToPixelsY(y2) + topMargin_)));
    painter.restore();
}

}  // namespace mapview
