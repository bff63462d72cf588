// Feeds arbitrary bytes to the IGC flight-log reader.
#include "data/igc_file.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    data::ParseIgcFile(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
