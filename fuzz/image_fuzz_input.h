// The image readers open files by name: each fuzz input is written to one scratch file
// per process first, with a small screen so display bitmaps stay small.
#pragma once

#include "fuzz/scratch_file.h"
#include "images/screen.h"

#include <string>

inline std::string FuzzImageFile(const std::uint8_t* data, std::size_t size, const char* extension)
{
    images::ScreenHeightPixels = 64;
    images::ScreenWidthPixels = 64;
    return FuzzScratchFile(data, size, extension);
}
