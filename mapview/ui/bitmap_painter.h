// Drawing the nearest-pixel stretch of a map bitmap on a painter: written straight into
// the pixels of a 32-bit raster target where the painter allows it, else through an image.
#pragma once

#include "mapview/image_blit.h"

class QImage;
class QPainter;
class QPoint;

namespace mapview {

// Draws the dw x dh stretch of `from` (see StretchToArgb32) with its top-left corner at
// `at`, covering every pixel of that rectangle that the painter's clip lets through.
// `scratch` holds the copy when the target cannot take the pixels directly (a scaled or
// translucent painter, a non-raster device); keep it between paints to avoid reallocating.
void DrawBitmapStretch(QPainter& painter, const images::Bitmap& source, const BlitRect& from, const QPoint& at, int dw,
                       int dh, QImage& scratch);

// A 32-bit copy of the bitmap; null for an empty one.
QImage ToQImage(const images::Bitmap& bitmap);

}  // namespace mapview
