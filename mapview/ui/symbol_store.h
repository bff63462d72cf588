// The pictures of the selected symbol set, 17 x 17 each in list order: the strips of the
// set's picture files in the program folder when they are all there ("garmin1.bmp" ...
// "garmin3.bmp", "garmin16.bmp", "garicons3.bmp"), else the program's own drawings, one
// per entry of the set. Every symbol list, symbol combo and the map's objects draw from it.
#pragma once

#include <QImage>

#include <string>
#include <vector>

namespace mapview {

struct SymbolPictures {
    std::string set;     // the symbol set they belong to
    std::string folder;  // the program folder they were looked for in
    std::vector<int> garminIcons;  // Garmin numbering: the offered symbols' icons, in list order
    std::vector<QImage> pictures;
    bool fromFiles = false;
    QRgb transparent = 0;  // colour not drawn in file pictures
};

// The pictures of SymbolSetName, loaded again when the set or the program folder changed.
const SymbolPictures& CurrentSymbolPictures();

// The program's own drawing of list position n: one of eight outlines, up to seven bars
// across it for each further eight, and corner dots for each further sixty-four.
QImage DrawnSymbol(int index);

}  // namespace mapview
