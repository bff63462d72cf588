// Fuzz target: the PNG reader.
#include "fuzz/image_fuzz_input.h"
#include "images/png.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string name = FuzzImageFile(data, size, ".png");
    int w = 0, h = 0;
    // Checked from the size alone, before any decoding; the product is 64-bit because 65536 x
    // 65536 would overflow an int. Exactly 2000 x 2000 still passes.
    if (!images::PngGetSize(name, w, h) || std::int64_t(w) * h > 4'000'000)
        return 0;
    images::Bitmap b;
    images::PngLoadIntoBitmap(name, b);
    return 0;
}
