// The LINE block traced from the map image (see the header).
#include "mapmaking/traced_block.h"

#include "images/bitmap.h"

#include <algorithm>
#include <cmath>

namespace mapmaking {

// Pane pixels become image pixels by 100 / zoom. At 200 percent a scroll of 300 and a client width
// of 800 give left 150 and right 550, unless the image ends earlier.
ImageArea VisibleImageArea(int hScroll, int vScroll, int clientWidth, int clientHeight, double zoomPercent,
                           int imageWidth, int imageHeight)
{
    ImageArea area;
    // A zoom of zero or less returns the default area, whose right and bottom of -1 make it empty,
    // and avoids the division.
    if (zoomPercent <= 0) return area;
    auto image = [zoomPercent](int pane) { return int(std::trunc(pane * 100.0 / zoomPercent)); };
    area.left = image(hScroll);
    area.right = std::min(area.left + image(clientWidth), imageWidth - 1);
    area.top = image(vScroll);
    area.bottom = std::min(area.top + image(clientHeight), imageHeight - 1);
    return area;
}

namespace {

// Handles 24-bit pixels directly and takes any other depth as an 8-bit palette index, so the
// caller must let only these two depths through.
bool IsTraceColour(const images::Bitmap& image, const std::uint8_t* row, int x)
{
    if (image.bitsPerPixel == 24) {
        const std::uint8_t* p = row + std::size_t(x) * 3;  // blue, green, red
        return p[0] == kTraceBlue && p[1] == kTraceGreen && p[2] == kTraceRed;
    }
    const images::Rgb& c = image.palette[row[x]];
    return c.r == kTraceRed && c.g == kTraceGreen && c.b == kTraceBlue;
}

// With the default rounding mode halves go to the even step: at resolution 10, 15 gives 2 and 25
// also gives 2. The 64-bit result lets Fits test the range before the value is narrowed to int.
std::int64_t Steps(double value, int resolution) { return std::int64_t(std::nearbyint(value / resolution)); }

bool Fits(std::int64_t value) { return value >= kCompactMin && value <= kCompactMax; }

}  // namespace

EncodeStatus EncodeTracedBlock(const images::Bitmap& image, const ImageArea& area, const PixelToMercator& toMercator,
                               const CellFrame& frame, std::vector<std::uint8_t>& block)
{
    block.clear();
    // Nothing to trace in these cases: the block stays wholly empty, without even the closing 0,
    // and the status is still Ok.
    if (image.Empty() || (image.bitsPerPixel != 8 && image.bitsPerPixel != 24)) return EncodeStatus::Ok;
    const int left = std::max(area.left, 0), right = std::min(area.right, image.width - 1);
    const int top = std::max(area.top, 0), bottom = std::min(area.bottom, image.height - 1);
    const int res = std::max(frame.resolution, 1);
    for (int y = top; y <= bottom; ++y) {
        const std::uint8_t* row = image.Row(y);
        for (int x = left; x <= right; ++x) {
            if (!IsTraceColour(image, row, x)) continue;
            // For trace pixels 10 to 14, end stops at 15 and the line goes from 10 to 15. A run
            // reaching the right limit ends on that pixel, so a single pixel there gives a line of
            // no length.
            int end = x + 1;
            while (end < right && IsTraceColour(image, row, end)) ++end;
            end = std::min(end, right);
            const CellPoint a = toMercator(x, y), b = toMercator(end, y);
            const std::int64_t offN = Steps(double(a.north - frame.originNorth), res);
            const std::int64_t offE = Steps(double(a.east - frame.originEast), res);
            // The second point is stored relative to the first, and the difference is rounded by
            // itself, not taken from two rounded offsets.
            const std::int64_t dN = Steps(double(b.north - a.north), res), dE = Steps(double(b.east - a.east), res);
            // A failure drops the runs already encoded as well, so the caller never gets part of a
            // block.
            if (!Fits(offN) || !Fits(offE) || !Fits(dN) || !Fits(dE)) return block.clear(), EncodeStatus::OutOfRange;
            EncodeCompactInt(block, 2);
            EncodeCompactInt(block, int(offN));
            EncodeCompactInt(block, int(offE));
            EncodeCompactInt(block, int(dN));
            EncodeCompactInt(block, int(dE));
            if (block.size() >= kBlockBuildSize) return block.clear(), EncodeStatus::TooLarge;
            // The loop's own step then goes on behind the ending pixel, which needs no second
            // test: it is either not of the trace colour or the last one of the row.
            x = end;
        }
    }
    // Each line begins with its point count of 2, so a 0 in that place closes the list. It is
    // written even when no run was found.
    block.push_back(0);
    return EncodeStatus::Ok;
}

}  // namespace mapmaking
