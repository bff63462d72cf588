// Targets whose reader opens files by name write the input into a scratch folder of their
// own; a reader that takes several files (a shapefile with its index and table, an image
// with its world file) gets them from one input, cut at each "\n@@\n".
#pragma once

#include "fuzz/scratch_file.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view FuzzPartSeparator = "\n@@\n";

// The parts of the input in order; an input without a separator is one part.
inline std::vector<std::string_view> FuzzParts(std::string_view input)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t cut = input.find(FuzzPartSeparator);
        parts.push_back(input.substr(0, cut));
        if (cut == std::string_view::npos) return parts;
        input.remove_prefix(cut + FuzzPartSeparator.size());
    }
}

// Writes the bytes as the file; false when it could not be written.
inline bool WriteFuzzFile(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Writes part i of the parts as the file, or removes the file when the input has no such
// part, so that a reader also meets its companion file missing.
inline void WriteFuzzPart(const std::string& path, const std::vector<std::string_view>& parts, std::size_t i)
{
    std::error_code ignored;
    if (i < parts.size()) WriteFuzzFile(path, parts[i]);
    else std::filesystem::remove(path, ignored);
}
