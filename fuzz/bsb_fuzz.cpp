// Fuzz target: BSB/KAP charts (header, row index, runs) and NOS charts.
#include "fuzz/image_fuzz_input.h"
#include "images/bsb.h"

// Opens the input as a chart, then reads pixels and converts coordinates; the lowest bit of the
// first byte, itself part of the file, picks the extension: 0x31 gives .nos, 0x30 .kap.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const bool nos = size > 0 && (data[0] & 1);
    const std::string name = FuzzImageFile(data, size, nos ? ".nos" : ".kap");
    images::BsbHandle handle;
    int w = 0, h = 0;
    images::Bitmap view = images::BsbOpenForDisplay(name, 1, handle, w, h);
    if (handle) {
        images::BsbReadRegion(handle.get(), view, 3, 1, 30, 2, 20);
        images::BsbPolyLatLonToX(true, 45.0, 179.0, 100);
        images::BsbPolyLatLonToY(true, 45.0, 179.0, 100);
        images::BsbPolyPixelToLon(10, 10, true);
        images::BsbPolyPixelToLat(10, 10, true);
    }
    // Goes by file name, not handle, so it runs even when the open gave no handle.
    images::BsbReadRect(name, 3, 3, 50, 50);
    return 0;
}
