// Copy of a window of a large paletted image into a display bitmap at 1/factor size,
// shared by the chart and TIFF readers that decode one source row at a time.
#pragma once

#include <cstdint>
#include <functional>

namespace images {

struct Bitmap;

// Source row y as one palette index a byte, or null when it cannot be read.
using SourceRow = std::function<const std::uint8_t*(int y)>;

// Fills destination rows from reduced rows firstRow.. (rowCount of them; source row
// r * factor each) and reduced columns firstColumn.. (columnCount; 0 = all). Rows off the
// source are skipped, unreadable ones leave their destination row untouched. With
// wholeRowsAtFullSize, factor 1 copies each row from column 0 whatever the column window.
void CopyReducedRegion(Bitmap& destination, int sourceWidth, int sourceHeight, int reductionFactor,
                       int firstRow, int rowCount, int firstColumn, int columnCount,
                       bool wholeRowsAtFullSize, const SourceRow& rowAt);

}  // namespace images
