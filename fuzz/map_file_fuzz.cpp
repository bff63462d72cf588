// Fuzz target: map data files through the reader (with its effects on the map state) and
// the written form of whatever was read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/core/globals.h"
#include "data/map_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    app::KeepMapObjects = true;
    data::ReadMapFileText(input, "/nonexistent/trovim-fuzz/x.map", "");
    const std::string written = data::FormatMapFile();
    return written.empty() ? 1 : 0;
}
