// Full-resolution rectangles from the reader interface, in normal colours.
#include "mapview/image_area_read.h"

#include "images/image_reader.h"
#include "images/map_image_loader.h"

#include <algorithm>
#include <cstring>

namespace mapview {

namespace {

// The rectangle copied out of a bitmap that holds more than it.
bool CopyArea(const images::Bitmap& from, images::Bitmap& area, int left, int top, int width, int height)
{
    if (!area.Create(width, height, from.bitsPerPixel)) return false;
    area.palette = from.palette;
    const int bytes = from.bitsPerPixel / 8;
    for (int y = 0; y < height; ++y) {
        // Rows above or below the source are skipped and stay as Create left them.
        const int sy = top + y;
        if (sy < 0 || sy >= from.height) continue;
        // Clamping keeps the copy inside the source, and the target column shifts to match. With
        // left -5, width 20 and a source 100 wide, source columns 0 to 14 go to area columns 5 to
        // 19.
        const int x0 = std::clamp(left, 0, from.width), x1 = std::clamp(left + width, 0, from.width);
        if (x1 > x0)
            std::memcpy(area.Row(y) + (x0 - left) * bytes, from.Row(sy) + x0 * bytes, std::size_t(x1 - x0) * bytes);
    }
    return true;
}

}  // namespace

bool ReadImageArea(images::Bitmap& area, int left, int top, int width, int height)
{
    if (width <= 0 || height <= 0) return false;
    images::ImageReader* reader = images::LoadedImageState().reader.get();
    const images::Bitmap& display = images::LoadedImageState().bitmap;
    const images::ColourMode normal;
    if (reader && reader->ReadMode() == images::ImageReadMode::Regions) {
        images::Bitmap rows;
        // A region read delivers full-width rows, so the buffer is as wide as the image. It begins
        // at row top, which is why the copy below takes its rows from 0 but still applies left.
        if (!rows.Create(reader->Width(), height, display.bitsPerPixel)) return false;
        rows.palette = display.palette;
        if (!reader->ReadRegion(rows, top, height, 0, 0, 1.0, normal)) return false;
        return CopyArea(rows, area, left, 0, width, height);
    }
    // A mosaic's views draw into the map bitmap itself: complete it and copy from it.
    if (reader && reader->ReadMode() == images::ImageReadMode::View && !reader->NoScroll())
        reader->CompleteMapBitmap(images::LoadedImageState().bitmap);
    else if (reader && reader->ReadMode() == images::ImageReadMode::View) {
        // The view is drawn with the rectangle's corner as its own origin, so it is copied from 0,
        // 0.
        images::ImageViewWindow window;
        window.left = left;
        window.top = top;
        window.clientWidth = window.visibleWidth = width;
        window.clientHeight = window.visibleHeight = height;
        images::Bitmap view;
        if (!reader->DrawView(view, window, normal)) return false;
        return CopyArea(view, area, 0, 0, width, height);
    }
    // Whole images and completed mosaics both arrive here. Because display is a reference to the
    // loader's bitmap, it shows what CompleteMapBitmap has just drawn.
    if (display.Empty()) return false;
    return CopyArea(display, area, left, top, width, height);
}

}  // namespace mapview
