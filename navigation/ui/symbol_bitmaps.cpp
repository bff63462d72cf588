// The symbol bitmap cache.
#include "navigation/ui/symbol_bitmaps.h"

#include "platform/ui/qt_text.h"

#include <QPainter>

#include <map>
#include <sys/stat.h>

namespace navigation {

namespace {

constexpr QRgb kFuchsia = 0xFFFF00FF;
constexpr int kLargest = 50;
constexpr int kScaledSide = 49;

// The time and size the file had when it was loaded; CachedSymbolBitmap reloads the picture when
// either differs.
struct Entry {
    struct timespec modified {};
    off_t size = 0;
    SymbolBitmap bitmap;
};
// No reset: scaled symbol pictures: a cache
std::map<std::pair<std::string, SymbolFit>, Entry> cache;

// Clears exact matches only. Both sides get a full alpha byte before the comparison, so only red,
// green and blue count, and a match becomes 0, which is fully transparent.
QImage WithoutColour(const QImage& image, QRgb transparent)
{
    QImage shown = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < shown.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(shown.scanLine(y));
        for (int x = 0; x < shown.width(); ++x)
            if ((row[x] | 0xFF000000) == (transparent | 0xFF000000)) row[x] = 0;
    }
    return shown;
}

bool Load(const std::string& path, SymbolFit fit, SymbolBitmap& bitmap)
{
    QImage image;
    if (!image.load(platform::PathToQString(path)) || image.isNull()) return false;
    image = image.convertToFormat(QImage::Format_RGB32);
    // A side of exactly 50 still stays unscaled; 51 is scaled.
    bitmap.scaled = fit == SymbolFit::Vehicle && (image.width() > kLargest || image.height() > kLargest);
    if (!bitmap.scaled) {
        bitmap.shown = WithoutColour(image, image.pixel(image.width() - 1, image.height() - 1));
        return true;
    }
    QImage square(kScaledSide, kScaledSide, QImage::Format_RGB32);
    square.fill(kFuchsia);
    // Fast scaling picks existing pixels and blends none, so no mixed edge colours arise that
    // would miss the exact colour match. A 98 x 42 picture becomes 49 x 21 and is drawn at (0,
    // 14).
    const QImage fitted = image.scaled(kScaledSide, kScaledSide, Qt::KeepAspectRatio, Qt::FastTransformation);
    {
        // The inner scope ends the painter before the square is read again.
        QPainter p(&square);
        p.drawImage((kScaledSide - fitted.width()) / 2, (kScaledSide - fitted.height()) / 2, fitted);
    }
    bitmap.shown = WithoutColour(square, kFuchsia);
    return true;
}

}  // namespace

const SymbolBitmap* CachedSymbolBitmap(const std::string& path, SymbolFit fit)
{
    struct stat info {};
    const auto key = std::make_pair(path, fit);
    // A file that has gone, or is no regular file, also loses its cached picture, so pointers
    // handed out for it earlier become invalid.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        cache.erase(key);
        return nullptr;
    }
    auto it = cache.find(key);
    if (it != cache.end() && it->second.modified.tv_sec == info.st_mtim.tv_sec &&
        it->second.modified.tv_nsec == info.st_mtim.tv_nsec && it->second.size == info.st_size)
        return &it->second.bitmap;
    Entry entry;
    entry.modified = info.st_mtim;
    entry.size = info.st_size;
    if (!Load(path, fit, entry.bitmap)) {
        cache.erase(key);
        return nullptr;
    }
    // Map nodes do not move, so the returned pointer survives the insertion of other symbols.
    // Reloading the same key overwrites the bitmap in place.
    return &(cache[key] = std::move(entry)).bitmap;
}

void ForgetSymbolBitmaps() { cache.clear(); }

}  // namespace navigation
