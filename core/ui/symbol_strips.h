// Symbol picture strips: files of 17 x 17 pictures side by side, cut into their pictures.
#pragma once

#include <QImage>

#include <string>
#include <vector>

namespace core {

inline constexpr int kSymbolStripCell = 17;

// The pictures of the strip files in the folder, left to right and file after file (32-bit
// RGB); empty when any of them is missing or holds no picture.
std::vector<QImage> SymbolStripPictures(const std::string& folder, const std::vector<const char*>& files);

}  // namespace core
