// Zoom steps, scroll and window size of the index map window.
#include "mapview/index_map_zoom.h"

#include "core/settings_store.h"
#include "core/string_helpers.h"
#include "core/units.h"
#include "mapview/zoom_steps.h"

#include <algorithm>
#include <cmath>

namespace mapview {

// Computes the index map window's zoom steps, zoom text, scroll range and size from the values
// passed in, with no state kept between calls. Zooms are percentages of the image size. The steps
// in and out switch at different limits so that they undo each other: 50 goes to 60 and back, and
// 100 to 150 and back.
double IndexZoomIn(double zoom)
{
    if (zoom > 995) return zoom;
    const double step = zoom > 99 ? 50 : zoom > 49 ? 10 : 5;
    return zoom + step;
}

double IndexZoomOut(double zoom)
{
    if (zoom < 6) return zoom;
    const double step = zoom < 51 ? 5 : zoom < 101 ? 10 : 50;
    return zoom - step;
}

double IndexZoomFromText(const std::string& text)
{
    const double zoom = core::TextToFloat(text);
    return zoom == 0 ? 100 : zoom;
}

std::string IndexZoomText(double zoom) { return core::FormatFixed(zoom, 5, 0) + "%"; }

IndexAxis ZoomIndexAxis(int imageSize, double zoom, int oldPosition, int oldRange, int clientSize)
{
    IndexAxis axis;
    // Cut, not rounded: 333 pixels at 50 percent give 166.
    axis.range = int(std::trunc(imageSize * zoom / 100));
    axis.position = CentredPositionAfterZoom(oldPosition, oldRange, axis.range, clientSize);
    return axis;
}

IndexMapArea FitIndexMapArea(int imageWidth, int imageHeight, double zoom, int screenWidth, int screenHeight)
{
    int w = core::RoundHalfEven(imageWidth * zoom * 0.01), h = core::RoundHalfEven(imageHeight * zoom * 0.01);
    w = std::max(w, core::ScaleToScreen(375));
    h = std::max(h, core::ScaleToScreen(200));
    // The screen limit comes after the minimum and so wins: unscaled, a screen 400 wide gives 325,
    // not 375.
    w = std::min(w, screenWidth - core::ScaleToScreen(75));
    h = std::min(h, screenHeight - core::ScaleToScreen(150));
    return {w, h};
}

}  // namespace mapview
