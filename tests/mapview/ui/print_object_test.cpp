// The page printing engine on a device of known resolution and offsets, and through a Qt
// printer into a PDF read back with poppler's tools.
#include "mapview/ui/print_object.h"

#include "platform/ui/print_device.h"
#include "tests/support/fake_print_device.h"
#include "tests/support/tool_output.h"

#include <gtest/gtest.h>

#include <QPrinter>
#include <QTemporaryDir>

namespace mapview {
namespace {

// A4 at 300 dpi (118 pixels per cm) with 50 and 60 pixels unprintable at the left and top.
testsupport::FakePrintDevice A4At300()
{
    return testsupport::FakePrintDevice(300, QSize(2480, 3508), QRect(50, 60, 2380, 3388));
}

// First and last row holding ink in the columns [x0, x1) of an image, from row y0 down to
// the first blank row after the ink.
struct Ink {
    int first = -1, last = -1;
};
Ink InkRows(const QImage& page, int x0, int x1, int y0 = 0)
{
    int first = -1, last = -1;
    for (int y = y0; y < page.height() && (first < 0 || last == y - 1); ++y)
        for (int x = x0; x < x1; ++x)
            if (qGray(page.pixel(x, y)) < 128) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    return {first, last};
}

TEST(PrintObjectTest, ConvertsCentimetresByTruncation)
{
    auto device = A4At300();
    TPrintObject print(device);
    ASSERT_TRUE(print.BeginPrintJob("units"));
    EXPECT_EQ(print.CmToPixelsX(0.99f), 116);
    EXPECT_EQ(print.CmToPixelsY(2.0f), 236);
    EXPECT_FLOAT_EQ(print.PixelsToCmX(59), 0.5f);
    print.EndPrintJob();
}

TEST(PrintObjectTest, NextLineAdvancesAndSameLineStaysOnTheRow)
{
    auto device = A4At300();
    TPrintObject print(device);
    ASSERT_TRUE(print.BeginPrintJob("lines"));
    const float line = print.LineHeightCm();
    ASSERT_GT(line, 0.2f);
    print.PrintText("HEIL", 0, TPrintObject::kNextLine);
    EXPECT_FLOAT_EQ(print.CurrentLinePosition(), line);
    print.PrintText("HELL", 0, TPrintObject::kNextLine);
    print.PrintText("HEEL", 8, TPrintObject::kSameLine);
    EXPECT_FLOAT_EQ(print.CurrentLinePosition(), 2 * line);
    print.EndPrintJob();

    const QImage& page = device.Pages().at(0);
    // Two flat-topped capital words of one row, 8 cm apart: the same rows of ink.
    // The heading's ink lies within the first line below the top margin.
    const auto heading = InkRows(page, 50, 50 + 300);
    EXPECT_GT(heading.first, 60);
    EXPECT_LT(heading.last, 60 + 2 * print.LineHeightPixels());
    const auto left = InkRows(page, 50, 50 + 300, heading.last + 1);
    const auto right = InkRows(page, 50 + 8 * 118, 50 + 8 * 118 + 300);
    EXPECT_EQ(right.first, left.first);
    EXPECT_EQ(right.last, left.last);
    EXPECT_NEAR(left.first - heading.first, print.LineHeightPixels(), 1);
}

TEST(PrintObjectTest, PageBreaksRestartAtTheBodyTop)
{
    auto device = A4At300();
    TPrintObject print(device);
    ASSERT_TRUE(print.BeginPrintJob("pages"));
    const int fits = print.LinesLeftOnPage();
    EXPECT_EQ(fits, 3388 / print.LineHeightPixels());
    int lines = 0;
    while (device.PageNumber() == 1 && lines < 1000) {
        print.PrintText(QString::number(lines), 0, TPrintObject::kNextLine);
        ++lines;
    }
    // The break came when the next line would pass the body bottom; the new page's first
    // line sits at the body top (the top offset in cm).
    EXPECT_EQ(device.Pages().size(), 2u);
    EXPECT_NEAR(lines - 1, fits, 1);
    EXPECT_FLOAT_EQ(print.CurrentLinePosition(), print.PixelsToCmY(60));
    print.EndPrintJob();
    EXPECT_EQ(device.Documents(), 1);
}

TEST(PrintObjectTest, LinesLeftIsNeverNegativeAndFontsChangeTheAdvance)
{
    auto device = A4At300();
    TPrintObject print(device);
    ASSERT_TRUE(print.BeginPrintJob("fonts"));
    const int small = print.LineHeightPixels();
    print.SelectPrintFont("Arial", 20, {true});
    EXPECT_GT(print.LineHeightPixels(), small * 3 / 2);
    const float before = print.CurrentLinePosition();
    print.PrintText("Big", 0, TPrintObject::kNextLine);
    EXPECT_FLOAT_EQ(print.CurrentLinePosition() - before, print.LineHeightCm());

    print.PrintText("Below the page", 0, 60.0f);
    EXPECT_FLOAT_EQ(print.CurrentLinePosition(), 60.0f);
    EXPECT_EQ(print.LinesLeftOnPage(), 0);
    print.EndPrintJob();
}

TEST(PrintObjectTest, MarginsAreMeasuredFromThePaperEdge)
{
    auto device = A4At300();
    TPrintObject print(device);
    ASSERT_TRUE(print.BeginPrintJob("margins"));
    print.SetLeftMarginCm(2.0f);  // 236 pixels from the edge, 186 inside the printable part
    print.SetTopMarginCm(0.2f);   // inside the unprintable strip: no margin
    print.DrawRule(0, 1, 5, 1, 0.5f);
    print.EndPrintJob();
    const QImage& page = device.Pages().at(0);
    const int row = 60 + 118;
    EXPECT_LT(qGray(page.pixel(236 + 10, row)), 128);
    EXPECT_EQ(qGray(page.pixel(236 - 10, row)), 255);
    EXPECT_LT(qGray(page.pixel(236 + 5 * 118 - 10, row)), 128);
}

TEST(PrintObjectTest, PrintsOneDocumentOfPagesThroughAQtPrinter)
{
    if (!testsupport::HaveTool("pdfinfo") || !testsupport::HaveTool("pdftotext")) GTEST_SKIP() << "no poppler-utils";
    QTemporaryDir dir;
    const QString file = dir.filePath("lines.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
    auto device = platform::CreatePrinterDevice(printer);
    TPrintObject print(*device);
    ASSERT_TRUE(print.BeginPrintJob("Waypoints"));
    print.PrintText("First page", 1, TPrintObject::kNextLine);
    print.StartNewPage();
    print.PrintText("Second page", 1, TPrintObject::kNextLine);
    print.EndPrintJob();
    device.reset();

    const std::string info = testsupport::ToolOutput("pdfinfo '" + file.toStdString() + "'");
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
    const std::string text = testsupport::ToolOutput("pdftotext -layout '" + file.toStdString() + "' -");
    const auto first = text.find("First page"), second = text.find("Second page"), feed = text.find('\f');
    ASSERT_NE(first, std::string::npos) << text;
    ASSERT_NE(second, std::string::npos) << text;
    EXPECT_LT(first, feed);
    EXPECT_GT(second, feed);
}

}  // namespace
}  // namespace mapview
