// The position pointer as drawn: its outline on the map, and the pictures of the pointer
// kinds for choosing one.
#pragma once

#include "navigation/pointer_shapes.h"

#include <QList>
#include <QPixmap>

class QColor;
class QPainter;

namespace navigation {

// The outline with its top-left at (left, top): a one-pixel black edge filled with the
// colour, not smoothed.
void DrawPointerPolygon(QPainter& p, const TPointerPolygon& polygon, int left, int top, const QColor& fill);

// One side x side picture per kind, in kind order ("Arrow 1" .. "User 3"): the outline the
// map draws for a heading of map up, fitted and centred, on a transparent ground. The user
// kinds come from the user pointer files of the program folder as they are now.
QList<QPixmap> PointerPictures(int side, const QColor& fill);

}  // namespace navigation
