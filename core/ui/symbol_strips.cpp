// Cutting symbol picture strips.
#include "core/ui/symbol_strips.h"

#include "platform/ui/qt_text.h"

#include <QFile>

namespace core {

std::vector<QImage> SymbolStripPictures(const std::string& folder, const std::vector<const char*>& files)
{
    std::vector<QImage> pictures;
    for (const char* file : files) {
        const QString name = platform::PathToQString(folder + "/" + file);
        // One missing file discards the pictures already cut.
        if (!QFile::exists(name)) return {};
        const QImage strip = QImage(name).convertToFormat(QImage::Format_RGB32);
        // An unreadable file loads as a null image of size 0 x 0 and is caught here as well.
        if (strip.height() < kSymbolStripCell || strip.width() < kSymbolStripCell) return {};
        // Columns left over at the right are dropped: a width of 40 gives cells at 0 and 17.
        for (int x = 0; x + kSymbolStripCell <= strip.width(); x += kSymbolStripCell)
            pictures.push_back(strip.copy(x, 0, kSymbolStripCell, kSymbolStripCell));
    }
    return pictures;
}

}  // namespace core
