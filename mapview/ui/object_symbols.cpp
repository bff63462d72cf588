// Symbol images of waypoints and events (see object_symbols.h), taken from the symbol
// picture store.
#include "mapview/ui/object_symbols.h"

#include <QPainter>
#include <QPolygon>

#include "core/symbol_sets.h"
#include "data/symbols.h"
#include "mapview/object_placement.h"
#include "mapview/ui/symbol_store.h"

namespace mapview {
namespace {

// These constants are opaque, so a pixel matches them only after its alpha has been forced to
// 0xFF, as BuildSymbolCells does.
constexpr QRgb kAqua = 0xFF00FFFF;     // $FFFF00 as the system writes it
constexpr QRgb kFuchsia = 0xFFFF00FF;  // $FF00FF
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;

QImage BlankSymbol(QRgb ground)
{
    QImage image(SymbolCells, SymbolCells, QImage::Format_RGB32);
    image.fill(ground);
    return image;
}

// Drawn on fuchsia, which BuildSymbolCells leaves out, so the white centre of the disc stays
// visible. Without antialiasing no edge pixel is blended with the ground, so no fringe is left.
QImage FixedImage(bool manOverboard)
{
    QImage image = BlankSymbol(kFuchsia);
    QPainter p(&image);
    p.setPen(QColor(kBlack));
    if (manOverboard) {
        p.setBrush(QColor(255, 0, 0));
        p.drawEllipse(1, 1, 14, 14);
        p.setBrush(QColor(kWhite));
        p.drawEllipse(5, 5, 6, 6);
    } else {
        p.setBrush(QColor(255, 255, 0));
        p.drawPolygon(QPolygon({QPoint(8, 16), QPoint(2, 6), QPoint(8, 0), QPoint(14, 6)}));
        p.drawPoint(8, 6);
    }
    return image;
}

}  // namespace

// Red goes in the low byte and alpha is dropped: red 255, green 128, blue 0 gives 0x0080FF.
int TColorFromColor(const QColor& color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

QImage SymbolBitmap(int symbol)
{
    const SymbolPictures& store = CurrentSymbolPictures();
    int index = data::SymbolCodeToListIndex(symbol);
    // An index outside the store falls back to picture 0; an empty store has no picture 0 either,
    // hence the blank white square below.
    if (index < 0 || index >= static_cast<int>(store.pictures.size())) index = 0;
    return store.pictures.empty() ? BlankSymbol(kWhite) : store.pictures[std::size_t(index)];
}

void BuildSymbolCells(SymbolCellArray& cells, const std::string& kind, int symbol, int foreColor,
                      int backColor)
{
    const bool fixed = kind == "wpmob" || kind == "wpmarker";
    const QImage image = fixed ? FixedImage(kind == "wpmob") : SymbolBitmap(symbol);
    const SymbolPictures& store = CurrentSymbolPictures();
    const bool garmin = core::ConfiguredSymbolSet().numbering == core::SymbolNumbering::GarminTable;
    // The loops below reach only the 17 drawn columns and rows, and they write only visible
    // pixels. Clearing first covers the spare column and row and removes the previous symbol.
    for (auto& column : cells) column.fill(TransparentCell);
    for (int x = 0; x < SymbolCells; ++x) {
        for (int y = 0; y < SymbolCells; ++y) {
            const QRgb pixel = image.pixel(x, y) | 0xFF000000;
            int& cell = cells[x][y];
            // The order of the tests matters: fixed images and pictures from files keep their own
            // colours whatever the symbol set, and only the last two branches use backColor and
            // foreColor. Pixels of other colours stay transparent there.
            if (fixed) {
                if (pixel != kFuchsia) cell = TColorFromColor(QColor(pixel));
            } else if (store.fromFiles) {
                if (pixel != (store.transparent | 0xFF000000)) cell = TColorFromColor(QColor(pixel));
            } else if (garmin) {
                if (pixel != kWhite) cell = TColorFromColor(QColor(pixel));
            } else if (pixel == kAqua) {
                cell = backColor;
            } else if (pixel == kBlack) {
                cell = foreColor;
            }
        }
    }
}

namespace {

QImage SymbolCellsImage(const SymbolCellArray& cells, int width, int height, bool marked)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int py = 0; py < height; ++py) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(py));
        const int row = SymbolCell(py, height);
        for (int px = 0; px < width; ++px) {
            int c = cells[SymbolCell(px, width)][row];
            // Tested before the marking, since the XOR would turn the transparent value into a
            // colour to be drawn.
            if (c == TransparentCell) continue;
            // Flips the top two bits of each channel, so black becomes 0xC0C0C0 and white
            // 0x3F3F3F.
            if (marked) c ^= 0xC0C0C0;
            line[px] = ColorFromTColor(c).rgb();
        }
    }
    return image;
}

}  // namespace

void PaintSymbolCells(QPainter& painter, const SymbolCellArray& cells, int x, int y, int width,
                      int height, bool marked)
{
    if (width <= 0 || height <= 0) return;
    painter.drawImage(x, y, SymbolCellsImage(cells, width, height, marked));
}

void SymbolImageCache::Paint(QPainter& painter, const SymbolCellArray& cells, int x, int y, int width,
                             int height, bool marked)
{
    if (width <= 0 || height <= 0) return;
    // The cells themselves are not compared. Code that changes them must call Invalidate, or the
    // old image goes on being drawn.
    if (!valid_ || width != width_ || height != height_ || marked != marked_) {
        image_ = SymbolCellsImage(cells, width, height, marked);
        width_ = width, height_ = height, marked_ = marked, valid_ = true;
    }
    painter.drawImage(x, y, image_);
}

}  // namespace mapview
