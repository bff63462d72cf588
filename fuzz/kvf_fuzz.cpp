// Fuzz target: the ".kvf" reader (display open, regions at several zooms, levels, rectangles).
#include "fuzz/image_fuzz_input.h"
#include "images/kvf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string name = FuzzImageFile(data, size, ".kvf");
    images::KvfHandle handle;
    int w = 0, h = 0;
    images::Bitmap view = images::KvfOpenForDisplay(name, 1, handle, w, h);
    if (handle) {
        images::KvfReadRegion(handle.get(), view, 3, 2.0, 40, 5, 50);
        images::KvfReadRegion(handle.get(), view, 0, 4.0, 64, 0, 0);
    }
    images::KvfLoadWhole(name, 2, -1);
    images::KvfLoadWhole(name, 1, 1);
    images::KvfReadRect(name, 10, 10, 100, 100);
    return 0;
}
