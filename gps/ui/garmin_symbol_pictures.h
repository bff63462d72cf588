// The 17 x 17 pictures of the Garmin symbols: the strips "garmin1.bmp".."garmin3.bmp" of
// the program folder joined in that order (magenta transparent) when they exist, else
// pictures drawn here from each symbol's name.
#pragma once

#include <QPixmap>

#include <string>

namespace gps {

inline constexpr int kGarminSymbolPictureSize = 17;

// The picture with the index of the table's Icon column; name draws the stand-in.
QPixmap GarminSymbolPicture(int icon, const std::string& name);

}  // namespace gps
