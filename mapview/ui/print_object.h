// The page printing engine of the object list printouts: text and lines placed in
// centimetres from the page margins, line after line with an automatic line advance and
// page break, on any print device. Positions are truncated, not rounded, to device pixels.
// No printout of the program sets page headers, footers or page numbers, so the engine
// has none.
#pragma once

#include <QFont>
#include <QString>

namespace platform {
class PrintDevice;
}

namespace mapview {

struct PrintFontStyle {
    bool bold = false, italic = false, underline = false, strikeOut = false;
};

class TPrintObject {
public:
    // Vertical position codes of PrintText.
    static constexpr float kNextLine = -1.0f;
    static constexpr float kSameLine = -2.0f;

    explicit TPrintObject(platform::PrintDevice& device) : device_(device) {}

    // Starts the document in "Arial" 10 with the margins at the printable area.
    bool BeginPrintJob(const QString& title);
    // False (the user is told) when the document's file was not written.
    bool EndPrintJob();

    void SelectPrintFont(const QString& name, int size, PrintFontStyle style = {});
    // Margins in cm from the paper edges (never outside the printable area).
    void SetLeftMarginCm(float cm);
    void SetTopMarginCm(float cm);
    void SetPageMargins(float top, float bottom, float left, float right);
    void SetBodyArea(float top, float bottom);

    // Text with its top-left at x cm from the left margin; y is cm from the top margin,
    // kNextLine or kSameLine.
    void PrintText(const QString& text, float x, float y);
    void AdvanceLine() { linePosition_ += LineHeightCm(); }
    float CurrentLinePosition() const { return linePosition_; }
    int LinesLeftOnPage() const;
    void StartNewPage();

    // Lines and frames between corners in cm; width in mm.
    void DrawRule(float x1, float y1, float x2, float y2, float width);
    void DrawFrame(float x1, float y1, float x2, float y2, float width);
    void DrawShadedFrame(int greyLevel, float x1, float y1, float x2, float y2, float width);

    int CmToPixelsX(float cm) const { return int(float(pixelsPerCmX_) * cm); }
    int CmToPixelsY(float cm) const { return int(float(pixelsPerCmY_) * cm); }
    float PixelsToCmX(int pixels) const { return float(pixels) / float(pixelsPerCmX_); }
    float PixelsToCmY(int pixels) const { return float(pixels) / float(pixelsPerCmY_); }
    int LineHeightPixels() const { return lineHeight_; }
    float LineHeightCm() const { return PixelsToCmY(lineHeight_); }

private:
    void ReadPrinterMetrics();
    void DrawBoxPixels(int greyLevel, float x1, float y1, float x2, float y2, float width);

    platform::PrintDevice& device_;
    int topMargin_ = 0, leftMargin_ = 0;
    int pixelsPerCmY_ = 1, pixelsPerCmX_ = 1;
    int physicalWidth_ = 0, physicalHeight_ = 0;
    int leftOffset_ = 0, rightUnprintable_ = 0, topOffset_ = 0, bottomUnprintable_ = 0;
    int printableHeight_ = 0;
    float bodyTop_ = 0, bodyBottom_ = 0;
    float linePosition_ = 0;
    bool autoPageBreak_ = false;
    QFont font_;
    int lineHeight_ = 1, ascent_ = 0;
};

}  // namespace mapview
