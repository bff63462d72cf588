// Garmin symbol pictures from the picture strips or drawn.
#include "gps/ui/garmin_symbol_pictures.h"

#include "platform/ui/qt_text.h"

#include <QBitmap>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <vector>

namespace gps {

namespace {

// The pictures cut from the strips, in order; empty when a strip is missing.
const std::vector<QPixmap>& StripPictures()
{
    static const std::vector<QPixmap> pictures = [] {
        std::vector<QPixmap> cut;
        for (const char* file : {"garmin1.bmp", "garmin2.bmp", "garmin3.bmp"}) {
            QImage strip;
            if (!QFile::exists(file) || !strip.load(file) || strip.height() < kGarminSymbolPictureSize) return std::vector<QPixmap>{};
            for (int x = 0; x + kGarminSymbolPictureSize <= strip.width(); x += kGarminSymbolPictureSize) {
                QPixmap p = QPixmap::fromImage(strip.copy(x, 0, kGarminSymbolPictureSize, kGarminSymbolPictureSize));
                p.setMask(p.createMaskFromColor(QColor(255, 0, 255)));
                cut.push_back(p);
            }
        }
        return cut;
    }();
    return pictures;
}

QPixmap DrawnPicture(int icon, const std::string& name)
{
    QPixmap p(kGarminSymbolPictureSize, kGarminSymbolPictureSize);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor::fromHsv((icon * 37) % 360, 160, 200));
    painter.setPen(Qt::black);
    painter.drawEllipse(1, 1, kGarminSymbolPictureSize - 3, kGarminSymbolPictureSize - 3);
    QFont font = painter.font();
    font.setPixelSize(10);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(p.rect(), Qt::AlignCenter, platform::ToQString(name.substr(0, 1)));
    return p;
}

}  // namespace

QPixmap GarminSymbolPicture(int icon, const std::string& name)
{
    const std::vector<QPixmap>& strips = StripPictures();
    if (icon >= 0 && icon < static_cast<int>(strips.size())) return strips[static_cast<std::size_t>(icon)];
    return DrawnPicture(icon, name);
}

}  // namespace gps
