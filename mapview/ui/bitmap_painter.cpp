// The map bitmap on a painter: direct writes into raster images, drawImage otherwise.
#include "mapview/ui/bitmap_painter.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include <cmath>

namespace mapview {
namespace {

// The target image when the painter puts pixels one-for-one into a 32-bit raster image
// and opaque pixels replace what is there; else null. `offset` receives the translation
// from the painter's coordinates to the image's.
QImage* DirectTarget(QPainter& painter, QPoint& offset)
{
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster) return nullptr;
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image) return nullptr;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format f = image->format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied)
        return nullptr;
    if (painter.opacity() != 1.0) return nullptr;
    const QPainter::CompositionMode mode = painter.compositionMode();
    if (mode != QPainter::CompositionMode_SourceOver && mode != QPainter::CompositionMode_Source) return nullptr;
    const QTransform t = painter.deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::round(t.dx()) || t.dy() != std::round(t.dy()))
        return nullptr;
    offset = QPoint(int(t.dx()), int(t.dy()));
    return image;
}

}  // namespace

void DrawBitmapStretch(QPainter& painter, const images::Bitmap& source, const BlitRect& from, const QPoint& at, int dw,
                       int dh, QImage& scratch)
{
    if (dw <= 0 || dh <= 0) return;
    QPoint offset;
    if (QImage* target = DirectTarget(painter, offset)) {
        // Device pixels the copy may write: its rectangle, within the image, the painter's
        // clip and the system clip (the exposed part of a widget).
        const QRect placed = QRect(at, QSize(dw, dh)).translated(offset);
        QRegion region = QRegion(placed).intersected(target->rect());
        if (painter.hasClipping()) region &= painter.clipRegion().translated(offset);
        const QRegion system = painter.paintEngine()->systemClip();
        if (!system.isEmpty()) region &= system;
        auto* bits = reinterpret_cast<std::uint32_t*>(target->bits());
        const int stride = int(target->bytesPerLine() / 4);
        for (const QRect& r : region) {
            const BlitRect part{r.x() - placed.x(), r.y() - placed.y(), r.width(), r.height()};
            StretchPartToArgb32(source, from, dw, dh, part, bits + std::size_t(r.y()) * std::size_t(stride) + r.x(),
                                stride);
        }
        return;
    }
    if (scratch.width() != dw || scratch.height() != dh || scratch.format() != QImage::Format_RGB32)
        scratch = QImage(dw, dh, QImage::Format_RGB32);
    StretchToArgb32(source, from, reinterpret_cast<std::uint32_t*>(scratch.bits()), int(scratch.bytesPerLine() / 4),
                    dw, dh);
    painter.drawImage(at, scratch);
}

QImage ToQImage(const images::Bitmap& bitmap)
{
    if (bitmap.Empty()) return {};
    QImage image(bitmap.width, bitmap.height, QImage::Format_RGB32);
    for (int y = 0; y < bitmap.height; ++y) {
        const std::uint8_t* p = bitmap.Row(y);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < bitmap.width; ++x) {
            if (bitmap.bitsPerPixel == 8) {
                const images::Rgb c = bitmap.palette[p[x]];
                out[x] = qRgb(c.r, c.g, c.b);
            } else {
                out[x] = qRgb(p[3 * x + 2], p[3 * x + 1], p[3 * x]);
            }
        }
    }
    return image;
}

}  // namespace mapview
