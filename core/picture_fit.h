// How a picture from the program's picture folders ("symbols", "multitrack") is fitted
// into the square cell of a picker list.
#pragma once

namespace core {

struct PictureFit {
    bool scaled = false;        // false: cut or padded from the top left
    int width = 0, height = 0;  // the picture's size in the cell
    int left = 0, top = 0;      // its offset in the cell
};

// A picture larger than limit in either direction is scaled into the cell keeping its
// proportions (the short side to the nearest whole pixel, halves to even) and centred;
// a smaller one keeps its pixels, cut or padded to the cell.
PictureFit FitPicture(int width, int height, int cell, int limit);

}  // namespace core
