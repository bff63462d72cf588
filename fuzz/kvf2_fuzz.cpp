// Fuzz target: the ".kvf2" views (one to one, smoothed, magnified) and whole levels.
#include "fuzz/image_fuzz_input.h"
#include "images/kvf2.h"

// Draws four views through one handle into the same bitmap, then loads the image whole by its
// name.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string name = FuzzImageFile(data, size, ".kvf2");
    images::Kvf2Handle handle;
    int w = 0, h = 0;
    images::Kvf2OpenForDisplay(name, 1, handle, w, h);
    // Without a handle the views are skipped, but the whole load below still runs, as it needs
    // only the name.
    if (handle) {
        images::Bitmap map;
        images::Kvf2DrawView(handle.get(), map, 0, 1.0, 64, 0, 64, 0, 64, 0, 64, {});
        // The extents follow the zoom: 100 / 2.5 = 40 here, 20 / 0.5 = 40 and 64 / 4.0 = 16 in the
        // next two.
        images::Kvf2DrawView(handle.get(), map, 10, 2.5, 100, 10, 100, 4, 40, 4, 40, {true, 2, true, 50});
        images::Kvf2DrawView(handle.get(), map, 5, 0.5, 20, 5, 20, 5, 40, 5, 40, {});
        images::Kvf2DrawView(handle.get(), map, 0, 4.0, 64, 0, 64, 0, 16, 0, 16, {});
    }
    images::Kvf2LoadWhole(name, 1, -1);
    return 0;
}
