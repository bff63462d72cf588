// Saving the map, or a rectangle of it, as an image file at 100 % whatever the zoom: strips
// rendered through the map renderer, written row by row as they come.
#pragma once

#include <string>

namespace mapview {

class MapRenderer;

// Writes the rectangle (left, top; width and height 0: to the image's right or bottom edge)
// in strips of stripHeight rows, with the overlays except for the 3D texture; twoColours
// dithers to a 1-bit image. Progress goes to status panel 0; errors are shown. Answers the
// strips written, 0 when the file was not written whole (it exists only when it was).
int WriteMapImageFile(MapRenderer& renderer, const std::string& fileName, int stripHeight, int left, int height,
                      int width, int top, bool twoColours = false);

}  // namespace mapview
