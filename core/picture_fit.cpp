/*
 * Computes numbers only and touches no image; a zero or negative side takes the unscaled path, so
 * the ratio never divides by zero.
 */
#include "core/picture_fit.h"

#include "core/units.h"

#include <algorithm>

namespace core {

PictureFit FitPicture(int width, int height, int cell, int limit)
{
    PictureFit fit;
    if ((width <= limit && height <= limit) || width <= 0 || height <= 0) {
        fit.width = std::min(width, cell);
        fit.height = std::min(height, cell);
        return fit;
    }
    fit.scaled = true;
    const double r = static_cast<double>(width) / height;
    if (r > 1) {
        fit.width = cell;
        fit.height = RoundHalfEven(cell / r);
    } else {
        fit.width = RoundHalfEven(cell * r);
        fit.height = cell;
    }
    // For 96x64 with cell and limit 32, the height is 21 and top is 5: the odd pixel falls below.
    fit.left = (cell - fit.width) / 2;
    fit.top = (cell - fit.height) / 2;
    return fit;
}

}  // namespace core
