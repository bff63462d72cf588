// Reduced window copy from a row-at-a-time image source.
#include "images/region_copy.h"

#include "images/bitmap.h"

#include <algorithm>
#include <cstring>

namespace images {

// Shrinks by picking one pixel in every f across and down, with no averaging. Rows inside the
// source are packed from the top of the destination, while columns keep their own position.
void CopyReducedRegion(Bitmap& destination, int sourceWidth, int sourceHeight, int reductionFactor,
                       int firstRow, int rowCount, int firstColumn, int columnCount,
                       bool wholeRowsAtFullSize, const SourceRow& rowAt)
{
    const int f = std::max(1, reductionFactor);
    if (columnCount == 0) {
        firstColumn = 0;
        columnCount = sourceWidth / f;
    }
    int destinationRow = 0;
    // 64-bit arithmetic keeps the sum and the product with the factor from overflowing.
    for (std::int64_t r = firstRow; r < std::int64_t(firstRow) + rowCount; ++r) {
        const std::int64_t y = r * f;
        if (y < 0 || y >= sourceHeight)
            continue;
        if (destinationRow >= destination.height)
            break;
        const std::uint8_t* row = rowAt(int(y));
        std::uint8_t* out = destination.Row(destinationRow++);
        if (!row)
            continue;
        if (f == 1 && wholeRowsAtFullSize) {
            std::memcpy(out, row, std::size_t(std::min(sourceWidth, destination.width)));
            continue;
        }
        // A column's reduced number is also its destination position: at factor 4, column 10 takes
        // source pixel 40 and lands in out[10].
        const int c1 = int(std::min<std::int64_t>(std::int64_t(firstColumn) + columnCount, destination.width));
        for (int c = std::max(firstColumn, 0); c < c1; ++c)
            if (std::int64_t(c) * f < sourceWidth)
                out[c] = row[std::int64_t(c) * f];
    }
}

}  // namespace images
