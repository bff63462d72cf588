// Fuzz target: map data files through the reader (with its effects on the map state), and
// the written form of whatever was read must read back to itself once the reader's
// defaults have been filled in.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/globals.h"
#include "data/map_file.h"
#include "data/map_open_hooks.h"

namespace {

// Images "open" at a fixed size without being read: the image readers have targets of
// their own, and a blank image per input would spend the run filling pixels.
class FixedImageWindow : public data::MapOpenView {
public:
    bool LoadMapImage(const std::string& name, bool) override
    {
        app::MapImageWidth = name.empty() ? 2500 : 4000;
        app::MapImageHeight = name.empty() ? 1395 : 3000;
        return true;
    }
    void CreateBlankMapImage() override { LoadMapImage("", false); }
};

constexpr const char* MapPath = "/nonexistent/trovim-fuzz/x.map";

std::string ReadAndWrite(const std::string& text)
{
    data::ReadMapFileText(text, MapPath, "");
    return data::FormatMapFile();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FixedImageWindow window;
    data::InstallMapViewHooks(&window);
    app::KeepMapObjects = true;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string normalised = ReadAndWrite(ReadAndWrite(input));
    const std::string again = ReadAndWrite(normalised);
    if (again != normalised) {
        std::fprintf(stderr, "written:\n%s\nread back and written:\n%s\n", normalised.c_str(), again.c_str());
        __builtin_trap();
    }
    return 0;
}
