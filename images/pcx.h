// PCX picture decoding (run-length coded, 1 bit x 4 planes or 4/8 bits x 1 plane) into an
// 8-bit bitmap of palette indices with the file's colours.
#pragma once

#include "images/bitmap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace images {

// Empty when the data is not a PCX picture or is damaged.
Bitmap DecodePcx(const std::vector<std::uint8_t>& bytes);
Bitmap Pcx2Dib(const std::string& fileName);

}  // namespace images
