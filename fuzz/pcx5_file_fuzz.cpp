// Feeds arbitrary bytes to the PCX5 waypoint and track readers.
#include "data/pcx5_file.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    data::ParsePcx5File(bytes, false, 118, 45000.0);
    data::ParsePcx5File(bytes, true, 118, 45000.0);
    return 0;
}
