// Readers that open files by name get each fuzz input through one scratch file per process.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

// Name of the scratch file now holding the input, empty when it could not be written.
inline std::string FuzzScratchFile(const std::uint8_t* data, std::size_t size, const char* extension)
{
    const std::string name = "/tmp/trovim_fuzz_" + std::to_string(::getpid()) + extension;
    std::FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) return {};
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    return name;
}
