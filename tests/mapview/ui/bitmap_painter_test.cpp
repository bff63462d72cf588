// The map bitmap on a painter: straight into a raster image, only inside the painter's
// clip and the system clip and at the painter's translation; through drawImage for scaled
// painters and other targets. Pixels are checked against the nearest-pixel definition.
#include "mapview/ui/bitmap_painter.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include <gtest/gtest.h>

namespace mapview {
namespace {

constexpr QRgb kUntouched = 0xFF102030u;

images::Bitmap Paletted()
{
    images::Bitmap b;
    EXPECT_TRUE(b.Create(17, 11, 8));
    for (int i = 0; i < 256; ++i) b.palette[std::size_t(i)] = {std::uint8_t(i), std::uint8_t(i * 3), std::uint8_t(99)};
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) b.Row(y)[x] = std::uint8_t(x * 13 + y * 7);
    return b;
}

// Pixel (i, j) of the dw x dh stretch of `from`, from the definition.
QRgb Defined(const images::Bitmap& b, const BlitRect& from, int dw, int dh, int i, int j)
{
    const long long x = from.x + (long long)i * from.width / dw, y = from.y + (long long)j * from.height / dh;
    if (x < 0 || y < 0 || x >= b.width || y >= b.height) return 0xFFFFFFFFu;
    const images::Rgb& c = b.palette[b.Row(int(y))[x]];
    return qRgb(c.r, c.g, c.b);
}

// Every pixel of `image`: the copy's pixel where `written` holds, untouched elsewhere.
void ExpectCopyOnlyIn(const QImage& image, const QRegion& written, const images::Bitmap& b, const BlitRect& from,
                      QPoint at, int dw, int dh)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb expected = written.contains(QPoint(x, y))
                                      ? Defined(b, from, dw, dh, x - at.x(), y - at.y())
                                      : kUntouched;
            ASSERT_EQ(image.pixel(x, y), expected) << x << "," << y;
        }
}

TEST(BitmapPainter, WritesOnlyInsideTheClipsAtThePaintersTranslation)
{
    const images::Bitmap b = Paletted();
    const BlitRect from{-2, 1, 12, 8};  // enlarged, with white beyond the left edge
    const int dw = 30, dh = 20;
    for (const auto format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        SCOPED_TRACE(int(format));
        QImage image(40, 30, format);
        image.fill(kUntouched);
        const QRegion clip = QRegion(0, 0, 12, 9) + QRegion(15, 10, 20, 30);  // painter coordinates
        {
            QPainter painter(&image);
            painter.translate(4, 3);
            painter.setClipRegion(clip);
            QImage scratch;
            DrawBitmapStretch(painter, b, from, QPoint(2, 1), dw, dh, scratch);
            EXPECT_TRUE(scratch.isNull());  // the target took the pixels directly
        }
        const QRegion written = clip.translated(4, 3) & QRegion(6, 4, dw, dh);
        ExpectCopyOnlyIn(image, written, b, from, QPoint(6, 4), dw, dh);
    }
}

TEST(BitmapPainter, KeepsToTheSystemClipOfAnExposedPart)
{
    const images::Bitmap b = Paletted();
    const BlitRect from{0, 0, 17, 11};
    QImage image(20, 14, QImage::Format_RGB32);
    image.fill(kUntouched);
    const QRegion exposed = QRegion(3, 2, 5, 6) + QRegion(10, 9, 9, 5);
    image.paintEngine()->setSystemClip(exposed);
    {
        QPainter painter(&image);
        QImage scratch;
        DrawBitmapStretch(painter, b, from, QPoint(0, 0), 17, 11, scratch);
    }
    image.paintEngine()->setSystemClip(QRegion());
    ExpectCopyOnlyIn(image, exposed & QRegion(0, 0, 17, 11), b, from, QPoint(0, 0), 17, 11);
}

TEST(BitmapPainter, ScaledPaintersAndOtherTargetsGetTheSameCopyThroughAnImage)
{
    const images::Bitmap b = Paletted();
    const BlitRect from{3, 2, 10, 6};
    const int dw = 10, dh = 6;
    // A painter scaled by 2: each pixel of the copy covers 2 x 2 target pixels.
    QImage scaled(24, 16, QImage::Format_RGB32);
    scaled.fill(kUntouched);
    {
        QPainter painter(&scaled);
        painter.scale(2, 2);
        QImage scratch;
        DrawBitmapStretch(painter, b, from, QPoint(1, 1), dw, dh, scratch);
        EXPECT_EQ(scratch.size(), QSize(dw, dh));
    }
    ExpectCopyOnlyIn(scaled.scaled(12, 8), QRegion(1, 1, dw, dh), b, from, QPoint(1, 1), dw, dh);
    // A 24-bit target.
    QImage rgb(12, 8, QImage::Format_RGB888);
    rgb.fill(kUntouched);
    {
        QPainter painter(&rgb);
        QImage scratch;
        DrawBitmapStretch(painter, b, from, QPoint(1, 1), dw, dh, scratch);
    }
    ExpectCopyOnlyIn(rgb, QRegion(1, 1, dw, dh), b, from, QPoint(1, 1), dw, dh);
}

}  // namespace
}  // namespace mapview
