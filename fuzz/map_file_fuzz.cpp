// Fuzz target: map data files through the reader (with its effects on the map state), and
// the written form of whatever was read must read back to itself once the reader's
// defaults have been filled in. Each read opens a small bitmap in place of the image the
// input names: the missing image's full-size white stand-in would take most of the time.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/globals.h"
#include "data/map_file.h"
#include "fuzz/scratch_file.h"

namespace {

constexpr const char* MapPath = "/nonexistent/trovim-fuzz/x.map";

// An 8 x 8 24-bit bitmap, every pixel grey.
std::string SmallImage()
{
    static const std::string name = [] {
        constexpr int edge = 8, rowBytes = edge * 3;
        std::string b = "BM";
        const auto put = [&b](std::uint32_t v, int bytes) {
            for (int i = 0; i < bytes; ++i) b += char(v >> (8 * i));
        };
        put(54 + edge * rowBytes, 4), put(0, 4), put(54, 4);
        put(40, 4), put(edge, 4), put(edge, 4), put(1, 2), put(24, 2), put(0, 4), put(edge * rowBytes, 4);
        put(2835, 4), put(2835, 4), put(0, 4), put(0, 4);
        b.append(std::size_t(edge * rowBytes), char(0x80));
        return FuzzScratchFile(reinterpret_cast<const std::uint8_t*>(b.data()), b.size(), ".bmp");
    }();
    return name;
}

std::string ReadAndWrite(const std::string& text)
{
    data::ReadMapFileText(text, MapPath, SmallImage());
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
