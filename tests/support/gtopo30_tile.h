// A Gtopo30 tile of 2 x 2 samples of 100 m at 50 N 6 E: its header and, beside it, its
// samples (the ".dem" file of the header's stem), for the tests that give the DEM scan files.
#pragma once

#include <filesystem>
#include <fstream>

namespace testsupport {

inline void WriteGtopo30Tile(const std::filesystem::path& header)
{
    std::ofstream(header) << "BYTEORDER M\nNROWS 2\nNCOLS 2\nULXMAP 6\nULYMAP 50\nXDIM 1\nYDIM 1\n";
    std::ofstream(std::filesystem::path(header).replace_extension(".dem"), std::ios::binary)
        .write("\0\x64\0\x64\0\x64\0\x64", 8);
}

}  // namespace testsupport
