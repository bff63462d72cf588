// The one-question dialogs: POI symbol pictures and choice, name, priority.
#include "core/ui/small_dialogs.h"

#include "platform/program_folder.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace core;

// The rows and columns of the fitted picture that hold something.
QRect OpaqueArea(const QImage& image)
{
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) area |= QRect(x, y, 1, 1);
    return area;
}

QImage Filled(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

TEST(PoiSymbol, PicturesFitIntoThirteenPixels)
{
    struct Case {
        QSize picture;
        QRect drawn;
    } cases[] = {
        {{26, 13}, {0, 3, 13, 6}},   // ratio 2: 6.5 rounds to the even 6, centred at top 3
        {{13, 26}, {3, 0, 6, 13}},
        {{39, 13}, {0, 4, 13, 4}},   // 4.33 -> 4 at top 4
        {{10, 7}, {0, 0, 10, 7}},    // smaller: kept at the top-left corner
    };
    for (const Case& c : cases) {
        const QImage fitted = core::FitPoiSymbol(Filled(c.picture.width(), c.picture.height()));
        EXPECT_EQ(fitted.size(), QSize(13, 13));
        EXPECT_EQ(OpaqueArea(fitted), c.drawn) << c.picture.width() << "x" << c.picture.height();
    }
}

TEST(PoiSymbol, ListsLoadablePicturesAndCancelChoosesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("Dsymbols"));
    Filled(16, 16).save(dir.filePath("Dsymbols/b.bmp"));
    Filled(8, 8).save(dir.filePath("Dsymbols/a.bmp"));
    QFile broken(dir.filePath("Dsymbols/c.bmp"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("BM not a bitmap");
    broken.close();
    const std::string saved = platform::ExecutableFolder();
    platform::SetExecutableFolder(dir.path().toStdString());

    core::TfmPoiSymbol form;
    ASSERT_EQ(form.ListView1->count(), 2);
    EXPECT_EQ(form.ListView1->item(0)->text(), "a.bmp");
    EXPECT_EQ(form.ListView1->item(1)->text(), "b.bmp");
    EXPECT_FALSE(form.ListView1->item(1)->icon().isNull());

    QTimer::singleShot(0, [&] {
        form.ListView1->setCurrentRow(1);
        for (QPushButton* b : form.findChildren<QPushButton*>())
            if (b->text() == "Select") b->click();
    });
    form.exec();
    EXPECT_EQ(form.SelectedName, "b.bmp");
    QTimer::singleShot(0, [&] { form.reject(); });
    form.exec();
    EXPECT_EQ(form.SelectedName, "");  // a cancel is no choice

    // A picture named in bytes that are no UTF-8 (copied from a Windows disk), its extension
    // in capitals, is listed and chosen by its own name.
    const std::string symbols = dir.filePath("Dsymbols").toStdString();
    std::filesystem::copy_file(symbols + "/b.bmp", symbols + "/caf\xE9.BMP");
    core::TfmPoiSymbol more;
    ASSERT_EQ(more.ListView1->count(), 3);
    QTimer::singleShot(0, [&] {
        more.ListView1->setCurrentRow(2);  // after "a.bmp" and "b.bmp": U+FFFD stands for its byte
        for (QPushButton* b : more.findChildren<QPushButton*>())
            if (b->text() == "Select") b->click();
    });
    more.exec();
    EXPECT_EQ(more.SelectedName, "caf\xE9.BMP");
    std::filesystem::remove(symbols + "/caf\xE9.BMP");  // a name Qt cannot spell, so its removal cannot either

    platform::SetExecutableFolder("/nonexistent-folder");
    core::TfmPoiSymbol empty;
    EXPECT_EQ(empty.ListView1->count(), 0);
    platform::SetExecutableFolder(saved);
}

TEST(SmallDialogs, CancelGivesNoAnswer)
{
    core::TfmGetString name;
    name.cString->setText("CAMP");
    QTimer::singleShot(0, [&] {
        for (QPushButton* b : name.findChildren<QPushButton*>())
            if (b->text() == "Cancel") b->click();
    });
    EXPECT_EQ(name.exec(), QDialog::Rejected);
    EXPECT_EQ(name.cString->text(), "");
    EXPECT_EQ(name.cString->maxLength(), 10);

    core::TfmChangePriority priority;
    priority.cPriority->setValue(7);
    QTimer::singleShot(0, [&] {
        for (QPushButton* b : priority.findChildren<QPushButton*>())
            if (b->text() == "Save") b->click();
    });
    priority.exec();
    EXPECT_EQ(priority.NewPriority, 7);
    QTimer::singleShot(0, [&] { priority.reject(); });
    priority.exec();
    EXPECT_EQ(priority.NewPriority, 0);

    core::TfmPlotNumber track;
    EXPECT_EQ(track.TrailNumber->value(), 1);
    EXPECT_EQ(track.TrailNumber->maximum(), 9);
    EXPECT_EQ(track.TrailNumber->Caption().Label()->parentWidget(), &track);
}

}  // namespace
