// Fuzz target: the GIF reader.
#include "fuzz/image_fuzz_input.h"
#include "images/gif.h"

// Decodes the input, by way of a scratch file, into a new bitmap that is then dropped.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string name = FuzzImageFile(data, size, ".gif");
    images::Bitmap b;
    images::GifLoadIntoBitmap(name, b);
    return 0;
}
