// The legend window: the map's ".legend" picture shown, a narrow legend narrowing the
// window, and the legend printed on one PDF page inside the page.
#include "mapview/ui/legend_window.h"

#include "core/globals.h"
#include "core/ui/form_registry.h"
#include "tests/support/program_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <utility>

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

// "Map Legend" with a legend file that is not a readable bitmap: the user is told which
// file, and the window goes with the item unchecked and the button released.
struct LegendOfTheDemoMap : testsupport::DemoMapTest {};

TEST_F(LegendOfTheDemoMap, UnreadableLegendIsSaidAndTheWindowGoes)
{
    const QString legend = QString::fromStdString(core::TheMapSession().MapImageFileName).section('.', 0, -2) + ".legend";
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray bitmap;
    {
        QBuffer buffer(&bitmap);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.save(&buffer, "BMP"));
    }
    const std::pair<const char*, QByteArray> damaged[] = {
        {"text", "not a picture\r\n"},
        {"cut short", bitmap.left(40)},
        {"empty", QByteArray()},
    };
    for (const auto& [what, bytes] : damaged) {
        QFile file(legend);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        dialogs.asked.clear();
        form->Item("MapLegend1")->trigger();
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(dialogs.asked.size(), 1u) << what;
        EXPECT_NE(dialogs.asked[0].text.find(legend.toStdString()), std::string::npos) << what;
        EXPECT_NE(dialogs.asked[0].text.find("Bitmap image is not valid"), std::string::npos) << what;
        EXPECT_FALSE(core::FormExists("fmLegend")) << what;
        EXPECT_FALSE(form->Button("bLegend")->isChecked()) << what;
        EXPECT_FALSE(form->Item("MapLegend1")->isChecked()) << what;
    }
    // A readable legend still opens.
    ASSERT_TRUE(picture.save(legend, "BMP"));
    form->Item("MapLegend1")->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(core::FormExists("fmLegend"));
    EXPECT_TRUE(form->Item("MapLegend1")->isChecked());
    form->Item("MapLegend1")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(core::FormExists("fmLegend"));
}

}  // namespace
}  // namespace mapview
