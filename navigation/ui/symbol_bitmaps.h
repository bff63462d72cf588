// The bitmaps of vehicle symbols and placed symbols, loaded once per file name and
// modification time (not at every paint), with their transparent colour already cleared.
#pragma once

#include <QImage>

#include <string>

namespace navigation {

struct SymbolBitmap {
    QImage shown;  // ARGB; the transparent colour cleared
    bool scaled = false;
};

enum class SymbolFit {
    // Vehicles: wider or higher than 50 pixels is scaled so that the longer side is 49,
    // centred on a 49 x 49 fuchsia square (fuchsia transparent); otherwise the pixel at
    // (width - 1, height - 1) names the transparent colour.
    Vehicle,
    // Placed symbols: as they are, the bottom-right pixel naming the transparent colour.
    Placed,
};

// nullptr when the file is missing or cannot be read.
const SymbolBitmap* CachedSymbolBitmap(const std::string& path, SymbolFit fit);
// Forgets every cached bitmap (tests).
void ForgetSymbolBitmaps();

}  // namespace navigation
