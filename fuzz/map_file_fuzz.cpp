// Fuzz target: map data files through the reader (with its effects on the map state), and
// the written form of whatever was read must read back to itself once the reader's
// defaults have been filled in. The image named by an input is not there, so each read
// ends on the white stand-in image.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/globals.h"
#include "data/map_file.h"

namespace {

constexpr const char* MapPath = "/nonexistent/trovim-fuzz/x.map";

std::string ReadAndWrite(const std::string& text)
{
    data::ReadMapFileText(text, MapPath, "");
    return data::FormatMapFile();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    core::TheMapSession().KeepMapObjects = true;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string normalised = ReadAndWrite(ReadAndWrite(input));
    const std::string again = ReadAndWrite(normalised);
    if (again != normalised) {
        std::fprintf(stderr, "written:\n%s\nread back and written:\n%s\n", normalised.c_str(), again.c_str());
        __builtin_trap();
    }
    return 0;
}
