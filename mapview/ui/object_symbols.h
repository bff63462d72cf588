// Symbol images of waypoints and events as 17 x 17 colour cells (TransparentCell: not drawn): the
// symbol list drawn by number, the fixed man-overboard and marker images, the recolouring
// by symbol set, and painting the cells scaled onto any painter.
#pragma once

#include "core/ui/color_combo.h"

#include <QColor>
#include <QImage>

#include <array>
#include <string>

class QPainter;

namespace mapview {

using core::ColorFromTColor;  // colour value $00BBGGRR as a QColor
int TColorFromColor(const QColor& color);

// 18 x 18 cells stored column by column; columns and rows 0..16 are drawn.
using SymbolCellArray = std::array<std::array<int, 18>, 18>;  // [column][row]

// Symbol number n (17 x 17) from the symbol picture store: the program's drawings have a
// white ground, the shape filled in aqua ($FFFF00) and outlined in black, so that
// two-colour sets recolour it. The number goes through the symbol set's list order first;
// numbers beyond the list give symbol 0.
QImage SymbolBitmap(int symbol);

// Kinds of DrawObjectSymbolBitmap: "event", "waypoint", "wpmob", "wpmarker".
// Fills every cell: two-colour sets give aqua the back colour and black the fore colour,
// the "garmin" set copies every pixel but white, the fixed images every pixel but fuchsia.
void BuildSymbolCells(SymbolCellArray& cells, const std::string& kind, int symbol,
                      int foreColor, int backColor);

// Paints the 17 x 17 cells scaled over the rectangle (x, y, width, height): pixel (px, py)
// takes cell (Trunc(px * 17 / width), Trunc(py * 17 / height)); transparent cells are
// skipped; marked XORs every colour with $C0C0C0.
void PaintSymbolCells(QPainter& painter, const SymbolCellArray& cells, int x, int y, int width,
                      int height, bool marked);

// One on-map control's scaled symbol image, made again only when its cells, size or
// marking change: painting a view then costs one image copy per symbol.
class SymbolImageCache {
public:
    void Invalidate() { valid_ = false; }
    void Paint(QPainter& painter, const SymbolCellArray& cells, int x, int y, int width, int height,
               bool marked);

private:
    QImage image_;
    int width_ = 0, height_ = 0;
    bool marked_ = false, valid_ = false;
};

}  // namespace mapview
