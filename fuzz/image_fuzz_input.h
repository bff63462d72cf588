// The image readers open files by name: each fuzz input is written to one scratch file
// per process first.
#pragma once

#include "images/screen.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

inline std::string FuzzImageFile(const std::uint8_t* data, std::size_t size, const char* extension)
{
    images::ScreenHeightPixels = 64;
    images::ScreenWidthPixels = 64;
    const std::string name = "/tmp/trovim_fuzz_" + std::to_string(::getpid()) + extension;
    if (std::FILE* f = std::fopen(name.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return name;
}
