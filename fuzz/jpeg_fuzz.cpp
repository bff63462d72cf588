// Fuzz target: the JPEG reader, quantised and in true colour.
#include "fuzz/image_fuzz_input.h"
#include "images/jpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string name = FuzzImageFile(data, size, ".jpg");
    int w = 0, h = 0;
    // Keep to pictures the fuzzer can decode quickly.
    if (!images::JpegGetSize(name, w, h) || std::int64_t(w) * h > 4'000'000)
        return 0;
    images::JpegLoadWhole(name, 1, size % 2);
    images::Bitmap b;
    images::JpegLoadIntoBitmap(b, name, false, true);
    return 0;
}
