// Fuzz target: PCX tile decoding (and BMP files, the other small decoder of our own).
#include "images/bmp.h"
#include "fuzz/image_fuzz_input.h"
#include "images/pcx.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    images::DecodePcx(std::vector<std::uint8_t>(data, data + size));
    images::BmpLoadFromFile(FuzzImageFile(data, size, ".bmp"));
    return 0;
}
