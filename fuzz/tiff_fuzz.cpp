// Fuzz target: the TIFF reader (display open and regions, whole, RGB, rectangles).
#include "fuzz/image_fuzz_input.h"
#include "images/tiff.h"

// Stores the input as a .tif file and passes its name to the readers; the region read instead
// reuses the display open's handle and bitmap.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string name = FuzzImageFile(data, size, ".tif");
    images::TiffHandle handle;
    int w = 0, h = 0;
    bool rgb = false;
    images::Bitmap view = images::TiffOpenForDisplay(name, 1, handle, w, h, rgb);
    if (handle)
        images::TiffReadRegion(handle.get(), view, 2, 1, 30, 0, 0);
    // Only the display open can have set this, so an input reaches just one whole-image loader.
    if (rgb) {
        images::TiffLoadWholeRgb(name);
    } else {
        images::TiffLoadWhole(name, 1, rgb);
    }
    images::TiffReadRect(name, 2, 2, 40, 40);
    return 0;
}
