// The legend window: the map's ".legend" picture shown, a narrow legend narrowing the
// window, and the legend printed on one PDF page inside the page.
#include "mapview/ui/legend_window.h"

#include "core/globals.h"
#include "tests/support/program_fixture.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>

namespace mapview {
namespace {

class LegendWindow : public testsupport::ProgramTest {
protected:
    std::string Path(const char* name) const { return dir.path().toStdString() + "/" + name; }
};

TEST_F(LegendWindow, ShowsAndPrintsTheLegendOnOnePdfPage)
{
    core::TheMapSession().MapFileName = Path("sheet.map");
    core::TheMapSession().MapImageFileName = Path("sheet.png");
    QImage legend(200, 800, QImage::Format_RGB32);
    legend.fill(Qt::blue);
    ASSERT_TRUE(legend.save(QString::fromStdString(Path("sheet.legend")), "BMP"));

    TfmLegend window;
    window.resize(400, 400);
    ASSERT_TRUE(window.LoadLegend());
    EXPECT_EQ(window.Legend().size(), QSize(200, 800));
    EXPECT_LT(window.width(), 400);  // narrowed to the legend and a scroll bar

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(Path("legend.pdf")));
    window.PrintLegend(printer);
    QFile pdf(QString::fromStdString(Path("legend.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1);
}

TEST_F(LegendWindow, NoLegendClosesTheWindow)
{
    core::TheMapSession().MapFileName = Path("none.map");
    core::TheMapSession().MapImageFileName = Path("none.png");
    TfmLegend* window = new TfmLegend;
    EXPECT_FALSE(window->LoadLegend());
    delete window;
}

}  // namespace
}  // namespace mapview
