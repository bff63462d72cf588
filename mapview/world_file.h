// The world file of the loaded map: six lines that place the image in its grid, written
// beside the map image (".tfw") so that other programs can use it.
#pragma once

#include <string>

namespace mapview {

// The six terms in file order: x size of a pixel, the two rotation terms, y size (negative
// on a north-up map), and the grid position of image pixel (0, 0). Sizes come from the
// positions of the pixels (0, 0), (1000, 0), (2000, 0), (0, 1000) and (0, 2000) in the grid
// of the map's projection ("(UTM)" maps in their UTM zone with the false easting).
struct WorldFileTerms {
    double xSize = 0, yRotation = 0, xRotation = 0, ySize = 0, easting = 0, northing = 0;
};
WorldFileTerms ComputeWorldFile();
// The file text, lines ended by CR LF; each number is the shortest decimal that reads back
// as exactly the same value.
std::string FormatWorldFile(const WorldFileTerms& terms);
// Writes the map image's name with ".tfw" for its extension, or the same name in the
// program folder when that cannot be written; answers the path written. Throws
// data::FileWriteError when neither can be written.
std::string WriteWorldFile();

}  // namespace mapview
