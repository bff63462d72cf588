// Zoom arithmetic of the index map window: the zoom buttons' steps, the zoom a stored
// text gives, the scroll position that keeps the visible centre, and the window size
// that fits the zoomed map.
#pragma once

#include <string>

namespace mapview {

// In: steps of 5, 10 above 49 and 50 above 99, none above 995 (995 gives 1045).
double IndexZoomIn(double zoom);
// Out: steps of 50, 10 below 101 and 5 below 51, none below 6 (6 gives 1).
double IndexZoomOut(double zoom);
// "Last Zoom": the number before the "%"; a zoom that reads as 0 is 100.
double IndexZoomFromText(const std::string& text);
// The zoom box's text: "150%".
std::string IndexZoomText(double zoom);

// One axis after a zoom: the new scroll range trunc(image size x zoom / 100), and the
// position that keeps the relative place of the visible centre.
struct IndexAxis {
    int range = 0, position = 0;
};
IndexAxis ZoomIndexAxis(int imageSize, double zoom, int oldPosition, int oldRange, int clientSize);

// The client size of the map area that shows the zoomed image whole: at least 375 x 200,
// at most the screen less 75 x 150 (sizes scaled to the screen).
struct IndexMapArea {
    int width = 0, height = 0;
};
IndexMapArea FitIndexMapArea(int imageWidth, int imageHeight, double zoom, int screenWidth, int screenHeight);

}  // namespace mapview
