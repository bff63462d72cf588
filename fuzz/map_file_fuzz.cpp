// Fuzz target: map data files through the reader (with its effects on the map state), under
// the program's guard of a command, and the written form of whatever was read must read back
// to itself once the reader's defaults have been filled in. Each read opens a small bitmap in
// place of the image the input names: the missing image's full-size white stand-in would take
// most of the time.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/exception_handler.h"
#include "core/globals.h"
#include "data/map_file.h"
#include "fuzz/answering_dialogs.h"
#include "fuzz/scratch_file.h"
#include "fuzz/small_bitmap.h"

namespace {

constexpr const char* MapPath = "/nonexistent/trovim-fuzz/x.map";

// The small bitmap, written once as a scratch file.
std::string SmallImage()
{
    static const std::string name = [] {
        const std::string b = SmallBitmapBytes();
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
    static AnsweringDialogs dialogs;
    core::TheMapSession().KeepMapObjects = true;
    const std::string input(reinterpret_cast<const char*>(data), size);
    // A failure the program throws for the user ends this input, as it ends the command.
    std::string normalised, again;
    if (!core::RunShowingFailure([&] {
            normalised = ReadAndWrite(ReadAndWrite(input));
            again = ReadAndWrite(normalised);
        }))
        return 0;
    if (again != normalised) {
        std::fprintf(stderr, "written:\n%s\nread back and written:\n%s\n", normalised.c_str(), again.c_str());
        __builtin_trap();
    }
    return 0;
}
